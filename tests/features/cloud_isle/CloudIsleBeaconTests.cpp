// The cloud isle beacon in the content's camp, stepped frame by frame with touches through the
// game's input and object mover: the lock item dragged onto the beacon and released there (turn-in,
// reveal, ready to claim), the tap that bubbles the orb and shows the next silhouette, another item
// shown invalid, a release elsewhere, the vortex of the last lock, and the Reset dialog across a day
// end.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/PrefabDB.h"
#include "board/Component_FilledWithDeath.h"
#include "core/ExcelTextDataObject.h"
#include "board/Component_ProgressMeter.h"
#include "board/DeathReasonID.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/FeatureBeacon.h"
#include "features/cloud_isle/CloudIsleBeacon.h"
#include "features/cloud_isle/CloudIsleDialogs.h"
#include "features/cloud_isle/CloudIsleManager.h"
#include "game/InputSessionTestSupport.h"
#include "platform/engine/Animation.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "support/DialogScene.h"
#include "support/OwnSlot.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

using Beacon = CloudIsleBeacon;
using S = CloudIsleBeacon::CloudIsleBeaconState;

constexpr std::int64_t kNow = 1'800'000'000;

// Declared ahead so that the pointer below can exist before the class; the lambdas that use its
// members are written inside the class.
class CloudIsleBeaconFixture;
// The installed services outlive each test: they reach the running fixture through this.
CloudIsleBeaconFixture* s_fixture = nullptr;

// Made at the first call and then shared by the tests. Its services load nothing and drop what is
// saved, so no mission progress passes from one test to the next.
BeaconMissionManager& Missions() {
  static BeaconMissionManager* manager = [] {
    BeaconMissionServices services;
    services.load = [] { return std::shared_ptr<SaveData_BeaconMissionProgress>(); };
    services.save = [](std::shared_ptr<SaveData_BeaconMissionProgress>) {};
    services.beaconsData = [] { return std::vector<FeatureBeaconExperiment>(); };
    services.missions = [] { return std::optional<std::vector<BeaconMission>>(); };
    return new BeaconMissionManager(std::move(services));  // lives as long as the process
  }();
  return *manager;
}

class CloudIsleBeaconFixture : public game_test::InputSessionFixture {
 protected:
  void SetUp() override {
    // The base comes first: the engine, the board and the log used from here on are its own.
    InputSessionFixture::SetUp();
    dialogs = std::make_unique<testing_support::DialogScene>(engine);
    // The templates have to be known to the engine before Start creates the beacon by its template
    // name.
    RegisterCloudIsleBeaconTemplates(engine);
    RegisterCloudIsleDialogTemplates(engine, PlayedBoard());
    LoadLevel("Level_Home");

    // The service lambdas find the test through this pointer and check it, because they may be
    // called when no fixture is running.
    s_fixture = this;
    FeatureBeaconServices beaconServices;
    // No dragon power at all, so an UnlockDP of 0 is met and the 50 of the locked beacon's test is
    // not.
    beaconServices.campDragonPower = [] { return 0; };
    beaconServices.missions = []() -> BeaconMissionManager& { return Missions(); };
    *ownBeaconServices = std::move(beaconServices);

    CloudIsleBeaconServices& services = *ownIsleServices;
    // Null until Start has made the manager, and again once TearDown has cleared the pointer.
    services.manager = []() -> CloudIsleManager* { return s_fixture ? s_fixture->manager.get() : nullptr; };
    services.show = [](std::shared_ptr<ModalDialogDefinition> definition, PopupAdditionMode mode) {
      PopupManager::Show(std::move(definition), mode);
    };
    services.uiEvent = [](const std::string& name) {
      if (s_fixture) s_fixture->uiEvents.push_back(name);
    };
    services.tutorialEvent = [](const std::string&) {};
    services.playSound = [](const std::string& sound) {
      if (s_fixture) s_fixture->sounds.push_back(sound);
    };
    // Gives the term back as its own text, so that a test can look for the key in a label.
    services.localise = [](std::string_view term) { return std::string(term); };

    experiment.Active = true;
    experiment.ResetEnabled = true;
    experiment.UnlockDP = 0;
    record.Prefab = Beacon::k_templateName;
    // Off the grid over cell 4,11 of the camp's slanted grid.
    record.InitialPosition = record.UnlockedPosition = {-0.3f, 8.2f, 0.0f};
    // The usual starting point: unlocked, already seen, its day running for another hour. Tests
    // change this record and the experiment before Start, since the manager loads it there.
    stored = std::make_shared<SaveData_CloudIsle>();
    stored->BeaconUnlocked = true;
    stored->HasSeenBeacon = true;
    stored->State = CloudIsleState::Active;
    stored->ResetTimeInSeconds = kNow + 3600;
    // Three locks, each rewarding its own item and a chest shard: hence three torches, and two of
    // the reward slots in use.
    for (const char* item : {"Dreamflower_1", "Stone_1", "Dreamflower_2"}) {
      SaveData_CloudIsleLock lock;
      lock.InstanceId = std::string("P_") + item;
      lock.LockItem = item;
      lock.RewardItems = {item, "Super_Chest_Shard"};
      stored->Locks.push_back(lock);
    }
  }

