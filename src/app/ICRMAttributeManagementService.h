#pragma once

#include "core/IService.h"

namespace ashvale {

// The CRM attribute-management service.
class ICRMAttributeManagementService : public IService {};

}  // namespace ashvale
