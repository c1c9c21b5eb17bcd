#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/EventHandlerList.h"
#include "platform/async/Task.h"
#include "platform/nakama/NakamaClient.h"
#include "platform/nakama/NakamaTypes.h"

namespace ashvale {

// The one game-server client and session of the process, for one server profile.
class QVNakamaSessionApi : public std::enable_shared_from_this<QVNakamaSessionApi> {
 public:
  // Where and how to reach the game server.
  struct ServerProfile {
    std::string serverKey;
    std::string host;
    int port = 443;
    bool isSecure = true;
  };

  using AuthenticateHandler = platform::Delegate<void(QVNakamaSessionApi& sessionApi)>;

  explicit QVNakamaSessionApi(ServerProfile profile);
  QVNakamaSessionApi(const QVNakamaSessionApi&) = delete;
  QVNakamaSessionApi& operator=(const QVNakamaSessionApi&) = delete;

  const ServerProfile& Profile() const { return m_profile; }
  const platform::nakama::Client& client() const { return m_client; }
  // The authenticated session; none before the first authentication.
  const std::optional<platform::nakama::Session>& session() const { return m_session; }
  // The account of the session's user; none before it has been read.
  const std::optional<platform::nakama::Account>& account() const { return m_account; }

  // Raised after each successful authentication, with this object.
  void AddOnAuthenticate(const AuthenticateHandler& handler) { m_onAuthenticate.Add(handler); }
  void RemoveOnAuthenticate(const AuthenticateHandler& handler) { m_onAuthenticate.Remove(handler); }

  // Authenticates the device, reads the account and raises OnAuthenticate. The object must outlive
  // the returned task.
  platform::Task<void> AuthenticateDeviceAsync(std::string deviceId);

 private:
  ServerProfile m_profile;
  platform::nakama::Client m_client;
  std::optional<platform::nakama::Session> m_session;
  std::optional<platform::nakama::Account> m_account;
  EventHandlerList<QVNakamaSessionApi&> m_onAuthenticate;
};

}  // namespace ashvale
