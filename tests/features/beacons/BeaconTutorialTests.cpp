// The beacon tutorial: its arrows on the mission screen, the event screens' teaser arrow and the
// beacon's own arrow from the six preferences, and the claim, upgrade and intro steps run on the
// live-event beacon, each started once with its framing, tip and arrow.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "features/beacons/BeaconDialogDefinitions.h"
#include "features/beacons/BeaconDialogTemplates.h"
#include "features/beacons/BeaconMissionGrants.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/BeaconTutorialManager.h"
#include "features/beacons/BeaconUpgradeDialog.h"
#include "features/beacons/EventBeacons.h"
#include "game/GameActionHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "platform/ui/UIDump.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "ui/widgets/BouncingArrow.h"

namespace ashvale {
namespace {

using Tutorial = BeaconTutorialManager;

// The manager, the mission pool and the tutorial's services run on plain members, so a test
// changes `flags`, `pool`, `dragonPower` or `record` and the next call sees it through the
// captured `this`. Tips and camera calls are written to lists instead of being carried out. Time
// moves when a test advances `engine`, so the waits inside the tutorial are exact and repeatable.
class BeaconTutorialFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    record.Prefab = "Grinding_Event_Beacon";
    record.UnlockedPosition = {3.0f, 9.0f, 0.0f};
    record.Levels = std::vector<FeatureBeaconLevelExperiment>{{0, 3, "Chest_Level_1", 3}, {20, 8, "Chest_Level_2", 3}};
    BeaconMissionServices services;
    // Loading yields a default result and saving drops its argument, so every test starts with no
    // stored progress and leaves none behind.
    services.load = [] { return BeaconMissionLoad(); };
    services.save = [](std::shared_ptr<SaveData_BeaconMissionProgress>) {};
    services.beaconsData = [this] { return std::vector<FeatureBeaconExperiment>{record}; };
    services.missions = [this] { return pool; };
    // With index 0 the draw from the pool is fixed, which lets `Progress` rely on the task list
    // declared below.
    services.randomIndex = [](std::int32_t) { return 0; };
    services.campDragonPower = [this] { return dragonPower; };
    missions = std::make_unique<BeaconMissionManager>(std::move(services));
    FeatureBeaconServices beaconServices;
    beaconServices.campDragonPower = [this] { return dragonPower; };
    // The beacons get the same manager that the tests edit, by reference, so a count written in a
    // test is the one the beacon reads.
    beaconServices.missions = [this]() -> BeaconMissionManager& { return *missions; };
    *ownBeaconServices = std::move(beaconServices);
    EventBeaconServices events;
    events.usingBeaconV5 = [] { return false; };
    events.localise = [](std::string_view term) { return std::string(term); };
    events.portalEnabled = [] { return false; };
    events.progressOptionsEnabled = [] { return false; };
    *ownEventBeaconServices = std::move(events);

