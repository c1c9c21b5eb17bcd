/*
 * Translates between the Language enum and text in both directions through two fixed mappings,
 * each falling back to English.
 */
#include "core/Language.h"

namespace ashvale {

std::string_view LanguageExtensions::GetName(Language language) {
  // With no default label, compilers can warn when a new enumerator lacks a name; None and
  // out-of-range values reach the final return.
  switch (language) {
    case Language::DE:
      return "Deutsch";
    case Language::EN:
      return "English";
    case Language::ES:
      return "Español";
    case Language::FR:
      return "Français";
    case Language::IT:
      return "Italiano";
    case Language::PT_BR:
      return "Português (BR)";
    case Language::RU:
      return "русский язык";
    case Language::TR:
      return "Türkçe";
    case Language::None:
      break;
  }
  return "English";
}

Language LanguageExtensions::ToLanguage(std::string_view systemLanguage) {
  struct Entry {
    std::string_view system;
    Language language;
  };
  static constexpr Entry kEntries[] = {
      {"English", Language::EN},       {"German", Language::DE},  {"French", Language::FR},  {"Italian", Language::IT},
      {"Portuguese", Language::PT_BR}, {"Russian", Language::RU}, {"Spanish", Language::ES}, {"Turkish", Language::TR},
  };
  // The match is exact and case-sensitive: "German" gives DE, but "german" ends at EN.
  for (const auto& entry : kEntries) {
    if (entry.system == systemLanguage) return entry.language;
  }
  return Language::EN;
}

}  // namespace ashvale
