#pragma once

#include "core/IService.h"

namespace ashvale {

// The in-house account service.
class IQVAccountService : public IService {};

}  // namespace ashvale
