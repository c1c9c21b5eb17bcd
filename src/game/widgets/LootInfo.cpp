/*
 * Turns loot tables and weights into lists of rewards with their chances, and those lists into
 * text. Tables are walked entry by entry in AddTable, while mystery items and explicit gacha items
 * divide their weights by the total. Probabilities stay fractions from 0 to 1 until a text method
 * multiplies them by 100. Nothing merges duplicates: an object reached by two routes is listed
 * twice, and the chances of one list may add up to more than 1.
 */
#include "game/widgets/LootInfo.h"

#include <algorithm>
#include <cmath>

#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "core/TextFormat.h"
#include "economy/LootTable.h"
#include "platform/engine/EngineLog.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// Null for an unknown name; the callers then leave that reward out.
std::shared_ptr<const MatchObjectDefinition> DefinitionOf(std::string_view name) {
  const std::shared_ptr<MatchObjectDefinition>* found = MatchObjectDefinition::Definitions.Find(std::string(name));
  return found ? *found : nullptr;
}

// Entries are tried in order, each taking its chance of what the earlier ones left. With base 1
// and chances 0.5, 0.5 and 1, the shares are 0.5, 0.25 and 0.25; a sub-table in second place would
// spread its 0.25 over its own entries. The depth limit ends the recursion when tables contain
// each other, and loot below it is not listed.
void AddTable(const LootTable& table, std::vector<LootInfoItem>& result, float base, int depth) {
  if (depth > LootTable::k_maxRollDepth) return;
  // r: the share of rolls that no earlier entry has taken.
  float notYetDropped = 1.0f;
  for (const std::shared_ptr<LootItemChancePair>& pair : table.GetAllLootPairs()) {
    if (!pair) continue;
    // A chance outside 0 to 1 would make the remaining share negative or let it grow.
    const float chance = std::clamp(pair->DropChanceModifiedByABTest(), 0.0f, 1.0f);
    const float share = notYetDropped * chance * base;
    if (std::shared_ptr<LootTable> sub = pair->m_subLootTable()) {
      AddTable(*sub, result, share, depth + 1);
    } else if (auto definition = DefinitionOf(pair->LootItemPrefabName())) {
      result.push_back({share, std::move(definition)});
    }
    // Runs even when the entry's name is unknown and nothing was listed: the entry still uses up
    // its share, so later ones are not overstated.
    notYetDropped *= 1.0f - chance;
  }
}

std::string ParentheticalOf(const MatchObjectDefinition& definition) {
  return definition.GetVisibleLevelTextShortParenthetical();
}

}  // namespace

std::vector<LootInfoItem> LootInfo::GetObjectLootInfo(const MatchObjectDefinition& definition,
                                                      const BlockedTable& blocked, Skips skips) {
  const bool older = skips == Skips::SingletonAndBlocked;
  std::vector<LootInfoItem> result;
  const OnTapBehaviorDefinition* tap = definition.TapBehavior.get();
  if (!tap) return result;
  // The count plays no part in the odds: each known name is listed once with chance 1.
  if (tap->BonusLootList)
    for (const auto& [name, count] : *tap->BonusLootList)
      if (auto item = DefinitionOf(name)) result.push_back({1.0f, std::move(item)});
  // Looked up here and not through the overload taking a name, because the singleton test needs
  // the table itself.
  if (std::optional<std::string> create = tap->CreateOnTap()) {
    const auto found = LootTable::LootTables.find(*create);
    const LootTable* table = found != LootTable::LootTables.end() ? found->second.get() : nullptr;
    if (table && !(older && table->IsSingetonLoot())) AddLootTable(*table, result, 1.0f);
  }
  if (std::optional<std::string> bonus = tap->BonusLoot()) AddLootTable(*bonus, result, 1.0f);
  if (std::optional<std::string> bonus2 = tap->BonusLoot_2(); bonus2 && !(older && blocked && blocked(*bonus2)))
    AddLootTable(*bonus2, result, 1.0f);
  return result;
}

void LootInfo::AddLootTable(const LootTable& table, std::vector<LootInfoItem>& result, float baseProbability) {
  AddTable(table, result, baseProbability, 0);
}

void LootInfo::AddLootTable(std::string_view tableName, std::vector<LootInfoItem>& result, float baseProbability) {
  const auto found = LootTable::LootTables.find(tableName);
  if (found == LootTable::LootTables.end() || !found->second) return;
  AddTable(*found->second, result, baseProbability, 0);
}

// Taken by value, so sorting leaves the caller's list as it was. Equal chances keep their incoming
// order.
std::string LootInfo::FormatLootInfo(std::vector<LootInfoItem> items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const LootInfoItem& a, const LootInfoItem& b) { return a.Probability > b.Probability; });
  std::string text;
  for (const LootInfoItem& item : items) {
    if (!item.Reward) continue;
    text += TextFormat::Format("{0:0.0}% ", {item.Probability * 100.0f});
    text += item.Reward->Name();
    text += ' ';
    text += ParentheticalOf(*item.Reward);
    text += '\n';
  }
  return text;
}

