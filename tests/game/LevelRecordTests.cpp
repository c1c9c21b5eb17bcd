// The level file family: the level record in its sync and legacy forms (hand-built legacy files of
// every format read to the same level), the level and camp statistics, the carried-items record and
// the small records nested in a level.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "board/data/FogGroupID.h"
#include "core/Timer.h"
#include "board/data/SaveData_BringHome.h"
#include "assets/PrefabDB.h"
#include "game/Goal.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/LevelGoalRecords.h"
#include "game/LevelRecordReaders.h"
#include "platform/engine/Engine.h"
#include "game/SaveData_Level.h"
#include "save/facade/QVSaveLoad.h"
#include "save/sync/ProgressLossGuard.h"
#include "save/records/SaveData_HarvestStats.h"
#include "save/records/SaveData_HomeStats.h"
#include "save/records/SaveData_LevelStats.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

// An unopened file raises nothing here: the stream iterators compare equal at once and the result
// is an empty vector. That is why ReadFixture checks for emptiness before it parses.
std::vector<std::uint8_t> Fixture(const std::string& name) {
  std::ifstream file(std::filesystem::path(ASHVALE_FIXTURES_DIR) / "LegacyRecords" / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Reads one fixture as record type T. The checks are EXPECT, not ASSERT, because ASSERT returns
// without a value and this function has to return one. After a failed read the caller goes on with
// a default T, so its own comparisons may fail as well.
template <class T>
T ReadFixture(const std::string& name) {
  const std::vector<std::uint8_t> bytes = Fixture(name);
  EXPECT_FALSE(bytes.empty()) << name;
  QVBinaryResult<T> read = ReadBinaryRecord<T>(bytes);
  EXPECT_TRUE(read.Ok()) << name << ": " << (read.Ok() ? "" : read.Error().message);
  return read.Ok() ? std::move(read).Value() : T{};
}

SaveData_Timer MakeTimer(float left, float original) {
  SaveData_Timer timer;
  timer.m_timeLeft = left;
  timer.m_originalTime = original;
  return timer;
}

SaveData_DrawnObject MakeObject(std::uint64_t guid, const std::string& name, float x, float y) {
  SaveData_DrawnObject object;
  object.m_guid = guid;
  object.m_prefabName = name;
  object.m_exists_position = true;
  object.m_position = {x, y, 0.0f};
  object.m_hp = 1.0f;
  object.m_widthInTiles = 1;
  object.m_heightInTiles = 1;
  object.m_requiresCellPlacement = true;
  object.m_isOriginalObjectInitialized = true;
  object.m_itemSource.Id = "";
  return object;
}

// The level every legacy fixture describes, with the parts a file of format v carries.
SaveData_Level ExpectedLevel(std::int32_t v) {
  // Each condition on v below adds the group of fields that entered at that format; everything
  // else stays at the value a reader must fall back to. For v = 6 the level has map version 7, 120
  // points, board, camera, goals, director and the complete flag, but still -1 for the remaining
  // time and no asset map version.
  SaveData_Level level;
  // A legacy read gives a present but empty goal list even for a format without goals. An import
  // from the sync form differs: without the goals key the list stays unset.
  level.m_goals.emplace();
  level.m_timeRemaining = -1.0f;
  level.m_playTimeData = Timer().GetSaveDataObject();
  if (v > 4) level.m_mapVersion = 7;
  if (v > 0) {
    level.m_currentPoints = 120;
    level.m_exists_boardData = true;
    level.m_exists_drawnObjectsData = true;
    SaveData_Cell dead;
    dead.m_exists_deathComponent = true;
    dead.m_deathSaveData.m_deadLevel = 3;
    dead.m_deathSaveData.m_HP_Target = 40;
    dead.m_deathSaveData.m_maxHP = 100;
    dead.m_deathSaveData.m_revivalPoints = 25;
    dead.m_deathSaveData.m_revivalPointsMultiplier = 1.5f;
    SaveData_Cell key;
    key.m_xIndex = 1;
    key.m_isKeyhole = true;
    key.m_isUnlocked = true;
    key.m_keyedFogGroupIdName = "A";
    key.m_keyObjectPrefabName = "Key_Object";
    level.m_boardData.m_cellsData = {dead, key};
    // The outer vector runs over columns and the inner one over the cells of a column, so this is
    // a map two columns wide and one cell high.
    level.m_boardData.m_fogMapData.emplace(std::vector<std::vector<FogGroupID>>{{FogGroupID::A}, {FogGroupID::Key_B}});
    level.m_boardData.m_relicFogMapData.emplace();
    // 4294967297 is 2^32 + 1, so cut to 32 bits it would become 1, the GUID of the first object,
    // and one of the two would be lost in a collection keyed by GUID.
    level.m_drawnObjectsData = {MakeObject(1, "Stone_1", 1.5f, 2.5f), MakeObject(4294967297, "Chest_Red_1", 3.0f, 4.0f)};
  } else {
    // The flag decides whether Export writes the board key at all. A format 0 read has to leave it
    // off too, or the JSON comparison differs by an empty board.
    level.m_exists_boardData = false;
  }
  if (v > 1) {
    level.m_cameraData.emplace();
    level.m_cameraData->m_position = {1.5f, 2.5f, -10.0f};
    level.m_cameraData->m_orthographicSize = 6.0f;
  }
  if (v >= 3) {
    SaveData_Goal g1;
    g1.m_localID = "G1";
    g1.m_timesDoneSoFar = 3;
    g1.m_completed = true;
    g1.m_everViewed = true;
    // G2 sets neither the completed nor the viewed flag. Its entry in the hand-built files is of
    // an older goal version that stores no viewed flag, so only the default can match.
    SaveData_Goal g2;
    g2.m_localID = "G2";
    g2.m_timesDoneSoFar = 1;
    level.m_goals = std::vector<SaveData_Goal>{g1, g2};
  }
  if (v > 3) {
    // Replaces the fresh timer set at the top, which remains the expectation for formats up to 3.
    level.m_playTimeData = MakeTimer(12.5f, 30.0f);
    SaveData_EnemyDirector director;
    director.m_spawnState = EnemyDirectorSpawnStateID::InSpawnZone;
    director.m_onslaughtState = OnslaughtStateID::Wave;
    director.m_normalSpawnIntervalSeconds = 4.5f;
    // The six counters from here on hold 1 to 6, each a different number, so two fields read in
    // swapped order show up in the JSON comparison.
    director.m_numToSpawnThisInterval = 1;
    director.m_totalSpawned_Normal = 2;
    director.m_numSpawned_thisOnslaught = 3;
    director.m_numSpawnedThisInterval = 4;
    director.m_onslaughtWave = 5;
    director.m_numToSpawnThisOnslaught = 6;
    director.m_onslaughtTimeRange = SaveData_RangeF{1.0f, 2.0f};
    director.m_spawnTimer = MakeTimer(1.0f, 2.0f);
    director.m_onslaughtTimer = MakeTimer(3.0f, 4.0f);
    director.m_onslaughtRapidSpawnTimer = MakeTimer(5.0f, 6.0f);
    director.m_initialSpawnPointItemLevelTotal = 77;
    level.m_enemyDirector_exists = true;
    level.m_enemyDirector = director;
    level.m_rewardsSavedToFile = true;
  }
  if (v > 5) level.m_levelComplete = true;
  if (v > 6) {
    level.m_timeRemaining = 42.5f;
    level.m_numTimePurchases = 2;
  }
  if (v > 7) level.m_assetMapVersion = "123456789012";
  return level;
}

// The parameter is the file format; it selects both the fixture, such as level_v6.bin for 6, and
// the groups that ExpectedLevel fills in.
class LegacyLevelTest : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(LegacyLevelTest, AHandBuiltFileReadsToTheSameLevelAsItsCurrentForm) {
  const std::int32_t v = GetParam();
  const std::string name = "level_v" + std::to_string(v) + ".bin";
  const SaveData_Level read = ReadFixture<SaveData_Level>(name);
  // Both sides go through Export, so the legacy reader is held to what the sync form can express,
  // and a mismatch prints as readable JSON.
  EXPECT_EQ(read.Export().WriteToJson(), ExpectedLevel(v).Export().WriteToJson()) << name;
  // Both objects survive although their GUIDs share the low 32 bits.
  if (v > 0) EXPECT_EQ(SaveData_Level(read.Export()).m_drawnObjectsData.size(), 2u);

  // Each partial read gets its own reader, because a reader moves forward as it is used. The two
  // disagree on a format without a map version: format 4 gives -1 here and 0 from
  // SaveData_LevelVersion, while format 6 gives 7 from both.
  QVBinaryReader head(Fixture(name));
  EXPECT_EQ(SaveData_Level::ReadOnlyToMapVersion(head), v > 4 ? 7 : -1);
  SaveData_LevelVersion version;
  QVBinaryReader again(Fixture(name));
  version.Read(again);
  EXPECT_EQ(version.version, v > 4 ? 7 : 0);
}

// Each step of two crosses exactly two of the thresholds in ExpectedLevel: 2 adds the board and
// the camera groups, 4 the goals and the director, 6 the map version and the complete flag, 8 the
// time fields and the asset map version. The lambda names the cases v0, v2 and so on.
INSTANTIATE_TEST_SUITE_P(EveryFormat, LegacyLevelTest, ::testing::Values(0, 2, 4, 6, 8),
                         [](const auto& info) { return "v" + std::to_string(info.param); });

TEST(LegacyLevel, TheWriterEmitsWhatTheReaderReads) {
  const SaveData_Level level = ExpectedLevel(8);
  QVBinaryResult<std::vector<std::uint8_t>> bytes = WriteBinaryRecord(level);
  ASSERT_TRUE(bytes.Ok());
  const QVBinaryResult<SaveData_Level> read = ReadBinaryRecord<SaveData_Level>(bytes.Value());
  ASSERT_TRUE(read.Ok());
  EXPECT_EQ(read.Value().Export().WriteToJson(), level.Export().WriteToJson());
  // The hand-built file differs only in its older goal record: G2 is version 1, without the
  // ever-viewed flag.
  EXPECT_EQ(bytes.Value().size(), Fixture("level_v8.bin").size() + 1);
}

// A goal that cannot be read does not fail the level. The goals read before it are kept, and the
// later guarded groups, formats 4 and 6, each fail and fall back to defaults with their own log
// line. ReadFixture still expects the read as a whole to succeed.
TEST(LegacyLevel, ABrokenGoalIsReportedAndTheRestTakesItsDefaults) {
  // The capture has to exist before the read, since the messages are logged while the file is
  // parsed.
  testing_support::LogCapture log;
  const SaveData_Level read = ReadFixture<SaveData_Level>("level_v6_broken_goal.bin");
  EXPECT_TRUE(log.Contains("Error loading goals for this level. Expected 2 goals, but only found 1.\n"
                           "Will let the rest of the goals reset to default data."));
  EXPECT_TRUE(log.Contains("Failed to load Format 4 data for current level. Using default values."));
  EXPECT_TRUE(log.Contains("Failed to load Format 6 data for current level. Using default values."));
  ASSERT_TRUE(read.m_goals);
  ASSERT_EQ(read.m_goals->size(), 1u);
  EXPECT_EQ(read.m_goals->front().m_localID, "G1");
  EXPECT_EQ(read.m_playTimeData, Timer().GetSaveDataObject()) << "a fresh play timer";
  EXPECT_FALSE(read.m_enemyDirector_exists);
  EXPECT_FALSE(read.m_levelComplete);
  EXPECT_EQ(read.m_drawnObjectsData.size(), 2u) << "the board and objects before the goals are kept";
}

TEST(LegacyLevel, AFileCutShortOutsideTheGuardedGroupsFailsAsAWhole) {
  std::vector<std::uint8_t> bytes = Fixture("level_v8.bin");
  // Here the missing bytes lie at the end of the file, past the groups that fall back to defaults,
  // so the error reaches the caller instead of being logged and absorbed.
  bytes.resize(bytes.size() - 5);
  EXPECT_FALSE(ReadBinaryRecord<SaveData_Level>(bytes).Ok());
  bytes.resize(40);
  EXPECT_FALSE(ReadBinaryRecord<SaveData_Level>(bytes).Ok());
}

TEST(LegacyLevel, EveryCutAndDamagedFileReadsOrFailsCleanly) {
  const std::vector<std::uint8_t> whole = Fixture("level_v8.bin");
  int read = 0;
  for (std::size_t size = 0; size < whole.size(); ++size) {
    // The span is a view of the first bytes with no copy; the first round hands the reader an
    // empty input. The complete file is not among the cuts, as size stops one short of it.
    const std::span<const std::uint8_t> cut(whole.data(), size);
    if (ReadBinaryRecord<SaveData_Level>(cut).Ok()) ++read;
  }
  EXPECT_LT(read, static_cast<int>(whole.size())) << "most cuts fail";
  for (std::size_t at = 0; at < whole.size(); ++at) {
    std::vector<std::uint8_t> damaged = whole;
    // XOR with 0xFF flips all eight bits, so the byte is sure to change: 0x07 becomes 0xF8.
    // Lengths and counts turn into wild values this way.
    damaged[at] ^= 0xFF;
    const QVBinaryResult<SaveData_Level> result = ReadBinaryRecord<SaveData_Level>(damaged);
    // A damaged byte can still give a readable level with other values, so no result is asserted.
    // Exporting it checks that whatever was accepted can also be walked and written.
    if (result) (void)result.Value().Export();
  }
}

TEST(LevelRecord, TheSyncFormKeepsItsDefaultsAndDataRule) {
  SaveData_Level fresh;
  // The default depends on where the record comes from: -1 for one made in memory, but 0 for one
  // imported from data that lacks the key, as checked below.
  EXPECT_EQ(fresh.m_mapVersion, -1);
  EXPECT_FALSE(SyncData_Level::HasData(fresh.Export())) << "no objects";
  EXPECT_FALSE(SyncData_Level::HasData(QVSyncObject()));

  testing_support::LogCapture log;
  const SaveData_Level imported{QVSyncObject(R"({"0":5})")};
  EXPECT_EQ(imported.m_mapVersion, 0) << "an imported file without the key";
  EXPECT_TRUE(log.Contains("Drawn objects not found in level data import!!"));
  EXPECT_FALSE(imported.m_cameraData);
  EXPECT_FALSE(imported.m_goals);
  EXPECT_FALSE(imported.m_enemyDirector_exists);

  SaveData_Level level = ExpectedLevel(8);
  // An object with an empty name, whose GUID 9 is otherwise unique. Three objects go in and two
  // come out, so the export filters by name and not by GUID.
  level.m_drawnObjectsData.push_back(MakeObject(9, "", 0.0f, 0.0f));
  // This goal has progress, yet it cannot be kept: the exported goals are keyed by their local id,
  // and it has none.
  SaveData_Goal nameless;
  nameless.m_timesDoneSoFar = 4;
  level.m_goals->push_back(nameless);
  const QVSyncObject data = level.Export();
  EXPECT_TRUE(SyncData_Level::HasData(data));
  EXPECT_EQ(data.GetSyncObject(SyncData_Level::DrawnObjects).GetCount(), 2) << "the object without a name is left out";
  EXPECT_EQ(data.GetSyncObject(SyncData_Level::Goals).GetKeys(), (std::vector<std::string>{"G1", "G2"}))
      << "the goal without an id is left out, the others kept";
  EXPECT_TRUE(log.Contains("a goal without a local id is left out"));
  EXPECT_EQ(SaveData_Level(data).Export().WriteToJson(), data.WriteToJson()) << "import and export round-trip";

  // An empty goal entry imports as a goal without an id.
  const SaveData_Level withEmptyGoal{QVSyncObject(R"({"2":{},"4":{"x":{}}})")};
  ASSERT_TRUE(withEmptyGoal.m_goals);
  ASSERT_EQ(withEmptyGoal.m_goals->size(), 1u);
  // The id comes from the body of the entry and not from its key, so the key "x" does not become
  // the local id.
  EXPECT_FALSE(withEmptyGoal.m_goals->front().m_localID);
}

TEST(LevelRecord, ARecordMadeInMemoryWritesNoBoardAndNoObjectListAndOlderFilesThatDidStillRead) {
  const QVSyncObject fresh = SaveData_Level().Export();
  EXPECT_FALSE(fresh.ContainsKey(SyncData_Level::BoardData));
  EXPECT_FALSE(fresh.ContainsKey(SyncData_Level::DrawnObjects));

  SaveData_Level set;
  // The two flags, not the contents, decide whether the keys are written. Setting them on an
  // otherwise empty record is enough to bring both keys into the export.
  set.m_exists_boardData = true;
  set.m_exists_drawnObjectsData = true;
  const QVSyncObject written = set.Export();
  EXPECT_TRUE(written.ContainsKey(SyncData_Level::BoardData)) << "a set board is written even when empty";
  EXPECT_TRUE(written.ContainsKey(SyncData_Level::DrawnObjects)) << "a set object list is written even when empty";

  // Older code wrote an empty board and object list into every record: such a file reads as set and
  // empty, and is written back the same way.
  testing_support::LogCapture log;
  // Keys 1 and 2 are the board and the object list. Their presence alone, even with an empty
  // value, turns the flags on and keeps the missing-objects message out of the log.
  const SaveData_Level older{QVSyncObject(R"({"0":3,"1":{},"2":{},"8":4})")};
  EXPECT_FALSE(log.Contains("Drawn objects not found in level data import!!"));
  EXPECT_TRUE(older.m_exists_boardData);
  EXPECT_TRUE(older.m_exists_drawnObjectsData);
  EXPECT_TRUE(older.m_drawnObjectsData.empty());
  EXPECT_EQ(older.m_currentPoints, 3);
  EXPECT_EQ(older.m_mapVersion, 4);
  const QVSyncObject again = older.Export();
  EXPECT_TRUE(again.ContainsKey(SyncData_Level::BoardData));
  EXPECT_TRUE(again.ContainsKey(SyncData_Level::DrawnObjects));
}

TEST(LevelRecord, TheCampDataRuleIsTheProgressLossGuards) {
  // The samples go from no objects key, through an empty list, a number where an object belongs
  // and an entry without content, to one filled entry.
  for (const char* json : {"{}", R"({"0":1})", R"({"2":{}})", R"({"2":5})", R"({"2":{"1":{}}})", R"({"0":1,"2":{"7":{"0":"7"}}})"}) {
    SCOPED_TRACE(json);
    const QVSyncObject data(json);
    // No expected answer is written down; the test only demands that both sides agree. Whoever
    // changes the rule in one place has to change it in the other.
    EXPECT_EQ(SyncData_Level::HasData(data), ProgressLossGuard::SyncObjectHasData("Level_Home", data));
  }
}

TEST(LevelRecord, TheMigrationConvertsOlderLevelFilesThroughTheLevelRecords) {
  // Comes before the conversion, which gets nothing but file names and raw bytes and needs a
  // reader for each kind of level record.
  LevelRecordReaders::Register();
  const QVSaveLoad::SyncObjects converted = QVSaveLoad::DeserializeBinarySaveDataIntoSyncObjects(
      {{"Level_3", Fixture("level_v8.bin")}, {"Level_3_stats", Fixture("stats_v3.bin")},
       {"_homeStats", Fixture("home_stats_v1.bin")}, {"_BringHome", Fixture("bring_home_v1.bin")},
       {"_BringToLevel_Level_3", Fixture("bring_home_v1.bin")}});
  // The results are addressed by index below, so the count is asserted first. They come back in
  // the order in which the files were passed in.
  ASSERT_EQ(converted.size(), 5u);
  EXPECT_EQ(converted[0].second.WriteToJson(), ExpectedLevel(8).Export().WriteToJson());
  // A version 3 statistics file does not hold this count, and the legacy reader fills in 1. The
  // home sleep discount of a version 1 file gets its 1 the same way.
  EXPECT_EQ(SaveData_LevelStats(converted[1].second).m_timesExitedWithoutEnd, 1);
  EXPECT_EQ(SaveData_HomeStats(converted[2].second).m_homeSleepDiscount, 1);
  EXPECT_EQ(SaveData_BringHome(converted[3].second).m_drawnObjectsData->size(), 2u);
  EXPECT_EQ(converted[4].first, "_BringToLevel_Level_3");
  EXPECT_EQ(SaveData_BringHome(converted[4].second).m_drawnObjectsData->size(), 2u) << "another level's carried items";
  EXPECT_EQ(QVSaveLoad::LoadLevelVersion("Level_Never_Saved"), -1);
}

TEST(LevelGoals, TheStarGoalsAreSavedAndRestoredByTheirLocalId) {
  platform::Engine engine;
  engine.resources().SetRoot(ASHVALE_CONTENT_DIR);
  // The prefab cache and the level data are shared by the whole process. The cache is emptied so
  // that loading starts from the content root just set, and both are cleared again at the end for
  // the tests that follow.
  PrefabDB::ClearCache();
  ASSERT_TRUE(LevelDataManager::LoadLevelData().Ok());
  LevelData* level = LevelDataManager::Item("Level_Start_1");
  ASSERT_NE(level, nullptr);
  auto make = [](const std::string& id) {
    auto goal = std::make_shared<Goal>();
    goal->LocalID = id;
    goal->TimesToComplete = 5;
    return goal;
  };
  level->ActiveStarGoals = {make("Star1"), make("Star2")};
  level->ActiveStarGoals[0]->TimesDoneSoFar = 2;
  level->ActiveStarGoals[1]->m_completed = true;
  level->ActiveStarGoals[1]->EverViewed = true;
  std::vector<SaveData_Goal> saved = LevelGoalRecords::Export(*level);
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].m_localID, "Star1");
  EXPECT_EQ(saved[0].m_timesDoneSoFar, 2);
  EXPECT_TRUE(saved[1].m_completed && saved[1].m_everViewed);

  // A fresh start of the level's goals, then the saved progress; an unknown id is ignored.
  level->ActiveStarGoals = {make("Star2"), make("Star1")};
  // The goals were just rebuilt in reversed order, Star2 first. Matching by position would hand
  // the progress of Star1 to Star2; matching by id puts it at index 1.
  SaveData_Goal unknown;
  unknown.m_localID = "Gone";
  unknown.m_timesDoneSoFar = 9;
  saved.push_back(unknown);
  // A saved goal without any id must be passed over too, and must not land on one of the level's
  // goals.
  saved.push_back(SaveData_Goal());
  LevelGoalRecords::Restore(*level, saved);
  EXPECT_TRUE(level->ActiveStarGoals[0]->m_completed);
  EXPECT_TRUE(level->ActiveStarGoals[0]->EverViewed);
  EXPECT_EQ(level->ActiveStarGoals[1]->TimesDoneSoFar, 2);
  // The 2 comes from the saved record, the 5 from the live goal made above.
  EXPECT_EQ(level->ActiveStarGoals[1]->CountLabelText(), "2 / 5");
  EXPECT_FALSE(level->ActiveStarGoals[1]->m_completed);
  LevelDataManager::Clear();
  PrefabDB::ClearCache();
}

