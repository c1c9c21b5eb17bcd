/*
 * Turns the dragon house's JSON tuning text into an immutable DragonHouseConfig and back, and
 * answers look-ups on the result. Import parses the text and hands it to the document reader,
 * which works section by section: small key helpers fetch values, per-type readers build records,
 * and paired fault checks decide whether an entry is kept. Two kinds of bad input are kept apart:
 * a wrong shape or type throws and costs the whole document, while an implausible value in a list
 * entry costs just that entry. Import and Export are where the exceptions stop, becoming a log
 * line and an empty result. Write mirrors the reader key for key, so a new field has to be added
 * to both.
 */
#include "game/creatures/DragonHouseConfig.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/JsonInteger.h"
#include "core/JsonRecord.h"
#include "net/Logger.h"

namespace ashvale {

namespace {

using Json = nlohmann::ordered_json;

// The static reference is bound on the first call, so the logger is not created before something
// here logs.
Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.DragonHouseConfig");
  return logger;
}

// The sizes are compared first because this form of std::equal trusts the second range to be as
// long as the first; a shorter b would be read past its end.
bool SameKey(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values other than EOF, and a plain char
           // holding a UTF-8 byte may be negative, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The member whose key matches without regard to case; none when absent or null.
const Json* Find(const Json& object, std::string_view key) {
  // A non-object has no keys to walk, so it counts as having no such member. Callers that must
  // tell a wrong shape from a missing key check the shape themselves.
  if (!object.is_object()) return nullptr;
  // The first match in document order decides. If "active" is null and "Active" follows with a
  // value, the result is still none, because the search ends at the first match.
  for (auto it = object.begin(); it != object.end(); ++it)
    if (SameKey(it.key(), key)) return it->is_null() ? nullptr : &*it;
  return nullptr;
}

// Absent and null both give nullptr, so a section can be left out either way; any other non-object
// throws and ends the import.
const Json* FindObject(const Json& object, std::string_view key) {
  const Json* found = Find(object, key);
  if (found && !found->is_object())
    throw std::invalid_argument("\"" + std::string(key) + "\" is not an object");
  return found;
}

const Json* FindArray(const Json& object, std::string_view key) {
  const Json* found = Find(object, key);
  if (found && !found->is_array()) throw std::invalid_argument("\"" + std::string(key) + "\" is not a list");
  return found;
}

// Leaves out untouched when the key is absent or null, which is how member defaults survive. A
// value of the wrong type throws instead of falling back to the default.
template <class T>
void Read(const Json& object, std::string_view key, T& out) {
  const Json* found = Find(object, key);
  if (!found) return;
  // bool is an integral type in C++, so it is excluded by name to reach get<bool>, which accepts
  // just true and false.
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
    out = ReadJsonInteger<T>(*found, key);
  } else {
    out = found->get<T>();
  }
}

// Gives 0 for an absent key, whatever default the target member has. A member with another default
// needs a Find first, as TotalItemLimit does.
std::int32_t ReadInt(const Json& object, std::string_view key) {
  std::int64_t value = 0;
  Read(object, key, value);
  // The value is held in 64 bits so that the range can be tested before narrowing: 2147483648 fits
  // value but throws here, where a bare cast would turn it into another number.
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    throw std::invalid_argument("\"" + std::string(key) + "\" is out of range");
  return static_cast<std::int32_t>(value);
}

// An entry that is not a string, null included, throws, so a list of names is read whole or not at
// all.
std::vector<std::string> ReadNames(const Json& array) {
  std::vector<std::string> names;
  for (const Json& entry : array) names.push_back(entry.get<std::string>());
  return names;
}

std::string ReadText(const Json& object, std::string_view key) {
  std::string value;
  Read(object, key, value);
  return value;
}

bool ReadBool(const Json& object, std::string_view key) {
  bool value = false;
  Read(object, key, value);
  return value;
}

// Returns its own argument so the check can sit inside a call; the reference lives only as long as
// the document it came from.
const Json& RequireObject(const Json& value, std::string_view what) {
  if (!value.is_object()) throw std::invalid_argument(std::string(what) + " is not an object");
  return value;
}

// Reads each object of the list; an entry the check refuses is dropped with a log line.
template <class T, class ReadFn, class CheckFn>
std::vector<T> ReadEntries(const Json& list, std::string_view what, ReadFn read, CheckFn valid) {
  std::vector<T> entries;
  for (const Json& entry : list) {
    // An entry that is not an object throws out of the loop and fails the import, unlike a refused
    // value, which skips one entry.
    T value = read(RequireObject(entry, what));
    // A check returns nullptr for a good entry and otherwise a string literal, so there is nothing
    // to free. The kept entries stay in document order, which the first-match look-ups depend on.
    if (const char* fault = valid(value)) {
      Log().Error("Dropped a dragon house " + std::string(what) + ": " + fault);
      continue;
    }
    entries.push_back(std::move(value));
  }
  return entries;
}

// The order of the tests matters: once min is known not to exceed max, testing max alone bounds
// both. So 1000 and 1000 pass, 5 and 1001 are above the bound, and 5 and 2 fail on their order.
const char* CountFault(std::int32_t min, std::int32_t max) {
  if (min < 0 || max < 0) return "a negative count";
  if (min > max) return "its minimum is above its maximum";
  if (max > DragonHouseConfig::k_maxCount) return "a count above the bound";
  return nullptr;
}

// Absent keys become empty text, 0 or false. PriceTier and Currency stay as text and are
// translated when PriceTierID or CurrencyID is called, so a number must be quoted, as in "2"; a
// bare 2 is not a string and throws.
DragonHouseDailyDealEntryR0 ReadDeal(const Json& entry) {
  DragonHouseDailyDealEntryR0 deal;
  deal.TimedShopId = ReadText(entry, "TimedShopId");
  deal.LootOrPrefabId = ReadText(entry, "LootOrPrefabId");
  deal.PriceTier = ReadText(entry, "PriceTier");
  deal.Weight = ReadInt(entry, "Weight");
  deal.MPRange = ReadText(entry, "MPRange");
  deal.BaseCost = ReadInt(entry, "BaseCost");
  deal.Currency = ReadText(entry, "Currency");
  deal.CostIncrement = ReadInt(entry, "CostIncrement");
  deal.SaleLimitRangeMin = ReadInt(entry, "SaleLimitRangeMin");
  deal.SaleLimitRangeMax = ReadInt(entry, "SaleLimitRangeMax");
  deal.Tag = ReadText(entry, "Tag");
  deal.RequiredDiscovery = ReadBool(entry, "RequiredDiscovery");
  return deal;
}

const char* DealFault(const DragonHouseDailyDealEntryR0& deal) {
  if (deal.BaseCost < 0 || deal.Weight < 0) return "a negative price or weight";
  return CountFault(deal.SaleLimitRangeMin, deal.SaleLimitRangeMax);
}

DragonHouseGachaEntryR0 ReadGachaEntry(const Json& entry) {
  // The values fill the struct by position. Three of the members are 32-bit integers, so
  // reordering them in the struct would still compile and silently swap them.
  return {ReadText(entry, "RewardId"), ReadInt(entry, "Weight"), ReadInt(entry, "Quantity"), ReadInt(entry, "OWeight")};
}

const char* GachaEntryFault(const DragonHouseGachaEntryR0& entry) {
  if (entry.Weight < 0) return "a negative weight";
  // With a minimum of 0, the shared check reduces to a Quantity between 0 and 1000.
  return CountFault(0, entry.Quantity);
}

// Used both for the tiers of the gacha map and for the tutorial's rigged tier. It does not judge
// the tier's own numbers; the caller has to run TierFault on the result.
DragonHouseGachaTierR0 ReadTier(const Json& entry) {
  DragonHouseGachaTierR0 tier;
  tier.GachaName = ReadText(entry, "GachaName");
  tier.PrefabName = ReadText(entry, "PrefabName");
  tier.Currency = ReadText(entry, "Currency");
  tier.MPRange = ReadText(entry, "MPRange");
  tier.Cost = ReadInt(entry, "Cost");
  tier.CostCap = ReadInt(entry, "CostCap");
  tier.CostIncr = ReadInt(entry, "CostIncr");
  tier.MinRewards = ReadInt(entry, "MinRewards");
  tier.MaxRewards = ReadInt(entry, "MaxRewards");
  tier.HasRestockTime = ReadBool(entry, "HasRestockTime");
  // RestockTime is a 64-bit member, so it bypasses ReadInt and its 32-bit limit.
  Read(entry, "RestockTime", tier.RestockTime);
  tier.Amount = ReadInt(entry, "Amount");
  // Refused entries are dropped from the tier one by one. The tier itself stays, even if that
  // leaves Items empty.
  if (const Json* items = FindArray(entry, "Items"))
    tier.Items = ReadEntries<DragonHouseGachaEntryR0>(*items, "gacha entry", ReadGachaEntry, GachaEntryFault);
  return tier;
}

// GenerateGachaLoot takes its number of draws from these two bounds and copies each reward
// Quantity times, so this check and GachaEntryFault together limit the size of a roll.
const char* TierFault(const DragonHouseGachaTierR0& tier) {
  if (tier.Cost < 0) return "a negative price";
  return CountFault(tier.MinRewards, tier.MaxRewards);
}

DragonHouseDustEntryR0 ReadDust(const Json& entry) {
  DragonHouseDustEntryR0 read;
  read.MPRange = ReadText(entry, "MPRange");
  read.DailyDustMin = ReadInt(entry, "DailyDustMin");
  read.DailyDustMax = ReadInt(entry, "DailyDustMax");
  read.TimeOutSeconds = ReadInt(entry, "TimeOutSeconds");
  read.HiddenBunnyChanceMin = ReadInt(entry, "HiddenBunnyChanceMin");
  read.HiddenBunnyChanceMax = ReadInt(entry, "HiddenBunnyChanceMax");
  return read;
}

// The first fault found is the one logged. The hidden bunny chances go through the count check
// too, so they must lie between 0 and 1000 with the minimum not above the maximum.
const char* DustFault(const DragonHouseDustEntryR0& entry) {
  if (entry.TimeOutSeconds < 0) return "a negative time";
  if (const char* fault = CountFault(entry.DailyDustMin, entry.DailyDustMax)) return fault;
  return CountFault(entry.HiddenBunnyChanceMin, entry.HiddenBunnyChanceMax);
}

DragonHouseDustPremiumShopEntryR0 ReadShopEntry(const Json& entry) {
  DragonHouseDustPremiumShopEntryR0 read;
  read.SaveId = ReadText(entry, "SaveId");
  read.Prefab = ReadText(entry, "Prefab");
  read.MPRange = ReadText(entry, "MPRange");
  read.Cost = ReadInt(entry, "Cost");
  read.Currency = ReadText(entry, "Currency");
  read.Tag = ReadText(entry, "Tag");
  read.Order = ReadInt(entry, "Order");
  return read;
}

const char* ShopEntryFault(const DragonHouseDustPremiumShopEntryR0& entry) {
  return entry.Cost < 0 ? "a negative price" : nullptr;
}

DragonHouseCCRewardsEntryR0 ReadReward(const Json& entry) {
  // Filled by position like the gacha entry, so this order must follow the member order of
  // DragonHouseCCRewardsEntryR0.
  return {ReadText(entry, "RewardID"), ReadInt(entry, "Moodpoints"), ReadText(entry, "PrefabName"),
          ReadInt(entry, "Amount")};
}

const char* RewardFault(const DragonHouseCCRewardsEntryR0& entry) {
  if (entry.Moodpoints < 0) return "negative mood points";
  return CountFault(0, entry.Amount);
}

// Overload for the whole document; the three-argument calls inside go to the template. A throw
// from any section abandons the config being built, so no half-read one gets out.
DragonHouseConfig Read(const Json& document) {
  // Without this test a document such as [] would pass as a config of pure defaults, because Find
  // reports no members for a non-object.
  if (!document.is_object()) throw std::invalid_argument("the document is not an object");
  DragonHouseConfig config;
  if (const Json* version = Find(document, "Version")) config.Version = version->get<std::string>();
  Read(document, "Active", config.Active);
  if (const Json* deals = FindObject(document, "DailyDeals")) {
    DailyDealsConfig read;
    if (const Json* unlock = FindArray(*deals, "MoodPointsUnlock")) {
      // The vector starts with its four defaults, so it is emptied before filling: [5, 15] must
      // give two values, not six. An empty list therefore leaves no thresholds at all.
      read.MoodPointsUnlock.clear();
      for (const Json& points : *unlock)
        read.MoodPointsUnlock.push_back(ReadJsonInteger<std::int32_t>(points, "MoodPointsUnlock"));
    }
    if (const Json* items = FindArray(*deals, "Items"))
      read.Items = ReadEntries<DragonHouseDailyDealEntryR0>(*items, "daily deal", ReadDeal, DealFault);
    // Taken after the checks, so a list whose entries were all dropped counts as having no items,
    // and before the move on the next line empties read.
    config.HasDailyDealItems = read.Items && !read.Items->empty();
    config.DailyDeals = std::move(read);
  }
  if (const Json* inventory = FindObject(document, "Inventory")) {
    InventoryConfig read;
    // The Find guard keeps the default of 42 when the key is absent; ReadInt alone would put 0
    // there.
    if (Find(*inventory, "TotalItemLimit")) read.TotalItemLimit = ReadInt(*inventory, "TotalItemLimit");
    // A negative limit fails the whole document, since there is no single entry to drop. Zero is
    // accepted.
    if (read.TotalItemLimit < 0) throw std::invalid_argument("\"TotalItemLimit\" is negative");
    config.Inventory = read;
  }
  if (const Json* gacha = FindObject(document, "GachaData")) {
    DragonHouseGachaR0 read;
    if (const Json* tiers = FindArray(*gacha, "GachaTierMap"))
      read.GachaTierMap = ReadEntries<DragonHouseGachaTierR0>(*tiers, "gacha tier", ReadTier, TierFault);
    // Counts the tiers that survived TierFault, and has to run before read is moved away.
    config.HasGachaTiers = !read.GachaTierMap.empty();
    config.GachaData = std::move(read);
  }
  if (const Json* tutorial = FindObject(document, "Tutorial")) {
    TutorialConfig read;
    if (const Json* dusts = FindArray(*tutorial, "RiggedItemDusts")) read.RiggedItemDusts = ReadNames(*dusts);
    if (const Json* rigged = FindObject(*tutorial, "RiggedGachaData")) {
      DragonHouseGachaTierR0 tier = ReadTier(*rigged);
      // A refused rigged tier leaves RiggedGachaData empty, while the rest of the tutorial is
      // kept.
      if (const char* fault = TierFault(tier))
        Log().Error(std::string("Dropped the dragon house's rigged gacha: ") + fault);
      else
        read.RiggedGachaData = std::move(tier);
    }
    read.InventoryVisibilityDustThreshold = ReadInt(*tutorial, "InventoryVisibilityDustThreshold");
    // This copy must come before the move below; after it, the list in read would no longer hold
    // the names.
    config.RiggedItemDusts = read.RiggedItemDusts;
    config.Tutorial = std::move(read);
  }
  // Copied, because the parsed document is gone once Import returns. Nothing inside the record is
  // checked beyond its being an object.
  if (const Json* beacon = FindObject(document, "Beacon")) config.Beacon = *beacon;
  if (const Json* dust = FindObject(document, "DustData")) {
    // Records that the section was present even if no entry survives, so that Write can tell an
    // empty section from a missing one.
    config.HasDustData = true;
    if (const Json* entries = FindArray(*dust, "DustEntries"))
      config.DustEntries = ReadEntries<DragonHouseDustEntryR0>(*entries, "dust entry", ReadDust, DustFault);
  }
  if (const Json* bunnies = FindArray(document, "UsedBunnies")) config.UsedBunnies = ReadNames(*bunnies);
  // An absent key keeps k_defaultLevelId, but an explicit empty string replaces it.
  Read(document, "DragonHouseId", config.DragonHouseId);
  if (const Json* ranges = FindObject(document, "MPRangeData")) {
    config.HasMPRangeData = true;
    if (const Json* map = FindObject(*ranges, "MPRangeMap")) {
      // The member names are data here, so they are kept with their exact letter case. Appending
      // in document order settles overlaps, since the look-up by points takes the first range that
      // fits.
      for (auto it = map->begin(); it != map->end(); ++it) {
        // Needed because Find treats a non-object as having no members, which would otherwise turn
        // a stray value into a range from 0 to 0.
        if (!it->is_object()) throw std::invalid_argument("the range \"" + it.key() + "\" is not an object");
        DragonHouseMPRangeEntryR0 range;
        Read(*it, "RangeLabel", range.RangeLabel);
        range.Min = ReadInt(*it, "Min");
        range.Max = ReadInt(*it, "Max");
        // Equal bounds are valid and cover one value. A range from 10 to 5 could never contain a
        // point, so it is dropped.
        if (range.Min > range.Max) {
          Log().Error("Dropped the dragon house range " + it.key() + ": its minimum is above its maximum");
          continue;
        }
        config.MPRangeMap.emplace_back(it.key(), std::move(range));
      }
    }
  }
  // These two are unsigned 64-bit members and go through the template directly, not through
  // ReadInt.
  Read(document, "DailyResetSeconds", config.DailyResetSeconds);
  Read(document, "DragonDustTimeDelta", config.DragonDustTimeDelta);
  Read(document, "VideoBoothDisabled", config.VideoBoothDisabled);
  // An absent list keeps the default tag, while an explicit [] removes it.
  if (const Json* tags = FindArray(document, "Tags")) config.Tags = ReadNames(*tags);
  if (const Json* shop = FindObject(document, "PremiumDustShop")) {
    // Engages the optional before the entries are looked for, so a shop without a ShopEntries list
    // is an empty shop, not a missing one.
    config.PremiumDustShop.emplace();
    if (const Json* entries = FindArray(*shop, "ShopEntries"))
      config.PremiumDustShop = ReadEntries<DragonHouseDustPremiumShopEntryR0>(*entries, "dust shop entry", ReadShopEntry,
                                                                              ShopEntryFault);
  }
  // MayhemConfig is a plain member, so a missing section leaves it disabled with zeros. The
  // numbers are stored without a range check; IsValid tells whether duration, spawn amount and
  // default crate are usable.
  if (const Json* mayhem = FindObject(document, "MayhemConfig")) {
    Read(*mayhem, "Enabled", config.MayhemConfig.Enabled);
    config.MayhemConfig.MayhemDuration = ReadInt(*mayhem, "MayhemDuration");
    config.MayhemConfig.BunnySpawnAmount = ReadInt(*mayhem, "BunnySpawnAmount");
    Read(*mayhem, "DefaultCrateId", config.MayhemConfig.DefaultCrateId);
    Read(*mayhem, "SpecialCrateID", config.MayhemConfig.SpecialCrateID);
    config.MayhemConfig.SpecialCrateInterval = ReadInt(*mayhem, "SpecialCrateInterval");
  }
  if (const Json* rewards = FindObject(document, "CCRewards")) {
    DragonHouseCCRewardsR0 read;
    Read(*rewards, "Enabled", read.Enabled);
    if (const Json* items = FindArray(*rewards, "Items"))
      read.Items = ReadEntries<DragonHouseCCRewardsEntryR0>(*items, "camp-connection reward", ReadReward, RewardFault);
    config.CCRewards = std::move(read);
  }
  return config;
}

Json WriteTier(const DragonHouseGachaTierR0& tier) {
  // Starts as an array because a default Json is null: a tier without entries has to be written as
  // [], not null.
  Json items = Json::array();
  for (const auto& entry : tier.Items)
    items.push_back({{"RewardId", entry.RewardId}, {"Weight", entry.Weight}, {"Quantity", entry.Quantity},
                     {"OWeight", entry.OWeight}});
  return {{"GachaName", tier.GachaName}, {"PrefabName", tier.PrefabName}, {"Currency", tier.Currency},
          {"MPRange", tier.MPRange},     {"Cost", tier.Cost},             {"CostCap", tier.CostCap},
          {"CostIncr", tier.CostIncr},   {"MinRewards", tier.MinRewards}, {"MaxRewards", tier.MaxRewards},
          {"HasRestockTime", tier.HasRestockTime}, {"RestockTime", tier.RestockTime}, {"Amount", tier.Amount},
          {"Items", items}};
}

// Optional sections are left out when empty, so a later Import finds them absent again.
// HasDailyDealItems, HasGachaTiers and the top-level RiggedItemDusts are not written, because the
// reader derives them from the sections; changing only those members does not alter the output.
Json Write(const DragonHouseConfig& config) {
  Json document = Json::object();
  // Written as null when there is no version, which Find reads back as absent.
  document["Version"] = config.Version ? Json(*config.Version) : Json();
  document["Active"] = config.Active;
  if (config.DailyDeals) {
    Json deals = {{"MoodPointsUnlock", config.DailyDeals->MoodPointsUnlock}};
    // Keeps a missing Items list apart from an empty one: the first writes no key, the second
    // writes [].
    if (config.DailyDeals->Items) {
      Json items = Json::array();
      for (const auto& d : *config.DailyDeals->Items)
        items.push_back({{"TimedShopId", d.TimedShopId}, {"LootOrPrefabId", d.LootOrPrefabId},
                         {"PriceTier", d.PriceTier}, {"Weight", d.Weight}, {"MPRange", d.MPRange},
                         {"BaseCost", d.BaseCost}, {"Currency", d.Currency}, {"CostIncrement", d.CostIncrement},
                         {"SaleLimitRangeMin", d.SaleLimitRangeMin}, {"SaleLimitRangeMax", d.SaleLimitRangeMax},
                         {"Tag", d.Tag}, {"RequiredDiscovery", d.RequiredDiscovery}});
      deals["Items"] = items;
    }
    document["DailyDeals"] = deals;
  }
  // The double braces matter: a list of key and value pairs becomes an object, while a single pair
  // of braces would give the array ["TotalItemLimit", 42].
  if (config.Inventory) document["Inventory"] = {{"TotalItemLimit", config.Inventory->TotalItemLimit}};
  if (config.GachaData) {
    Json tiers = Json::array();
    for (const auto& tier : config.GachaData->GachaTierMap) tiers.push_back(WriteTier(tier));
    document["GachaData"] = {{"GachaTierMap", tiers}};
  }
  if (config.Tutorial) {
    Json tutorial = {{"RiggedItemDusts", config.Tutorial->RiggedItemDusts},
                     {"InventoryVisibilityDustThreshold", config.Tutorial->InventoryVisibilityDustThreshold}};
    if (config.Tutorial->RiggedGachaData) tutorial["RiggedGachaData"] = WriteTier(*config.Tutorial->RiggedGachaData);
    document["Tutorial"] = tutorial;
  }
  if (config.Beacon) document["Beacon"] = *config.Beacon;
  // The flag decides, not the vector, so entries put into DustEntries while HasDustData is false
  // are not exported.
  if (config.HasDustData) {
    Json entries = Json::array();
    for (const auto& e : config.DustEntries)
      entries.push_back({{"MPRange", e.MPRange}, {"DailyDustMin", e.DailyDustMin}, {"DailyDustMax", e.DailyDustMax},
                         {"TimeOutSeconds", e.TimeOutSeconds}, {"HiddenBunnyChanceMin", e.HiddenBunnyChanceMin},
                         {"HiddenBunnyChanceMax", e.HiddenBunnyChanceMax}});
    document["DustData"] = {{"DustEntries", entries}};
  }
  if (config.UsedBunnies) document["UsedBunnies"] = *config.UsedBunnies;
  document["DragonHouseId"] = config.DragonHouseId;
  if (config.HasMPRangeData) {
    // ordered_json keeps insertion order, so the ranges come back in the same sequence and
    // overlaps resolve as before. Pairs that share a key would merge into one member, the last
    // one's values winning.
    Json map = Json::object();
    for (const auto& [key, range] : config.MPRangeMap)
      map[key] = {{"RangeLabel", range.RangeLabel}, {"Min", range.Min}, {"Max", range.Max}};
    document["MPRangeData"] = {{"MPRangeMap", map}};
  }
  document["DailyResetSeconds"] = config.DailyResetSeconds;
  document["DragonDustTimeDelta"] = config.DragonDustTimeDelta;
  document["VideoBoothDisabled"] = config.VideoBoothDisabled;
  // Written even when empty; leaving the key out would bring the default tag back on the next
  // Import.
  document["Tags"] = config.Tags;
  if (config.PremiumDustShop) {
    Json entries = Json::array();
    for (const auto& e : *config.PremiumDustShop)
      entries.push_back({{"SaveId", e.SaveId}, {"Prefab", e.Prefab}, {"MPRange", e.MPRange}, {"Cost", e.Cost},
                         {"Currency", e.Currency}, {"Tag", e.Tag}, {"Order", e.Order}});
    document["PremiumDustShop"] = {{"ShopEntries", entries}};
  }
  const DragonHouseMayhemR0& mayhem = config.MayhemConfig;
  document["MayhemConfig"] = {{"Enabled", mayhem.Enabled}, {"MayhemDuration", mayhem.MayhemDuration},
                              {"BunnySpawnAmount", mayhem.BunnySpawnAmount}, {"DefaultCrateId", mayhem.DefaultCrateId},
                              {"SpecialCrateID", mayhem.SpecialCrateID},
                              {"SpecialCrateInterval", mayhem.SpecialCrateInterval}};
  if (config.CCRewards) {
    Json items = Json::array();
    for (const auto& e : config.CCRewards->Items)
      items.push_back({{"RewardID", e.RewardID}, {"Moodpoints", e.Moodpoints}, {"PrefabName", e.PrefabName},
                       {"Amount", e.Amount}});
    document["CCRewards"] = {{"Enabled", config.CCRewards->Enabled}, {"Items", items}};
  }
  return document;
}

// The member whose name matches without regard to case, else the number when it names a member.
template <class Names>
std::int32_t EnumFromText(std::string_view text, const Names& names, std::int32_t count) {
  // Names are tried before numbers. Since 0 is also the fallback, a caller cannot tell the first
  // member from text that was not recognised.
  for (std::int32_t i = 0; i < count; ++i)
    if (SameKey(text, names(i))) return i;
  std::int32_t number = 0;
  const auto* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, number);
  // The whole text must be a number within the members. With a count of 4, "2" gives 2, while "4",
  // "-1", "2x" and " 2" all give 0, as does a number too large for 32 bits.
  if (ec == std::errc() && ptr == end && number >= 0 && number < count) return number;
  return 0;
}

}  // namespace

