/*
 * Declares a single request for the player's id whose outcome comes back through callbacks: the id
 * string on success, an error text on failure.
 */
#pragma once

#include <functional>
#include <string>

#include "core/IService.h"

namespace ashvale {

// The parent company's player-id service.
class IBXIDService : public IService {
 public:
  using SuccessCallback = std::function<void(const std::string& bxid)>;
  using FailCallback = std::function<void(const std::string& error)>;
  virtual void GetBXID(SuccessCallback onSuccess, FailCallback onFail) = 0;
};

}  // namespace ashvale
