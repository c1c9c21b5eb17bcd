#pragma once

namespace ashvale {

// The game root's states.
enum class GameStateID : int {
  GameLoad = 0,
  LoadingLevel = 1,
  LoadingWorldMap = 2,
  LoadingFriendCamp = 3,
  LoadingDragonMissionsWorldMap = 4,
  WorldMap = 5,
  InLevel = 6,
  InFriendCamp = 7,
  InDragonMissionsWorldMap = 8,
  LoadingTreasureTowerScene = 9,
  InTreasureTowerScene = 10,
  Error = 11,
};

}  // namespace ashvale
