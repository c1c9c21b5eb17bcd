#pragma once

#include <chrono>

#include "platform/async/Task.h"

namespace ashvale {

// Completes on the main thread once the time has passed on the game's clock (the engine's real time:
// the fixed step's in a fixed-step run, the wall clock's in a real-time one), polled once per frame;
// at once where no main-thread dispatcher runs.
platform::Task<void> WaitRealTime(std::chrono::milliseconds delay);

}  // namespace ashvale
