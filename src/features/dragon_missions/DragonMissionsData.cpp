/*
 * Reads the dragon missions' sheets into typed tables and links the tables to each other. Small
 * readers in the unnamed namespace turn a cell into text, a number, an enum value or a list, with
 * a default where the column is absent, and ForRows feeds them the rows of a sheet. Import runs in
 * a fixed order: missions look up the mastery levels read before them, and the closing steps write
 * links into missions and levels that must already exist. A mission holds the same level objects
 * as the level table, so a link written through one is seen through the other.
 */
#include "features/dragon_missions/DragonMissionsData.h"

#include <charconv>

#include "board/data/MatchObjectDefinition.h"
#include "core/ExcelCellData.h"
#include "core/ExcelRowData.h"
#include "core/ExcelTextDataObject.h"
#include "core/SheetTextUtils.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

// Serves both directions: ByName goes from sheet text to value, ToString from value to name. A
// value without an entry here cannot be named in a sheet and prints as empty text.
constexpr EnumMember<DragonMissionDragonAttribute> kAttributes[] = {
    {"Unset", DragonMissionDragonAttribute::Unset},   {"Any", DragonMissionDragonAttribute::Any},
    {"Fire", DragonMissionDragonAttribute::Fire},     {"Plant", DragonMissionDragonAttribute::Plant},
    {"Water", DragonMissionDragonAttribute::Water},   {"Earth", DragonMissionDragonAttribute::Earth},
    {"Fairy", DragonMissionDragonAttribute::Fairy},   {"Crystal", DragonMissionDragonAttribute::Crystal},
    {"Toxic", DragonMissionDragonAttribute::Toxic},   {"Light", DragonMissionDragonAttribute::Light},
    {"Cosmic", DragonMissionDragonAttribute::Cosmic},
};
// A booster whose Type cell matches none of these names makes Import fail, so a new type needs its
// entry here before a sheet may use it.
constexpr EnumMember<DragonMissionBoosterType> kBoosterTypes[] = {
    {"Success", DragonMissionBoosterType::Success},
    {"Mastery", DragonMissionBoosterType::Mastery},
};

// E{} only picks the EnumMembers overload; its value is not read. The match is exact, case
// included: "Fire" is found, "fire" gives nullopt.
template <class E>
std::optional<E> ByName(std::string_view text) {
  for (const auto& member : EnumMembers(E{}))
    if (member.name == text) return member.value;
  return std::nullopt;
}

// The column is tested before the row is indexed, so an absent one comes back as null and each
// reader below can give its own default.
const ExcelCellData* At(const ExcelRowData& row, std::int32_t column) {
  return row.HasColumn(column) ? row[column] : nullptr;
}

std::string Text(const ExcelRowData& row, std::int32_t column) {
  const ExcelCellData* cell = At(row, column);
  return cell ? cell->Data : std::string();
}

// A missing column reads as 0, which a caller cannot tell from a cell that holds 0.
std::int32_t Int(const ExcelRowData& row, std::int32_t column) {
  const ExcelCellData* cell = At(row, column);
  return cell ? cell->Int32() : 0;
}

// The absent value stands in for a missing column and also for a cell that is there but has no
// value; a cell holding 0 still gives 0.
float Float(const ExcelRowData& row, std::int32_t column, float absent = 0.0f) {
  const ExcelCellData* cell = At(row, column);
  return cell && cell->HasValue() ? cell->Float() : absent;
}

// The whole trimmed text must be one number that fits, otherwise the result is 0. "3600" gives
// 3600, while "3600s" stops at the "s", leaves end short of the text's end and gives 0, as does a
// number too large for 64 bits.
std::int64_t Int64(const ExcelRowData& row, std::int32_t column) {
  const std::string text = Text(row, column);
  const std::string_view trimmed = SheetTextUtils::Trim(text);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  return error == std::errc() && end == trimmed.data() + trimmed.size() ? value : 0;
}

// The parts between commas, each trimmed; empty parts are dropped when asked.
enum class EmptyParts { Keep, Drop };
// With Drop, "Fire,,Water" gives Fire and Water, so later parts move up a place. Keep leaves the
// empty part in, which lets a lookup by id report a stray comma. Empty text gives no parts under
// either choice, so a blank cell does not turn into one empty id.
std::vector<std::string> Parts(const std::string& text, EmptyParts empty) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  for (const std::string_view part : SheetTextUtils::Split(text, ',')) {
    const std::string_view trimmed = SheetTextUtils::Trim(part);
    if (trimmed.empty() && empty == EmptyParts::Drop) continue;
    parts.emplace_back(trimmed);
  }
  return parts;
}