  void TearDown() override {
    // The beacon goes while its manager still stands, and the frame after it lets the engine
    // finish the removal. A test that destroys the beacon itself sets the pointer to null, so this
    // is skipped.
    if (beacon) beacon->BoardObject()->DestroyDrawnObject_Immediate(DeathReasonID::None);
    Frames(1);
    beacon = nullptr;
    manager.reset();
    // Cleared after the manager is gone and before the base tears down the engine, so a late
    // service call finds no fixture.
    s_fixture = nullptr;
    dialogs.reset();
    InputSessionFixture::TearDown();
  }

  // The manager over the stored record, and the beacon placed from its record in the camp.
  void Start() {
    CloudIsleServices s;
    // The content's sheets (the first day's items and the buckets come from them).
    s.sheets = [](std::string_view name) { return PrefabDB::GetAsset<ExcelTextDataObject>(name); };
    s.experimentData = [this]() -> const CloudIsleExperimentData* { return &experiment; };
    // The manager gets a copy, so its changes reach stored through a save and not before.
    s.load = [this] { return std::make_shared<SaveData_CloudIsle>(*stored); };
    // Each save puts a new object in stored. A reference into the old locks would dangle, so the
    // tests go through stored again after every step.
    s.save = [this](const SaveData_CloudIsle& saved) { stored = std::make_shared<SaveData_CloudIsle>(saved); };
    s.canAfford = [](std::int32_t) { return true; };
    // Adds up the gems and always succeeds; a charged of 0 therefore proves that no payment was
    // tried.
    s.chargeAndSave = [this](std::int32_t gems, const SaveData_CloudIsle& saved) {
      charged += gems;
      stored = std::make_shared<SaveData_CloudIsle>(saved);
      return true;
    };
    s.inCamp = [this] { return inCamp; };
    s.nowSynced = [this] { return now; };
    s.funnel = [this](const CloudIsleFunnelEvent& event) {
      // The type, then a space and the item if there is one: "item_match Dreamflower_1", but plain
      // "complete".
      funnel.push_back(event.Type + (event.MatchedItem.empty() ? "" : " " + event.MatchedItem));
    };
    s.rewardOrb = [this](const SaveData_CloudIsleLock& lock, const std::string&, bool) {
      orbs.push_back(lock.LockItem.value_or(""));
    };
    s.consumeTurnedIn = [this] {
      // Looks the beacon up when called, because the manager is built before the beacon exists and
      // can outlive it.
      if (CloudIsleBeacon* standing = manager->Beacon()) standing->ConsumeTurnedIn();
    };
    manager = std::make_unique<CloudIsleManager>(std::move(s));
    // The manager must be ready before the beacon is created, as the beacon asks for it through
    // the services.
    manager->Init();
    DrawnObject* object = DrawnObject::Create(BoardSite(*board), Beacon::k_templateName, ItemSource(), {}, -0.5f);
    // A failed ASSERT leaves Start but not the test that called it, so the test would go on with a
    // null beacon.
    ASSERT_NE(object, nullptr);
    beacon = object->gameObject().GetComponent<CloudIsleBeacon>();
    ASSERT_NE(beacon, nullptr);
    beacon->SetData(record);
    Frames(3);
    // Drops what was logged while starting, so that a test sees messages from its own steps.
    log.Clear();  // the manager reads no sheets here
  }

