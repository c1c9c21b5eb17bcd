#pragma once

#include <cstdint>
#include <string>

namespace ashvale {

// The state of a board object's per-frame machine. The values are fixed.
enum class MatchStateID : std::int32_t {
  Idle = 0,                       // resting; available
  BeingCarried = 1,               // carried by a creature
  SwoopingToCell = 2,             // moving to its target meta cell
  SwoopingToOffGridLocation = 3,  // moving to an off-grid point
  PostSwoopStillSelected = 4,     // arrived from a swoop while the player still has it selected
  ReservedForMatch = 5,           // claimed as a merge partner
  ReservedForMatchRecheck = 6,    // claimed, to be checked again
  ReservedByEnemy = 7,            // claimed by an enemy
  Matching = 8,                   // taking part in a merge that is playing out
  FlyingToUI = 9,                 // flying to an interface element
  Dying = 10,                     // shrinking before destruction
  Death = 11,                     // destroyed
  Icon = 12,                      // shown as an interface icon
  Keyhole = 13,                   // shown as the silhouette in a cloud dungeon keyhole
  DrawOnly = 14,                  // drawn only, as an interface picture
};

// The member name; the number as text for a value outside the enumeration.
std::string ToString(MatchStateID state);

}  // namespace ashvale
