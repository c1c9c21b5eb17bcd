#pragma once

#include <atomic>

namespace ashvale {

// Counts a call of the save facade for as long as its coroutine frame lives.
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