  // A press on the cell, moves along the cells (a few frames each), held over the last.
  void DragFrom(int x, int y, const std::vector<std::pair<int, int>>& path) {
    // Pressed and held on the starting cell first, so that the item is taken up before it moves.
    Press(x, y, 2);
    MoveTo(x, y, 2);
    for (const auto& [cx, cy] : path) MoveTo(cx, cy, 3);
  }

  // An unset switch reads as an empty string, so a comparison fails instead of crashing.
  std::string Switch(const platform::Handle<StateSwitch>& s) const { return s.Get() ? s.Get()->State() : ""; }
  // Counts 60 frames to the second. The 0.5 rounds to the nearest frame, as a product that falls
  // just under a whole number would otherwise lose one.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

  // Ends with the beacon's cell twice, so the item rests there for six frames before the test
  // looks or releases.
  const std::vector<std::pair<int, int>> kToBeacon{{7, 8}, {6, 9}, {5, 10}, {4, 11}, {4, 11}};

  std::unique_ptr<testing_support::DialogScene> dialogs;
  std::unique_ptr<CloudIsleManager> manager;
  CloudIsleBeacon* beacon = nullptr;
  CloudIsleExperimentData experiment;
  FeatureBeaconExperiment record;
  std::shared_ptr<SaveData_CloudIsle> stored;
  std::int64_t now = kNow;
  bool inCamp = false;
  std::int32_t charged = 0;
  std::vector<std::string> funnel;
  std::vector<std::string> orbs;
  std::vector<std::string> uiEvents;
  std::vector<std::string> sounds;
  testing_support::OwnSlot<FeatureBeaconServices> ownBeaconServices;  // what the beacons ask, the test's
  testing_support::OwnSlot<CloudIsleBeaconServices> ownIsleServices;  // what the isle's beacon asks, the test's
};