    BeaconTutorialServices tutorial;
    // Both flag services work on one set, so a step that marks itself as started is seen as
    // started at the next check, also by a beacon placed later in the same test.
    tutorial.getFlag = [this](std::string_view key) { return flags.contains(std::string(key)); };
    tutorial.setFlag = [this](std::string_view key) { flags.insert(std::string(key)); };
    tutorial.showTip = [this](GameTipTypeID tip) { tips.push_back(static_cast<int>(tip)); };
    tutorial.startCinematicZoom = [this](float seconds, float zoom) {
      camera.push_back("zoom " + std::to_string(zoom) + " over " + std::to_string(seconds));
    };
    tutorial.swoopTo = [this](float x, float y) { camera.push_back("swoop " + std::to_string(x) + "," + std::to_string(y)); };
    tutorial.endCinematicKeepingZoom = [this](float delay) { camera.push_back("end after " + std::to_string(delay)); };
    // The slot is built here and not with the other members because it takes its services in the
    // constructor, and these exist from this point on.
    ownTutorial.emplace(std::move(tutorial));
    // The dialogs point their arrows through the tutorial, as the beacons' install joins them.
    BeaconGrantServices grants;
    grants.campDragonPower = [this] { return dragonPower; };
    // The instance is looked up when the dialog calls, not when the lambda is made, so the arrow
    // always goes to the tutorial in place at that moment.
    grants.updateClaimArrow = [](platform::GameObject* arrow) { Tutorial::Instance().UpdateRewardArrow(arrow); };
    grants.updateUpgradeArrow = [](platform::GameObject* arrow) { Tutorial::Instance().UpdateUpgradeArrow(arrow); };
    grants.setUnlockTutorialFinished = [](FeatureBeaconType type) { Tutorial::Instance().SetUnlockTutorialFinished(type); };
    *ownGrantServices = std::move(grants);
    // The definitions table is shared by the whole process. An entry that is already there is left
    // alone, and `defined` records that this fixture added its own, so that `TearDown` removes no
    // one else's.
    if (!MatchObjectDefinition::Definitions.ContainsKey(record.Prefab)) {
      auto definition = std::make_shared<MatchObjectDefinition>();
      definition->PrefabName = record.Prefab;
      MatchObjectDefinition::Definitions.Set(record.Prefab, definition);
      defined = true;
    }
    RegisterEventBeaconTemplates(engine);
    RegisterBeaconDialogTemplates(engine, PlayedBoard());
  }
  void TearDown() override {
    if (defined) MatchObjectDefinition::Definitions.Remove(record.Prefab);
    // Beacon references, action listeners and arrows live in static state that outlasts the
    // fixture. Without these calls the next test could meet beacons and arrows of this one.
    FeatureBeaconReference::Clear();
    GameActionHandler::OnAction.RemoveAllListeners();
    BouncingArrow::SceneExitCleanup();
  }

  // Returns null when the template or its component is missing, so callers assert on the result
  // before using it. The record is set before the engine advances, so the beacon has its data by
  // its first update.
  GrindingEventBeacon* PlaceBeacon() {
    platform::GameObject* go = engine.InstantiateTemplate(GrindingEventBeacon::k_templateName, nullptr);
    auto* beacon = go ? go->GetComponent<GrindingEventBeacon>() : nullptr;
    if (beacon) beacon->SetData(record);
    return beacon;
  }
  // Writes the count straight into the first task without sending a game action. The task asks for
  // 4, so `Progress(4)` completes the mission. The function returns void because a failing
  // `ASSERT_NE` leaves it with a plain return; the calling test runs on.
  void Progress(std::int32_t done) {
    BeaconMission* mission = missions->GetMission(FeatureBeaconType::GrindingEvent);
    ASSERT_NE(mission, nullptr);
    (*mission->Tasks)[0].Progress = done;
  }
  // Moves in steps of 0.1 s, so that periodic checks and waits run as they would over many frames.
  // The time is rounded up to whole steps: 1.05 gives eleven steps, 1.1 s in all.
  void Advance(double seconds) {
    for (double t = 0.0; t < seconds; t += 0.1) engine.Advance(0.1);
  }
  void Set(std::string_view key) { flags.insert(std::string(key)); }

  platform::Engine engine;
  FeatureBeaconExperiment record;
  // The single mission has one task with an amount of 4 and a progress of 0, so nothing is
  // complete until a test says so.
  std::optional<std::vector<BeaconMission>> pool = std::vector<BeaconMission>{[] {
    BeaconMission mission;
    mission.Level = "0";
    mission.All = true;
    mission.RewardPrefab = "Chest_Red_1";
    mission.RewardAmount = 1;
    mission.Tasks = std::vector<BeaconMissionTask>{{BeaconTaskType::Action, 2, "Tree_1", 4, 0, "Tree_1"}};
    return mission;
  }()};
  std::unique_ptr<BeaconMissionManager> missions;
  // Above the 0 and the 20 the two levels ask for, so the mission counts alone decide about the
  // upgrade until a test lowers it.
  std::int32_t dragonPower = 30;
  std::set<std::string> flags;
  std::vector<int> tips;
  std::vector<std::string> camera;
  bool defined = false;
  testing_support::LogCapture log;
  testing_support::OwnSlot<FeatureBeaconServices> ownBeaconServices;  // what the beacons ask, the test's
  testing_support::OwnSlot<EventBeaconServices> ownEventBeaconServices;  // what the event beacons ask, the test's
  testing_support::OwnSlot<BeaconGrantServices> ownGrantServices;  // what the paid and granted flows ask, the test's
  std::optional<testing_support::OwnSlot<Tutorial>> ownTutorial;  // the beacon tutorial, the test's
};

