// The tower's screens over a fixture tower: the entry dialog's resume offer, play button and failed
// start, the leave dialog's texts, the first-time dialog's timeout, the loot widget and floor meter of
// a run without treasure rooms, the reward card's amount, and the camp's beacon and HUD button.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TreasureTowerTestSupport.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TermTable.h"
#include "features/beacons/BeaconDialogDefinitions.h"
#include "features/beacons/BeaconsLoadModule.h"
#include "features/treasure_tower/ui/Component_UGUI_ModalTreasureTowerEntry.h"
#include "features/treasure_tower/ui/Component_UGUI_TreasureTowerHudButton.h"
#include "features/treasure_tower/ui/TreasureTowerBeacon.h"
#include "features/treasure_tower/ui/TreasureTowerDialogs.h"
#include "features/treasure_tower/ui/TreasureTowerLootWidget.h"
#include "features/treasure_tower/ui/TreasureTowerProgressMeter.h"
#include "features/treasure_tower/ui/TreasureTowerRewardCard.h"
#include "features/treasure_tower/ui/TreasureTowerScreens.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "support/DialogScene.h"
#include "support/FileText.h"
#include "support/OwnSlot.h"
#include "support/TermsForTests.h"
#include "ui/scroll/QVScrollView.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale::treasure_tower_test {
namespace {

using Entry = Component_UGUI_ModalTreasureTowerEntry;
// Noon UTC, rounded from a round number: 1,800,000,000 % 86400 is 28,800, so midnight is
// 1,799,971,200 and noon 1,800,014,400. Starting half a day from either midnight means that adding
// 86400 crosses exactly one of them.
constexpr std::int64_t kNoon = 1'800'000'000 - (1'800'000'000 % 86400) + 43200;

// Puts the real screens and a real manager on top of the fixture world. The callbacks in ui
// capture this and read the members when called, so a test changes inCamp, held or victoryUp and
// the next render or frame sees it. Member order matters: scene needs engine, and manager and ui
// are destroyed before both.
class TowerScreens : public TowerFixture {
 protected:
  // Declared first, so it is constructed before the constructor body loads the terms and destroyed
  // after the other members of this class.
  testing_support::OwnTerms ownTerms;

  // The order counts. Terms come first because the screens' texts are compared in English, then
  // the clock and the values, because Started() runs the manager's Init over them. The templates
  // are registered last, once every callback in ui is set.
  TowerScreens() {
    (void)TermTable::LoadFromJson(testing_support::ReadFileText(std::string(ASHVALE_CONTENT_DIR) + "/Localization/terms.json"), "content");
    (void)TermTable::SetLanguage("en");
    platform::LocalizationRuntime::MarkInitialized();
    now = kNoon;
    // These keys are added beside the active flag and token settings that the base already put
    // into values. The threshold of 10 is the number the beacon test expects back.
    values["beacon"] = {{"Prefab", "TreasureTower_Beacon"}, {"DpThreshold", 10}};
    // Return floors 3 to 8 are the edges the resume offer test probes. Each of the two return
    // price lists has six entries, one for each floor from 3 to 8.
    values["continueRun"] = {{"baseGemCost", 10},       {"gemCostMultiplier", 2},
                             {"maxGemCost", 200},       {"returnMinFloor", 3},
                             {"returnMaxFloor", 8},     {"returnGemCosts", {15, 20, 25, 30, 35, 40}},
                             {"returnThenContinueBaseGemCosts", {15, 15, 15, 15, 15, 15}}};
    // A cooldown of 3 is what the resume offer prints as "No zomblins for 3 floors".
    values["data"] = {{"zomblinCooldown", 3}, {"tokensPerPlay", 1}, {"gemCostToPlay", 20}, {"eventDurationSecondsOverride", 0}};
    manager = Started();
    // Fetches the pointer at each call, so the screens hold no manager of their own. Tests replace
    // this callback on a beacon to show it another manager.
    ui.manager = [this] { return manager.get(); };
    ui.inCamp = [this] { return inCamp; };
    // Looks at the wallet alone, unlike the manager's own canAfford service, which also refuses
    // premium currency while purchases are not allowed. A currency not yet in held counts as 0.
    ui.canAfford = [this](CurrencyID c, std::int64_t amount) { return held[c] >= amount; };
    ui.currencyAmount = [this](CurrencyID c) { return held[c]; };
    ui.notEnoughGems = [this] { ++notEnoughGems; };
    ui.canMakePurchase = [] { return true; };
    ui.uiEvent = [this](const std::string& button, const std::string& screen) { uiEvents.push_back(button + "/" + screen); };
    ui.beaconFunnel = [this](const std::string&, const std::string& step, const std::string& type) {
      beaconFunnel.push_back(step + "/" + type);
    };
    ui.logError = [this](const std::string& line) { uiErrors.push_back(line); };
    ui.victoryOrTutorialShowing = [this] { return victoryUp; };
    ui.showUnlockTip = [this] { ++unlockTips; };
    BeaconsLoadModule::RegisterTemplates(engine, PlayedBoard());
    TreasureTowerScreens::RegisterTemplates(engine, ui);
  }

