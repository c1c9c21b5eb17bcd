#pragma once

#include <cstdint>
#include <span>

#include "core/EnumMember.h"

namespace ashvale {

// The type of a dragon kind, as the dragon sheet names it.
enum class MonsterTypeID : std::int32_t {
  NONE = 0,
  RANDOM = 1,
  Normal = 2,
  Harvester = 3,
  Builder = 4,
  Zoomer = 5,
  Defender = 6,
  Worker = 7,
  Trophy = 8,
  Miner = 9,
  Attacker = 10,
  Matcher = 11,
  Bomber = 12,
  Alchemist = 13,
  Healer = 14,
  TreasureHunter = 15,
};
std::span<const EnumMember<MonsterTypeID>> EnumMembers(MonsterTypeID);

}  // namespace ashvale