TEST_F(CloudIsleBeaconFixture, TheLockItemDraggedOntoTheBeaconUnlocksRevealsAndATapBubblesTheOrb) {
  Start();
  EXPECT_EQ(beacon->State(), S::Silhouette);
  EXPECT_EQ(Switch(beacon->ActiveStateSwitch), "silhouette");
  ASSERT_NE(beacon->Silhouette(), nullptr);
  EXPECT_EQ(beacon->Silhouette()->Definition()->PrefabName, "Dreamflower_1");
  EXPECT_EQ(Switch(beacon->Torches[0].Get()->StateSwitch), "Unlit");
  EXPECT_TRUE(beacon->Torches[2].Get()->gameObject().activeSelf()) << "three locks, three torches";
  // The dead look of level 7 at sprite order -2, no taller than 1.6.
  const auto* death = beacon->Silhouette()->gameObject().GetComponent<Component_FilledWithDeath>();
  ASSERT_NE(death, nullptr);
  EXPECT_EQ(death->Level(), 7);
  EXPECT_LE(beacon->Silhouette()->Height(), 1.6f + 1e-4f);
  for (const auto* sprite : beacon->Silhouette()->Root().GetComponentsInChildren<platform::SpriteRenderer>())
    EXPECT_EQ(sprite->sortingOrder(), -2);

  // This flower comes with the loaded level; the test does not place it.
  DrawnObject* flower = board->GetCell(8, 6)->Occupant();
  ASSERT_NE(flower, nullptr);
  ASSERT_EQ(flower->Definition()->PrefabName, "Dreamflower_1");
  // The release may destroy the flower, so from there on it is reached through the handle, which
  // is null for a destroyed object, and not through the raw pointer.
  const platform::Handle<DrawnObject> held(flower);
  DragFrom(8, 6, kToBeacon);
  EXPECT_EQ(beacon->State(), S::SilhouetteValidItem);
  EXPECT_EQ(Switch(beacon->ValidHoverStateSwitch), "valid");
  EXPECT_TRUE(flower->IsCloudIsleTarget());
  EXPECT_NE(beacon->ValidHoverEffect(), nullptr);

  Release(2);
  // Passes if the flower is already gone or is on its way out.
  EXPECT_FALSE(held.Get() && !held.Get()->IsDying()) << "the turned-in flower leaves the board";
  EXPECT_TRUE(stored->Locks[0].Unlocked);
  EXPECT_EQ(funnel, (std::vector<std::string>{"item_match Dreamflower_1"}));
  // Played once for the turn-in, not again on the following frames.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SFX_ReviveDeadLand"), 1);
  // The reveal takes 1.5 s: 1.3 s is too early, and the further 0.4 s make 1.7 s, just past it.
  Seconds(1.3);
  EXPECT_NE(beacon->State(), S::RewardAvailable) << "the clouds part for 1.5 s first";
  Seconds(0.4);
  EXPECT_EQ(beacon->State(), S::RewardAvailable);
  EXPECT_EQ(funnel.back(), "ready_to_claim");
  EXPECT_EQ(Switch(beacon->ActiveStateSwitch), "reward");
  EXPECT_EQ(Switch(beacon->Torches[0].Get()->StateSwitch), "Lit");
  EXPECT_EQ(Switch(beacon->Torches[1].Get()->StateSwitch), "Unlit");
  ASSERT_NE(beacon->RewardPopupObject(), nullptr);
  EXPECT_TRUE(beacon->RewardPopupObject()->activeSelf());
  EXPECT_TRUE(beacon->Rewards[0].Container.Get()->activeSelf());
  EXPECT_TRUE(beacon->Rewards[1].Container.Get()->activeSelf());
  EXPECT_FALSE(beacon->Rewards[2].Container.Get()->activeSelf()) << "two rewards, two slots";
  // The second slot shows the second reward of the lock, the shard that SetUp gives to each.
  EXPECT_EQ(beacon->Rewards[1].ItemIcon.Get()->sprite(), "Super_Chest_Shard");

  // The claim happens within this call: the orb, the saved flag and the next silhouette are
  // checked without another frame.
  beacon->OnTap();
  EXPECT_EQ(orbs, (std::vector<std::string>{"Dreamflower_1"}));
  EXPECT_TRUE(stored->Locks[0].Rewarded);
  EXPECT_EQ(beacon->State(), S::Silhouette);
  ASSERT_NE(beacon->Silhouette(), nullptr);
  EXPECT_EQ(beacon->Silhouette()->Definition()->PrefabName, "Stone_1");
  EXPECT_FALSE(beacon->RewardPopupObject()->activeSelf());
}

TEST_F(CloudIsleBeaconFixture, AnotherItemShowsInvalidAndAReleaseElsewhereTakesNothing) {
  // The content need not have such an item; it is defined here so that the pebble can match no
  // lock.
  Define("Test_Pebble");
  Start();
  DrawnObject* pebble = Place("Test_Pebble", 5, 5);
  ASSERT_NE(pebble, nullptr);
  Frames(2);
  DragFrom(5, 5, {{5, 7}, {5, 9}, {4, 11}, {4, 11}});
  EXPECT_EQ(beacon->State(), S::SilhouetteInvalidItem);
  EXPECT_EQ(Switch(beacon->ValidHoverStateSwitch), "invalid");
  // Let go right over the beacon, yet a wrong item is neither taken nor destroyed.
  Release(2);
  EXPECT_EQ(beacon->State(), S::Silhouette);
  // One event for the whole hover, though the pebble stayed over the beacon for several frames.
  EXPECT_EQ(funnel, (std::vector<std::string>{"invalid_item Test_Pebble"}));
  EXPECT_FALSE(pebble->IsDying());

  // The lock item taken over the beacon and away again: back to the silhouette, unmarked, kept.
  DrawnObject* flower = board->GetCell(8, 6)->Occupant();
  ASSERT_NE(flower, nullptr);
  DragFrom(8, 6, kToBeacon);
  ASSERT_EQ(beacon->State(), S::SilhouetteValidItem);
  // Leaving the beacon must undo the hover: the flower keeps its target mark for as long as it is
  // over the beacon, and a release elsewhere would otherwise count as a turn-in.
  MoveTo(6, 6, 3);
  MoveTo(5, 4, 3);
  EXPECT_EQ(beacon->State(), S::Silhouette);
  EXPECT_FALSE(flower->IsCloudIsleTarget());
  Release(2);
  EXPECT_FALSE(flower->IsDying());
  EXPECT_FALSE(stored->Locks[0].Unlocked);
  // The single event is still the pebble's.
  EXPECT_EQ(funnel.size(), 1u) << "no turn-in";
}

