#pragma once

#include <chrono>

#include "platform/async/Task.h"

namespace ashvale {

// Completes on the main thread once the time has passed, polled once per frame; at once where no
// main-thread dispatcher runs.
platform::Task<void> WaitRealTime(std::chrono::milliseconds delay);

}  // namespace ashvale
