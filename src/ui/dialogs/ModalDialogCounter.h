#pragma once

#include <cstddef>
#include <unordered_set>

#include "platform/engine/Component.h"

namespace ashvale {

// Carried by every dialog object: while it is enabled the dialog counts as on screen. The count is
// the set of enabled counters, so a disable after Clear, or a second disable, never takes it below
// zero or away from another dialog. Main thread only.
class ModalDialogCounter final : public platform::Component {
 public:
  ModalDialogCounter() : platform::Component(platform::Ticks::None) {}

  static bool AreAnyPopupsShowing() { return !s_enabled.empty(); }
  static std::size_t Count() { return s_enabled.size(); }
  // Forgets every counted dialog (everything is being closed at once).
  static void Clear() { s_enabled.clear(); }

 protected:
  void OnEnable() override { s_enabled.insert(this); }
  void OnDisable() override { s_enabled.erase(this); }
  void OnDestroy() override { s_enabled.erase(this); }

 private:
  static inline std::unordered_set<const ModalDialogCounter*> s_enabled;
};

}  // namespace ashvale