TEST(LevelRecord, TheCameraNeverShowsASizeBelowOne) {
  SaveData_Camera camera{QVSyncObject(R"({"1":0.25})")};
  EXPECT_EQ(camera.m_position, (platform::Vector3{0.0f, 0.0f, 0.0f}));
  // The stored size is 0.25 and the lower limit of 1 applies when the size is asked for; 7.5 below
  // passes through unchanged.
  EXPECT_EQ(camera.RestoredOrthographicSize(), 1.0f);
  camera.m_orthographicSize = 7.5f;
  EXPECT_EQ(camera.RestoredOrthographicSize(), 7.5f);
}

TEST(LevelRecord, TheEnemyDirectorKeepsItsUnsetTimersUnset) {
  // The director is copied out of the temporary level within this statement, so nothing refers to
  // that level afterwards.
  SaveData_EnemyDirector director = *ExpectedLevel(8).m_enemyDirector;
  QVSyncObject data = director.Export();
  EXPECT_EQ(SaveData_EnemyDirector(data).Export(), data);
  // Key 0 is the spawn state and key 1 the onslaught state. The value 2 is a known spawn state,
  // while 9 matches no onslaught state and falls back to NoOnslaughts instead of being cast into
  // the enum.
  QVSyncObject withoutSpawnTimer(R"({"0":2,"1":9})");
  const SaveData_EnemyDirector read(withoutSpawnTimer);
  EXPECT_FALSE(read.m_spawnTimer);
  EXPECT_EQ(read.m_spawnState, EnemyDirectorSpawnStateID::FinishedNormalSpawns);
  EXPECT_EQ(read.m_onslaughtState, OnslaughtStateID::NoOnslaughts) << "a number outside the states";
}

