// The beacon dialogs built from their templates: the unlock dialog's progress and highlighted
// power, the upgrade dialog's choice of variant, and the Holdout variant's mission, claim and skip.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/beacons/BeaconDialogDefinitions.h"
#include "features/beacons/BeaconDialogTemplates.h"
#include "features/beacons/BeaconMissionGrants.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/BeaconUpgradeDialog.h"
#include "features/beacons/DragonPowerUnlockWidgets.h"
#include "features/beacons/BeaconTutorialManager.h"
#include "features/beacons/EventBeacons.h"
#include "game/GameActionHandler.h"
#include "game/GameBoardContext.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

// Builds the beacon dialogs from their registered templates and reads what their labels, buttons
// and containers show. SetUp fills the service slots with lambdas that read the fixture's fields
// when called, so a test steers a dialog by changing dragonPower, progressOptions or the pool.
// Open instantiates the template named by a definition and hands the definition to the dialog.
// From there the tests press buttons, let engine time pass and compare the widgets with the wallet
// and with the mission manager, which holds the progress.
class BeaconDialogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    record.Prefab = "Grinding_Event_Beacon";
    record.Levels = std::vector<FeatureBeaconLevelExperiment>{{0, 3, "Chest_Level_1", 3}};
    BeaconMissionServices services;
    // Loading gives an empty state and saving throws its argument away, so each test begins
    // without earlier progress.
    services.load = [] { return BeaconMissionLoad(); };
    services.save = [](std::shared_ptr<SaveData_BeaconMissionProgress>) {};
    services.beaconsData = [this] { return std::vector<FeatureBeaconExperiment>{record}; };
    services.missions = [this] { return pool; };
    // Index 0 makes the choice of mission repeatable: it is the first of the pool, which holds
    // just one, so the same mission comes back after a skip.
    services.randomIndex = [](std::int32_t) { return 0; };
    missions = std::make_unique<BeaconMissionManager>(std::move(services));
    FeatureBeaconServices beaconServices;
    beaconServices.campDragonPower = [this] { return dragonPower; };
    // The written return type matters: a deduced one would be a copy of the manager, while the
    // tests need the dialogs to work on the same one they inspect.
    beaconServices.missions = [this]() -> BeaconMissionManager& { return *missions; };
    *ownBeaconServices = std::move(beaconServices);
    EventBeaconServices events;
    // Two terms give texts with a {0} to fill in; any other comes back as its own key. That is why
    // the tests expect strings such as "Script/TapToUnlock" on the labels.
    events.localise = [](std::string_view term) {
      if (term == "Script/Den_DP_ToUnlock_Short") return std::string("Power {0}");
      if (term == "Dialogs/Beacon_Grinding_Event_Unlock_Desc") return std::string("Reach {0} dragon power");
      return std::string(term);
    };
    events.progressOptionsEnabled = [this] { return progressOptions; };
    events.portalEnabled = [] { return false; };
    *ownEventBeaconServices = std::move(events);
    BeaconGrantServices grants;
    grants.campDragonPower = [this] { return dragonPower; };
    // The balance is checked here and only here: chargeGems subtracts without looking and reports
    // success.
    grants.canAffordGems = [this](std::int32_t gems) { return wallet >= gems; };
    grants.chargeGems = [this](std::int32_t gems) {
      wallet -= gems;
      return true;
    };
    // Gives as many blank records as were asked for and ignores the prefab name, so a claim
    // succeeds without any definition of the reward.
    grants.makeRecords = [](const std::string&, std::int32_t count) {
      return std::optional<std::vector<SaveData_DrawnObject>>(std::vector<SaveData_DrawnObject>(count));
    };
    *ownGrantServices = std::move(grants);
    RegisterBeaconDialogTemplates(engine, PlayedBoard());
    RegisterDragonPowerUnlockTemplates(engine);
  }
  // The action event is static and outlives the test, so a listener left on it would still be
  // called after the dialogs of this test are gone.
  void TearDown() override { GameActionHandler::OnAction.RemoveAllListeners(); }

  template <class Dialog>
  Dialog* Open(std::shared_ptr<ModalDialogDefinition> definition) {
    // Gives null when the template cannot be built or lacks the dialog component, hence the null
    // checks in the tests. The definition is handed over only when there is a dialog to take it.
    platform::GameObject* go = engine.InstantiateTemplate(definition->PrefabName, nullptr);
    auto* dialog = go ? go->GetComponent<Dialog>() : nullptr;
    if (dialog) dialog->InitFromDefinition(definition);
    return dialog;
  }

  platform::Engine engine;
  FeatureBeaconExperiment record;
  // Filled by a lambda that is called on the spot. The mission wants all of its tasks: merge four
  // of Tree_1 and give two of Stone_1. Its skip price is 50 and its reward is two of Chest_Red_1,
  // the numbers that the dialog tests look for.
  std::optional<std::vector<BeaconMission>> pool = std::vector<BeaconMission>{[] {
    BeaconMission mission;
    mission.Level = "0";
    mission.All = true;
    mission.SkipPrice = 50;
    mission.RewardPrefab = "Chest_Red_1";
    mission.RewardAmount = 2;
    mission.Tasks = std::vector<BeaconMissionTask>{{BeaconTaskType::Action, 2, "Tree_1", 4, 0, "Tree_1"},
                                                   {BeaconTaskType::Give, 0, "Stone_1", 2, 0, "Stone_1"}};
    return mission;
  }()};
  std::unique_ptr<BeaconMissionManager> missions;
  // With the threshold of 120 used in the tests, 30 fills a quarter of a meter.
  std::int32_t dragonPower = 30;
  std::int32_t wallet = 100;
  bool progressOptions = false;
  testing_support::LogCapture log;
  testing_support::OwnSlot<FeatureBeaconServices> ownBeaconServices;  // what the beacons ask, the test's
  testing_support::OwnSlot<EventBeaconServices> ownEventBeaconServices;  // what the event beacons ask, the test's
  testing_support::OwnSlot<BeaconGrantServices> ownGrantServices;  // what the paid and granted flows ask, the test's
  testing_support::OwnSlot<BeaconTutorialManager> ownTutorial;  // the beacon tutorial, the test's
};

