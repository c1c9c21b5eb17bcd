#pragma once

#include <string>

namespace ashvale {

// The game root's states. The value is read directly by many features; every change goes through
// Game::SetGameState.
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
  Terminated = 12,
};

// The member name ("InLevel"); the number as text for a value outside the enum.
std::string ToString(GameStateID state);

}  // namespace ashvale