  // Goes through PopupManager by template name, as the game's buttons do, and hands back the
  // component once the dialog has settled. Tests check the result for null before using it.
  Entry* OpenEntry() {
    PopupManager::Show(std::string(Entry::kTemplateName), PopupAdditionMode::STACK);
    return testing_support::SettledDialog<Entry>();
  }
  // Advances in separate steps rather than one long one, so code that runs per frame gets each of
  // its turns. At the default step 30 frames are one second, so Frames(90) is 3 s.
  void Frames(int count, double dt = 1.0 / 30.0) {
    for (int i = 0; i < count; ++i) engine.Advance(dt);
  }
  static std::string Text(const platform::Handle<platform::TextLabel>& label) { return label ? label.Get()->text() : "<none>"; }
  static std::string State(const platform::Handle<StateSwitch>& states) { return states ? states.Get()->State() : "<none>"; }
  // False both for an unset handle and for an object hidden by itself or by a parent.
  static bool Shown(const platform::Handle<platform::GameObject>& object) { return object && object.Get()->activeInHierarchy(); }
  // An active run of the fixture's three default floors, the first `completed` of them behind.
  void ActiveRun(std::int32_t completed) {
    // A failed ASSERT leaves only this helper, not the test that called it. CompletedFloors is
    // then written directly without playing: 2 puts the player on floor 3, and values past the
    // run's three floors are fine for tests that need only the number.
    ASSERT_TRUE(manager->TryGenerateTreasureTowerRunInstance(false, std::nullopt));
    manager->GetActiveRunInstance()->CompletedFloors = completed;
  }

  platform::Engine engine;
  // Built from engine, which therefore has to be declared above it.
  testing_support::DialogScene scene{engine};
  std::unique_ptr<TreasureTowerManager> manager;
  TreasureTowerUI ui;
  bool inCamp = true;
  int notEnoughGems = 0;
  std::vector<std::string> uiEvents;
  std::vector<std::string> beaconFunnel;
  std::vector<std::string> uiErrors;
  bool victoryUp = false;
  int unlockTips = 0;
};

