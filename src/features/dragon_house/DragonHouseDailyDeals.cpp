/*
 * Draws, stores and books the dragon house's four daily deals, which live in the house's save
 * record. CheckRefreshItems is the entry point: a due period leads to a new draw, otherwise the
 * saved offers go back to the timed shop. A draw turns the configuration's candidates of a slot
 * into definitions, picks one by weight and writes a short save entry with its id, object and sale
 * limit. Purchases later raise the count in that same entry, and the unlock checks and analytics
 * read it from there. Code that touches the record through the refresh path first checks that the
 * house is loaded.
 */
#include "features/dragon_house/DragonHouseDailyDeals.h"

#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "core/QVDate.h"
#include "core/SystemEventType.h"
#include "economy/LootTable.h"
#include "game/creatures/DragonHouseConfig.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "services/QVAnalyticsHelper.h"
#include "game/shop/PurchaseHistoryManager.h"
#include "game/shop/TimedShopManager.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

namespace {

using PriceTier = TimedShopPriceTier;

Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.DragonHouseDailyDeals");
  return logger;
}

// Checks the name before indexing Definitions, so an empty or unknown name gives null and callers
// can use the result as an existence test.
std::shared_ptr<const MatchObjectDefinition> DefinitionNamed(const std::string& name) {
  if (name.empty() || !MatchObjectDefinition::Definitions.ContainsKey(name)) return nullptr;
  return MatchObjectDefinition::Definitions[name];
}

// Gives a pointer into the configuration's own list, so callers must not keep it beyond the
// configuration. Null means that the configuration, its daily deals or their item list is missing,
// which callers treat as having no candidates.
const std::vector<DragonHouseDailyDealEntryR0>* Candidates() {
  const DragonHouseConfig* config = DragonHouseManager::Config();
  if (!config || !config->DailyDeals || !config->DailyDeals->Items) return nullptr;
  return &*config->DailyDeals->Items;
}

// A definition without RequireDiscoveryOf is never held back here, whatever the state of its
// object.
bool Undiscovered(const TimedShopMenu_ItemDefinition& definition) {
  return definition.RequireDiscoveryOf &&
         definition.RequireDiscoveryOf->DiscoveryState() == DiscoveryItemStateID::Undiscovered;
}

// An empty slot counts as sold out, so a slot that could not be filled does not block the mystery
// deal.
bool SoldOutOrAbsent(const std::optional<SaveData_TimedShopEntry>& entry) {
  return !entry || entry->HasPurchasedAll();
}

// Without an event bus the event is dropped; nothing queues it for later.
void Raise(SystemEventType type) {
  if (auto* bus = DragonHouseManager::Services().EventBus()) bus->RaiseEvent(type);
}

// An entry for id "a" and prefab "b", bought once out of three, reads "a (b, 1/3)"; an empty slot
// reads "none".
std::string Describe(const std::optional<SaveData_TimedShopEntry>& entry) {
  if (!entry) return "none";
  return entry->m_timedShopId.value_or("") + " (" + entry->m_prefabId.value_or("") + ", " +
         std::to_string(entry->m_timesPurchased) + "/" + std::to_string(entry->m_saleLimit) + ")";
}

// The offers as one log line: the deals a player is shown, for support and the host's checks.
void LogOffers(std::string_view what) {
  std::string line = "Dragon house daily deals " + std::string(what) + ":";
  for (PriceTier slot : DragonHouseDailyDeals::k_slots)
    line += " " + TimedShopPriceTierName(slot) + "=" + Describe(DragonHouseDailyDeals::SlotEntry(slot));
  platform::EngineLog::Log(line);
}

}  // namespace

// The period arithmetic takes its time from here, so a replaced clock moves both the stored
// refresh time and the remaining wait.
std::int64_t DragonHouseDailyDeals::Now() {
  return s_clock ? s_clock() : QVDate::CurrentUnixTimeInS_Synced();
}

// Passing null brings back the synchronised clock, since Now tests the pointer on each call.
void DragonHouseDailyDeals::SetClock(Clock clock) {
  s_clock = clock;
}

