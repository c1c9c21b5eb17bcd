/*
 * Keeps the item lists behind the menu's tabs, with their visibility flags, badge counts and seen
 * marks, and opens or closes the dialog. Init fills the lists and then subscribes to the game's
 * events; a handler either rebuilds or refreshes at once or just sets a dirty flag.
 * GetVisibleItems and HasVisibleItems bring the asked tab up to date before they answer, the dust
 * shop and gem packs only when flagged dirty. The static methods share one state, that of the
 * current manager, reached through S(). Claimed camp-connection rewards live in the house's save
 * record instead.
 */
#include "features/dragon_house/menu/DragonHouseMenu_Manager.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "board/data/ChainSetDefinition.h"
#include "board/data/DiscoveryChain.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "features/dragon_house/menu/Component_UGUI_ModalDragonHouse_ModalDefinition.h"
#include "features/dragon_house/menu/DragonHouseMenu_SeenItems.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/ShopMenu_ItemDefinition.h"
#include "game/shop/ShopV2ItemData.h"
#include "game/shop/ShopV2Manager.h"
#include "game/shop/TimedShopManager.h"
#include "net/Logger.h"
#include "platform/engine/Delegate.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {

// What the menu keeps: its lists, flags, counts, cache and listeners.
struct DragonHouseMenuState {
  using TabType = DragonHouseMenu_Manager::TabType;
  using Bus = SystemEventManager<SystemEventType>;
  // The owner is only a key to find the entry again; it is compared and not dereferenced.
  struct CCListener {
    const void* owner;
    std::function<void()> callback;
  };

  // The lists hold their items by pointer, so an item's address stays the same while its list
  // grows or is sorted. GetVisibleItems and GetAnchoredItem hand out those addresses.
  std::vector<std::unique_ptr<DragonHouseMenu_InventoryItemData>> inventory;
  std::vector<std::unique_ptr<DragonHouseMenu_GachaItemData>> gacha;
  std::vector<std::unique_ptr<DragonHouseMenu_DailyDealsItemData>> dailyDeals;
  std::vector<std::unique_ptr<DragonHouseMenu_ShopItemData>> shop;
  std::vector<std::unique_ptr<ShopV2_PremiumCurrencyItemData>> iap;
  // Items a list rebuild dropped: an open tab's elements may still refer to them until the tab
  // rebuilds, so they live as long as the menu.
  std::vector<std::unique_ptr<BaseShopItemData>> retired;
  // Starts true because LoadItems does not build the shop list: the first TryUpdateShopItems must
  // find it dirty to do so.
  bool dirtyShop = true;
  bool dirtyIAP = true;
  // Indexed by the tab's numeric value. HasVisibleItems turns NUM_BEHAVIORS away before it could
  // become an index.
  std::array<bool, 5> hasVisible{};
  // A tab without an entry has not been counted yet and reads as 0.
  std::map<TabType, std::int32_t> badgeCounts;
  bool isPayer = false;
  std::vector<CCListener> ccListeners;
  DragonHouseMenu_Manager::InventoryFilter filter;
  // No value means the tiers were not read yet; an empty vector means they were read and there
  // were none, so they are not read again.
  std::optional<std::vector<DragonHouseGachaTierR0>> cachedAllGacha;
  // The bus that holds the listeners, or null while not subscribed. UnSubscribe compares it with
  // the house's present bus before touching it.
  Bus* subscribedBus = nullptr;
  // The tabbed shop the gem packs were made with (the game root's; compared, never read).
  const ShopV2Manager* iapShop = nullptr;
};

// Looks the current manager up on each call, so a reference taken from here belongs to the manager
// that was current at that moment.
DragonHouseMenuState& MenuStateInUse() { return *DragonHouseMenu_Manager::Current().m_state; }

namespace {

using TabType = DragonHouseMenu_Manager::TabType;
using Bus = SystemEventManager<SystemEventType>;

Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.DragonHouseMenu_Manager");
  return logger;
}

DragonHouseMenuState& S() { return MenuStateInUse(); }

// Gives a reference, so callers both read and set the flag through it. There is no bounds check:
// the tab must be one of the five real ones.
bool& Visible(TabType tab) {
  return S().hasVisible[static_cast<std::size_t>(tab)];
}

SaveData_DragonHouse& Record() {
  return DragonHouseManager::SaveData();
}

// Updates items in place and neither adds nor drops one, so pointers an open tab holds stay valid.
template <class List>
void RefreshAll(List& list) {
  for (auto& item : list) item->RefreshDynamicProperties();
}

// Counts what ShouldBadge answers at this moment from the items' cached values; a caller that
// needs fresh numbers refreshes the list first.
template <class List>
std::int32_t CountBadges(const List& list) {
  std::int32_t count = 0;
  for (const auto& item : list)
    if (item->ShouldBadge()) ++count;
  return count;
}

// Appends borrowed pointers in list order; the list keeps ownership.
template <class List>
void AppendVisible(const List& list, DragonHouseMenu_Manager::ItemList& result) {
  for (const auto& item : list)
    if (item->Visible()) result.push_back(item.get());
}

// Without an event bus the event is dropped silently.
void Raise(SystemEventType type, BoxedValue data = {}) {
  if (Bus* bus = DragonHouseManager::Services().EventBus()) bus->RaiseEvent(type, std::move(data));
}

// False when the event carries no pack or a null one, so handlers can pass on whatever event they
// receive.
bool IsOneTimePack(const Bus::SystemEvent& event) {
  const auto* pack = event.Data.As<std::shared_ptr<const PremiumCurrencyPackDefinition>>();
  return pack && *pack && (*pack)->LimitToOne;
}

}  // namespace

