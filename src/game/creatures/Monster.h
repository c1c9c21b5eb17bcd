#pragma once

#include <cstdint>

#include "game/creatures/Being.h"

namespace ashvale {

class MonsterDefinition;

// The top-level states of a dragon.
enum class MonsterStateID : std::int32_t {
  Idle = 0,
  Attack = 1,
  Harvest = 2,
  Build = 3,
  WorkOn = 4,
  DropItem = 5,
  Wander = 6,
  Sleep = 7,
  Relax = 8,
  OnDragonMission = 9,
};

// A dragon on the board: a being made from a dragon definition.
class Monster : public Being {
 public:
  // The base number of dragons that may harvest at the same time; written once by the
  // global-variables load (Globals::Init), 0 until then.
  static inline std::int32_t s_baseNumConcurrentHarvesters = 0;

  bool IsMonster() const override { return true; }
  Monster* AsMonster() const override { return const_cast<Monster*>(this); }
  // The definition as a dragon definition; none for any other definition.
  const MonsterDefinition* MonsterDef() const;
};

}  // namespace ashvale
