#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/Rarity.h"

namespace ashvale {

// One dragon breed of the dragon book: the chain key of its dragons and its rarity.
struct DragonBreed {
  std::string id;  // the chain key (m_locKey_Chain) of the breed's dragons
  RarityID rarity = RarityID::NONE;
};

// The dragon book's breeds by chain key; none until the breeds sheet has loaded. The dragon
// definitions look their breed up here (GameData::ChainIdToBreed names the same table).
struct DragonBreedTable {
  static inline std::optional<std::map<std::string, DragonBreed>> ChainIdToBreed;
};

}  // namespace ashvale