DragonHouseMenu_Manager::DragonHouseMenu_Manager() : m_state(std::make_unique<DragonHouseMenuState>()) {}

// Passes its own state rather than going through S(), which asks for the current manager, and that
// need not be the one being destroyed.
DragonHouseMenu_Manager::~DragonHouseMenu_Manager() { UnSubscribe(*m_state); }

// --- Start-up and lists ---

void DragonHouseMenu_Manager::Init() {
  // Stored first as the baseline for CheckPayer, which only reacts to a change from it. Subscribe
  // comes last, so the handlers start with lists already loaded.
  S().isPayer = DragonHouseManager::Services().IsPayerUser();
  LoadItems();
  Subscribe();
}

// Loads four of the five lists. The shop list is left to the next TryUpdateShopItems, and the gem
// packs made here stay unsorted until TryUpdateIAPItems, which is why both flags are set.
void DragonHouseMenu_Manager::LoadItems() {
  LoadInventoryItems();
  LoadGachaItems();
  LoadDailyDealsItems();
  LoadIAPItems();
  S().dirtyShop = true;
  S().dirtyIAP = true;
}

void DragonHouseMenu_Manager::Subscribe() {
  // Drops an earlier subscription first, so calling this twice does not make each handler run
  // twice per event.
  UnSubscribe();
  Bus* bus = DragonHouseManager::Services().EventBus();
  if (!bus) return;
  S().subscribedBus = bus;
  using L = Bus::SystemEventListener;
  // Each listener added here has its counterpart in UnSubscribe, built from the same function. A
  // new event needs a line in both places, or its handler stays on the bus after unsubscribing.
  bus->Subscribe(SystemEventType::LevelLoaded, L::FromFunction(&OnLevelLoaded));
  bus->Subscribe(SystemEventType::VireqUpdated, L::FromFunction(&OnVireqUpdated));
  bus->Subscribe(SystemEventType::DragonHouseDailyDealsUpdated, L::FromFunction(&OnDailyDealsUpdated));
  bus->Subscribe(SystemEventType::DragonHouseDailyDealsItemPurchased, L::FromFunction(&OnDailyDealsItemPurchased));
  bus->Subscribe(SystemEventType::MoodPointsChanged, L::FromFunction(&OnMoodPointsChanged));
  bus->Subscribe(SystemEventType::ItemDiscovered, L::FromFunction(&OnItemDiscovered));
  bus->Subscribe(SystemEventType::HardCoinPurchaseMade, L::FromFunction(&OnHardCoinPurchaseMade));
  bus->Subscribe(SystemEventType::DragonHouseDailyDealsExpired, L::FromFunction(&OnDailyDealsExpired));
  bus->Subscribe(SystemEventType::GemsPurchased, L::FromFunction(&OnGemsPurchased));
  bus->Subscribe(SystemEventType::PurchaseCompleted, L::FromFunction(&OnPurchaseCompleted));
}

void DragonHouseMenu_Manager::UnSubscribe() { UnSubscribe(S()); }

void DragonHouseMenu_Manager::UnSubscribe(DragonHouseMenuState& state) {
  Bus* bus = state.subscribedBus;
  // Cleared before the early return below, so a second call finds nothing to do whichever way this
  // one ends.
  state.subscribedBus = nullptr;
  // The bus belongs to the game root: once the house answers with another one (or none), the root
  // that held this one is gone with its listeners.
  if (!bus || bus != DragonHouseManager::Services().EventBus()) return;
  using L = Bus::SystemEventListener;
  bus->Unsubscribe(SystemEventType::LevelLoaded, L::FromFunction(&OnLevelLoaded));
  bus->Unsubscribe(SystemEventType::VireqUpdated, L::FromFunction(&OnVireqUpdated));
  bus->Unsubscribe(SystemEventType::DragonHouseDailyDealsUpdated, L::FromFunction(&OnDailyDealsUpdated));
  bus->Unsubscribe(SystemEventType::DragonHouseDailyDealsItemPurchased, L::FromFunction(&OnDailyDealsItemPurchased));
  bus->Unsubscribe(SystemEventType::MoodPointsChanged, L::FromFunction(&OnMoodPointsChanged));
  bus->Unsubscribe(SystemEventType::ItemDiscovered, L::FromFunction(&OnItemDiscovered));
  bus->Unsubscribe(SystemEventType::HardCoinPurchaseMade, L::FromFunction(&OnHardCoinPurchaseMade));
  bus->Unsubscribe(SystemEventType::DragonHouseDailyDealsExpired, L::FromFunction(&OnDailyDealsExpired));
  bus->Unsubscribe(SystemEventType::GemsPurchased, L::FromFunction(&OnGemsPurchased));
  bus->Unsubscribe(SystemEventType::PurchaseCompleted, L::FromFunction(&OnPurchaseCompleted));
}

void DragonHouseMenu_Manager::GetVisibleItems(TabType tab, ItemList* result) {
  // A null result is ignored; otherwise it is emptied first, so NUM_BEHAVIORS or a tab with
  // nothing to show yields an empty list, not the previous content.
  if (!result) return;
  result->clear();
  switch (tab) {
    case TabType::Inventory:
      // The update must come before the collecting, since Visible answers from a value cached by
      // the last refresh.
      TryUpdateInventoryItems();
      AppendVisible(S().inventory, *result);
      break;
    case TabType::Gacha:
      TryUpdateGachaItems();
      AppendVisible(S().gacha, *result);
      break;
    case TabType::DailyDeals:
      TryUpdateDailyDealsItems();
      AppendVisible(S().dailyDeals, *result);
      break;
    case TabType::Shop:
      TryUpdateShopItems();
      AppendVisible(S().shop, *result);
      break;
    case TabType::IAP:
      TryUpdateIAPItems();
      AppendVisible(S().iap, *result);
      break;
    case TabType::NUM_BEHAVIORS:
      break;
  }
}

