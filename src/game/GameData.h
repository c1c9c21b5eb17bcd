#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/creatures/DragonBreed.h"

namespace ashvale {

// The dragon book's static data. The breed list is filled when the breeds sheet loads; game-action
// filters read it to tell a dragon breed's rarity.
class GameData {
 public:
  static inline std::vector<DragonBreed> breeds;
  // The breeds by chain key (none until the breeds sheet has loaded); the dragon definitions' table.
  static inline std::optional<std::map<std::string, DragonBreed>>& ChainIdToBreed = DragonBreedTable::ChainIdToBreed;
};

}  // namespace ashvale
