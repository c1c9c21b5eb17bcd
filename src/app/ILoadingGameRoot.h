#pragma once

#include <cstdint>

namespace ashvale {

class OwnedMonsterManager;
class QVPlayer;
class VireqManager;

// What the game-data load asks of the game root (the component that starts the load and lives
// across scenes): the session times a new game sets and the first-scene flag the finalisation
// waits on. The game root implements it and hands itself to the load in LoadGameDataParameters.
class ILoadingGameRoot {
 public:
  virtual ~ILoadingGameRoot() = default;

  // The time of the last save, Unix seconds; a value below 1 is replaced by the synchronised now.
  virtual void SetLastSavedTime(std::int64_t unixSeconds) = 0;
  // The time of the last session, Unix seconds; setting it recomputes the days since that session.
  virtual std::int64_t LastSessionTime() const = 0;
  virtual void SetLastSessionTime(std::int64_t unixSeconds) = 0;
  // True once the first scene after the data load has opened.
  virtual bool DidFirstSceneLoad() const = 0;
  // The game's current player; none when the root keeps none.
  virtual QVPlayer* Player() { return nullptr; }
  // Gives the game a new player (every counter 0); the player data does so each time it loads.
  virtual void NewPlayer() {}
  // The game's register of owned dragons; none when the root keeps none.
  virtual OwnedMonsterManager* OwnedMonsters() { return nullptr; }
  // The game's client of the assignment service; none when the root keeps none.
  virtual ashvale::VireqManager* VireqManager() { return nullptr; }
};

}  // namespace ashvale
