#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backend/gbs/AbstractGameBackendServiceModule.h"
#include "backend/gbs/PersistencyRemoteAdapter.h"

namespace ashvale {

// The game-data module of the game-backend service: checks that it has an adapter and that the
// player is signed in to the backend (the authentication module of GameBackendModules), then hands each operation to its remote adapter unchanged.
// Nothing is sent when a check fails; the error action gets the reason.
class PersistencyGBSModule final : public AbstractGameBackendServiceModule {
 public:
  using Namespace = IPersistencyRemoteAdapter::Namespace;
  using ErrorAction = IPersistencyRemoteAdapter::ErrorAction;
  using SuccessAction = IPersistencyRemoteAdapter::SuccessAction;
  using GetDataSuccess = IPersistencyRemoteAdapter::GetDataSuccess;
  using GetDataNamespacedSuccess = IPersistencyRemoteAdapter::GetDataNamespacedSuccess;
  using SyncSuccess = IPersistencyRemoteAdapter::SyncSuccess;

  static constexpr const char* kAdapterNotSet = "Persistency module adapter is not set.";
  static constexpr const char* kNotAuthenticated = "You must authenticate to the backend service first";

  explicit PersistencyGBSModule(const GameBackendModuleHost& host);

  // Picks the adapter by the context's "gameBackendAdapter".
  void Awake() override;
  void Start() override;
  // Drops the adapter: later operations report that it is not set.
  void Destroy() override;

  Namespace GetNamespace() const { return _adapter ? _adapter->GetNamespace() : std::nullopt; }
  void SetNamespace(Namespace value) {
    if (_adapter) _adapter->SetNamespace(std::move(value));
  }
  IPersistencyRemoteAdapter* Adapter() const { return _adapter.get(); }

  void GetData(const std::string& key, GetDataSuccess onSuccess, ErrorAction onError);
  void GetData(const std::string& key, const Namespace& ns, GetDataNamespacedSuccess onSuccess, ErrorAction onError);
  void SetData(const std::string& key, const std::string& value, SuccessAction onSuccess, ErrorAction onError);
  void SetData(const std::string& key, const std::string& value, const Namespace& ns, SuccessAction onSuccess,
               ErrorAction onError);
  void SetDataPartially(const std::string& key, const std::string& value, SuccessAction onSuccess,
                        ErrorAction onError);
  void SetDataPartially(const std::string& key, const std::string& value, const Namespace& ns,
                        SuccessAction onSuccess, ErrorAction onError);
  void ClearData(const std::string& key, SuccessAction onSuccess, ErrorAction onError);
  void ClearData(const std::string& key, const Namespace& ns, SuccessAction onSuccess, ErrorAction onError);
  void SyncDataWithFacebookAuth(const std::string& accessToken, SyncSuccess onSuccess, ErrorAction onError);
  void SyncDataWithAppleAuth(const std::optional<std::string>& appleUserId, SyncSuccess onSuccess,
                             ErrorAction onError);

 private:
  // The adapter when both checks pass; otherwise the error action has run and null comes back.
  IPersistencyRemoteAdapter* Guard(const ErrorAction& onError) const;

  std::unique_ptr<IPersistencyRemoteAdapter> _adapter;
};

}  // namespace ashvale
