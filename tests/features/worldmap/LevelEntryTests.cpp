// Level entry: the chalice cost of a new and a resumed level, the charge and its spend event, the
// refusals, and saves that no longer fit their level's map (deleted for ordinary levels; reported
// for the camp and the protected levels, which are entered with their saves).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WorldMapTestSupport.h"
#include "features/worldmap/LevelEntry.h"
#include "game/Level.h"
#include "game/LevelSaveFile.h"
#include "game/SaveData_Level.h"

namespace ashvale::worldmap_test {
namespace {

// Checks level entry at two depths: the cost rule alone, fed from a table of CostCase rows, and
// whole entries through WorldMapManager with saves running. In the second kind SaveLevel stores a
// record with a chosen map version, Enter tries the level, and the test then compares the
// chalices, the recorded spend events, the log and the save files. Chalices and saves must be in
// place before Enter, since the refusals depend on them.
struct CostCase {
  const char* name;
  int energyCost;
  int exitsWithoutEnd;
  int cap;
  bool resumes;
  std::int64_t expected;
};

// WithParamInterface adds GetParam to a fixture that already has its own base, so table rows and
// plain TEST_F tests can share it.
class EntryCost : public WorldMapFixture, public ::testing::WithParamInterface<CostCase> {};

TEST_P(EntryCost, AResumedLevelCostsItsExitsMoreUpToTheBoostedCap) {
  const CostCase& c = GetParam();
  LevelData& level = Data("Level_Grasslands_1");
  level.EnergyCost = c.energyCost;
  level.TimesExitedWithoutEnd = c.exitsWithoutEnd;
  // The cap is read from the current currency state, not passed in, so it has to be set before the
  // cost is asked for.
  Currencies::Current().CurrencyCaps.Set(CurrencyID::Energy, c.cap);
  EXPECT_EQ(LevelEntry::EnergyCost(level, c.resumes), c.expected);
}

// With a base of 3 and 4 exits a resumed level costs 3 + 4 = 7, which a cap of 10 leaves alone and
// a cap of 5 cuts to 5. A new level ignores its exits and costs 3. A free level stays at 0 even
// with 4 exits.
INSTANTIATE_TEST_SUITE_P(Table, EntryCost,
                         ::testing::Values(CostCase{"ResumedCutToTheCap", 3, 4, 5, true, 5},
                                           CostCase{"ResumedUnderTheCap", 3, 4, 10, true, 7},
                                           CostCase{"NewLevel", 3, 4, 5, false, 3},
                                           CostCase{"FreeLevelResumed", 0, 4, 5, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Adds a running save engine to the map fixture, which SaveLevel needs before it can store
// anything.
class Entry : public WorldMapFixture {
 protected:
  void SetUp() override {
    WorldMapFixture::SetUp();
    StartSaveEngine();
  }

  // A save of the level written for that map version.
  void SaveLevel(const std::string& id, std::int32_t mapVersion) {
    auto record = std::make_shared<SaveData_Level>();
    record->m_fileId = id;
    // Callers pass the level's own MapVersion + 1, so the stored version cannot match the level
    // data.
    record->m_mapVersion = mapVersion;
    // A camp file without objects counts as holding no data.
    record->m_drawnObjectsData.emplace_back().m_prefabName = "Dreamflower_1";
    // The save is awaited so that the file check after it sees the finished write. ASSERT_TRUE
    // needs a void function, so this helper cannot return a value.
    Await(QVSaveLoad::TrySave(record, false));
    ASSERT_TRUE(Level::LevelSaveFileExists(id));
  }

  static bool Enter(const std::string& id) {
    return WorldMapManager::TryEnterLevelAndChargeProperEnergyCost(id, true, nullptr, nullptr);
  }
  static std::int64_t Energy() { return Currencies::GetCurrencyAmount(CurrencyID::Energy); }
};

TEST_F(Entry, AnEntryChargesTheCostAndSendsTheSpendEventAndTooFewChalicesChargeNothing) {
  // Seven chalices pay the cost of 5 and leave 2, which is then too few for the second level
  // tried.
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Energy, 7);
  ASSERT_TRUE(Enter("Level_Grasslands_1"));
  EXPECT_EQ(Energy(), 2);
  ASSERT_EQ(spends.size(), 1u);
  EXPECT_EQ(spends[0].currency, CurrencyID::Energy);
  EXPECT_EQ(spends[0].spendType, EnumEconSpendType::PLAY_LEVEL);
  EXPECT_EQ(spends[0].levelId, "Level_Grasslands_1");
  EXPECT_EQ(spends[0].itemId, -1);
  EXPECT_EQ(spends[0].amount, 5);
  EXPECT_TRUE(log.Contains("Game: loading the level Level_Grasslands_1"));
  // A successful entry leaves one back-button step, the one that leads to the world map.
  ASSERT_EQ(AndroidBackPathItem::BackButtonStack().size(), 1u);
  EXPECT_EQ(AndroidBackPathItem::BackButtonStack()[0].Type, AndroidBackPathItemTypeID::LoadWorldMap);

  // Cleared so that the loading line of the first entry cannot be taken for one of the refused
  // entry.
  log.Clear();
  EXPECT_FALSE(Enter("Level_Grasslands_3")) << "6 chalices needed, 2 held";
  EXPECT_EQ(Energy(), 2);
  // The notice carries the full cost of 6, not the 4 chalices that are missing.
  EXPECT_EQ(notEnoughEnergy, std::vector<std::int64_t>{6});
  EXPECT_EQ(spends.size(), 1u);
  EXPECT_FALSE(log.Contains("Game: loading the level"));

  EXPECT_TRUE(Enter("Level_Start_1")) << "a free level is entered with no chalices";
  EXPECT_EQ(spends.size(), 1u) << "and sends no spend event";
}

TEST_F(Entry, AStaleSaveOfAnOrdinaryLevelIsDeletedWithItsDialogAndNothingIsCharged) {
  // With no chalices a cost check would report too few, so the empty notEnoughEnergy further down
  // shows that the entry ended before it.
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Energy, 0);
  SaveLevel("Level_Grasslands_1", Data("Level_Grasslands_1").MapVersion + 1);
  // The counter is compared with its value before the entry, so dialogs counted earlier do not
  // matter.
  const std::size_t dialogsBefore = ModalDialogCounter::Count();
  EXPECT_FALSE(Enter("Level_Grasslands_1"));
  EXPECT_FALSE(Level::LevelSaveFileExists("Level_Grasslands_1"));
  EXPECT_TRUE(LevelSaveFile::Exists(Level::BackupID("Level_Grasslands_1"))) << "kept under its backup id";
  Frames(2);
  EXPECT_GT(ModalDialogCounter::Count(), dialogsBefore) << "the level-updated dialog shows";
  EXPECT_TRUE(notEnoughEnergy.empty()) << "the stale save is dealt with first";
  EXPECT_TRUE(spends.empty());
  EXPECT_FALSE(log.Contains("Game: loading the level"));
}

TEST_F(Entry, AStaleSaveOfAProtectedEventLevelIsReportedAndTheLevelEnteredWithIt) {
  const std::string id = "Level_Event_Harvest_1";
  // The second round shows that a first entry with the stale save does not block the next one. The
  // save is written anew each time, so both rounds start from a version that does not fit.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    SaveLevel(id, Data(id).MapVersion + 1);
    log.Clear();
    EXPECT_TRUE(Enter(id)) << "a save the level's delete protects must not lock the level out";
    EXPECT_TRUE(log.Contains("Protected level had unexpected version"));
    EXPECT_TRUE(log.Contains("Game: loading the level " + id));
    EXPECT_TRUE(Level::LevelSaveFileExists(id)) << "the save is kept";
    EXPECT_FALSE(LevelSaveFile::Exists(Level::BackupID(id))) << "and not set aside";
    // Loading takes several frames. The loop stops as soon as the level is up, and the assertion
    // after it turns 20 frames without success into a failure.
    for (int i = 0; i < 20 && Game::GameState() != GameStateID::InLevel; ++i) Frames(1);
    ASSERT_EQ(Game::GameState(), GameStateID::InLevel);
    EXPECT_TRUE(log.Contains("Level " + id + ": built from its save")) << "the level is built from the save";
    // Back to the map for the next attempt.
    game->Request_LoadWorldMap(false);
    for (int i = 0; i < 20 && Game::GameState() != GameStateID::WorldMap; ++i) Frames(1);
  }
  log.Clear();
}

// The camp's save can never be deleted: one of another map version is reported and the camp is
// built from it (before, the level load refused it and the camp was locked out on every start).
TEST_F(Entry, AStaleCampSaveIsReportedAndTheCampEnteredWithItsSave) {
  SaveLevel("Level_Home", Data("Level_Home").MapVersion + 1);
  EXPECT_TRUE(Enter("Level_Home"));
  EXPECT_TRUE(log.Contains("Camp had unexpected version"));
  EXPECT_TRUE(Level::LevelSaveFileExists("Level_Home")) << "the camp's save is never deleted here";
  for (int i = 0; i < 20 && Game::GameState() != GameStateID::InLevel; ++i) Frames(1);
  ASSERT_EQ(Game::GameState(), GameStateID::InLevel) << "the camp is played";
  // Guards the dereference in the next check, as an EXPECT would let the test run on into a null
  // level.
  ASSERT_NE(game->CurrentLevel(), nullptr);
  EXPECT_EQ(game->CurrentLevel()->ID(), "Level_Home");
  EXPECT_TRUE(log.Contains("Level Level_Home: built from its save"));
  EXPECT_FALSE(log.Contains("Failed to load level"));
  log.Clear();
}

// Built on EntryCost because Entry's SetUp already starts the save engine, while this test must
// create its own manager. A TEST_F has no parameter, so GetParam must not be called here.
TEST_F(EntryCost, ASaveThatIsNotConnectedRefusesTheEntryBeforeAnythingIsCharged) {
  // A database that cannot open leaves the manager switched on but not connected.
  auto* host = engine.CreateGameObject("SaveHost")->AddComponent<RoutineHost>();
  IQVSyncManager* manager =
      QVSyncManager::CreateLegacyInstance((dir / "missing" / "deeper" / "av_db.db").string(), "av_db", host, true);
  // Both states are needed: with the manager switched off, the refusal would not show that the
  // missing connection caused it.
  ASSERT_TRUE(manager->IsEnabled());
  ASSERT_FALSE(manager->IsConnected());
  log.Clear();
  EXPECT_FALSE(WorldMapManager::TryEnterLevelAndChargeProperEnergyCost("Level_Grasslands_1", true, nullptr, nullptr));
  // Ten chalices would cover the 5 that the first Entry test sees charged, so a lack of chalices
  // does not explain the refusal.
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Energy), 10);
  EXPECT_TRUE(spends.empty());
  EXPECT_FALSE(log.Contains("Game: loading the level"));
  EXPECT_TRUE(log.Contains("nothing is charged"));
  log.Clear();
}

TEST_F(Entry, ALevelOutsideTheTableIsRefused) {
  EXPECT_FALSE(Enter("Level_Nowhere"));
  // Level_Home is a known level, but the id has to match as a whole, so the same name behind a
  // path step is refused like an unknown one.
  EXPECT_FALSE(Enter("../Level_Home"));
  EXPECT_EQ(log.Errors().size(), 2u);
  log.Clear();
}

}  // namespace
}  // namespace ashvale::worldmap_test