// Neither arrow needs its step to have been started: no case sets a started key, yet the arrows
// show. The finished key of a step takes away that step's arrow and leaves the other one,
// whichever of the two was finished first.
TEST_F(BeaconTutorialFixture, TheMissionScreenPointsOnlyTheArrowsOfUnfinishedSteps) {
  struct Case {
    const char* name;
    std::vector<std::string_view> finished;
    bool claimArrow;
    bool upgradeArrow;
  };
  const Case cases[] = {
      {"neither step finished", {}, true, true},
      {"the claim finished before the upgrade", {Tutorial::DB_REWARD_FINISHED_FLAG_KEY}, false, true},
      {"the upgrade finished first", {Tutorial::DB_UPGRADE_FINISHED_FLAG_KEY}, true, false},
      {"both finished",
       {Tutorial::DB_REWARD_FINISHED_FLAG_KEY, Tutorial::DB_UPGRADE_FINISHED_FLAG_KEY},
       false,
       false},
  };
  // A finished mission and a level whose upgrade is ready: both buttons show.
  BeaconLevelProgress& progress = missions->GetProgress(FeatureBeaconType::GrindingEvent);
  // Level 0 asks for 3 missions and 0 dragon power, so 3 of 3 makes the upgrade ready.
  progress.MissionProgress = 3;
  progress.MissionProgressInLevel = 3;
  Progress(4);
  testing_support::DialogScene scene(engine);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Also drops the intro's finished key that the previous dialog set. Left in place, it would
    // let the check at the end of the loop pass without this dialog doing anything.
    flags.clear();
    for (std::string_view key : c.finished) Set(key);
    PopupManager::Show(std::make_shared<BeaconUpgradeDefinition>(FeatureBeaconType::GrindingEvent, record),
                       PopupAdditionMode::STACK);
    auto* dialog = testing_support::SettledDialog<Modal_BeaconUpgrade>();
    ASSERT_NE(dialog, nullptr);
    engine.Advance(0.2);
    const std::string dump = platform::UIDump::Text(engine);
    EXPECT_NE(dump.find("CompleteButton"), std::string::npos) << dump;
    EXPECT_NE(dump.find("UpgradeButton"), std::string::npos) << dump;
    // Comparing the search result with the expected value tests both directions, so an arrow that
    // stays on after its step is finished fails as well as a missing one.
    EXPECT_EQ(dump.find("ClaimArrow") != std::string::npos, c.claimArrow) << dump;
    EXPECT_EQ(dump.find("UpgradeArrow") != std::string::npos, c.upgradeArrow) << dump;
    // Showing the mission finishes the intro step.
    EXPECT_TRUE(flags.contains(std::string(Tutorial::DB_UNLOCK_FINISHED_FLAG_KEY)));
    dialog->Hide();
    // The dialog needs time to close. The next pass must start with none shown, or `SettledDialog`
    // could pick up the old one with the arrows of the last case.
    Advance(1.0);
    ASSERT_EQ(testing_support::ShownDialog(), nullptr);
  }
}

