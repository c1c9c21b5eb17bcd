#pragma once

#include <cstdint>
#include <string_view>

#include "app/IGameBackendService.h"
#include "backend/gbs/GameBackendModuleHost.h"
#include "net/Logger.h"

namespace ashvale {

enum class ModuleStatus : std::int32_t { NotStarted = 0, Awake = 1, Started = 2, Destroyed = 3 };

// The base of the game-backend modules: their status and a logger named after the module.
class AbstractGameBackendServiceModule : public IGameBackendServiceModule {
 public:
  ModuleStatus Status() const { return status; }
  const GameBackendModuleHost& Host() const { return m_host; }

 protected:
  AbstractGameBackendServiceModule(const GameBackendModuleHost& host, std::string_view loggerName)
      : logger(Logger::Factory::Create(loggerName)), m_host(host) {}

  ModuleStatus status = ModuleStatus::NotStarted;
  Logger& logger;

 private:
  GameBackendModuleHost m_host;
};

}  // namespace ashvale