// Walks both edges of the allowed range from each side. The current floor is CompletedFloors + 1,
// so 1 completed gives floor 2 and no offer, while 2 completed gives floor 3 and the offer.
TEST_F(TowerScreens, TheResumeOfferShowsOnlyBetweenTheReturnFloors) {
  struct Case {
    const char* name;
    std::int32_t completed;  // -1: no run
    bool shown;
    const char* floorText;
  };
  const Case cases[] = {
      {"no run means floor 0", -1, false, ""},
      {"floor 2, below the lowest", 1, false, ""},
      {"floor 3, the lowest", 2, true, "Floor 3"},
      {"floor 8, the highest", 7, true, "Floor 8"},
      {"floor 9, above the highest", 8, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the run of the previous case, so that each case begins without one and the generated
    // run is its own.
    manager->SaveData()->ActiveRunInstance.reset();
    if (c.completed >= 0) ActiveRun(c.completed);
    Entry* entry = OpenEntry();
    ASSERT_NE(entry, nullptr) << testing_support::ShownDialogName();
    EXPECT_EQ(Shown(entry->ReturnToFloorObject), c.shown);
    if (c.shown) {
      EXPECT_EQ(Text(entry->ReturnFloorNumberLabel), c.floorText);
      EXPECT_EQ(Text(entry->ReturnNoZomblinsLabel), "No zomblins for 3 floors");
      // Compared with the manager's own price instead of a fixed number, so the check is that the
      // dialog and the charge agree.
      EXPECT_EQ(Text(entry->ReturnCostLabel), std::to_string(manager->GetPayToReEnterCost()));
    }
    // The next case opens the same template again, so this dialog is hidden and given two frames
    // to go first.
    entry->Hide();
    Frames(2);
  }
}

// Steps the play button through its three prices: gems when there is neither a free play nor a
// token, tokens when the wallet has them, and the free play ahead of both.
TEST_F(TowerScreens, TheFreePlayComingBackWhileTheCountdownShowsSwitchesThePlayButton) {
  manager->UseFreePlay();
  held[CurrencyID::TreasureTower_Token] = 0;
  Entry* entry = OpenEntry();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(State(entry->ButtonStateSwitch), "Gems");
  EXPECT_TRUE(Shown(entry->NextFreePlayObject));
  EXPECT_EQ(Text(entry->GemCostEnterLabel), std::to_string(manager->GetPayToPlayGemCost()));
  // The countdown text is read only after a frame has passed, because it is kept up to date by the
  // frames and not by opening the dialog.
  Frames(1);
  EXPECT_FALSE(Text(entry->NextPlayLabel).empty()) << "the seconds to the next free play";
  held[CurrencyID::TreasureTower_Token] = 5;
  // The wallet changed behind the dialog's back, so it is rendered by hand here. The free play
  // further down needs no such call.
  entry->Render();
  EXPECT_EQ(State(entry->ButtonStateSwitch), "Token");
  EXPECT_EQ(Text(entry->TokenCostLabel), std::to_string(manager->GetTokenCostToPlay()));
  // Midnight passes while the dialog is open.
  now += 86400;
  // One frame is enough for the open dialog to notice the new day. The wallet still holds 5
  // tokens, so this also shows that a free play goes before tokens.
  Frames(1);
  EXPECT_EQ(State(entry->ButtonStateSwitch), "FreePlay");
  EXPECT_FALSE(Shown(entry->NextFreePlayObject));
}

// With no bundle loaded the start has to wait for a download, which the fixture only records. That
// lets the test look at the loading state first and then answer the request itself.
TEST_F(TowerScreens, AFreePlayStartsTheRunAndAFailedStartShowsTheDownloadDialogAndTakesNothing) {
  loadedBundles.clear();
  Entry* entry = OpenEntry();
  ASSERT_NE(entry, nullptr);
  entry->BT_FreePlay();
  EXPECT_EQ(State(entry->LoadingStateSwitch), "Loading");
  ASSERT_EQ(bundleRequests.size(), 1u);
  // The answer is an optional error text: a string means the download failed. Everything checked
  // below follows from this one call, and the free play must not be spent before the bundle is
  // there.
  bundleRequests.front().second(std::string("the bundle is gone"));
  Frames(2);
  EXPECT_EQ(testing_support::ShownDialogName(), Entry::kDownloadRequiredTemplate);
  EXPECT_FALSE(PopupManager::IsShowing(Entry::kTemplateName));
  EXPECT_FALSE(manager->GetActiveRunInstance()) << "no run";
  EXPECT_TRUE(manager->HasFreePlayAvailable()) << "the free play is kept";
  EXPECT_TRUE(charges.empty());
  EXPECT_FALSE(sceneRequested);

  PopupManager::CloseAll();
  Frames(2);
  // With the bundle present the start needs no request, so the scene is asked for within the
  // button call and no frame has to pass. Only now is the free play used up.
  loadedBundles.insert("treasure_tower");
  entry = OpenEntry();
  ASSERT_NE(entry, nullptr);
  entry->BT_FreePlay();
  EXPECT_TRUE(sceneRequested);
  EXPECT_EQ(State(entry->LoadingStateSwitch), "Ready");
  EXPECT_TRUE(manager->GetActiveRunInstance());
  EXPECT_FALSE(manager->HasFreePlayAvailable());
}

// Uses a second manager with its own services, because the visibility callback has to be in place
// when a manager is built. The answer is "Popup" while the dialog is visible and "in_tt"
// otherwise.
TEST_F(TowerScreens, TheManagerTellsThePlayerOnTheEntryDialogFromOneInTheTower) {
  TreasureTowerServices services = Services();
  services.isEntryDialogVisible = [] { return Entry::IsVisible(); };
  const TreasureTowerManager watching(std::move(services));
  EXPECT_EQ(watching.GetActiveTTScreen(), "in_tt");
  ASSERT_NE(OpenEntry(), nullptr);
  EXPECT_TRUE(watching.IsInteractingWithTT());
  EXPECT_EQ(watching.GetActiveTTScreen(), "Popup");
  PopupManager::CloseAll();
  // A full second of frames, so that the closing dialog no longer counts as visible.
  Frames(30);
  EXPECT_FALSE(watching.IsInteractingWithTT());
  EXPECT_EQ(watching.GetActiveTTScreen(), "in_tt");
  // Services() leaves isEntryDialogVisible unset, so this covers a manager that has to answer
  // without the callback.
  EXPECT_EQ(TreasureTowerManager(Services()).GetActiveTTScreen(), "in_tt") << "without the dialog's flag";
}

// The wallet starts empty and the free play is spent, so neither button can be paid for. Each
// press calls notEnoughGems once, which makes 2, and the loading switch must be back at "Ready" so
// that the player can try again.
TEST_F(TowerScreens, APaidPlayWithoutTheTokensOrGemsOpensTheGemOfferAndStartsNothing) {
  manager->UseFreePlay();
  Entry* entry = OpenEntry();
  ASSERT_NE(entry, nullptr);
  entry->BT_PaidPlay();
  entry->BT_ResumePlay();
  EXPECT_EQ(notEnoughGems, 2);
  EXPECT_FALSE(sceneRequested);
  EXPECT_EQ(State(entry->LoadingStateSwitch), "Ready");
}

// Checks the choice of term on plain numbers, without an engine. A first number equal to the
// second picks the super treasure room, as in 3, 3, 6; a smaller first one picks the treasure
// room, as in 2, 4, 6. With -1 for the second, a smaller third number picks the grand prize, as in
// 4, -1, 2. The value is filled from 2 upwards, since the terms for 0 and 1 need no number.
TEST(TowerLeaveText, TheFloorsAheadChooseTheLeaveText) {
  struct Case {
    std::int32_t a, b, c;
    const char* term;
    const char* value;
  };
  const Case cases[] = {
      {-1, -1, 5, "Dialogs/TreasureTower_Dialogue_FloorsAwayGrandPrize", "5"},
      {-1, -1, 1, "Dialogs/TreasureTower_Dialogue_FloorAwayGrandPrize", ""},
      {-1, -1, -1, "Dialogs/TreasureTower_Dialogue_FloorAwayGrandPrize", ""},
      {4, -1, 2, "Dialogs/TreasureTower_Dialogue_FloorsAwayGrandPrize", "2"},
      {2, -1, 1, "Dialogs/TreasureTower_Dialogue_FloorAwayGrandPrize", ""},
      {1, 1, 6, "Dialogs/TreasureTower_Dialogue_FloorAwaySuperTreasureRoom", ""},
      {0, 0, 6, "Dialogs/TreasureTower_Dialogue_InSuperTreasureRoom", ""},
      {3, 3, 6, "Dialogs/TreasureTower_Dialogue_FloorsAwaySuperTreasureRoom", "3"},
      {1, 4, 6, "Dialogs/TreasureTower_Dialogue_FloorAwayTreasureRoom", ""},
      {0, 4, 6, "Dialogs/TreasureTower_Dialogue_InTreasureRoom", ""},
      {2, 4, 6, "Dialogs/TreasureTower_Dialogue_FloorsAwayTreasureRoom", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b) + " " + std::to_string(c.c));
    const TreasureTowerLeaveText text = LeaveTextFor(c.a, c.b, c.c);
    EXPECT_EQ(text.term, c.term);
    EXPECT_EQ(text.value, c.value);
  }
}

