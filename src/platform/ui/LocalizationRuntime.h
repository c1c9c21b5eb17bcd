#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace platform {

class Engine;

// The state of the localisation runtime that the game drives: the saved language preference (a
// language name kept in the engine preferences across starts), the current language name and code,
// the ready flag that allows term lookups and the right-to-left flag. The term texts themselves are
// the game's term table. Safe to call from any thread.
class LocalizationRuntime {
 public:
  // Engine preference holding the saved language name.
  static constexpr const char* kSavedLanguagePreference = "Localization.SavedLanguage";
  static constexpr const char* kChineseSimplified = "Chinese (PRC)";
  static constexpr const char* kEnglish = "English";

  // Stores the language name as the saved preference and writes the preferences through.
  static void SetSavedLanguage(Engine& engine, std::string_view languageName);
  // The saved language name; empty when none is stored.
  static std::string SavedLanguage(Engine& engine);

  // The code of a language name the runtime knows ("Chinese (PRC)" -> "zh-CN", "English" -> "en");
  // empty for any other name.
  static std::string CodeOfLanguage(std::string_view languageName);

  static void SetCurrentLanguage(std::string_view languageName, std::string_view languageCode);
  static std::string CurrentLanguage();
  static std::string CurrentLanguageCode();
  // True while the current language code is one of the right-to-left codes below; recomputed when
  // the current language is set.
  static bool IsRightToLeft();
  static bool IsRightToLeftCode(std::string_view languageCode);
  // The text in display order for a right-to-left line: the code points of each line in reverse
  // (digits too; no line breaking). Bytes that are not UTF-8 are kept as single units.
  static std::string FixRightToLeft(std::string_view text);

  static void MarkInitialized();
  static bool IsInitialized();
  // Forgets the current language and the ready flag (tests).
  static void Reset();

 private:
  struct State {
    std::mutex mutex;
    std::string language;
    std::string code;
    bool rightToLeft = false;
    bool initialized = false;
  };
  static State& TheState();
};

}  // namespace platform
