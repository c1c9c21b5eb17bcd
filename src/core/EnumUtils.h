#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/EnumMember.h"

namespace ashvale {

// An enumeration opts in to EnumUtils with a free function next to it, found by
// argument-dependent lookup and listing its members in declaration order:
//   constexpr auto EnumMembers(Platform) {
//     return std::array{EnumMember<Platform>{"Android", Platform::Android}, ...};
//   }
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumMembers(E{});
};

enum class LetterCase { AsDeclared, Lower };

class EnumUtils {
 public:
  // None for an absent value; else the member's name (lower-cased when asked), or the decimal
  // number for a value that names no member.
  template <NamedEnum E>
  static std::optional<std::string> ToString(std::optional<E> value, LetterCase letterCase = LetterCase::AsDeclared) {
    if (!value) return std::nullopt;
    std::string text;
    for (const auto& member : EnumMembers(E{})) {
      if (member.value == *value) {
        text = member.name;
        break;
      }
    }
    if (text.empty()) text = std::to_string(static_cast<std::underlying_type_t<E>>(*value));
    if (letterCase == LetterCase::Lower) {
      std::transform(text.begin(), text.end(), text.begin(), [](char c) { return AsciiLower(c); });
    }
    return text;
  }

  // The member of that name, ignoring ASCII case and surrounding blanks; none when no member has it.
  template <NamedEnum E>
  static std::optional<E> Parse(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    for (const auto& member : EnumMembers(E{})) {
      if (member.name.size() == text.size() &&
          std::equal(text.begin(), text.end(), member.name.begin(),
                     [](char a, char b) { return AsciiLower(a) == AsciiLower(b); })) {
        return member.value;
      }
    }
    return std::nullopt;
  }

 private:
  static char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
};

}  // namespace ashvale