// Looks half a second before and after the limit, at 95 and 105 frames of 0.1 s, so the test does
// not hang on the exact frame of closing.
TEST_F(TowerScreens, TheFirstTimeDialogClosesItselfAfterTenSecondsOfFrames) {
  PopupManager::Show(std::make_shared<ModalTreasureTowerFTUEDefinition>(SaveData_TreasureTowerFTUEState::FTUE_States::Zomblin),
                     PopupAdditionMode::STACK);
  auto* ftue = testing_support::SettledDialog<Component_UGUI_ModalTreasureTowerFTUE>();
  ASSERT_NE(ftue, nullptr);
  EXPECT_EQ(State(ftue->ftueStateSwitch), "Zomblin");
  Frames(95, 0.1);
  EXPECT_TRUE(ftue->IsShowing()) << "9.5 s";
  Frames(10, 0.1);
  // Asks PopupManager by template name instead of using ftue, since the component may be gone once
  // its dialog has closed.
  EXPECT_FALSE(PopupManager::IsShowing(Component_UGUI_ModalTreasureTowerFTUE::kTemplateName)) << "10.5 s";
}

// Run_Main has three floors of type Default, so the loot list has nothing to show but the top
// floor. The run must be active before the widget's Init, which builds its rows from it.
TEST_F(TowerScreens, ARunWithoutTreasureRoomsListsOnlyTheTopFloorAndTheMeterEndsOneAboveTheLastFloor) {
  ActiveRun(0);
  platform::GameObject* widgetObject = engine.InstantiateTemplate(TreasureTowerLootWidget::kTemplateName);
  auto* widget = widgetObject->GetComponent<TreasureTowerLootWidget>();
  widget->Init();
  ASSERT_EQ(widget->Rows().size(), 1u);
  EXPECT_NE(dynamic_cast<const TreasureTowerLootWidgetTopFloorScrollViewElementData*>(widget->Rows().front().get()), nullptr);
  // A floor change has to work with the top floor as the only row. The row element is created by
  // hand afterwards and given the same data, so its label can be read without scrolling.
  widget->OnTransitionFloor();
  Frames(2);
  platform::GameObject* rowObject = engine.InstantiateTemplate(TreasureTowerLootWidgetTopFloorScrollViewElement::kTemplateName);
  auto* top = rowObject->GetComponent<TreasureTowerLootWidgetTopFloorScrollViewElement>();
  top->SetData(widget->Rows().front());
  EXPECT_EQ(Text(top->FloorLabel), "4") << "three floors, the top one above them";

  platform::GameObject* meterObject = engine.InstantiateTemplate(TreasureTowerProgressMeter::kTemplateName);
  auto* meter = meterObject->GetComponent<TreasureTowerProgressMeter>();
  meter->Init(manager->GetActiveRunConfig());
  ASSERT_EQ(meter->Floors().size(), 4u);
  // The map's keys count from 0 and FloorNumber from 1: three floors plus the top one give keys 0
  // to 3, and the last entry, key 3, is floor 4.
  const auto& last = *meter->Floors().rbegin();
  EXPECT_EQ(last.first, 3);
  EXPECT_EQ(last.second->FloorNumber, 4);
  EXPECT_EQ(last.second->FloorType, TreasureTowerFloorType::TopFloor);
  EXPECT_EQ(meter->Floors().at(0)->FloorType, TreasureTowerFloorType::Default);
  EXPECT_EQ(Text(meter->ProgressLabel), "Grand prize on floor 4");
  meter->SetFloor(7, true);
  // Floor 7 is outside the four floors, so the meter reports it and stays usable. Comparing the
  // whole list also proves that nothing earlier in the test logged an error through ui.
  EXPECT_EQ(uiErrors, std::vector<std::string>{"Cannot scroll to invalid floor number 7"});
}

