// The progress options of the beacon missions in both dialogs that offer them: the variant of the
// upgrade dialog (complete now, the daily skip with its three-hour wait hurried by gems or a video,
// the twelve-hour lock) and the event upgrade dialog's six panels, on an injected clock, wallet and
// video service.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "features/beacons/BeaconDialogDefinitions.h"
#include "features/beacons/BeaconDialogTemplates.h"
#include "features/beacons/BeaconDialogPieces.h"
#include "features/beacons/BeaconMissionGrants.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/BeaconUpgradeDialog.h"
#include "features/beacons/BeaconTutorialManager.h"
#include "features/beacons/EventBeacons.h"
#include "features/beacons/ModalBeaconUpgradeVariant_ProgressOptions.h"
#include "features/beacons/ModalEventUpgrade.h"
#include "features/liveevents/ui/Modal_FinalEventMissionReward.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/GameActionHandler.h"
#include "game/GameBoardContext.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "services/QVAnalyticsHelper.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using Variant = ModalBeaconUpgradeVariant_ProgressOptions;
using Panel = ModalEventUpgrade::PanelState;

// Times in the tests are written as offsets from this second, so only differences matter: kStart +
// 10800 is three hours after the fixture's clock starts.
constexpr std::int64_t kStart = 1'800'000'000;

