// The building, boutique and timed-shop views of the tabbed shop.

#include <utility>

#include "assets/audio/AudioManager.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "core/TestKillPoint.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "game/shop/Component_NGUI_TimedShopMenu.h"
#include "game/shop/PurchaseHistoryManager.h"
#include "game/shop/ShopSaveManager.h"
#include "game/shop/ShopV2ItemData.h"
#include "game/shop/ShopV2Manager.h"
#include "game/shop/AnalyticsItems.h"
#include "game/shopv2/ShopV2ItemViews.h"
#include "net/Logger.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

Logger& Log() {
  // The function-local static creates the logger on first use, and later calls reuse the same
  // reference.
  static Logger& logger = Logger::Factory::Create("ashvale.ShopV2ItemViews");
  return logger;
}

void SetCountLabel(const platform::Handle<platform::GameObject>& holder, std::int32_t remaining) {
  if (platform::GameObject* count = holder.Get())
    if (auto* label = count->GetComponent<platform::TextLabel>())
      label->SetText(TextFormat::Format(ScriptLocalization::Get("Script/Smart_Timed_Shop_Quantity_Left"), {remaining}));
}

// The checks that keep a charge from going out without its item; the refusal's reason, or none.
const char* RefusalBeforeCharge(const ShopV2PurchaseContext& purchase) {
  // Returns a string literal to log, or null to go ahead. The object is tested first because the
  // callers read its PrefabName right after these checks, and the manager is tested before its
  // SaveData is asked for.
  if (!purchase.object) return "no purchase runs";
  if (purchase.CurrentLevel().empty()) return "there is no current level";
  if (!purchase.manager || !purchase.manager->SaveData()) return "the shop record is not loaded";
  // The wallet is tested again here because time passes between the tap and this step, for
  // instance while a confirmation is open, and other spending may have happened meanwhile.
  if (!Currencies::CanAfford(purchase.currency, purchase.cost)) return "the wallet no longer affords it";
  return nullptr;
}

}  // namespace

// --- ShopV2_BuildItemView

ShopV2_BuildingItemData* ShopV2_BuildItemView::ItemData() const {
  // Yields null both for missing data and for data of another type, so the methods below test the
  // result before using it.
  return dynamic_cast<ShopV2_BuildingItemData*>(Data().get());
}

std::int32_t ShopV2_BuildItemView::GetCostAmount() const {
  const ShopV2_BuildingItemData* data = ItemData();
  return data ? data->Cost : 0;
}

CurrencyID ShopV2_BuildItemView::GetCostCurrency() const {
  const ShopV2_BuildingItemData* data = ItemData();
  return data ? data->CostCurrency : kNoCurrency;
}

void ShopV2_BuildItemView::RefreshItemState() {
  const ShopV2_BuildingItemData* data = ItemData();
  // The order decides when both flags are set: an unlocked building counts as unlocked even if it
  // is also ready to unlock. Missing data reads as locked, so a tap on it cannot buy.
  _itemState = !data                 ? ItemState::Locked
               : data->IsUnlocked    ? ItemState::Unlocked
               : data->ReadyToUnlock ? ItemState::TapToUnlock
                                     : ItemState::Locked;
}

void ShopV2_BuildItemView::Render() {
  BaseShopV2ScrollViewElement::Render();
  ShopV2_BuildingItemData* data = ItemData();
  if (!data) return;
  RenderLockedSwitch(data->StarsToUnlock);
  if (const auto& object = data->MatchObjectDefinition()) {
    RenderItemLabels(*object);
    RenderRarity(*object);
  }
  // A building shows no quantity here, so the count and its badge, which the shared item template
  // creates for all views, are switched off.
  UIUtils::SafeSetActive(ItemCount, false);
  UIUtils::SafeSetActive(ItemRemainingBadge, false);
  RenderCost();
  RenderRays(!data->HasSeen() && data->IsUnlocked);
}