TEST_F(CloudIsleBeaconFixture, TheLastLockPlaysTheVortexThenTheDayCannotBeReset) {
  experiment.ResetEnabled = false;
  // The first two locks are finished before Start, so the beacon comes up waiting for the third.
  stored->Locks[0].Unlocked = stored->Locks[0].Rewarded = true;
  stored->Locks[1].Unlocked = stored->Locks[1].Rewarded = true;
  // Asks for the flower that the level has at cell 8,6, so the same drag serves for the last lock.
  stored->Locks[2].LockItem = "Dreamflower_1";
  Start();
  EXPECT_EQ(Switch(beacon->Torches[1].Get()->StateSwitch), "Lit");
  DragFrom(8, 6, kToBeacon);
  Release(2);
  // The day is reported complete at the turn-in, before the reward is claimed.
  EXPECT_EQ(funnel, (std::vector<std::string>{"item_match Dreamflower_1", "complete"}));
  Seconds(1.6);
  ASSERT_EQ(beacon->State(), S::RewardAvailable);

  beacon->OnTap();
  // The manager is complete at once, while the beacon keeps showing the reward until the vortex
  // has ended.
  EXPECT_EQ(manager->State(), CloudIsleState::Complete);
  EXPECT_TRUE(beacon->VortexAnimation.Get()->IsPlaying());
  EXPECT_EQ(beacon->State(), S::RewardAvailable) << "the vortex plays first";
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SFX_CloudIsleComplete"), 1);
  // Uses the clip's own length plus 0.1 s, so the test still holds if the animation changes.
  Seconds(beacon->VortexAnimation.Get()->duration + 0.1);
  EXPECT_EQ(beacon->State(), S::DayCompleteCannotReset);
  EXPECT_EQ(Switch(beacon->ActiveStateSwitch), "vortex");
  EXPECT_FALSE(beacon->Island.Get()->activeSelf());
  beacon->OnTap();
  // With the reset switched off, a tap is just reported; no dialog opens.
  EXPECT_EQ(funnel.back(), "unavailable");
  EXPECT_EQ(testing_support::SettledDialogName(), "");
}

TEST_F(CloudIsleBeaconFixture, TheResetDialogCountsDownAndPayingAfterTheDayEndedChangesNothing) {
  // With every lock claimed and the reset enabled by SetUp, the beacon starts in the state that
  // offers the paid reset.
  for (SaveData_CloudIsleLock& lock : stored->Locks) lock.Unlocked = lock.Rewarded = true;
  stored->State = CloudIsleState::Complete;
  experiment.ResetGemCost = 55;
  Start();
  ASSERT_EQ(beacon->State(), S::DayCompleteCanReset);
  beacon->OnTap();
  EXPECT_EQ(funnel.back(), "reset_gems_popup");
  auto* dialog = testing_support::SettledDialog<Component_UGUI_ModalCloudIsle>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->ModeStateSwitch.Get()->State(), "Reset");
  EXPECT_EQ(dialog->GemCostLabel.Get()->text(), "55");
  const std::string before = dialog->NextIsleTimeLeftText.Get()->text();
  // Moves the test's clock by a minute; one frame is enough for the label to follow.
  now += 60;
  Frames(1);
  EXPECT_NE(dialog->NextIsleTimeLeftText.Get()->text(), before) << "redrawn every frame";

  // The day ends while the dialog is open: the free reset starts (and fails here: no sheets).
  now = kNow + 3601;
  // Set so that the update may act on the ended day; in the other tests inCamp stays false.
  inCamp = true;
  manager->Update();
  log.Clear();
  ASSERT_NE(manager->State(), CloudIsleState::Complete);
  // A full copy, because a save would replace the object behind stored.
  const SaveData_CloudIsle kept = *stored;
  // The dialog is still the one opened for the finished day. Paying now has to be refused, with no
  // gems charged and the reset count unchanged.
  dialog->BT_OnTapPayToReset();
  EXPECT_TRUE(log.Contains("cannot pay to reset incomplete day"));
  log.Clear();
  EXPECT_EQ(charged, 0);
  EXPECT_EQ(stored->DayResetCount, kept.DayResetCount);
  EXPECT_EQ(testing_support::SettledDialogName(), "");
}

