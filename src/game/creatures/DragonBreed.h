#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Rarity.h"
#include "game/creatures/MonsterTypeID.h"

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

// One dragon breed of the dragon book, a row of the breeds sheet "_Data_Breeds".
struct DragonBreed {
  std::string id;  // the chain key (m_locKey_Chain) of the breed's eggs and dragons
  MonsterTypeID type = MonsterTypeID::NONE;
  RarityID rarity = RarityID::NONE;
  std::string shortNameKey;   // the term of the breed's short name
  std::int32_t sortOrder = 0;  // among the breeds of the same discovered state
  std::vector<DragonMissionDragonAttribute> attributes;
};

// The dragon book's breeds by chain key; none until the breeds sheet has loaded. The dragon
// definitions look their breed up here (GameData::ChainIdToBreed names the same table).
struct DragonBreedTable {
  static inline std::optional<std::map<std::string, DragonBreed>> ChainIdToBreed;
};

}  // namespace ashvale
