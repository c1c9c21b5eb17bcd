// The beacon component stepped frame by frame in a small camp: the locked bar and its label, the
// unlock celebration within a second of reaching the threshold, the status pass that never
// celebrates on its first run, one celebration per level rise, and the registry of beacons.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/Component_ProgressMeter.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/FeatureBeacon.h"
#include "game/GameActionHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

// Counts the calls to the beacon's hooks in place of reacting to them, so a test can tell a
// celebration that ran once from one that ran twice or not at all.
class TestBeacon final : public FeatureBeacon {
 public:
  std::string UnlockString() override { return "Beacon unlocked"; }
  void OnTap() override { ++taps; }
  void OnUnlock() override { ++unlocks; }
  void OnUnlockAnimationCompleted() override { ++unlockEnds; }
  void OnUpgradeStart() override { ++upgrades; }
  int taps = 0;
  int unlocks = 0;
  int unlockEnds = 0;
  int upgrades = 0;
};

// Drives a real beacon and mission manager through engine frames. Power, saved progress and the
// record are fields that a test sets, and the record has to be ready before MakeBeacon is called.
class FeatureBeaconFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    BeaconMissionServices services;
    // Load and save share stored, so a test can plant progress there and have the manager read it
    // back.
    services.load = [this] { return stored; };
    services.save = [this](std::shared_ptr<SaveData_BeaconMissionProgress> saved) { stored = std::move(saved); };
    services.beaconsData = [] { return std::vector<FeatureBeaconExperiment>(); };
    services.missions = [] { return std::optional<std::vector<BeaconMission>>(); };
    missions = std::make_unique<BeaconMissionManager>(std::move(services));
    FeatureBeaconServices beaconServices;
    beaconServices.campDragonPower = [this] { return dragonPower; };
    beaconServices.missions = [this]() -> BeaconMissionManager& { return *missions; };
    beaconServices.simulationPausedOrCinematic = [] { return false; };
    beaconServices.cameraFollowsTarget = [] { return false; };
    beaconServices.inLevelUIExists = [] { return true; };
    // Only the short unlock term gets a pattern, which turns 57 of 100 into "Power 57/100". Other
    // terms come back unchanged, so a banner can be compared with its plain text.
    beaconServices.localise = [](std::string_view term) {
      return term == "Script/Den_DP_ToUnlock_Short" ? std::string("Power {0}") : std::string(term);
    };
    beaconServices.showVictory = [this](const std::string& text) { banners.push_back(text); };
    *ownBeaconServices = std::move(beaconServices);
    record.Prefab = "Grinding_Event_Beacon";
    record.DpThreshold = 100;
    // The two positions differ in both x and y, so either coordinate tells whether the beacon
    // stands at its locked or its unlocked place.
    record.InitialPosition = {1.0f, 2.0f, 0.0f};
    record.UnlockedPosition = {5.0f, 6.0f, 0.0f};
    // The second number of each level is a running total of missions: 3, 8 and 15. The levels thus
    // need 3, 8 - 3 = 5 and 15 - 8 = 7 missions of their own.
    record.Levels = std::vector<FeatureBeaconLevelExperiment>{{100, 3, "", 3}, {100, 8, "", 3}, {100, 15, "", 3}};
  }
  void TearDown() override {
    FeatureBeaconReference::Clear();
    GameActionHandler::OnAction.RemoveAllListeners();
  }

  // Builds the beacon from the current record, with one look object per level by default. The
  // child objects are assigned before SetData, so they exist when the record is applied.
  TestBeacon* MakeBeacon(int levelObjects = 3) {
    platform::GameObject* go = engine.CreateGameObject(record.Prefab);
    auto definition = std::make_shared<MatchObjectDefinition>();
    definition->PrefabName = record.Prefab;
    go->AddComponent<DrawnObject>()->SetDefinition(definition);
    auto* beacon = go->AddComponent<TestBeacon>();
    beacon->_lockedParent = engine.CreateGameObject("Locked", &go->transform());
    beacon->_unlockedParent = engine.CreateGameObject("Unlocked", &go->transform());
    for (int i = 0; i < levelObjects; ++i)
      beacon->_levelObjects.push_back(engine.CreateGameObject("Level" + std::to_string(i), &go->transform()));
    beacon->_levelBadge = engine.CreateGameObject("Badge", &go->transform());
    beacon->_levelValue = engine.CreateGameObject("Value", &go->transform())->AddComponent<platform::UILabel>();
    beacon->_upgradeVFX = engine.CreateGameObject("Upgrade", &go->transform());
    beacon->SetData(record);
    beacon->AddDrawnObjectReference(*beacon);
    return beacon;
  }

  // Steps in frames of a tenth of a second instead of one long jump, so that timed checks and
  // animations get their turns. Seconds(0.2) runs two frames, and zero runs none.
  void Seconds(double seconds) {
    for (double t = 0.0; t < seconds; t += 0.1) engine.Advance(0.1);
  }

  platform::Engine engine;
  std::int32_t dragonPower = 57;
  std::shared_ptr<SaveData_BeaconMissionProgress> stored;
  std::unique_ptr<BeaconMissionManager> missions;
  FeatureBeaconExperiment record;
  std::vector<std::string> banners;
  testing_support::LogCapture log;
  testing_support::OwnSlot<FeatureBeaconServices> ownBeaconServices;  // what the beacons ask, the test's
};

