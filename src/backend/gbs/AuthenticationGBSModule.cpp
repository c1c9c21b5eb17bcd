#include "backend/gbs/AuthenticationGBSModule.h"

#include "backend/gbs/GameBackendServiceUtils.h"

namespace ashvale {

std::unique_ptr<IAuthenticationRemoteAdapter> AuthenticationRemoteAdapterFactory::GetAuthenticationAdapter(
    const std::optional<std::string>& type, std::shared_ptr<IGameSparksSender> sender) {
  if (type && *type == GameBackendServiceUtils::kAdapterGameSparks)
    return std::make_unique<GameSparksAuthenticationRemoteAdapter>(std::move(sender));
  Logger::Factory::Create("ashvale.AuthenticationRemoteAdapterFactory")
      .Debug("Using the mock adapter for Authentication Remote Adapter.");
  return std::make_unique<MockAuthenticationRemoteAdapter>();
}

AuthenticationGBSModule::AuthenticationGBSModule(const GameBackendModuleHost& host)
    : AbstractGameBackendServiceModule(host, "ashvale.AuthenticationGBSModule") {}

void AuthenticationGBSModule::Awake() {
  _adapter = AuthenticationRemoteAdapterFactory::GetAuthenticationAdapter(
      GameBackendServiceUtils::ConfiguredAdapterType(), Host().sender);
  status = ModuleStatus::Awake;
  logger.Info("GameBackendService Authentication module is awake!");
}

void AuthenticationGBSModule::Start() {
  status = ModuleStatus::Started;
  logger.Info("GameBackendService Authentication module is started!");
}

void AuthenticationGBSModule::Destroy() {
  _adapter.reset();
  status = ModuleStatus::Destroyed;
  logger.Info("GameBackendService Authentication module is destroyed!");
}

CommonGBSModule::CommonGBSModule(const GameBackendModuleHost& host)
    : AbstractGameBackendServiceModule(host, "ashvale.CommonGBSModule") {}

void CommonGBSModule::Awake() {
  status = ModuleStatus::Awake;
  logger.Info("GameBackendService Common module is awake!");
}

void CommonGBSModule::Start() {
  status = ModuleStatus::Started;
  logger.Info("GameBackendService Common module is started!");
}

void CommonGBSModule::Destroy() {
  status = ModuleStatus::Destroyed;
  logger.Info("GameBackendService Common module is destroyed!");
}

}  // namespace ashvale
