#pragma once

#include "core/IService.h"

namespace ashvale {

// The CRM service.
class ICRMService : public IService {
 public:
  // Whether the server's user attributes are used.
  virtual void SetUserAttributesEnabled(bool enabled) = 0;
};

}  // namespace ashvale