TEST_F(CloudIsleBeaconFixture, ALockedBeaconOpensItsUnlockDialogThenTheFirstTapOnTheUnlockedOneMarksItSeen) {
  // Above the camp's power of 0 from SetUp, so the beacon stays locked.
  experiment.UnlockDP = 50;
  stored->BeaconUnlocked = false;
  stored->HasSeenBeacon = false;
  Start();
  EXPECT_FALSE(beacon->IsFeatureUnlocked());
  EXPECT_EQ(beacon->FeatureDPThreshold(), 50) << "the experiment's power, not the record's";
  beacon->OnTap();
  EXPECT_EQ(testing_support::SettledDialogName(), Beacon::k_unlockDialogTemplate);
  EXPECT_NE(testing_support::SettledDialog<Modal_UnlockCloudIsle>(), nullptr);
  EXPECT_EQ(funnel, (std::vector<std::string>{"locked"}));
  EXPECT_EQ(uiEvents, (std::vector<std::string>{"cloud_isle"}));
  // The unlock dialog has to be gone before the next tap, whose own dialog is looked up further
  // down.
  testing_support::ShownDialog()->Hide();
  Frames(2);

  // Unlocked (as the celebration does) but not yet seen: the tap arrow and the tap-to-unlock meter.
  manager->OnBeaconUnlocked();
  beacon->RenderTapToUnlock();
  ASSERT_NE(beacon->TapArrow(), nullptr);
  EXPECT_TRUE(beacon->TapArrow()->activeSelf());
  ASSERT_NE(beacon->TapToUnlockMeterObject(), nullptr);
  EXPECT_TRUE(beacon->TapToUnlockMeterObject()->activeSelf());
  // The meter stands 0.35 below the beacon's own height of 8.2, at 7.85.
  EXPECT_NEAR(beacon->TapToUnlockMeterObject()->transform().position().y, 8.2f - 0.35f, 1e-4f);

  // The first tap on the unlocked beacon does several things at once: it saves the beacon as seen,
  // sets the reminders, hides both hints and opens the Info dialog.
  beacon->OnTap();
  EXPECT_TRUE(stored->HasSeenBeacon);
  EXPECT_EQ(stored->SurfacingModalTriggerTimes.size(), 2u) << "the two reminders";
  EXPECT_EQ(funnel.back(), "unlocked");
  EXPECT_FALSE(beacon->TapArrow()->activeSelf());
  EXPECT_FALSE(beacon->TapToUnlockMeterObject()->activeSelf());
  auto* info = testing_support::SettledDialog<Component_UGUI_ModalCloudIsle>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->ModeStateSwitch.Get()->State(), "Info");
  // Two frames in which the dialog could have filled in a price or a time, so the empty labels
  // mean something.
  Frames(2);
  EXPECT_EQ(info->GemCostLabel.Get()->text(), "") << "the Info mode shows no price";
  EXPECT_EQ(info->NextIsleTimeLeftText.Get()->text(), "");
}

TEST_F(CloudIsleBeaconFixture, ASeenBeaconWithoutTheSavedUnlockIsUnlockedAtItsFirstFrameAndCountsDown) {
  // Contradicts HasSeenBeacon, which SetUp leaves true: a seen beacon must have been unlocked, and
  // the first frames put the record right.
  stored->BeaconUnlocked = false;
  Start();
  EXPECT_TRUE(stored->BeaconUnlocked) << "found at the first frame";
  // The countdown shows once the beacon is unlocked (attached when its state is next applied).
  beacon->SetInitialState();
  // A little over a second, for a countdown that need not refresh on each frame.
  Seconds(1.1);
  Component_ProgressMeter* meter = beacon->CountdownMeter();
  ASSERT_NE(meter, nullptr);
  EXPECT_TRUE(meter->ProgressBar()->activeSelf());
  // The bar shows the part of the day that has passed: with 3600 of 86400 s left it stands at
  // about 0.958.
  EXPECT_NEAR(meter->ProgressBarSlider()->value(), 1.0f - 3600.0f / 86400.0f, 1e-3f);
  // Searching backwards from position 0 can match only at the start, so this checks that the label
  // begins with the prefix and leaves the time after it open.
  EXPECT_EQ(meter->OptionalLabel()->text().rfind("Dialogs/CloudIsle_Reset_TimerPrefix ", 0), 0u)
      << meter->OptionalLabel()->text();
  // Exactly the end of the day: no time is left, and the meter must already be hidden.
  now = kNow + 3600;
  Seconds(1.1);
  EXPECT_FALSE(meter->ProgressBar()->activeSelf()) << "hidden once the day's end has passed";
}

