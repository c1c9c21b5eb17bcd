#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "core/TextFormat.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

// Text helpers of the friend screens.
struct FriendTexts {
  // The composite format with the values in order; a translation that does not format is shown as
  // it stands, with a warning.
  static std::string Format(std::string_view format, std::initializer_list<std::string> values) {
    const std::vector<FormatArg> args(values.begin(), values.end());
    try {
      return TextFormat::Format(format, std::span<const FormatArg>(args));
    } catch (const FormatError& error) {
      platform::EngineLog::LogWarning(std::string("Friends: the text \"") + std::string(format) +
                                      "\" does not format: " + error.what());
      return std::string(format);
    }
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
