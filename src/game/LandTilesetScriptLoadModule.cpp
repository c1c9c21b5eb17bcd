/*
 * Primes the tileset cache during loading; the step resolves at once, whatever the lookup
 * returned.
 */
#include "game/LandTilesetScriptLoadModule.h"

#include "board/TilesetManager.h"

namespace ashvale {

platform::Promise LandTilesetScriptLoadModule::ProtectedRun() {
  (void)TilesetManager::Instance().GetTileset(kLandTilesetName);
  return platform::Promise::Resolved();
}

}  // namespace ashvale
