#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CurrencyID.h"
#include "core/DragonHouseDustPremiumShopEntryR0.h"

namespace ashvale {

// A named band of mood points; both bounds count.
struct DragonHouseMPRangeEntryR0 {
  std::string RangeLabel;
  std::int32_t Min = 0;
  std::int32_t Max = 0;

  bool InRange(std::int32_t moodPoints) const { return Min <= moodPoints && moodPoints <= Max; }
};

// Dust-bunny tuning for one mood-point range (named by its key in the range map).
struct DragonHouseDustEntryR0 {
  std::string MPRange;
  std::int32_t DailyDustMin = 0;
  std::int32_t DailyDustMax = 0;
  std::int32_t TimeOutSeconds = 0;
  std::int32_t HiddenBunnyChanceMin = 0;
  std::int32_t HiddenBunnyChanceMax = 0;
};

// The bunny mayhem: a camp batch of bunnies for a limited time, rewarded by stamps and crates.
struct DragonHouseMayhemR0 {
  bool Enabled = false;
  std::int32_t MayhemDuration = 0;
  std::int32_t BunnySpawnAmount = 0;
  std::string DefaultCrateId;
  std::string SpecialCrateID;
  std::int32_t SpecialCrateInterval = 0;

  bool IsValid() const { return MayhemDuration >= 1 && BunnySpawnAmount >= 1 && !DefaultCrateId.empty(); }
};

// One candidate daily deal of the house; the slot and the currency are read by name or number.
struct DragonHouseDailyDealEntryR0 {
  std::string TimedShopId;
  std::string LootOrPrefabId;
  std::string PriceTier;
  std::int32_t Weight = 0;
  std::string MPRange;
  std::int32_t BaseCost = 0;
  std::string Currency;
  std::int32_t CostIncrement = 0;
  std::int32_t SaleLimitRangeMin = 0;
  std::int32_t SaleLimitRangeMax = 0;
  std::string Tag;
  bool RequiredDiscovery = false;

  // The slot as the timed shop's price tier number (One 0, Two 1, Three 2, Mystery 3).
  std::int32_t PriceTierID() const;
  ashvale::CurrencyID CurrencyID() const;
};

struct DailyDealsConfig {
  // Mood points unlocking the slots One, Two, Three and Mystery, by slot index.
  std::vector<std::int32_t> MoodPointsUnlock{10, 20, 50, 100};
  std::optional<std::vector<DragonHouseDailyDealEntryR0>> Items;
};

struct InventoryConfig {
  std::int32_t TotalItemLimit = 42;
};

enum class DragonHouseGachaLevel : std::int32_t { Small = 0, Medium = 1, Large = 2, ExtraLarge = 3 };

struct DragonHouseGachaEntryR0 {
  std::string RewardId;
  std::int32_t Weight = 0;
  std::int32_t Quantity = 0;
  std::int32_t OWeight = 0;
};

// One gacha tier, offered in the mood-point range whose label it names.
struct DragonHouseGachaTierR0 {
  std::string GachaName;
  std::string PrefabName;
  std::string Currency;
  std::string MPRange;
  std::int32_t Cost = 0;
  std::int32_t CostCap = 0;
  std::int32_t CostIncr = 0;
  std::int32_t MinRewards = 0;
  std::int32_t MaxRewards = 0;
  bool HasRestockTime = false;
  std::int64_t RestockTime = 0;
  std::int32_t Amount = 0;
  std::vector<DragonHouseGachaEntryR0> Items;