TEST_F(BeaconDialogFixture, TheUnlockDialogShowsThePowerAgainstItsThreshold) {
  auto* dialog = Open<Modal_UnlockDPFeature>(std::make_shared<UnlockDPFeatureDefinition>("Canvas-Grinding_Event_Unlock", 120));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->ProgressLabel.Get()->text(), "Power 30/120");
  EXPECT_FLOAT_EQ(dialog->ProgressSprite.Get()->fillAmount(), 0.25f);
  // The number is wrapped in its colour tag before it goes into the text, so the highlight covers
  // 120 and not the words around it.
  EXPECT_EQ(dialog->DescLabel.Get()->text(), "Reach <color=#ffdd15>120</color> dragon power");
  // A zero threshold is full rather than a division by zero.
  dialog = Open<Modal_UnlockDPFeature>(std::make_shared<UnlockDPFeatureDefinition>("Canvas-Grinding_Event_Unlock", 0));
  EXPECT_FLOAT_EQ(dialog->ProgressSprite.Get()->fillAmount(), 1.0f);
}

TEST_F(BeaconDialogFixture, TheHoldoutVariantShowsTheMissionAndSkipsForItsPrice) {
  auto* dialog =
      Open<Modal_BeaconUpgrade>(std::make_shared<BeaconUpgradeDefinition>(FeatureBeaconType::GrindingEvent, record));
  ASSERT_NE(dialog, nullptr);
  auto* variant = dynamic_cast<ModalBeaconUpgradeVariant_Holdout*>(dialog->Variant());
  ASSERT_NE(variant, nullptr);
  // Time has to pass before the mission's rows are read.
  engine.Advance(0.2);
  // The mission sets All, so the "and" sign is shown and the "or" sign stays hidden.
  EXPECT_TRUE(variant->And.Get()->activeSelf());
  EXPECT_FALSE(variant->Or.Get()->activeSelf());
  EXPECT_TRUE(variant->Tasks[0].Get()->gameObject().activeSelf());
  // The mission has two tasks, at indexes 0 and 1, so the row at index 2 is switched off.
  EXPECT_FALSE(variant->Tasks[2].Get()->gameObject().activeSelf());
  EXPECT_EQ(variant->Tasks[0].Get()->Type.Get()->text(), "Dialogs/Request_Action_Merge");
  EXPECT_EQ(variant->Tasks[0].Get()->ProgressLabel.Get()->text(), "0/4");
  EXPECT_TRUE(variant->Tasks[1].Get()->GiveBtnContainer.Get()->activeSelf());
  EXPECT_EQ(variant->CounterValue.Get()->text(), "2");
  EXPECT_EQ(variant->SkipLabel.Get()->text(), "<sprite name=DensIconGem>50");
  EXPECT_TRUE(variant->SkipContainer.Get()->activeSelf());
  EXPECT_FALSE(variant->CompleteContainer.Get()->activeSelf());
  EXPECT_EQ(variant->MissionProgressLabel.Get()->text(), "0/3");

  // This only swaps the main view for the confirmation. The gems go when the confirm button is
  // pressed: 100 less the price of 50 leaves 50.
  variant->OnSkipFree();
  EXPECT_TRUE(variant->ConfirmModal.Get()->activeSelf());
  EXPECT_FALSE(variant->MainContainer.Get()->activeSelf());
  variant->ConfirmModalConfirmButton.Get()->onClick().Invoke();
  EXPECT_EQ(wallet, 50);
  EXPECT_FALSE(variant->ConfirmModal.Get()->activeSelf());
  EXPECT_TRUE(missions->HasMission(FeatureBeaconType::GrindingEvent)) << "a new mission is shown at once";

  // Finished, the claim replaces the skip; the claim closes the dialog.
  for (BeaconMissionTask& task : *missions->GetMission(FeatureBeaconType::GrindingEvent)->Tasks)
    task.Progress = task.Amount;
  // The progress was written straight into the tasks, so nothing told the dialog about it; it
  // picks up the finished mission as time passes.
  engine.Advance(0.2);
  EXPECT_FALSE(variant->SkipContainer.Get()->activeSelf());
  EXPECT_TRUE(variant->CompleteContainer.Get()->activeSelf());
  variant->OnComplete();
  EXPECT_FALSE(dialog->IsShowing());
  // One mission was skipped and one claimed, yet the count is 1: a skip pays for a new mission but
  // does not move the level forward.
  EXPECT_EQ(missions->GetProgress(FeatureBeaconType::GrindingEvent).MissionProgressInLevel, 1);
}

