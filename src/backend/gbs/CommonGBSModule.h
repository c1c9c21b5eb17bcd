#pragma once

#include <memory>
#include <string>

#include "backend/gbs/AbstractGameBackendServiceModule.h"
#include "backend/gbs/CommonRemoteAdapter.h"

namespace ashvale {

// The common module: the server's time, an application's settings and the client's address as
// the backend sees it. Each question needs an adapter and a player signed in to the backend (the
// authentication module of GameBackendModules); otherwise its error action gets the reason and
// nothing is sent.
class CommonGBSModule final : public AbstractGameBackendServiceModule {
 public:
  using ErrorAction = ICommonRemoteAdapter::ErrorAction;

  static constexpr const char* kAdapterNotSet = "Common module adapter is not set.";
  static constexpr const char* kNotAuthenticated = "You must authenticate to the backend service first";

  explicit CommonGBSModule(const GameBackendModuleHost& host);

  void Awake() override;
  void Start() override;
  void Destroy() override;

  void GetCurrentServerUTC(const std::string& callbackPayload, ICommonRemoteAdapter::ServerUtcAction onSuccess,
                           ErrorAction onError);
  void GetApplicationSettings(const std::string& applicationId, ICommonRemoteAdapter::SettingsAction onSuccess,
                              ErrorAction onError);
  void GetClientIp(ICommonRemoteAdapter::ClientIpAction onSuccess, ErrorAction onError);

  ICommonRemoteAdapter* Adapter() const { return _adapter.get(); }

 private:
  ICommonRemoteAdapter* Guard(const ErrorAction& onError) const;

  std::shared_ptr<ICommonRemoteAdapter> _adapter;
};

}  // namespace ashvale