  DragonHouseGachaLevel GachaLevel() const;
  ashvale::CurrencyID CurrencyID() const;
};

struct DragonHouseGachaR0 {
  std::vector<DragonHouseGachaTierR0> GachaTierMap;
  // The first tier selling the template; none.
  const DragonHouseGachaTierR0* TryGet(std::string_view prefabName) const;
};

struct TutorialConfig {
  std::vector<std::string> RiggedItemDusts;
  std::optional<DragonHouseGachaTierR0> RiggedGachaData;
  std::int32_t InventoryVisibilityDustThreshold = 0;
};

struct DragonHouseCCRewardsEntryR0 {
  std::string RewardID;
  std::int32_t Moodpoints = 0;
  std::string PrefabName;
  std::int32_t Amount = 0;
};

struct DragonHouseCCRewardsR0 {
  bool Enabled = false;
  std::vector<DragonHouseCCRewardsEntryR0> Items;
};

// The dragon house's tuning document (the key-value store's DragonHomes entry). Keys match their
// members without regard to letter case; absent keys keep the defaults; the range map keeps the
// document's order. Entries that cannot be right (a negative price, amount or weight, a minimum
// above its maximum, a count above k_maxCount) are dropped with a log line.
class DragonHouseConfig {
 public:
  static constexpr std::string_view k_defaultLevelId = "Level_House_4_Rooms";
  // No count of the document (sale limits, draws, quantities, rewards) is meant to pass this.
  static constexpr std::int32_t k_maxCount = 1000;

  std::optional<std::string> Version;
  bool Active = false;
  std::optional<DailyDealsConfig> DailyDeals;
  std::optional<InventoryConfig> Inventory;
  std::optional<DragonHouseGachaR0> GachaData;
  std::optional<TutorialConfig> Tutorial;
  // The house beacon's record as the document gives it; the beacons read it as their own record.
  std::optional<nlohmann::ordered_json> Beacon;
  std::vector<DragonHouseDustEntryR0> DustEntries;
  bool HasDustData = false;
  std::optional<std::vector<std::string>> UsedBunnies;
  std::string DragonHouseId = std::string(k_defaultLevelId);
  bool HasMPRangeData = false;
  std::vector<std::pair<std::string, DragonHouseMPRangeEntryR0>> MPRangeMap;
  std::uint64_t DailyResetSeconds = 0;
  std::uint64_t DragonDustTimeDelta = 0;
  bool VideoBoothDisabled = false;
  std::vector<std::string> Tags{"dh"};
  std::optional<std::vector<DragonHouseDustPremiumShopEntryR0>> PremiumDustShop;
  DragonHouseMayhemR0 MayhemConfig;
  std::optional<DragonHouseCCRewardsR0> CCRewards;
  // Kept in step with RiggedItemDusts of the tutorial (the board's custom calls read it).
  std::vector<std::string> RiggedItemDusts;
  // The daily deals carry items and the gacha carries tiers: both are needed for the feature.
  bool HasDailyDealItems = false;
  bool HasGachaTiers = false;

  // None for an empty text; a document that does not read is logged and gives none.
  static std::shared_ptr<const DragonHouseConfig> Import(std::string_view text);
  // The record as a document; a failure is logged and gives none.
  std::optional<std::string> Export() const;

  // The range stored under the key; the first range, in the document's order, holding the points;
  // the first range carrying the label.
  const DragonHouseMPRangeEntryR0* GetMPRange(std::string_view key) const;
  const DragonHouseMPRangeEntryR0* GetMPRange(std::int32_t moodPoints) const;
  const DragonHouseMPRangeEntryR0* GetMPRangeByLabel(std::string_view label) const;
  const std::pair<std::string, DragonHouseMPRangeEntryR0>* GetMPRangePair(std::int32_t moodPoints) const;
  // The inventory limit: 42 without an inventory record.
  std::int32_t TotalItemLimit() const { return Inventory ? Inventory->TotalItemLimit : 42; }
};

// Enumerations of the document read by member name or number, letter case ignored; anything else
// reads as the zero value.
std::int32_t DragonHousePriceTierFromText(std::string_view text);
CurrencyID DragonHouseCurrencyFromText(std::string_view text);
DragonHouseGachaLevel DragonHouseGachaLevelFromText(std::string_view text);

}  // namespace ashvale
