#pragma once

#include <string>

namespace ashvale {

// Why a board object dies; kept by the object until its destruction. The values are fixed.
enum class DeathReasonID {
  None = 0,
  LifeTimedOut = 1,
  HarvestedAway = 2,
  MasterMatched = 3,
  SlaveMatched = 4,
  ReachedTarget = 5,
  Tapped = 6,
  Replaced = 7,
  SoldOrTrashed = 8,
  PurposeFulfilled = 9,
  UnSummoned = 10,
  CheatUsed = 11,
  Sold = 12,
  NoHPLeft = 13,
  MoveToInventory = 14,
  Error = 15,
  CloudIsleLockItem = 16,
};

// The member name; the number as text for a value outside the enumeration.
std::string ToString(DeathReasonID reason);

}  // namespace ashvale
