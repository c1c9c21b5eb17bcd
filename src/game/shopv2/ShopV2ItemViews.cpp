/*
 * Implements the tabbed shop's purchases, from the tap on an egg or treasure element to the item
 * in the basket. A tap unlocks or buys; the purchase works on a ShopV2PurchaseContext, a snapshot
 * of cost, currency, object and location, so it does not depend on the element still existing.
 * BuyShopItem keeps a strict order: all checks, the charge, the counters, then the basket, which
 * saves. The elements also answer cost and state queries from their item data, with neutral values
 * when there is none, and request the information popup through the event bus.
 */
#include "game/shopv2/ShopV2ItemViews.h"

#include <utility>

#include "assets/audio/AudioManager.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "core/TestKillPoint.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "game/LevelDataManager.h"
#include "game/shop/AnalyticsItems.h"
#include "game/shop/Component_UGUI_ModalShopV2.h"
#include "game/shop/PermaCostIncManager.h"
#include "game/shop/PurchaseHistoryManager.h"
#include "game/shop/ShopMenu_ItemDefinition.h"
#include "game/shop/ShopSaveManager.h"
#include "game/shop/ShopV2ItemData.h"
#include "game/shop/ShopV2Manager.h"
#include "net/Logger.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.ShopV2ItemViews");
  return logger;
}

}  // namespace

// --- BaseShopV2ScrollViewElement

ShopV2Manager* BaseShopV2ScrollViewElement::Manager() const {
  // The element's own manager wins; the modal's hook is the fallback. The result is null when
  // neither is set, so callers check it.
  if (_manager) return _manager;
  const auto& manager = Component_UGUI_ModalShopV2::GetHooks().manager;
  return manager ? manager() : nullptr;
}

std::string BaseShopV2ScrollViewElement::CurrentLevel() const {
  const auto& level = Services().currentLevelId;
  return level ? level() : std::string();
}

std::int32_t BaseShopV2ScrollViewElement::CurrentStars() const { return LevelDataManager::TotalStarsEarned(); }

// The event carries the definition's address, not a copy, so the definition has to outlive its
// handling.
void BaseShopV2ScrollViewElement::OnCannotAfford(const MatchObjectDefinition& definition) {
  const auto& bus = Services().eventBus;
  if (Events* events = bus ? bus() : nullptr)
    events->RaiseEvent(SystemEventType::ShopV2ItemCannotAfford, BoxedValue::Box(&definition));
}

// "<open tab's stats name>:[row,column]": where the content view placed the element's item.
std::string BaseShopV2ScrollViewElement::GetEconSpendLocation() const {
  // With the stats name "eggs", row 2 and column 1 this gives "eggs:[2,1]". Without an open tab
  // the name is empty, and without data both numbers are 0.
  const ShopV2TabView* tab = Component_UGUI_ModalShopV2::OpenTab();
  const std::string stats = tab && tab->TabData ? tab->TabData->StatsName : std::string();
  const QVScrollViewElementData* data = Data().get();
  return TextFormat::Format("{0}:[{1},{2}]", {stats, data ? data->Row : 0, data ? data->Column : 0});
}

// Price, currency and location are fixed at this moment, so a later redraw or tab change does not
// alter what is charged. The purchase in progress must already be set, or BuyShopItem refuses for
// want of an object. The view is held as a handle because it may be destroyed before the purchase
// ends.
ShopV2PurchaseContext BaseShopV2ScrollViewElement::PurchaseContext() {
  ShopV2PurchaseContext context;
  context.manager = Manager();
  context.data = Data();
  context.object = _purchaseInProgress;
  context.currency = GetCostCurrency();
  context.cost = GetCostAmount();
  context.storeType = GetAnalyticsStoreType();
  context.location = GetEconSpendLocation();
  context.view = platform::Handle<BaseShopV2ScrollViewElement>(this);
  return context;
}

// --- ShopV2PurchaseContext

std::string ShopV2PurchaseContext::CurrentLevel() const {
  const auto& level = BaseShopScrollViewElement::Services().currentLevelId;
  return level ? level() : std::string();
}