// GoogleTest builds a new fixture for each test. The service lambdas capture `this` and read the
// fields at the moment they are called, so a test steers the dialogs by writing `now`, `wallet`,
// `videoAvailable` or `pool` between two calls, and reads the outcome from the counters and lists
// below.
class ProgressOptionsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recorder is reached without an object, so events of an earlier test would otherwise be
    // counted by Steps.
    AnalyticsRecorder::Clear();
    record.Prefab = "Grinding_Event_Beacon";
    // The 3 of the first level is the "0/3" that the event dialog shows as mission progress before
    // any claim.
    record.Levels = std::vector<FeatureBeaconLevelExperiment>{{0, 3, "Chest_Level_1", 3}, {100, 6, "Chest_Level_2", 3}};
    BeaconMissionServices services;
    services.load = [] { return BeaconMissionLoad(); };
    // Plain saves are counted apart from saves made with the player file. Paid flows are checked
    // on `playerSaves`, because the gems and the mission have to be written together.
    services.save = [this](std::shared_ptr<SaveData_BeaconMissionProgress>) { ++saves; };
    // The end callback runs before this returns, so whatever waits for the save has already
    // happened when the test makes its next check.
    services.saveWithPlayerFile = [this](std::shared_ptr<SaveData_BeaconMissionProgress>, std::function<void()> ended) {
      ++playerSaves;
      if (ended) ended();
    };
    services.beaconsData = [this] { return std::vector<FeatureBeaconExperiment>{record}; };
    // Returned by copy from the current `pool`. A test that wants other missions has to replace
    // `pool` before it opens a dialog, since opening draws the first mission.
    services.missions = [this] { return pool; };
    // Counts up instead of drawing at random: for a count of 3 the results run 0, 1, 2, 0. Two
    // draws in a row therefore differ whenever the count is above 1, which the checks for a new
    // mission target rely on.
    services.randomIndex = [this](std::int32_t count) { return draws++ % count; };
    services.nowSeconds = [this] { return now; };
    // The date stays the same however far `now` is moved, so waiting out the twelve-hour lock does
    // not also start a new day.
    services.localDate = [] { return 20260101; };
    missions = std::make_unique<BeaconMissionManager>(std::move(services));
    FeatureBeaconServices beaconServices;
    beaconServices.campDragonPower = [this] { return dragonPower; };
    // Dereferences the pointer when called, so the manager has to exist before a dialog asks for
    // it. That is why it is built above.
    beaconServices.missions = [this]() -> BeaconMissionManager& { return *missions; };
    *ownBeaconServices = std::move(beaconServices);
    EventBeaconServices events;
    // Hands the term back unchanged. Labels are therefore compared with localisation keys, and no
    // number is filled into them.
    events.localise = [](std::string_view term) { return std::string(term); };
    events.progressOptionsEnabled = [] { return true; };
    events.portalEnabled = [] { return true; };
    // Records the prefab name and opens nothing, so a test can check which dialog was asked for
    // without that dialog's template.
    events.stack = [this](std::shared_ptr<ModalDialogDefinition> definition) { stacked.push_back(definition->PrefabName); };
    *ownEventBeaconServices = std::move(events);
    BeaconGrantServices grants;
    grants.campDragonPower = [this] { return dragonPower; };
    // The one place where the wallet can refuse. The two charge functions below subtract without
    // looking, so a flow that skipped this question would show up as a negative wallet and an
    // entry in `charges`.
    grants.canAffordGems = [this](std::int32_t gems) { return wallet >= gems; };
    grants.chargeGems = [this](std::int32_t gems) {
      wallet -= gems;
      // The word in front tells the two ways of paying apart, so a test checks the path as well as
      // the price: "skip 33" against "complete 25".
      charges.push_back("skip " + std::to_string(gems));
      return true;
    };
    grants.chargeGemsToComplete = [this](std::int32_t gems) {
      wallet -= gems;
      charges.push_back("complete " + std::to_string(gems));
      return true;
    };
    grants.notEnoughGems = [this] { ++notEnough; };
    // Makes as many empty records as asked for, so the size stored by dropOrb is the reward
    // amount: a mission worth 2 gives an orb of 2.
    grants.makeRecords = [](const std::string&, std::int32_t count) {
      return std::optional<std::vector<SaveData_DrawnObject>>(std::vector<SaveData_DrawnObject>(count));
    };
    grants.inAHomeArea = [] { return true; };
    grants.dropOrb = [this](std::vector<SaveData_DrawnObject> records, const std::string&, FeatureBeaconType source,
                            bool) { orbs.push_back({records.size(), source}); };
    grants.setRewardTutorialFinished = [this](FeatureBeaconType) { flags.push_back("reward"); };
    grants.setUpgradeTutorialFinished = [this](FeatureBeaconType) { flags.push_back("upgrade"); };
    // Records the question whatever the answer. Dialogs may ask again at each refresh, so the
    // tests look at the last entry rather than at the number of entries.
    grants.w2eAvailable = [this](W2EFeature feature, std::int32_t gems) {
      videoAsked.push_back({feature, gems});
      return videoAvailable;
    };
    // The call is recorded before availability is looked at, so a refused video still adds an
    // entry. A video that starts but is not watched to its end returns true without calling
    // onSuccess; the caller must not take true as a finished video.
    grants.playW2E = [this](W2EFeature feature, std::int32_t gems, std::function<void()> onSuccess) {
      videoPlayed.push_back({feature, gems});
      if (!videoAvailable) return false;
      if (videoWatched) onSuccess();
      return true;
    };
    *ownGrantServices = std::move(grants);
    // The Open functions instantiate by template name, so the templates have to be in the engine
    // before a test body runs.
    RegisterBeaconDialogTemplates(engine, PlayedBoard());
  }
  void TearDown() override {
    // OnAction is static and outlives the fixture. Listeners left on it would be called in a later
    // test, after their dialog and manager are gone.
    GameActionHandler::OnAction.RemoveAllListeners();
  }

  // Gives null when the template or its component is missing, and also when the active variant is
  // of another type, because the cast then fails. It makes a new dialog on each call and moves
  // `upgradeDialog` to it, so a test that reopens hides the old one first.
  Variant* OpenVariant() {
    platform::GameObject* go = engine.InstantiateTemplate(BeaconUpgradeDefinition::kTemplate, nullptr);
    auto* dialog = go ? go->GetComponent<Modal_BeaconUpgrade>() : nullptr;
    if (!dialog) return nullptr;
    dialog->InitFromDefinition(std::make_shared<BeaconUpgradeDefinition>(FeatureBeaconType::GrindingEvent, record));
    upgradeDialog = dialog;
    return dynamic_cast<Variant*>(dialog->Variant());
  }
  // The definition names GrindingEvent whatever the argument is; the argument goes into
  // `mBeaconType` alone. It is set before InitFromDefinition because the opening itself depends on
  // it: a finished wait is processed there for one type and left pending for another.
  ModalEventUpgrade* OpenEvent(FeatureBeaconType beaconType = FeatureBeaconType::GrindingEvent) {
    platform::GameObject* go = engine.InstantiateTemplate(BeaconUpgradeDefinition::kPortalTemplate, nullptr);
    auto* dialog = go ? go->GetComponent<ModalEventUpgrade>() : nullptr;
    if (!dialog) return nullptr;
    dialog->mBeaconType = beaconType;
    dialog->InitFromDefinition(std::make_shared<BeaconUpgradeDefinition>(FeatureBeaconType::GrindingEvent, record));
    return dialog;
  }
  // Seconds pass on the skip clocks and the dialogs' routines together.
  void Pass(double seconds) {
    // The clock moves first, so routines that run inside Advance already see the later time. The
    // cast drops fractions: Pass(1.5) would move `now` by 1 but the engine by 1.5.
    now += static_cast<std::int64_t>(seconds);
    engine.Advance(seconds);
    // Gives the routines one more short turn after the long step. `now` does not count it.
    engine.Advance(0.01);
  }
  // Needs a mission to exist, which is the case once a dialog has been opened. Ask again after a
  // claim or a skip rather than keeping the reference, since the mission behind it is replaced;
  // tests copy the target string for the same reason.
  BeaconMission& Current() { return *missions->GetMission(FeatureBeaconType::GrindingEvent); }
  // Writes the progress straight into the mission, so the dialog is not told. The caller has to
  // trigger a render before it looks at the panels.
  void Finish() {
    for (BeaconMissionTask& task : *Current().Tasks) task.Progress = task.Amount;
  }
  // Counts from the start of the test, not from the last call. Where earlier steps already
  // reported the same name, the tests take the number before and compare with that plus one.
  int Steps(const std::string& step) const {
    int n = 0;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
      if (event.name == "beacon_mission" && event.data.contains("step") && event.data.at("step") == step) ++n;
    return n;
  }
  // Looks at the whole chain of parents, so a child that is active inside a hidden container
  // counts as hidden. An empty handle counts as hidden too.
  static bool Shown(const platform::Handle<platform::GameObject>& object) {
    return object.Get() && object.Get()->activeInHierarchy();
  }
  static std::string Text(const platform::Handle<platform::TextLabel>& label) {
    return label.Get() ? label.Get()->text() : "<none>";
  }

  // One task of amount 4 with progress 0, at a skip price of 50. The target is what tells one
  // mission from another, so the missions of a pool need different targets for a test to notice a
  // replacement.
  static BeaconMission Mission(const char* target, std::int32_t reward) {
    BeaconMission mission;
    mission.Level = "0";
    mission.All = true;
    mission.SkipPrice = 50;
    mission.RewardPrefab = "Chest_Red_1";
    mission.RewardAmount = reward;
    mission.Tasks = std::vector<BeaconMissionTask>{{BeaconTaskType::Action, 2, target, 4, 0, target}};
    return mission;
  }

  // Members are destroyed in reverse order, so the service slots at the end go first, while the
  // wallet, clock and lists that their lambdas use still exist.
  platform::Engine engine;
  FeatureBeaconExperiment record;
  std::optional<std::vector<BeaconMission>> pool =
      std::vector<BeaconMission>{Mission("Tree_1", 2), Mission("Rock_1", 2), Mission("Bush_1", 2)};
  std::unique_ptr<BeaconMissionManager> missions;
  // Set by OpenVariant and not owned here. It gives access to IsShowing and Hide, which belong to
  // the dialog around the variant.
  Modal_BeaconUpgrade* upgradeDialog = nullptr;
  std::int64_t now = kStart;
  std::int32_t draws = 0;
  std::int32_t dragonPower = 30;
  std::int32_t wallet = 100;
  int saves = 0;
  int playerSaves = 0;
  int notEnough = 0;
  // With this default the dialogs fall back to their gem offers; a test has to switch it on to see
  // a video.
  bool videoAvailable = false;
  bool videoWatched = true;
  std::vector<std::string> charges;
  std::vector<std::string> stacked;
  std::vector<std::string> flags;  // the beacon tutorial's flags as they are set
  std::vector<std::pair<std::size_t, FeatureBeaconType>> orbs;
  // Kept apart from the played list because the two prices can differ: the event dialog asks with
  // the complete price, 50, and an hour into the wait plays with the hurry price, 33.
  std::vector<std::pair<W2EFeature, std::int32_t>> videoAsked;
  std::vector<std::pair<W2EFeature, std::int32_t>> videoPlayed;
  testing_support::LogCapture log;
  testing_support::OwnSlot<FeatureBeaconServices> ownBeaconServices;  // what the beacons ask, the test's
  testing_support::OwnSlot<EventBeaconServices> ownEventBeaconServices;  // what the event beacons ask, the test's
  testing_support::OwnSlot<BeaconGrantServices> ownGrantServices;  // what the paid and granted flows ask, the test's
  testing_support::OwnSlot<BeaconTutorialManager> ownTutorial;  // the beacon tutorial, the test's
};

