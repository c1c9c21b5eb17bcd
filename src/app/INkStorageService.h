#pragma once

#include "core/IService.h"

namespace ashvale {

// The remote storage service of the game server.
class INkStorageService : public IService {};

}  // namespace ashvale