bool ShopV2PurchaseContext::AddToBasket(bool constructionSite) const {
  return manager && manager->AddPurchasedItemToBasket(CurrentLevel(), object, constructionSite);
}

// Returns whether the charge went through. False means that nothing was charged, counted or
// granted; once the charge has succeeded the result is true, and a basket failure is reported
// separately.
bool ShopV2PurchaseContext::BuyShopItem(ShopV2_ShopItemData& shopItemData, EnumEconSpendType spendType) const {
  const std::shared_ptr<const ShopMenu_ItemDefinition> row = shopItemData.ItemDefinition;
  // Everything that would leave a charge without its item is checked before the charge.
  const std::string levelId = CurrentLevel();
  // The first failing test gives the reason. No refusal also proves that object, row and manager
  // are non-null, which the code below relies on.
  const char* refusal = !object                               ? "no purchase runs"
                        : !row                                ? "the item has no catalogue row"
                        : levelId.empty()                     ? "there is no current level"
                        : !manager || !manager->SaveData()    ? "the shop record is not loaded"
                        : nullptr;
  // Reads the saved record rather than the item data, whose count may be stale. With a limit of 3,
  // a record of 2 passes and becomes 3 after the charge; a record of 3 is refused.
  if (!refusal && row->HasLimit()) {
    const SaveData_ShopLimitedItem* record = ShopSaveManager::TryGetItemPurchaseLimit(row.get());
    if (!record) refusal = "the item's limit record is missing";
    else if (record->m_totalPurchased >= row->Limit) refusal = "the item is sold out";
  }
  // The wallet is tested again because the balance can change between the tap and this step.
  if (!refusal && !Currencies::CanAfford(currency, cost)) refusal = "the wallet no longer affords it";
  if (refusal) {
    // The row itself may be what is missing, hence the test before its SaveID is read.
    Log().Warn("The purchase of {0} was refused: {1}", row ? row->SaveID : std::string(), std::string(refusal));
    return false;
  }

  AudioManager::Play(SoundClipId::SFX_BuyFromShop);
  const CurrencySource source{object->PrefabName, -1, std::nullopt};
  // Up to here no counter has been touched, so a failed charge can simply return without undoing
  // anything.
  if (!Currencies::Charge(currency, cost, spendType, &source, object->PrefabName, {}, location).charged) {
    Log().Error("The purchase of {0} could not be charged; nothing is granted", row->SaveID);
    return false;
  }
  // Marks the point where the charge is made but neither the counters nor the item have followed;
  // the second kill point lies after the basket's save.
  TestKillPoint::Reach(BaseShopV2ScrollViewElement::k_chargedKillPoint);
  // The limit, the permanent cost increase and the purchase history are all raised before
  // AddToBasket, because its save would otherwise miss them.
  if (row->HasLimit())
    if (SaveData_ShopLimitedItem* record = ShopSaveManager::TryGetItemPurchaseLimit(row.get())) ++record->m_totalPurchased;
  if (row->PermaIncrementTag) PermaCostIncManager::ItemPurchasedWithIncrementTag(*row->PermaIncrementTag, row->PermaCostIncrement);
  PurchaseHistoryManager::IncPurchaseCount(*object);
  // The basket saves the player data: the charge, the limit record and the item go out together.
  if (!AddToBasket(false))
    ErrorReporting::RecordException("ShopV2PurchaseUngranted", "A charged shop purchase found no basket",
                                    ErrorKeys{{"item", row->SaveID}, {"level", levelId}});
  TestKillPoint::Reach(BaseShopV2ScrollViewElement::k_savedKillPoint);

  const ShopElementServices& services = BaseShopScrollViewElement::Services();
  // Tracking and the wishing well's refresh come last, once the purchase is saved, so they report
  // only charged purchases. Each service is optional.
  if (services.trackStoreOrBuildPurchase) services.trackStoreOrBuildPurchase(shopItemData.PrefabName(), cost, currency);
  QVAnalyticsHelper::SendStoreFunnelEvent(storeType, "success", AnalyticsView(AnalyticsItems::Of(object.get())), -1,
                                          BaseShopScrollViewElement::CurrentStoreFunnelScreen(), location);
  if (services.refreshWishingWell) services.refreshWishingWell();
  return true;
}

