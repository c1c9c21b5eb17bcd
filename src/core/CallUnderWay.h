#pragma once

#include <atomic>

namespace ashvale {

// Counts a call for as long as its coroutine frame lives: whoever steps frames until the count is
// 0 (the quitting host) leaves no such call suspended for good.
class CallUnderWay {
 public:
  explicit CallUnderWay(std::atomic<int>& count) : m_count(count) { ++m_count; }
  ~CallUnderWay() { --m_count; }
  CallUnderWay(const CallUnderWay&) = delete;
  CallUnderWay& operator=(const CallUnderWay&) = delete;

 private:
  std::atomic<int>& m_count;
};

}  // namespace ashvale
