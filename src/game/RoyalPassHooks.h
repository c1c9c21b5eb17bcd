#pragma once

#include <functional>

namespace ashvale {

class GameRoot;

// What the game root asks of the royal pass, which lives in a feature library above the game (a
// member of the root's feature hooks). Left empty, the game runs without the season: its load step
// only logs that it is not in this build and nothing is unlocked or reloaded.
struct RoyalPassHooks {
  // The season's start during the game-data load.
  std::function<void(GameRoot& root)> init;
  // After a cloud save has been installed.
  std::function<void()> reloadFromSave;
  // The player record's flag: written from the feature when the player data is saved, and a loaded
  // record with the flag set unlocks the feature.
  std::function<bool()> isFeatureUnlocked;
  std::function<void()> setFeatureUnlocked;
  // The season button of the HUD works its state out again (after a level's win, and when the map's
  // HUD starts).
  std::function<void()> refreshHud;
};

}  // namespace ashvale