TEST(LevelRecord, DustBunniesCountAndKeepTheirTimeStamp) {
  SaveData_DustBunnies bunnies;
  bunnies.AddBunnyData(5, "Bunny_A", 3, false, "Level_Home");
  bunnies.AddBunnyData(5, "Bunny_B", 2, true, "Level_Home");
  bunnies.AddBunnyData(6, "Bunny_A", 3, true, "Level_Home");
  // The count is the number of entries. The third argument plays no part in it: 3, 2 and 3 would
  // add up to 8.
  EXPECT_EQ(bunnies.GetBunniesCount(), 3);
  EXPECT_EQ(bunnies.GetVisibleBunniesCount(), 1);
  EXPECT_EQ(bunnies.GetBunniesCountForGUID(5, true), 1);
  EXPECT_EQ(bunnies.GetBunniesCountForGUID(5, false), 2);
  EXPECT_FALSE(bunnies.IsWaitingDustBunniesRespawn());
  // Bunny_A of object 5 was the only visible one. Once it is hidden, no visible bunny is left and
  // the record counts as waiting for a respawn.
  bunnies.o_bunniesData.front().isHidden = true;
  EXPECT_TRUE(bunnies.IsWaitingDustBunniesRespawn());
  EXPECT_EQ(bunnies.GetSecondsUntilNextSpawn(std::nullopt), std::numeric_limits<std::int64_t>::max());

  // The largest 64-bit value fits neither a signed 64-bit number nor a double exactly, so it
  // survives the round trip only if the time stamp stays unsigned and whole all the way.
  bunnies.m_timestamp = std::numeric_limits<std::uint64_t>::max();
  const SaveData_DustBunnies read{bunnies.Export()};
  EXPECT_EQ(read.m_timestamp, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(read.Export(), bunnies.Export());
  // Text that is no unsigned number reads as 0. The "-1" matters because common unsigned parsers
  // accept it and wrap it around to the largest value.
  for (const char* text : {"-1", "soon"}) {
    SCOPED_TRACE(text);
    QVSyncObject data;
    data.SetValue(SyncData_DustBunnies::Timestamp, text);
    EXPECT_EQ(SaveData_DustBunnies(data).m_timestamp, 0u);
  }
}

TEST(LevelRecord, ABunnyIsTakenOutOfTheRecordFirstOfItsObjectOnly) {
  SaveData_DustBunnies bunnies;
  bunnies.AddBunnyData(5, "Bunny_A", 3, false, "Level_Home");
  bunnies.AddBunnyData(6, "Bunny_B", 2, false, "Level_Home");
  bunnies.AddBunnyData(5, "Bunny_C", 1, true, "Level_Home");
  // Entries leave in the order they were added, among those of the given object only, and a hidden
  // one is taken like a visible one: Bunny_A, then Bunny_C, then nothing. The entry of object 6 is
  // untouched.
  const std::optional<SaveData_DustBunnyItem> first = bunnies.ConsumeBunnyFor(5);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->bunny, "Bunny_A");
  EXPECT_EQ(bunnies.ConsumeBunnyFor(5)->bunny, "Bunny_C");
  EXPECT_FALSE(bunnies.ConsumeBunnyFor(5).has_value());
  EXPECT_EQ(bunnies.GetBunniesCount(), 1);
  EXPECT_EQ(bunnies.o_bunniesData.front().objectId, 6u);
}

