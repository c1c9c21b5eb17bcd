/*
 * Draws one slot of the chest room and turns presses on it into calls to the chest manager, the
 * delivery code or the purchase-limit service. SetChest reads the slot's state and picks one of
 * the state setters, which hand a row of flags to SetShownState. Update then keeps the countdown
 * moving and switches the item to ready by itself once the time is up. The slot is looked up by
 * chestIndex rather than kept, so chestIndex must be set before SetChest runs. How a ready chest
 * is collected and drawn is left to the two derived classes at the end.
 */
#include "game/chests/VictoryChestRoomChestItem.h"

#include <chrono>
#include <memory>
#include <string>

#include "app/IPurchaseLimitService.h"
#include "board/Tween.h"
#include "core/Globals.h"
#include "core/GlobalsSceneUtils.h"
#include "core/TermTable.h"
#include "core/TextFormat.h"
#include "economy/rewards/W2EManager.h"
#include "game/chests/Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem.h"
#include "game/chests/VictoryChestDelivery.h"
#include "game/chests/VictoryChestManager.h"
#include "platform/engine/Engine.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

constexpr const char* k_readyTerm = "Script/Victory_Chest_Misc_5";
constexpr const char* k_collectTerm = "Script/Chest_Room_Collect";

// A handle without an object is skipped here and in the two helpers below, so an item that lacks a
// widget still updates the rest.
void Show(const platform::Handle<platform::GameObject>& widget, bool on) {
  if (platform::GameObject* object = widget.Get()) object->SetActive(on);
}

void SetText(const platform::Handle<platform::TextLabel>& label, const std::string& text) {
  if (platform::TextLabel* widget = label.Get()) widget->SetText(text);
}

void ShowLabel(const platform::Handle<platform::TextLabel>& label, bool on) {
  if (platform::TextLabel* widget = label.Get()) widget->gameObject().SetActive(on);
}

// A localised unit format with the number; a broken translation gives the number alone.
std::string Unit(std::string_view term, long long value) {
  return TermTable::Format(term, value);
}

}  // namespace

// Cuts the span down to whole units and drops what is below the second one: 93784 seconds is 1
// day, 2 hours, 3 minutes and 4 seconds, and comes out as 1 day and 2 hours. A negative span reads
// as 0 seconds.
std::string FormatTimeSpanLargestTwoUnits(TimeSpan span) {
  using std::chrono::duration_cast;
  if (span < TimeSpan::zero()) return Unit("Script/Time_Second_Unit", 0);
  const long long days = duration_cast<std::chrono::hours>(span).count() / 24;
  const long long hours = duration_cast<std::chrono::hours>(span).count() % 24;
  const long long minutes = duration_cast<std::chrono::minutes>(span).count() % 60;
  const long long seconds = duration_cast<std::chrono::seconds>(span).count() % 60;
  const auto two = [](const std::string& first, const std::string& second) {
    return TextFormat::Format("{0}{1}", {first, second});
  };
  // The tests must run from the largest unit down, since the first match decides the pair. The
  // smaller unit is printed even at zero, so 3600 seconds gives 1 hour and 0 minutes; below a
  // minute the seconds stand alone.
  if (days > 0) return two(Unit("Script/Time_Day_Unit", days), Unit("Script/Time_Hour_Unit", hours));
  if (hours > 0) return two(Unit("Script/Time_Hour_Unit", hours), Unit("Script/Time_Minute_Unit", minutes));
  if (minutes > 0) return two(Unit("Script/Time_Minute_Unit", minutes), Unit("Script/Time_Second_Unit", seconds));
  return Unit("Script/Time_Second_Unit", seconds);
}