// Records the unlock first and refreshes the data afterwards, so that the badge counts and the
// drawing that follow work from the new state. It charges nothing.
void ShopV2_BuildItemView::Unlock() {
  ShopV2_BuildingItemData* data = ItemData();
  if (!data) return;
  AudioManager::Play(SoundClipId::SFX_Unlock);
  AudioManager::Play(SoundClipId::SFX_LevelComplete_2);
  ShopSaveManager::NewUnlockActivated(data->SaveId());
  data->RefreshDynamicProperties();
  if (ShopV2Manager* manager = Manager()) {
    // Both tabs are recounted because an unlock can change either badge; the manager may be
    // absent, and the unlock stands without it.
    manager->RecalculateBadgeCountForTab(ShopV2_Tab_Behavior::Build);
    manager->RecalculateBadgeCountForTab(ShopV2_Tab_Behavior::Level);
  }
  Render();
  RenderItemIcon();
  // This comes after Render, which turns the rays off for a building already seen; a fresh unlock
  // shows them regardless.
  RenderRays(true);
}

void ShopV2_BuildItemView::BT_Tap() {
  ShopV2_BuildingItemData* data = ItemData();
  if (!data) return;
  // The first tap on a ready building only unlocks it and returns, so buying takes a second tap.
  // The state tested is the one stored by the last RefreshItemState.
  if (_itemState == ItemState::TapToUnlock) {
    Unlock();
    return;
  }
  if (_itemState != ItemState::Unlocked || !data->MatchObjectDefinition()) return;
  // The room check is an optional service: when it is not set, the purchase goes on without it. It
  // runs before the purchase starts, and Buy does not repeat it.
  const auto& tooFull = Services().boardTooFullFor;
  if (tooFull && tooFull(*data->MatchObjectDefinition())) {
    PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                           ScriptLocalization::Get("Script/Dialog_NotEnoughSpace_Title"),
                           ScriptLocalization::Get("Script/Dialog_NotEnoughSpace_Body")),
                       PopupAdditionMode::STACK);
    return;
  }
  TryPurchase(data->MatchObjectDefinition());
}

std::function<void()> ShopV2_BuildItemView::MakePurchaseStep() {
  // The context is captured by value and Buy is static, so the step needs no living view. The
  // result is dropped because nothing here depends on it.
  return [purchase = PurchaseContext()] { Buy(purchase); };
}

// Runs in a fixed order: refusals, charge, purchase count, basket save, then tracking and sound.
// Everything up to the charge may still back out with false; after it the method returns true, and
// a missing basket is recorded as an error with the item and level.
bool ShopV2_BuildItemView::Buy(const ShopV2PurchaseContext& purchase) {
  auto* data = dynamic_cast<ShopV2_BuildingItemData*>(purchase.data.get());
  const std::shared_ptr<const MatchObjectDefinition>& object = purchase.object;
  const CurrencyID currency = purchase.currency;
  const std::int32_t cost = purchase.cost;
  // The data's type is tested here because RefusalBeforeCharge looks only at the context. From
  // here on, no refusal also means that data is not null.
  const char* refusal = data ? RefusalBeforeCharge(purchase) : "the item has no data";
  if (refusal) {
    Log().Warn("The purchase of the building {0} was refused: {1}", data ? data->SaveId() : std::string(),
               std::string(refusal));
    return false;
  }
  const std::string& location = purchase.location;
  const CurrencySource source{object->PrefabName, -1, std::nullopt};
  const EnumEconSpendType spendType =
      data->IsSeasonalOffer ? EnumEconSpendType::SEASONAL_OFFER_PURCHASE : EnumEconSpendType::BUY_ITEM;
  // The charge can still fail after CanAfford said yes, so the grant hangs on its own `charged`
  // result and not on the earlier check.
  if (!Currencies::Charge(currency, cost, spendType, &source, object->PrefabName, {}, location).charged) {
    Log().Error("The purchase of the building {0} could not be charged; nothing is granted", data->SaveId());
    return false;
  }
  // This kill point and the next one bracket the stretch between the charge and the save that
  // carries it.
  TestKillPoint::Reach(k_chargedKillPoint);
  // Counted before AddToBasket, so the count is already up to date when the basket's save is made.
  PurchaseHistoryManager::IncPurchaseCount(*object);
  // The basket's save carries the charge and the site together.
  if (!purchase.AddToBasket(true))
    ErrorReporting::RecordException("ShopV2PurchaseUngranted", "A charged building found no basket",
                                    ErrorKeys{{"item", data->SaveId()}, {"level", purchase.CurrentLevel()}});
  TestKillPoint::Reach(k_savedKillPoint);
  // Tracking comes after the save, so a refused or uncharged purchase is not tracked as a success.
  if (const auto& track = Services().trackStoreOrBuildPurchase) track(object->PrefabName, cost, currency);
  AudioManager::Play(SoundClipId::SFX_BuyFromShop);
  QVAnalyticsHelper::SendStoreFunnelEvent("build_shop", "success", AnalyticsView(AnalyticsItems::Of(object.get())), -1,
                                          CurrentStoreFunnelScreen(), location);
  data->RefreshDynamicProperties();
  return true;
}

