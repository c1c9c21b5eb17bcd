#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/experiments/BasicCampExperimentData.h"

namespace ashvale {

class ExcelTextDataObject;
class Logger;

enum class CloudIsleDifficulty : std::int32_t { Invalid = 0, VeryEasy = 1, Easy = 2, Medium = 3, Hard = 4, VeryHard = 5 };
enum class CloudIsleRewardTier : std::int32_t { Invalid = 0, ChestShard = 1, Tier1 = 2, Tier2 = 3, Tier3 = 4, Tier4 = 5 };

// By member name; an empty or unknown name gives Invalid.
CloudIsleDifficulty ParseCloudIsleDifficulty(std::string_view name);
CloudIsleRewardTier ParseCloudIsleRewardTier(std::string_view name);
const char* CloudIsleDifficultyName(CloudIsleDifficulty difficulty);

struct CloudIsleData_Misc {
  std::vector<std::string> FtueLocks;
  std::set<std::string> LockItemBlacklist;
  std::set<std::string> SeenItemPrerequisites;
};

struct CloudIsleLockChain {
  std::optional<std::string> ChainLocId;
  float DifficultyModifier = 1.0f;
};

struct CloudIsleLockItem {
  std::string PrefabName;
  std::shared_ptr<const CloudIsleLockChain> Chain;
  std::int32_t NumMergesRequired = 0;
  float DifficultyScore = 0.0f;
  std::optional<std::string> PrerequisiteChain;
  std::optional<std::string> OverrideDifficultyItem;
  std::int32_t ScratchCompareDifficulty = 0;
};

// Tiers in the order they first appear in the cell; a repeated tier takes the last amount.
struct CloudIsleRewardConfig {
  std::vector<std::pair<CloudIsleRewardTier, std::int32_t>> RewardTierAmounts;
};

struct CloudIsleData_Bucket {
  static constexpr std::size_t kNumLocks = 10;
  std::string Name;
  std::int32_t MaxCampScore = 0;
  std::int32_t OverrideMaxCampScore = -1;
  std::array<CloudIsleDifficulty, kNumLocks> LockDifficulties{};
  std::array<std::optional<CloudIsleRewardConfig>, kNumLocks> LockRewardConfigs{};
};

struct CloudIsleDifficultyTiers {
  std::int32_t VeryEasy = 0;
  std::int32_t Easy = 0;
  std::int32_t Medium = 0;
  std::int32_t Hard = 0;
  std::int32_t VeryHard = 0;
};

struct CloudIsleBucketExperimentData {
  std::string BucketId;
  std::int32_t MaxCampScore = 0;
};

// The cloud isle's experiment ("av_cloud_isle").
struct CloudIsleExperimentData {
  bool Active = false;
  bool ResetEnabled = false;
  std::int32_t UnlockDP = 15;
  std::optional<FeatureBeaconExperiment> BeaconConfig;
  std::optional<CloudIsleDifficultyTiers> DifficultyTiers;
  std::vector<CloudIsleBucketExperimentData> BucketOverrideData;
  std::int32_t ResetGemCost = 55;
  std::int32_t ResetLimit = 1;
};

// The record from its JSON form (property names matched ignoring case); none for a null or empty
// object; a value of the wrong shape throws ExperimentConfigError naming the path.
std::optional<CloudIsleExperimentData> ReadCloudIsleExperimentData(const nlohmann::json& value);

// What the catalogue reader needs to know of one object definition.
struct CloudIsleDefinitionInfo {
  bool IsEggOrDragon = false;
  bool IsWonder = false;
  std::int32_t WidthInTiles = 1;
  std::int32_t HeightInTiles = 1;
  std::string ChainKey;  // the definition's chain term (empty for none)
};

// The four sheets read into the generator's static data.
struct CloudIsleStaticData {
  using SheetSource = std::function<std::shared_ptr<const ExcelTextDataObject>(std::string_view name)>;
  // The definitions of a merge chain in chain order; none when the id is not a chain.
  using ChainLookup = std::function<std::optional<std::vector<std::string>>(const std::string& chainId)>;
  using DefinitionLookup = std::function<std::optional<CloudIsleDefinitionInfo>(const std::string& templateName)>;

  static constexpr const char* kMiscSheet = "_Data_CloudIsle_Misc";
  static constexpr const char* kLockChainsSheet = "_Data_CloudIsle_LockChains";
  static constexpr const char* kRewardLootTablesSheet = "_Data_CloudIsle_RewardLootTables";
  static constexpr const char* kBucketsSheet = "_Data_CloudIsle_Buckets";

  CloudIsleData_Misc Misc;
  std::map<CloudIsleRewardTier, std::string> RewardLootTables;
  std::vector<CloudIsleLockItem> Catalogue;
  std::vector<CloudIsleData_Bucket> Buckets;

  // Misc, LockChains, RewardLootTables, Buckets in that order; a missing sheet is logged and skipped.
  void Import(const SheetSource& sheets, const ChainLookup& chains, const DefinitionLookup& definitions, Logger& log);

  void LoadMiscData(const ExcelTextDataObject* sheet, Logger& log);
  void LoadLockChainsData(const ExcelTextDataObject* sheet, const ChainLookup& chains,
                          const DefinitionLookup& definitions, Logger& log);
  void LoadRewardLootTables(const ExcelTextDataObject* sheet, Logger& log);
  void LoadBucketData(const ExcelTextDataObject* sheet, Logger& log);

  static std::optional<CloudIsleRewardConfig> ParseRewardConfig(const std::string& cell, Logger& log);
  bool IsValidMatchObjectDefinition(const std::string& name, const CloudIsleDefinitionInfo& info, Logger& log) const;
};

// Integer targets of the fallback search by difficulty.
std::int32_t GetTargetDifficultyNumber(CloudIsleDifficulty difficulty, const CloudIsleDifficultyTiers& tiers);
// Class of a score by the inclusive upper bounds; above VeryHard: Invalid.
CloudIsleDifficulty ClassifyDifficultyScore(float score, const CloudIsleDifficultyTiers& tiers);

}  // namespace ashvale