TEST_F(FeatureBeaconFixture, ALockedBeaconShowsItsPowerThenCelebratesWithinASecondOfTheThreshold) {
  TestBeacon* beacon = MakeBeacon();
  Seconds(0.2);
  EXPECT_TRUE(beacon->_lockedParent.Get()->activeSelf());
  EXPECT_FALSE(beacon->_unlockedParent.Get()->activeSelf());
  EXPECT_FLOAT_EQ(beacon->gameObject().GetComponent<DrawnObject>()->Root().transform().position().x, 1.0f);
  // The meter is asserted before use because a beacon without a bar returns null, as the check
  // after the unlock shows.
  ASSERT_NE(beacon->ProgressMeter(), nullptr);
  EXPECT_FLOAT_EQ(beacon->ProgressMeter()->ProgressBarSlider()->value(), 0.57f);
  ASSERT_NE(beacon->ProgressMeter()->OptionalLabel(), nullptr);
  EXPECT_EQ(beacon->ProgressMeter()->OptionalLabel()->text(), "Power 57/100");

  // Exactly the threshold, so reaching it is enough and exceeding it is not required.
  dragonPower = 100;
  Seconds(1.0);
  EXPECT_EQ(beacon->unlocks, 1) << "the unlock starts within one second";
  // Leaves time for the whole celebration to finish. The unlock count is checked again at the end
  // to show that the later frames did not start a second one.
  Seconds(12.0);
  EXPECT_TRUE(beacon->_unlockedParent.Get()->activeSelf());
  EXPECT_FALSE(beacon->_lockedParent.Get()->activeSelf());
  EXPECT_EQ(beacon->ProgressMeter(), nullptr) << "the bar goes with the lock";
  EXPECT_EQ(banners, (std::vector<std::string>{"Beacon unlocked"}));
  EXPECT_EQ(beacon->unlockEnds, 1);
  EXPECT_FLOAT_EQ(beacon->gameObject().GetComponent<DrawnObject>()->Root().transform().position().x, 5.0f);
  EXPECT_EQ(beacon->unlocks, 1);
}

TEST_F(FeatureBeaconFixture, ABeaconWithoutAThresholdIsUnlockedAtOnceWithoutCelebration) {
  record.DpThreshold = 0;
  dragonPower = 0;
  TestBeacon* beacon = MakeBeacon();
  // Well past the one second in which a celebration would have begun, so the zero counts below
  // mean that none is coming.
  Seconds(3.0);
  EXPECT_TRUE(beacon->_unlockedParent.Get()->activeSelf());
  EXPECT_EQ(beacon->unlocks, 0);
  EXPECT_TRUE(banners.empty());
  EXPECT_FLOAT_EQ(beacon->gameObject().GetComponent<DrawnObject>()->Root().transform().position().y, 6.0f);
}