// Writes item only when it finds the mystery deal or the first subscription pack. In every other
// case item keeps the caller's value, so the caller must initialise it. The lists are read as they
// stand, without an update and without asking whether the item is visible.
void DragonHouseMenu_Manager::GetAnchoredItem(TabType tab, QVScrollViewElementData*& item) {
  if (tab == TabType::DailyDeals) {
    for (const auto& deal : S().dailyDeals)
      if (deal->Slot == TimedShopPriceTier::Mystery) {
        item = deal.get();
        return;
      }
  } else if (tab == TabType::IAP) {
    for (const auto& pack : S().iap)
      if (pack->IsSubscription) {
        item = pack.get();
        return;
      }
  }
}

// Not a plain query: it brings the tab up to date first, which can rebuild a list and raise badge
// or pack events.
bool DragonHouseMenu_Manager::HasVisibleItems(TabType tab) {
  switch (tab) {
    case TabType::Inventory:
      TryUpdateInventoryItems();
      break;
    case TabType::Gacha:
      TryUpdateGachaItems();
      break;
    case TabType::DailyDeals:
      TryUpdateDailyDealsItems();
      break;
    case TabType::Shop:
      TryUpdateShopItems();
      break;
    case TabType::IAP:
      TryUpdateIAPItems();
      break;
    case TabType::NUM_BEHAVIORS:
      // Returns here because this value must not reach the flag array below.
      return false;
  }
  return Visible(tab);
}

void DragonHouseMenu_Manager::TryUpdateInventoryItems() {
  // The refresh inside this call sets each item's visibility, so it has to run before the flag is
  // worked out from the items.
  RecalculateBadgeCountForTab(TabType::Inventory, true);
  Visible(TabType::Inventory) =
      std::any_of(S().inventory.begin(), S().inventory.end(), [](const auto& item) { return item->Visible(); });
}

void DragonHouseMenu_Manager::TryUpdateGachaItems() {
  // The tab's visibility flag is left as LoadGachaItems set it; tiers are always visible, so a
  // refresh cannot change it.
  RecalculateBadgeCountForTab(TabType::Gacha, true);
}

void DragonHouseMenu_Manager::TryUpdateDailyDealsItems() {
  // A deal is always visible too, so the flag depends only on whether the list is empty, which
  // LoadDailyDealsItems settles.
  RecalculateBadgeCountForTab(TabType::DailyDeals, true);
}

std::vector<std::shared_ptr<ShopMenu_ItemDefinition>> DragonHouseMenu_Manager::GetCandidateShopItemDefinitions() {
  std::vector<std::shared_ptr<ShopMenu_ItemDefinition>> candidates;
  const DragonHouseConfig* config = DragonHouseManager::Config();
  if (!config || !config->PremiumDustShop) return candidates;
  // Read once, so all entries are judged against the same number of mood points.
  const std::int32_t mp = DragonHouseManager::ActiveMoodPoints();
  for (const DragonHouseDustPremiumShopEntryR0& entry : *config->PremiumDustShop) {
    // An entry naming a range the configuration does not have is never offered.
    const DragonHouseMPRangeEntryR0* range = config->GetMPRangeByLabel(entry.MPRange);
    if (!range || !range->InRange(mp)) continue;
    // An entry that yields no definition is left out, so callers can use each candidate without a
    // null check.
    if (auto definition = ShopMenu_ItemDefinition::FromDragonHouseEntry(entry))
      candidates.push_back(std::move(definition));
  }
  return candidates;
}

void DragonHouseMenu_Manager::TryUpdateShopItems() {
  DragonHouseMenuState& s = S();
  // Nothing is refreshed while the list is clean; whoever changes something the shop shows must
  // set dirtyShop first.
  if (!s.dirtyShop) return;
  Visible(TabType::Shop) = false;
  // An item of a save id already listed is refreshed in place: the open shop tab refers to it.
  std::vector<std::unique_ptr<DragonHouseMenu_ShopItemData>> previous = std::move(s.shop);
  s.shop.clear();
  if (!DragonHouseManager::IsLoaded()) {
    for (auto& item : previous) s.retired.push_back(std::move(item));
    // The flag stays set on this path, so the list is built by the first call after the house has
    // loaded.
    return;
  }
  for (auto& definition : GetCandidateShopItemDefinitions()) {
    std::unique_ptr<DragonHouseMenu_ShopItemData> item;
    for (auto& old : previous)
      if (old && old->SaveId() == definition->SaveID) {
        // Moving leaves a null in previous, which marks the item as reused. With a and b listed
        // before and b and c as candidates, b is reused, c is made new and a is retired below. The
        // null test in the condition keeps a second candidate with the same save id from taking
        // the same item.
        item = std::move(old);
        item->ShopItemDefinition = std::move(definition);
        // The item now holds another definition, so what was derived from the old one has to be
        // derived again before the refresh.
        item->InitStaticProperties();
        break;
      }
    if (!item) item = std::make_unique<DragonHouseMenu_ShopItemData>(std::move(definition));
    item->RefreshDynamicProperties();
    if (item->Visible()) Visible(TabType::Shop) = true;
    s.shop.push_back(std::move(item));
  }
  for (auto& item : previous)
    if (item) s.retired.push_back(std::move(item));
  // Stable, so items that compare equal keep the order of the configuration.
  std::stable_sort(s.shop.begin(), s.shop.end(),
                   [](const auto& a, const auto& b) { return DefaultShopItemSort(*a, *b) < 0; });
  // No refresh needed: the loop above has just refreshed each item.
  RecalculateBadgeCountForTab(TabType::Shop, false);
  s.dirtyShop = false;
}

