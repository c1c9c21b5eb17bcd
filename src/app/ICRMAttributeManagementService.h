#pragma once

#include <string>

#include "core/IService.h"

namespace ashvale {

// The CRM attribute-management service: named text attributes of the player.
class ICRMAttributeManagementService : public IService {
 public:
  virtual void SetAttribute(const std::string& key, const std::string& value) = 0;
};

}  // namespace ashvale
