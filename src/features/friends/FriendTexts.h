#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ashvale {

// Text helpers of the friend screens.
struct FriendTexts {
  // The format with each "{i}" replaced by the i-th value.
  static std::string Format(std::string_view format, std::initializer_list<std::string> values) {
    std::string text(format);
    std::size_t index = 0;
    for (const std::string& value : values) {
      const std::string marker = "{" + std::to_string(index++) + "}";
      for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
        text.replace(at, marker.size(), value);
    }
    return text;
  }
  // Without the white space (spaces, tabs, line ends) at both ends.
  static std::string Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kSpace);
    return std::string(text.substr(first, last - first + 1));
  }
};

}  // namespace ashvale