void DragonHouseMenu_Manager::TryUpdateIAPItems() {
  DragonHouseMenuState& s = S();
  if (!s.dirtyIAP) return;
  // Gem packs made with a shop that has since gone (a new game root) are made again.
  if (DragonHouseManager::Services().ShopV2() != s.iapShop) LoadIAPItems();
  Visible(TabType::IAP) = false;
  for (auto& pack : s.iap) {
    pack->RefreshDynamicProperties();
    if (pack->Visible()) Visible(TabType::IAP) = true;
  }
  // The comparison belongs to the tabbed shop, so there is no sorting without one. The list is
  // empty in that case, as LoadIAPItems makes no packs without a shop.
  if (ShopV2Manager* shop = DragonHouseManager::Services().ShopV2())
    std::stable_sort(s.iap.begin(), s.iap.end(),
                     [shop](const auto& a, const auto& b) { return shop->PremiumItemSort(*a, *b) < 0; });
  RecalculateBadgeCountForTab(TabType::IAP, false);
  s.dirtyIAP = false;
  // Raised after the flag is cleared, so a listener that asks for the packs gets this list instead
  // of starting the update again.
  Raise(SystemEventType::DragonHousePremiumItemsUpdated);
}

// This and the refresh methods below only re-read the items: badge counts and tab flags stay as
// they are until the tab's TryUpdate method runs.
void DragonHouseMenu_Manager::RefreshInventoryItemData() {
  RefreshAll(S().inventory);
}
void DragonHouseMenu_Manager::RefreshGachaItemData() {
  RefreshAll(S().gacha);
}
void DragonHouseMenu_Manager::RefreshDailyDealsItemData() {
  RefreshAll(S().dailyDeals);
}
// Does not clear dirtyShop, so a pending rebuild still takes place.
void DragonHouseMenu_Manager::RefreshShopItemData() {
  RefreshAll(S().shop);
}

void DragonHouseMenu_Manager::LoadInventoryItems() {
  DragonHouseMenuState& s = S();
  s.inventory.clear();
  std::vector<DiscoveryChain*> chains;
  // The narrowest filter wins: a chain id makes the set id irrelevant, and the tagged sets are
  // used only when both are empty.
  if (!s.filter.SelectedChainId.empty()) {
    // Checked before the lookup, so an unknown id gives no chains and ends in the error logged
    // below.
    if (DiscoveryChain::DiscoveryChains.ContainsKey(s.filter.SelectedChainId))
      chains.push_back(DiscoveryChain::DiscoveryChains[s.filter.SelectedChainId].get());
  } else if (!s.filter.SelectedSetId.empty()) {
    chains = DiscoveryChain::FindChainsWithSetId(s.filter.SelectedSetId);
  } else {
    for (const auto& set : DiscoveryChain::FindChainSetsWithTag(InventoryFilter::ChainSetTag))
      if (set)
        for (DiscoveryChain* chain : DiscoveryChain::FindChainsWithSet(*set)) chains.push_back(chain);
  }
  for (DiscoveryChain* chain : chains) {
    if (!chain) continue;
    // Bounded by both the chain's own size and the planned maximum, and empty places are skipped:
    // a chain of size 5 with one empty place gives four items. Objects the player does not hold
    // get an item too; its visibility decides later whether it shows.
    for (std::int32_t i = 0; i < chain->ChainSize && i < DiscoveryChain::k_MAX_CHAIN_PLANNED_FOR; ++i)
      if (const auto& definition = chain->Chain[static_cast<std::size_t>(i)])
        s.inventory.push_back(std::make_unique<DragonHouseMenu_InventoryItemData>(definition));
  }
  if (s.inventory.empty())
    Log().Error(
        "The current inventory item filter found ZERO items! This should probably never happen? (maybe the player has "
        "not discovered any items yet?");
}

void DragonHouseMenu_Manager::LoadGachaItems() {
  DragonHouseMenuState& s = S();
  s.gacha.clear();
  // The tiers are read and checked once; later calls make their items from the cache. While the
  // house is not loaded nothing is cached, so a later load tries again.
  if (!s.cachedAllGacha && DragonHouseManager::IsLoaded()) {
    const DragonHouseGachaR0* gacha = DragonHouseManager::GachaData();
    std::vector<DragonHouseGachaTierR0> tiers = gacha ? gacha->GachaTierMap : std::vector<DragonHouseGachaTierR0>{};
    // Counts down with an unsigned index: the test comes before the decrement, so three tiers are
    // visited as 2, 1, 0 and an empty list not at all.
    for (std::size_t t = tiers.size(); t-- > 0;) {
      // Filled from the last entry to the first, so the kept entries end up in reverse: A, B, C
      // with B unknown becomes C, A.
      std::vector<DragonHouseGachaEntryR0> kept;
      const std::vector<DragonHouseGachaEntryR0>& items = tiers[t].Items;
      for (std::size_t i = items.size(); i-- > 0;) {
        const DragonHouseGachaEntryR0& entry = items[i];
        if (!entry.RewardId.empty() && MatchObjectDefinition::Definitions.ContainsKey(entry.RewardId))
          kept.push_back(entry);
        else
          Log().Error(entry.RewardId +
                      " object is not defined in the game. excluding it from Dragon House Gacha data.");
      }
      // Copied here first, because the call below moves kept away. Cache and configuration thus
      // hold the same entries in the same order.
      tiers[t].Items = kept;
      // The configuration's own tier takes the checked entries, so the house's rolls use them too.
      DragonHouseManager::ReplaceGachaTierItems(t, std::move(kept));
    }
    s.cachedAllGacha = std::move(tiers);
  }
  if (!s.cachedAllGacha) return;
  for (const DragonHouseGachaTierR0& tier : *s.cachedAllGacha)
    s.gacha.push_back(std::make_unique<DragonHouseMenu_GachaItemData>(tier));
  if (!s.gacha.empty()) Visible(TabType::Gacha) = true;
}