TEST(LevelStats, BothFormsRoundTripAndOlderFilesTakeTheirDefaults) {
  // The values are positional and follow the order of the ToString text at the end of this test,
  // so reordering the fields of the struct changes what these lists mean.
  const SaveData_LevelStats stats{4, 2, 3, 900, 61.5f, 1, 2, 5};
  EXPECT_EQ(SaveData_LevelStats(stats.Export()), stats);
  EXPECT_EQ(ReadFixture<SaveData_LevelStats>("stats_v4.bin"), stats);
  // Compares the exact bytes, so the writer must keep the field order and widths of the version 4
  // file.
  EXPECT_EQ(WriteBinaryRecord(stats).Value(), Fixture("stats_v4.bin"));
  EXPECT_EQ(ReadFixture<SaveData_LevelStats>("stats_v3.bin"), (SaveData_LevelStats{4, 2, 3, 900, 61.5f, 1, 2, 1}));
  EXPECT_EQ(ReadFixture<SaveData_LevelStats>("stats_v1.bin"), (SaveData_LevelStats{4, 2, 3, 900, 61.5f, 0, 0, 1}))
      << "the old list and number are skipped";
  EXPECT_EQ(ReadFixture<SaveData_LevelStats>("stats_v0.bin"), (SaveData_LevelStats{0, 0, 0, 0, 0.0f, 0, 0, 1}));
  // The two forms differ in their default for the exit count: a missing sync key gives 0, an older
  // legacy file gives 1.
  EXPECT_EQ(SaveData_LevelStats(QVSyncObject(R"({"0":4})")).m_timesExitedWithoutEnd, 0);
  EXPECT_EQ(stats.ToString(),
            "m_timesWon: 4, m_timesLost: 2, m_maxStarsAchieved: 3, m_highScore: 900, m_bestTime: 61.5, "
            "m_timesWonSinceLastReward: 1, m_numProgressRewardsCollected: 2, m_timesExitedWithoutEnd: 5");
}

