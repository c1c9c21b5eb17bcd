#pragma once

#include "board/DrawnObject.h"

namespace ashvale {

// A board object carried by a creature: picked up, put down on a meta cell, or let go into a loot
// orb. DrawnObject's calls of the same names forward here.
class ObjectCarry {
 public:
  static void DetachProgressBar(DrawnObject& self);
  static void YouAreBeingCarried(DrawnObject& self, DrawnObject& carrier);
  static void BeDroppedFromCarry(DrawnObject& self, const MetaCell& target);
  static void YouAreGoingToBeDroppedIntoLootOrbFromCarry(DrawnObject& self);
};

}  // namespace ashvale