// An amount of 1 leaves the counter off and 2 turns it on with "x2". The card looks up its reward
// by prefab name, so a definition is put into the shared registry first.
TEST_F(TowerScreens, ARewardCardShowsItsAmountFromTwoAndScalesInOncePerData) {
  definitions.insert("Dreamflower_1");
  auto definition = std::make_shared<MatchObjectDefinition>();
  definition->PrefabName = "Test_Card_Flower";
  MatchObjectDefinition::Definitions.Set("Test_Card_Flower", definition);
  struct Case {
    std::int32_t amount;
    const char* state;
    const char* label;
  };
  for (const Case c : {Case{1, "off", ""}, Case{2, "on", "x2"}}) {
    SCOPED_TRACE(c.amount);
    platform::GameObject* object = engine.InstantiateTemplate(TreasureTowerRewardCard::kTemplateName);
    auto* card = object->GetComponent<TreasureTowerRewardCard>();
    SaveData_TreasureTowerReward reward;
    reward.Prefab = "Test_Card_Flower";
    reward.Amount = c.amount;
    reward.Rarity = TreasureTowerRarity::Epic;
    auto data = std::make_shared<TreasureTowerRewardCardData>(reward, true);
    card->SetData(data);
    EXPECT_EQ(State(card->AmountStateSwitch), c.state);
    // In the case with an amount of 1 the counter is off, so its label is not compared.
    if (*c.label) EXPECT_EQ(Text(card->AmountLabel), c.label);
    EXPECT_EQ(State(card->RarityStateSwitch), "Epic");
    // SetData clears the flag on the data object itself, not on the card. A card that gets the
    // same data again, as happens when a list reuses its elements, therefore does not animate
    // twice.
    EXPECT_FALSE(data->DoScaleIn) << "the appear animation plays once";
    EXPECT_FALSE(data->Equals(TreasureTowerRewardCardData(reward, true))) << "another data object is another card";
  }
  // Definitions is static and outlives the test, so the entry is taken out again to keep it from
  // other tests in the same process.
  MatchObjectDefinition::Definitions.Remove("Test_Card_Flower");
}

