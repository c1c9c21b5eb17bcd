#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EnumMember.h"
#include "core/Rarity.h"
#include "core/UberDictionary.h"
#include "game/creatures/DragonBreed.h"

namespace ashvale {

class ExcelTextDataObject;
class Logger;
class MatchObjectDefinition;

enum class DragonMissionBoosterType : std::int32_t { Success = 0, Mastery = 1 };

std::span<const EnumMember<DragonMissionDragonAttribute>> EnumMembers(DragonMissionDragonAttribute);
std::span<const EnumMember<DragonMissionBoosterType>> EnumMembers(DragonMissionBoosterType);
// The member name ("Fire"), or an empty text for a value that is no member.
std::string_view ToString(DragonMissionDragonAttribute attribute);

struct DragonMissionDragonSlot {
  DragonMissionDragonAttribute DragonAttribute = DragonMissionDragonAttribute::Any;
};

// One row of the mastery levels sheet; one row may serve several missions.
struct DragonMissionMasteryLevelConfig {
  std::string ID;
  std::int32_t MinMasteryScore = 0;
  std::int64_t DurationSeconds = 0;
  float MasteryScaleFactor = 0.0f;
  std::vector<DragonMissionDragonSlot> DragonSlots;
  std::string Difficulty;
  float SuperchargedTimeReductionPercentage = 0.0f;  // a fraction: 0.25 is a quarter shorter
  std::int32_t MaxRewardsAvailable = 0;
  // The last mission (in mission-table order) that lists this level.
  std::string MissionId;
};

// One row of the missions sheet.
struct DragonMission {
  // The id of the mission's next run; none until first needed.
  std::optional<std::string> InstanceId;
  std::string MissionId;
  std::string WorldId;        // from the world that lists the mission
  std::string EnvironmentId;  // from the world that lists the mission
  std::int32_t EnergyCost = 0;
  // The mission's mastery levels, first (a new player's) to last (mastered).
  std::vector<std::shared_ptr<DragonMissionMasteryLevelConfig>> InstanceConfigs;
  std::vector<std::int32_t> SuccessMeterTierValues;
  std::int32_t SuperchargeBaseValue = 0;
  std::string GrandPrize;
  std::int32_t GrandPrizeQuantity = 0;
  std::string GrindableRewardLootTable;
  std::int32_t GrindableRewardQuantity = 0;
  std::int32_t GrindableRewardMasteryPoints = 0;
  std::string GrindableRewardImageOverride;
  std::string GrindableBasicLootTable;
  std::string NameLocKey;
  std::string DescriptionLocKey;
  float BonusChestChanceMultiplier = 0.0f;
  std::int64_t BonusChestBaseTimeS = 0;
  std::string RewardsLootTable;
  float LootScalingFactor = 1.0f;
  float GrindableLootDiscountFactor = 1.0f;
  std::map<RarityID, float> LootRarityThresholds;
  std::int32_t MinUncommonRewards = 0;
};

// One row of the worlds sheet.
struct DragonMissionWorld {
  std::string WorldId;
  std::vector<std::string> Missions;  // in sheet order
  std::int32_t UnlockBadges = 0;
  std::string Prefab;
  std::string NameLocKey;
  std::string EnvironmentId;
};

struct DragonMissionBooster {
  std::string BoosterId;
  DragonMissionBoosterType BoosterType = DragonMissionBoosterType::Success;
  std::string Prefab;
  std::string SizeLocKey;
  float Percentage = 0.0f;
  std::int32_t GemCost = 0;
};

struct DragonForHireConfig {
  float DPContributionPercentage = 0.0f;  // share of the success meter's maximum
  float AttributeGemCostPerDP = 1.0f;     // price multiplier of a dragon for a specific attribute
};

struct DragonMissionEnvironmentConfig {
  std::string EnvironmentId;
  std::string BackgroundImage;
  std::vector<std::string> TopElements;
  std::vector<std::string> LeftElements;
  std::vector<std::string> RightElements;
  std::vector<std::string> BottomElements;
};

// The seven sheets of the dragon missions, loaded once: missing sheets are passed over, bad rows are
// logged (naming the row's id) and left out, a repeated id keeps its first row. The one fault that
// fails the load is a booster "Type" that is no member name. Tables iterate in sheet order.
class DragonMissionsData {
 public:
  static constexpr const char* k_WorldsDataFileName = "_Data_DragonMissions_Worlds";
  static constexpr const char* k_MissionsDataFileName = "_Data_DragonMissions_Missions";
  static constexpr const char* k_MasteryLevelsDataFileName = "_Data_DragonMissions_MasteryLevels";
  static constexpr const char* k_BoostersDataFileName = "_Data_DragonMissions_Boosters";
  static constexpr const char* k_DragonForHireFileName = "_Data_DragonMissions_DragonForHire";
  static constexpr const char* k_EnvironmentsFileName = "_Data_DragonMissions_Environments";
  static constexpr const char* k_MiscFileName = "_Data_DragonMissions_Misc";

