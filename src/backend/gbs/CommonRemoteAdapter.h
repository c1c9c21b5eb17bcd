#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "backend/gbs/GameBackendModuleHost.h"
#include "backend/gbs/GameBackendServiceException.h"

namespace ashvale {

// An application's settings as the older backend keeps them.
struct RemoteApplicationSettings {
  std::string currentVersion;
  bool forceUpdate = false;
  std::map<std::string, std::string> dataMap;
};

struct CommonGBSModuleConsts {
  struct GameSparksEvent {
    static constexpr const char* GetCurrentServerUtc = "getCurrentServerUTC";
    static constexpr const char* GetCurrentServerUtcAttrCallbackPayload = "callbackPayload";
    static constexpr const char* GetCurrentServerUtcAttrServerUtcAsS = "serverUTCAsS";
    static constexpr const char* GetCurrentServerUtcAttrServerUtcAsMs = "serverUTCAsMS";
    static constexpr const char* GetApplicationSettings = "commonGetApplicationSettings";
    static constexpr const char* GetApplicationSettingsAttrAppid = "appID";
    static constexpr const char* GetApplicationSettingsAttrSettings = "settings";
    static constexpr const char* GetClientIp = "getClientIP";
    static constexpr const char* GetClientIpClientIp = "clientIP";
  };
};

// The remote side of the common module: three questions to the older backend.
class ICommonRemoteAdapter {
 public:
  using ErrorAction = std::function<void(const GameBackendServiceException&)>;
  using ServerUtcAction = std::function<void(const std::optional<std::string>& callbackPayload,
                                             std::optional<double> serverUTCAsS, std::optional<double> serverUTCAsMS)>;
  using SettingsAction = std::function<void(const RemoteApplicationSettings&)>;
  using ClientIpAction =
      std::function<void(const std::optional<std::string>& callbackPayload, const std::optional<std::string>& clientIP)>;

  virtual ~ICommonRemoteAdapter() = default;
  virtual void GetCurrentServerUTC(const std::string& callbackPayload, ServerUtcAction onSuccess,
                                   ErrorAction onError) = 0;
  virtual void GetApplicationSettings(const std::string& applicationId, SettingsAction onSuccess,
                                      ErrorAction onError) = 0;
  virtual void GetClientIp(ClientIpAction onSuccess, ErrorAction onError) = 0;
};

// One log event per question; the answer is read from result.data of its script data. A missing
// object or a field of the wrong kind is one error naming the event.
class GameSparksCommonRemoteAdapter final : public ICommonRemoteAdapter {
 public:
  explicit GameSparksCommonRemoteAdapter(GameBackendModuleHost host) : m_host(std::move(host)) {}

  void GetCurrentServerUTC(const std::string& callbackPayload, ServerUtcAction onSuccess,
                           ErrorAction onError) override;
  void GetApplicationSettings(const std::string& applicationId, SettingsAction onSuccess,
                              ErrorAction onError) override;
  void GetClientIp(ClientIpAction onSuccess, ErrorAction onError) override;

 private:
  GameBackendModuleHost m_host;
};

// Not implemented: every question throws std::logic_error at once and calls neither action.
class MockCommonRemoteAdapter final : public ICommonRemoteAdapter {
 public:
  void GetCurrentServerUTC(const std::string& callbackPayload, ServerUtcAction onSuccess,
                           ErrorAction onError) override;
  void GetApplicationSettings(const std::string& applicationId, SettingsAction onSuccess,
                              ErrorAction onError) override;
  void GetClientIp(ClientIpAction onSuccess, ErrorAction onError) override;
};

class CommonRemoteAdapterFactory {
 public:
  // As the authentication adapters: "Gamesparks", or "Mock" in a development build; otherwise an
  // error line and no adapter.
  static std::shared_ptr<ICommonRemoteAdapter> GetCommonServiceAdapter(const std::optional<std::string>& type,
                                                                       const GameBackendModuleHost& host);
};

}  // namespace ashvale