// Taps one beacon in three situations: locked, unlocked with a manager that was not started, and
// ready. Only the first and last open a dialog and send a funnel step.
TEST_F(TowerScreens, TheBeaconsTapOpensTheUnlockDialogWhileLockedAndOnlyReportsWhileTheTowerIsNotReady) {
  FeatureBeaconServices beacons;
  // A power of 4 lies below the threshold of 10 that the beacon reads from the tower's values.
  beacons.campDragonPower = [] { return 4; };
  const testing_support::OwnSlot<FeatureBeaconServices> ownBeaconServices(beacons);
  platform::GameObject* object = engine.CreateGameObject("Beacon");
  auto* beacon = object->AddComponent<TreasureTowerBeacon>();
  beacon->UI = ui;
  manager->SaveData()->HasUnlocked = false;
  // The record the camp's list carried is replaced by the tower's own.
  beacon->SetData(FeatureBeaconExperiment{});
  // The record passed in was empty, so the 10 can only come from DpThreshold in the fixture's
  // values.
  EXPECT_EQ(beacon->FeatureDPThreshold(), 10);
  beacon->OnTap();
  auto* unlock = testing_support::SettledDialog();
  ASSERT_NE(unlock, nullptr);
  EXPECT_EQ(testing_support::ShownDialogName(), TreasureTowerBeacon::kUnlockDialog);
  const auto definition = std::dynamic_pointer_cast<UnlockDPFeatureDefinition>(PopupManager::CurrentDefinition());
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->DP, 10) << "the threshold of the tower's beacon record";
  EXPECT_EQ(beaconFunnel, std::vector<std::string>{"locked/beacon"});
  PopupManager::CloseAll();
  Frames(2);

  // Unlocked, but the manager has not started: only the UI event.
  TreasureTowerManager idle(Services());
  // Init is not called on this manager, so it has no record of its own and is given one by hand to
  // be marked as unlocked.
  idle.SetSaveData(std::make_shared<SaveData_TreasureTower>());
  idle.SaveData()->HasUnlocked = true;
  // The callback refers to a local manager. It is replaced further down, while idle still exists.
  beacon->UI.manager = [&idle] { return &idle; };
  uiEvents.clear();
  beaconFunnel.clear();
  beacon->OnTap();
  Frames(2);
  EXPECT_EQ(uiEvents, std::vector<std::string>{"treasure_tower_beacon/BeaconUI"});
  EXPECT_TRUE(beaconFunnel.empty());
  EXPECT_EQ(testing_support::ShownDialogName(), "");

  // Ready: the entry dialog.
  manager->SaveData()->HasUnlocked = true;
  // Back to the started manager. The funnel list was cleared before the idle tap, which added
  // nothing, so it must now hold the single click.
  beacon->UI.manager = [this] { return manager.get(); };
  beacon->OnTap();
  EXPECT_EQ(testing_support::SettledDialogName(), Entry::kTemplateName);
  EXPECT_EQ(beaconFunnel, std::vector<std::string>{"click/beacon"});
}

