#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ashvale {

// Plain-text copy to and from the Android clipboard through the Java bridge.
class Clipboard {
 public:
  // Sets a plain-text clip with an empty label as the primary clip; false (with an error line) when
  // the clipboard cannot be reached.
  static bool SetText(const std::string& text);
  // The primary clip's first item as text; none for an empty clipboard, and none with an error line
  // when it cannot be read or its item holds no text.
  static std::optional<std::string> GetText();
  // "[Clipboard] " + message to the information log.
  static void Log(std::string_view message);
};

}  // namespace ashvale
