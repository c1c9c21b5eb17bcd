#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace platform::rich_text {

// Walks a rich text: each shown byte goes to onText, the inside of each tag (without its angle
// brackets) to onTag. A tag is "<" + a letter, '/' or '#' + anything but angle brackets + ">"; other
// brackets are text. What stands between "<noparse>" and "</noparse>" is shown as it is.
template <class OnText, class OnTag>
void WalkRichText(std::string_view text, OnText&& onText, OnTag&& onTag) {
  static constexpr std::string_view kNoParse = "<noparse>";
  static constexpr std::string_view kNoParseEnd = "</noparse>";
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, kNoParse.size()) == kNoParse) {
      // Shown as it is up to the closing tag (or the end).
      const std::size_t begin = i + kNoParse.size();
      const std::size_t end = std::min(text.find(kNoParseEnd, begin), text.size());
      for (std::size_t at = begin; at < end; ++at) onText(text[at]);
      i = end == text.size() ? end : end + kNoParseEnd.size() - 1;
      continue;
    }
    if (text[i] == '<') {
      const std::size_t close = text.find('>', i + 1);
      const std::size_t reopen = text.find('<', i + 1);
      const char first = i + 1 < text.size() ? text[i + 1] : '\0';
      const bool starts =
          (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '/' || first == '#';
      if (starts && close != std::string_view::npos && (reopen == std::string_view::npos || reopen > close)) {
        onTag(text.substr(i + 1, close - i - 1));
        i = close;
        continue;
      }
    }
    onText(text[i]);
  }
}

// A character's first byte (not a UTF-8 continuation byte).
inline bool StartsCharacter(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

}  // namespace platform::rich_text
