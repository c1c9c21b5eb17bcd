#pragma once

#include <functional>
#include <string>

#include "app/AccountStatus.h"
#include "core/IService.h"

namespace ashvale {

// Login with the publishing partner's account system.
class IYuvanetAuthService : public IService {
 public:
  using SuccessCallback = std::function<void(AccountStatus status, const std::string& playerId)>;
  using FailureCallback = std::function<void(AccountStatus status, const std::string& error)>;

  // Asks the partner for a login; the answer comes later, on the main thread, through one of the
  // callbacks. The id and token are for partners that sign in with given credentials.
  virtual void Login(const std::string& playerId, const std::string& token, SuccessCallback success,
                     FailureCallback failure) = 0;
  // Signs the current player in to the partner's remote services; nothing waits for it.
  virtual void QVLogin() = 0;
};

}  // namespace ashvale
