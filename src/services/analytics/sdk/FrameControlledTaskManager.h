#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <string>

#include "net/Logger.h"

namespace ashvale {

// A retryable task: true means done.
using FrameControlledTask = std::function<bool()>;

// Named retryable tasks run on frames with growing gaps: a task runs on the first Update after its
// push; each false answer waits 30, 45, 75, 150, 450 and 900 frames, then 3600 frames for good.
// Main thread only.
class FrameControlledTaskManager {
 public:
  static constexpr std::array<std::int64_t, 7> kFrameGaps = {30, 45, 75, 150, 450, 900, 3600};

  FrameControlledTaskManager();

  // An empty name or task raises std::invalid_argument naming "name" or "frameControlledTask".
  void Push(const std::string& name, FrameControlledTask task, bool removeIfExceptionOccurs);
  void Clear();
  // Once per frame: every task, oldest first, counts the frame and runs when due.
  void Update();
  int Count() const { return static_cast<int>(m_taskExecutionWaitingList.size()); }
  bool IsEmpty() const { return m_taskExecutionWaitingList.empty(); }

  template <class... Args>
  void LogAdhocDebug(std::string_view message, const Args&... args) {
    m_logger.Debug(message, args...);
  }

 private:
  struct FrameTaskModel {
    FrameControlledTask task;
    std::string name;
    bool removeIfExceptionOccurs = false;
    int iteratorThresholdTryIndex = -1;  // -1: has not yet answered false
    std::int64_t frameCount = 0;
    bool IsNew() const { return iteratorThresholdTryIndex == -1; }
  };

  Logger& m_logger;
  std::list<FrameTaskModel> m_taskExecutionWaitingList;  // newest first
  std::uint64_t m_clearCount = 0;  // lets Update notice a Clear made by a running task
};

}  // namespace ashvale
