#pragma once

#include "core/IService.h"

namespace ashvale {

// The game statistics service.
class IGameStatsService : public IService {};

}  // namespace ashvale