// Returns a reference into the live save record: assigning to it replaces the slot's offer, and
// assigning nullopt empties it.
std::optional<SaveData_TimedShopEntry>& DragonHouseDailyDeals::SlotEntry(PriceTier slot) {
  SaveData_DragonHouse_DailyDeals& deals = DragonHouseManager::SaveData().DailyDeals;
  switch (slot) {
    case PriceTier::One:
      return deals.Item1;
    case PriceTier::Two:
      return deals.Item2;
    case PriceTier::Three:
      return deals.Item3;
    // Mystery leaves the switch and shares the final return, so every path gives a valid
    // reference.
    case PriceTier::Mystery:
      break;
  }
  return deals.ItemX;
}

// --- Refreshing ---

void DragonHouseDailyDeals::CheckRefreshItems() {
  if (!DragonHouseManager::IsLoaded()) return;
  if (ShouldRefresh()) {
    // The new period starts before the offers are drawn, so the save that writes them holds it too:
    // a restart before any later save neither redraws them nor keeps the old period.
    DragonHouseManager::SaveData().DailyDeals.LastRefreshTime = Now();
    GenerateNewDailyDealsItems();
  } else {
    LoadDailyDealsItemsFromSave();
  }
}

// With a last refresh at 1000000 and a period of 86400 the next one falls at 1086400. At exactly
// that second the remaining time is 0 and the refresh is not yet due; one second later it is -1
// and ShouldRefresh is true. Without a configuration the period is 0.
std::int64_t DragonHouseDailyDeals::GetNextRefreshTime() {
  const DragonHouseConfig* config = DragonHouseManager::Config();
  const std::uint64_t period = config ? config->DailyResetSeconds : 0;
  // The period is capped before it is made signed, so a huge configured value cannot turn negative
  // or overflow the sum below.
  const std::int64_t clamped =
      period > static_cast<std::uint64_t>(INT32_MAX) ? INT32_MAX : static_cast<std::int64_t>(period);
  return DragonHouseManager::SaveData().DailyDeals.LastRefreshTime + clamped;
}

std::int64_t DragonHouseDailyDeals::GetTimeRemaining() {
  // A record never refreshed is due at once; otherwise the wait runs to the next refresh time, also
  // when the clock reads earlier than the last refresh (so that setting it back draws nothing new).
  if (DragonHouseManager::SaveData().DailyDeals.LastRefreshTime == 0) return INT64_MIN;
  return GetNextRefreshTime() - Now();
}

void DragonHouseDailyDeals::GenerateNewDailyDealsItems() {
  if (!DragonHouseManager::IsLoaded()) return;
  // A slot that yields no offer is overwritten too, so no deal from the previous draw survives in
  // it.
  for (PriceTier slot : k_slots) SlotEntry(slot) = GenerateDailyDealsItem(slot);
  SaveData_DragonHouse& record = DragonHouseManager::SaveData();
  // CheckRefreshItems has already set the time on its own path. A redraw for a missing offer finds
  // a time above 0 and leaves the running period alone; only a record never refreshed starts its
  // period here.
  if (record.DailyDeals.LastRefreshTime == 0) record.DailyDeals.LastRefreshTime = Now();
  // The menu shows them as new.
  record.SeenDailyDeals = false;
  LogOffers("drawn");
  // Saved before the event goes out, so listeners react to offers that were already handed to the
  // save.
  DragonHouseManager::Save();
  Raise(SystemEventType::DragonHouseDailyDealsUpdated);
}

std::optional<SaveData_TimedShopEntry> DragonHouseDailyDeals::GenerateDailyDealsItem(PriceTier tier) {
  std::shared_ptr<Definition> definition = TryGetRandomlyChosenItem(tier, k_shopTag);
  if (!definition) {
    // A slot without a candidate to offer (none of its tier, all undiscovered) stays empty.
    Log().Warn("error getting def");
    return std::nullopt;
  }
  if (!definition->SaleLimitRange) {
    Log().Error("error getting def salelimitrange");
    return std::nullopt;
  }
  // The definition was built for this draw alone, so writing the limit into it alters no shared
  // data. The limit is fixed here for the life of the offer, as the entry below stores it.
  definition->SaleLimit = Globals::RandomInt(definition->SaleLimitRange->Min, definition->SaleLimitRange->Max);
  // Without an object there is no prefab name to save, so the slot stays empty.
  if (!definition->ObjectDef) return std::nullopt;
  SaveData_TimedShopEntry entry;
  entry.m_timedShopId = definition->TimedShopId;
  entry.m_prefabId = definition->ObjectDef->PrefabName;
  entry.m_saleLimit = definition->SaleLimit;
  entry.m_timesPurchased = 0;
  // A newly chosen deal is revealed afresh in the menu.
  (void)DragonHouseManager::SaveData().PlayerSeenShopItems.Remove(definition->TimedShopId);
  return entry;
}

