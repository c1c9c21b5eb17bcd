// The realm level's guard and its progress saves: a player who may not be in the realm is sent
// home after its load and gets nothing of the realm's entry that follows it (no greeting, no arcane
// level table, no goals), and the moments of progress in the realm save what they must.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ArcadiaFixture.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/SystemEventsDataModels.h"
#include "features/arcadia/ArcadiaAutoSaveSystem.h"
#include "features/arcadia/ArcadiaLevelLoadVerifySystem.h"
#include "features/arcadia/ArcadiaTutorialManager.h"
#include "game/experiments/ArcadiaExperimentData.h"
#include "platform/engine/GameObject.h"
#include "support/OwnSlot.h"

namespace ashvale::arcadia_test {
namespace {

// Adds the level guard and the autosave system to the base systems. Their actions are replaced by
// a counter and a list of words, so no level loads and nothing is written, and tests raise the
// level events that a real load would bring.
class ArcadiaLevelGuardTest : public ArcadiaFixture {
 protected:
  void SetUp() override {
    ArcadiaFixture::SetUp();
    ReflectionUtils::Register<ArcadiaLevelLoadVerifySystem, GameSystem>();
    ReflectionUtils::Register<ArcadiaAutoSaveSystem, GameSystem>();
    ArcadiaLevelLoadVerifySystem::Services& guard = *ownGuard;
    guard.eventBus = [this] { return &bus; };
    guard.requestLoadHome = [this] { ++homeLoads; };
    ArcadiaAutoSaveSystem::Services& saving = *ownSaving;
    saving.eventBus = [this] { return &bus; };
    // The two kinds of save leave different words, so a test sees which one was asked for and not
    // merely that something was saved.
    saving.autoSaveLevel = [this] { savesMade.push_back("level and Arcadia"); };
    saving.saveLevel = [this] { savesMade.push_back("essentials, level and Arcadia"); };
  }

  // Replaces the whole realm configuration, not just the switch. The guard can be given a new
  // setting between events because the configuration service points at `experiments`.
  void Realm(bool enabled) {
    ArcadiaExperimentData realm;
    realm.IsFeatureEnabled = enabled;
    experiments.ArcadiaExperimentData = realm;
  }

  // A relic object of the chain position, as the board makes it.
  platform::Handle<DrawnObject> Relic(std::int32_t chainPosition) {
    auto definition = std::make_shared<MatchObjectDefinition>();
    definition->PrefabName = "Relic_Test_" + std::to_string(chainPosition);
    definition->ChainPosition = chainPosition;
    // Keeps a share of the definition for the length of the test, so it stays alive whatever kind
    // of reference the drawn object holds.
    definitions.push_back(definition);
    auto* drawn = engine.CreateGameObject("Relic")->AddComponent<DrawnObject>();
    drawn->SetDefinition(definition);
    return drawn;
  }