TEST(HomeStats, BothFormsRoundTripWithTheirOwnDefaults) {
  const SaveData_HomeStats v2 = ReadFixture<SaveData_HomeStats>("home_stats_v2.bin");
  EXPECT_EQ(v2.m_dragonPower, 50);
  EXPECT_EQ(v2.m_bestDragon2, "Dragon_B");
  EXPECT_EQ(v2.m_starsEarned, 12);
  EXPECT_EQ(v2.m_homeSleepDiscount, 3);
  EXPECT_EQ(v2.m_bestHomeId, "MonsterHouse_4");
  EXPECT_EQ(WriteBinaryRecord(v2).Value(), Fixture("home_stats_v2.bin"));
  const SaveData_HomeStats v1 = ReadFixture<SaveData_HomeStats>("home_stats_v1.bin");
  EXPECT_EQ(v1.m_homeSleepDiscount, 1);
  EXPECT_EQ(v1.m_bestHomeId, "MonsterHouse_1");

  // The equality with v2 holds only because the 40 is dropped on export and the reread record
  // takes its default.
  SaveData_HomeStats withMood = v2;
  withMood.m_moodPoints = 40;
  EXPECT_EQ(SaveData_HomeStats(withMood.Export()), v2) << "mood points are never saved";
  EXPECT_EQ(SaveData_HomeStats(QVSyncObject(R"({"0":50})")).m_homeSleepDiscount, 0) << "absent key 9 reads 0";
}

