#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/gbs/GameBackendModuleHost.h"
#include "backend/gbs/GameBackendServiceException.h"
#include "backend/gbs/GameSparksSender.h"

namespace ashvale {

class IPersistencyService;
class Logger;

// The remote side of the authentication module: the device's sign-in to the older backend and the
// question whether the player is active there.
class IAuthenticationRemoteAdapter {
 public:
  using SuccessAction = std::function<void()>;
  using ErrorAction = std::function<void(const GameBackendServiceException&)>;
  using ActiveAction = std::function<void(bool isActive, const std::optional<std::string>& reason)>;

  virtual ~IAuthenticationRemoteAdapter() = default;
  virtual bool IsAuthenticated() const = 0;
  virtual std::optional<std::string> PlayerId() const = 0;
  virtual void Authenticate(SuccessAction onSuccess, ErrorAction onError) = 0;
  virtual void IsPlayerActive(ActiveAction onSuccess, ErrorAction onError) = 0;
};

struct AuthenticationGBSModuleConsts {
  struct GameSparksEvent {
    static constexpr const char* NimbrelUserIdMapping = "mapUserWithNimbrel";
    static constexpr const char* IsPlayerActive = "isPlayerActive";
    static constexpr const char* IsPlayerActiveAttrIsActive = "isActive";
    static constexpr const char* IsPlayerActiveAttrInactiveReason = "reason";
  };
};

// Device authentication over the older backend's client. The device id first stored is sent on
// every later sign-in; the backend's player id is stored once, and the player is linked to the
// in-house user id once ("mapUserWithNimbrel") until the backend has confirmed it. While the client
// is unavailable, one subscription to its availability runs the sign-in again with the latest
// callbacks each time the connection comes or goes. Replies and script data are logged by their keys
// and length only.
class GameSparksAuthenticationRemoteAdapter final
    : public IAuthenticationRemoteAdapter,
      public std::enable_shared_from_this<GameSparksAuthenticationRemoteAdapter> {
 public:
  // The device-authentication request with the device id put in again.
  class ModifiedDeviceAuthentication {
   public:
    explicit ModifiedDeviceAuthentication(GameSparksDeviceAuthenticationRequest request)
        : m_request(std::move(request)) {}
    // Removes "deviceId" from the request's data and adds it again with the given value.
    void SetDeviceId(const std::string& deviceId);
    const GameSparksDeviceAuthenticationRequest& Request() const { return m_request; }

   private:
    GameSparksDeviceAuthenticationRequest m_request;
  };

  explicit GameSparksAuthenticationRemoteAdapter(GameBackendModuleHost host);
  ~GameSparksAuthenticationRemoteAdapter() override;

  bool IsAuthenticated() const override { return m_host.sender && m_host.sender->IsAuthenticated(); }
  std::optional<std::string> PlayerId() const override { return _playerId; }
  void Authenticate(SuccessAction onSuccess, ErrorAction onError) override;
  void IsPlayerActive(ActiveAction onSuccess, ErrorAction onError) override;

 private:
  // One sign-in step with the stored callbacks (also the availability callback).
  void AuthenticateStep(bool isAvailable);
  void OnAuthenticationReply(const GameSparksResponse& response);
  void SetNimbrelUserIdMapping(IPersistencyService* store, bool newUser);
  IGameSparksSender::AvailabilityCallback AvailabilityCallback();

  GameBackendModuleHost m_host;
  Logger& _logger;
  SuccessAction _onSuccess;
  ErrorAction _onError;
  std::optional<std::string> _playerId;
  bool m_subscribed = false;
};

// Signs in at once as "mockPlayerId"; every player is active.
class MockAuthenticationRemoteAdapter final : public IAuthenticationRemoteAdapter {
 public:
  bool IsAuthenticated() const override { return m_authenticated; }
  std::optional<std::string> PlayerId() const override { return m_playerId; }
  void SetIsAuthenticated(bool value) { m_authenticated = value; }
  void SetPlayerId(std::optional<std::string> value) { m_playerId = std::move(value); }
  void Authenticate(SuccessAction onSuccess, ErrorAction onError) override;
  void IsPlayerActive(ActiveAction onSuccess, ErrorAction onError) override;

 private:
  bool m_authenticated = false;
  std::optional<std::string> m_playerId;
};

class AuthenticationRemoteAdapterFactory {
 public:
  // Exactly "Gamesparks" gives the backend's adapter and exactly "Mock" the mock in a development
  // build; any other name (none included, or "Mock" in a release build) is logged as an error and
  // gives no adapter, so the module never reports a sign-in it did not make.
  static std::shared_ptr<IAuthenticationRemoteAdapter> GetAuthenticationAdapter(const std::optional<std::string>& type,
                                                                                const GameBackendModuleHost& host);
};

}  // namespace ashvale
