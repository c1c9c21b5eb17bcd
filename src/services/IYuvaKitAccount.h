#pragma once

#include <string>

#include "app/AccountStatus.h"

namespace ashvale {

// The account part of the publishing partner's SDK, as the partner login service uses it: the
// current login information (read without waiting), a login request, and the notices the SDK sends
// back. An implementation may send its notices from any thread; the partner login service hands
// them to the main thread.
class IYuvaKitAccount {
 public:
  // The partner account currently logged in; an empty id when nobody is.
  struct LoginInfo {
    std::string PlayerID;
    std::string VendorName;
  };
  // The partner's vendor name of a local (guest) login.
  static constexpr const char* LOGIN_VENDOR_LOCAL = "local";

  class Listener {
   public:
    virtual ~Listener() = default;
    // A login finished (also one the SDK started by itself).
    virtual void OnLogin() = 0;
    virtual void OnLoginFailed(AccountStatus status, const std::string& error) = 0;
    virtual void OnLogout() = 0;
  };

  virtual ~IYuvaKitAccount() = default;

  virtual LoginInfo GetLoginInfo() const = 0;
  // Asks the SDK to log a player in; the answer is a notice.
  virtual void Login() = 0;
  // Where the notices go; none: nowhere. Set on the main thread.
  virtual void SetListener(Listener* listener) = 0;
};

}  // namespace ashvale