std::shared_ptr<const DragonHouseConfig> DragonHouseConfig::Import(std::string_view text) {
  // Empty text gives none without a log line, unlike text that fails to parse.
  if (text.empty()) return nullptr;
  try {
    // Parsing and reading both throw on failure, so the shared object exists only once the
    // document has been read in full. It is const, so its holders can share it without changing
    // it.
    return std::make_shared<const DragonHouseConfig>(Read(Json::parse(text)));
  } catch (const std::exception& error) {
    Log().Error(std::string("Failed to deserialize dragon house experiment data: ") + JsonFailureText(error));
    return nullptr;
  }
}

// Compares the key exactly, letter case included, unlike the document's own member names. The
// pointer leads into MPRangeMap, so it must not outlive the config.
const DragonHouseMPRangeEntryR0* DragonHouseConfig::GetMPRange(std::string_view key) const {
  for (const auto& [name, range] : MPRangeMap)
    if (name == key) return &range;
  return nullptr;
}

const DragonHouseMPRangeEntryR0* DragonHouseConfig::GetMPRange(std::int32_t moodPoints) const {
  const auto* pair = GetMPRangePair(moodPoints);
  return pair ? &pair->second : nullptr;
}

// Both bounds belong to a range, so with 0 to 10 followed by 10 to 20, 10 points give the first. A
// gap between ranges gives nullptr, which callers have to handle.
const std::pair<std::string, DragonHouseMPRangeEntryR0>* DragonHouseConfig::GetMPRangePair(
    std::int32_t moodPoints) const {
  for (const auto& pair : MPRangeMap)
    if (pair.second.InRange(moodPoints)) return &pair;
  return nullptr;
}