// --- The variant

TEST_F(ProgressOptionsFixture, TheSwitchChoosesTheProgressOptionsVariantAndItsCompleteNowPriceFallsWithTheTasks) {
  Variant* variant = OpenVariant();
  ASSERT_NE(variant, nullptr) << "the progress-options switch makes it the one active variant";
  EXPECT_EQ(variant->CurrentState(), Variant::State::Active);
  EXPECT_EQ(Steps("receive"), 1) << "a first mission was drawn";
  // The prices fit the skip price times the open share, taken up to a multiple of five: 50 x 3/4 =
  // 37.5 gives 40, 50 x 2/4 = 25 stays, and 50 x 1/4 = 12.5 gives 15.
  struct Case {
    std::int32_t progress;
    bool offered;
    const char* price;
  };
  // 4 merges, skip price 50: 0/4 -> 50, 1/4 -> 40, 2/4 -> 25, 3/4 -> 15; done: no offer, the claim.
  const Case cases[] = {{0, true, "<sprite name=DensIconGem>50"}, {1, true, "<sprite name=DensIconGem>40"},
                        {2, true, "<sprite name=DensIconGem>25"}, {3, true, "<sprite name=DensIconGem>15"},
                        {4, false, "<sprite name=DensIconGem>0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    (*Current().Tasks)[0].Progress = c.progress;
    // The progress was written behind the dialog's back. One second lets its routine redraw the
    // price and the containers.
    Pass(1.0);
    EXPECT_EQ(Shown(variant->PayToCompleteButtonContainer), c.offered);
    EXPECT_EQ(Text(variant->PayToCompleteButtonText), c.price);
    EXPECT_EQ(Shown(variant->CompleteContainer), !c.offered);
    EXPECT_EQ(Shown(variant->SkipButton), c.offered) << "no skip of a finished mission";
  }
  // A finished mission refuses the options and the claim takes it.
  variant->OnCompleteForGems();
  variant->OnRequestUseDailySkip();
  variant->OnSkipHurryUpForGems();
  // One line for each of the three refused calls above. The video button logs a different wording,
  // counted separately below.
  EXPECT_EQ(log.Count("mission completed"), 3);
  EXPECT_FALSE(Shown(variant->ConfirmModal));
  variant->OnW2EPressed();
  EXPECT_EQ(log.Count("mission.Completed"), 1);
  EXPECT_TRUE(videoPlayed.empty());
  EXPECT_TRUE(charges.empty());
  variant->OnComplete();
  EXPECT_EQ(Steps("completed"), 2) << "before and after the grant";
  EXPECT_EQ(flags, std::vector<std::string>{"reward"}) << "set by the grant";
  EXPECT_EQ(orbs.size(), 1u);
  EXPECT_FALSE(upgradeDialog->IsShowing());
}

TEST_F(ProgressOptionsFixture, CompletingNowChargesOnceAndGrantsInOneSaveOrChangesNothingWithoutTheGems) {
  Variant* variant = OpenVariant();
  ASSERT_NE(variant, nullptr);
  (*Current().Tasks)[0].Progress = 2;  // 25 gems
  // Below the price of 25. The confirm window still opens, because the wallet is asked when the
  // player confirms and not when the option is chosen.
  wallet = 20;
  variant->OnCompleteForGems();
  EXPECT_TRUE(Shown(variant->ConfirmModal));
  EXPECT_EQ(Text(variant->ConfirmModalTitle), "Dialogs/Grinding_Beacon_Mission_Option_Complete");
  EXPECT_EQ(Text(variant->ConfirmModalText), "<sprite name=DensIconGem>25");
  // Both kinds of request share one window, and the request decides which of its two buttons is
  // active: this one for completing now, the other for the daily skip.
  EXPECT_TRUE(variant->ConfirmModalConfirmButton.Get()->gameObject().activeSelf());
  EXPECT_FALSE(variant->ConfirmModalSkipButton.Get()->gameObject().activeSelf());
  // Goes through the button rather than the method, so the wiring of the click is tested as well.
  variant->ConfirmModalConfirmButton.Get()->onClick().Invoke();
  EXPECT_EQ(notEnough, 1);
  EXPECT_EQ(wallet, 20);
  EXPECT_EQ((*Current().Tasks)[0].Progress, 2) << "nothing changed";
  EXPECT_EQ(playerSaves, 0);

  // The same dialog is used again without reopening: the refusal must leave it open and ready for
  // a second try.
  wallet = 100;
  const int before = playerSaves;
  variant->OnCompleteForGems();
  variant->ConfirmModalConfirmButton.Get()->onClick().Invoke();
  EXPECT_EQ(charges, std::vector<std::string>{"complete 25"});
  EXPECT_EQ(wallet, 75);
  EXPECT_EQ(playerSaves, before + 1) << "the charge and the claim in one save set";
  EXPECT_EQ(missions->GetProgress(FeatureBeaconType::GrindingEvent).MissionProgressInLevel, 1);
  EXPECT_EQ(orbs.size(), 1u);
  EXPECT_EQ(orbs[0].second, FeatureBeaconType::GrindingEvent);
  EXPECT_EQ(Steps("gem_complete"), 1);
  EXPECT_FALSE(upgradeDialog->IsShowing());
}

// The skip chosen: the mission stays until the three-hour wait ends; the hurry price falls from 40
// (first 1500 s) to 33 (after 3600 s) and 9 (the last second); the video replaces the gem offer
// whenever one can be shown for that price; the wait ends in a new mission with "receive", and the
// skip stays locked for twelve hours.
TEST_F(ProgressOptionsFixture, TheDailySkipWaitsThreeHoursWithAFallingHurryPriceThenLocksForTwelve) {
  Variant* variant = OpenVariant();
  ASSERT_NE(variant, nullptr);
  const std::string first = *(*Current().Tasks)[0].Target;
  variant->OnRequestUseDailySkip();
  EXPECT_EQ(Text(variant->ConfirmModalTitle), "Dialogs/Beacon_Skip_Confirm_Banner");
  EXPECT_EQ(Text(variant->ConfirmModalText), "Dialogs/Grinding_Beacon_Mission_SkipConfirm");
  EXPECT_TRUE(variant->ConfirmModalSkipButton.Get()->gameObject().activeSelf());
  variant->ConfirmModalSkipButton.Get()->onClick().Invoke();
  EXPECT_FALSE(Shown(variant->ConfirmModal));
  EXPECT_EQ(variant->CurrentState(), Variant::State::WaitingForSkipToProcess);
  EXPECT_TRUE(missions->SkippingGrindingBeaconMission);
  // Two stamps are kept. The three-hour wait runs from this one, the choice; the twelve-hour lock
  // runs from LastTimeDiscardFollowedThrough, written when the skip goes through.
  EXPECT_EQ(missions->LastTimeDiscardChosen, kStart);
  EXPECT_EQ(*(*Current().Tasks)[0].Target, first) << "still current while the skip waits";
  EXPECT_TRUE(Shown(variant->WaitingForActiveQuestContainer));
  EXPECT_FALSE(Shown(variant->ActiveQuestContainer));
  EXPECT_EQ(Steps("visible"), 1);

  struct Case {
    std::int64_t at;  // seconds since the choice
    bool video;
    std::int32_t price;
  };
  // The cases fit a fall of one gem per 300 seconds after the first 1500. At 3600 that is 40 -
  // 2100/300 = 33; at 10799 it is 40 - 30.997, whose whole part is 9.
  const Case cases[] = {{0, false, 40}, {1500, false, 40}, {3600, true, 33}, {10799, false, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    videoAvailable = c.video;
    // The clock is set directly and the engine moves one second, just enough for a refresh. This
    // works because price and countdown are worked out from `now`, not added up from engine time.
    now = kStart + c.at;
    engine.Advance(1.0);
    EXPECT_EQ(Text(variant->WaitingForActiveQuestPurchaseButtonText), "<sprite name=DensIconGem>" + std::to_string(c.price));
    // One of the two offers is shown at a time, the video taking the place of the gems.
    EXPECT_EQ(Shown(variant->WaitingForActiveQuestW2EContainer), c.video);
    EXPECT_EQ(Shown(variant->WaitingForActiveQuestPurchaseContainer), !c.video);
    EXPECT_EQ(videoAsked.back(), std::make_pair(W2EFeature::QuestSkip, c.price));
  }
  // One second is left, 10800 - 10799, so any two times one second apart give the same text.
  EXPECT_EQ(Text(variant->WaitingForActiveQuestTimer), beacon_dialog::TimeLeft(0, 1)) << "the countdown's last second";

  const int receivedBefore = Steps("receive");
  // The exact boundary: at 10799 the skip was still waiting, and at 10800 it is processed by the
  // open dialog's own refresh, with no button pressed.
  now = kStart + 10800;
  engine.Advance(1.0);
  EXPECT_EQ(variant->CurrentState(), Variant::State::Active);
  EXPECT_FALSE(missions->SkippingGrindingBeaconMission);
  EXPECT_NE(*(*Current().Tasks)[0].Target, first) << "a new mission";
  EXPECT_EQ(Steps("receive"), receivedBefore + 1);
  EXPECT_EQ(missions->LastTimeDiscardFollowedThrough, kStart + 10800);
  EXPECT_TRUE(charges.empty()) << "the wait costs nothing";

  engine.Advance(1.0);
  EXPECT_FALSE(Shown(variant->SkipButton)) << "the daily skip is locked";
  // The last locked second. The lock is 12 x 3600 = 43200 seconds counted from the end of the
  // wait, so the button returns 54000 seconds after the choice.
  now = kStart + 10800 + 43199;
  engine.Advance(1.0);
  EXPECT_FALSE(Shown(variant->SkipButton));
  now = kStart + 10800 + 43200;
  engine.Advance(1.0);
  EXPECT_TRUE(Shown(variant->SkipButton)) << "twelve hours after the skip went through";
}

TEST_F(ProgressOptionsFixture, TheWaitIsHurriedByGemsOrAWatchedVideoAndAFailedVideoLeavesItWaiting) {
  Variant* variant = OpenVariant();
  ASSERT_NE(variant, nullptr);
  variant->OnRequestUseDailySkip();
  // The confirm call carries no argument, so the request made before it decides what is confirmed.
  variant->OnConfirmPressed();
  ASSERT_EQ(variant->CurrentState(), Variant::State::WaitingForSkipToProcess);

  // No video to show, then a video that is not watched to its end: still waiting.
  variant->OnW2EPressed();
  // The call above was refused for lack of a video but still recorded, which is why two entries
  // are expected after the second one.
  videoAvailable = true;
  videoWatched = false;
  variant->OnW2EPressed();
  EXPECT_EQ(variant->CurrentState(), Variant::State::WaitingForSkipToProcess);
  ASSERT_EQ(videoPlayed.size(), 2u);
  // The clock has not moved since the choice, so the price is still the full 40.
  EXPECT_EQ(videoPlayed[1], std::make_pair(W2EFeature::QuestSkip, 40));

  // A watched video processes the skip.
  videoWatched = true;
  variant->OnW2EPressed();
  EXPECT_EQ(variant->CurrentState(), Variant::State::Active);
  EXPECT_EQ(Steps("skip_rewarded_video"), 1);
  EXPECT_TRUE(charges.empty());

  // After the lock, a second skip hurried for gems an hour in: 33, charged as a skip, saved with the
  // player file.
  now += 43200;
  // The watched video put the skip through at once, so the lock ran from that moment and is over
  // after exactly 43200 seconds, without the three hours on top.
  variant->OnRequestUseDailySkip();
  variant->OnConfirmPressed();
  now += 3600;
  const int before = playerSaves;
  variant->OnSkipHurryUpForGems();
  // An hour counted from the second choice gives the same 33 as in the table of the previous test;
  // the first skip has no part in it.
  EXPECT_EQ(charges, std::vector<std::string>{"skip 33"});
  EXPECT_EQ(playerSaves, before + 1);
  EXPECT_EQ(variant->CurrentState(), Variant::State::Active);
  EXPECT_EQ(Steps("skip_rewarded_video"), 1) << "the gem path reports its spend, not a video";
}

// Closed while the skip waits and opened again after the wait: processed at once, the new mission
// shows without "receive" (the old one was still current at opening).
TEST_F(ProgressOptionsFixture, ASkipWhoseWaitEndedWhileClosedIsProcessedOnOpening) {
  Variant* variant = OpenVariant();
  ASSERT_NE(variant, nullptr);
  const std::string first = *(*Current().Tasks)[0].Target;
  variant->OnRequestUseDailySkip();
  variant->OnConfirmPressed();
  upgradeDialog->Hide();

  // Nothing is advanced while the dialog is closed; the clock alone moves. Opening has to compare
  // it with the stored choice: 7200 is short of 10800.
  now = kStart + 7200;
  variant = OpenVariant();
  EXPECT_EQ(variant->CurrentState(), Variant::State::WaitingForSkipToProcess) << "two hours in it still waits";
  upgradeDialog->Hide();

  now = kStart + 10800;
  const int received = Steps("receive");
  variant = OpenVariant();
  EXPECT_EQ(variant->CurrentState(), Variant::State::Active);
  EXPECT_NE(*(*Current().Tasks)[0].Target, first);
  EXPECT_EQ(Steps("receive"), received);
  // The skip button is checked after a refresh. The lock began when the opening processed the
  // skip, so it holds here in full.
  engine.Advance(1.0);
  EXPECT_FALSE(Shown(variant->SkipButton));
}

TEST_F(ProgressOptionsFixture, TheClaimButtonOfAnUnfinishedMissionIsRefused) {
  Variant* variant = OpenVariant();
  ASSERT_NE(variant, nullptr);
  variant->OnComplete();
  EXPECT_EQ(log.Count("!mission.Completed"), 1);
  EXPECT_TRUE(orbs.empty());
  EXPECT_TRUE(upgradeDialog->IsShowing());
}

// --- The event upgrade dialog

TEST_F(ProgressOptionsFixture, TheEventDialogFinishesForGemsThenShowsTheRewardForThreeSecondsAndANewMission) {
  ModalEventUpgrade* dialog = OpenEvent();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Panel(), Panel::Mission);
  EXPECT_TRUE(Shown(dialog->MissionsPanel));
  EXPECT_EQ(Text(dialog->Panel_RewardCounterValue), "x2");
  EXPECT_EQ(Text(dialog->Panel_CompleteButtonPriceText), "50");
  EXPECT_TRUE(Shown(dialog->Panel_SkipOrCompleteContainer));
  EXPECT_FALSE(Shown(dialog->Panel_ClaimRewardContainer));
  EXPECT_EQ(Text(dialog->LevelBannerText), "Script/ObjectLevelLabel_WithNumber");
  EXPECT_EQ(dialog->Upgrade_MissionProgress.Get()->Text(), "0/3");
  EXPECT_FALSE(Shown(dialog->Upgrade_Button));
  EXPECT_TRUE(Shown(dialog->Upgrade_NotActiveButton));
  const std::string first = *(*Current().Tasks)[0].Target;

  // Asking to finish just changes the panel. Nothing is charged until the confirm, and a cancel
  // goes back to the mission.
  dialog->OnCompleteWithGemsPressed();
  EXPECT_EQ(dialog->Panel(), Panel::FinishWithGems);
  EXPECT_EQ(Text(dialog->FinishNowPanel_CompleteButtonPriceText), "50");
  dialog->OnFinishCancelPressed();
  EXPECT_EQ(dialog->Panel(), Panel::Mission);
  EXPECT_TRUE(charges.empty());

  dialog->OnCompleteWithGemsPressed();
  dialog->OnFinishConfirmPressed();
  EXPECT_EQ(charges, std::vector<std::string>{"complete 50"});
  EXPECT_EQ(playerSaves, 1) << "one save set";
  ASSERT_EQ(orbs.size(), 1u);
  // Two records, from the mission's reward amount of 2.
  EXPECT_EQ(orbs[0], std::make_pair(std::size_t{2}, FeatureBeaconType::GrindingEvent));
  EXPECT_EQ(Steps("completed"), 1);
  EXPECT_TRUE(dialog->IsShowing()) << "the event dialog stays open";
  EXPECT_TRUE(flags.empty()) << "the event dialog's grant leaves the reward tutorial to its claim button";
  // The change to the reward panel comes from a routine and not from the confirm call, so time has
  // to pass before it can be seen.
  Pass(1.0);
  EXPECT_EQ(dialog->Panel(), Panel::Reward);
  EXPECT_EQ(Text(dialog->RewardPanel_RewardCounterValue), "x2");
  EXPECT_EQ(dialog->Upgrade_MissionProgress.Get()->Text(), "1/3");
  Pass(3.0);
  EXPECT_EQ(dialog->Panel(), Panel::Mission);
  EXPECT_NE(*(*Current().Tasks)[0].Target, first);
}

TEST_F(ProgressOptionsFixture, TheEventDialogsClaimPastTheDailyCapShowsOneFallenStar) {
  (void)missions->RewardsClaimed();  // today
  // Three claims made today put the mission past the cap, so its reward of 2 is shown and granted
  // as 1. It is set before the dialog opens, because the counter is filled on opening.
  missions->SetRewardsClaimed(3);
  ModalEventUpgrade* dialog = OpenEvent();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Text(dialog->Panel_RewardCounterValue), "x1");
  Finish();
  // Finish does not tell the dialog, so entering the panel again is what renders the claim button.
  dialog->SetPanelState(Panel::Mission);
  EXPECT_TRUE(Shown(dialog->Panel_ClaimRewardContainer));
  EXPECT_TRUE(Shown(dialog->Panel_Border_ReadyForClaim));
  dialog->OnRewardClaimedPressed();
  EXPECT_EQ(flags, std::vector<std::string>{"reward"}) << "once, by the claim button";
  Pass(1.0);
  EXPECT_EQ(dialog->Panel(), Panel::Reward);
  EXPECT_EQ(Text(dialog->RewardPanel_RewardCounterValue), "x1");
  // Past the cap the reward object changes along with the amount: a Fallen_Star_0 in place of the
  // mission's Chest_Red_1.
  EXPECT_TRUE(log.Contains("mission claimed: 1 x Fallen_Star_0"));
}

