#pragma once

#include <memory>

#include "app/IGameBackendService.h"
#include "app/QVServices.h"
#include "core/ContextSlot.h"

namespace ashvale {

class AVSocialGBSModule;

// The social module of the game-backend service, asked for through the service locator: without a
// registered service the look-up fails with the locator's missing-service error (60400003). The
// first answer from a registered service is cached, null included (then asked again), and sets
// AVSocialModuleEnabled. The module type is a template argument so that this header does not need
// the social module's (include its header to call AVSocialModule()). The cache is per instance, a
// member of the game context (its calls reach the context in use); main thread only.
class GameBackend {
 public:
  // The cache the calls reach: the game context's in use, else the process one.
  static GameBackend& Current() { return ContextSlot<GameBackend>::Current(); }

  template <class TSocial = AVSocialGBSModule>
  static TSocial* AVSocialModule() {
    IGameBackendService& service = QVServices::GetGameBackendService();
    GameBackend& cache = Current();
    if (!cache.m_avSocialModule) {
      cache.m_avSocialModule = service.GetSharedModule<TSocial>();
      cache.m_avSocialModuleEnabled = true;
    }
    return dynamic_cast<TSocial*>(cache.m_avSocialModule.get());
  }
  static bool AVSocialModuleEnabled() { return Current().m_avSocialModuleEnabled; }

 private:
  std::shared_ptr<IGameBackendServiceModule> m_avSocialModule;
  bool m_avSocialModuleEnabled = false;
};

}  // namespace ashvale
