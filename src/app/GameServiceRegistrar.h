#pragma once

#include <memory>
#include <string>

#include "app/IABTestService.h"
#include "app/IGameBackendService.h"
#include "app/IPersistencyService.h"
#include "app/QVNakamaSessionApi.h"
#include "app/ServiceLocator.h"

namespace ashvale {

// What the services facade takes from the game layer: the game services, which live in the layers
// above the app, and the start-up steps of those layers, each called at its place in the facade's
// completion callback. Every step but CreateGameServices does nothing unless the game fills it.
class GameServiceRegistrar {
 public:
  // What the game services are created from.
  struct Registration {
    QVNakamaSessionApi& session;
    std::string userId;
    std::string appVersion;
  };

  virtual ~GameServiceRegistrar() = default;

  // Before the session opens: a new analytics session id with the load events of the core
  // services, the id link of the device id and the asset-bundle service utility.
  virtual void OnCoreServicesStarted() {}
  // The game services with their keys, in registration order.
  virtual ServiceBatch CreateGameServices(const Registration& registration) = 0;

  // Follow-ups after the registration, each at its place in the facade's list.
  virtual void CloudSaveFixOnLaunch(IPersistencyService&) {}
  virtual void ReadPersistedABTestConfigToContext() {}
  virtual void StartCloudSaveManager() {}
  // Once the facade is ready, in this order: the report manager; the attribution integration
  // (with the analytics service, the push service and the user id); the device-tier values to
  // the log; the tier-based login event and the load events of the additional services.
  virtual void OnServicesReady(const std::string& /*userId*/) {}
  // After the game's configuration function: the push service's external user id.
  virtual void SetPushExternalUserId(const std::string& /*userId*/) {}

  // After each game-server authentication, following the child-lock check.
  virtual void UploadCampForFriends() {}
  virtual void LinkNakamaId(const QVNakamaSessionApi&) {}
  // After each game-server authentication, and once an A/B test may have switched dens on: the
  // den service's first load with the game's session while the den feature is on.
  virtual void StartDens(QVNakamaSessionApi&) {}

  // A/B tests: the player was registered into a test; registration failed or the player left a test.
  virtual void OnABTestRegistered(const ABTestInstanceData&) {}
  virtual void OnABTestDataCleared() {}

  // Data deletion: the binary save files, the save manager's data and cloud save ("data deletion").
  virtual void DeleteSaveData() {}
  // True while the analytics event buffer still holds events to send.
  virtual bool AnalyticsHasPendingEvents() { return false; }

  // The older game-backend service of QVServices::InitBackendService; none when the game has none.
  virtual std::shared_ptr<IGameBackendService> CreateGameBackendService() { return nullptr; }
};

}  // namespace ashvale
