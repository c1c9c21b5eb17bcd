#pragma once

#include <functional>
#include <string>

#include "core/IService.h"

namespace ashvale {

// The login service of the edition.
class IAuthenticationService : public IService {
 public:
  using LoginCallback = std::function<void()>;
  // Signs in through the partner's account system and runs the action on success.
  virtual void Login(LoginCallback onSuccess) = 0;
  // The partner player id stored at login; empty before login.
  virtual std::string PlayerId() const = 0;
};

}  // namespace ashvale
