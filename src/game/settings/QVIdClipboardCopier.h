#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace ashvale {

// Copies the build and the player's ids to the clipboard when the id area is tapped, and says so
// with a green floating text over it. The ids go to the clipboard only.
class QVIdClipboardCopier final : public platform::Component {
 public:
  static constexpr const char* kCopiedTerm = "Script/Settings_HoldtoCopy";

  QVIdClipboardCopier() : platform::Component(platform::Ticks::None) {}

  // The four lines, each ended by a line break; the parent company's id is used only when the id
  // service answers during the request, else "--".
  static std::string BuildText();

  // Bound to a tap on the id area.
  void OnTap();
};

}  // namespace ashvale
