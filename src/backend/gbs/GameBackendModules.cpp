/*
 * Finds the three fixed modules through the recorded service and keeps each one after the first
 * answer. Init records the service, Forget clears it, and the accessors share Cached for the
 * look-up.
 */
#include "backend/gbs/GameBackendModules.h"

#include "backend/gbs/AuthenticationGBSModule.h"
#include "backend/gbs/CommonGBSModule.h"
#include "backend/gbs/PersistencyGBSModule.h"

namespace ashvale {
namespace {

// A cached module is returned before the service is looked at, so it is still found after Forget.
// The flag is set even when the service answers null; the cache then stays empty and the next call
// asks again.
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
  GameBackendModules& modules = Current();
  if (modules.m_initialized) return;
  modules.m_gameBackendService = service;
  modules.m_initialized = true;
}

void GameBackendModules::Forget(const IGameBackendService* service) {
  GameBackendModules& modules = Current();
  // m_initialized stays true, so a later Init on this instance records no other service.
  if (service && modules.m_gameBackendService == service) modules.m_gameBackendService = nullptr;
}

AuthenticationGBSModule* GameBackendModules::AuthenticationModule() {
  GameBackendModules& modules = Current();
  return Cached(modules.m_gameBackendService, modules.m_authenticationModule, modules.m_authenticationModuleEnabled);
}

CommonGBSModule* GameBackendModules::CommonModule() {
  GameBackendModules& modules = Current();
  return Cached(modules.m_gameBackendService, modules.m_commonModule, modules.m_commonModuleEnabled);
}

PersistencyGBSModule* GameBackendModules::PersistencyModule() {
  GameBackendModules& modules = Current();
  return Cached(modules.m_gameBackendService, modules.m_persistencyModule, modules.m_persistencyModuleEnabled);
}

}  // namespace ashvale
