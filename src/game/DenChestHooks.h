#pragma once

#include <functional>

namespace ashvale {

// The game root's view of the den chest, which lives in a feature library above the game: its
// load step's start (the event manager and its configuration). Empty: the step only logs that the
// den chest is not in this build.
struct DenChestHooks {
  std::function<void()> init;
};

}  // namespace ashvale