std::optional<std::string> DragonHouseConfig::Export() const {
  try {
    // dump throws on text that is not valid UTF-8, which is one way an export can fail although
    // the config is in memory and complete.
    return Write(*this).dump();
  } catch (const std::exception& error) {
    Log().Error(std::string("Failed to serialize dragon house experiment data: ") + error.what());
    return std::nullopt;
  }
}

const DragonHouseMPRangeEntryR0* DragonHouseConfig::GetMPRangeByLabel(std::string_view label) const {
  for (const auto& [name, range] : MPRangeMap)
    if (range.RangeLabel == label) return &range;
  return nullptr;
}

// Ignores the tier's range, so with one template sold in several ranges the first tier wins.
// DragonHouseManager::GetGachaDataByPrefab is the look-up that also requires the active range.
const DragonHouseGachaTierR0* DragonHouseGachaR0::TryGet(std::string_view prefabName) const {
  for (const DragonHouseGachaTierR0& tier : GachaTierMap)
    if (tier.PrefabName == prefabName) return &tier;
  return nullptr;
}

std::int32_t DragonHousePriceTierFromText(std::string_view text) {
  // The position in the array is the number returned, so the order is fixed, and the 4 below has
  // to follow the array's length.
  static constexpr std::string_view names[] = {"One", "Two", "Three", "Mystery"};
  return EnumFromText(text, [](std::int32_t i) { return names[i]; }, 4);
}