  int homeLoads = 0;
  std::vector<std::string> savesMade;
  std::vector<std::shared_ptr<MatchObjectDefinition>> definitions;
  // What the level guard and the autosave ask, the test's.
  testing_support::OwnSlot<ArcadiaLevelLoadVerifySystem::Services> ownGuard;
  testing_support::OwnSlot<ArcadiaAutoSaveSystem::Services> ownSaving;
};

TEST_F(ArcadiaLevelGuardTest, OnlyAPlayerWithTheRealmOnAndUnlockedStaysInItsLevel) {
  struct Case {
    const char* name;
    std::string level;
    bool enabled, unlocked;
    int homeLoads;
  };
  // Both conditions are needed to stay, so failing either one in the realm gives one load of the
  // home level. Outside the realm the guard must not act even if both fail, and an empty level id
  // counts as outside.
  const Case cases[] = {
      {"the realm, locked", "Level_Arcadia", true, false, 1},
      {"the realm, unlocked but switched off", "Level_Arcadia", false, true, 1},
      {"the realm, on and unlocked", "Level_Arcadia", true, true, 0},
      {"the camp, locked", "Level_Home", true, false, 0},
      {"another level, switched off", "Level_Start_1", false, false, 0},
      {"no level id", "", false, false, 0},
  };
  // The systems start once and serve all cases, so each case sets its own switch, lock and counter
  // before it raises the event.
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    homeLoads = 0;
    Realm(c.enabled);
    Save().SaveData().IsFeatureUnlocked = c.unlocked;
    bus.RaiseEvent(SystemEventType::LevelLoaded, BoxedValue::Box(c.level));
    Deliver();
    EXPECT_EQ(homeLoads, c.homeLoads);
  }
}

TEST_F(ArcadiaLevelGuardTest, TheRealmsEntryAfterItsLoadGreetsAndEntersOnlyAPlayerTheGuardLetsIn) {
  std::vector<GameTipTypeID> tips;
  testing_support::OwnSlot<ArcadiaTutorialManager::Services> ownTutorial;
  ArcadiaTutorialManager::Services& tutorialServices = *ownTutorial;
  tutorialServices.eventBus = [this] { return &bus; };
  // A tip counts as shown once it is in this list, so clearing the list for each case makes the
  // player new to the greeting again.
  tutorialServices.everShown = [&tips](GameTipTypeID tip) {
    return std::find(tips.begin(), tips.end(), tip) != tips.end();
  };
  tutorialServices.showTip = [&tips](GameTipTypeID tip) { tips.push_back(tip); };
  Start();
  // The tutorial is used here as a plain component and is not registered as a game system, so
  // Start() does not initialise it and the test has to call Init() and Dispose() itself.
  auto* tutorial = engine.CreateGameObject("Tips")->AddComponent<ArcadiaTutorialManager>();
  tutorial->Init(nullptr);
  struct Case {
    const char* name;
    bool enabled, unlocked;
    int homeLoads;
    bool entered;
  };
  // The two refused cases come before the admitted one, so the check that the arcane level table
  // is not loaded runs before any case has had reason to load it.
  const Case cases[] = {
      {"locked", true, false, 1, false},
      {"unlocked but switched off", false, true, 1, false},
      {"on and unlocked", true, true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    homeLoads = 0;
    tips.clear();
    goalLevels.clear();
    log.Clear();
    Realm(c.enabled);
    Save().SaveData().IsFeatureUnlocked = c.unlocked;
    // As the game raises them in one frame: the level's load, then the realm's entry.
    bus.RaiseEvent(SystemEventType::LevelLoaded, BoxedValue::Box(std::string("Level_Arcadia")));
    // Both events are queued before Deliver(), so the guard's verdict on the first must already
    // hold when the tutorial and the power system hear the second. A verdict that came later would
    // let the greeting through.
    bus.RaiseEvent(SystemEventType::OnEnterArcadia, BoxedValue());
    Deliver();
    EXPECT_EQ(homeLoads, c.homeLoads);
    EXPECT_EQ(tips,
              c.entered ? std::vector<GameTipTypeID>{GameTipTypeID::Arcadia_Intro} : std::vector<GameTipTypeID>{});
    // An admitted player enters at level 1, the first row of the fixture's level table, and the
    // goals are asked for once with that level. A refused player leaves the list empty.
    EXPECT_EQ(goalLevels, c.entered ? std::vector<std::int32_t>{1} : std::vector<std::int32_t>{});
    EXPECT_EQ(log.Contains("Arcadia: entered at arcane level"), c.entered);
    EXPECT_EQ(Power().IsArcaneLevelsDataLoaded(), c.entered);
    // The camp the guard asked for loads; the next entry is judged on its own.
    bus.RaiseEvent(SystemEventType::LevelLoaded, BoxedValue::Box(std::string("Level_Home")));
    Deliver();
    // A refusal must not outlast the visit: after the camp has loaded the guard lets the player in
    // again, so an earlier verdict cannot block the next entry.
    EXPECT_TRUE(ArcadiaLevelLoadVerifySystem::LetsPlayerIn());
  }
  // Must run before the test ends, because the tutorial's services capture the local `tips` and
  // sit in a local slot, while the object itself belongs to the engine and lives on.
  tutorial->Dispose();
}

TEST_F(ArcadiaLevelGuardTest, ProgressInTheRealmSavesWhatItMustAndNothingOutsideIt) {
  Start();
  struct Case {
    const char* name;
    bool inRealm;
    SystemEventType event;
    BoxedValue data;
    std::vector<std::string> saves;
  };
  const std::vector<std::string> none;
  const std::vector<std::string> level{"level and Arcadia"};
  const std::vector<std::string> all{"essentials, level and Arcadia"};
  // The relic rows test the limit from both sides: chain position 5 brings the full save and 4
  // brings none. A relic whose object is already gone has no position to read, so it must be
  // passed over without a save. The rows with the realm flag off repeat events that do save inside
  // it.
  const Case cases[] = {
      {"a relic fog opened", true, SystemEventType::OnRelicFogUnlocked, BoxedValue(), level},
      {"a relic of chain 5", true, SystemEventType::OnRelicDiscovered,
       BoxedValue::Box(SystemEventsDataModels::OnRelicDiscoveredData(Relic(5))), all},
      {"a relic of chain 4", true, SystemEventType::OnRelicDiscovered,
       BoxedValue::Box(SystemEventsDataModels::OnRelicDiscoveredData(Relic(4))), none},
      {"a relic gone before its event", true, SystemEventType::OnRelicDiscovered,
       BoxedValue::Box(SystemEventsDataModels::OnRelicDiscoveredData(nullptr)), none},
      {"shop rewards in their orb", true, SystemEventType::OnShopV2RewardsOrbCreated, BoxedValue(), all},
      {"shop rewards in the camp", false, SystemEventType::OnShopV2RewardsOrbCreated, BoxedValue(), none},
      {"a relic fog opened elsewhere", false, SystemEventType::OnRelicFogUnlocked, BoxedValue(), none},
      {"a chain-5 relic elsewhere", false, SystemEventType::OnRelicDiscovered,
       BoxedValue::Box(SystemEventsDataModels::OnRelicDiscoveredData(Relic(5))), none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    savesMade.clear();
    log.Clear();
    // The flag is set before the event is raised, since the realm's utilities read it when they
    // are asked and not when the systems start.
    inRealm = c.inRealm;
    bus.RaiseEvent(c.event, c.data);
    Deliver();
    EXPECT_EQ(savesMade, c.saves);
    // The log line has to agree with the saves in both directions: present when one was made,
    // absent when none was. The log is cleared for each case so an earlier line cannot count.
    EXPECT_EQ(log.Contains("Arcadia progression has been saved."), !c.saves.empty());
  }
}

TEST_F(ArcadiaLevelGuardTest, ARelicEventWithoutItsRecordIsNamedAndSavesNothing) {
  Start();
  // With the player in the realm, the place cannot be what prevents the save; the wrong type of
  // the data must be.
  inRealm = true;
  // The event carries a boxed string where its listeners expect the relic record. The mismatch has
  // to be caught and logged under the event's name instead of being read as a relic.
  bus.RaiseEvent(SystemEventType::OnRelicDiscovered, BoxedValue::Box(std::string("Relic_1")));
  Deliver();
  EXPECT_TRUE(savesMade.empty());
  EXPECT_TRUE(log.Contains("Invalid data type for system event of type: OnRelicDiscovered"));
}

}  // namespace
}  // namespace ashvale::arcadia_test
