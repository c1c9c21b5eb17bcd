/*
 * Shows one victory chest slot in a dialog and lets the player pay gems to open it early or
 * collect it once it is ready. InitFromDefinition picks the slot and SetChest draws its state;
 * Update then follows the countdown and turns the dialog to ready. A press goes by the state last
 * shown: ready collects at once, while locked or unlocking passes through PreConfirmPurchase, the
 * purchase limit service and ConfirmPurchase. Both ways end in CollectChest. The slot is looked up
 * again by index at each step, because it can change or empty while the dialog is open or the
 * service is answering.
 */
#include "game/chests/Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem.h"

#include <exception>
#include <string>
#include <utility>

#include "board/Tween.h"
#include "app/IPurchaseLimitService.h"
#include "core/CurrencyID.h"
#include "core/Globals.h"
#include "core/GlobalsSceneUtils.h"
#include "economy/Currencies.h"
#include "game/chests/VictoryChestDelivery.h"
#include "game/chests/VictoryChestManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

constexpr const char* k_readyTerm = "Script/Victory_Chest_Misc_5";
constexpr const char* k_collectTerm = "Script/Chest_Room_Collect";

// The three widget helpers skip a handle that no longer resolves, so a missing widget leaves the
// rest of the dialog working.
void Show(const platform::Handle<platform::GameObject>& widget, bool on) {
  if (platform::GameObject* object = widget.Get()) object->SetActive(on);
}

void ShowLabel(const platform::Handle<platform::TextLabel>& label, bool on) {
  if (platform::TextLabel* widget = label.Get()) widget->gameObject().SetActive(on);
}

void SetText(const platform::Handle<platform::TextLabel>& label, const std::string& text) {
  if (platform::TextLabel* widget = label.Get()) widget->SetText(text);
}

// Used for the log lines only; NONE and a value outside the enum both leave the switch and give
// "NONE".
const char* StateName(Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem::ShownState state) {
  using S = Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem::ShownState;
  switch (state) {
    case S::Locked:
      return "Locked";
    case S::Unlocking:
      return "Unlocking";
    case S::Ready:
      return "Ready";
    case S::NONE:
      break;
  }
  return "NONE";
}

}  // namespace

Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem::Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem(
    Widgets widgets)
    : UGUI_ModalDialog(platform::Ticks::Update), m_widgets(std::move(widgets)) {}

// Builds the dialog's widget tree in code each time the template is made. The builder keeps a
// reference to the engine, so the engine must outlive the registration.
void Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem::RegisterTemplate(platform::Engine& engine) {
  engine.RegisterTemplate(PurchaseConfirmationDefinition::kTemplateName, [&engine](platform::GameObject& root) {
    const auto object = [&engine, &root](const char* name) {
      return platform::Handle<platform::GameObject>(engine.CreateGameObject(name, &root.transform()));
    };
    const auto label = [&engine](const char* name, platform::Transform* under) {
      return platform::Handle<platform::TextLabel>(
          engine.CreateGameObject(name, under)->AddComponent<platform::TextLabel>());
    };
    Widgets w;
    w.labelName = label("labelName", &root.transform());
    w.labelReadyIn = label("labelReadyIn", &root.transform());
    w.labelProgress = label("labelProgress", &root.transform());
    w.labelOpenNow = label("labelOpenNow", &root.transform());
    w.labelOtherUnlockInProgress = label("labelOtherUnlockInProgress", &root.transform());
    w.gem = object("gem");
    w.buttonBuy = object("buttonBuy");
    // The button has to exist before its label, as its handle is dereferenced here for the parent.
    // SetShownState has no switch for this label and relies on the button's own.
    w.labelGemCost = label("labelGemCost", &w.buttonBuy.Get()->transform());
    w.buttonCollect = object("buttonCollect");
    w.labelCollectButton = label("labelCollectButton", &w.buttonCollect.Get()->transform());
    w.progressBarBGDark = object("progressBarBGDark");
    w.progressBarBGLight = object("progressBarBGLight");
    w.progressBarUnlocking = object("progressBarUnlocking");
    w.progressBarReady = object("progressBarReady");
    w.drawnObjectIcon = object("drawnObjectIcon");
    w.slider = platform::Handle<platform::ProgressBar>(object("slider").Get()->AddComponent<platform::ProgressBar>());
    // Added last, because the component takes the finished widget set by move and w must not be
    // used afterwards.
    root.AddComponent<Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem>(std::move(w));
  });
}

void Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem::InitFromDefinition(
    const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  // A definition of another type ends the set-up after the base class has taken it; Update and
  // ButtonPressed test _definition for that case.
  auto own = std::dynamic_pointer_cast<PurchaseConfirmationDefinition>(definition);
  if (!own) return;
  try {
    _definition = std::move(own);
    // Must be set before SetChest, which looks the slot up by this index.
    _chestIndex = _definition->ChestId;
    SetChest();
    // The details are added behind the text the label already holds, so that text stays as the
    // prefix.
    if (!_definition->Details.empty()) {
      if (platform::TextLabel* label = m_widgets.labelOpenNow.Get())
        label->SetText(label->text() + _definition->Details);
    }
    SetText(m_widgets.labelCollectButton, ScriptLocalization::Get(k_collectTerm));
  } catch (const std::exception& error) {
    // A failure while filling the widgets is logged and closes the dialog instead of leaving it
    // half drawn.
    platform::EngineLog::LogException(error);
    HideOnNextFrame();
  }
}

