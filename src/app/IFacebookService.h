#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/IService.h"
#include "platform/support/FacebookSdk.h"

namespace ashvale {

enum class LoginFailureReason : std::int32_t {
  None = 0,
  UserCancelled = 1,
  RequestError = 2,
  ApiNotLoggedIn = 3,
  RequestNonceNotMatched = 4
};

inline const char* LoginFailureReasonName(LoginFailureReason reason) {
  switch (reason) {
    case LoginFailureReason::None:
      return "None";
    case LoginFailureReason::UserCancelled:
      return "UserCancelled";
    case LoginFailureReason::RequestError:
      return "RequestError";
    case LoginFailureReason::ApiNotLoggedIn:
      return "ApiNotLoggedIn";
    case LoginFailureReason::RequestNonceNotMatched:
      return "RequestNonceNotMatched";
  }
  return "None";
}

// A Facebook user: the player or a friend.
struct FBUser {
  std::string Name;
  std::string Id;
  std::optional<std::string> RawData;  // the JSON text the user was read from
};

// The current token of either login kind.
class FacebookToken {
 public:
  explicit FacebookToken(std::shared_ptr<const platform::FacebookAccessToken> token) : m_access(std::move(token)) {}
  explicit FacebookToken(std::shared_ptr<const platform::FacebookAuthenticationToken> token)
      : m_authentication(std::move(token)) {}
  std::string GetTokenString() const {
    if (m_access) return m_access->tokenString;
    return m_authentication ? m_authentication->tokenString : std::string();
  }
  bool IsLimitedLoginAuthenticationToken() const { return m_authentication != nullptr; }
  const platform::FacebookAccessToken* AccessToken() const { return m_access.get(); }
  const platform::FacebookAuthenticationToken* AuthenticationToken() const { return m_authentication.get(); }

 private:
  std::shared_ptr<const platform::FacebookAccessToken> m_access;
  std::shared_ptr<const platform::FacebookAuthenticationToken> m_authentication;
};

struct FacebookLoginEventArgs {
  std::shared_ptr<const FacebookToken> CurrentToken;  // null when the SDK holds no token
};

// The social-network sign-in with the player's profile and friends; not registered in this edition.
class IFacebookService : public IService {
 public:
  // What the service reports; a member left empty is not called.
  struct Listener {
    std::function<void(const FacebookLoginEventArgs&)> loggedIn;
    std::function<void(LoginFailureReason reason, const std::string& error)> loginFailed;
    std::function<void()> selfLoad;
    std::function<void(const std::string& error)> selfLoadFailed;
    std::function<void()> friendsLoad;
    std::function<void(const std::string& error)> friendsLoadFailed;
    std::function<void()> loggedOut;
    std::function<void()> scoreUpdate;
    std::function<void()> initComplete;
  };
  using ListenerId = std::uint64_t;

  virtual ListenerId AddListener(Listener listener) = 0;
  virtual void RemoveListener(ListenerId id) = 0;
  virtual void Initialize() = 0;
  // Either callback may be empty. Before the SDK is initialised this initialises it again and
  // never answers.
  virtual void Login(std::function<void()> success, std::function<void(LoginFailureReason)> failure) = 0;
  virtual void Logout(std::function<void()> success, std::function<void()> failure) = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual bool IsLimitedLoginActive() const = 0;
  // Whether this install is bound to Facebook ("facebookBound").
  virtual bool IsBound() const = 0;
  virtual const FBUser* GetMe() const = 0;
  virtual const FBUser* GetFriend(const std::string& facebookUserId) const = 0;
  // None before the first friend list has loaded.
  virtual const std::vector<FBUser>* GetFriends() const = 0;
  virtual void UpdateFBScore() = 0;
  virtual std::optional<std::string> GetCurrentAccessToken() const = 0;
  virtual std::shared_ptr<const FacebookToken> GetCurrentToken() const = 0;
  virtual std::optional<std::string> GetUserId() const = 0;
  virtual void RefreshFriends() = 0;
};

}  // namespace ashvale
