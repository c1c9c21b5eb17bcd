#pragma once

#include "core/IService.h"

namespace ashvale {

// Login with the publishing partner's account system.
class IYuvanetAuthService : public IService {};

}  // namespace ashvale
