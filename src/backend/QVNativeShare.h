#pragma once

#include <string>

namespace ashvale {

// The system share sheet, through which the player invites friends.
class QVNativeShare {
 public:
  // Opens the share sheet with the text (no chooser title).
  static void Share(const std::string& text);
};

}  // namespace ashvale
