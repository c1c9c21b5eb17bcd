#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/engine/Engine.h"

namespace net_test {

// Steps frames of the given length, with a short real pause between them so the transfer thread
// can make progress, until the condition holds or the real-time limit has passed.
inline bool RunFramesUntil(platform::Engine& engine, const std::function<bool()>& condition, double frameDelta = 0.02,
                           std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine.Advance(frameDelta);
  }
  return true;
}

// A few more frames, to show that nothing else arrives.
inline void RunSomeFrames(platform::Engine& engine, int count = 10, double frameDelta = 0.02) {
  for (int i = 0; i < count; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine.Advance(frameDelta);
  }
}

}  // namespace net_test
