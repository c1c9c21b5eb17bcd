#pragma once

#include "core/IService.h"

namespace ashvale {

// The CRM assignment service.
class ICRMAssignmentService : public IService {};

}  // namespace ashvale
