/*
 * Load step that calls KvStoreManager::Init and returns an already resolved promise.
 */
#include "services/experiments/KvStoreManagerLoadModule.h"

#include "services/experiments/KvStoreManager.h"

namespace ashvale {

platform::Promise KvStoreManagerLoadModule::ProtectedRun() {
  KvStoreManager::Init();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
