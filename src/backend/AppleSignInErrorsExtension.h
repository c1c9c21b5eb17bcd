#pragma once

#include <cstdint>

#include "app/IAppleSignInService.h"

namespace ashvale {

// Apple's authorization error codes (1000 to 1004) as the sign-in's own errors, and their texts.
class AppleSignInErrorsExtension {
 public:
  // Another code is Unknown, with a warning.
  static AppleSignInErrors ToInternalError(std::int32_t authorizationErrorCode);
  // A value outside the enumeration has the Unknown text, with a warning.
  static const char* GetDescription(AppleSignInErrors error);
};

}  // namespace ashvale
