#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/IService.h"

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

// Sign in with Apple.
class IAppleSignInService : public IService {
 public:
  // What the sign-in reports; a member left empty is not called.
  struct Listener {
    std::function<void()> loggedIn;
    std::function<void(AppleSignInErrors error, const std::string& message)> error;
    std::function<void()> loggedOut;
    std::function<void()> credentialsRevoked;
  };

  // Creates the sign-in manager and sets up its callbacks where the platform supports it.
  virtual void Initialize() = 0;
  // Adds a listener of the sign-in's events. Without a platform sign-in no event is ever raised.
  virtual void AddListener(Listener) {}
  // Signs in; the failure action gets whether the player cancelled. Without a platform sign-in it
  // fails at once, not cancelled.
  virtual void Login(std::function<void()> /*onSuccess*/, std::function<void(bool cancelled)> onFailure) {
    if (onFailure) onFailure(false);
  }
  virtual void Logout() {}
  virtual bool IsSupported() const { return false; }
};

}  // namespace ashvale
