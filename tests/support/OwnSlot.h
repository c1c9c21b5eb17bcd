#pragma once

// A manager of the test's own: while it lives the manager's calls reach it (as they reach a game
// context's member), made with the arguments given and gone with the test, also when the test stops
// at a failed assertion; the instance reached before comes back after it. Replaces resetting the
// process instance before and after a test.

#include <utility>

#include "core/ContextSlot.h"

namespace testing_support {

template <class T>
class OwnSlot {
 public:
  template <class... Args>
  explicit OwnSlot(Args&&... arguments)
      : m_instance(std::forward<Args>(arguments)...), m_before(ashvale::ContextSlot<T>::Use(&m_instance)) {}
  ~OwnSlot() { ashvale::ContextSlot<T>::Use(m_before); }
  OwnSlot(const OwnSlot&) = delete;
  OwnSlot& operator=(const OwnSlot&) = delete;

  T& operator*() { return m_instance; }
  T* operator->() { return &m_instance; }

 private:
  T m_instance;
  T* m_before;
};

}  // namespace testing_support
