#pragma once

namespace ashvale {

// The count of open dialogs. A dialog counts itself in when it is created and out when it is
// destroyed. Main thread only.
class ModalDialogCounter {
 public:
  static bool AreAnyPopupsShowing() { return s_count > 0; }
  static int Count() { return s_count; }
  static void Increment() { ++s_count; }
  // Never below 0.
  static void Decrement() {
    if (s_count > 0) --s_count;
  }
  static void Reset() { s_count = 0; }

 private:
  static inline int s_count = 0;
};

}  // namespace ashvale