TEST(HarvestStats, OnlyPresentDictionariesAreWrittenAndReplaced) {
  SaveData_HarvestStats stats;
  stats.HarvestOrdersUser.reset();
  stats.HarvestOrdersAuto = SaveData_HarvestStats::Counts{{"Wood", 3}, {"Apple", 1}};
  const QVSyncObject data = stats.Export();
  // Only key 1, the automatic orders, is written. The unset user dictionary leaves no key, so the
  // import has nothing to replace and keeps the empty dictionary a new record starts with; unset
  // does not come back as unset.
  EXPECT_EQ(data.GetKeys(), (std::vector<std::string>{"1"}));
  const SaveData_HarvestStats read(data);
  ASSERT_TRUE(read.HarvestOrdersUser);
  EXPECT_TRUE(read.HarvestOrdersUser->empty());
  // Wood stands before Apple, which a container sorted by name would turn around.
  EXPECT_EQ(read.HarvestOrdersAuto, stats.HarvestOrdersAuto) << "in their order";
}

TEST(BringHome, CarriedObjectsRoundTripAndAGuidCarriedTwiceKeepsBoth) {
  const SaveData_BringHome legacy = ReadFixture<SaveData_BringHome>("bring_home_v1.bin");
  ASSERT_TRUE(legacy.m_drawnObjectsData);
  ASSERT_EQ(legacy.m_drawnObjectsData->size(), 2u);
  EXPECT_EQ(WriteBinaryRecord(legacy).Value(), Fixture("bring_home_v1.bin"));
  const QVSyncObject data = legacy.Export();
  // Each carried object needs an entry of its own; if two shared a key, the later would overwrite
  // the earlier and the count would be 1.
  EXPECT_EQ(data.GetSyncObject(SyncData_BringHome::DrawnObjects).GetCount(), 2);
  const SaveData_BringHome read(data);
  ASSERT_EQ(read.m_drawnObjectsData->size(), 2u);
  EXPECT_EQ(read.m_drawnObjectsData->at(1).m_prefabName, "Chest_Red_1");
  EXPECT_EQ(read.Export(), data);

  SaveData_BringHome unset;
  // Unlike a level, which leaves out an unset object list, this record writes its key with an
  // empty value.
  EXPECT_EQ(unset.Export().WriteToJson(), R"({"0":{}})");
  // An entry without content is dropped on import, but the key was there, so the list is set and
  // empty.
  const SaveData_BringHome withEmpty{QVSyncObject(R"({"0":{"1":{}}})")};
  EXPECT_TRUE(withEmpty.m_drawnObjectsData && withEmpty.m_drawnObjectsData->empty());
  EXPECT_EQ(unset.FileID(), "_BringHome");
}

