#pragma once

#include <chrono>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace platform {

// The running engine's clocks, for code that waits or stamps outside a component: in a fixed-step
// run they move by the step, so a wait counted on them lasts the same game time however fast the
// frames run; in a real-time run they follow the wall clock. Without a running engine: the steady
// and the system clock.
double EngineRealtimeNow();  // seconds of real time since start-up
double EngineUtcNow();       // the device clock, Unix seconds

// Completes on the main thread once `delay` has passed on EngineRealtimeNow(), polled once a frame;
// at once where no main-thread dispatcher runs. A cancellation request ends it with
// OperationCanceledException carrying `canceledText`.
Task<void> WaitEngineRealtime(std::chrono::milliseconds delay, CancellationToken canceller = {},
                              const char* canceledText = "the wait was canceled");

}  // namespace platform
