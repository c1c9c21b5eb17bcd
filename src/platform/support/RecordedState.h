#pragma once

#include <mutex>

namespace platform {

// The record of a stand-in SDK and the lock that guards it. A stand-in derives from
// RecordedState<ItsRecord> and reads or changes State() only while holding Mutex(). State() is the
// record of the latest Own alive, else the process one.
template <class Record>
class RecordedState {
 public:
  // A record of its owner's (a test's, a run's), at its defaults: while it lives the stand-in's
  // calls read and change it; the record in use before it answers again after it. Made and let go
  // in the reverse order of their making.
  class Own {
   public:
    Own() {
      std::lock_guard lock(Mutex());
      m_previous = InUse();
      InUse() = &m_record;
    }
    ~Own() {
      std::lock_guard lock(Mutex());
      if (InUse() == &m_record) InUse() = m_previous;
    }
    Own(const Own&) = delete;
    Own& operator=(const Own&) = delete;

   private:
    Record m_record;
    Record* m_previous = nullptr;
  };

 protected:
  static Record& State() {
    if (Record* own = InUse()) return *own;
    static auto* process = new Record();
    return *process;
  }
  static std::mutex& Mutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
  }

 private:
  static Record*& InUse() {
    static Record* inUse = nullptr;
    return inUse;
  }
};

}  // namespace platform