void DragonHouseMenu_Manager::LoadDailyDealsItems() {
  DragonHouseMenuState& s = S();
  // Handed to retired rather than destroyed, as an open tab may still point at them. The clear
  // below then removes only the emptied pointers.
  for (auto& item : s.dailyDeals) s.retired.push_back(std::move(item));
  s.dailyDeals.clear();
  // This order is the order of the list, with the mystery deal first; nothing sorts the deals
  // later.
  for (TimedShopPriceTier slot :
       {TimedShopPriceTier::Mystery, TimedShopPriceTier::One, TimedShopPriceTier::Two, TimedShopPriceTier::Three}) {
    const std::optional<SaveData_TimedShopEntry>& entry = DragonHouseDailyDeals::SlotEntry(slot);
    // A slot without a saved deal is passed over, so the list can be shorter than four and a
    // position in it does not tell the slot.
    if (!entry || !DragonHouseManager::IsLoaded()) continue;
    if (auto definition = DragonHouseDailyDeals::TryGetItemDefinition(*entry))
      s.dailyDeals.push_back(std::make_unique<DragonHouseMenu_DailyDealsItemData>(slot, std::move(definition)));
  }
  // Set here because the update below refreshes the deals and their badge count but does not touch
  // this flag.
  Visible(TabType::DailyDeals) = !s.dailyDeals.empty();
  TryUpdateDailyDealsItems();
}

void DragonHouseMenu_Manager::LoadIAPItems() {
  DragonHouseMenuState& s = S();
  s.iap.clear();
  ShopV2Manager* shop = DragonHouseManager::Services().ShopV2();
  // Remembered even when null, so TryUpdateIAPItems notices when a shop appears later and makes
  // the packs then.
  s.iapShop = shop;
  if (!shop) return;
  // Loads the pack definitions when none are there yet. The result is ignored: if there are still
  // none, the loop simply adds nothing.
  if (PremiumCurrencyPackDefinition::Definitions().empty()) (void)PremiumCurrencyPackDefinition::LoadDefinitions();
  for (const auto& pack : PremiumCurrencyPackDefinition::Definitions())
    if (pack && pack->IsCurrencyPack) s.iap.push_back(std::make_unique<ShopV2_PremiumCurrencyItemData>(*shop, pack));
}

// --- Badges ---

void DragonHouseMenu_Manager::RecalculateBadgeCountForTab(TabType tab, bool refresh) {
  // Counts one tab's badges, stores the number and tells listeners if it changed. With refresh the
  // items are re-read first; without it the caller must have done so already.
  DragonHouseMenuState& s = S();
  std::int32_t count = 0;
  switch (tab) {
    case TabType::Inventory:
      if (refresh) RefreshAll(s.inventory);
      count = CountBadges(s.inventory);
      break;
    case TabType::Gacha:
      if (refresh) RefreshAll(s.gacha);
      count = CountBadges(s.gacha);
      break;
    case TabType::DailyDeals:
      if (refresh) RefreshAll(s.dailyDeals);
      count = CountBadges(s.dailyDeals);
      break;
    case TabType::Shop:
      if (refresh) RefreshAll(s.shop);
      count = CountBadges(s.shop);
      break;
    case TabType::IAP:
      // The refresh argument has no effect for gem packs; TryUpdateIAPItems and MarkTabSeen
      // refresh them themselves.
      count = CountBadges(s.iap);
      break;
    case TabType::NUM_BEHAVIORS:
      return;
  }
  // An uncounted tab compares as 0, so a first count of 0 raises nothing, while 0 to 2 or 2 to 1
  // does.
  const auto found = s.badgeCounts.find(tab);
  const std::int32_t before = found == s.badgeCounts.end() ? 0 : found->second;
  // Stored before the event goes out, so a listener that asks for the tab's count or the total
  // gets the new number.
  s.badgeCounts[tab] = count;
  if (count != before) Raise(SystemEventType::DragonHouseBadgeCountChanged, BoxedValue::Box(tab));
}

// The number from the last recalculation; asking does not refresh any item.
std::int32_t DragonHouseMenu_Manager::GetBadgeCountForTab(TabType tab) {
  const auto found = S().badgeCounts.find(tab);
  return found == S().badgeCounts.end() ? 0 : found->second;
}

std::int32_t DragonHouseMenu_Manager::GetTotalBadgeCount() {
  std::int32_t total = 0;
  for (const auto& [tab, count] : S().badgeCounts) total += count;
  return total;
}

// --- Seen state ---

