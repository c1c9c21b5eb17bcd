#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The dragon house's tuning document as far as the dust bunnies, the mayhem and the feature switch
// read it. Keys match their members without regard to letter case; absent keys keep the defaults.
// The range map keeps the document's order.
class DragonHouseConfig {
 public:
  static constexpr std::string_view k_defaultLevelId = "Level_House_4_Rooms";

  bool Active = false;
  // Whether the daily deals carry items and the gacha carries tiers: both are needed for the
  // feature to run. Their contents belong to the house's shop screens.
  bool HasDailyDealItems = false;
  bool HasGachaTiers = false;
  std::vector<std::string> RiggedItemDusts;
  std::vector<DragonHouseDustEntryR0> DustEntries;
  std::optional<std::vector<std::string>> UsedBunnies;
  std::string DragonHouseId = std::string(k_defaultLevelId);
  std::vector<std::pair<std::string, DragonHouseMPRangeEntryR0>> MPRangeMap;
  std::uint64_t DragonDustTimeDelta = 0;
  DragonHouseMayhemR0 MayhemConfig;

  // None for an empty text; a document that does not read is logged and gives none.
  static std::shared_ptr<const DragonHouseConfig> Import(std::string_view text);

  // The range stored under the key; the first range, in the document's order, holding the points.
  const DragonHouseMPRangeEntryR0* GetMPRange(std::string_view key) const;
  const DragonHouseMPRangeEntryR0* GetMPRange(std::int32_t moodPoints) const;
  const std::pair<std::string, DragonHouseMPRangeEntryR0>* GetMPRangePair(std::int32_t moodPoints) const;
};

}  // namespace ashvale