std::string LootInfo::MysteryItemLootInfo(const std::vector<MysteryItem>& items) {
  // Summed in 64 bits so that large weights cannot overflow. Negative weights count as 0, and an
  // item without an object still adds its weight, which keeps the percentages of the others true.
  // Weights 30, 10 and -5 give 75%, 25% and 0%.
  std::int64_t total = 0;
  for (const MysteryItem& item : items) total += std::max(item.Weight, 0);
  std::string text = ScriptLocalization::Get("Script/LootDropRates_SharedMysteryItemBody");
  for (const MysteryItem& item : items) {
    if (!item.Object) continue;
    // No weight at all reads as no chance rather than a division by zero.
    const double percent = total > 0 ? static_cast<double>(std::max(item.Weight, 0)) / static_cast<double>(total) * 100.0
                                     : 0.0;
    text += '\n';
    text += TextFormat::Format("{0:0.0}% {1} {2} ({3}x)", {percent, item.Object->Name(), ParentheticalOf(*item.Object),
                                                            item.Quantity.ToReadableString()});
  }
  return text;
}

std::vector<LootInfoItem> LootInfo::GetGachaLootInfo(const std::vector<GachaEntry>& entries, std::int32_t minRewards,
                                                     std::int32_t maxRewards) {
  std::int64_t total = 0;
  for (const GachaEntry& entry : entries) total += std::max(entry.Weight, 0);
  // The average may be fractional: 1 to 2 rewards make 1.5 draws.
  const double draws = (static_cast<double>(minRewards) + static_cast<double>(maxRewards)) * 0.5;
  std::vector<LootInfoItem> result;
  for (const GachaEntry& entry : entries) {
    if (!entry.Reward) continue;
    const double share = total > 0 ? static_cast<double>(std::max(entry.Weight, 0)) / static_cast<double>(total) : 0.0;
    // One minus the chance of missing on every draw. Weight 1 of 4 with 2 to 4 rewards is a share
    // of 0.25 over 3 draws: 1 - 0.75^3, about 0.578.
    const double probability = 1.0 - std::pow(1.0 - share, draws);
    result.push_back({static_cast<float>(std::clamp(probability, 0.0, 1.0)), entry.Reward});
  }
  SortGachaOdds(result);
  return result;
}

int LootInfo::GachaSortKey(float probability) {
  // Tested first because clamp passes NaN through, and converting NaN to int is undefined.
  if (std::isnan(probability)) return 0;
  // A whole number from 0 to 100: 0.578 gives 57, and so does 0.573, so those two tie.
  return static_cast<int>(std::floor(std::clamp(probability, 0.0f, 1.0f) * 100.0f));
}

void LootInfo::SortGachaOdds(std::vector<LootInfoItem>& items) {
  std::stable_sort(items.begin(), items.end(), [](const LootInfoItem& a, const LootInfoItem& b) {
    return GachaSortKey(a.Probability) > GachaSortKey(b.Probability);
  });
}

std::string_view LootInfo::GachaTierKey(LootInfoType type) {
  switch (type) {
    case LootInfoType::GACHA_SMALL:
      return "small";
    case LootInfoType::GACHA_MEDIUM:
      return "medium";
    case LootInfoType::GACHA_LARGE:
      return "large";
    case LootInfoType::GACHA_EXTRA_LARGE:
      return "extra_large";
    default:
      return {};
  }
}

std::vector<LootInfoItem> LootInfo::GetGachaLootInfo(const GachaTier& tier, Skips skips) {
  // Explicit items win even when the list is empty; the object's loot is used only when there is
  // no list. The skips matter only for the object's loot.
  if (tier.Items) return GetGachaLootInfo(*tier.Items, tier.MinRewards, tier.MaxRewards);
  std::vector<LootInfoItem> result;
  const auto object = DefinitionOf(tier.TemplateName);
  if (!object) return result;
  const Sources& sources = InstalledSources();
  for (LootInfoItem& item : GetObjectLootInfo(*object, sources.blockedTable, skips)) {
    // With no earnsEventPoints source installed, nothing is filtered out.
    if (item.Reward && sources.earnsEventPoints && sources.earnsEventPoints(*item.Reward)) continue;
    result.push_back(std::move(item));
  }
  SortGachaOdds(result);
  return result;
}

std::string LootInfo::GachaItemCountText(const GachaTier& tier) {
  if (tier.Items) return TextFormat::Format("{0}-{1}", {tier.MinRewards, tier.MaxRewards});
  // Stays 0 to 0 for an unknown object or one without a tap behaviour. A creation range of 2 to 3
  // and one bonus range of 1 to 2, with the other unset, add up to 3 to 5.
  RangeI count(0, 0);
  const auto object = DefinitionOf(tier.TemplateName);
  if (const OnTapBehaviorDefinition* tap = object ? object->TapBehavior.get() : nullptr) {
    for (const std::optional<RangeI>* range :
         {&tap->CreationCount_Range, &tap->BonusLootCount_Range, &tap->BonusLoot_2_CountRange}) {
      if (!*range) continue;
      count.Min += (*range)->Min;
      count.Max += (*range)->Max;
    }
  }
  return count.ToReadableString();
}

std::string LootInfo::GachaPointsText(std::string_view tierKey, std::int32_t minPoints, std::int32_t maxPoints) {
  // The upper bound is not shown for these two; any other key, even an empty one, gets both
  // bounds.
  if (tierKey == "small" || tierKey == "medium") return TextFormat::Format("{0}+", {minPoints});
  return TextFormat::Format("{0}-{1}", {minPoints, maxPoints});
}

}  // namespace ashvale
