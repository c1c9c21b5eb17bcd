// The ordering half of the tabbed shop's manager: the comparers, the order overrides, seasonal
// offers first, the two-row order of the egg tab, and the seasonal-offer queries.

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/data/MatchObjectDefinition.h"
#include "game/shop/QVShopOrderOverrideManager.h"
#include "game/shop/ShopV2Manager.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

constexpr const char* kSeasonalOfferTag = "Seasonal_Offer";
// Buildings are recognised by this text anywhere in their SaveID, so Camp_Seasonal_Hut would
// match. Shop rows and premium packs need a tag exactly equal to the one above.
constexpr const char* kSeasonalBuildingMark = "Seasonal_";

bool HasTag(const std::optional<std::vector<std::string>>& tags, const std::string& tag) {
  // A row without a tag list simply has no match.
  return tags && std::find(tags->begin(), tags->end(), tag) != tags->end();
}

int Compare(std::int32_t a, std::int32_t b) {
  // Negative puts a first, as in all the comparers here. Comparing instead of subtracting avoids
  // overflow with values far apart.
  return a < b ? -1 : a > b ? 1 : 0;
}

// Hard-locked (locked and not ready to unlock) after the others; two hard-locked by their stars. Read
// from the item's unlock state as its last refresh cached it (every rebuild refreshes before it sorts).
template <class Item>
std::optional<int> CompareLocks(const Item& a, const Item& b) {
  const bool hardA = !a.IsUnlocked && !a.ReadyToUnlock;
  const bool hardB = !b.IsUnlocked && !b.ReadyToUnlock;
  // Of two hard-locked items the one needing fewer stars comes first: 20 against 35 gives -1.
  // Equal stars give 0, which is still a result and ends the caller's comparison.
  if (hardA && hardB) return Compare(a.ItemDefinition->StarsToUnlock, b.ItemDefinition->StarsToUnlock);
  if (hardA != hardB) return hardA ? 1 : -1;
  // No value means neither item is hard-locked, and the caller goes on to its next criterion.
  return std::nullopt;
}

}  // namespace

std::int32_t ShopV2Manager::OrderOf(const ShopMenu_ItemDefinition& row) const {
  const bool v2 = m_variantData && m_variantData->ShopItemOrderColumn == k_orderV2Column;
  // A row with order 40 and orderV2 7 sorts as 7 when the variant selects the second column; with
  // orderV2 at -1 it falls back to 40. Both kinds of row then compare on one scale.
  return v2 && row.orderV2 != -1 ? row.orderV2 : row.order;
}

std::int32_t ShopV2Manager::OrderOf(const BuildMenu_ItemDefinition& row) const {
  // Buildings have their own column setting, so a variant can switch their order without touching
  // that of the shop items.
  const bool v2 = m_variantData && m_variantData->BuildItemOrderColumn == k_orderV2Column;
  return v2 && row.orderV2 != -1 ? row.orderV2 : row.order;
}

int ShopV2Manager::DefaultShopItemSort(const ShopV2_ShopItemData& a, const ShopV2_ShopItemData& b) const {
  // The first criterion that differs decides: visible before hidden, available before sold out,
  // then locks, seasonal offers and finally the order number.
  if (a.Visible() != b.Visible()) return a.Visible() ? -1 : 1;
  if (a.IsSoldOut != b.IsSoldOut) return a.IsSoldOut ? 1 : -1;
  const ShopMenu_ItemDefinition& ra = *a.ItemDefinition;
  const ShopMenu_ItemDefinition& rb = *b.ItemDefinition;
  if (const auto locks = CompareLocks(a, b)) return *locks;
  // Seasonal offers are weighed after the locks, so a hard-locked offer stays behind an ordinary
  // item that is open.
  if (AreSeasonalOffersEnabled()) {
    const bool sa = IsSeasonalOffer(&ra), sb = IsSeasonalOffer(&rb);
    if (sa != sb) return sa ? -1 : 1;
  }
  return Compare(OrderOf(ra), OrderOf(rb));
}

int ShopV2Manager::BuildingItemSort(const ShopV2_BuildingItemData& a, const ShopV2_BuildingItemData& b) const {
  const BuildMenu_ItemDefinition& ra = *a.ItemDefinition;
  const BuildMenu_ItemDefinition& rb = *b.ItemDefinition;
  // Unlike DefaultShopItemSort, this comparer does not look at visibility or sold-out state.
  if (const auto locks = CompareLocks(a, b)) return *locks;
  if (AreSeasonalOffersEnabled()) {
    const bool sa = IsSeasonalOffer(&ra), sb = IsSeasonalOffer(&rb);
    if (sa != sb) return sa ? -1 : 1;
  }
  return Compare(OrderOf(ra), OrderOf(rb));
}

