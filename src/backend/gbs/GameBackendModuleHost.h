#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/IGameBackendService.h"
#include "backend/gbs/GameSparksSender.h"

namespace ashvale {

// What the game-backend service gives each module it creates.
struct GameBackendModuleHost {
  // The service that owns the module (its sibling modules are found through it); may be null.
  const IGameBackendService* service = nullptr;
  // The backend's client; none in this build.
  std::shared_ptr<IGameSparksSender> sender;
  // The in-house user id, none when the user service cannot give one.
  std::function<std::optional<std::string>()> nimbrelUserId;
  // How long a request to the backend may stay unanswered before its error action runs, in
  // seconds of the engine's real-time clock.
  double requestTimeoutSeconds = 20.0;
};

}  // namespace ashvale