// Every row whose first column holds text.
template <class Read>
void ForRows(const std::shared_ptr<const ExcelTextDataObject>& sheet, Read&& read) {
  // A missing sheet is no error here: the callers clear their table beforehand, so it simply ends
  // up empty.
  if (!sheet) return;
  for (const ExcelRowData& row : sheet->Rows)
    if (!Text(row, 0).empty()) read(row);
}

}  // namespace

// The argument is unnamed because only its type matters: it selects this overload for ByName.
std::span<const EnumMember<DragonMissionDragonAttribute>> EnumMembers(DragonMissionDragonAttribute) {
  return kAttributes;
}

std::span<const EnumMember<DragonMissionBoosterType>> EnumMembers(DragonMissionBoosterType) {
  return kBoosterTypes;
}

// The view points at a string literal of the table, so it stays valid after the call.
std::string_view ToString(DragonMissionDragonAttribute attribute) {
  for (const auto& member : kAttributes)
    if (member.value == attribute) return member.name;
  return {};
}

// Each step clears its table before filling it, so a repeated import does not mix old and new
// rows. The sheets function must be callable, since it is called without a test; definitions may
// be empty, in which case no bonus chest is found.
DragonMissionsData::ImportResult DragonMissionsData::Import(const SheetSource& sheets,
                                                            const DefinitionLookup& definitions, Logger& log) {
  // 1. Mastery levels.
  _cachedMasteryLevels.Clear();
  ForRows(sheets(k_MasteryLevelsDataFileName), [&](const ExcelRowData& row) {
    auto level = std::make_shared<DragonMissionMasteryLevelConfig>();
    level->ID = Text(row, Mastery_Level_ID);
    level->MinMasteryScore = Int(row, Min_Mastery_Score);
    level->DurationSeconds = Int64(row, Duration_Seconds);
    level->MasteryScaleFactor = Float(row, Mastery_Scale_Factor);
    // Max_Dragons alone sets the number of slots. With 3 and "Fire, Water" the slots are Fire,
    // Water and Any; with 1 the Water is ignored; with 0 or less there are none.
    const std::int32_t slots = Int(row, Max_Dragons);
    const std::vector<std::string> listed = Parts(Text(row, Required_Attributes), EmptyParts::Drop);
    for (std::int32_t i = 0; i < slots; ++i) {
      DragonMissionDragonSlot slot;
      if (static_cast<std::size_t>(i) < listed.size()) {
        const std::string& name = listed[static_cast<std::size_t>(i)];
        if (const auto attribute = ByName<DragonMissionDragonAttribute>(name)) {
          slot.DragonAttribute = *attribute;
        } else {
          // The slot is still added below with its default Any, so a misspelt attribute neither
          // shortens the level's slot list nor shifts the slots after it.
          log.Error("{0}", "Found invalid DragonMissionDragonAttribute " + name + " on " + level->ID + "!");
        }
      }
      level->DragonSlots.push_back(slot);
    }
    level->Difficulty = Text(row, Difficulty);
    level->SuperchargedTimeReductionPercentage = Float(row, Supercharge_Time_Reduction_Bonus);
    level->MaxRewardsAvailable = Int(row, Max_Rewards_Available);
    // Tested before Add so that the first row stays. The return leaves only this lambda, and
    // ForRows goes on with the next row.
    if (_cachedMasteryLevels.ContainsKey(level->ID)) {
      log.Error("{0}", "Duplicate mission id found: " + level->ID);
      return;
    }
    _cachedMasteryLevels.Add(level->ID, level);
  });

  // 2. Missions.
  _missions.Clear();
  ForRows(sheets(k_MissionsDataFileName), [&](const ExcelRowData& row) {
    auto mission = std::make_shared<DragonMission>();
    mission->MissionId = Text(row, Mission_ID);
    const std::string& id = mission->MissionId;
    mission->NameLocKey = Text(row, Mission_Name_Loc_Key);
    mission->DescriptionLocKey = Text(row, Description_Loc_Key);
    mission->EnergyCost = Int(row, Energy_Cost);
    for (const std::string& part : Parts(Text(row, Mastery_Levels), EmptyParts::Keep)) {
      // Needs step 1 to have run. An unknown id is logged and skipped, so the mission keeps its
      // other levels in their listed order.
      const auto* level = _cachedMasteryLevels.Find(part);
      if (level == nullptr) {
        log.Error("{0}", "Failed to find Mastery Level Config " + part + " for Mission " + id);
        continue;
      }
      // Copies the shared pointer, not the level: missions that list the same level hold one
      // object, the one step 9 writes to.
      mission->InstanceConfigs.push_back(*level);
    }
    mission->GrandPrize = Text(row, Grand_Prize);
    mission->GrandPrizeQuantity = Int(row, Grand_Prize_Quantity);
    mission->GrindableRewardLootTable = Text(row, Grindable_Reward);
    mission->GrindableRewardQuantity = Int(row, Grindable_Reward_Quantity);
    mission->GrindableRewardMasteryPoints = Int(row, Grindable_Reward_Mastery_Points);
    mission->GrindableRewardImageOverride = Text(row, Grindable_Reward_Image_Override);
    mission->GrindableBasicLootTable = Text(row, Grindable_Basic_Loot_Table);
    mission->BonusChestChanceMultiplier = Float(row, Bonus_Chest_Chance_Multiplier);
    mission->BonusChestBaseTimeS = Int64(row, Bonus_Chest_Chance_Base_Time_S);
    for (const std::string& part : Parts(Text(row, Attempt_Meter_Base_Tiers), EmptyParts::Keep)) {
      // A part that is no number is left out and the rest close up: "10,x,30" gives the tiers 10
      // and 30.
      if (const std::optional<std::int32_t> tier = SheetTextUtils::ParseInt32(part)) {
        mission->SuccessMeterTierValues.push_back(*tier);
      } else {
        log.Error("{0}", "Found issue parsing Dragon Mission Attempts Meter Tier for mission " + id +
                             ". Check the data sheet and verify it's a string value!");
      }
    }
    mission->SuperchargeBaseValue = Int(row, Supercharge_Base_Amount);
    mission->RewardsLootTable = Text(row, Reward_Loot_Table);
    // This factor and the next read as 1 when the cell is blank, as in the struct's own defaults;
    // the reader's usual 0 would overwrite those.
    mission->LootScalingFactor = Float(row, Loot_Scaling_Factor, 1.0f);
    mission->GrindableLootDiscountFactor = Float(row, Grindable_Loot_Discount_Factor, 1.0f);
    mission->LootRarityThresholds[RarityID::Uncommon] = Float(row, Loot_Rarity_Uncommon_Chance);
    mission->LootRarityThresholds[RarityID::Rare] = Float(row, Loot_Rarity_Rare_Chance);
    mission->MinUncommonRewards = Int(row, Min_Uncommon_Rewards);
    if (_missions.ContainsKey(id)) {
      log.Error("{0}", "Duplicate mission id found: " + id);
      return;
    }
    _missions.Add(id, mission);
  });

  // 3. Worlds.
  _worlds.Clear();
  _allWorldIds.clear();
  ForRows(sheets(k_WorldsDataFileName), [&](const ExcelRowData& row) {
    auto world = std::make_shared<DragonMissionWorld>();
    world->WorldId = Text(row, World_ID);
    // Ids are kept as listed even if no such mission exists; step 8 is where they are looked up.
    world->Missions = Parts(Text(row, Missions), EmptyParts::Keep);
    world->UnlockBadges = Int(row, Unlock_Badges);
    world->Prefab = Text(row, Prefab);
    world->NameLocKey = Text(row, Name_Loc_Key);
    world->EnvironmentId = Text(row, Environment);
    if (_worlds.ContainsKey(world->WorldId)) {
      log.Error("{0}", "Duplicate world id found: " + world->WorldId);
      return;
    }
    // Comes after the duplicate test, so this list has the same worlds as the table, each once and
    // in sheet order.
    _allWorldIds.push_back(world->WorldId);
    _worlds.Add(world->WorldId, world);
  });

  // 4. Boosters: a type that is no member name fails the step.
  _boosters.Clear();
  std::string boosterError;
  ForRows(sheets(k_BoostersDataFileName), [&](const ExcelRowData& row) {
    // ForRows cannot be stopped early, so once a type has failed the remaining rows are passed
    // over and the first error is the one reported.
    if (!boosterError.empty()) return;
    auto booster = std::make_shared<DragonMissionBooster>();
    booster->BoosterId = Text(row, Booster_ID);
    const std::string type = Text(row, Type);
    const auto parsed = ByName<DragonMissionBoosterType>(type);
    if (!parsed) {
      boosterError = std::string(k_BoostersDataFileName) + ", booster " + booster->BoosterId + ", column Type: '" +
                     type + "' is not a DragonMissionBoosterType";
      return;
    }
    booster->BoosterType = *parsed;
    booster->Prefab = Text(row, Booster_Prefab);
    booster->SizeLocKey = Text(row, Size_Loc_Key);
    booster->Percentage = Float(row, Percentage);
    booster->GemCost = Int(row, Gem_Cost);
    if (_boosters.ContainsKey(booster->BoosterId)) {
      log.Error("{0}", "Duplicate booster id found: " + booster->BoosterId);
      return;
    }
    _boosters.Add(booster->BoosterId, booster);
  });
  // Returning here skips steps 5 to 9: the later tables keep what they held before, and the new
  // missions carry no world. A caller has to check the result before using the tables.
  if (!boosterError.empty()) {
    log.Error("{0}", boosterError);
    return {boosterError};
  }

  // 5. Dragons for hire.
  _dragonForHireConfigs.clear();
  // The rows form a plain list in sheet order. Their ID column only decides whether a row is read;
  // it is neither stored nor tested for repeats.
  ForRows(sheets(k_DragonForHireFileName), [&](const ExcelRowData& row) {
    DragonForHireConfig config;
    config.DPContributionPercentage = Float(row, DP_Contribution_Percentage);
    config.AttributeGemCostPerDP = Float(row, Attribute_Gem_Cost_Multiplier);
    _dragonForHireConfigs.push_back(config);
  });

  // 6. Environments.
  _environmentConfigs.Clear();
  ForRows(sheets(k_EnvironmentsFileName), [&](const ExcelRowData& row) {
    auto environment = std::make_shared<DragonMissionEnvironmentConfig>();
    environment->EnvironmentId = Text(row, Environment_ID);
    environment->BackgroundImage = Text(row, Background_Prefab);
    // Drop keeps empty prefab names out of the four element lists.
    environment->TopElements = Parts(Text(row, Top_Prefabs), EmptyParts::Drop);
    environment->LeftElements = Parts(Text(row, Left_Prefabs), EmptyParts::Drop);
    environment->RightElements = Parts(Text(row, Right_Prefabs), EmptyParts::Drop);
    environment->BottomElements = Parts(Text(row, Bottom_Prefabs), EmptyParts::Drop);
    if (_environmentConfigs.ContainsKey(environment->EnvironmentId)) {
      log.Error("{0}", "Duplicate environment id found: " + environment->EnvironmentId);
      return;
    }
    _environmentConfigs.Add(environment->EnvironmentId, environment);
  });

  // 7. Misc: the bonus chests.
  _bonusRewardChests.clear();
  if (const auto misc = sheets(k_MiscFileName)) {
    for (const ExcelRowData& row : misc->Rows) {
      const std::string name = Text(row, BonusRewardChests);
      if (name.empty()) continue;
      // Without a lookup function the definition is null, and the name is logged and skipped like
      // an unknown one.
      std::shared_ptr<MatchObjectDefinition> definition = definitions ? definitions(name) : nullptr;
      if (!definition) {
        log.Info("{0}", "Dragon Missions have invalid bonus chest item " + name);
        continue;
      }
      // No test for repeats: a chest listed twice is in the list twice.
      _bonusRewardChests.push_back(std::move(definition));
    }
  }

  // 8. Worlds into missions (a mission of two worlds ends with the later one).
  for (const auto& [worldId, world] : _worlds) {
    for (const std::string& missionId : world->Missions) {
      // An id that matches no mission is passed over without a log entry. The world keeps it in
      // its list.
      if (auto* mission = _missions.Find(missionId)) {
        (*mission)->WorldId = world->WorldId;
        (*mission)->EnvironmentId = world->EnvironmentId;
      }
    }
  }
  // 9. Missions into mastery levels.
  for (const auto& [missionId, mission] : _missions)
    for (const auto& level : mission->InstanceConfigs) level->MissionId = mission->MissionId;
  return {};
}

}  // namespace ashvale