// Follows the beacon through its regular checks. A free play wins over tokens, and tokens win over
// waiting for the next free play.
TEST_F(TowerScreens, TheBeaconsLookFollowsThePlayItWaitsForAndItsUnlockTipWaitsForTheVictoryScreen) {
  manager->SaveData()->HasUnlocked = true;
  // The beacon's looks without its board object.
  platform::GameObject* object = engine.CreateGameObject("Beacon");
  auto* beacon = object->AddComponent<TreasureTowerBeacon>();
  beacon->UI = ui;
  // The object is a bare one and not made from a template, so the switch is built here. Its state
  // names have to match those the beacon sets.
  beacon->NotificationStates =
      template_pieces::EngineStateSwitch(*object, "NotificationStates", {"None", "WaitingForFreePlay", "HasCurrency", "HasFreePlay"});
  Frames(2);
  EXPECT_EQ(State(beacon->NotificationStates), "HasFreePlay");
  manager->UseFreePlay();
  held[CurrencyID::TreasureTower_Token] = 5;
  // The look is refreshed at intervals and not on every frame; 40 frames, about 1.3 s, are enough
  // to include the next check.
  Frames(40);
  EXPECT_EQ(State(beacon->NotificationStates), "HasCurrency");
  held[CurrencyID::TreasureTower_Token] = 0;
  Frames(40);
  EXPECT_EQ(State(beacon->NotificationStates), "WaitingForFreePlay");

  // The unlock tip: a second after the celebration, and not while the victory screen is up.
  victoryUp = true;
  beacon->OnUnlockAnimationCompleted();
  // Three seconds are well past the one-second delay, so a count of 0 shows that the victory
  // screen holds the tip back and not the timer.
  Frames(90);
  EXPECT_EQ(unlockTips, 0) << "3 s under the victory screen";
  victoryUp = false;
  // After the victory screen goes, 1.5 s leave room for a wait of one second. The 3 s after that
  // show that the tip does not repeat.
  Frames(45);
  EXPECT_EQ(unlockTips, 1);
  Frames(90);
  EXPECT_EQ(unlockTips, 1) << "once";

  // The tower switched off: the look says nothing and the checks stop.
  TreasureTowerManager off(Services());
  // This manager was neither started nor given a record, so the beacon sees a tower that is off.
  beacon->UI.manager = [&off] { return &off; };
  Frames(40);
  EXPECT_EQ(State(beacon->NotificationStates), "None");
  EXPECT_FALSE(beacon->enabled());
  beacon->UI.manager = [this] { return manager.get(); };
  // The beacon disabled itself at the last check, and a disabled component gets no updates.
  // Bringing back a working manager is therefore not enough to change its look.
  Frames(40);
  EXPECT_EQ(State(beacon->NotificationStates), "None") << "no check until it is switched on again";
}