// The video panel replaces the gem panel when a video can be shown for the complete price; the video
// itself is offered at the hurry price; the gem panel's price is fixed when it is entered.
TEST_F(ProgressOptionsFixture, TheEventDialogsSkipPanelsFollowTheVideoAndFixTheHurryPriceOnEntry) {
  ModalEventUpgrade* dialog = OpenEvent();
  ASSERT_NE(dialog, nullptr);
  dialog->OnSkipRequestPressed();
  EXPECT_EQ(dialog->Panel(), Panel::SkipConfirm);
  dialog->OnSkipRequestCancelPressed();
  EXPECT_EQ(dialog->Panel(), Panel::Mission);

  // Set after the first request was cancelled: the choice between video and gem panel is made when
  // the skip is confirmed.
  videoAvailable = true;
  dialog->OnSkipRequestPressed();
  dialog->OnSkipRequestConfirmPressed();
  EXPECT_EQ(dialog->Panel(), Panel::SkipWithWE2);
  EXPECT_EQ(videoAsked.back(), std::make_pair(W2EFeature::LiveEventBeaconMission, 50)) << "the complete price";
  EXPECT_TRUE(Shown(dialog->SkipByWatchingAdPanel));
  videoWatched = false;
  now += 3600;
  dialog->OnSkipWithWatchConfirmedPressed();
  EXPECT_EQ(videoPlayed.back(), std::make_pair(W2EFeature::LiveEventBeaconMission, 33)) << "the hurry price";
  EXPECT_EQ(dialog->Panel(), Panel::SkipWithWE2) << "an unwatched video leaves the wait";

  // Reopened without a video: the gem panel with the hurry price of that moment, kept while it stays.
  videoAvailable = false;
  dialog->Hide();
  // Opening while a skip waits leads straight to the waiting panel, without asking for a
  // confirmation again.
  dialog = OpenEvent();
  EXPECT_EQ(dialog->Panel(), Panel::SkipWithGems);
  EXPECT_EQ(Text(dialog->NoInternetSkipPanel_PriceText), "33");
  // Now 6600 seconds after the choice. A price worked out at this moment would be lower, but the
  // label and the later charge keep the 33 from entry, while the timer below it goes on to the
  // 4200 seconds left.
  Pass(3000.0);
  EXPECT_EQ(Text(dialog->NoInternetSkipPanel_PriceText), "33");
  EXPECT_EQ(Text(dialog->WaitingForSkipTimer), beacon_dialog::TimeLeft(kStart + 6600, kStart + 10800));
  dialog->OnSkipWithGemsConfirmedPressed();
  EXPECT_EQ(charges, std::vector<std::string>{"skip 33"}) << "the price shown";
  EXPECT_EQ(dialog->Panel(), Panel::Mission);
  EXPECT_FALSE(missions->SkippingGrindingBeaconMission);
  // This dialog keeps the locked button in place and disables it, unlike the variant, which hides
  // it.
  EXPECT_FALSE(dialog->Panel_SkipButton.Get()->interactable()) << "the daily lock";
  EXPECT_TRUE(Shown(dialog->Panel_DailySkipUsedContainer));
}