TEST(BoardRecords, TheLegacyFormsRoundTripAndAShortFogListFails) {
  const SaveData_Board board = ExpectedLevel(8).m_boardData;
  const QVBinaryResult<std::vector<std::uint8_t>> bytes = WriteBinaryRecord(board);
  ASSERT_TRUE(bytes.Ok());
  const QVBinaryResult<SaveData_Board> read = ReadBinaryRecord<SaveData_Board>(bytes.Value());
  ASSERT_TRUE(read.Ok());
  EXPECT_EQ(read.Value().Export(), board.Export());

  SaveData_FogMap fog;
  // Two columns of two cells need four names and only three are given.
  EXPECT_THROW(fog.CreateFogMapFromIDList({"A", "B", "C"}, 2, 2), QVBinaryException);
  EXPECT_THROW(fog.CreateFogMapFromIDList({}, -1, 2), QVBinaryException);
  // Zero cells per column need zero names, so comparing the list length alone would accept this
  // and then create 2^30 empty columns.
  EXPECT_THROW(fog.CreateFogMapFromIDList({}, 1 << 30, 0), QVBinaryException) << "columns with nothing behind them";
  // The list is read column by column: the first two names fill column 0, the next two column 1. A
  // name that is no fog group becomes NONE, so writing the list back gives NONE in its place.
  fog.CreateFogMapFromIDList({"A", "Unknown", "Relic_Fog_Z3", "NONE"}, 2, 2);
  EXPECT_EQ(fog.m_fogGroupIDMap, (std::vector<std::vector<FogGroupID>>{{FogGroupID::A, FogGroupID::NONE},
                                                                       {FogGroupID::Relic_Fog_Z3, FogGroupID::NONE}}));
  EXPECT_EQ(fog.GetStringListOfFogMapIDs(), (std::vector<std::string>{"A", "NONE", "Relic_Fog_Z3", "NONE"}));
}