TEST_F(BeaconDialogFixture, TheProgressOptionsSwitchChoosesTheVariantAndWithoutOneTheDialogStaysEmpty) {
  // Set before the dialog is opened, because the variant is chosen while the dialog takes its
  // definition.
  progressOptions = true;
  auto* dialog =
      Open<Modal_BeaconUpgrade>(std::make_shared<BeaconUpgradeDefinition>(FeatureBeaconType::GrindingEvent, record));
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->Variant(), nullptr);
  EXPECT_STREQ(dialog->Variant()->VariantName(), "ModalBeaconUpgradeVariant_ProgressOptions");
  // The variant that was not chosen remains under the dialog and is merely inactive, so it can
  // still be found by name.
  EXPECT_FALSE(dialog->gameObject().transform().Find("ModalBeaconUpgradeVariant_Holdout")->gameObject().activeSelf());

  // A template with no variant under it reports it and shows nothing.
  engine.RegisterTemplate("ModalDialog_BeaconUpgrade_Empty",
                          [](platform::GameObject& root) { root.AddComponent<Modal_BeaconUpgrade>(); });
  auto empty = std::make_shared<BeaconUpgradeDefinition>(FeatureBeaconType::GrindingEvent, record);
  // The definition names its usual template when it is built; changing the name afterwards makes
  // Open build the empty one.
  empty->PrefabName = "ModalDialog_BeaconUpgrade_Empty";
  dialog = Open<Modal_BeaconUpgrade>(empty);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Variant(), nullptr);
  EXPECT_EQ(log.Count("No variants active"), 1);
}

TEST_F(BeaconDialogFixture, TheSkipConfirmationShowsThePriceAndSkipsOnlyWhenPressed) {
  BeaconMission mission = pool->front();
  auto definition = std::make_shared<BeaconMissionSkipConfirmDefinition>(mission);
  int skips = 0;
  // Counts the calls, so the test can tell that opening the dialog confirms nothing and that one
  // press confirms once.
  definition->ConfirmCallback = [&skips] { ++skips; };
  Modal_BeaconMissionSkipConfirm* dialog = Open<Modal_BeaconMissionSkipConfirm>(definition);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->SkipLabel.Get()->text(), "<sprite name=DensIconGem>50");
  EXPECT_EQ(skips, 0);
  dialog->OnSkip();
  EXPECT_EQ(skips, 1);
}