// --- ShopV2_BoutiqueItemView

ShopV2_ShopItemData* ShopV2_BoutiqueItemView::ItemData() const {
  return dynamic_cast<ShopV2_ShopItemData*>(Data().get());
}

std::int32_t ShopV2_BoutiqueItemView::GetCostAmount() const {
  const ShopV2_ShopItemData* data = ItemData();
  return data ? data->Cost : 0;
}

CurrencyID ShopV2_BoutiqueItemView::GetCostCurrency() const {
  const ShopV2_ShopItemData* data = ItemData();
  // The currency is asked for only when there is a definition, whereas the cost is a plain field
  // of the data and needs no such test.
  return data && data->ItemDefinition ? data->CurrencyType() : kNoCurrency;
}

void ShopV2_BoutiqueItemView::Render() {
  BaseShopV2ScrollViewElement::Render();
  ShopV2_ShopItemData* data = ItemData();
  if (!data || !data->ItemDefinition) return;
  // Zero stars, because boutique items have no star requirement and RefreshItemState sets them to
  // Unlocked.
  RenderLockedSwitch(0);
  if (const auto& object = data->MatchObjectDefinition()) {
    RenderItemLabels(*object);
    RenderRarity(*object);
  }
  RenderCost();
  // With a limit of 3, two bought leaves 1 and shows "remaining", three bought leaves 0 and shows
  // "soldout". With a limit of 0 the difference is zero or negative, so the switch and the rays
  // must test `unlimited` first.
  const bool unlimited = data->InstanceLimit() < 1;
  const std::int32_t remaining = data->InstanceLimit() - data->TimesPurchased;
  UIUtils::SafeSetState(SoldOutSwitch, unlimited || remaining > 0 ? "remaining" : "soldout");
  SetCountLabel(ItemCount, remaining);
  RenderRays(unlimited || remaining > 0);
}

void ShopV2_BoutiqueItemView::BT_Tap() {
  ShopV2_ShopItemData* data = ItemData();
  // There is no test of the item state, since it is Unlocked for this view; being sold out is what
  // stops a tap.
  if (!data || data->IsSoldOut) return;
  TryPurchase(data->MatchObjectDefinition());
}

std::function<void()> ShopV2_BoutiqueItemView::MakePurchaseStep() {
  return [purchase = PurchaseContext()] {
    auto* data = dynamic_cast<ShopV2_ShopItemData*>(purchase.data.get());
    if (!data) {
      Log().Warn("The boutique purchase of {0} was refused: the item has no data",
                 purchase.object ? purchase.object->PrefabName : std::string());
      return;
    }
    // The result is not used: the data and the tab's badge are brought up to date whether the
    // purchase went through or was refused.
    purchase.BuyShopItem(*data, EnumEconSpendType::BUY_ITEM_BOUTIQUE);
    data->RefreshDynamicProperties();
    if (purchase.manager) purchase.manager->RecalculateBadgeCountForTab(ShopV2_Tab_Behavior::Boutique);
  };
}

// --- ShopV2_VavuItemView

ShopV2_TimedItemData* ShopV2_VavuItemView::ItemData() const {
  return dynamic_cast<ShopV2_TimedItemData*>(Data().get());
}

std::int32_t ShopV2_VavuItemView::GetCostAmount() const {
  const ShopV2_TimedItemData* data = ItemData();
  return data ? data->Cost : 0;
}

CurrencyID ShopV2_VavuItemView::GetCostCurrency() const {
  const ShopV2_TimedItemData* data = ItemData();
  return data ? data->CostCurrency : kNoCurrency;
}

