#pragma once

#include <memory>

#include "app/IGameBackendService.h"
#include "app/QVServices.h"

namespace ashvale {

class AVSocialGBSModule;

// The social module of the game-backend service, asked for through the service locator: without a
// registered service the look-up fails with the locator's missing-service error (60400003). The
// first answer from a registered service is cached, null included (then asked again), and sets
// AVSocialModuleEnabled. The module type is a template argument so that this header does not need
// the social module's (include its header to call AVSocialModule()).
class GameBackend {
 public:
  template <class TSocial = AVSocialGBSModule>
  static TSocial* AVSocialModule() {
    IGameBackendService& service = QVServices::GetGameBackendService();
    if (!s_avSocialModule) {
      s_avSocialModule = service.GetSharedModule<TSocial>();
      s_avSocialModuleEnabled = true;
    }
    return dynamic_cast<TSocial*>(s_avSocialModule.get());
  }
  static bool AVSocialModuleEnabled() { return s_avSocialModuleEnabled; }

  // Forgets the cache and the flag, so that a test can start again.
  static void ResetForTests() {
    s_avSocialModule.reset();
    s_avSocialModuleEnabled = false;
  }

 private:
  static inline std::shared_ptr<IGameBackendServiceModule> s_avSocialModule;
  static inline bool s_avSocialModuleEnabled = false;
};

}  // namespace ashvale