TEST_F(BeaconDialogFixture, TheOlderUnlockDialogNamesThePowerNeededAndItsMeterFollowsThePower) {
  dragonPower = 30;
  // The threshold is passed as a function, and its value takes the place of {0}. Unlike the other
  // unlock dialog, this one inserts the plain number, and the additional text follows after an
  // empty line.
  auto definition = Component_NGUI_DragonPowerToUnlock::CreateDefinition("Daily chest", "Reach {0} dragon power",
                                                                         "Then open it daily", [] { return 120; });
  auto* dialog = Open<Component_NGUI_DragonPowerToUnlock>(definition);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->_title.Get()->text(), "Daily chest");
  EXPECT_EQ(dialog->_message.Get()->text(), "Reach 120 dragon power\n\nThen open it daily");
  Component_NGUI_DragonPowerUnlockMeter* meter = dialog->_dragonPowerMeter.Get();
  ASSERT_NE(meter, nullptr);
  EXPECT_FLOAT_EQ(meter->_uiSlider.Get()->value(), 0.25f);
  EXPECT_EQ(meter->_uiLabel.Get()->text(), "Power 30/120");

  // An additional text of blanks adds nothing.
  auto blank = Component_NGUI_DragonPowerToUnlock::CreateDefinition("Daily chest", "Reach {0} dragon power", "  \t",
                                                                    [] { return 120; });
  dialog = Open<Component_NGUI_DragonPowerToUnlock>(blank);
  ASSERT_NE(dialog, nullptr);
  // Not only the blanks are left out but also the empty line that would have set them apart.
  EXPECT_EQ(dialog->_message.Get()->text(), "Reach 120 dragon power");
}

TEST_F(BeaconDialogFixture, TheMeterShowsTapToUnlockFromItsMaximumAndRedrawsWhenTheMaximumChanges) {
  auto definition = Component_NGUI_DragonPowerToUnlock::CreateDefinition("T", "{0}", "", [] { return 120; });
  auto* dialog = Open<Component_NGUI_DragonPowerToUnlock>(definition);
  ASSERT_NE(dialog, nullptr);
  // The same meter goes through all the cases below, so each one also checks that it moves on from
  // what the case before it had drawn.
  Component_NGUI_DragonPowerUnlockMeter& meter = *dialog->_dragonPowerMeter.Get();
  struct Case {
    std::int32_t power;
    std::int32_t max;
    float fill;
    const char* text;
  };
  // A maximum of 0 is open (full, no division by zero).
  const Case cases[] = {{30, 120, 0.25f, "Power 30/120"}, {120, 120, 1.0f, "Script/TapToUnlock"},
                        {150, 120, 1.0f, "Script/TapToUnlock"}, {30, 60, 0.5f, "Power 30/60"},
                        {30, 0, 1.0f, "Script/TapToUnlock"}};
  // The cases change power and maximum in turn: 30 of 120 gives 0.25, 150 of 120 is held at 1, and
  // 30 of 60 gives 0.5. From the maximum on, the invitation to tap replaces the numbers.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.power) + "/" + std::to_string(c.max));
    dragonPower = c.power;
    meter.SetData(c.max);
    EXPECT_FLOAT_EQ(meter._uiSlider.Get()->value(), c.fill);
    EXPECT_EQ(meter._uiLabel.Get()->text(), c.text);
  }
  // Unchanged power and maximum: not drawn again.
  meter._uiLabel.Get()->SetText("drawn");
  meter.UpdateDisplay();
  EXPECT_EQ(meter._uiLabel.Get()->text(), "drawn");
  meter.ForceShowTapToUnlockText();
  EXPECT_EQ(meter._uiLabel.Get()->text(), "Script/TapToUnlock");
}

