#pragma once

#include <memory>

namespace ashvale {

class LootListDefinition;
class MatchObjectDefinition;
class OnTapBehaviorDefinition;

// The hook of an A/B test on chest loot: the loot list of the test's variant for a chest.
class EnhancedChestValueAB {
 public:
  // Called at the end of every definition load; leaves the definition as it is.
  static void TryToEnhanceLootFor(MatchObjectDefinition& definition, OnTapBehaviorDefinition* tapBehavior);
  // "List_DropAB_SuperNest_B", "List_DropAB_MegaNest_B", else "List_DropAB_T<strength>_<type>_B" with
  // the first chest category's type; none for a strength below 1 in whole numbers, no chest category
  // or no such list.
  static std::shared_ptr<LootListDefinition> GetEnhancedLootListFor(const MatchObjectDefinition& chest);
};

}  // namespace ashvale
