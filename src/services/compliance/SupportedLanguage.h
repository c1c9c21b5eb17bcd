#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace ashvale {

class Translator;

// The languages the compliance dialogs have a table for; the values are the engine's
// system-language codes.
enum class SupportedLanguage : std::int32_t {
  EN = 10,
  DE = 15,
  ES = 34,
  FR = 14,
  IT = 21,
  CH = 40,
  JP = 22,
  KR = 23,
  RU = 30,
  CH_TW = 41,
};

// The member's name ("CH_TW").
const char* SupportedLanguageName(SupportedLanguage language);

class SupportedLanguagePrototype {
 public:
  // A new table of the language; none for a value outside the enumeration.
  static std::unique_ptr<Translator> CreateTranslator(SupportedLanguage language);
  static std::vector<std::int32_t> ToIntArray();
};

}  // namespace ashvale
