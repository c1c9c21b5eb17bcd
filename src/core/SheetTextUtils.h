#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ashvale {

// Text rules of the data-sheet format and its cell conversions. Texts are UTF-8; positions that the
// format counts in characters are counted in UTF-16 code units, so a character outside the basic
// plane counts twice (it is never split).
class SheetTextUtils {
 public:
  // Trimming as the sheets were authored: every Unicode white-space character (tab to carriage
  // return, space, U+0085, U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
  static std::string_view Trim(std::string_view text);
  static std::string_view TrimEnd(std::string_view text);

  // The parts between the separators, empty parts kept; at least one part.
  static std::vector<std::string_view> Split(std::string_view text, char separator);

  // Byte offset just after the first `units` UTF-16 code units of the text, or nullopt when the text
  // is shorter than that.
  static std::optional<std::size_t> OffsetOfUnits(std::string_view text, std::size_t units);

  // A decimal 32-bit integer: optional white space (tab to carriage return, space), an optional sign,
  // ASCII digits, optional white space; nothing else, within the 32-bit range.
  static std::optional<std::int32_t> ParseInt32(std::string_view text);
  // A decimal float: white space, an optional sign, digits with an optional '.' and fraction (or a
  // fraction alone), an optional exponent, white space. Values beyond the float range do not parse.
  static std::optional<float> ParseFloat(std::string_view text);
};

}  // namespace ashvale
