#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/IGameBackendService.h"
#include "backend/gbs/GameSparksSender.h"

namespace ashvale {

class IPersistencyService;

// What the game-backend service gives each module it creates.
struct GameBackendModuleHost {
  // The service that owns the module (its sibling modules are found through it); may be null.
  const IGameBackendService* service = nullptr;
  // The backend's client; none in a build without one.
  std::shared_ptr<IGameSparksSender> sender;
  // The in-house user id, none when the user service cannot give one (default: the user service).
  std::function<std::optional<std::string>()> nimbrelUserId;
  // The preference store, null when there is none (default: the one in the service locator).
  std::function<IPersistencyService*()> preferences;
  // How long a request to the backend may stay unanswered before its error action runs, in
  // seconds of the engine's real-time clock.
  double requestTimeoutSeconds = 20.0;

  std::optional<std::string> NimbrelUserId() const;
  IPersistencyService* Preferences() const;
};

}  // namespace ashvale