void DragonHouseMenu_Manager::MarkTabSeen(TabType tab) {
  DragonHouseMenuState& s = S();
  switch (tab) {
    case TabType::Inventory:
      // Hidden items are passed over, so they keep their seen state until they have actually been
      // shown. The update after the loop brings the badge count in line.
      for (auto& item : s.inventory)
        if (item->Visible()) MarkInventoryItemSeen(item.get());
      TryUpdateInventoryItems();
      break;
    case TabType::Gacha:
    case TabType::NUM_BEHAVIORS:
      break;
    case TabType::DailyDeals:
      for (auto& item : s.dailyDeals)
        if (item->Visible()) item->RefreshDynamicProperties();
      // One mark covers all deals together. It is set before the update, so that the refresh and
      // the recount already take it into account.
      MarkDailyDealItemsSeen(true);
      TryUpdateDailyDealsItems();
      break;
    case TabType::Shop:
      // A locked item is not marked and so stays unseen until the tab is marked again after it
      // unlocks.
      for (auto& item : s.shop)
        if (item->Visible() && !item->HasSeen() && item->IsUnlocked) {
          MarkShopItemSeen(item->SaveId());
          item->RefreshDynamicProperties();
          // Without the flag TryUpdateShopItems would return at once and the badge count would
          // keep the old number. If no item was newly marked, a clean list is left alone.
          s.dirtyShop = true;
        }
      TryUpdateShopItems();
      break;
    case TabType::IAP: {
      ShopV2Manager* shop = DragonHouseManager::Services().ShopV2();
      // Replaces packs made with another shop before the loop, so the marks go to the shop the
      // packs belong to.
      if (shop != s.iapShop) LoadIAPItems();
      for (auto& pack : s.iap)
        if (pack->Visible() && !pack->HasSeen() && shop) {
          shop->MarkItemSeen(pack->ItemDefinition->SaveID);
          pack->RefreshDynamicProperties();
          s.dirtyIAP = true;
        }
      TryUpdateIAPItems();
      break;
    }
  }
}

bool DragonHouseMenu_Manager::HasSeenShopItem(const std::string& saveId) {
  return DragonHouseMenu_SeenItems::HasSeenShopItem(saveId);
}

void DragonHouseMenu_Manager::MarkShopItemSeen(const std::string& saveId) {
  DragonHouseMenu_SeenItems::MarkShopItemSeen(saveId);
}

void DragonHouseMenu_Manager::MarkShopItemNotSeen(const std::string& saveId) {
  DragonHouseMenu_SeenItems::MarkShopItemNotSeen(saveId);
}

bool DragonHouseMenu_Manager::HasSeenDailyDealItems() {
  return DragonHouseMenu_SeenItems::HasSeenDailyDealItems();
}

void DragonHouseMenu_Manager::MarkDailyDealItemsSeen(bool seen) {
  DragonHouseMenu_SeenItems::MarkDailyDealItemsSeen(seen);
}

bool DragonHouseMenu_Manager::HasSeenInventoryItem(const DragonHouseMenu_InventoryItemData* item) {
  // A null item counts as not seen.
  return item && DragonHouseMenu_SeenItems::HasSeenInventoryItem(item->PrefabName());
}

void DragonHouseMenu_Manager::MarkInventoryItemSeen(DragonHouseMenu_InventoryItemData* item) {
  if (!item) return;
  // The mark is kept by prefab name, so items sharing one share the mark. The tab's badge count is
  // not updated here; MarkTabSeen does that after its loop.
  DragonHouseMenu_SeenItems::MarkInventoryItemSeen(item->PrefabName());
  item->RefreshDynamicProperties();
}

void DragonHouseMenu_Manager::MarkInventoryItemNotSeen(DragonHouseMenu_InventoryItemData* item) {
  // An item that is not marked seen is left alone, without a write or a refresh.
  if (!item || !HasSeenInventoryItem(item)) return;
  DragonHouseMenu_SeenItems::MarkInventoryItemNotSeen(item->PrefabName());
  item->RefreshDynamicProperties();
}

// --- Camp-connection rewards ---

namespace {

// Also guards the null checks: GetAllCCRewardsForMP reads the configuration's rewards without
// testing them again once this has returned true.
bool CCRewardsActive() {
  const DragonHouseConfig* config = DragonHouseManager::Config();
  return DragonHouseManager::IsLoaded() && config && config->CCRewards && config->CCRewards->Enabled;
}

}  // namespace

bool DragonHouseMenu_Manager::HasClaimedCCReward(const std::string& rewardId) {
  return !rewardId.empty() && Record().CCRewards.Contains(rewardId);
}

void DragonHouseMenu_Manager::MarkCCRewardClaimed(const std::string& rewardId) {
  // Recorded before the listeners run, so one that asks HasClaimedCCReward already gets true. An
  // empty id records nothing, yet the listeners are still told.
  if (!rewardId.empty()) (void)Record().CCRewards.Add(rewardId);
  // A copy: a listener may stop listening while it is told.
  const std::vector<DragonHouseMenuState::CCListener> listeners = S().ccListeners;
  for (const DragonHouseMenuState::CCListener& listener : listeners)
    if (listener.callback) listener.callback();
}

void DragonHouseMenu_Manager::ListenForCCRewardsChanged(const std::function<void()>& callback, const void* owner) {
  // Registrations are not merged: an owner that registers twice is called twice.
  S().ccListeners.push_back({owner, callback});
}

void DragonHouseMenu_Manager::StopListeningForCCRewardsChanged(const void* owner) {
  auto& listeners = S().ccListeners;
  // Removes only the first entry of that owner, so each registration needs its own call. An owner
  // that is not listed changes nothing.
  const auto found =
      std::find_if(listeners.begin(), listeners.end(), [owner](const DragonHouseMenuState::CCListener& l) {
        return l.owner == owner;
      });
  if (found != listeners.end()) listeners.erase(found);
}

