/*
 * Starts the dragon house first and its menu second, then resolves at once.
 */
#include "game/DragonHouseLoadModule.h"

#include "game/creatures/DragonHouseManager.h"

namespace ashvale {

platform::Promise DragonHouseLoadModule::ProtectedRun() {
  DragonHouseManager::Init();
  DragonHouseManager::InitMenu();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