// Three stones on the board for a task of two: two fly, the button stays off until both have landed,
// each counts on landing, and a stone destroyed on its way is not counted.
TEST_F(BeaconDialogFixture, TheGiveButtonSendsTheMissingStonesReservesThemAndWaitsForThemToLand) {
  auto stone = std::make_shared<MatchObjectDefinition>();
  stone->PrefabName = "Stone_1";
  // Definitions and registries are shared beyond this test, so both entries are taken out again at
  // its end.
  MatchObjectDefinition::Definitions.Set("Stone_1", stone);
  BoardRegistries& registries = GameBoardContext::CurrentRegistries();
  std::vector<DrawnObject*> stones;
  BoardRegistries::ObjectList listed;
  for (int i = 0; i < 3; ++i) {
    platform::GameObject* go = engine.CreateGameObject("Stone_1");
    auto* object = go->AddComponent<DrawnObject>();
    object->SetDefinition(stone);
    listed.push_back(object);
    stones.push_back(object);
  }
  // The row counts what is available from this list, so the stones have to be entered in it;
  // creating them in the engine does not do that here.
  registries.drawnObjectLists.Set(stone, listed);
  record.UnlockedPosition = {4.0f, 5.0f, 0.0f};
  auto* dialog =
      Open<Modal_BeaconUpgrade>(std::make_shared<BeaconUpgradeDefinition>(FeatureBeaconType::GrindingEvent, record));
  ASSERT_NE(dialog, nullptr);
  auto* variant = dynamic_cast<ModalBeaconUpgradeVariant_Holdout*>(dialog->Variant());
  ASSERT_NE(variant, nullptr);
  // The second task is the one to be given, and so the row that has a give button.
  Modal_BeaconUpgradeTask& row = *variant->Tasks[1].Get();
  engine.Advance(0.2);
  ASSERT_TRUE(row.GiveBtn.Get()->interactable());
  EXPECT_EQ(row.AvailableInCamp()->size(), 3u);

  row.GiveBtn.Get()->onClick().Invoke();
  EXPECT_FALSE(row.GiveBtn.Get()->interactable()) << "off from the tap on";
  row.GiveBtn.Get()->onClick().Invoke();  // a second tap sends nothing more
  engine.Advance(0.6);
  // The task lacks two stones, so two of the three are set aside and one is left to offer. They no
  // longer count as available although neither has landed.
  EXPECT_EQ(row.AvailableInCamp()->size(), 1u) << "two stones are reserved for the flight";
  // A single line in the log, in spite of two taps, shows that the second started no other flight.
  EXPECT_EQ(log.Count("Beacons: 2 x Stone_1 fly to the beacon"), 1);
  EXPECT_FALSE(row.GiveBtn.Get()->interactable());
  // The second stone is destroyed on its way: it is not counted.
  const auto flying = [&] {
    // Gathered once, before any stone is destroyed: the list of three keeps plain pointers, and
    // going through it later would read stones that are gone.
    std::vector<DrawnObject*> out;
    for (DrawnObject* object : stones)
      if (object->MatchState() == MatchStateID::ReservedForMatch) out.push_back(object);
    return out;
  }();
  ASSERT_EQ(flying.size(), 2u);
  // Destroyed after the check that two are in flight, so the loss falls on a stone already
  // reserved and not yet counted.
  engine.Destroy(&flying[1]->gameObject());
  // Twelve steps of 0.1, 1.2 in all, rather than one jump, so the remaining flight is carried
  // forward over several updates.
  for (int i = 0; i < 12; ++i) engine.Advance(0.1);
  const BeaconMissionTask& given = (*missions->GetMission(FeatureBeaconType::GrindingEvent)->Tasks)[1];
  // Two were sent, one was lost and one landed, so the task stands at 1 of 2. It still lacks a
  // stone and one is left in the camp, which is why the button comes back on.
  EXPECT_EQ(given.Progress, 1);
  EXPECT_EQ(log.Count("Beacons: GrindingEvent task Stone_1 1/2 given"), 1);
  EXPECT_EQ(row.AvailableInCamp()->size(), 1u) << "the landed stone is gone, the third stays";
  EXPECT_TRUE(row.GiveBtn.Get()->interactable()) << "on again once every flight has ended";
  MatchObjectDefinition::Definitions.Remove("Stone_1");
  registries.drawnObjectLists.Remove(stone);
}

}  // namespace
}  // namespace ashvale