VictoryChestItemWidgets VictoryChestItemWidgets::Create(platform::Engine& engine, platform::GameObject& parent) {
  VictoryChestItemWidgets w;
  const auto object = [&engine, &parent](const char* name) {
    return platform::Handle<platform::GameObject>(engine.CreateGameObject(name, &parent.transform()));
  };
  const auto label = [&engine](const char* name, platform::Transform* under) {
    return platform::Handle<platform::TextLabel>(
        engine.CreateGameObject(name, under)->AddComponent<platform::TextLabel>());
  };
  platform::Transform* root = &parent.transform();
  w.labelName = label("labelName", root);
  w.labelEmpty = label("labelEmpty", root);
  w.labelProgressBar = label("labelProgressBar", root);
  w.labelOtherUnlockInProgress = label("labelOtherUnlockInProgress", root);
  w.labelFindChestsInLevelsToUnlock = label("labelFindChestsInLevelsToUnlock", root);
  w.labelOpenNow = label("labelOpenNow", root);
  w.buttonBuy = object("buttonBuy");
  // The label hangs under the button, so the button has to be created first, and hiding the button
  // hides the price with it. The collect and video labels below depend on their parents in the
  // same way.
  w.labelGemCost = label("labelGemCost", &w.buttonBuy.Get()->transform());
  w.buttonCantUnlock = object("buttonCantUnlock");
  w.buttonCollect = object("buttonCollect");
  w.labelCollectButton = label("labelCollectButton", &w.buttonCollect.Get()->transform());
  w.buttonStartUnlocking = object("buttonStartUnlocking");
  w.progressBarFrame = object("progressBarFrame");
  w.progressBarBGDark = object("progressBarBGDark");
  w.progressBarBGLight = object("progressBarBGLight");
  w.progressBarUnlocking = object("progressBarUnlocking");
  w.progressBarReady = object("progressBarReady");
  w.slider = platform::Handle<platform::ProgressBar>(object("slider").Get()->AddComponent<platform::ProgressBar>());
  w.gem = object("gem");
  w.drawnObjectIcon = object("drawnObjectIcon");
  w.w2eContainer = object("W2eContainer");
  w.w2eLabel = label("W2eLabel", &w.w2eContainer.Get()->transform());
  return w;
}

// Asks the engine for the update tick, which drives the countdown in Update.
VictoryChestRoomChestItem::VictoryChestRoomChestItem(VictoryChestItemWidgets widgets)
    : platform::Component(platform::Ticks::Update), m_widgets(std::move(widgets)) {}

// Brings the whole item in line with its slot and can be called again at any time. The video offer
// is refreshed before the slot is tested, so an item without a slot still hides its offer while
// its other widgets stay as they were.
void VictoryChestRoomChestItem::SetChest() {
  RefreshW2E();
  VictoryChestVO* slot = VictoryChestManager::Slot(chestIndex);
  if (!slot) return;
  switch (slot->GetState()) {
    case VictoryChestState::Empty:
      // Returns early because an empty slot has no name or icon to set; SetEmptyState has already
      // hidden both widgets.
      SetEmptyState();
      return;
    case VictoryChestState::Locked:
      if (VictoryChestManager::CanStartUnlocking()) {
        SetStartUnlockState();
      } else {
        SetCantUnlockState();
      }
      // A locked chest shows its full unlock time, not a countdown, as its clock has not started.
      SetText(m_widgets.labelProgressBar,
              VictoryChestManager::FormatTimeSpanWithUnits(slot->TimeToUnlockFromDefinition()));
      break;
    case VictoryChestState::Unlocking:
      SetUnlockingBuyToOpenNowState();
      SetText(m_widgets.labelGemCost, std::to_string(slot->GemCost()));
      break;
    case VictoryChestState::Ready:
      SetReadyState();
      break;
  }
  ShowChestIcon(*slot);
  SetText(m_widgets.labelName, slot->DisplayName());
}

// Both results are reset first, so a missing slot or one that is not unlocking yields 0 and false.
// The price is filled in before the manager is asked, so it is valid for an unlocking chest even
// when no video is available.
void VictoryChestRoomChestItem::GetChestW2EState(std::int32_t& gemPrice, bool& available) const {
  gemPrice = 0;
  available = false;
  const VictoryChestVO* slot = VictoryChestManager::Slot(chestIndex);
  if (!slot || slot->GetState() != VictoryChestState::Unlocking) return;
  gemPrice = slot->GemCost();
  const W2EManager* manager = VictoryChestManager::Services().W2E();
  available = manager && manager->IsW2EAvailable(W2EFeature::ChestRoom, gemPrice);
}

