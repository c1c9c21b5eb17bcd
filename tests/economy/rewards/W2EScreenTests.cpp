/*
 * These tests drive the reward screens on a live engine: a toggler that switches an object between
 * two looks, and a dialog with a video half and a purchase half. Sheets loaded in the fixture
 * decide what each place may offer. The tests then raise events on the bus or tap the dialog and
 * check the look, the widgets, the held currency and the reports collected in the funnel. Each
 * test gets its own engine and dialog scene, made after the base fixture is up and dropped before
 * it goes down.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RewardsTestSupport.h"
#include "economy/rewards/Component_UGUI_ModalDialogW2EOrPurchase.h"
#include "economy/rewards/Component_W2E_Toggler.h"
#include "platform/engine/Engine.h"
#include "save/records/SaveData_PlayerData.h"
#include "support/DialogScene.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale::rewards_test {
namespace {

using Feature = W2EManager::Feature;
using Dialog = Component_UGUI_ModalDialogW2EOrPurchase;

class W2EScreenTest : public RewardsFixture {
 protected:
  void SetUp() override {
    RewardsFixture::SetUp();
    engine = std::make_unique<platform::Engine>();
    dialogs = std::make_unique<testing_support::DialogScene>(*engine);
    Dialog::RegisterTemplate(*engine);
    // The real popup queue for the dialog.
    rewardServices->showPopup = nullptr;

    // Quest skip at most 10 gems; the refill place without limits.
    const auto rates = Sheet({{"Capped", "0", "-1", "0", "10"}, {"Open", "0", "-1", "0", "0"}});
    // The second column names the rate row, so quest skip and chest room share the cap of 10 while
    // the refill uses the open one. The fifth is the type that later shows up in the visible
    // reports, such as "quest_skip".
    const auto features = Sheet({{"QuestSkip", "Capped", "", "", "quest_skip", ""},
                                 {"ChestRoom", "Capped", "", "", "chest_room", ""},
                                 {"RefillRenewableCurrency", "Open", "", "", "refill", ""}});
    w2e.LoadRateConfigs(&rates);
    w2e.LoadFeatures(&features);
    w2e.Init();
  }
  // Reverse order of SetUp: the dialog scene was built on the engine, so it has to go while the
  // engine still exists.
  void TearDown() override {
    dialogs.reset();
    engine.reset();
    RewardsFixture::TearDown();
  }

  // Each call makes a new object with a switch of its own, so two togglers in one test cannot
  // disturb each other. The engine owns the object and the returned pointer lasts no longer than
  // it. The caller still has to call Init, which brings the price and the choice to report.
  Component_W2E_Toggler* Toggler(Feature feature) {
    platform::GameObject* object = engine->CreateGameObject("Offer");
    auto* toggler = object->AddComponent<Component_W2E_Toggler>();
    toggler->Manager = [this] { return &w2e; };
    toggler->Feature = feature;
    // The two looks, each one object.
    auto* looks = object->AddComponent<StateSwitch>();
    looks->States = {
        StateSwitch::StateContainer{Component_W2E_Toggler::kAvailable,
                                    {platform::Handle<platform::GameObject>(engine->CreateGameObject("Video"))}},
        StateSwitch::StateContainer{Component_W2E_Toggler::kUnavailable,
                                    {platform::Handle<platform::GameObject>(engine->CreateGameObject("Plain"))}}};
    toggler->StateSwitch = looks;
    return toggler;
  }

  Dialog* OpenDialog() { return testing_support::SettledDialog<Dialog>(); }

  // Keeps the order of sending and leaves out the other funnel steps, so a test can compare the
  // whole list or just its growth.
  std::vector<std::string> VisibleReports() const {
    std::vector<std::string> types;
    for (const FunnelEvent& event : funnel)
      if (event.step == "visible") types.push_back(event.type);
    return types;
  }

  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<testing_support::DialogScene> dialogs;
};

TEST_F(W2EScreenTest, TheToggleShowsTheOfferByPriceAndReportsItOncePerTurnToAvailable) {
  Component_W2E_Toggler* toggler = Toggler(Feature::QuestSkip);
  // The lambda holds this variable by reference, so a later change is seen at the next render.
  // With the cap of 10, a price of 11 is over it and 10 is still within.
  int price = 11;
  toggler->Init([&price] { return price; }, true);
  EXPECT_EQ(toggler->StateSwitch->State(), "Unavailable");
  EXPECT_TRUE(VisibleReports().empty());

  price = 10;
  bus.RaiseEvent(SystemEventType::OnW2EStateChanged);
  DeliverEvents();
  EXPECT_EQ(toggler->StateSwitch->State(), "Available");
  EXPECT_EQ(VisibleReports(), (std::vector<std::string>{"quest_skip"}));

  // Still available: no second report; a new Init starts from not available and reports again.
  bus.RaiseEvent(SystemEventType::OnW2EStateChanged);
  DeliverEvents();
  EXPECT_EQ(VisibleReports().size(), 1u);
  toggler->Init([&price] { return price; }, true);
  EXPECT_EQ(VisibleReports().size(), 2u);

  // Without a price function the price is 0, under any gem cap.
  Component_W2E_Toggler* plain = Toggler(Feature::QuestSkip);
  plain->Init(nullptr, false);
  EXPECT_EQ(plain->StateSwitch->State(), "Available");
  EXPECT_EQ(VisibleReports().size(), 2u);  // not asked to report
}

TEST_F(W2EScreenTest, TheToggleRendersOnlyForItsOwnPlaceAndStopsListeningWhenDestroyed) {
  Component_W2E_Toggler* toggler = Toggler(Feature::QuestSkip);
  toggler->Init(nullptr, false);
  // Set to a look of its own: a render would put it back to "Available".
  toggler->StateSwitch->SetState("Marker");
  // The event carries the place it is about. This one names the chest room, so the quest skip
  // toggler must leave the marker alone.
  bus.RaiseEvent(SystemEventType::OnW2EFeatureStateChanged, BoxedValue::Box(Feature::ChestRoom));
  DeliverEvents();
  EXPECT_EQ(toggler->StateSwitch->State(), "Marker");
  inCamp = false;  // quest skip is off away from the camp
  bus.RaiseEvent(SystemEventType::OnW2EFeatureStateChanged, BoxedValue::Box(Feature::QuestSkip));
  DeliverEvents();
  EXPECT_EQ(toggler->StateSwitch->State(), "Unavailable");

  // Only the difference counts, as other parts of the fixture may listen to the same event.
  const std::size_t listeners = bus.ListenerCount(SystemEventType::OnW2EStateChanged);
  engine->DestroyImmediate(&toggler->gameObject());
  EXPECT_EQ(bus.ListenerCount(SystemEventType::OnW2EStateChanged), listeners - 1);
}

TEST_F(W2EScreenTest, TheDialogShowsItsHalvesRunsItsCallsAndHides) {
  auto definition = std::make_shared<Dialog::ModalDefinition>();
  definition->W2E = &w2e;
  definition->W2EEnabled = true;
  definition->HeaderText = "Refill";
  definition->W2EHeaderText = "Watch for 5";
  definition->PurchaseHeaderText = "Buy";
  definition->PurchaseCost = 12;
  int watched = 0;
  definition->W2ECallback = [&watched] { ++watched; };
  PopupManager::Show(definition, PopupAdditionMode::STACK);
  Dialog* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->widgets().W2EContainer->activeSelf());
  EXPECT_TRUE(dialog->widgets().PurchaseContainer->activeSelf());
  EXPECT_EQ(dialog->widgets().HeaderText->text(), "Refill");
  EXPECT_EQ(dialog->widgets().W2EHeaderText->text(), "Watch for 5");
  EXPECT_EQ(dialog->widgets().PurchaseButtonText->text(), "12");
  EXPECT_EQ(VisibleReports(), (std::vector<std::string>{"refill"}));
  // One tap does two things: it runs the callback once and closes the dialog.
  dialog->BT_W2ETapped();
  EXPECT_EQ(watched, 1);
  EXPECT_FALSE(dialog->IsShowing());
  // Lets one frame pass after the dialog has hidden, before the next one is queued.
  engine->Advance(1.0 / 60.0);

  // Only the purchase half, nothing reported.
  auto purchaseOnly = std::make_shared<Dialog::ModalDefinition>();
  // A definition left at its defaults has no video half. The report count therefore stays at the 1
  // left by the first dialog.
  PopupManager::Show(purchaseOnly, PopupAdditionMode::STACK);
  dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->widgets().W2EContainer->activeSelf());
  EXPECT_TRUE(dialog->widgets().PurchaseContainer->activeSelf());
  EXPECT_EQ(VisibleReports().size(), 1u);
  dialog->BT_CloseButtonTapped();
  EXPECT_FALSE(dialog->IsShowing());
  engine->Advance(1.0 / 60.0);

  // A definition of another class is dropped by the queue.
  PopupManager::Show(std::make_shared<ModalDialogDefinition>(Dialog::ModalDefinition::kTemplateName),
                     PopupAdditionMode::STACK);
  engine->Advance(1.0 / 60.0);
  EXPECT_EQ(OpenDialog(), nullptr);
}

TEST_F(W2EScreenTest, TheRefillDialogStartsTheVideoAndTheCompletedVideoRefills) {
  // Mission energy at 4 of 10, refilled by video.
  sheets[RenewableCurrencyManager::kDataSheetName] =
      std::make_shared<ExcelTextDataObject>(Sheet({{"DragonMission_Energy", "10", "15", "4", "600", "1", "Full", "0",
                                                    "Full", "0", "5", "900", "", "", "", "", "", ""}}));
  renewables.Init();
  renewables.OnLoad(SaveData_PlayerData{});
  // The record loaded above is empty, so the 4 comes from the sheet row. The refill below is
  // measured against it.
  ASSERT_EQ(Held(CurrencyID::DragonMission_Energy), 4);
  int started = 0;
  renewables.ShowRefillCurrencyPopup(
      CurrencyID::DragonMission_Energy, [&started] { ++started; }, nullptr);
  Dialog* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->widgets().W2EContainer->activeSelf());
  dialog->BT_W2ETapped();
  EXPECT_EQ(started, 1);  // when the video starts
  // Starting the video gives nothing yet. Only its completion fills the energy, from 4 up to the
  // full 10.
  EXPECT_EQ(Held(CurrencyID::DragonMission_Energy), 4);
  ads.CompleteAll();
  EXPECT_EQ(Held(CurrencyID::DragonMission_Energy), 10);
}

}  // namespace
}  // namespace ashvale::rewards_test