void DragonHouseMenu_Manager::GetAllCCRewardsForMP(std::int32_t moodPoints, std::vector<CCReward>& out) {
  // Emptied before the check, so rewards that are switched off give an empty list rather than the
  // caller's old content. The limit is inclusive: with thresholds 10, 20 and 30, having 20 points
  // gives the first two, in configuration order.
  out.clear();
  if (!CCRewardsActive()) return;
  for (const CCReward& entry : DragonHouseManager::Config()->CCRewards->Items)
    if (entry.Moodpoints <= moodPoints) out.push_back(entry);
}

void DragonHouseMenu_Manager::GetAllCCRewards(std::vector<CCReward>& out) {
  // The largest 32-bit value serves as the limit, so no threshold is above it and the whole list
  // passes.
  GetAllCCRewardsForMP(INT32_MAX, out);
}

void DragonHouseMenu_Manager::GetUnclaimedCCRewards(std::int32_t moodPoints, std::vector<CCReward>& out) {
  GetAllCCRewardsForMP(moodPoints, out);
  // An entry with an empty id stays in the list, since HasClaimedCCReward answers false for it.
  std::erase_if(out, [](const CCReward& entry) { return HasClaimedCCReward(entry.RewardID); });
}

void DragonHouseMenu_Manager::GetClaimedCCRewards(std::vector<CCReward>& out) {
  // Starts from all rewards, not those the current mood points reach, so a claimed reward stays
  // listed if the points fall. Claimed ids that are no longer configured do not show up.
  GetAllCCRewards(out);
  std::erase_if(out, [](const CCReward& entry) { return !HasClaimedCCReward(entry.RewardID); });
}

std::int32_t DragonHouseMenu_Manager::GetClaimedCount() {
  std::vector<CCReward> claimed;
  GetClaimedCCRewards(claimed);
  return static_cast<std::int32_t>(claimed.size());
}

// Gives the entry's place in the full reward list counting from 1, claimed or not: the third entry
// gives 3. All four fields must match, and of identical entries the first counts. The answer is -1
// when there is no match or the rewards are switched off.
std::int32_t DragonHouseMenu_Manager::GetClaimedTier(const CCReward& entry) {
  std::vector<CCReward> all;
  GetAllCCRewards(all);
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].RewardID == entry.RewardID && all[i].Moodpoints == entry.Moodpoints &&
        all[i].PrefabName == entry.PrefabName && all[i].Amount == entry.Amount)
      return static_cast<std::int32_t>(i) + 1;
  return -1;
}

void DragonHouseMenu_Manager::MarkAllRewardsAsUnclaimed() {
  // Only empties the saved record; the listeners for reward changes are not called.
  Record().CCRewards.Clear();
}

// --- Dialog ---

DragonHouseMenuContext DragonHouseMenu_Manager::OpenContext() {
  return static_cast<Context>(DragonHouseManager::Services().MenuOpenContext());
}

void DragonHouseMenu_Manager::OpenMenu(TabType tab, bool fromCannotAfford, std::string breadcrumb) {
  // Read before CloseMenu, so it describes the situation in which the menu was asked for. A menu
  // already queued is then removed, so the new one replaces it instead of stacking on top.
  const Context context = OpenContext();
  CloseMenu();
  PopupManager::Show(std::make_shared<Component_UGUI_ModalDragonHouse_ModalDefinition>(context, tab, fromCannotAfford,
                                                                                      std::move(breadcrumb)),
                     PopupAdditionMode::STACK);
}

void DragonHouseMenu_Manager::CloseMenu() {
  using Definition = Component_UGUI_ModalDragonHouse_ModalDefinition;
  if (PopupManager::IsInQueue<Definition>()) PopupManager::RemoveFromQueue<Definition>();
}

// --- Other ---

int DragonHouseMenu_Manager::DefaultShopItemSort(const DragonHouseMenu_ShopItemData& a,
                                                 const DragonHouseMenu_ShopItemData& b) {
  // Visibility outranks order: a visible item of order 9 comes before a hidden one of order 1.
  // Orders are compared, not subtracted, so values far apart cannot overflow.
  if (a.Visible() != b.Visible()) return a.Visible() ? -1 : 1;
  return a.SortOrder() < b.SortOrder() ? -1 : (a.SortOrder() > b.SortOrder() ? 1 : 0);
}

bool DragonHouseMenu_Manager::TryGetDailyDealsAnalyticsItem(TimedShopPriceTier tier,
                                                            const std::optional<SaveData_TimedShopEntry>& entry,
                                                            DragonHouseShopItem& record) {
  std::optional<DragonHouseShopItem> item = DragonHouseDailyDeals::TryGetDailyDealsAnalyticsItem(tier, entry);
  if (!item) {
    // The record is overwritten on failure too, so the caller is not left with values from an
    // earlier deal.
    record = DragonHouseShopItem();
    return false;
  }
  record = std::move(*item);
  // The currency is blanked on success as well, so the record never reaches the caller with one
  // set.
  record.Currency.clear();
  return true;
}

