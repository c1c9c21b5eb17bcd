/*
 * Builds the name of a test loot list from a chest's strength and categories, then looks that name
 * up among the loot lists. The definition hook changes nothing, so the chest's own data stays as
 * loaded.
 */
#include "board/data/EnhancedChestValueAB.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "economy/LootListDefinition.h"

namespace ashvale {
namespace {

constexpr std::string_view kVariant = "B";

}  // namespace

void EnhancedChestValueAB::TryToEnhanceLootFor(MatchObjectDefinition& /*definition*/,
                                               OnTapBehaviorDefinition* /*tapBehavior*/) {}

std::shared_ptr<LootListDefinition> EnhancedChestValueAB::GetEnhancedLootListFor(const MatchObjectDefinition& chest) {
  // The cast drops any fraction before the zero test, which also stops nest chests although their
  // list names carry no strength.
  const auto strength = static_cast<std::int64_t>(chest.Strength);
  if (strength == 0) return nullptr;
  std::string name;
  // Nest categories go first, so a nest chest that also has a colour gets the nest list.
  if (chest.HasCategory(CategoryID::Chest_SuperNest)) {
    name = "List_DropAB_SuperNest_" + std::string(kVariant);
  } else if (chest.HasCategory(CategoryID::Chest_MegaNest)) {
    name = "List_DropAB_MegaNest_" + std::string(kVariant);
  } else {
    static constexpr std::pair<CategoryID, std::string_view> kChestTypes[] = {
        {CategoryID::Chest_Red, "Red"},         {CategoryID::Chest_Nature, "Nature"},
        {CategoryID::Chest_Crystal, "Crystal"}, {CategoryID::Chest_Purple, "Purple"},
        {CategoryID::Chest_SuperNest, "SuperNest"}, {CategoryID::Chest_MegaNest, "MegaNest"},
    };
    std::string_view type;
    // Table order decides between several categories: Red and Purple together give Red.
    for (const auto& [category, text] : kChestTypes) {
      if (chest.HasCategory(category)) {
        type = text;
        break;
      }
    }
    if (type.empty()) return nullptr;
    // Strength 3 with Nature gives "List_DropAB_T3_Nature_B".
    name = "List_DropAB_T" + std::to_string(strength) + "_" + std::string(type) + "_" + std::string(kVariant);
  }
  return LootListDefinition::Find(name);
}

}  // namespace ashvale
