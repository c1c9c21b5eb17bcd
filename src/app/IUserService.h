#pragma once

#include <string>

#include "core/IService.h"

namespace ashvale {

// The in-house user id of the player.
class IUserService : public IService {
 public:
  // Generated and kept on the first request; the same text afterwards.
  virtual std::string GetUserId() = 0;
  // True when this start found no stored user id.
  virtual bool IsFirstInstall() const = 0;
};

}  // namespace ashvale
