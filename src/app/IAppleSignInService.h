#pragma once

#include "core/IService.h"

namespace ashvale {

// Sign in with Apple.
class IAppleSignInService : public IService {
 public:
  // Creates the sign-in manager and sets up its callbacks where the platform supports it.
  virtual void Initialize() = 0;
};

}  // namespace ashvale