  enum _Data_DragonMissions_Worlds : std::int32_t {
    World_ID = 0,
    Missions = 1,
    Unlock_Badges = 2,
    Prefab = 3,
    Name_Loc_Key = 4,
    Environment = 5,
  };
  enum _Data_DragonMissions_Missions : std::int32_t {
    Mission_ID = 0,
    Mission_Name_Loc_Key = 1,
    Description_Loc_Key = 2,
    Energy_Cost = 3,
    Mastery_Levels = 4,
    Grand_Prize = 5,
    Grand_Prize_Quantity = 6,
    Grindable_Reward = 7,
    Grindable_Reward_Quantity = 8,
    Grindable_Reward_Mastery_Points = 9,
    Grindable_Reward_Image_Override = 10,
    Grindable_Basic_Loot_Table = 11,
    Bonus_Chest_Chance_Multiplier = 12,
    Bonus_Chest_Chance_Base_Time_S = 13,
    Attempt_Meter_Base_Tiers = 14,
    Supercharge_Base_Amount = 15,
    Reward_Loot_Table = 16,
    Loot_Scaling_Factor = 17,
    Grindable_Loot_Discount_Factor = 18,
    Loot_Rarity_Uncommon_Chance = 19,
    Loot_Rarity_Rare_Chance = 20,
    Min_Uncommon_Rewards = 21,
  };
  enum _Data_DragonMissions_MasteryLevels : std::int32_t {
    Mastery_Level_ID = 0,
    Min_Mastery_Score = 1,
    Duration_Seconds = 2,
    Mastery_Scale_Factor = 3,
    Max_Dragons = 4,
    Required_Attributes = 5,
    Difficulty = 6,
    Supercharge_Time_Reduction_Bonus = 7,
    Max_Rewards_Available = 8,
  };
  enum _Data_DragonMissions_Boosters : std::int32_t {
    Booster_ID = 0,
    Type = 1,
    Booster_Prefab = 2,
    Size_Loc_Key = 3,
    Percentage = 4,
    Gem_Cost = 5,
  };
  enum _Data_DragonMissions_DragonForHire : std::int32_t {
    ID = 0,
    DP_Contribution_Percentage = 1,
    Attribute_Gem_Cost_Multiplier = 2,
  };
  enum _Data_DragonMissions_Environments : std::int32_t {
    Environment_ID = 0,
    Background_Prefab = 1,
    Top_Prefabs = 2,
    Left_Prefabs = 3,
    Right_Prefabs = 4,
    Bottom_Prefabs = 5,
  };
  enum _Data_DragonMissions_Misc : std::int32_t { BonusRewardChests = 0 };

  // A sheet by its asset name; none when it is missing.
  using SheetSource = std::function<std::shared_ptr<const ExcelTextDataObject>(std::string_view name)>;
  // An object definition by template name; none when unknown.
  using DefinitionLookup = std::function<std::shared_ptr<MatchObjectDefinition>(const std::string& name)>;

  struct ImportResult {
    std::string error;  // empty unless the load step fails
    bool Ok() const { return error.empty(); }
  };
  // Replaces every table from the sheets, in the order mastery levels, missions, worlds, boosters,
  // dragons for hire, environments, misc; then links worlds into missions and missions into levels.
  [[nodiscard]] ImportResult Import(const SheetSource& sheets, const DefinitionLookup& definitions, Logger& log);

  UberDictionary<std::string, std::shared_ptr<DragonMissionWorld>> _worlds;
  UberDictionary<std::string, std::shared_ptr<DragonMission>> _missions;
  UberDictionary<std::string, std::shared_ptr<DragonMissionBooster>> _boosters;
  std::vector<DragonForHireConfig> _dragonForHireConfigs;
  UberDictionary<std::string, std::shared_ptr<DragonMissionEnvironmentConfig>> _environmentConfigs;
  UberDictionary<std::string, std::shared_ptr<DragonMissionMasteryLevelConfig>> _cachedMasteryLevels;
  std::vector<std::string> _allWorldIds;
  std::vector<std::shared_ptr<MatchObjectDefinition>> _bonusRewardChests;
};

}  // namespace ashvale
