#pragma once

#include <memory>

#include "app/IGameBackendService.h"

namespace ashvale {

class AuthenticationGBSModule;
class CommonGBSModule;
class PersistencyGBSModule;

// The game-backend service's three fixed modules, asked for once they are there. The first
// service's Awake records itself (later ones change nothing); each accessor then asks the service
// until it has an answer, caches it (keeping the module alive even after the service forgets it)
// and sets its flag. Before a service is recorded the accessors answer null. Main thread only.
class GameBackendModules {
 public:
  static void Init(IGameBackendService* service);
  // A recorded service that goes away is no longer asked (the caches stay).
  static void Forget(const IGameBackendService* service);

  static AuthenticationGBSModule* AuthenticationModule();
  static CommonGBSModule* CommonModule();
  static PersistencyGBSModule* PersistencyModule();

  // Whether the accessor has asked the service.
  static bool CommonModuleEnabled() { return s_commonModuleEnabled; }
  static void SetCommonModuleEnabled(bool value) { s_commonModuleEnabled = value; }
  static bool AuthenticationModuleEnabled() { return s_authenticationModuleEnabled; }
  static void SetAuthenticationModuleEnabled(bool value) { s_authenticationModuleEnabled = value; }
  static bool PersistencyModuleEnabled() { return s_persistencyModuleEnabled; }
  static void SetPersistencyModuleEnabled(bool value) { s_persistencyModuleEnabled = value; }

  // Forgets the recorded service, the caches and the flags, so that a test can start again.
  static void ResetForTests();

 private:
  static inline IGameBackendService* _gameBackendService = nullptr;
  static inline std::shared_ptr<CommonGBSModule> _commonModule;
  static inline std::shared_ptr<AuthenticationGBSModule> _authenticationModule;
  static inline std::shared_ptr<PersistencyGBSModule> _persistencyModule;
  static inline bool _initialized = false;
  static inline bool s_commonModuleEnabled = false;
  static inline bool s_authenticationModuleEnabled = false;
  static inline bool s_persistencyModuleEnabled = false;
};

}  // namespace ashvale
