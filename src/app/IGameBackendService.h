#pragma once

#include "core/IService.h"

namespace ashvale {

// The older game-backend service.
class IGameBackendService : public IService {};

}  // namespace ashvale