TEST_F(FeatureBeaconFixture, TheStatusShowsTheLevelAndCelebratesARiseOnceButNotTheFirstPass) {
  stored = std::make_shared<SaveData_BeaconMissionProgress>();
  (*stored->Progress)[FeatureBeaconType::GrindingEvent] = {7, 2, 4};
  // The manager was built in SetUp while stored was still null, so the planted progress has to be
  // loaded explicitly, before the beacon first looks at it.
  missions->ReloadFromSave();
  dragonPower = 150;
  TestBeacon* beacon = MakeBeacon();
  Seconds(2.5);
  EXPECT_EQ(beacon->CurrentLevel(), 2);
  EXPECT_EQ(beacon->upgrades, 0) << "the first pass never celebrates";
  // The label counts from one while levels count from zero, so level 2 reads "3".
  EXPECT_EQ(beacon->_levelValue.Get()->text(), "3");
  EXPECT_TRUE(beacon->_levelObjects[2].Get()->activeSelf());
  EXPECT_FALSE(beacon->_levelObjects[0].Get()->activeSelf());
  EXPECT_FALSE(beacon->_upgradeVFX.Get()->activeSelf()) << "level 2 needs 15 - 8 = 7 missions";

  // A reference into the manager's own data: the writes below reach the beacon without a save or
  // reload.
  BeaconLevelProgress& progress = missions->GetProgress(FeatureBeaconType::GrindingEvent);
  // Level 2 needs 15 - 8 = 7 missions, so seven is the first value at which the upgrade effect
  // appears.
  progress.MissionProgressInLevel = 7;
  Seconds(1.5);
  EXPECT_TRUE(beacon->_upgradeVFX.Get()->activeSelf());
  // Level 3 lies past the table, whose last index is 2. The look stays on the last object, but the
  // label is not capped and goes on to "4".
  progress.Level = 3;
  progress.MissionProgressInLevel = 0;
  Seconds(10.0);
  EXPECT_EQ(beacon->upgrades, 1) << "2 -> 3 celebrates once";
  EXPECT_EQ(beacon->CurrentLevel(), 3);
  EXPECT_TRUE(beacon->_levelObjects[2].Get()->activeSelf()) << "past the last look the last one stays";
  EXPECT_FALSE(beacon->_upgradeVFX.Get()->activeSelf()) << "beyond the table there is no upgrade";
  EXPECT_EQ(beacon->_levelValue.Get()->text(), "4");
}

TEST_F(FeatureBeaconFixture, ASecondBeaconOfATypeReplacesTheFirstAndDestroyingRemovesTheEntry) {
  // No threshold means no unlock celebration, which keeps this test to the registry alone.
  record.DpThreshold = 0;
  TestBeacon* first = MakeBeacon();
  // The same prefab gives the same registry key, so the newer beacon takes the entry and the size
  // stays at one.
  TestBeacon* second = MakeBeacon();
  FeatureBeacon* found = nullptr;
  ASSERT_TRUE(FeatureBeaconReference::Get("Grinding_Event_Beacon", found));
  EXPECT_EQ(found, second);
  EXPECT_EQ(FeatureBeaconReference::GetAll().size(), 1u);
  // Only the case of the letters differs, so this shows that the lookup is case-sensitive.
  EXPECT_FALSE(FeatureBeaconReference::Get("grinding_event_beacon", found));
  // The first beacon no longer owns the entry, yet its end clears the key although the second
  // still stands.
  engine.Destroy(&first->gameObject());
  Seconds(0.1);
  EXPECT_FALSE(FeatureBeaconReference::Get("Grinding_Event_Beacon", found)) << "either beacon's end removes the type";
  (void)second;
}

}  // namespace
}  // namespace ashvale
