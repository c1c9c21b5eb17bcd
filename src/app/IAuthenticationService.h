#pragma once

#include <functional>
#include <string>

#include "core/IService.h"

namespace ashvale {

// The login service of the edition.
class IAuthenticationService : public IService {
 public:
  using LoginCallback = std::function<void()>;
  // The vendor name of a local (guest) login: such a login is not bound to an account.
  static constexpr const char* kLocalLoginVendor = "local";

  // Signs in through the partner's account system and runs the action once signed in.
  virtual void Login(LoginCallback onSuccess) = 0;
  // The partner player id stored at login; empty before login.
  virtual std::string PlayerId() const = 0;
  // The vendor of the current login ("local" for a guest); empty before login.
  virtual std::string LoginVendorName() const { return {}; }
  // Whether the player signed in is the one of the last sign-in on this device.
  virtual bool ReturningUser() const { return false; }
  // Forgets the current user.
  virtual void ClearUser() {}
  // Signs out.
  virtual void Logout() {}
  // Whether a later sign-out also deletes the local data.
  virtual void SetDeleteDataOnLogout(bool) {}
};

}  // namespace ashvale