bool ShopV2Manager::ApproximatelyEqual(float a, float b) {
  // The tolerance grows with the price: around 5 it is about 0.000005, so 4.99 and 5.99 differ
  // clearly while rounding noise does not. The small floor keeps it above zero, without which two
  // costs of 0 would fail the strict comparison.
  const float tolerance =
      std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
  return std::fabs(a - b) < tolerance;
}

int ShopV2Manager::PremiumItemSort(const ShopV2_PremiumCurrencyItemData& a, const ShopV2_PremiumCurrencyItemData& b) const {
  const PremiumCurrencyPackDefinition& pa = *a.ItemDefinition;
  const PremiumCurrencyPackDefinition& pb = *b.ItemDefinition;
  if (AreSeasonalOffersEnabled()) {
    const bool sa = IsSeasonalOffer(&pa), sb = IsSeasonalOffer(&pb);
    if (sa != sb) return sa ? -1 : 1;
  }
  // Subscriptions lead, then the higher cost, so 9.99 comes before 4.99. At equal cost a pack
  // limited to one purchase goes after an unlimited one.
  if (pa.IsSubscription() != pb.IsSubscription()) return pa.IsSubscription() ? -1 : 1;
  if (!ApproximatelyEqual(pa.Cost, pb.Cost)) return pa.Cost > pb.Cost ? -1 : 1;
  if (pa.LimitToOne != pb.LimitToOne) return pa.LimitToOne ? 1 : -1;
  return 0;
}

void ShopV2Manager::ApplyShopOrderOverrides(std::vector<ShopV2_ShopItemData*>& list) const {
  // A missing callback leaves the overrides on; only one that returns false turns them off.
  if (m_services.enableShopOrderOverride && !m_services.enableShopOrderOverride()) return;
  const std::vector<std::string>& priorities = QVShopOrderOverrideManager::GetOrderOverrideList();
  // Each hit moves to the front, so walking the priorities backwards leaves the first id foremost.
  // With the list x, y, z and priorities y, z, moving z gives z, x, y and moving y then gives y,
  // z, x.
  for (auto id = priorities.rbegin(); id != priorities.rend(); ++id) {
    // An id may be a prefab name or a tag, and only the first match moves even if several items
    // share the tag. Rows that are neither unlocked nor ready to unlock are passed over.
    const auto found = std::find_if(list.begin(), list.end(), [&id](const ShopV2_ShopItemData* item) {
      const ShopMenu_ItemDefinition& row = *item->ItemDefinition;
      return (row.PrefabName() == *id || HasTag(row.Tags, *id)) && (row.Unlocked() || row.ReadyToUnlock());
    });
    if (found == list.end() || found == list.begin()) continue;
    // Rotating brings the item to the front and keeps the relative order of those it passes.
    std::rotate(list.begin(), found, found + 1);
  }
  const auto& placements = QVShopOrderOverrideManager::GetExactPlacementList();
  if (!placements) return;
  // Exact placements run after the priorities and can undo them. They are applied one at a time,
  // so a later one can shift an item placed earlier.
  for (const auto& [prefab, position] : *placements) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&prefab](const ShopV2_ShopItemData* item) { return item->PrefabName() == prefab; });
    if (found == list.end() || found == list.begin()) continue;
    ShopV2_ShopItemData* item = *found;
    // The position counts in the list without the item. Moving b to 2 in a, b, c, d leaves a, c, d
    // and then gives a, c, b, d. The clamp below relies on this shorter size.
    list.erase(found);
    // A position past the end puts the item last; a negative one first.
    const std::size_t at = static_cast<std::size_t>(std::clamp<std::int64_t>(position, 0, static_cast<std::int64_t>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
  }
}