// Shows or hides the video offer and works out its label. With 7200 seconds left and a discounted
// time of 5400, the span is 1800 seconds and the label reads minus 30 minutes and 0 seconds.
void VictoryChestRoomChestItem::RefreshW2E() {
  std::int32_t price = 0;
  bool available = false;
  GetChestW2EState(price, available);
  const bool visible = available;  // only an unlocking chest that is not ready offers a video
  Show(m_widgets.w2eContainer, visible);
  if (visible) {
    const VictoryChestVO* slot = VictoryChestManager::Slot(chestIndex);
    const W2EManager* manager = VictoryChestManager::Services().W2E();
    const std::int32_t remaining = slot ? slot->TimeToUnlockInSeconds() : 0;
    const std::int32_t discounted =
        manager ? manager->GetDiscountedTimeInSeconds(W2EFeature::ChestRoom, remaining) : remaining;
    _w2eTimeSpan = std::chrono::seconds(remaining - discounted);
    SetText(m_widgets.w2eLabel, "-" + FormatTimeSpanLargestTwoUnits(_w2eTimeSpan));
    // Reported on the change from hidden to visible, not on every refresh. This relies on
    // _wasW2EVisible being updated after the test, at the end of the method.
    if (!_wasW2EVisible && manager) manager->OnFeatureVisible(W2EFeature::ChestRoom);
  }
  _wasW2EVisible = visible;
}

// Availability is asked again at the press because the offer was drawn earlier and the chest may
// have become ready since. If the offer no longer holds, the refresh takes it off the screen.
void VictoryChestRoomChestItem::OnW2EPressed() {
  std::int32_t price = 0;
  bool available = false;
  GetChestW2EState(price, available);
  if (available) {
    VictoryChestManager::OnW2EForChestSlot(chestIndex);
    return;
  }
  RefreshW2E();
}

// Acts on the state the slot has now rather than on _state, which may lag until the next Update.
// The slot pointer is used again after the action, so the manager must keep the slot object in
// place while a press is handled.
void VictoryChestRoomChestItem::ChestPressed() {
  VictoryChestVO* slot = VictoryChestManager::Slot(chestIndex);
  if (!slot) return;
  GlobalsSceneUtils::LogEngineMessage("[QUORVANE] Victory Chest Button Pressed - State " +
                                      std::string(VictoryChestStateName(slot->GetState())));
  switch (slot->GetState()) {
    case VictoryChestState::Empty:
      break;
    case VictoryChestState::Locked:
      if (VictoryChestManager::CanStartUnlocking()) {
        VictoryChestManager::StartUnlocking(chestIndex);
        // The item is redrawn by hand from the slot that has just started, so the press shows at
        // once. The start has to come first, as the remaining time is counted from it.
        SetUnlockingBuyToOpenNowState();
        SetText(m_widgets.labelProgressBar, slot->GetFormattedTimeRemaining());
        SetText(m_widgets.labelGemCost, std::to_string(slot->GemCost()));
        VictoryChestManager::Services().PlaySound(SoundClipId::SFX_VictoryChest_TapUnlock);
      } else {
        // Another chest blocks the start, so the press leads to the same purchase popup as a press
        // on an unlocking chest.
        ShowPurchaseConfirmation();
      }
      break;
    case VictoryChestState::Unlocking:
      ShowPurchaseConfirmation();
      break;
    case VictoryChestState::Ready:
      CollectReadyChest();
      break;
  }
  // Reads the state afresh. The older generation collects from a service callback, so a chest may
  // still be logged as Ready here.
  GlobalsSceneUtils::LogEngineMessage("[QUORVANE] Victory Chest Button Pressed - State After: " +
                                      std::string(VictoryChestStateName(slot->GetState())));
}

// Asks the service for today's count and opens the popup from its answer. Without a service, or
// while it is busy, the press does nothing, which also keeps quick presses from stacking requests.
void VictoryChestRoomChestItem::ShowPurchaseConfirmation() const {
  IPurchaseLimitService* limits = VictoryChestManager::Services().PurchaseLimits();
  if (!limits || limits->IsBusy()) return;
  // The callback gets copies of the slot index and the key and never touches the item, so it may
  // run after the item is gone.
  const std::int32_t slotIndex = chestIndex;
  const std::string key(Globals::VictoryChests);
  limits->GetPurchaseCount(VictoryChestManager::Services().SignedInPlayerId(), key,
                           [slotIndex, key](int count, int /*limit*/, const std::string& status) {
                             auto definition = std::make_shared<PurchaseConfirmationDefinition>();
                             definition->ChestId = slotIndex;
                             // The total comes from the game's own limit table, not from the limit
                             // passed to the callback. A count of 3 with a table value of 10 ends
                             // the text in 3/10.
                             definition->Details = " 每日上限 " + std::to_string(count) + "/" +
                                                   std::to_string(Globals::PURCHASE_LIMITS[key]);
                             // The popup opens whatever the status is; a status other than OK
                             // merely turns buying off.
                             definition->CanBuy = status == IPurchaseLimitService::k_statusOk;
                             PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
                           });
}

