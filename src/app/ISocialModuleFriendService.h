#pragma once

#include "core/IService.h"

namespace ashvale {

// The friends service over the game-server session.
class ISocialModuleFriendService : public IService {};

}  // namespace ashvale
