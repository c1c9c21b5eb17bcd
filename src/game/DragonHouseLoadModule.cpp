#include "game/DragonHouseLoadModule.h"

#include "game/creatures/DragonHouseManager.h"

namespace ashvale {

platform::Promise DragonHouseLoadModule::ProtectedRun() {
  DragonHouseManager::Init();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