// A step is running when its started key is set and its finished key is not. The teaser follows
// the claim and the upgrade, while the beacon's own arrow follows the intro too, which is why the
// two expected columns differ in the intro case. One finished step does not hide the arrow of
// another that is still running.
TEST_F(BeaconTutorialFixture, TheTeaserAndTheBeaconsArrowShowWhileAStepIsStartedAndUnfinished) {
  struct Case {
    const char* name;
    std::vector<std::string_view> set;
    bool teaser;
    bool beacon;
  };
  const Case cases[] = {
      {"nothing started", {}, false, false},
      {"the claim started", {Tutorial::DB_REWARD_STARTED_FLAG_KEY}, true, true},
      {"the upgrade started", {Tutorial::DB_UPGRADE_STARTED_FLAG_KEY}, true, true},
      {"the claim started and finished",
       {Tutorial::DB_REWARD_STARTED_FLAG_KEY, Tutorial::DB_REWARD_FINISHED_FLAG_KEY},
       false,
       false},
      {"the claim done, the upgrade running",
       {Tutorial::DB_REWARD_STARTED_FLAG_KEY, Tutorial::DB_REWARD_FINISHED_FLAG_KEY,
        Tutorial::DB_UPGRADE_STARTED_FLAG_KEY},
       true,
       true},
      {"only the intro running", {Tutorial::DB_UNLOCK_STARTED_FLAG_KEY}, false, true},
      {"a finish without a start", {Tutorial::DB_UPGRADE_FINISHED_FLAG_KEY}, false, false},
  };
  GrindingEventBeacon* beacon = PlaceBeacon();
  ASSERT_NE(beacon, nullptr);
  platform::GameObject* teaser = engine.CreateGameObject("Beacon_UpgradeTutorialArrow");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    flags.clear();
    for (std::string_view key : c.set) Set(key);
    // The arrow is first put into the opposite state, so an update that did nothing would fail in
    // every case, also in those that expect it hidden.
    teaser->SetActive(!c.teaser);
    Tutorial::Instance().UpdateTeaserArrow(teaser);
    EXPECT_EQ(teaser->activeSelf(), c.teaser);
    beacon->HelpArrow.Get()->SetActive(!c.beacon);
    Tutorial::Instance().UpdateBeaconArrow(FeatureBeaconType::GrindingEvent);
    EXPECT_EQ(beacon->HelpArrow.Get()->activeSelf(), c.beacon);
    // The arrow can also be asked for by its type, without the beacon at hand. Both views have to
    // agree after an update.
    EXPECT_EQ(BouncingArrow::IsShown(HelpArrowTypeID::GrindingBeacon), c.beacon);
    // The camp-event beacon has no arrow: nothing changes.
    beacon->HelpArrow.Get()->SetActive(true);
    Tutorial::Instance().UpdateBeaconArrow(FeatureBeaconType::CampEvent);
    EXPECT_TRUE(beacon->HelpArrow.Get()->activeSelf());
    // Repeated from the hidden state, because an update that always showed the arrow would have
    // passed the first half.
    beacon->HelpArrow.Get()->SetActive(false);
    Tutorial::Instance().UpdateBeaconArrow(FeatureBeaconType::CampEvent);
    EXPECT_FALSE(beacon->HelpArrow.Get()->activeSelf());
  }
  Tutorial::Instance().UpdateTeaserArrow(nullptr);  // an absent arrow is nothing to update
}

TEST_F(BeaconTutorialFixture, ACompletedMissionAtTheFirstCheckStartsTheClaimStepOnce) {
  // The mission is complete before the beacon exists, so its first check already finds it done.
  Progress(4);
  GrindingEventBeacon* beacon = PlaceBeacon();
  ASSERT_NE(beacon, nullptr);
  EXPECT_FALSE(beacon->HelpArrow.Get()->activeSelf());
  // Long enough for the first check, short enough that the tip's wait of two seconds is still
  // running when `tips` is looked at.
  Advance(1.05);
  EXPECT_TRUE(flags.contains(std::string(Tutorial::DB_REWARD_STARTED_FLAG_KEY)));
  // Framed: a zoom of 8 over a second, the camera two below the unlocked position, the cinematic
  // ended after 1.5 s keeping the zoom.
  EXPECT_EQ(camera, (std::vector<std::string>{"zoom 8.000000 over 1.000000", "swoop 3.000000,7.000000",
                                              "end after 1.500000"}));
  EXPECT_TRUE(tips.empty()) << "the tip waits two seconds";
  Advance(2.0);
  // The whole list is compared, so a second tip, or the tip of another step, would fail too.
  EXPECT_EQ(tips, std::vector<int>{42});
  EXPECT_TRUE(beacon->HelpArrow.Get()->activeSelf());

  // Later completions and a new camp load do nothing more.
  missions->ResetMission(FeatureBeaconType::GrindingEvent);
  Progress(4);
  Advance(3.0);
  // From here on `beacon` points to a destroyed object and must not be used. That is why the last
  // check asks `BouncingArrow` by type and not `HelpArrow`.
  engine.Destroy(&beacon->gameObject());
  engine.Advance(0.1);
  ASSERT_NE(PlaceBeacon(), nullptr);
  Advance(4.0);
  EXPECT_EQ(tips, std::vector<int>{42});
  // Still the zoom, the swoop and the end from the first start; a second framing would make it
  // six.
  EXPECT_EQ(camera.size(), 3u);

  // The claim on the mission screen finishes the step and takes the arrow away.
  Tutorial::Instance().SetRewardTutorialFinished(FeatureBeaconType::GrindingEvent);
  EXPECT_FALSE(BouncingArrow::IsShown(HelpArrowTypeID::GrindingBeacon));
}