TEST_F(ProgressOptionsFixture, OnlyTheGrindingEventDialogProcessesAFinishedWaitOnOpening) {
  ModalEventUpgrade* dialog = OpenEvent();
  ASSERT_NE(dialog, nullptr);
  const std::string first = *(*Current().Tasks)[0].Target;
  dialog->OnSkipRequestPressed();
  dialog->OnSkipRequestConfirmPressed();
  dialog->Hide();
  now = kStart + 10800;

  // The mission looked at is still the grinding event's. With another `mBeaconType` the dialog
  // opens on the mission panel and leaves the finished wait pending, so the next opening can
  // process it.
  dialog = OpenEvent(FeatureBeaconType::Season);
  EXPECT_EQ(dialog->Panel(), Panel::Mission);
  EXPECT_EQ(*(*Current().Tasks)[0].Target, first) << "another template beacon leaves the pending skip";
  EXPECT_TRUE(missions->SkippingGrindingBeaconMission);
  dialog->Hide();

  dialog = OpenEvent();
  EXPECT_EQ(dialog->Panel(), Panel::Mission);
  EXPECT_NE(*(*Current().Tasks)[0].Target, first);
  EXPECT_FALSE(missions->SkippingGrindingBeaconMission);
  EXPECT_TRUE(dialog->Panel_SkipButton.Get() && !dialog->Panel_SkipButton.Get()->interactable());
}

