#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/web/WebTransfer.h"

namespace net_test {

// Steps frames of the given length, with a short real pause between them so the transfer thread
// can make progress, until the condition holds or the real-time limit (generous for a loaded
// machine) has passed.
inline bool RunFramesUntil(platform::Engine& engine, const std::function<bool()>& condition, double frameDelta = 0.02,
                           std::chrono::milliseconds limit = std::chrono::milliseconds(60000)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // A request handed over in the last two seconds is answered before game time moves on, so a
    // loaded machine does not time it out in frames; one that takes longer (a stalled server) lets
    // the frames go on.
    while (platform::WebWorker::Get().HasTransferSubmittedSince(std::chrono::steady_clock::now() -
                                                                 std::chrono::seconds(2)))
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

// Texts recorded by the server's threads and read by the test's.
class LockedTexts {
 public:
  void Add(std::string text) {
    std::lock_guard lock(m_mutex);
    m_items.push_back(std::move(text));
  }
  std::vector<std::string> Items() const {
    std::lock_guard lock(m_mutex);
    return m_items;
  }
  void Set(std::size_t index, std::string text) {
    std::lock_guard lock(m_mutex);
    if (m_items.size() <= index) m_items.resize(index + 1);
    m_items[index] = std::move(text);
  }
  std::string At(std::size_t index) const {
    std::lock_guard lock(m_mutex);
    return index < m_items.size() ? m_items[index] : std::string();
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<std::string> m_items;
};

}  // namespace net_test