// Renders the button by hand after each change and counts what it reports. Drawing the same state
// twice must not report twice, but a change from the free play to tokens is a new report.
TEST_F(TowerScreens, TheHudButtonShowsOnlyInTheCampDoesNothingUnderADialogAndReportsEachKindOnce) {
  manager->SaveData()->HasUnlocked = true;
  platform::GameObject* object = engine.InstantiateTemplate(Component_UGUI_TreasureTowerHudButton::kTemplateName);
  auto* button = object->GetComponent<Component_UGUI_TreasureTowerHudButton>();
  ASSERT_NE(button, nullptr);
  // Counts in the manager's funnel events, not in ui's lists, and filters by step and source so
  // that other steps do not disturb the number.
  const auto visibleEvents = [this] {
    int count = 0;
    for (const TreasureTowerFunnelValues& v : funnelEvents)
      if (v.step == TreasureTowerFunnelEventSteps::visible && v.source == TreasureTowerFunnelEventSource::hud_icon) ++count;
    return count;
  };
  // Outside the camp: hidden, and a tap only reports itself.
  inCamp = false;
  button->Render();
  EXPECT_FALSE(Shown(button->content));
  button->BT_OnButtonClicked();
  Frames(2);
  EXPECT_EQ(uiEvents, std::vector<std::string>{"treasure_tower_hud_icon/HUD"});
  EXPECT_EQ(testing_support::ShownDialogName(), "");

  inCamp = true;
  button->Render();
  EXPECT_TRUE(Shown(button->content));
  EXPECT_EQ(State(button->stateSwitch), "FreePlay");
  button->Render();
  EXPECT_EQ(visibleEvents(), 1) << "the free-play kind once";
  manager->UseFreePlay();
  held[CurrencyID::TreasureTower_Token] = 5;
  button->Render();
  EXPECT_EQ(State(button->stateSwitch), "HasTokens");
  EXPECT_EQ(Text(button->tokenLabel), "5");
  button->Render();
  EXPECT_EQ(visibleEvents(), 2) << "the tokens kind once";

  // Another dialog on screen: the tap does nothing at all.
  PopupManager::Show(std::make_shared<ModalTreasureTowerItemInfoPopupDefinition>("Dreamflower_1", 1), PopupAdditionMode::STACK);
  ASSERT_NE(testing_support::SettledDialog(), nullptr);
  // Removes the event of the tap outside the camp, so an empty list below means that the tap under
  // the dialog was not even reported.
  uiEvents.clear();
  button->BT_OnButtonClicked();
  Frames(2);
  EXPECT_TRUE(uiEvents.empty());
  EXPECT_EQ(testing_support::ShownDialogName(), ModalTreasureTowerItemInfoPopupDefinition::kTemplateName);
  PopupManager::CloseAll();
  Frames(2);
  // The same tap with the item dialog closed opens the entry dialog, which shows that only the
  // other dialog had blocked it.
  button->BT_OnButtonClicked();
  EXPECT_EQ(testing_support::SettledDialogName(), Entry::kTemplateName);
}

// The opening code, such as [ffcc00], becomes a bold tag and [-] closes it, so the colour itself
// is dropped. Text without codes comes back unchanged.
TEST(TowerItemInfo, TheOlderToolkitsColourCodesBecomeBold) {
  EXPECT_EQ(Component_UGUI_ModalTreasureTowerItemInfoPopup::ColourCodesToBold("Merge [ffcc00]three[-] flowers"),
            "Merge <b>three</b> flowers");
  EXPECT_EQ(Component_UGUI_ModalTreasureTowerItemInfoPopup::ColourCodesToBold("plain"), "plain");
}

}  // namespace
}  // namespace ashvale::treasure_tower_test
