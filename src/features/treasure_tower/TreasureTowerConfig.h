#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "save/records/SaveData_TreasureTower.h"

namespace ashvale {

// The tower's static configuration records, built by the sheet loaders (TreasureTowerData) and never
// changed after loading.

enum class TreasureTowerFloorType : std::int32_t { Invalid = 0, Default = 1, Jackpot = 2, SuperJackpot = 3, TopFloor = 4 };
enum class TreasureTowerState : std::int32_t { Initializing = 0, Ready = 1, Generating = 2, GenerationFailed = 3, Active = 4 };

// A floor type or rarity by member name or number; none for any other text.
std::optional<TreasureTowerFloorType> ParseTreasureTowerFloorType(std::string_view text);
std::optional<TreasureTowerRarity> ParseTreasureTowerRarity(std::string_view text);
std::string_view ToString(TreasureTowerRarity rarity);

// A floor whose type is Jackpot or SuperJackpot.
constexpr bool IsJackpotFloor(TreasureTowerFloorType type) {
  return type == TreasureTowerFloorType::Jackpot || type == TreasureTowerFloorType::SuperJackpot;
}

// One reward slot of a floor or top floor: a fixed reward (PrefabName set) or one rolled from the
// bucket's loot table of its rarity (PrefabName none, Amount 0).
struct TreasureTowerRewardSlotConfig {
  TreasureTowerRarity Rarity = TreasureTowerRarity::Unset;
  std::optional<std::string> PrefabName;
  std::int32_t Amount = 0;
};

struct TreasureTowerFloorConfig {
  std::string ID;
  TreasureTowerFloorType FloorType = TreasureTowerFloorType::Invalid;
  float BaseZomblinChance = 0.0f;
  // 1-based slot whose reward shows a zomblin when the missed rewards are revealed; other values: none.
  std::int32_t ZomblinReplacesJar = 0;
  std::vector<TreasureTowerRewardSlotConfig> RewardSlots;
  // Replaces the floor's won reward when the name is not empty.
  std::string ForcedRewardPrefabName;
  TreasureTowerRarity ForcedRewardRarity = TreasureTowerRarity::Unset;
  std::int32_t ForcedRewardAmount = 0;
  std::int32_t SecondDrawUpsellGemCost = 0;
};

struct TreasureTowerTopFloorConfig {
  std::string ID;
  std::string GrandPrizePrefabName;
  std::int32_t GrandPrizeAmount = 0;
  std::vector<TreasureTowerRewardSlotConfig> SecondaryRewards;
  std::string PrefabName;
};

struct TreasureTowerRunConfig {
  std::string ID;
  std::vector<std::string> FloorConfigs;  // bottom floor first
  bool IsFTUE = false;
  std::shared_ptr<const TreasureTowerTopFloorConfig> TopFloorConfig;  // never none for a loaded run
  std::vector<std::string> Tags;
};

struct TreasureTowerThemeConfig {
  std::string ID;
  std::int64_t DurationSeconds = 0;
  std::vector<std::string> RunConfigs;
  std::vector<std::string> Tags;
  std::string EntryModalPrefab;
  std::string DefaultFloorPrefab;
  std::string TransitionFloorPrefab;
  std::string TransitionFloorVFX;
  std::string IntroTopFloorPrefab;
  std::string IntroTopFloorTransitionVFX;
  std::string BackgroundPrefab;
  // The grand prize, four other grand prizes (TL, TR, BL, BR) and five jackpot prizes; empty kept.
  std::vector<std::string> PrizeDisplays;
  std::string AssetBundleId;
  std::string LocKey;
  std::int32_t OrderID = 0;
};

struct TreasureTowerBucketConfig {
  std::string ID;
  std::int32_t MinCampScore = 0;
  std::string CommonLootTable;
  std::string UncommonLootTable;
  std::string RareLootTable;
  std::string EpicLootTable;
  std::string LegendaryLootTable;
};

}  // namespace ashvale