TEST_F(CloudIsleBeaconFixture, ADayGeneratedWhileTheBeaconStandsShowsItsSilhouetteAndHidesTheRewards) {
  // Unlocked but not rewarded, so the beacon starts with a reward waiting to be claimed.
  stored->Locks[0].Unlocked = true;
  Start();
  ASSERT_EQ(beacon->State(), S::RewardAvailable);
  // Starting the beacon may have played this animation already, so the check below counts from
  // here.
  const int appearPlays = beacon->CloudAppearAnimation.Get()->playCount();
  bool generated = false;
  manager->GenerateLocks([&generated](bool ok) { generated = ok; });
  // No frame is stepped after the call: the callback has already run, and the beacon has to show
  // the new day by the time the call returns.
  ASSERT_TRUE(generated);
  EXPECT_EQ(beacon->State(), S::Silhouette);
  ASSERT_NE(beacon->Silhouette(), nullptr);
  // The generated item is not known beforehand, so the silhouette is compared with what the
  // manager saved.
  EXPECT_EQ(beacon->Silhouette()->Definition()->PrefabName, stored->Locks[0].LockItem.value_or(""));
  EXPECT_TRUE(beacon->CloudContainer.Get()->activeSelf());
  EXPECT_EQ(beacon->CloudAppearAnimation.Get()->playCount(), appearPlays + 1);
  EXPECT_FALSE(beacon->CloudDisappearVFX.Get()->activeSelf());
  EXPECT_FALSE(beacon->RewardPopupObject()->activeSelf());
  EXPECT_EQ(Switch(beacon->Torches[0].Get()->StateSwitch), "Unlit");
}

TEST_F(CloudIsleBeaconFixture, TheSurfacingDialogsOkFollowsTheBeaconOrOnlyCloses) {
  Start();
  PopupManager::Show(std::make_shared<Component_UGUI_ModalCloudIsle_Surfacing::ModalDefinition>(),
                     PopupAdditionMode::STACK);
  auto* surfacing = testing_support::SettledDialog<Component_UGUI_ModalCloudIsle_Surfacing>();
  ASSERT_NE(surfacing, nullptr);
  EXPECT_EQ(surfacing->ImageContainer.Get()->sprite(), "CloudIsle_Dialog_Default")
      << "no bundle: the template's picture";
  EXPECT_EQ(manager->GetBeaconDrawnObject(), beacon->BoardObject());
  // With a beacon standing, OK closes the dialog and leaves no other one open.
  surfacing->BT_OnOkayButtonClicked();
  EXPECT_EQ(testing_support::SettledDialogName(), "");

  beacon->BoardObject()->DestroyDrawnObject_Immediate(DeathReasonID::None);
  // The object is gone, so the pointer must not stay for TearDown to use.
  beacon = nullptr;
  Frames(2);
  EXPECT_EQ(manager->Beacon(), nullptr) << "the manager never holds a destroyed beacon";
  PopupManager::Show(std::make_shared<Component_UGUI_ModalCloudIsle_Surfacing::ModalDefinition>(),
                     PopupAdditionMode::STACK);
  surfacing = testing_support::SettledDialog<Component_UGUI_ModalCloudIsle_Surfacing>();
  ASSERT_NE(surfacing, nullptr);
  // There is no beacon to follow now; the button must cope with that and still close the dialog.
  surfacing->BT_OnOkayButtonClicked();
  EXPECT_EQ(testing_support::SettledDialogName(), "");
}

}  // namespace
}  // namespace ashvale