void ShopV2Manager::SeasonalOfferSortOverride(std::vector<ShopV2_ShopItemData*>& list) const {
  if (!AreSeasonalOffersEnabled()) return;
  std::vector<ShopV2_ShopItemData*> seasonal;
  // Walking backwards means an erase does not shift the indices still to be visited. It also
  // collects the offers in reverse, so of two with equal cost the one that stood later ends up
  // first.
  for (std::size_t i = list.size(); i-- > 0;) {
    if (!IsSeasonalOffer(list[i]->ItemDefinition.get())) continue;
    seasonal.push_back(list[i]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
  std::stable_sort(seasonal.begin(), seasonal.end(),
                   [](const ShopV2_ShopItemData* a, const ShopV2_ShopItemData* b) { return a->BaseCost() > b->BaseCost(); });
  // Offers costing 30, 80 and 50 end up as 80, 50, 30 ahead of everything else. As this runs after
  // the order overrides in the two-row sort, it outranks them.
  list.insert(list.begin(), seasonal.begin(), seasonal.end());
}

void ShopV2Manager::ShopItemGemVsCoinsTwoRowSort(ItemList& list) {
  _tmpShopItemsCoins.clear();
  _tmpShopItemsGems.clear();
  for (BaseShopItemData* entry : list) {
    auto* item = dynamic_cast<ShopV2_ShopItemData*>(entry);
    if (!item) {
      // The list is cleared and refilled below, so an entry that is not a shop item, or is null,
      // drops out of it.
      _log().Error("shop item sort base item was not shopItem " + (entry ? entry->PrefabName() : std::string()));
      continue;
    }
    (item->CurrencyType() == CurrencyID::Emblems ? _tmpShopItemsCoins : _tmpShopItemsGems).push_back(item);
  }
  list.clear();
  for (auto* row : {&_tmpShopItemsCoins, &_tmpShopItemsGems}) {
    // The stable sort keeps the incoming order of items the comparer calls equal.
    std::stable_sort(row->begin(), row->end(), [this](const ShopV2_ShopItemData* a, const ShopV2_ShopItemData* b) {
      return DefaultShopItemSort(*a, *b) < 0;
    });
    // Overrides work on one row at a time, so an exact position counts within that row. Position 1
    // in the emblem row becomes index 2 of the final list when the other row has an item to
    // interleave before it.
    ApplyShopOrderOverrides(*row);
    SeasonalOfferSortOverride(*row);
  }
  // The rows alternate, emblem items first, until the shorter one ends and the rest follows
  // unbroken: C1, C2, C3 with G1 give C1, G1, C2, C3.
  for (std::size_t i = 0; i < std::max(_tmpShopItemsCoins.size(), _tmpShopItemsGems.size()); ++i) {
    if (i < _tmpShopItemsCoins.size()) list.push_back(_tmpShopItemsCoins[i]);
    if (i < _tmpShopItemsGems.size()) list.push_back(_tmpShopItemsGems[i]);
  }
}

// --- Seasonal-offer queries

bool ShopV2Manager::AreSeasonalOffersEnabled() const {
  // A missing callback counts as off.
  return IsEnabled() && m_services.seasonal.enabled && m_services.seasonal.enabled();
}

bool ShopV2Manager::IsSeasonalOffer(const ShopMenu_ItemDefinition* row) const {
  return row && row->Tags && HasTag(row->Tags, kSeasonalOfferTag);
}

bool ShopV2Manager::IsSeasonalOffer(const BuildMenu_ItemDefinition* row) const {
  return row && !row->SaveID.empty() && row->SaveID.find(kSeasonalBuildingMark) != std::string::npos;
}

bool ShopV2Manager::IsSeasonalOffer(const PremiumCurrencyPackDefinition* row) const {
  return row && row->Tags && HasTag(row->Tags, kSeasonalOfferTag);
}

std::optional<SeasonalOffer> ShopV2Manager::GetActiveSeasonalOffer(const ShopMenu_ItemDefinition* row) const {
  // Calling an empty std::function throws, hence the check on the callback. All the row's tags are
  // passed on, not just the seasonal one.
  if (!row || !row->Tags || !m_services.seasonal.activeOffer) return std::nullopt;
  return m_services.seasonal.activeOffer(*row->Tags);
}

std::optional<SeasonalOffer> ShopV2Manager::GetActiveSeasonalOffer(const BuildMenu_ItemDefinition* row) const {
  if (!row || row->SaveID.empty() || !m_services.seasonal.activeOffer) return std::nullopt;
  // Building rows are looked up by SaveID, passed as a list of one.
  return m_services.seasonal.activeOffer({row->SaveID});
}

std::optional<SeasonalOffer> ShopV2Manager::GetActiveSeasonalOffer(const PremiumCurrencyPackDefinition* row) const {
  if (!row || !row->Tags || !m_services.seasonal.activeOffer) return std::nullopt;
  return m_services.seasonal.activeOffer(*row->Tags);
}

bool ShopV2Manager::IsSeasonalOfferActive(const ShopMenu_ItemDefinition* row) const {
  // IsSeasonalOffer judges the row alone; this asks the service whether an offer is running for it
  // now.
  return AreSeasonalOffersEnabled() && GetActiveSeasonalOffer(row).has_value();
}

bool ShopV2Manager::IsSeasonalOfferActive(const BuildMenu_ItemDefinition* row) const {
  return AreSeasonalOffersEnabled() && GetActiveSeasonalOffer(row).has_value();
}

bool ShopV2Manager::IsSeasonalOfferActive(const PremiumCurrencyPackDefinition* row) const {
  return AreSeasonalOffersEnabled() && GetActiveSeasonalOffer(row).has_value();
}

std::int64_t ShopV2Manager::GetSecondsLeftForSeasonalOffer(const std::optional<SeasonalOffer>& offer) const {
  // -1 stands for no offer or no way to ask, which keeps it apart from an offer with 0 seconds
  // left.
  if (!offer) return -1;
  return m_services.seasonal.secondsLeft ? m_services.seasonal.secondsLeft(*offer) : -1;
}

std::int32_t ShopV2Manager::GetSeasonalOfferDiscountPercent(const std::optional<SeasonalOffer>& offer) {
  return offer ? offer->DiscountPercent : -1;
}

bool ShopV2Manager::ShouldBadgeItemForSeasonalOffer(const ShopMenu_ItemDefinition* row) const {
  // Shop rows ask about the Treasure tab whichever list they are in. The row only has to be marked
  // seasonal; whether its offer is active is not checked here.
  return IsSeasonalOffer(row) && m_services.seasonal.shouldBadgeTab &&
         m_services.seasonal.shouldBadgeTab(ShopV2_Tab_Behavior::Treasure);
}

bool ShopV2Manager::ShouldBadgeItemForSeasonalOffer(const BuildMenu_ItemDefinition* row) const {
  return IsSeasonalOffer(row) && m_services.seasonal.shouldBadgeTab &&
         m_services.seasonal.shouldBadgeTab(ShopV2_Tab_Behavior::Build);
}

bool ShopV2Manager::ShouldBadgeItemForSeasonalOffer(const PremiumCurrencyPackDefinition* row) const {
  return IsSeasonalOffer(row) && m_services.seasonal.shouldBadgeTab &&
         m_services.seasonal.shouldBadgeTab(ShopV2_Tab_Behavior::Gems);
}

bool ShopV2Manager::IsTagForIAPItem(const std::string& tag) const {
  // An empty tag is never a match, even if a pack carries one.
  if (tag.empty()) return false;
  return std::any_of(_basePremiumItems.begin(), _basePremiumItems.end(),
                     [&tag](const ShopV2_PremiumCurrencyItemData* item) { return HasTag(item->ItemDefinition->Tags, tag); });
}

namespace {
template <class List>
bool AnyActiveVisible(const ShopV2Manager& manager, const List& list) {
  // The item's row type selects the overload of IsSeasonalOfferActive, which also requires the
  // shop itself to be enabled.
  return std::any_of(list.begin(), list.end(), [&manager](const auto* item) {
    return item->Visible() && manager.IsSeasonalOfferActive(item->ItemDefinition.get());
  });
}
}  // namespace

bool ShopV2Manager::HasSeasonalOfferEggItems() const {
  // The cheap service check comes first and spares the scan when offers are off. The list is read
  // as it stands, without a rebuild, so the answer is as fresh as its last refresh.
  return m_services.seasonal.enabled && m_services.seasonal.enabled() && AnyActiveVisible(*this, _baseEggItems);
}
bool ShopV2Manager::HasSeasonalOfferChestItems() const {
  return m_services.seasonal.enabled && m_services.seasonal.enabled() && AnyActiveVisible(*this, _baseTreasureItems);
}
bool ShopV2Manager::HasSeasonalOfferBuildItems() const {
  return m_services.seasonal.enabled && m_services.seasonal.enabled() && AnyActiveVisible(*this, _baseBuildCampItems);
}
bool ShopV2Manager::HasSeasonalOfferPremiumItems() const {
  return m_services.seasonal.enabled && m_services.seasonal.enabled() && AnyActiveVisible(*this, _basePremiumItems);
}

}  // namespace ashvale