TEST_F(ProgressOptionsFixture, TheEventDialogHasNoUpgradeButtonAtTheLastLevelAndItsButtonsOpenTheirDialogs) {
  // Written before opening, because the dialog chooses between upgrade button and last-level text
  // from this progress when it renders.
  missions->GetProgress(FeatureBeaconType::GrindingEvent) = {6, 2, 3};
  ModalEventUpgrade* dialog = OpenEvent();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(Shown(dialog->Upgrade_Button));
  EXPECT_TRUE(Shown(dialog->Upgrade_MaxLevelDescriptionContainer));
  EXPECT_FALSE(Shown(dialog->Upgrade_DescriptionContainer));

  dialog->OnInfoButtonPressed();
  dialog->OnEventRewardsButtonPressed();
  EXPECT_EQ(stacked, (std::vector<std::string>{"Modal_HowToPlayInfo", "ModalEventPortal_UGUI"}));
  EXPECT_FALSE(dialog->IsShowing());
}

// The event row's give button names how many objects can go (three on the board, two missing), sends
// them at once, and each arrival re-renders the dialog's mission; a category target has no button.
TEST_F(ProgressOptionsFixture, TheEventRowsGiveButtonNamesItsCountSendsAtOnceAndEachArrivalReRendersTheMission) {
  auto stone = std::make_shared<MatchObjectDefinition>();
  stone->PrefabName = "Stone_1";
  // The definition table and the board registries are shared beyond this fixture, which is why
  // both entries are removed at the end of the test.
  MatchObjectDefinition::Definitions.Set("Stone_1", stone);
  BoardRegistries& registries = GameBoardContext::CurrentRegistries();
  BoardRegistries::ObjectList listed;
  // Three stones on the board for a task that needs two, so the button's number has to be the
  // smaller of the two.
  for (int i = 0; i < 3; ++i) {
    auto* object = engine.CreateGameObject("Stone_1")->AddComponent<DrawnObject>();
    object->SetDefinition(stone);
    listed.push_back(object);
  }
  registries.drawnObjectLists.Set(stone, listed);
  BeaconMission give = Mission("Stone_1", 1);
  give.Tasks = std::vector<BeaconMissionTask>{{BeaconTaskType::Give, 0, "Stone_1", 2, 0, "Stone_1"},
                                              {BeaconTaskType::Give, 0, "Rocks", 2, 0, "Rock_1"}};
  // Replaced before the dialog opens, since opening draws from it. With a single mission the draw
  // can give nothing else.
  pool = std::vector<BeaconMission>{give};
  ModalEventUpgrade* dialog = OpenEvent();
  ASSERT_NE(dialog, nullptr);
  ModalEventUpgradeTask& row = *dialog->Panel_MissionTasks[0].Get();
  EXPECT_TRUE(Shown(row.GiveBtnContainer));
  EXPECT_EQ(Text(row.GiveButtonNumber), "2");
  EXPECT_TRUE(Shown(row.ProgressContainer));
  EXPECT_FALSE(Shown(row.CompleteContainer));
  EXPECT_FALSE(Shown(dialog->Panel_MissionTasks[1].Get()->GiveBtnContainer)) << "a category has nothing to collect";

  // Taken as a starting count, because opening the dialog already rendered the mission.
  const int renders = log.Count("Beacons: the event upgrade dialog shows the mission");
  row.GiveBtn.Get()->onClick().Invoke();
  engine.Advance(0.01);
  EXPECT_EQ(log.Count("Beacons: 2 x Stone_1 fly to the beacon"), 1) << "at once, no wait";
  // Twelve short steps, 1.2 seconds in all, cover both flights. The render count then rises by
  // two, one for each stone that arrives.
  for (int i = 0; i < 12; ++i) engine.Advance(0.1);
  EXPECT_EQ((*Current().Tasks)[0].Progress, 2);
  EXPECT_EQ(log.Count("Beacons: the event upgrade dialog shows the mission"), renders + 2) << "once per arrival";
  EXPECT_TRUE(Shown(dialog->Panel_MissionTasks[0].Get()->CompleteContainer));
  EXPECT_FALSE(Shown(dialog->Panel_MissionTasks[0].Get()->GiveBtnContainer));
  MatchObjectDefinition::Definitions.Remove("Stone_1");
  registries.drawnObjectLists.Remove(stone);
}

