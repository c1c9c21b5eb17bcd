#pragma once

#include <string>
#include <vector>

#include "core/Rarity.h"

namespace ashvale {

// One dragon breed of the dragon book: the chain key of its dragons and its rarity.
struct DragonBreed {
  std::string id;  // the chain key (m_locKey_Chain) of the breed's dragons
  RarityID rarity = RarityID::NONE;
};

// The dragon book's static data. The breed list is filled when the breeds sheet loads; game-action
// filters read it to tell a dragon breed's rarity.
class GameData {
 public:
  static inline std::vector<DragonBreed> breeds;
};

}  // namespace ashvale