// Draws the slot's state once. A locked chest shows the full unlock time from its definition, an
// unlocking one the time still left; both show the current gem cost.
void Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem::SetChest() {
  const VictoryChestVO* slot = VictoryChestManager::Slot(_chestIndex);
  if (!slot || !slot->IsNotEmpty()) {
    // The chest went while the dialog was on its way: nothing to buy.
    HideOnNextFrame();
    return;
  }
  switch (slot->GetState()) {
    case VictoryChestState::Empty:
      break;
    case VictoryChestState::Locked:
      SetLockedState();
      SetText(m_widgets.labelProgress,
              VictoryChestManager::FormatTimeSpanWithUnits(slot->TimeToUnlockFromDefinition()));
      SetText(m_widgets.labelGemCost, std::to_string(slot->GemCost()));
      break;
    case VictoryChestState::Unlocking:
      SetUnlockingState();
      SetText(m_widgets.labelProgress, slot->GetFormattedTimeRemaining());
      SetText(m_widgets.labelGemCost, std::to_string(slot->GemCost()));
      break;
    case VictoryChestState::Ready:
      SetReadyState();
      break;
  }
  m_shownChest = slot->m_chestPrefabName;
  if (platform::GameObject* icon = m_widgets.drawnObjectIcon.Get()) Tween::PunchScale(*icon, "Punch Chest", 1.5f, 0.25f);
  SetText(m_widgets.labelName, slot->DisplayName());
}

// Sets the visibility of the state-dependent widgets in one call, so nothing from the previous
// state stays visible. The name, the progress label and the icon are on in every state. The flags
// are positional and all bool, so the compiler does not notice two that are swapped.
void Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem::SetShownState(ShownState state, bool gem, bool openNow,
                                                                              bool dark, bool light, bool unlocking,
                                                                              bool ready, bool readyIn,
                                                                              bool otherUnlock, bool buy,
                                                                              bool collect) {
  m_state = state;
  ::ashvale::Show(m_widgets.gem, gem);
  ShowLabel(m_widgets.labelName, true);
  ShowLabel(m_widgets.labelOpenNow, openNow);
  ShowLabel(m_widgets.labelProgress, true);
  ::ashvale::Show(m_widgets.progressBarBGDark, dark);
  ::ashvale::Show(m_widgets.progressBarBGLight, light);
  ::ashvale::Show(m_widgets.progressBarUnlocking, unlocking);
  ::ashvale::Show(m_widgets.progressBarReady, ready);
  ShowLabel(m_widgets.labelReadyIn, readyIn);
  ShowLabel(m_widgets.labelOtherUnlockInProgress, otherUnlock);
  ::ashvale::Show(m_widgets.buttonBuy, buy);
  ::ashvale::Show(m_widgets.buttonCollect, collect);
  ::ashvale::Show(m_widgets.drawnObjectIcon, true);
}

//                                                                       gem    openNw dark   light  unlck  ready
//                                                                       readyIn other  buy    collect
void Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem::SetLockedState() {
  // Read by the columns above: gem, open-now label, dark background, other-unlock label and buy
  // button are on, the rest off.
  SetShownState(ShownState::Locked, true, true, true, false, false, false, false, true, true, false);
}
void Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem::SetUnlockingState() {
  // Unlike the locked state, this one swaps the dark background for the light one with the
  // unlocking bar, and the other-unlock label for the ready-in label.
  SetShownState(ShownState::Unlocking, true, true, false, true, true, false, true, false, true, false);
}
void Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem::SetReadyState() {
  SetShownState(ShownState::Ready, false, false, false, false, false, true, true, false, false, true);
  // Both labels take the ready text, which also replaces the last countdown value in the progress
  // label.
  SetText(m_widgets.labelReadyIn, ScriptLocalization::Get(k_readyTerm));
  SetText(m_widgets.labelProgress, ScriptLocalization::Get(k_readyTerm));
}

void Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem::Update() {
  const VictoryChestVO* slot = VictoryChestManager::Slot(_chestIndex);
  // Only a running unlock needs a refresh; a locked chest keeps what SetChest wrote.
  if (!_definition || !slot || !slot->IsUnlocking()) return;
  if (slot->IsReady()) {
    // The state test makes the switch happen once, not on each frame after the countdown has
    // ended.
    if (m_state != ShownState::Ready) SetReadyState();
    return;
  }
  SetText(m_widgets.labelProgress, slot->GetFormattedTimeRemaining());
  // The bar gets the slot's value plus 0.01, so 0.50 is set as 0.51 and 0 still leaves 0.01.
  if (platform::ProgressBar* bar = m_widgets.slider.Get())
    bar->SetValue(static_cast<float>(slot->GetRemainingTimePercentage()) + 0.01f);
}

void Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem::ButtonPressed() {
  // A press counts only while the dialog is showing and has its definition, so one that arrives
  // during closing does nothing.
  if (!IsShowing() || !_definition) return;
  GlobalsSceneUtils::LogEngineMessage(
      std::string("[QUORVANE] Victory Chest Purchase Confirmation Button Pressed - State ") + StateName(m_state));
  switch (m_state) {
    case ShownState::Locked:
    case ShownState::Unlocking:
      PreConfirmPurchase();
      break;
    case ShownState::Ready:
      CollectChest(_chestIndex, false);
      break;
    case ShownState::NONE:
      break;
  }
  GlobalsSceneUtils::LogEngineMessage(
      std::string("[QUORVANE] Victory Chest Purchase Confirmation Button Pressed - State After ") + StateName(m_state));
}

void Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem::PreConfirmPurchase() {
  // The index and CanBuy are copied before CloseAll, which can close this dialog too; no member of
  // the dialog is read after that call.
  const std::int32_t slotIndex = _chestIndex;
  const bool canBuy = _definition && _definition->CanBuy;
  PopupManager::CloseAll();
  const VictoryChestServices& services = VictoryChestManager::Services();
  IPurchaseLimitService* limits = services.PurchaseLimits();
  // The popups are closed even when the purchase stops here. IsBusy keeps a second request from
  // starting while the service is occupied.
  if (!canBuy || !limits || limits->IsBusy()) return;
  const VictoryChestVO* slot = VictoryChestManager::Slot(slotIndex);
  if (!slot || !slot->IsNotEmpty()) return;
  // The daily counter is spent only on a purchase the player can pay for.
  if (!Currencies::CanAfford(CurrencyID::Premium, slot->GemCost())) {
    Currencies::ShowNotEnoughPremiumCurrency(false);
    return;
  }
  const std::string key(Globals::VictoryChests);
  // The reply may come after this function has returned and the dialog has gone, so the callback
  // holds copies of the index and key and no pointer to the dialog.
  limits->IncPurchaseCount(services.SignedInPlayerId(), key,
                           [slotIndex, key](int count, int limit, const std::string& status) {
                             if (status == IPurchaseLimitService::k_statusOk) ConfirmPurchase(slotIndex);
                             // The event goes out for every status, not just an accepted one, with
                             // the purchases left: a limit of 5 and a count of 2 send 3. The
                             // services are fetched again for the time of the reply.
                             const VictoryChestServices& current = VictoryChestManager::Services();
                             if (current.sendPurchaseLimitEvent)
                               current.sendPurchaseLimitEvent(key, limit - count, status);
                           });
}

// Repeats the slot and gem checks, since the chest or the balance may have changed between the
// request and its reply.
void Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem::ConfirmPurchase(std::int32_t slotIndex) {
  const VictoryChestVO* slot = VictoryChestManager::Slot(slotIndex);
  if (!slot || !slot->IsNotEmpty()) return;
  // A chest that turned ready while the counter was asked is collected, not paid for.
  if (slot->IsUnlocking() && slot->IsReady()) {
    CollectChest(slotIndex, false);
    return;
  }
  if (!Currencies::CanAfford(CurrencyID::Premium, slot->GemCost())) {
    Currencies::ShowNotEnoughPremiumCurrency(false);
    return;
  }
  CollectChest(slotIndex, true);
}

void Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem::CollectChest(std::int32_t slotIndex, bool isSkipped) {
  // The charge, the delivery and the emptied slot are one save set; nothing changes when it fails.
  if (!VictoryChestDelivery::CollectChest(slotIndex, isSkipped ? VictoryChestPayment::Gems : VictoryChestPayment::Free))
    return;
  // From here on the delivery has succeeded; a failed one leaves the sound, the queue and the loot
  // button untouched.
  const VictoryChestServices& services = VictoryChestManager::Services();
  if (isSkipped) services.PlaySound(SoundClipId::SFX_VictoryChest_UnlockNow);
  // Removal goes by template name, not by slot.
  PopupManager::RemoveFromQueue(PurchaseConfirmationDefinition::kTemplateName);
  PopupManager::RemoveFromQueue(k_olderRoomTemplate);
  if (services.showLevelLootButtonIfHidden) services.showLevelLootButtonIfHidden();
}

// Called while the dialog is still being set up, so the hiding is put off by a frame instead of
// happening inside InitFromDefinition.
void Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem::HideOnNextFrame() {
  StartRoutine(HideAfterAFrame(platform::Handle<Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem>(this)));
}

platform::Routine Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem::HideAfterAFrame(
    platform::Handle<Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem> self) {
  co_await platform::NextFrame{};
  // The dialog may have been destroyed or hidden during the awaited frame, so the handle is
  // resolved again and IsShowing tested before Hide.
  if (auto* dialog = self.Get()) {
    if (dialog->IsShowing()) dialog->Hide();
  }
}

}  // namespace ashvale
