#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Rarity.h"

namespace ashvale {

// The attributes dragon missions ask for; a breed lists those of its dragons.
enum class DragonMissionDragonAttribute : std::int32_t {
  Unset = 0,
  Any = 1,
  Fire = 2,
  Plant = 3,
  Water = 4,
  Earth = 5,
  Fairy = 6,
  Crystal = 7,
  Toxic = 8,
  Light = 9,
  Cosmic = 10,
};

// One dragon breed of the dragon book: the chain key of its dragons and its rarity.
struct DragonBreed {
  std::string id;  // the chain key (m_locKey_Chain) of the breed's dragons
  RarityID rarity = RarityID::NONE;
  std::vector<DragonMissionDragonAttribute> attributes;
};

// The dragon book's breeds by chain key; none until the breeds sheet has loaded. The dragon
// definitions look their breed up here (GameData::ChainIdToBreed names the same table).
struct DragonBreedTable {
  static inline std::optional<std::map<std::string, DragonBreed>> ChainIdToBreed;
};

}  // namespace ashvale
