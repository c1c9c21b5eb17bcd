/*
 * Puts a common gate in front of the remote game-data operations. Each operation asks Guard for
 * the adapter and, when it gets one, passes its arguments straight on; otherwise Guard has already
 * reported the reason. Awake has to run first because it creates the adapter, and Destroy brings
 * back the state without one. The sign-in state is not kept here but asked of the shared
 * authentication module on every call, so a change there affects the next operation.
 */
#include "backend/gbs/PersistencyGBSModule.h"

#include "backend/gbs/AuthenticationGBSModule.h"
#include "backend/gbs/GameBackendModules.h"
#include "backend/gbs/GameBackendServiceUtils.h"

namespace ashvale {

PersistencyGBSModule::PersistencyGBSModule(const GameBackendModuleHost& host)
    : AbstractGameBackendServiceModule(host, "ashvale.PersistencyGBSModule") {}

void PersistencyGBSModule::Awake() {
  const GameBackendModuleHost& host = Host();
  // The adapter name is read once, here, so a later change in the context has no effect until
  // Awake runs again. The user id is handed over as a function, not looked up at this point.
  _adapter = PersistencyRemoteAdapterFactory::GetPersistencyAdapter(
      GameBackendServiceUtils::ConfiguredAdapterType(), host.sender,
      host.nimbrelUserId ? host.nimbrelUserId : std::function<std::optional<std::string>()>(
                                                    &GameBackendServiceUtils::GetNimbrelUserId),
      host.requestTimeoutSeconds);
  // Set only after the adapter has been stored, so an exception while creating it leaves the
  // former status.
  status = ModuleStatus::Awake;
  logger.Info("GameBackendService Persistency module is awake!");
}

// Changes the status and logs. Operations do not wait for it, because Guard looks at the adapter
// and the sign-in, not at the status.
void PersistencyGBSModule::Start() {
  status = ModuleStatus::Started;
  logger.Info("GameBackendService Persistency module is started!");
}

// Deletes the adapter, so a pointer obtained earlier from Adapter() must not be used after this.
void PersistencyGBSModule::Destroy() {
  _adapter.reset();
  status = ModuleStatus::Destroyed;
  logger.Info("GameBackendService Persistency module is destroyed!");
}

// The adapter is checked first, so a destroyed module reports kAdapterNotSet even when the player
// is signed out too. The error action is called inside the operation, before it returns to its
// caller.
IPersistencyRemoteAdapter* PersistencyGBSModule::Guard(const ErrorAction& onError) const {
  if (!_adapter) {
    onError(GameBackendServiceException(kAdapterNotSet));
    return nullptr;
  }
  const AuthenticationGBSModule* authentication = GameBackendModules::AuthenticationModule();
  // A missing authentication module counts as not being signed in.
  if (!authentication || !authentication->IsAuthenticated()) {
    onError(GameBackendServiceException(kNotAuthenticated));
    return nullptr;
  }
  // The module keeps ownership; the operations use this pointer at once and do not store it.
  return _adapter.get();
}

// Moving onError after Guard is sound: Guard only borrows it, and a non-null result means it has
// not been called.
void PersistencyGBSModule::GetData(const std::string& key, GetDataSuccess onSuccess, ErrorAction onError) {
  if (IPersistencyRemoteAdapter* adapter = Guard(onError))
    adapter->GetData(key, std::move(onSuccess), std::move(onError));
}

// The namespace applies to this call only. An empty one is passed on as it is, and the adapter's
// own namespace is not changed here.
void PersistencyGBSModule::GetData(const std::string& key, const Namespace& ns, GetDataNamespacedSuccess onSuccess,
                                   ErrorAction onError) {
  if (IPersistencyRemoteAdapter* adapter = Guard(onError))
    adapter->GetData(key, ns, std::move(onSuccess), std::move(onError));
}

void PersistencyGBSModule::SetData(const std::string& key, const std::string& value, SuccessAction onSuccess,
                                   ErrorAction onError) {
  if (IPersistencyRemoteAdapter* adapter = Guard(onError))
    adapter->SetData(key, value, std::move(onSuccess), std::move(onError));
}

void PersistencyGBSModule::SetData(const std::string& key, const std::string& value, const Namespace& ns,
                                   SuccessAction onSuccess, ErrorAction onError) {
  if (IPersistencyRemoteAdapter* adapter = Guard(onError))
    adapter->SetData(key, value, ns, std::move(onSuccess), std::move(onError));
}

// The value goes on as plain text; this module neither parses it nor merges it with stored data.
void PersistencyGBSModule::SetDataPartially(const std::string& key, const std::string& value,
                                            SuccessAction onSuccess, ErrorAction onError) {
  if (IPersistencyRemoteAdapter* adapter = Guard(onError))
    adapter->SetDataPartially(key, value, std::move(onSuccess), std::move(onError));
}

void PersistencyGBSModule::SetDataPartially(const std::string& key, const std::string& value, const Namespace& ns,
                                            SuccessAction onSuccess, ErrorAction onError) {
  if (IPersistencyRemoteAdapter* adapter = Guard(onError))
    adapter->SetDataPartially(key, value, ns, std::move(onSuccess), std::move(onError));
}

void PersistencyGBSModule::ClearData(const std::string& key, SuccessAction onSuccess, ErrorAction onError) {
  if (IPersistencyRemoteAdapter* adapter = Guard(onError))
    adapter->ClearData(key, std::move(onSuccess), std::move(onError));
}

void PersistencyGBSModule::ClearData(const std::string& key, const Namespace& ns, SuccessAction onSuccess,
                                     ErrorAction onError) {
  if (IPersistencyRemoteAdapter* adapter = Guard(onError))
    adapter->ClearData(key, ns, std::move(onSuccess), std::move(onError));
}

// The token is not examined here, so an empty one also reaches the adapter. Guard's sign-in check
// concerns the backend, not Facebook.
void PersistencyGBSModule::SyncDataWithFacebookAuth(const std::string& accessToken, SyncSuccess onSuccess,
                                                    ErrorAction onError) {
  if (IPersistencyRemoteAdapter* adapter = Guard(onError))
    adapter->SyncDataWithFacebookAuth(accessToken, std::move(onSuccess), std::move(onError));
}

// An absent Apple user id is not rejected here; the adapter receives the empty optional.
void PersistencyGBSModule::SyncDataWithAppleAuth(const std::optional<std::string>& appleUserId,
                                                 SyncSuccess onSuccess, ErrorAction onError) {
  if (IPersistencyRemoteAdapter* adapter = Guard(onError))
    adapter->SyncDataWithAppleAuth(appleUserId, std::move(onSuccess), std::move(onError));
}

}  // namespace ashvale
