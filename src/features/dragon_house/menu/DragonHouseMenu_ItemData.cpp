/*
 * Fills the data objects behind the inventory, gacha, daily deals and dust shop elements of the
 * menu. Except for gacha, each constructor first sets what follows from the definition alone, then
 * calls RefreshDynamicProperties to derive the rest from save data and the house's progress. That
 * refresh can be repeated, and the flags it sets are snapshots that stay as they are until the
 * next one. The badge checks read these flags, so they are only as current as the last refresh.
 */
#include "features/dragon_house/menu/DragonHouseMenu_ItemData.h"

#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "features/dragon_house/DragonHouseDailyDeals.h"
#include "features/dragon_house/menu/DragonHouseMenu_SeenItems.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/shop/ShopSaveManager.h"
#include "net/Logger.h"
#include "save/records/SaveData_Shop.h"

namespace ashvale {

namespace {

// The function-local static creates the logger on the first call and reuses it afterwards.
Logger& DealLog() {
  static Logger& logger = Logger::Factory::Create("ashvale.DragonHouseMenu_DailyDealsItemData");
  return logger;
}

}  // namespace

// --- Inventory ---

DragonHouseMenu_InventoryItemData::DragonHouseMenu_InventoryItemData(
    std::shared_ptr<const ashvale::MatchObjectDefinition> definition)
    : MatchObjectDefinition(std::move(definition)) {
  InitStaticProperties();
  RefreshDynamicProperties();
}

// A missing definition gives an empty name, which the refresh then uses for its seen and amount
// lookups.
std::string DragonHouseMenu_InventoryItemData::PrefabName() const {
  return MatchObjectDefinition ? MatchObjectDefinition->PrefabName : std::string();
}

void DragonHouseMenu_InventoryItemData::InitStaticProperties() {
  SetUseVideoBoothIcon(MatchObjectDefinition && MatchObjectDefinition->VideoBoothEnabled);
}

void DragonHouseMenu_InventoryItemData::RefreshDynamicProperties() {
  SetHasSeen(DragonHouseMenu_SeenItems::HasSeenInventoryItem(PrefabName()));
  AmountInInventory = DragonHouseManager::SaveData().InventoryData.GetItemAmount(PrefabName());
  // Visibility follows the stored count: taking out the last piece turns 1 into 0, and the next
  // refresh hides the item.
  SetVisible(AmountInInventory > 0);
}

// --- Gacha ---

DragonHouseMenu_GachaItemData::DragonHouseMenu_GachaItemData(DragonHouseGachaTierR0 tier)
    : GachaDefinition(std::move(tier)) {}

std::shared_ptr<const MatchObjectDefinition> DragonHouseMenu_GachaItemData::MatchObjectDefinition() const {
  const std::string& name = GachaDefinition.PrefabName;
  // The name is checked before indexing, so an empty or unknown prefab gives null and callers must
  // handle that.
  if (name.empty() || !MatchObjectDefinition::Definitions.ContainsKey(name)) return nullptr;
  return MatchObjectDefinition::Definitions[name];
}

// --- Daily deals ---

DragonHouseMenu_DailyDealsItemData::DragonHouseMenu_DailyDealsItemData(
    TimedShopPriceTier slot, std::shared_ptr<TimedShopMenu_ItemDefinition> definition)
    : ItemDefinition(std::move(definition)), Slot(slot) {
  InitStaticProperties();
  RefreshDynamicProperties();
  // Only logs: the definition keeps its BaseCost, while the refresh above has already set this
  // item's Cost to 0.
  if (IsMysterySlot() && ItemDefinition->BaseCost > 0)
    DealLog().Error(ItemDefinition->TimedShopId +
                    " has Cost and it's being used in Mystery Slot for DH Daily deals. Changing Cost to 0.");
}

// Returns a pointer into the slot's entry, not a copy, or null when the slot has none.
const SaveData_TimedShopEntry* DragonHouseMenu_DailyDealsItemData::State() const {
  const std::optional<SaveData_TimedShopEntry>& entry = DragonHouseDailyDeals::SlotEntry(Slot);
  return entry ? &*entry : nullptr;
}

// Without an entry the limit is 1 and TimesPurchased is 0, so the slot counts as one unsold piece.
std::int32_t DragonHouseMenu_DailyDealsItemData::SaleLimit() const {
  const SaveData_TimedShopEntry* entry = State();
  return entry ? entry->m_saleLimit : 1;
}

std::int32_t DragonHouseMenu_DailyDealsItemData::TimesPurchased() const {
  const SaveData_TimedShopEntry* entry = State();
  return entry ? entry->m_timesPurchased : 0;
}

void DragonHouseMenu_DailyDealsItemData::InitStaticProperties() {
  CostCurrency = ItemDefinition->CurrencyType;
  const auto& object = ItemDefinition->ObjectDef;
  SetPrefabName(object ? object->PrefabName : std::string());
  SetUseVideoBoothIcon(object && object->VideoBoothEnabled);
}

// ItemDefinition must not be null here. A revealed item is unlocked and no longer ready to unlock;
// otherwise readiness comes from the mystery check or from the slot's own check.
void DragonHouseMenu_DailyDealsItemData::RefreshDynamicProperties() {
  HasRevealed = DragonHouseMenu_SeenItems::HasSeenShopItem(ItemDefinition->TimedShopId);
  if (HasRevealed)
    ReadyToUnlock = false;
  else if (IsMysterySlot())
    ReadyToUnlock = DragonHouseDailyDeals::IsMysteryItemUnlocked();
  else
    ReadyToUnlock = DragonHouseDailyDeals::IsItemUnlocked(Slot);
  Unlocked = HasRevealed;
  Cost = IsMysterySlot() ? 0 : ItemDefinition->GetCurrentCost();
  // Seen state is shared by the daily deals as a whole, unlike HasRevealed, which is looked up by
  // TimedShopId.
  SetHasSeen(DragonHouseMenu_SeenItems::HasSeenDailyDealItems());
}

// A normal slot badges until the deals have been seen, then only while it is ready to unlock. A
// mystery slot badges only when ready, seen or not.
bool DragonHouseMenu_DailyDealsItemData::ShouldBadge() const {
  if (!Visible()) return false;
  if (IsMysterySlot() || HasSeen()) return ReadyToUnlock;
  return true;
}

// Marks the reveal in the seen items too, so a later refresh finds it again; Unlocked and
// ReadyToUnlock change only with that refresh.
void DragonHouseMenu_DailyDealsItemData::OnTapToReveal() {
  HasRevealed = true;
  DragonHouseMenu_SeenItems::MarkShopItemSeen(ItemDefinition->TimedShopId);
}

// --- Dust shop ---

DragonHouseMenu_ShopItemData::DragonHouseMenu_ShopItemData(std::shared_ptr<const ShopMenu_ItemDefinition> definition)
    : ShopItemDefinition(std::move(definition)) {
  InitStaticProperties();
  RefreshDynamicProperties();
}

// Must run before the refresh, which reads HasInstanceLimit to decide whether to look up
// purchases.
void DragonHouseMenu_ShopItemData::InitStaticProperties() {
  HasInstanceLimit = ShopItemDefinition->HasLimit();
  const auto& object = ShopItemDefinition->ObjectDef;
  SetUseVideoBoothIcon(object && object->VideoBoothEnabled);
}

void DragonHouseMenu_ShopItemData::RefreshDynamicProperties() {
  const ShopMenu_ItemDefinition& definition = *ShopItemDefinition;
  SetVisible(!IsBlacklisted && definition.CanShowInShop());
  const bool activated = ShopSaveManager::DidPlayerActivateUnlock(definition.SaveID);
  // An item that needs no stars is unlocked from the start; others need the player's activation,
  // as enough points alone only make them ready.
  IsUnlocked = definition.StarsToUnlock < 1 || activated;
  const std::int32_t moodPoints = DragonHouseManager::ActiveMoodPoints();
  ReadyToUnlock = definition.StarsToUnlock > 0 && moodPoints >= definition.StarsToUnlock && !activated;
  // Clamped at 0: with 50 stars needed, 30 mood points leave 20, and 60 leave 0.
  StarsTillUnlock = definition.StarsToUnlock > moodPoints ? definition.StarsToUnlock - moodPoints : 0;
  Cost = definition.GetCurrentCost();
  // Reset first, so an item without a limit or without a purchase record counts as unsold.
  TimesPurchased = 0;
  IsSoldOut = false;
  if (HasInstanceLimit) {
    if (const SaveData_ShopLimitedItem* limit = ShopSaveManager::TryGetItemPurchaseLimit(&definition)) {
      TimesPurchased = limit->m_totalPurchased;
      // With a Limit of 3, the third purchase sells the item out.
      IsSoldOut = TimesPurchased >= definition.Limit;
    }
  }
  SetHasSeen(DragonHouseMenu_SeenItems::HasSeenShopItem(definition.SaveID));
}

// Badges an item waiting to be activated even if it was seen, and an unlocked one only until it is
// seen.
bool DragonHouseMenu_ShopItemData::ShouldBadge() const {
  if (!Visible()) return false;
  return ReadyToUnlock || (IsUnlocked && !HasSeen());
}

}  // namespace ashvale