// Runs the countdown frame by frame. The value given to the bar is the elapsed share plus the
// prefill, so a quarter of the way through it is 0.26 and the bar is not bare at the start.
void VictoryChestRoomChestItem::Update() {
  const VictoryChestVO* slot = VictoryChestManager::Slot(chestIndex);
  if (!slot || !slot->IsUnlocking()) return;
  if (!slot->IsReady()) {
    OnSliderUnlocking();
    SetText(m_widgets.labelProgressBar, slot->GetFormattedTimeRemaining());
    if (platform::ProgressBar* bar = m_widgets.slider.Get())
      bar->SetValue(static_cast<float>(slot->GetRemainingTimePercentage()) + k_TimerSliderPrefillValue);
    return;
  }
  // SetReadyState stores Ready in _state, so later frames stop here and the manager is not told
  // again on every frame.
  if (_state == VictoryChestStateID::Ready) return;
  SetReadyState();
  VictoryChestManager::ChestIsNowReady();
}

// The one place that writes _state and switches the widgets that depend on it. The flags are
// positional, so a new one must go into the same place in the declaration, here and in all five
// callers. The video container is not handled here; RefreshW2E controls it.
void VictoryChestRoomChestItem::SetShownState(VictoryChestStateID state, bool frame, bool gem, bool name, bool empty,
                                              bool otherUnlock, bool openNow, bool findChests, bool dark, bool light,
                                              bool unlocking, bool ready, bool timeLabel, bool buy, bool cantUnlock,
                                              bool startUnlocking, bool collect, bool icon) {
  _state = state;
  Show(m_widgets.progressBarFrame, frame);
  if (state != VictoryChestStateID::StartUnlock) Show(m_widgets.gem, gem);  // StartUnlock keeps the gem as it is
  ShowLabel(m_widgets.labelName, name);
  ShowLabel(m_widgets.labelEmpty, empty);
  ShowLabel(m_widgets.labelOtherUnlockInProgress, otherUnlock);
  ShowLabel(m_widgets.labelOpenNow, openNow);
  ShowLabel(m_widgets.labelFindChestsInLevelsToUnlock, findChests);
  Show(m_widgets.progressBarBGDark, dark);
  Show(m_widgets.progressBarBGLight, light);
  Show(m_widgets.progressBarUnlocking, unlocking);
  Show(m_widgets.progressBarReady, ready);
  ShowLabel(m_widgets.labelProgressBar, timeLabel);
  Show(m_widgets.buttonBuy, buy);
  Show(m_widgets.buttonCantUnlock, cantUnlock);
  Show(m_widgets.buttonStartUnlocking, startUnlocking);
  Show(m_widgets.buttonCollect, collect);
  Show(m_widgets.drawnObjectIcon, icon);
}

//                                                  frame  gem    name   empty  other  openNw find   dark   light  unlck
//                                                  ready  time   buy    cant   start  coll   icon
void VictoryChestRoomChestItem::SetCantUnlockState() {
  // Keeps the name, icon and time label visible and adds the note that another chest is unlocking.
  SetShownState(VictoryChestStateID::CannotUnlock, true, false, true, false, true, false, false, true, false, false,
                false, true, false, true, false, false, true);
}
void VictoryChestRoomChestItem::SetUnlockingBuyToOpenNowState() {
  // Only the widgets are switched; callers fill in the price, and Update the running time.
  SetShownState(VictoryChestStateID::OpenNow, true, true, true, false, false, true, false, false, true, true, false,
                true, true, false, false, false, true);
}
void VictoryChestRoomChestItem::SetReadyState() {
  SetShownState(VictoryChestStateID::Ready, true, false, true, false, false, false, false, false, false, false, true,
                true, false, false, false, true, true);
  // The time label stays visible and is reused for the ready text. It has to be replaced here
  // because Update no longer writes to it once the chest is ready.
  SetText(m_widgets.labelProgressBar, ScriptLocalization::Get(k_readyTerm));
  OnSliderReady();
}
void VictoryChestRoomChestItem::SetEmptyState() {
  // Leaves two labels on: the empty note and the hint to find chests in levels.
  SetShownState(VictoryChestStateID::Empty, false, false, false, true, false, false, true, false, false, false, false,
                false, false, false, false, false, false);
}
void VictoryChestRoomChestItem::SetStartUnlockState() {
  SetShownState(VictoryChestStateID::StartUnlock, true, false, true, false, false, false, false, true, false, false,
                false, true, false, false, true, false, true);
}

