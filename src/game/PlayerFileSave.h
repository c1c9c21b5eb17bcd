#pragma once

namespace ashvale {

class GameRoot;

// Saves the player file alone, and only once the player data has loaded: before that a save would
// write a record the saved one never reached. Nothing without a root or while saving is off.
void SavePlayerFileOnceLoaded(GameRoot* root);

}  // namespace ashvale
