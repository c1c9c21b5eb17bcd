#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/EventHandlerList.h"
#include "core/IService.h"
#include "core/JsonRecord.h"

namespace ashvale {

class IQVAccountService;

// One local identity of the install as the account service knows it: its type ("nimbrel_user_id",
// "device_id", "idfa", "idfv") and its value. JSON {"type", "value"}.
struct LocalAuthId {
  std::string type;
  std::string value;

  bool operator==(const LocalAuthId&) const = default;
  // "Type: <type>, Value: <value>".
  std::string ToString() const { return "Type: " + type + ", Value: " + value; }

  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"type", &LocalAuthId::type}, JsonField{"value", &LocalAuthId::value}};
  }
};

struct QVAccountAuthenticateEventArgs {
  std::string QVAccountToken;
};

struct QVAccountErrorEventArgs {
  std::int32_t ErrorCode = 0;
  std::string ErrorMessage;
};

struct QVAccountLinkGlobalAuthIdEventArgs {
  std::string Provider;
  std::string QVAccountToken;
  bool IdChanged = false;
  std::string OldGameAccountId;
  std::string NewGameAccountId;
};

struct QVAccountLinkGlobalAuthIdErrorEventArgs {
  std::string Provider;
  std::int32_t ErrorCode = 0;
  std::string ErrorMessage;
};

// The install's account with the in-house account service: registered on the first start, logged
// in with the stored account token on every later one. The account token is what other services
// present to the in-house services on the player's behalf (GetQVAccountToken).
class IQVAccountService : public IService {
 public:
  using AuthenticatedEvent = EventHandlerList<IQVAccountService*, const QVAccountAuthenticateEventArgs&>;
  using AuthenticationFailedEvent = EventHandlerList<IQVAccountService*, const QVAccountErrorEventArgs&>;
  using LinkSucceededEvent = EventHandlerList<IQVAccountService*, const QVAccountLinkGlobalAuthIdEventArgs&>;
  using LinkFailedEvent = EventHandlerList<IQVAccountService*, const QVAccountLinkGlobalAuthIdErrorEventArgs&>;
  // Gets the new account token.
  using TokenCallback = std::function<void(const std::string& qvAccountToken)>;
  using ErrorCallback = std::function<void()>;

  virtual void AddAuthenticated(const AuthenticatedEvent::Handler& handler) = 0;
  virtual void RemoveAuthenticated(const AuthenticatedEvent::Handler& handler) = 0;
  virtual void AddAuthenticationFailed(const AuthenticationFailedEvent::Handler& handler) = 0;
  virtual void RemoveAuthenticationFailed(const AuthenticationFailedEvent::Handler& handler) = 0;
  virtual void AddLinkGlobalAuthIdSucceeded(const LinkSucceededEvent::Handler& handler) = 0;
  virtual void RemoveLinkGlobalAuthIdSucceeded(const LinkSucceededEvent::Handler& handler) = 0;
  virtual void AddLinkGlobalAuthIdFailed(const LinkFailedEvent::Handler& handler) = 0;
  virtual void RemoveLinkGlobalAuthIdFailed(const LinkFailedEvent::Handler& handler) = 0;

  // The subject of the stored account token; empty when there is no token or it does not read.
  virtual std::string GetGameAccountId() = 0;
  // The stored account token; empty before the first registration has succeeded.
  virtual std::string GetQVAccountToken() = 0;
  // Links a global identity ("facebook", "apple_sign_in") with its sign-in token.
  virtual void LinkGlobalAuthId(const std::string& authToken, const std::string& authIdType, TokenCallback onSuccess,
                                ErrorCallback onError) = 0;
  virtual void LinkLocalAuthIds(const std::vector<LocalAuthId>& localAuthIds, TokenCallback onSuccess,
                                ErrorCallback onError) = 0;
  // Forgets the account token and the linked ids; with `reload` registers anew at once.
  virtual void Logout(bool reload) = 0;
  // Registers or logs in again.
  virtual void Reload() = 0;
};

}  // namespace ashvale
