/*
 * Prepares what the shop shows for catalogue items, buildings, gem packs and timed slots,
 * combining a definition row with save records, shop hooks and the host. Each constructor sets the
 * properties that depend on the row alone, then runs a refresh for those that change during play,
 * such as price, visibility and seen state. The badge checks mostly read what the last refresh
 * stored, so refresh after a purchase, unlock or offer change before asking for a badge. The state
 * switch at the end is separate and picks one of two named UI states.
 */
#include "game/shop/ShopV2ItemData.h"

#include <utility>

#include "app/IPersistencyService.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/shop/ShopHooks.h"
#include "game/shop/ShopSaveManager.h"
#include "game/shop/ShopV2Services.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

// --- Catalogue item

ShopV2_ShopItemData::ShopV2_ShopItemData(const ShopV2ItemHost& manager,
                                         std::shared_ptr<const ShopMenu_ItemDefinition> row)
    : ItemDefinition(std::move(row)), m_manager(&manager) {
  // Both calls dereference the row, so it must not be null. The host is kept by address and has to
  // outlive this item.
  InitStaticProperties();
  RefreshDynamicProperties();
}

void ShopV2_ShopItemData::InitStaticProperties() {
  HasInstanceLimit = ItemDefinition->HasLimit();
  // A row without an object definition falls back to the ordinary icon.
  SetUseVideoBoothIcon(ItemDefinition->ObjectDef && ItemDefinition->ObjectDef->VideoBoothEnabled);
}

void ShopV2_ShopItemData::RefreshDynamicProperties() {
  const ShopMenu_ItemDefinition& row = *ItemDefinition;
  IsSeasonalOffer = m_manager->IsSeasonalOffer(&row);
  // The running-offer check matters only for seasonal items; others need just to be off the
  // blacklist and showable by their own row.
  m_visible = !IsBlacklisted && row.CanShowInShop() && (!IsSeasonalOffer || m_manager->IsSeasonalOfferActive(&row));
  const UnlockProgress progress = row.StarProgress();
  IsUnlocked = row.Unlocked();
  ReadyToUnlock = row.ReadyToUnlock(progress);
  StarsTillUnlock = row.UnlockIn(progress);
  Cost = row.GetCurrentCost();
  if (row.HasLimit()) {
    // This lookup is not read-only: for a limited item with no record yet it appends one and saves
    // the player data, so a first refresh can cause a save. With a limit of 3, a count of 2 is
    // still on sale and a count of 3 is sold out.
    const SaveData_ShopLimitedItem* record = ShopSaveManager::TryGetItemPurchaseLimit(&row);
    TimesPurchased = record ? record->m_totalPurchased : 0;
    IsSoldOut = TimesPurchased >= row.Limit;
  } else {
    TimesPurchased = 0;
    IsSoldOut = false;
  }
  SetHasSeen(m_manager->HasSeenItem(row.SaveID));
}

bool ShopV2_ShopItemData::ShouldBadge() const {
  if (!Visible()) return false;
  // An item ready to unlock keeps its badge even after being seen; an unlocked one loses it once
  // seen, unless the seasonal rule below still asks for one.
  if (ReadyToUnlock || (IsUnlocked && !HasSeen())) return true;
  return m_manager->ShouldBadgeItemForSeasonalOffer(ItemDefinition.get());
}

// --- Building

ShopV2_BuildingItemData::ShopV2_BuildingItemData(const ShopV2ItemHost& manager,
                                                 std::shared_ptr<const BuildMenu_ItemDefinition> row)
    : ItemDefinition(std::move(row)), m_manager(&manager) {
  InitStaticProperties();
  RefreshDynamicProperties();
}

std::string ShopV2_BuildingItemData::PrefabName() const {
  // The object definition's name wins over the row's, which serves only when no object is
  // attached.
  return ItemDefinition->ObjectDef ? ItemDefinition->ObjectDef->PrefabName : ItemDefinition->PrefabName;
}

void ShopV2_BuildingItemData::InitStaticProperties() {
  SetUseVideoBoothIcon(ItemDefinition->ObjectDef && ItemDefinition->ObjectDef->VideoBoothEnabled);
}