// The count comes from the last currency plus one to make room for NONE: with 12 currencies it is
// 13, so "12" is accepted and "13" falls back to NONE. A currency numbered after
// TreasureTower_Token would need this bound moved.
CurrencyID DragonHouseCurrencyFromText(std::string_view text) {
  // NONE is 0; the wallet's currencies are numbered 1 to 12.
  constexpr std::int32_t count = static_cast<std::int32_t>(CurrencyID::TreasureTower_Token) + 1;
  return static_cast<CurrencyID>(EnumFromText(
      text, [](std::int32_t i) { return i == 0 ? std::string("NONE") : CurrencyIDName(static_cast<CurrencyID>(i)); },
      count));
}

DragonHouseGachaLevel DragonHouseGachaLevelFromText(std::string_view text) {
  // The order must match the values of DragonHouseGachaLevel, because the index is cast straight
  // to it.
  static constexpr std::string_view names[] = {"Small", "Medium", "Large", "ExtraLarge"};
  return static_cast<DragonHouseGachaLevel>(EnumFromText(text, [](std::int32_t i) { return names[i]; }, 4));
}

// Translated from the text on each call, so it follows changes to PriceTier. An unknown tier reads
// as 0, the same as "One".
std::int32_t DragonHouseDailyDealEntryR0::PriceTierID() const { return DragonHousePriceTierFromText(PriceTier); }
// The member function shares its name with the enum. The return type is looked up in the namespace
// here, but inside the class it has to be written ashvale::CurrencyID.
CurrencyID DragonHouseDailyDealEntryR0::CurrencyID() const { return DragonHouseCurrencyFromText(Currency); }
// The level is derived from GachaName, so a name outside the four levels counts as Small.
DragonHouseGachaLevel DragonHouseGachaTierR0::GachaLevel() const { return DragonHouseGachaLevelFromText(GachaName); }
CurrencyID DragonHouseGachaTierR0::CurrencyID() const { return DragonHouseCurrencyFromText(Currency); }

}  // namespace ashvale