// Places follow k_slots: a slot without a deal leaves a default record at its index instead of
// moving the others up. The result has four places, so k_slots must not be longer.
std::array<DragonHouseShopItem, 4> DragonHouseMenu_Manager::GetShopItemsForAnalytics() {
  std::array<DragonHouseShopItem, 4> items{};
  for (std::size_t i = 0; i < DragonHouseDailyDeals::k_slots.size(); ++i) {
    const TimedShopPriceTier slot = DragonHouseDailyDeals::k_slots[i];
    (void)TryGetDailyDealsAnalyticsItem(slot, DragonHouseDailyDeals::SlotEntry(slot), items[i]);
  }
  return items;
}

void DragonHouseMenu_Manager::LogTrace(const std::string& message) {
  Log().Error(message);
}

void DragonHouseMenu_Manager::LogException(const std::exception& exception,
                                           std::map<std::string, std::string>* payload) {
  // Works on a copy, so the caller's payload stays unchanged; a null payload starts an empty one.
  // An entry already stored under dh_exception is replaced by the exception's text.
  std::map<std::string, std::string> keys = payload ? *payload : std::map<std::string, std::string>{};
  keys["dh_exception"] = exception.what();
  ErrorReporting::RecordException("DragonHouse Exception", exception.what(), keys);
}

// The list as it stands: no update is run and hidden items are included. The same goes for the
// four list accessors below.
const std::vector<std::unique_ptr<DragonHouseMenu_InventoryItemData>>& DragonHouseMenu_Manager::InventoryItems() {
  return S().inventory;
}
const std::vector<std::unique_ptr<DragonHouseMenu_GachaItemData>>& DragonHouseMenu_Manager::GachaItems() {
  return S().gacha;
}
const std::vector<std::unique_ptr<DragonHouseMenu_DailyDealsItemData>>& DragonHouseMenu_Manager::DailyDealsItems() {
  return S().dailyDeals;
}
const std::vector<std::unique_ptr<DragonHouseMenu_ShopItemData>>& DragonHouseMenu_Manager::ShopItems() {
  return S().shop;
}
const std::vector<std::unique_ptr<ShopV2_PremiumCurrencyItemData>>& DragonHouseMenu_Manager::IAPItems() {
  return S().iap;
}
// The status as last stored by Init or CheckPayer; the services are not asked again.
bool DragonHouseMenu_Manager::IsPayer() {
  return S().isPayer;
}
bool DragonHouseMenu_Manager::HasDirtyShopItems() {
  return S().dirtyShop;
}
bool DragonHouseMenu_Manager::HasDirtyIAPItems() {
  return S().dirtyIAP;
}

// --- Event handlers ---

void DragonHouseMenu_Manager::OnLevelLoaded(Bus::SystemEvent) {
  // Both flags are set first, because the shop and gem pack updates below return at once when
  // clean.
  S().dirtyShop = true;
  S().dirtyIAP = true;
  TryUpdateInventoryItems();
  TryUpdateGachaItems();
  TryUpdateDailyDealsItems();
  TryUpdateShopItems();
  TryUpdateIAPItems();
}

void DragonHouseMenu_Manager::OnVireqUpdated(Bus::SystemEvent) {
  // Shop and gem packs are only flagged by this; their update waits until the tab is next asked
  // for.
  LoadItems();
}

void DragonHouseMenu_Manager::OnDailyDealsUpdated(Bus::SystemEvent) {
  LoadDailyDealsItems();
}

void DragonHouseMenu_Manager::OnDailyDealsItemPurchased(Bus::SystemEvent) {
  // The deals stay the same after a purchase, so their items are refreshed in place, whereas an
  // update or expiry of the deals makes new ones.
  TryUpdateDailyDealsItems();
}

void DragonHouseMenu_Manager::OnMoodPointsChanged(Bus::SystemEvent) {
  // Which items the shop offers depends on the mood point ranges, so the list must be rebuilt.
  // That waits for the next TryUpdateShopItems; the badge counts below are brought up to date at
  // once, for the shop from the items listed so far.
  S().dirtyShop = true;
  RecalculateBadgeCountForTab(TabType::Gacha, true);
  RecalculateBadgeCountForTab(TabType::DailyDeals, true);
  RecalculateBadgeCountForTab(TabType::Shop, true);
  DragonHouseManager::StartCampConnectionTutorial();
}

void DragonHouseMenu_Manager::OnItemDiscovered(Bus::SystemEvent) {
  // Only flags the shop, so several discoveries in a row cost one rebuild when the list is next
  // needed.
  S().dirtyShop = true;
}

void DragonHouseMenu_Manager::OnHardCoinPurchaseMade(Bus::SystemEvent event) {
  // Purchases of packs without a one-time limit do not mark the list dirty.
  if (IsOneTimePack(event)) S().dirtyIAP = true;
}

void DragonHouseMenu_Manager::OnDailyDealsExpired(Bus::SystemEvent) {
  LoadDailyDealsItems();
}

void DragonHouseMenu_Manager::OnGemsPurchased(Bus::SystemEvent event) {
  // Runs first, so a change of payer status and the purchase of a one-time pack are both covered
  // by the single update below. For other packs a changed status only sets the flag.
  CheckPayer();
  if (IsOneTimePack(event)) {
    S().dirtyIAP = true;
    TryUpdateIAPItems();
  }
}

void DragonHouseMenu_Manager::OnPurchaseCompleted(Bus::SystemEvent) {
  CheckPayer();
}

void DragonHouseMenu_Manager::CheckPayer() {
  const bool payer = DragonHouseManager::Services().IsPayerUser();
  // An unchanged status leaves the packs clean, so repeated purchases by the same payer cause no
  // needless update.
  if (payer == S().isPayer) return;
  S().dirtyIAP = true;
  S().isPayer = payer;
}

}  // namespace ashvale
