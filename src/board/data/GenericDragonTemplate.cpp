/*
 * Picks one of four shared dragon prefab names from the chain position.
 */
#include "board/data/GenericDragonTemplate.h"

#include <algorithm>
#include <cstdint>

#include "board/data/MatchObjectDefinition.h"

namespace ashvale {

std::string GenericDragonBasePrefabName(const MatchObjectDefinition& definition) {
  // Position 0 goes -1, 4, 4; position 6 gives 0, clamped to 1.
  const std::int32_t inGroup = (((definition.ChainPosition - 1) % 5) + 5) % 5;
  return "Dragon_Generic_" + std::to_string(std::clamp(inGroup, 1, 4)) + "_Root";
}

}  // namespace ashvale
