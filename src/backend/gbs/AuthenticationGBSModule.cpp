/*
 * Forwards sign-in and activity checks to the remote adapter chosen in Awake(), and reports
 * sign-in results through callbacks and events. Destroy() drops the adapter, after which both
 * requests fail with kAdapterNotSet. The requests test the adapter and not the status.
 */
#include "backend/gbs/AuthenticationGBSModule.h"

#include <utility>

#include "backend/gbs/GameBackendServiceUtils.h"

namespace ashvale {

AuthenticationGBSModule::AuthenticationGBSModule(const GameBackendModuleHost& host)
    : AbstractGameBackendServiceModule(host, "ashvale.AuthenticationGBSModule") {}

void AuthenticationGBSModule::Awake() {
  // The factory can return null; the module still becomes Awake, and requests then fail one by
  // one.
  _adapter = AuthenticationRemoteAdapterFactory::GetAuthenticationAdapter(
      GameBackendServiceUtils::ConfiguredAdapterType(), Host());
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

void AuthenticationGBSModule::Authenticate(SuccessAction onSuccess, ErrorAction onError) {
  if (!_adapter) {
    // This failure reaches the callback alone; GBSAuthenticationError is not raised.
    if (onError) onError(GameBackendServiceException(kAdapterNotSet));
    return;
  }
  // The adapter refuses to sign in when either action is empty. These wrappers are never empty, so
  // a caller may leave out its own callbacks and still get the events.
  _adapter->Authenticate(
      [this, onSuccess = std::move(onSuccess)] {
        if (onSuccess) onSuccess();
        GBSAuthenticationSuccess.Invoke(this, GBSAuthenticationEventArgs{});
      },
      [this, onError = std::move(onError)](const GameBackendServiceException& error) {
        if (onError) onError(error);
        GBSAuthenticationError.Invoke(this, GBSAuthenticationEventArgs{});
      });
}

void AuthenticationGBSModule::IsPlayerActive(ActiveAction onSuccess, ErrorAction onError) {
  if (!_adapter) {
    if (onError) onError(GameBackendServiceException(kAdapterNotSet));
    return;
  }
  // Passed on unwrapped, and the adapters call them without an empty check, so both must be
  // callable.
  _adapter->IsPlayerActive(std::move(onSuccess), std::move(onError));
}

}  // namespace ashvale
