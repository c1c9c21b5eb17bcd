#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/EventHandlerList.h"
#include "backend/gbs/AbstractGameBackendServiceModule.h"
#include "backend/gbs/AuthenticationRemoteAdapter.h"

namespace ashvale {

// The (empty) data of the authentication module's two events.
struct GBSAuthenticationEventArgs {};

// The authentication module: signs the device in to the older backend through its remote adapter,
// raises GBSAuthenticationSuccess or GBSAuthenticationError after the caller's own callback, and
// asks whether the player is active. Without an adapter (destroyed, or no adapter for the
// configured name) every operation fails with "Authentication adapter is not set. Try again later.".
class AuthenticationGBSModule final : public AbstractGameBackendServiceModule {
 public:
  using AuthenticationEvent = EventHandlerList<AuthenticationGBSModule*, const GBSAuthenticationEventArgs&>;
  using SuccessAction = IAuthenticationRemoteAdapter::SuccessAction;
  using ErrorAction = IAuthenticationRemoteAdapter::ErrorAction;
  using ActiveAction = IAuthenticationRemoteAdapter::ActiveAction;

  static constexpr const char* kAdapterNotSet = "Authentication adapter is not set. Try again later.";

  explicit AuthenticationGBSModule(const GameBackendModuleHost& host);

  // Picks the adapter by the context's "gameBackendAdapter".
  void Awake() override;
  void Start() override;
  void Destroy() override;

  // The adapter's answers; false and none without an adapter.
  bool IsAuthenticated() const { return _adapter && _adapter->IsAuthenticated(); }
  std::optional<std::string> PlayerId() const { return _adapter ? _adapter->PlayerId() : std::nullopt; }
  void Authenticate(SuccessAction onSuccess, ErrorAction onError);
  void IsPlayerActive(ActiveAction onSuccess, ErrorAction onError);

  IAuthenticationRemoteAdapter* Adapter() const { return _adapter.get(); }

  AuthenticationEvent GBSAuthenticationSuccess;
  AuthenticationEvent GBSAuthenticationError;

 private:
  std::shared_ptr<IAuthenticationRemoteAdapter> _adapter;
};

}  // namespace ashvale
