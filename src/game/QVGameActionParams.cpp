/*
 * Decides whether an action on a target passes a filter by testing one field after another and
 * stopping at the first mismatch. A missing target fails as soon as a field that needs its
 * definition is set.
 */
#include "game/QVGameActionParams.h"

#include <algorithm>

#include "board/data/MatchObjectDefinition.h"
#include "game/GameData.h"

namespace ashvale {

bool QVGameActionParams::ApplyFilter(const QVGameActionParams& filter, const MatchObjectDefinition* targetDefinition,
                                     std::int32_t actionCount, bool requireExactLevel) {
  if (filter.ActionStep != 0 && filter.ActionStep != actionCount) return false;
  if (filter.Level != 0) {
    if (!targetDefinition) return false;
    // With filter level 5, an item of level 7 passes the minimum test but fails the exact one.
    const bool fits = requireExactLevel ? targetDefinition->ItemLevel == filter.Level
                                        : targetDefinition->ItemLevel >= filter.Level;
    if (!fits) return false;
  }
  // Compares enum numbers, so a category numbered at or below ANY is not tested.
  if (static_cast<int>(filter.Category) > static_cast<int>(CategoryID::ANY) &&
      (!targetDefinition || !targetDefinition->HasCategory(filter.Category)))
    return false;
  if (filter.PrefabName && (!targetDefinition || targetDefinition->PrefabName != *filter.PrefabName)) return false;
  if (filter.Chain && !filter.Chain->empty() && (!targetDefinition || targetDefinition->m_locKey_Chain != *filter.Chain))
    return false;
  if (filter.BreedRarity == RarityID::NONE) return true;
  if (!targetDefinition) return false;
  // The chain key doubles as the breed id; a chain that matches no breed fails.
  return std::any_of(GameData::breeds.begin(), GameData::breeds.end(), [&](const DragonBreed& breed) {
    return breed.id == targetDefinition->m_locKey_Chain && breed.rarity == filter.BreedRarity;
  });
}

}  // namespace ashvale