void ShopV2_BuildingItemData::RefreshDynamicProperties() {
  const BuildMenu_ItemDefinition& row = *ItemDefinition;
  const ShopHooks& hooks = ShopHooks::InUse();
  // Without a star callback the player counts as having earned 0 stars, so a building that needs
  // stars shows as not ready to unlock.
  const UnlockProgress progress{hooks.totalStarsEarned ? hooks.totalStarsEarned() : 0,
                                ShopSaveManager::DidPlayerActivateUnlock(row.SaveID)};
  IsUnlocked = row.Unlocked(progress);
  ReadyToUnlock = row.ReadyToUnlock(progress);
  Cost = row.GetCurrentCost(hooks.registries ? hooks.registries() : nullptr);
  CostCurrency = row.CurrencyType;
  StarsToUnlock = row.StarsToUnlock;
  SetHasSeen(m_manager->HasSeenItem(row.SaveID));
  IsSeasonalOffer = m_manager->IsSeasonalOffer(&row);
  // Stricter than for catalogue items: a seasonal building needs its offer running and the player
  // in camp. Visibility is stored through the setter, after the seasonal flag it depends on.
  SetVisible(!IsBlacklisted && (!IsSeasonalOffer || (m_manager->IsSeasonalOfferActive(&row) && m_manager->IsInCamp())));
}

bool ShopV2_BuildingItemData::ShouldBadge() const {
  if (!Visible()) return false;
  if (ReadyToUnlock || (IsUnlocked && !HasSeen())) return true;
  return m_manager->ShouldBadgeItemForSeasonalOffer(ItemDefinition.get());
}

// --- Gem pack

ShopV2_PremiumCurrencyItemData::ShopV2_PremiumCurrencyItemData(const ShopV2ItemHost& manager,
                                                               std::shared_ptr<const PremiumCurrencyPackDefinition> row)
    : ItemDefinition(std::move(row)), m_manager(&manager) {
  InitStaticProperties();
  RefreshDynamicProperties();
}

void ShopV2_PremiumCurrencyItemData::RefreshDynamicProperties() {
  const PremiumCurrencyPackDefinition& pack = *ItemDefinition;
  const ShopV2Services& services = m_manager->Services();
  const bool passRunning = services.dailyPassRunning && services.dailyPassRunning();
  // Both parts are needed: a repeatable pack is also recorded as purchased, but that must not hide
  // it.
  const bool boughtOnce = pack.LimitToOne && ShopSaveManager::HardCoinEverPurchased(pack);
  IsSeasonalOffer = m_manager->IsSeasonalOffer(&pack);
  // The legacy gem menu's rule: a one-off pack bought, a non-currency pack, a subscription while a
  // pass runs, a seasonal pack whose offer does not run are hidden.
  m_visible = !boughtOnce && pack.IsCurrencyPack && !(pack.IsSubscription() && passRunning) &&
              (!IsSeasonalOffer || m_manager->IsSeasonalOfferActive(&pack));
  SetHasSeen(m_manager->HasSeenItem(pack.SaveID));
  // The same two conditions also hide the pack above, so a pack marked sold out here is never
  // visible after this refresh.
  IsSoldOut = boughtOnce || (pack.IsSubscription() && passRunning);
  HasInstanceLimit = pack.LimitToOne;
  HasValueStamp = pack.HasValueStamp();
  ValueStampLabel = pack.ValueStampText;
  IsSubscription = pack.IsSubscription();
  SubscriptionLength = pack.SubscriptionDays;
}

bool ShopV2_PremiumCurrencyItemData::ShouldBadge() const {
  if (!Visible()) return false;
  // Gem packs have no unlock step, so being unseen is enough for a badge.
  if (!HasSeen()) return true;
  return m_manager->ShouldBadgeItemForSeasonalOffer(ItemDefinition.get());
}

// --- Timed slot

ShopV2_TimedItemData::ShopV2_TimedItemData(ShopV2ItemHost& manager,
                                           std::shared_ptr<const TimedShopMenu_ItemDefinition> row, std::int32_t slot)
    : ItemDefinition(std::move(row)), Slot(slot), m_manager(&manager) {
  InitStaticProperties();
  RefreshDynamicProperties();
}

const SaveData_TimedShopEntry* ShopV2_TimedItemData::State() const {
  const auto& entries = ShopSaveManager::TimedShopSlots();
  // The slot list can be shorter than the slot number: with 3 entries, slot 2 is the last valid
  // one and slot 3 yields null. The entry is looked up on each call because a load can replace the
  // list.
  if (Slot < 0 || static_cast<std::size_t>(Slot) >= entries.size()) return nullptr;
  return &entries[static_cast<std::size_t>(Slot)];
}

std::int32_t ShopV2_TimedItemData::SaleLimit() const {
  const SaveData_TimedShopEntry* entry = State();
  // A slot without an entry reads as a limit of 1 with 0 purchases, so it appears unsold.
  return entry ? entry->m_saleLimit : 1;
}

