#pragma once

#include "core/IService.h"

namespace ashvale {

// The cloud service over the game-server session.
class ICloudService : public IService {};

}  // namespace ashvale