TEST_F(ProgressOptionsFixture, TheEventDialogsUpgradeGrantsTheLevelWithoutAFunnelRewardThenMarksTheTutorial) {
  // Leaves the first level with its three missions done, which is what turns the inactive button
  // into the upgrade button.
  missions->GetProgress(FeatureBeaconType::GrindingEvent) = {3, 0, 3};
  ModalEventUpgrade* dialog = OpenEvent();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Shown(dialog->Upgrade_Button));
  EXPECT_FALSE(Shown(dialog->Upgrade_NotActiveButton));
  dialog->OnUpgradePressed();
  EXPECT_EQ(missions->GetProgress(FeatureBeaconType::GrindingEvent).Level, 1);
  EXPECT_EQ(flags, std::vector<std::string>{"upgrade"});
  ASSERT_EQ(orbs.size(), 1u);
  EXPECT_EQ(orbs[0].second, FeatureBeaconType::GrindingEvent);
  // Without this flag the loop would pass just as well if no funnel event had been sent at all.
  bool funnel = false;
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events()) {
    if (event.name != "beacon_funnel") continue;
    funnel = true;
    EXPECT_FALSE(event.data.contains("reward")) << "the event dialog's funnel event names no reward";
  }
  EXPECT_TRUE(funnel);
  EXPECT_FALSE(dialog->IsShowing());
}

}  // namespace
}  // namespace ashvale