// Weighted pick in two passes: the first sums the weights, the second walks a running sum until it
// passes r. With weights 1 and 3 the total is 4; r = 0.5 gives the first candidate, r = 2.5 passes
// 1 but not 4 and gives the second.
std::shared_ptr<DragonHouseDailyDeals::Definition> DragonHouseDailyDeals::TryGetRandomlyChosenItem(
    PriceTier tier, std::string_view tag) {
  std::vector<std::shared_ptr<Definition>> candidates;
  float total = 0.0f;
  for (std::shared_ptr<Definition>& definition : TryGetItemDefinitions(tier, tag)) {
    // Skipped before its weight is added, so undiscovered items leave no gap in the range and the
    // others share the whole chance.
    if (Undiscovered(*definition)) continue;
    total += static_cast<float>(definition->Weight);
    candidates.push_back(std::move(definition));
  }
  const float r = Globals::Random(0.0f, total);
  float running = 0.0f;
  for (std::shared_ptr<Definition>& definition : candidates) {
    running += static_cast<float>(definition->Weight);
    // The strict comparison means that a candidate of weight 0 is never picked, because it does
    // not move the running sum.
    if (r < running) return std::move(definition);
  }
  return nullptr;
}

// Definitions are built anew on each call, and a loot table candidate rolls its object again each
// time, so two calls can give different objects for the same candidate.
std::vector<std::shared_ptr<DragonHouseDailyDeals::Definition>> DragonHouseDailyDeals::TryGetItemDefinitions(
    PriceTier tier, std::string_view tag) {
  std::vector<std::shared_ptr<Definition>> definitions;
  const auto* candidates = Candidates();
  if (!candidates) return definitions;
  for (const DragonHouseDailyDealEntryR0& candidate : *candidates) {
    if (candidate.Tag != tag || candidate.PriceTierID() != static_cast<std::int32_t>(tier)) continue;
    if (auto definition = TryGetItemDefinition(candidate)) definitions.push_back(std::move(definition));
  }
  return definitions;
}

std::shared_ptr<DragonHouseDailyDeals::Definition> DragonHouseDailyDeals::TryGetItemDefinition(
    const DragonHouseDailyDealEntryR0& candidate) {
  auto definition = std::make_shared<Definition>();
  definition->TimedShopId = candidate.TimedShopId;
  definition->LootOrPrefabId = candidate.LootOrPrefabId;
  definition->Slot = static_cast<PriceTier>(candidate.PriceTierID());
  definition->Weight = candidate.Weight;
  definition->BaseCost = candidate.BaseCost;
  definition->CurrencyType = candidate.CurrencyID();
  // No cost increment: a deal's price never rises with its purchases.
  definition->CostIncrement = 0;
  definition->Tags = {k_shopTag};
  // A provisional limit, the top of the range; GenerateDailyDealsItem replaces it with the drawn
  // one.
  definition->SaleLimit = candidate.SaleLimitRangeMax;
  definition->SaleLimitRange = RangeI(candidate.SaleLimitRangeMin, candidate.SaleLimitRangeMax);
  const std::string& id = candidate.LootOrPrefabId;
  const auto table = LootTable::LootTables.find(id);
  // The id is tried as a loot table first and as an object name second, so a table wins when both
  // share a name.
  if (!id.empty() && table != LootTable::LootTables.end() && table->second) {
    std::vector<std::string> known;
    // Names without an object definition are filtered out before the roll, so the roll cannot land
    // on one and the list it draws from is not empty.
    for (const std::string& name : table->second->GetAllLoots())
      if (DefinitionNamed(name)) known.push_back(name);
    if (known.empty()) {
      Log().Error("All the gacha data for loottable " + id + " is undefined in the game data files.");
      return nullptr;
    }
    const std::string picked = Globals::RandomElement(known);
    definition->ObjectDef = DefinitionNamed(picked);
    definition->LootId = id;
  } else if (auto object = DefinitionNamed(id)) {
    definition->ObjectDef = std::move(object);
    definition->PrefabId = id;
  } else {
    Log().Error("Bad data for gacha. " + id + " not found in game data.");
  }
  definition->PrefabName = definition->ObjectDef ? definition->ObjectDef->PrefabName : std::string();
  // The discovery asked for is that of the very object on offer, which for a loot table is the one
  // just rolled.
  if (candidate.RequiredDiscovery) definition->RequireDiscoveryOf = definition->ObjectDef;
  return definition;
}