void ShopV2_VavuItemView::RefreshItemState() {
  const ShopV2_TimedItemData* data = ItemData();
  if (!data) {
    _itemState = ItemState::Locked;
    return;
  }
  if (!data->IsMysterySlot()) {
    _itemState = ItemState::Unlocked;
    return;
  }
  // Being ready to unlock outranks being unlocked, so the mystery slot asks for its revealing tap
  // first. The paid slots returned above, always unlocked.
  _itemState = data->ReadyToUnlock ? ItemState::TapToUnlock : !data->Unlocked ? ItemState::Locked : ItemState::Unlocked;
}

void ShopV2_VavuItemView::Render() {
  ShopV2_TimedItemData* data = ItemData();
  if (!data) return;
  if (data->IsMysterySlot()) {
    // Until it is revealed, the mystery slot depends on the other slots' sales, so its data is
    // refreshed before anything is drawn from it.
    if (!data->HasRevealed) data->RefreshDynamicProperties();
    std::size_t soldOut = 0;
    for (const SaveData_TimedShopEntry& entry : ShopSaveManager::TimedShopSlots())
      if (entry.m_timesPurchased >= entry.m_saleLimit) ++soldOut;
    // The checks fill from the first one by number, not by which slot sold out: with three checks
    // and two sold-out slots, the first two read "Unlocked" and the third "Locked". For a paid
    // slot's template the list is empty, and it does not enter this branch anyway.
    for (std::size_t i = 0; i < MysteryItemSoldChecks.size(); ++i)
      UIUtils::SafeSetState(MysteryItemSoldChecks[i], i < soldOut ? "Unlocked" : "Locked");
  }
  BaseShopV2ScrollViewElement::Render();
  RenderLockedSwitch(0);
  if (const auto& object = data->MatchObjectDefinition()) {
    RenderItemLabels(*object);
    RenderRarity(*object);
  }
  RenderCost();
  const std::int32_t remaining = data->SaleLimit() - data->TimesPurchased();
  // A slot still locked shows neither "remaining" nor "soldout": the whole switch is hidden, and
  // its state is left alone.
  UIUtils::SafeSetActive(SoldOutSwitch, data->Unlocked);
  if (data->Unlocked) {
    UIUtils::SafeSetState(SoldOutSwitch, remaining > 0 ? "remaining" : "soldout");
    SetCountLabel(ItemCount, remaining);
  }
  // The mystery slot shines while it is revealed and can still be taken; a paid slot shines while
  // it is visible and not yet seen.
  const bool rays = data->IsMysterySlot() ? data->Unlocked && remaining > 0 : data->Visible() && !data->HasSeen();
  RenderRays(rays);
}

void ShopV2_VavuItemView::BT_Tap() {
  ShopV2_TimedItemData* data = ItemData();
  if (!data) return;
  if (_itemState == ItemState::TapToUnlock) {
    AudioManager::Play(SoundClipId::SFX_Unlock);
    AudioManager::Play(SoundClipId::SFX_LevelComplete_1);
    // The reveal is made before the analytics entries are built and before the data is refreshed,
    // so both come after the change. This tap buys nothing; the return below leaves the purchase
    // to another tap.
    data->OnTapToReveal();
    if (const auto& send = Component_NGUI_TimedShopMenu::Services().sendVavuShopEvent)
      send(VavuShopEventType::RevealFreeItem, Component_NGUI_TimedShopMenu::BuildShopEntriesForAnalytics(), std::nullopt);
    data->RefreshDynamicProperties();
    Render();
    RenderItemIcon();
    if (ShopV2Manager* manager = Manager()) manager->RecalculateBadgeCountForTab(ShopV2_Tab_Behavior::Vavu);
    RenderRays(true);
    return;
  }
  // A locked or sold-out slot ignores the tap silently.
  if (_itemState == ItemState::Unlocked && data->TimesPurchased() < data->SaleLimit())
    TryPurchase(data->MatchObjectDefinition());
}

void ShopV2_VavuItemView::BT_ItemInfoPressed() {
  const ShopV2_TimedItemData* data = ItemData();
  if (!data || data->SaleLimit() - data->TimesPurchased() < 1) return;
  // The popup's buy button may be pressed after this element is gone. The handle then gives null
  // and nothing happens; otherwise BT_Tap checks the state and the remaining count again.
  const platform::Handle<ShopV2_VavuItemView> self(this);
  RaiseItemInfo(data->MatchObjectDefinition(), [self] {
    if (ShopV2_VavuItemView* view = self.Get()) view->BT_Tap();
  });
}

