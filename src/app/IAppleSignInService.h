#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/IService.h"
#include "platform/support/AppleAuthPackage.h"

namespace ashvale {

enum class AppleSignInErrors : std::int32_t { Unknown = 0, Canceled = 1, InvalidResponse = 2, NotHandled = 3, Failed = 4 };

// The name of the error value ("Canceled", ...).
inline const char* AppleSignInErrorName(AppleSignInErrors error) {
  switch (error) {
    case AppleSignInErrors::Unknown:
      return "Unknown";
    case AppleSignInErrors::Canceled:
      return "Canceled";
    case AppleSignInErrors::InvalidResponse:
      return "InvalidResponse";
    case AppleSignInErrors::NotHandled:
      return "NotHandled";
    case AppleSignInErrors::Failed:
      return "Failed";
  }
  return "Unknown";
}

// A completed login: the Apple ID credential (none from the mock), whose identity token the account
// service links.
struct AppleSignInLoginEventArgs {
  std::shared_ptr<const platform::AppleIdCredential> appleIdCredential;
};

// The signed-in Apple user; the name and the e-mail are empty when Apple did not send them.
struct AppleUser {
  AppleUser(std::string userId, std::optional<std::string> name, std::optional<std::string> email)
      : UserId(std::move(userId)), Name(std::move(name)), Email(std::move(email)) {}
  std::string UserId;
  std::optional<std::string> Name;
  std::optional<std::string> Email;
};

// Sign in with Apple.
class IAppleSignInService : public IService {
 public:
  // What the sign-in reports; a member left empty is not called.
  struct Listener {
    std::function<void()> loggedIn;
    // The same login with its credential.
    std::function<void(const AppleSignInLoginEventArgs&)> loggedInWith;
    std::function<void(AppleSignInErrors error, const std::string& message)> error;
    std::function<void()> loggedOut;
    std::function<void()> initComplete;
    std::function<void()> credentialsRevoked;
  };
  using ListenerId = std::uint64_t;

  // Creates the sign-in manager and sets up its callbacks where the platform supports it.
  virtual void Initialize() = 0;
  virtual ListenerId AddListener(Listener listener) = 0;
  virtual void RemoveListener(ListenerId id) = 0;
  // Signs in: quietly first, then through Apple's sheet. The failure action gets whether the player
  // cancelled; either action may be empty. A login whose answer carries another state than the one
  // asked with ends without any call.
  virtual void Login(std::function<void()> onSuccess, std::function<void(bool cancelled)> onFailure) = 0;
  virtual void Logout() = 0;
  // Apple's state of the signed-in user's credential; the failure action without a signed-in user.
  virtual void GetIdCredentialState(std::function<void(platform::AppleCredentialState)> onSuccess,
                                    std::function<void()> onFailure) = 0;
  // Whether this install is bound to an Apple account ("appleBound").
  virtual bool IsBound() const = 0;
  virtual bool IsSupported() const = 0;
  // The last signed-in user; none before the first login.
  virtual const AppleUser* GetMe() const = 0;
};

}  // namespace ashvale