std::shared_ptr<DragonHouseDailyDeals::Definition> DragonHouseDailyDeals::TryGetItemDefinition(
    const SaveData_TimedShopEntry& offer) {
  const auto* candidates = Candidates();
  if (!candidates || !offer.m_timedShopId) return nullptr;
  for (const DragonHouseDailyDealEntryR0& candidate : *candidates) {
    if (candidate.TimedShopId != *offer.m_timedShopId) continue;
    // A matching candidate that cannot be built does not end the search; a later one with the same
    // id may still serve.
    if (auto definition = TryGetItemDefinition(candidate)) return definition;
  }
  return nullptr;
}

void DragonHouseDailyDeals::LoadDailyDealsItemsFromSave() {
  if (!DragonHouseManager::IsLoaded()) return;
  bool allPresent = true;
  // One empty slot is enough to have all four drawn again.
  for (PriceTier slot : k_slots) allPresent = allPresent && SlotEntry(slot).has_value();
  if (allPresent) {
    for (PriceTier slot : k_slots) {
      const std::optional<SaveData_TimedShopEntry>& entry = SlotEntry(slot);
      (void)TimedShopManager::LoadItemFromSave(slot, k_shopTag, &*entry);
    }
    LogOffers("kept");
  } else {
    GenerateNewDailyDealsItems();
    DragonHouseManager::Save();
  }
  Raise(SystemEventType::DragonHouseDailyDealsUpdated);
}

void DragonHouseDailyDeals::RegisterTimedShopDefinitions(bool dragonHouseLoaded) {
  std::vector<std::shared_ptr<Definition>> deals;
  // Not loaded or without candidates, the list stays empty, yet the timed shop is still called and
  // told whether the house is loaded.
  if (const auto* candidates = dragonHouseLoaded ? Candidates() : nullptr)
    for (const DragonHouseDailyDealEntryR0& candidate : *candidates)
      if (candidate.Tag == k_shopTag) deals.push_back(TryGetItemDefinition(candidate));
  (void)TimedShopManager::Init_DH_LoadDefinitions(dragonHouseLoaded, deals);
}

// --- Unlocks ---

std::int32_t DragonHouseDailyDeals::GetMoodPointsUnlockThreshold(PriceTier slot) {
  const DragonHouseConfig* config = DragonHouseManager::Config();
  // The tier's numeric value is the index into MoodPointsUnlock, so the configured list has to
  // follow the order of the enum.
  const auto index = static_cast<std::size_t>(slot);
  if (config && config->DailyDeals && index < config->DailyDeals->MoodPointsUnlock.size() &&
      config->DailyDeals->MoodPointsUnlock[index] > 0)
    return config->DailyDeals->MoodPointsUnlock[index];
  Log().Error("No mood points unlock threshold definition found for slot " + TimedShopPriceTierName(slot));
  return k_missingThreshold;
}

bool DragonHouseDailyDeals::IsItemUnlocked(PriceTier slot) {
  const DragonHouseConfig* config = DragonHouseManager::Config();
  const auto index = static_cast<std::size_t>(slot);
  // The array itself, without the display's default: a slot it does not list stays locked.
  if (!config || !config->DailyDeals || index >= config->DailyDeals->MoodPointsUnlock.size()) return false;
  // Reaching the threshold is enough: at a threshold of 50, 50 points unlock the slot and 49 do
  // not.
  return DragonHouseManager::ActiveMoodPoints() >= config->DailyDeals->MoodPointsUnlock[index];
}

bool DragonHouseDailyDeals::IsMysteryItemUnlocked() {
  return SoldOutOrAbsent(SlotEntry(PriceTier::One)) && SoldOutOrAbsent(SlotEntry(PriceTier::Two)) &&
         SoldOutOrAbsent(SlotEntry(PriceTier::Three));
}