std::function<void()> ShopV2_VavuItemView::MakePurchaseStep() {
  return [purchase = PurchaseContext()] {
    auto* data = dynamic_cast<ShopV2_TimedItemData*>(purchase.data.get());
    const std::shared_ptr<const MatchObjectDefinition>& object = purchase.object;
    const CurrencyID currency = purchase.currency;
    const std::int32_t cost = purchase.cost;
    const char* refusal = data ? RefusalBeforeCharge(purchase) : "the slot has no data";
    // These two tests read data safely because a null data has already set a refusal. The saved
    // entry is required because the purchase is counted on it after the charge.
    if (!refusal && !data->State()) refusal = "the slot has no saved entry";
    // The count is tested again although BT_Tap did so, because the slot may have sold out between
    // the tap and this step.
    if (!refusal && data->TimesPurchased() >= data->SaleLimit()) refusal = "the slot is sold out";
    if (refusal) {
      Log().Warn("The purchase of the timed slot {0} was refused: {1}",
                 data ? data->ItemDefinition->TimedShopId : std::string(), std::string(refusal));
      return;
    }
    const TimedShopMenu_ItemDefinition& slot = *data->ItemDefinition;
    const bool mystery = data->IsMysterySlot();
    // A slot with a cost of 0 goes through the same charge and grant, but without the purchase
    // sound.
    if (cost > 0) AudioManager::Play(SoundClipId::SFX_BuyFromShop);
    const CurrencySource source{object->PrefabName, -1, std::nullopt};
    if (!Currencies::Charge(currency, cost, EnumEconSpendType::BUY_ITEM_VAVU, &source, object->PrefabName, {},
                            purchase.location)
             .charged) {
      Log().Error("The purchase of the timed slot {0} could not be charged; nothing is granted", slot.TimedShopId);
      return;
    }
    TestKillPoint::Reach(k_chargedKillPoint);
    // Built before the sale is counted, so the events below describe the shop as it stood before
    // this purchase. The same list serves the completion events too.
    const auto entries = Component_NGUI_TimedShopMenu::BuildShopEntriesForAnalytics();
    // The slot's count goes out in the basket's save with the charge and the item.
    ShopSaveManager::CountSmartTimedShopPurchase(slot.TimedShopId);
    PurchaseHistoryManager::IncPurchaseCount(*object);
    if (!purchase.AddToBasket(false))
      ErrorReporting::RecordException("ShopV2PurchaseUngranted", "A charged timed slot found no basket",
                                      ErrorKeys{{"item", slot.TimedShopId}, {"level", purchase.CurrentLevel()}});
    TestKillPoint::Reach(k_savedKillPoint);

    const auto& send = Component_NGUI_TimedShopMenu::Services().sendVavuShopEvent;
    if (send)
      send(mystery ? VavuShopEventType::FreeReward : VavuShopEventType::Purchase, entries,
           VavuShopEntry{slot.PrefabName, cost, data->SaleLimit() - data->TimesPurchased()});
    if (const auto& track = Services().trackStoreOrBuildPurchase) track(slot.PrefabName, cost, currency);
    QVAnalyticsHelper::SendStoreFunnelEvent("vavu_shop", "success", AnalyticsView(AnalyticsItems::Of(object.get())), -1,
                                            CurrentStoreFunnelScreen(), purchase.location);
    data->RefreshDynamicProperties();
    // The data is refreshed first so the redraw shows the new count; the handle gives null when
    // the shop was closed meanwhile, and the redraw is skipped.
    if (BaseShopV2ScrollViewElement* view = purchase.view.Get()) view->Render();
    if (purchase.manager) purchase.manager->RecalculateBadgeCountForTab(ShopV2_Tab_Behavior::Vavu);
    if (!send) return;
    // At most one completion event follows a purchase: taking the mystery item reports everything
    // bought, while a paid purchase reports that the mystery item is now unlocked. Both tests run
    // after the count, or the last purchase would not be seen.
    if (mystery && Component_NGUI_TimedShopMenu::HasPurchasedAll())
      send(VavuShopEventType::CompleteAllItems, entries, std::nullopt);
    else if (!mystery && Component_NGUI_TimedShopMenu::IsMysteryItemUnlocked())
      send(VavuShopEventType::CompletePaidItems, entries, std::nullopt);
  };
}

}  // namespace ashvale