std::int32_t ShopV2_TimedItemData::TimesPurchased() const {
  const SaveData_TimedShopEntry* entry = State();
  return entry ? entry->m_timesPurchased : 0;
}

bool ShopV2_TimedItemData::UseVideoBoothIcon() const {
  return ItemDefinition->ObjectDef && ItemDefinition->ObjectDef->VideoBoothEnabled;
}

std::string ShopV2_TimedItemData::PrefabName() const {
  return ItemDefinition->ObjectDef ? ItemDefinition->ObjectDef->PrefabName : ItemDefinition->PrefabName;
}

void ShopV2_TimedItemData::InitStaticProperties() {
  CostCurrency = ItemDefinition->CurrencyType;
  SetPrefabName(ItemDefinition->PrefabName);
  SetUseVideoBoothIcon(UseVideoBoothIcon());
}

void ShopV2_TimedItemData::RefreshDynamicProperties() {
  const ShopV2Services& services = m_manager->Services();
  const std::optional<ShopV2Place> place = services.place ? services.place() : std::nullopt;
  // An unknown place counts as outside the home area, which leaves the slot locked below.
  const bool inHomeArea = place && place->isAHomeArea;
  const bool mysteryUnlocked = services.isMysteryItemUnlocked && services.isMysteryItemUnlocked();
  // Reveal state applies only to a mystery slot that is unlocked and already marked seen. A
  // recorded purchase counts as revealed without a tap, since the tap flag lives only in this
  // object. With 0 purchases the tap decides: before it the slot is ready to unlock, after it the
  // slot is revealed.
  if (IsMysterySlot() && m_manager->HasSeenItem(ItemDefinition->TimedShopId) && mysteryUnlocked) {
    const SaveData_TimedShopEntry* entry = State();
    if (entry && entry->m_timesPurchased > 0) {
      HasRevealed = true;
      ReadyToUnlock = false;
    } else {
      HasRevealed = _didTapToReveal;
      ReadyToUnlock = !_didTapToReveal;
    }
  } else {
    HasRevealed = false;
    // Ordinary slots end up false here; a mystery slot not yet seen is ready as soon as the
    // mystery item is unlocked.
    ReadyToUnlock = IsMysterySlot() && mysteryUnlocked;
  }
  // Must follow the reveal branch, because a mystery slot opens only once revealed, while an
  // ordinary slot needs just the home area.
  Unlocked = inHomeArea && (IsMysterySlot() ? HasRevealed : true);
  Cost = ItemDefinition->GetCurrentCost();
  IPersistencyService* preferences = services.preferences ? services.preferences() : nullptr;
  // One preference key serves all timed slots, so they share a single seen state, unlike the other
  // item kinds, which ask the host by save id. Without a preference service they count as unseen.
  SetHasSeen(preferences && preferences->GetBool(k_seenPreference, false));
}

bool ShopV2_TimedItemData::ShouldBadge() const {
  return IsMysterySlot() ? ReadyToUnlock : !HasSeen();
}

void ShopV2_TimedItemData::Rebind(std::shared_ptr<const TimedShopMenu_ItemDefinition> row, std::int32_t slot) {
  ItemDefinition = std::move(row);
  Slot = slot;
  // Cleared before the refresh, or a new mystery item would inherit the previous one's tap and
  // show as revealed.
  _didTapToReveal = false;
  HasRevealed = false;
  InitStaticProperties();
  RefreshDynamicProperties();
}

void ShopV2_TimedItemData::OnTapToReveal() {
  _didTapToReveal = true;
  HasRevealed = true;
  // Marking the id seen lets the next refresh take the reveal branch and keep the item revealed.
  // That refresh also updates the ready and unlocked flags, which this call leaves alone.
  m_manager->MarkItemSeen(ItemDefinition->TimedShopId);
}

// --- State switch

namespace {
// A function-local static is built on first use, so the source can be set without depending on the
// initialisation order of other globals.
std::function<bool()>& EnabledSource() {
  static std::function<bool()> source;
  return source;
}
}  // namespace

void ShopV2_ShopStateSwitch::SetEnabledSource(std::function<bool()> source) {
  EnabledSource() = std::move(source);
}

void ShopV2_ShopStateSwitch::Start() {
  // With no source set, the state is "old". The source is asked once per start, so changing it
  // later does not switch an object that has already started.
  const bool enabled = EnabledSource() && EnabledSource()();
  UIUtils::SafeSetState(StateSwitch, enabled ? "new" : "old");
}

}  // namespace ashvale
