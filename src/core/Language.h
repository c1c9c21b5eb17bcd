#pragma once

#include <string_view>

namespace ashvale {

enum class Language { None = 0, DE = 1, EN = 2, ES = 3, FR = 4, IT = 5, PT_BR = 6, RU = 7, TR = 8 };

class LanguageExtensions {
 public:
  // The language's own name ("Deutsch", "Français" ...); None and unknown values give "English".
  static std::string_view GetName(Language language);
  // The game language for the engine's system language name ("German", "Portuguese" ...); every
  // language the game does not offer gives EN.
  static Language ToLanguage(std::string_view systemLanguage);
};

}  // namespace ashvale