TEST(BoardRecords, TheFogGroupsAreNamedByTheirRule) {
  std::vector<std::string> names = {"NONE"};
  std::vector<std::string> base;
  // The names must be built in the numeric order of the enum, since the index is compared with the
  // value below. NONE is 0, A to Z3 are 1 to 78, the keys 79 to 93, the Arcane names 94 to 171 and
  // the Relic names 172 to 249.
  for (const char* suffix : {"", "2", "3"})
    for (char letter = 'A'; letter <= 'Z'; ++letter) base.push_back(std::string(1, letter) + suffix);
  names.insert(names.end(), base.begin(), base.end());
  for (char letter = 'A'; letter <= 'O'; ++letter) names.push_back(std::string("Key_") + letter);
  for (const char* prefix : {"Arcane_Fog_", "Relic_Fog_"})
    for (const std::string& name : base) names.push_back(prefix + name);
  // 1 + 78 + 15 + 2 * 78 = 250. A group inserted in the middle of the enum shifts every later
  // value and breaks the loop below.
  ASSERT_EQ(names.size(), 250u);
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(FogGroupIDName(static_cast<FogGroupID>(i)), names[i]);
    EXPECT_EQ(TryParseFogGroupID(names[i]), static_cast<FogGroupID>(i));
  }
}

}  // namespace
}  // namespace ashvale