TEST_F(BeaconTutorialFixture, TheUpgradeStepStartsWhenBothThresholdsAreReachedAndNeverTwice) {
  GrindingEventBeacon* beacon = PlaceBeacon();
  ASSERT_NE(beacon, nullptr);
  // A reference into the manager's own state: the edits below count at once, with no call to
  // report them.
  BeaconLevelProgress& progress = missions->GetProgress(FeatureBeaconType::GrindingEvent);
  // One mission short of the 3 that level 0 needs, so two seconds of checks must pass without a
  // tip.
  progress.MissionProgress = 2;
  progress.MissionProgressInLevel = 2;
  Advance(2.0);
  EXPECT_FALSE(Tutorial::Instance().CheckIfUpgradeReady(FeatureBeaconType::GrindingEvent));
  EXPECT_TRUE(tips.empty());
  progress.MissionProgress = 3;
  progress.MissionProgressInLevel = 3;
  Advance(3.1);
  EXPECT_EQ(tips, std::vector<int>{43});
  EXPECT_TRUE(flags.contains(std::string(Tutorial::DB_UPGRADE_STARTED_FLAG_KEY)));
  // The next level needs 8 - 3 = 5 missions of its own and 20 dragon power.
  progress.Level = 1;
  // The total stays at 3, below the table's 8, and the level still becomes ready further down. The
  // count within the level is what is compared with the 5.
  progress.MissionProgressInLevel = 5;
  dragonPower = 19;
  EXPECT_FALSE(Tutorial::Instance().CheckIfUpgradeReady(FeatureBeaconType::GrindingEvent));
  // The threshold is inclusive: 19 is refused above, and exactly 20 is enough.
  dragonPower = 20;
  EXPECT_TRUE(Tutorial::Instance().CheckIfUpgradeReady(FeatureBeaconType::GrindingEvent));
  progress.Level = 2;  // past the table
  EXPECT_FALSE(Tutorial::Instance().CheckIfUpgradeReady(FeatureBeaconType::GrindingEvent));
  // Back to a level that is ready, with 5 of 5 missions and 20 dragon power. The new beacon thus
  // has every reason to start the step, and the started key alone holds it back.
  progress.Level = 1;
  ASSERT_NE(PlaceBeacon(), nullptr);
  Advance(3.0);
  EXPECT_EQ(tips, std::vector<int>{43}) << "started once";
}

// The mission stays at 0 of 4 and the level at 0 of 3, so neither the claim nor the upgrade
// starts, and tip 41 can come from the intro alone.
TEST_F(BeaconTutorialFixture, TheIntroFollowsTheMainUnlockAndTheMissionScreenFinishesIt) {
  GrindingEventBeacon* beacon = PlaceBeacon();
  ASSERT_NE(beacon, nullptr);
  ASSERT_TRUE(beacon->MainBeaconTutorialAction);
  // The test calls the beacon's callback itself, in place of the main unlock.
  beacon->MainBeaconTutorialAction();
  EXPECT_TRUE(flags.contains(std::string(Tutorial::DB_UNLOCK_STARTED_FLAG_KEY)));
  // The three camera calls are made inside the callback, before any time passes; the tip follows
  // after its wait.
  EXPECT_EQ(camera.size(), 3u);
  Advance(2.05);
  EXPECT_EQ(tips, std::vector<int>{41});
  EXPECT_TRUE(beacon->HelpArrow.Get()->activeSelf());
  Tutorial::Instance().SetUnlockTutorialFinished(FeatureBeaconType::GrindingEvent);
  // No engine step lies between the finish and this check, so finishing the step must hide the
  // arrow by itself.
  EXPECT_FALSE(beacon->HelpArrow.Get()->activeSelf());
}

}  // namespace
}  // namespace ashvale
