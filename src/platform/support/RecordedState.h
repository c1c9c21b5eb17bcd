#pragma once

#include <mutex>

namespace platform {

// The process-wide record of a stand-in SDK and the lock that guards it. A stand-in derives from
// RecordedState<ItsRecord> and reads or changes State() only while holding Mutex(); Reset() puts
// the record back to its defaults (between tests).
template <class Record>
class RecordedState {
 public:
  static void Reset() {
    std::lock_guard lock(Mutex());
    State() = Record{};
  }

 protected:
  static Record& State() {
    static Record record;
    return record;
  }
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
};

}  // namespace platform