// ---------------------------------------------------------------------------------------------
// The engine-UI generation

void Component_UGUI_VictoryChestRoom_ChestItem::CollectReadyChest() {
  // The chest is delivered and the slot emptied in one save set; a chest that cannot be delivered
  // stays in its slot.
  if (!VictoryChestDelivery::CollectChest(chestIndex, VictoryChestPayment::Free)) return;
  // Reached only after a successful delivery, so a refused chest makes no sound and the item keeps
  // its ready look.
  VictoryChestManager::Services().PlaySound(SoundClipId::SFX_VictoryChest_TapCollect);
  SetEmptyState();
}

void Component_UGUI_VictoryChestRoom_ChestItem::ShowChestIcon(const VictoryChestVO& chest) {
  // A layered icon of the template; headless, the icon keeps the template's name.
  m_shownChest = chest.m_chestPrefabName;
}

// Called on each frame of the countdown, so it does no more than point the fill area at the
// unlocking bar. SetReadyState moves it to the ready bar through the method below.
void Component_UGUI_VictoryChestRoom_ChestItem::OnSliderUnlocking() {
  m_sliderFillArea = m_widgets.progressBarUnlocking;
}
void Component_UGUI_VictoryChestRoom_ChestItem::OnSliderReady() {
  m_sliderFillArea = m_widgets.progressBarReady;
}

// ---------------------------------------------------------------------------------------------
// The older generation

void Component_NGUI_VictoryChestRoom_ChestItem::OnEnable() {
  SetText(m_widgets.labelCollectButton, ScriptLocalization::Get(k_collectTerm));
}

// Static and given the slot index, so a chest can be delivered from the service callback even when
// its item no longer exists.
void Component_NGUI_VictoryChestRoom_ChestItem::GiveChest(std::int32_t slotIndex) {
  if (!VictoryChestDelivery::CollectChest(slotIndex, VictoryChestPayment::Free)) return;
  VictoryChestManager::Services().PlaySound(SoundClipId::SFX_VictoryChest_TapCollect);
}

// Counts the collection first and delivers in the callback once the service answers OK. With any
// other status the chest is left in its slot.
void Component_NGUI_VictoryChestRoom_ChestItem::CollectReadyChest() {
  const VictoryChestServices& services = VictoryChestManager::Services();
  IPurchaseLimitService* limits = services.PurchaseLimits();
  if (!limits || limits->IsBusy()) return;
  const std::int32_t slotIndex = chestIndex;
  // The callback holds a handle instead of a bare pointer, because the item may be destroyed
  // before the answer arrives. In that case the chest is still delivered and just the redraw is
  // dropped.
  const platform::Handle<Component_NGUI_VictoryChestRoom_ChestItem> self(this);
  const std::string key(Globals::VictoryChests);
  limits->IncPurchaseCount(services.SignedInPlayerId(), key,
                           [slotIndex, self, key](int count, int limit, const std::string& status) {
                             if (status == IPurchaseLimitService::k_statusOk) {
                               GiveChest(slotIndex);
                               if (Component_NGUI_VictoryChestRoom_ChestItem* item = self.Get()) item->SetChest();
                             }
                             // Services are fetched again, as the reference above belongs to the
                             // call that made the request. The event is sent for failures too; a
                             // limit of 10 and a count of 3 report 7 remaining.
                             const VictoryChestServices& current = VictoryChestManager::Services();
                             if (current.sendPurchaseLimitEvent)
                               current.sendPurchaseLimitEvent(key, limit - count, status);
                           });
}

void Component_NGUI_VictoryChestRoom_ChestItem::ShowChestIcon(const VictoryChestVO& chest) {
  if (platform::GameObject* icon = m_widgets.drawnObjectIcon.Get()) {
    // The scale is set before the punch so that repeated SetChest calls begin from the same size.
    icon->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    Tween::PunchScale(*icon, "Punch Chest", 1.5f, 0.25f);
  }
  m_shownChest = chest.m_chestPrefabName;
}

}  // namespace ashvale
