/*
 * Drives the chest room dialog, the purchase confirmation and the entry button against the real
 * manager, and checks what their widgets show and what a press causes. A test fills the slots,
 * opens a dialog through PopupManager and then presses items or moves the clock. Time that passes
 * reaches the widgets with the next Frame, while a press takes effect at once. Gem purchases and
 * the confirmation also depend on the faked daily counter, whose reply a test gives by calling
 * Answer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ChestsTestSupport.h"
#include "core/CurrencyID.h"
#include "economy/Currencies.h"
#include "game/chests/Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem.h"
#include "game/chests/Component_NGUI_VictoryChestsEntryButton.h"
#include "game/chests/Component_UGUI_ModalVictoryChestRoom.h"
#include "platform/engine/GameObject.h"
#include "support/DialogScene.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale::chests_test {
namespace {

using ItemState = VictoryChestStateID;
using Confirmation = Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem;

// Looks at the object's own active flag, not at its parents', and treats a handle without an
// object as hidden.
bool Shown(const platform::Handle<platform::GameObject>& widget) {
  return widget.Get() && widget.Get()->activeSelf();
}
bool Shown(const platform::Handle<platform::TextLabel>& label) {
  return label.Get() && label.Get()->gameObject().activeSelf();
}
// A missing label reads as an empty text, so comparing with "" does not prove that the label
// exists.
std::string Text(const platform::Handle<platform::TextLabel>& label) {
  return label.Get() ? label.Get()->text() : "";
}

class VictoryChestScreenTest : public ChestFixture {
 protected:
  std::unique_ptr<testing_support::DialogScene> dialogs;
  void SetUp() override {
    ChestFixture::SetUp();
    // The dialog scene is built on the engine, so the base SetUp has to run first. The templates
    // below must be registered before a test shows a dialog or creates the button by template
    // name.
    dialogs = std::make_unique<testing_support::DialogScene>(*engine);
    DefineChest("Chest_Hour", 3600.0f, 30);
    DefineChest("Chest_Day", 86400.0f, 90);
    Component_UGUI_ModalVictoryChestRoom::RegisterTemplate(*engine);
    Confirmation::RegisterTemplate(*engine);
    Component_NGUI_VictoryChestsEntryButton::RegisterTemplate(*engine);
    Hold(CurrencyID::Premium, 100);
  }
  void TearDown() override {
    // Teardown runs in reverse: the dialogs close while their scene still exists, and the scene
    // goes before the base class takes down the engine it refers to.
    PopupManager::CloseAll();
    dialogs.reset();
    ChestFixture::TearDown();
  }

  Component_UGUI_ModalVictoryChestRoom* OpenRoom() {
    PopupManager::Show(std::make_shared<ModalDialogDefinition>(Component_UGUI_ModalVictoryChestRoom::kTemplateName),
                       PopupAdditionMode::STACK);
    return Top<Component_UGUI_ModalVictoryChestRoom>();
  }
  template <class T>
  T* Top() {
    return testing_support::SettledDialog<T>();
  }
  static ItemState StateOf(Component_UGUI_ModalVictoryChestRoom& room, int slot) {
    // The handle is dereferenced without a check, so the room must be open and the slot must be
    // one of its three items.
    return room.chestItems[static_cast<std::size_t>(slot)].Get()->State();
  }
  static VictoryChestRoomChestItem& Item(Component_UGUI_ModalVictoryChestRoom& room, int slot) {
    return *room.chestItems[static_cast<std::size_t>(slot)].Get();
  }
};

TEST_F(VictoryChestScreenTest, TheRoomShowsEachSlotsStateWithItsWidgets) {
  VictoryChestManager::AddNewChestToInventory("Chest_Hour");
  VictoryChestManager::AddNewChestToInventory("Chest_Day");
  Component_UGUI_ModalVictoryChestRoom* room = OpenRoom();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(StateOf(*room, 0), ItemState::StartUnlock);
  EXPECT_EQ(StateOf(*room, 1), ItemState::StartUnlock) << "two locked and none unlocking";
  EXPECT_EQ(StateOf(*room, 2), ItemState::Empty);
  const VictoryChestItemWidgets& locked = Item(*room, 0).Widgets();
  EXPECT_EQ(Text(locked.labelProgressBar), "1 h 0 min 0 s") << "the full unlock time";
  EXPECT_TRUE(Shown(locked.buttonStartUnlocking));
  EXPECT_FALSE(Shown(locked.buttonBuy));
  EXPECT_EQ(Item(*room, 0).ShownChest(), "Chest_Hour");
  const VictoryChestItemWidgets& empty = Item(*room, 2).Widgets();
  EXPECT_TRUE(Shown(empty.labelEmpty));
  EXPECT_TRUE(Shown(empty.labelFindChestsInLevelsToUnlock));
  EXPECT_FALSE(Shown(empty.drawnObjectIcon));

  // Pressing an item in StartUnlock starts the unlocking directly, without a confirmation. The
  // second chest was startable until now and changes its state because of this press alone.
  Item(*room, 0).ChestPressed();
  EXPECT_EQ(StateOf(*room, 0), ItemState::OpenNow);
  EXPECT_EQ(StateOf(*room, 1), ItemState::CannotUnlock) << "the room refreshed on the change";
  const VictoryChestItemWidgets& unlocking = Item(*room, 0).Widgets();
  EXPECT_TRUE(Shown(unlocking.buttonBuy));
  EXPECT_TRUE(Shown(unlocking.gem));
  EXPECT_EQ(Text(unlocking.labelGemCost), "30");
  EXPECT_TRUE(Shown(Item(*room, 1).Widgets().labelOtherUnlockInProgress));
  EXPECT_EQ(sounds, (std::vector<SoundClipId>{SoundClipId::SFX_VictoryChest_TapUnlock}));

  Step(1800);
  Frame();
  EXPECT_EQ(Text(unlocking.labelProgressBar), "30 min 0 s");
  // Half of the 3,600 s has passed, yet the slider stands at 0.51, so its value is not the bare
  // share of time.
  EXPECT_FLOAT_EQ(unlocking.slider.Get()->value(), 0.51f);
  EXPECT_EQ(Item(*room, 0).SliderFillArea(), unlocking.progressBarUnlocking.Get());
}

TEST_F(VictoryChestScreenTest, AChestTurningReadyWhileTheRoomIsOpenSwitchesInThatFrameAndRefreshesOnce) {
  VictoryChestManager::AddNewChestToInventory("Chest_Hour");
  VictoryChestManager::AddNewChestToInventory("Chest_Day");
  VictoryChestManager::StartUnlocking(0);
  Component_UGUI_ModalVictoryChestRoom* room = OpenRoom();
  ASSERT_EQ(StateOf(*room, 1), ItemState::CannotUnlock);
  // This frame runs before the count is taken, so an update caused by opening the room is not
  // mistaken for the one under test.
  Frame();
  const int before = updates;
  Step(3600);
  // Moving the clock changes no widget by itself; the open room notices the ready chest in this
  // frame and refreshes the other item along with it.
  Frame();
  EXPECT_EQ(StateOf(*room, 0), ItemState::Ready);
  EXPECT_EQ(StateOf(*room, 1), ItemState::StartUnlock) << "the other chest may start now";
  EXPECT_EQ(updates, before + 1);
  EXPECT_EQ(Text(Item(*room, 0).Widgets().labelProgressBar), "Ready!");
  EXPECT_TRUE(Shown(Item(*room, 0).Widgets().buttonCollect));
  // The switch to ready must be announced once, not again in later frames while the chest waits to
  // be collected.
  Frame();
  EXPECT_EQ(updates, before + 1);

  saves.clear();
  // The same press that started a locked chest now delivers a ready one, free and with a single
  // save.
  Item(*room, 0).ChestPressed();
  EXPECT_EQ(StateOf(*room, 0), ItemState::Empty);
  EXPECT_FALSE(SlotAt(0).IsNotEmpty());
  EXPECT_EQ(saves.size(), 1u);
  EXPECT_EQ(sounds.back(), SoundClipId::SFX_VictoryChest_TapCollect);
  EXPECT_EQ(reports.back().step, "collected");
}

TEST_F(VictoryChestScreenTest, TheVideoOfferShowsWhatItWouldTakeOffAndIsReportedVisibleOnce) {
  const auto rates = rewards_test::Sheet({{"Rate", "0", "-1", "0", "0"}});
  const auto times = rewards_test::Sheet({{"Times", "0", "25"}});
  const auto features = rewards_test::Sheet({{"ChestRoom", "Rate", "", "Times", "chest_room", "Room"}});
  w2e.LoadRateConfigs(&rates);
  w2e.LoadTimeDiscountConfigs(&times);
  w2e.LoadFeatures(&features);
  w2e.Init();
  VictoryChestManager::AddNewChestToInventory("Chest_Hour");
  VictoryChestManager::AddNewChestToInventory("Chest_Day");
  VictoryChestManager::StartUnlocking(0);
  Component_UGUI_ModalVictoryChestRoom* room = OpenRoom();
  EXPECT_TRUE(Shown(Item(*room, 0).Widgets().w2eContainer));
  // 25 % of the 3,600 s left is 900 s, shown as 15 min 0 s.
  EXPECT_EQ(Text(Item(*room, 0).Widgets().w2eLabel), "-15 min 0 s");
  EXPECT_FALSE(Shown(Item(*room, 1).Widgets().w2eContainer)) << "a locked chest has no video";
  // Redrawing the items goes through the offer a second time, and the count below proves that it
  // is not reported as visible again.
  room->RefreshChests();
  int visible = 0;
  for (const auto& event : funnel) visible += event.step == "visible" ? 1 : 0;
  EXPECT_EQ(visible, 1);
  Item(*room, 0).OnW2EPressed();
  ads.CompleteAll();
  EXPECT_EQ(SlotAt(0).TimeToUnlockInSeconds(), 2700);
}

TEST_F(VictoryChestScreenTest, TheConfirmationWaitsForTheCounterAndABusyServiceMakesPressesDoNothing) {
  VictoryChestManager::AddNewChestToInventory("Chest_Hour");
  VictoryChestManager::AddNewChestToInventory("Chest_Day");
  VictoryChestManager::StartUnlocking(0);
  Component_UGUI_ModalVictoryChestRoom* room = OpenRoom();
  // While the limits service is busy, the press is dropped rather than queued: no request is sent,
  // and the chest needs a second press afterwards.
  limits.busy = true;
  Item(*room, 1).ChestPressed();
  EXPECT_TRUE(limits.requests.empty());
  limits.busy = false;
  // Slot 0 is unlocking, so this press cannot start slot 1 and asks for the daily counter instead.
  // The confirmation appears after the answer, because its label shows the counter's 3 of 50.
  Item(*room, 1).ChestPressed();
  ASSERT_EQ(limits.requests.size(), 1u);
  EXPECT_EQ(limits.requests[0].kind, "get");
  EXPECT_EQ(limits.requests[0].key, "VictoryChests");
  limits.Answer(3, 50, "ok");
  Confirmation* confirmation = Top<Confirmation>();
  ASSERT_NE(confirmation, nullptr);
  EXPECT_EQ(confirmation->ChestIndex(), 1);
  EXPECT_EQ(confirmation->State(), Confirmation::ShownState::Locked);
  EXPECT_EQ(Text(confirmation->widgets().labelGemCost), "90");
  EXPECT_EQ(Text(confirmation->widgets().labelOpenNow), " 每日上限 3/50");
  EXPECT_EQ(Text(confirmation->widgets().labelCollectButton), "Collect");
}

TEST_F(VictoryChestScreenTest, AGemPurchaseIsCheckedAgainstTheWalletBeforeTheDailyCounterIsSpent) {
  VictoryChestManager::AddNewChestToInventory("Chest_Day");
  struct Case {
    const char* what;
    std::int64_t gems;
    const char* status;
    bool counted;
    bool delivered;
  };
  // The order matters: the first two cases leave the chest in slot 0 for the next turn, and the
  // last one empties it. 89 gems is one short of the price of 90. In the refused case the counter
  // is asked, but neither the gems nor the chest move.
  for (const Case& c : {Case{"too few gems", 89, "ok", false, false}, Case{"refused", 100, "failure", true, false},
                        Case{"allowed", 100, "ok", true, true}}) {
    SCOPED_TRACE(c.what);
    Hold(CurrencyID::Premium, c.gems);
    limits.requests.clear();
    limitEvents.clear();
    notEnoughGems = 0;
    saves.clear();
    // The dialog closes in each turn, so every case shows a new definition.
    auto definition = std::make_shared<PurchaseConfirmationDefinition>();
    definition->ChestId = 0;
    definition->CanBuy = true;
    PopupManager::Show(definition, PopupAdditionMode::STACK);
    Confirmation* confirmation = Top<Confirmation>();
    ASSERT_NE(confirmation, nullptr);
    confirmation->ButtonPressed();
    // The dialogs are gone before the counter has answered, so the purchase is finished without
    // the confirmation on screen.
    EXPECT_TRUE(testing_support::ShownDialog() == nullptr) << "every dialog closes";
    if (!c.counted) {
      EXPECT_TRUE(limits.requests.empty()) << "the counter is left alone";
      EXPECT_EQ(notEnoughGems, 1);
    } else {
      ASSERT_EQ(limits.requests.size(), 1u);
      EXPECT_EQ(limits.requests[0].kind, "inc");
      limits.Answer(4, 50, c.status);
      // The event carries what is left of the limit: 50 - 4 = 46.
      EXPECT_EQ(limitEvents, (std::vector<std::string>{std::string("VictoryChests 46 ") + c.status}));
    }
    EXPECT_EQ(SlotAt(0).IsNotEmpty(), !c.delivered);
    EXPECT_EQ(Held(CurrencyID::Premium), c.delivered ? c.gems - 90 : c.gems);
    EXPECT_EQ(saves.size(), c.delivered ? 1u : 0u);
    Frame();
  }
  // The chest was never started, so the whole 86,400 s count as skipped.
  EXPECT_EQ(reports.back(), (ChestReport{"unlock_skipped", "Chest_Day", 1, 86400}));
  EXPECT_EQ(sounds.back(), SoundClipId::SFX_VictoryChest_UnlockNow);
}

TEST_F(VictoryChestScreenTest, AConfirmationWhoseChestTurnsReadyCollectsItOnceAndFree) {
  VictoryChestManager::AddNewChestToInventory("Chest_Hour");
  VictoryChestManager::StartUnlocking(0);
  auto definition = std::make_shared<PurchaseConfirmationDefinition>();
  definition->ChestId = 0;
  // Buying is switched off here, which must not hinder collecting a ready chest, since that takes
  // neither gems nor the daily counter.
  definition->CanBuy = false;
  PopupManager::Show(definition, PopupAdditionMode::STACK);
  Confirmation* confirmation = Top<Confirmation>();
  ASSERT_EQ(confirmation->State(), Confirmation::ShownState::Unlocking);
  Step(3600);
  // The open confirmation changes from Unlocking to Ready in this frame, so the press below
  // follows the free path and the wallet stays at 100.
  Frame();
  EXPECT_EQ(confirmation->State(), Confirmation::ShownState::Ready);
  EXPECT_TRUE(Shown(confirmation->widgets().buttonCollect));
  EXPECT_EQ(Text(confirmation->widgets().labelReadyIn), "Ready!");
  saves.clear();
  confirmation->ButtonPressed();
  EXPECT_FALSE(SlotAt(0).IsNotEmpty());
  EXPECT_EQ(Held(CurrencyID::Premium), 100);
  EXPECT_EQ(saves.size(), 1u);
  EXPECT_EQ(reports.back().step, "collected");
  EXPECT_TRUE(limits.requests.empty());
  Frame();
  EXPECT_TRUE(testing_support::ShownDialog() == nullptr);
}

TEST_F(VictoryChestScreenTest, TheEntryButtonShowsTheRoomAtAGlanceAndOpensItOnlyOutsideTheEndMenu) {
  platform::GameObject* hud = engine->InstantiateTemplate(Component_NGUI_VictoryChestsEntryButton::kTemplateName);
  auto* button = hud->GetComponent<Component_NGUI_VictoryChestsEntryButton>();
  ASSERT_EQ(Component_NGUI_VictoryChestsEntryButton::Button(), button);
  const auto& w = button->widgets();
  VictoryChestManager::AddNewChestToInventory("Chest_Hour");
  VictoryChestManager::AddNewChestToInventory("Chest_Day");
  Frame();
  EXPECT_TRUE(Shown(w.labelNew));
  EXPECT_FALSE(Shown(w.labelReady));
  EXPECT_TRUE(Shown(w.m_victoryChestsIdleLocked[0]));
  EXPECT_FALSE(Shown(w.m_victoryChestsIdleLocked[2]));

  VictoryChestManager::StartUnlocking(1);
  // StartUnlocking does not refuse a second chest while another one unlocks; callers ask
  // CanStartUnlocking for that. The test relies on this to have two started chests.
  VictoryChestManager::StartUnlocking(0);
  SlotAt(0).m_timeUnlockStarted -= std::chrono::seconds(3600);  // slot 0 ready, slot 1 unlocking
  Frame();
  EXPECT_FALSE(Shown(w.labelNew));
  EXPECT_FALSE(Shown(w.labelReady)) << "a chest is still unlocking";
  EXPECT_TRUE(Shown(w.m_victoryChestsReady[0]));
  EXPECT_TRUE(Shown(w.m_victoryChests_Unlocking[1]));
  // The timer follows the chest that is still unlocking, here the day chest with its full 86,400
  // s.
  EXPECT_EQ(Text(w.labelTimer), "24 h 0 min 0 s");

  // Moving the start back by the whole unlock time makes the chest ready without touching the
  // shared clock. With no chest left unlocking, the ready label appears and the timer text
  // empties.
  SlotAt(1).m_timeUnlockStarted -= std::chrono::seconds(86400);
  Frame();
  EXPECT_TRUE(Shown(w.labelReady));
  EXPECT_EQ(Text(w.labelTimer), "");
  EXPECT_EQ(sounds.back(), SoundClipId::SFX_VictoryChest_TimerHitsZero);

  // Passing true puts the button into the end menu, where a press sends the interface event but
  // opens no room.
  Component_NGUI_VictoryChestsEntryButton::ShowChestHUD(true);
  button->Event_Pressed();
  EXPECT_EQ(uiEvents, (std::vector<std::string>{"VictoryChest"}));
  EXPECT_EQ(Top<Component_UGUI_ModalVictoryChestRoom>(), nullptr) << "the end menu's button only reports";
  Component_NGUI_VictoryChestsEntryButton::ShowChestHUD(false);
  EXPECT_FALSE(hud->activeSelf()) << "an away level's own HUD has no chest button";
  inHomeArea = true;
  // The same call that hid the button now shows it, because the result depends on being in the
  // home area.
  Component_NGUI_VictoryChestsEntryButton::ShowChestHUD(false);
  EXPECT_TRUE(hud->activeSelf());
  button->Event_Pressed();
  EXPECT_NE(Top<Component_UGUI_ModalVictoryChestRoom>(), nullptr);
}

}  // namespace
}  // namespace ashvale::chests_test
