#include "backend/gbs/GameBackendModules.h"

#include "backend/gbs/AuthenticationGBSModule.h"
#include "backend/gbs/CommonGBSModule.h"
#include "backend/gbs/PersistencyGBSModule.h"

namespace ashvale {
namespace {

template <class T>
T* Cached(IGameBackendService* service, std::shared_ptr<T>& cache, bool& enabled) {
  if (cache) return cache.get();
  if (!service) return nullptr;
  cache = service->GetSharedModule<T>();
  enabled = true;
  return cache.get();
}

}  // namespace

void GameBackendModules::Init(IGameBackendService* service) {
  if (_initialized) return;
  _gameBackendService = service;
  _initialized = true;
}

void GameBackendModules::Forget(const IGameBackendService* service) {
  if (service && _gameBackendService == service) _gameBackendService = nullptr;
}

AuthenticationGBSModule* GameBackendModules::AuthenticationModule() {
  return Cached(_gameBackendService, _authenticationModule, s_authenticationModuleEnabled);
}

CommonGBSModule* GameBackendModules::CommonModule() {
  return Cached(_gameBackendService, _commonModule, s_commonModuleEnabled);
}

PersistencyGBSModule* GameBackendModules::PersistencyModule() {
  return Cached(_gameBackendService, _persistencyModule, s_persistencyModuleEnabled);
}

void GameBackendModules::ResetForTests() {
  _gameBackendService = nullptr;
  _commonModule.reset();
  _authenticationModule.reset();
  _persistencyModule.reset();
  _initialized = false;
  s_commonModuleEnabled = false;
  s_authenticationModuleEnabled = false;
  s_persistencyModuleEnabled = false;
}

}  // namespace ashvale