// --- BaseShopV2ScrollViewElement: the item information

void BaseShopV2ScrollViewElement::RaiseItemInfo(std::shared_ptr<const MatchObjectDefinition> object,
                                                std::function<void()> buy) const {
  const auto& bus = Services().eventBus;
  Events* events = bus ? bus() : nullptr;
  // Without a bus or an object the request is dropped, together with its buy callback.
  if (!events || !object) return;
  events->RaiseEvent(SystemEventType::ShopV2ItemInfoPressed,
                     BoxedValue::Box(ShopV2_ItemInfoParams{std::move(object), GetCostCurrency(), GetCostAmount(), std::move(buy)}));
}

// --- ShopV2_EggTreasureItemView

ShopV2_ShopItemData* ShopV2_EggTreasureItemView::ItemData() const {
  // Gives null for missing data or data of another kind; the getters below turn that into neutral
  // answers such as cost 0 and kNoCurrency.
  return dynamic_cast<ShopV2_ShopItemData*>(Data().get());
}

std::int32_t ShopV2_EggTreasureItemView::GetCostAmount() const {
  const ShopV2_ShopItemData* data = ItemData();
  return data ? data->Cost : 0;
}

CurrencyID ShopV2_EggTreasureItemView::GetCostCurrency() const {
  const ShopV2_ShopItemData* data = ItemData();
  return data && data->ItemDefinition ? data->CurrencyType() : kNoCurrency;
}

// Only an item flagged for the egg menu reports "egg_shop"; missing data or a missing row falls
// back to "shop".
std::string ShopV2_EggTreasureItemView::GetAnalyticsStoreType() const {
  const ShopV2_ShopItemData* data = ItemData();
  return data && data->ItemDefinition && data->ItemDefinition->ShowInShopMenu_Eggs ? "egg_shop" : "shop";
}

bool ShopV2_EggTreasureItemView::WorldIconKillTweens() const {
  const ShopV2_ShopItemData* data = ItemData();
  return data && data->MatchObjectDefinition() && data->MatchObjectDefinition()->IsEgg;
}

void ShopV2_EggTreasureItemView::RefreshItemState() {
  const ShopV2_ShopItemData* data = ItemData();
  // Unlocked is tested before ready: an item with both flags can be bought and does not ask to be
  // unlocked again.
  _itemState = !data                 ? ItemState::Locked
               : data->IsUnlocked    ? ItemState::Unlocked
               : data->ReadyToUnlock ? ItemState::TapToUnlock
                                     : ItemState::Locked;
}

void ShopV2_EggTreasureItemView::Render() {
  BaseShopV2ScrollViewElement::Render();
  ShopV2_ShopItemData* data = ItemData();
  if (!data || !data->ItemDefinition) return;
  RenderLockedSwitch(data->StarsToUnlock());
  if (const auto& object = data->MatchObjectDefinition()) {
    RenderItemLabels(*object);
    RenderRarity(*object);
  }
  RenderCost();
  // Quantity: only for an unlocked item; the count only for a limited one.
  UIUtils::SafeSetActive(SoldOutSwitch, data->IsUnlocked);
  if (data->IsUnlocked) {
    const bool limited = data->ItemDefinition->HasLimit();
    // With a limit of 3 and 3 bought, remaining is 0 and the switch shows "soldout". For an
    // unlimited item this number has no meaning, so the state stays "remaining" and the count is
    // hidden.
    const std::int32_t remaining = data->InstanceLimit() - data->TimesPurchased;
    UIUtils::SafeSetActive(ItemCount, limited);
    UIUtils::SafeSetActive(ItemRemainingBadge, limited);
    UIUtils::SafeSetState(SoldOutSwitch, limited && remaining < 1 ? "soldout" : "remaining");
    if (platform::GameObject* count = ItemCount.Get())
      if (auto* label = count->GetComponent<platform::TextLabel>())
        label->SetText(TextFormat::Format(ScriptLocalization::Get("Script/Smart_Timed_Shop_Quantity_Left"), {remaining}));
  }
  const ShopV2Manager* manager = Manager();
  // The conditional yields a temporary, which the const reference keeps alive to the end of the
  // method.
  const auto& place = manager ? manager->Services().place : nullptr;
  const auto where = place ? place() : std::nullopt;
  // The rays mark an unlocked item the player has not seen yet, and only on the home level. If the
  // place is unknown they stay off.
  RenderRays(!data->HasSeen() && data->IsUnlocked && where && where->isHomeLevel);
}

