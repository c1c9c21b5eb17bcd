/*
 * Carries the common module through its life cycle and forwards its three questions to a remote
 * adapter. Awake gets the adapter from the factory, Destroy drops it, and in between each question
 * passes through Guard before it reaches the adapter. Start changes only the status and the log,
 * so questions can already go out after Awake.
 */
#include "backend/gbs/CommonGBSModule.h"

#include <utility>

#include "backend/gbs/AuthenticationGBSModule.h"
#include "backend/gbs/GameBackendModules.h"
#include "backend/gbs/GameBackendServiceUtils.h"

namespace ashvale {

CommonGBSModule::CommonGBSModule(const GameBackendModuleHost& host)
    : AbstractGameBackendServiceModule(host, "ashvale.CommonGBSModule") {}

void CommonGBSModule::Awake() {
  // The factory may answer null, as for an unknown adapter name; the module still becomes Awake,
  // and Guard then refuses each question with kAdapterNotSet.
  _adapter = CommonRemoteAdapterFactory::GetCommonServiceAdapter(GameBackendServiceUtils::ConfiguredAdapterType(),
                                                                 Host());
  status = ModuleStatus::Awake;
  logger.Info("GameBackendService Common module is awake!");
}

void CommonGBSModule::Start() {
  status = ModuleStatus::Started;
  logger.Info("GameBackendService Common module is started!");
}

void CommonGBSModule::Destroy() {
  _adapter.reset();
  status = ModuleStatus::Destroyed;
  logger.Info("GameBackendService Common module is destroyed!");
}

ICommonRemoteAdapter* CommonGBSModule::Guard(const ErrorAction& onError) const {
  if (!_adapter) {
    onError(GameBackendServiceException(kAdapterNotSet));
    return nullptr;
  }
  // The sign-in is looked up again for each question, so a change takes effect at the next one; a
  // null module counts as not signed in.
  const AuthenticationGBSModule* authentication = GameBackendModules::AuthenticationModule();
  if (!authentication || !authentication->IsAuthenticated()) {
    onError(GameBackendServiceException(kNotAuthenticated));
    return nullptr;
  }
  return _adapter.get();
}

void CommonGBSModule::GetCurrentServerUTC(const std::string& callbackPayload,
                                          ICommonRemoteAdapter::ServerUtcAction onSuccess, ErrorAction onError) {
  // Guard only borrows onError, so it must run before the moves below.
  if (ICommonRemoteAdapter* adapter = Guard(onError))
    adapter->GetCurrentServerUTC(callbackPayload, std::move(onSuccess), std::move(onError));
}

void CommonGBSModule::GetApplicationSettings(const std::string& applicationId,
                                             ICommonRemoteAdapter::SettingsAction onSuccess, ErrorAction onError) {
  if (ICommonRemoteAdapter* adapter = Guard(onError))
    adapter->GetApplicationSettings(applicationId, std::move(onSuccess), std::move(onError));
}

void CommonGBSModule::GetClientIp(ICommonRemoteAdapter::ClientIpAction onSuccess, ErrorAction onError) {
  if (ICommonRemoteAdapter* adapter = Guard(onError)) adapter->GetClientIp(std::move(onSuccess), std::move(onError));
}

}  // namespace ashvale
