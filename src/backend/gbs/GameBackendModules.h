#pragma once

#include <memory>

#include "app/IGameBackendService.h"
#include "core/ContextSlot.h"

namespace ashvale {

class AuthenticationGBSModule;
class CommonGBSModule;
class PersistencyGBSModule;

// The game-backend service's three fixed modules, asked for once they are there. The first
// service's Awake records itself (later ones change nothing); each accessor then asks the service
// until it has an answer, caches it (keeping the module alive even after the service forgets it)
// and sets its flag. Before a service is recorded the accessors answer null. The record, caches and
// flags are the instance's (the game context's in use, else the process one); a new one starts with
// none. Main thread only.
class GameBackendModules {
 public:
  static GameBackendModules& Current() { return ContextSlot<GameBackendModules>::Current(); }
  GameBackendModules() = default;
  GameBackendModules(const GameBackendModules&) = delete;
  GameBackendModules& operator=(const GameBackendModules&) = delete;

  static void Init(IGameBackendService* service);
  // A recorded service that goes away is no longer asked (the caches stay).
  static void Forget(const IGameBackendService* service);

  static AuthenticationGBSModule* AuthenticationModule();
  static CommonGBSModule* CommonModule();
  static PersistencyGBSModule* PersistencyModule();

  // Whether the accessor has asked the service.
  static bool CommonModuleEnabled() { return Current().m_commonModuleEnabled; }
  static void SetCommonModuleEnabled(bool value) { Current().m_commonModuleEnabled = value; }
  static bool AuthenticationModuleEnabled() { return Current().m_authenticationModuleEnabled; }
  static void SetAuthenticationModuleEnabled(bool value) { Current().m_authenticationModuleEnabled = value; }
  static bool PersistencyModuleEnabled() { return Current().m_persistencyModuleEnabled; }
  static void SetPersistencyModuleEnabled(bool value) { Current().m_persistencyModuleEnabled = value; }

 private:
  IGameBackendService* m_gameBackendService = nullptr;
  std::shared_ptr<CommonGBSModule> m_commonModule;
  std::shared_ptr<AuthenticationGBSModule> m_authenticationModule;
  std::shared_ptr<PersistencyGBSModule> m_persistencyModule;
  bool m_initialized = false;
  bool m_commonModuleEnabled = false;
  bool m_authenticationModuleEnabled = false;
  bool m_persistencyModuleEnabled = false;
};

}  // namespace ashvale
