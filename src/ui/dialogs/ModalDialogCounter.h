#pragma once

#include <cstddef>
#include <unordered_set>

#include "platform/engine/Component.h"
#include "ui/dialogs/PopupQueue.h"

namespace ashvale {

// Carried by every dialog object: while it is enabled the dialog counts as on screen. The count is
// the set of enabled counters kept by the popup queue in use, so a disable after Clear, or a second
// disable, never takes it below zero or away from another dialog. Main thread only.
class ModalDialogCounter final : public platform::Component {
 public:
  ModalDialogCounter() : platform::Component(platform::Ticks::None) {}

  static bool AreAnyPopupsShowing() { return !Enabled().empty(); }
  static std::size_t Count() { return Enabled().size(); }
  // Forgets every counted dialog (everything is being closed at once).
  static void Clear() { Enabled().clear(); }

 protected:
  void OnEnable() override { Enabled().insert(this); }
  void OnDisable() override { Enabled().erase(this); }
  void OnDestroy() override { Enabled().erase(this); }

 private:
  static std::unordered_set<const ModalDialogCounter*>& Enabled() { return PopupQueue::Current().openDialogs; }
};

}  // namespace ashvale