// The order matters: the unlock is recorded first, then the data is refreshed from it, and only
// then are the badges counted and the element redrawn. Redrawing earlier would still show the
// locked state.
void ShopV2_EggTreasureItemView::Unlock() {
  ShopV2_ShopItemData* data = ItemData();
  if (!data) return;
  AudioManager::Play(SoundClipId::SFX_Unlock);
  AudioManager::Play(SoundClipId::SFX_LevelComplete_1);
  ShopSaveManager::NewUnlockActivated(data->SaveId());
  data->RefreshDynamicProperties();
  if (ShopV2Manager* manager = Manager()) {
    // Both tabs are recounted, since this class serves eggs as well as treasures.
    manager->RecalculateBadgeCountForTab(ShopV2_Tab_Behavior::Egg);
    manager->RecalculateBadgeCountForTab(ShopV2_Tab_Behavior::Treasure);
  }
  Render();
  RenderItemIcon();
  // Render has just set the rays by its own conditions; this turns them on regardless, so it must
  // come after it.
  RenderRays(true);
}

void ShopV2_EggTreasureItemView::BT_Tap() {
  ShopV2_ShopItemData* data = ItemData();
  if (!data) return;
  // The tap that unlocks does not buy as well; buying takes another tap.
  if (_itemState == ItemState::TapToUnlock) {
    Unlock();
    return;
  }
  if (_itemState != ItemState::Unlocked || data->IsSoldOut) return;
  TryPurchase(data->MatchObjectDefinition());
  // Redraws without looking at the outcome, so price and quantity follow the current data.
  Render();
}

void ShopV2_EggTreasureItemView::BT_ItemInfoPressed() {
  const ShopV2_ShopItemData* data = ItemData();
  if (!data || !data->ItemDefinition) return;
  // A sold-out limited item has nothing to offer.
  if (data->InstanceLimit() >= 1 && data->InstanceLimit() - data->TimesPurchased < 1) return;
  // The popup may outlast this element, so the callback holds a handle and does nothing once the
  // view is gone. It goes through BT_Tap, which repeats the state and sold-out checks at the time
  // of the press.
  const platform::Handle<ShopV2_EggTreasureItemView> self(this);
  RaiseItemInfo(data->MatchObjectDefinition(), [self] {
    if (ShopV2_EggTreasureItemView* view = self.Get()) view->BT_Tap();
  });
}

std::function<void()> ShopV2_EggTreasureItemView::MakePurchaseStep() {
  // The step owns its context by value and does not capture this, so it can run after the element
  // is destroyed. Buy must stay callable without an instance.
  return [purchase = PurchaseContext()] { Buy(purchase); };
}

bool ShopV2_EggTreasureItemView::Buy(const ShopV2PurchaseContext& purchase) {
  auto* data = dynamic_cast<ShopV2_ShopItemData*>(purchase.data.get());
  if (!data) {
    Log().Warn("The purchase of {0} was refused: the item has no data",
               purchase.object ? purchase.object->PrefabName : std::string());
    return false;
  }
  const bool bought = purchase.BuyShopItem(*data, data->IsSeasonalOffer ? EnumEconSpendType::SEASONAL_OFFER_PURCHASE
                                                                        : EnumEconSpendType::BUY_ITEM);
  // Runs after a refusal too: the item data then catches up with the saved record, for instance
  // when the limit had already been reached.
  data->RefreshDynamicProperties();
  return bought;
}

}  // namespace ashvale