bool DragonHouseDailyDeals::HasPurchasedAll() {
  // Also true when all four slots are empty.
  return IsMysteryItemUnlocked() && SoldOutOrAbsent(SlotEntry(PriceTier::Mystery));
}

// --- Analytics ---

std::optional<DragonHouseShopItem> DragonHouseDailyDeals::TryGetDailyDealsAnalyticsItem(
    PriceTier slot, const std::optional<SaveData_TimedShopEntry>& offer) {
  if (!offer) return std::nullopt;
  // The save entry holds no price or currency, so both come from the timed shop's definition,
  // found by slot, tag and saved id.
  const auto definition = TimedShopManager::FindItemDefinition(slot, k_shopTag, offer->m_timedShopId.value_or(""));
  if (!definition) return std::nullopt;
  DragonHouseShopItem item;
  item.ItemId = definition->ObjectDef ? definition->ObjectDef->PrefabName : std::string();
  item.Price = definition->GetCurrentCost();
  // A limit of 3 with 1 bought leaves 2.
  item.Remaining = offer->m_saleLimit - offer->m_timesPurchased;
  item.Currency = CurrencyIDName(definition->CurrencyType);
  return item;
}

void DragonHouseDailyDeals::SendDailyDealsEvent(const std::string& type,
                                                const std::optional<DragonHouseShopItem>& bought) {
  const auto analytics = [](const DragonHouseShopItem& item) {
    return QVAnalyticsHelper::DragonHouseShopItem{item.ItemId, item.Price, item.Remaining, item.Currency};
  };
  std::vector<std::optional<QVAnalyticsHelper::DragonHouseShopItem>> deals;
  // Four deals are sent in slot order; an empty slot goes out as an item with an empty id, which
  // keeps the positions fixed.
  for (const DragonHouseShopItem& item : GetDailyDealsItemsForAnalytics()) deals.push_back(analytics(item));
  std::optional<QVAnalyticsHelper::DragonHouseShopItem> purchased;
  if (bought) purchased = analytics(*bought);
  QVAnalyticsHelper::SendDragonHouseShopEvent("dh_dailydeals", type, deals, purchased);
}

std::array<DragonHouseShopItem, 4> DragonHouseDailyDeals::GetDailyDealsItemsForAnalytics() {
  std::array<DragonHouseShopItem, 4> items{};
  for (std::size_t i = 0; i < k_slots.size(); ++i)
    if (auto item = TryGetDailyDealsAnalyticsItem(k_slots[i], SlotEntry(k_slots[i]))) items[i] = std::move(*item);
  return items;
}

// --- Finding and booking a purchase ---

SaveData_TimedShopEntry* DragonHouseDailyDeals::GetDailyDealsItemSaveData(
    const TimedShopMenu_ItemDefinition& definition) {
  for (PriceTier slot : DragonHouseDailyDeals::k_slots) {
    std::optional<SaveData_TimedShopEntry>& entry = SlotEntry(slot);
    // An entry without a saved id matches no definition. The pointer returned leads into the save
    // record, so changes through it are changes to the save.
    if (entry && entry->m_timedShopId == definition.TimedShopId) return &*entry;
  }
  return nullptr;
}

void DragonHouseDailyDeals::OnDailyDealsItemPurchased(const TimedShopMenu_ItemDefinition& definition) {
  SaveData_TimedShopEntry* entry = GetDailyDealsItemSaveData(definition);
  // Tested before anything is booked, so a purchase without a saved offer adds nothing to the
  // basket or the history.
  if (!entry) {
    Log().Error("Purchased daily deals item priceTier=" + TimedShopPriceTierName(definition.Slot) +
                ", id=" + definition.TimedShopId + ", but there was no save data! This should never happen.");
    return;
  }
  // This count drives the sold-out checks, so the last purchase of a paid slot can open the
  // mystery deal.
  entry->m_timesPurchased += 1;
  if (definition.ObjectDef) {
    DragonHouseManager::AddItemToBasket(*definition.ObjectDef);
    PurchaseHistoryManager::IncPurchaseCount(*definition.ObjectDef, PurchaseHistoryManager::KeyRule::TemplateName);
  }
  // Raised last, so listeners find the count, basket and history already updated.
  if (auto* bus = DragonHouseManager::Services().EventBus())
    bus->RaiseEvent(SystemEventType::DragonHouseBasketItemPurchased, definition.ObjectDef);
}

}  // namespace ashvale
