#pragma once

#include <string>
#include <string_view>

namespace ashvale {

class StringExtensions {
 public:
  // The whole text is one or more ASCII letters.
  static bool IsAlpha(std::string_view text);
  // The whole text is one or more ASCII letters or digits.
  static bool IsAlphaNumeric(std::string_view text);
  // The whole text is one or more ASCII letters, digits or "_".
  static bool IsAlphaNumericWithUnderscore(std::string_view text);
  // Standard Base64 (with padding) of the text's UTF-8 bytes.
  static std::string ToBase64(std::string_view text);
  // "+" becomes "-", "/" becomes "_", every "=" is removed.
  static std::string Base64ToUrl(std::string_view base64);
};

}  // namespace ashvale
