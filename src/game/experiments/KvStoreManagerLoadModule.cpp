/*
 * Calls Init first, then returns an already resolved promise that later answers cannot change.
 */
#include "game/experiments/KvStoreManagerLoadModule.h"

#include "game/experiments/KvStoreManager.h"

namespace ashvale {

platform::Promise KvStoreManagerLoadModule::ProtectedRun() {
  KvStoreManager::Init();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
