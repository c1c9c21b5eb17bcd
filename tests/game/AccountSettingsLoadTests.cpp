// The settings record and the object-definition states as the game fills them at save and takes
// them back at load.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AshvaleAppConfig.h"
#include "app/ILoadingGameRoot.h"
#include "assets/audio/AudioManager.h"
#include "assets/audio/MusicManager.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/Game.h"
#include "game/ObjectStatesDataLoadModule.h"
#include "game/SettingsDataLoadModule.h"
#include "platform/engine/Engine.h"
#include "save/QVSyncUtils.h"
#include "save/records/QVPlayer.h"

namespace ashvale {
namespace {

// 2024-01-01 00:00 UTC, in Unix seconds and as a file time.
constexpr double kNowUnix = 1'704'067'200.0;
// The same instant in 100-nanosecond ticks since 1601: (1,704,067,200 + 11,644,473,600) seconds
// times 10,000,000. Both constants must change together, as the engine clock starts from the first
// and the tests expect the second in saved records.
constexpr QVPlayer::FileTime kNow = 133'485'408'000'000'000;
constexpr QVPlayer::FileTime kMinute = QVPlayer::kTicksPerMinute;

// Keeps nothing but a player; the session times passed in are dropped. NewPlayer destroys the
// former player, so a pointer taken from Player() earlier must not be used after it.
class PlayerRoot final : public ILoadingGameRoot {
 public:
  void SetLastSavedTime(std::int64_t) override {}
  std::int64_t LastSessionTime() const override { return 0; }
  void SetLastSessionTime(std::int64_t) override {}
  bool DidFirstSceneLoad() const override { return false; }
  QVPlayer* Player() override { return player.get(); }
  void NewPlayer() override { player = std::make_unique<QVPlayer>(); }
  std::unique_ptr<QVPlayer> player = std::make_unique<QVPlayer>();
};

// The settings flags are static and outlive a test, while the engine and the player are new for
// each one. Every flag a test here changes has to be put back in the destructor.
class SettingsRecordTest : public testing::Test {
 protected:
  SettingsRecordTest() {
    // A chalice window of 60 minutes and a dragon-sleep window of 5.
    engine.preferences().SetString(AshvaleAppConfig::SettingsCacheDbKey,
                                   R"({"RewardedVideos":{"ChaliceCooldown":60,"DragonSleepCooldown":5}})");
    // Has to follow SetString, so that the two windows are read from the JSON just stored.
    AshvaleAppConfig::InitApplicationSettings();
  }
  // The body runs before the members are destroyed, so the engine's preferences can still be used.
  // They are emptied before the settings are read again; the other way round, the windows of 60
  // and 5 would stay in force for later tests.
  ~SettingsRecordTest() override {
    engine.preferences().DeleteAll();
    AshvaleAppConfig::InitApplicationSettings();
    Game::TutorialOn = true;
    Game::NoPurchaseModeOn = Game::TapConfirmSettingOn = Game::PreferDragonMerge5 = false;
    Game::CampAutonomyOn = true;
    AudioManager::IsSoundOn = MusicManager::IsMusicOn = true;
  }
  // No test here steps this engine, so a time stamped during a test can be compared with kNow
  // exactly.
  platform::Engine engine{platform::EngineOptions{.dataDir = {}, .contentDir = {}, .utcStart = kNowUnix}};
  PlayerRoot root;
};

TEST_F(SettingsRecordTest, SavedCountersComeBackWhileTheirWindowIsOpenAndStartEmptyAfterIt) {
  struct Case {
    const char* name;
    // Keys 8 and 9 hold the chalice count and the start of its window, 10 and 11 the same pair for
    // dragon sleep. The starts are file times written as strings.
    std::string json;  // the stored settings object
    std::int32_t chalice, dragonSleep;
  };
  const std::string tenMinutesAgo = std::to_string(kNow - 10 * kMinute);
  const Case cases[] = {
      // 10 minutes into a window of 60 the count stays; a window of 5 is over.
      {"saved ten minutes ago", R"({"8":3,"9":")" + tenMinutesAgo + R"(","10":2,"11":")" + tenMinutesAgo + R"("})", 3,
       0},
      // Without the start times both windows began in 1601.
      {"no start times", R"({"8":3,"10":2})", 0, 0},
      // A start time that is no number reads as 0.
      {"start times that are no numbers", R"({"8":3,"9":"soon","10":2,"11":""})", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case leaves a chalice count of 3 behind; a new player makes sure that the zeros of
    // the later cases come from their own load.
    root.NewPlayer();
    SettingsDataLoadModule::InitSettingsFromSaveData(SaveData_Settings(QVSyncObject(c.json)), &root);
    EXPECT_EQ(root.player->rvChaliceWatchCount, c.chalice);
    EXPECT_EQ(root.player->rvDragonSleepWatchCount, c.dragonSleep);
  }
}

TEST_F(SettingsRecordTest, TheRecordTheGameSavesLoadsBackIntoTheSameSettings) {
  // Sound and music get different values, so a record that mixed the two up would fail below.
  AudioManager::IsSoundOn = false;
  MusicManager::IsMusicOn = true;
  Game::TutorialOn = false;
  Game::NoPurchaseModeOn = true;
  Game::TapConfirmSettingOn = true;
  Game::CampAutonomyOn = false;
  Game::PreferDragonMerge5 = true;
  // Two chalice watches against one dragon-sleep watch, so swapped counters would show.
  root.player->IncrementRvChaliceCount();
  root.player->IncrementRvChaliceCount();
  root.player->IncrementRvDragonSleepCount();

  // Goes through JSON text and back instead of passing the record on, so the keys and the number
  // formats are tested too.
  const SaveData_Settings saved(QVSyncObject(SettingsDataLoadModule::GetSaveDataObject(&root).Export().WriteToJson()));
  EXPECT_FALSE(saved.m_soundOn);
  EXPECT_TRUE(saved.m_musicOn);
  EXPECT_EQ(saved.m_rvChaliceWatchTime, kNow);

  // Turns each flag to the opposite of what was saved. Without this the checks after the load
  // would pass even if the load wrote nothing.
  Game::TutorialOn = true;
  Game::NoPurchaseModeOn = Game::TapConfirmSettingOn = Game::PreferDragonMerge5 = false;
  Game::CampAutonomyOn = true;
  root.NewPlayer();
  SettingsDataLoadModule::InitSettingsFromSaveData(saved, &root);
  EXPECT_FALSE(Game::TutorialOn);
  EXPECT_TRUE(Game::NoPurchaseModeOn);
  EXPECT_TRUE(Game::TapConfirmSettingOn);
  EXPECT_FALSE(Game::CampAutonomyOn);
  EXPECT_TRUE(Game::PreferDragonMerge5);
  // Both windows began at kNow and no time has passed, so even the one of 5 minutes is open and
  // the counts stay.
  EXPECT_EQ(root.player->rvChaliceWatchCount, 2);
  EXPECT_EQ(root.player->rvChaliceWatchTime, kNow);
  EXPECT_EQ(root.player->rvDragonSleepWatchCount, 1);

  // Without a player the counters are left alone and saved as zeros.
  SettingsDataLoadModule::InitSettingsFromSaveData(saved, nullptr);
  // The player in root still has a count of 2 here, so the zero can only come from the missing
  // root.
  EXPECT_EQ(SettingsDataLoadModule::GetSaveDataObject(nullptr).m_rvChaliceWatchCount, 0);
}

// The definitions live in a static dictionary shared by the whole process, so it is emptied before
// the four names are added and again at the end.
class ObjectStatesTest : public testing::Test {
 protected:
  ObjectStatesTest() {
    MatchObjectDefinition::ClearAllDefinitions();
    for (const char* name : {"Flower", "Stone", "Chest", "Egg"}) {
      auto definition = std::make_shared<MatchObjectDefinition>();
      definition->PrefabName = name;
      MatchObjectDefinition::AddDefinitionToDictionary(definition);
    }
    // No list of the record below names Egg, so it shows that a load leaves the state of unlisted
    // objects alone.
    State("Egg", DiscoveryItemStateID::Undiscovered);
  }
  ~ObjectStatesTest() override { MatchObjectDefinition::ClearAllDefinitions(); }
  // The name must be a registered one, as the entry found is dereferenced directly.
  static MatchObjectDefinition& Definition(const std::string& name) {
    return *MatchObjectDefinition::Definitions[name];
  }
  static void State(const std::string& name, DiscoveryItemStateID state) { Definition(name).SetDiscoveryState(state); }
  platform::Engine engine;
};

TEST_F(ObjectStatesTest, ALoadedRecordSetsTheStatesItNamesAndTheNextSaveDropsUnknownNames) {
  SaveData_ObjectDefState record;
  // Gone has no definition. It stands in all three lists to show that each of them copes with a
  // name the game no longer knows.
  record.m_discoveredItems = {"Flower", "Stone", "Gone"};
  record.m_justDiscoveredItems = {"Stone", "Gone"};
  record.m_everTappedForTapArrows = {"Chest", "Gone"};
  MatchObjectDefinition::TapArrow_EverTappedList = {"Flower"};

  EXPECT_EQ(ObjectStatesDataLoadModule::InitObjectDefStateFromSaveData(record), 1);
  EXPECT_EQ(Definition("Flower").DiscoveryState(), DiscoveryItemStateID::Discovered);
  // In both lists: the just-discovered list comes second.
  EXPECT_EQ(Definition("Stone").DiscoveryState(), DiscoveryItemStateID::JustDiscoveredAndUnlockable);
  EXPECT_EQ(Definition("Egg").DiscoveryState(), DiscoveryItemStateID::Undiscovered);
  EXPECT_TRUE(Definition("Chest").EverTapped);
  // The load replaces the list: Flower, put there beforehand, is gone, and the unknown name was
  // not taken over.
  EXPECT_EQ(MatchObjectDefinition::TapArrow_EverTappedList, std::vector<std::string>{"Chest"});

  // Stone was loaded from two lists but is saved in one, matching the single state it ended in.
  // Egg and Chest appear in neither discovery list.
  const SaveData_ObjectDefState saved = ObjectStatesDataLoadModule::GetSaveDataObject();
  EXPECT_EQ(saved.m_discoveredItems, std::vector<std::string>{"Flower"});
  EXPECT_EQ(saved.m_justDiscoveredItems, std::vector<std::string>{"Stone"});
  EXPECT_EQ(saved.m_everTappedForTapArrows, std::vector<std::string>{"Chest"});
}

}  // namespace
}  // namespace ashvale
