#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "board/data/CategoryID.h"
#include "core/Rarity.h"

namespace ashvale {

class MatchObjectDefinition;

// Which game actions count for a task (live events, quests): every field that is set must match
// the action's target and count. A filter at its defaults lets every action through, also one
// without a target.
class QVGameActionParams {
 public:
  QVGameActionParams() = default;
  virtual ~QVGameActionParams() = default;

  // The target's template name must be exactly this; none = any.
  std::optional<std::string> PrefabName;
  // The target's definition must list this category; NONE and ANY test nothing.
  CategoryID Category = CategoryID::ANY;
  // The target's chain must be a dragon breed of this rarity; NONE tests nothing.
  RarityID BreedRarity = RarityID::NONE;
  // The item level the target must have; 0 tests nothing.
  std::int32_t Level = 0;
  // The action must count exactly this many; 0 tests nothing.
  std::int32_t ActionStep = 0;
  // The target's chain key must equal this; none or empty tests nothing.
  std::optional<std::string> Chain;

  // Whether the action on the target (none for land) passes the filter. With requireExactLevel the
  // target's item level must equal Level, otherwise be at least Level.
  static bool ApplyFilter(const QVGameActionParams& filter, const MatchObjectDefinition* targetDefinition,
                          std::int32_t actionCount, bool requireExactLevel);
};

}  // namespace ashvale
