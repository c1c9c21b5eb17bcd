#pragma once

#include <string>
#include <string_view>

namespace ashvale {

// The hype dialog's built-in texts by language code (not from the term tables), and the
// preference keys and the player segment that decide when it shows.
class HypeConstants {
 public:
  static constexpr const char* HYPE_SEGMENT = "VOROD_USER";
  static constexpr const char* HYPE_POPUP_SHOWN = "hypePopupShown";
  static constexpr const char* HYPE_POPUP_MAX_SHOW_COUNT = "hypePopupMaxShowCount";

  // The text of the code, or the empty text for a code without a row ("zh-TW" has none).
  static std::string GetTitle(std::string_view langCode);
  static std::string GetDesc(std::string_view langCode);
  // The translated "Okay!", whatever the code.
  static std::string GetConfirm(std::string_view langCode);
};

}  // namespace ashvale
