#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;

// The state of the localisation runtime that the game drives: the saved language preference (a
// language name kept in the engine preferences across starts), the languages of the term tables
// (name and code, handed over by the game's term table when it loads), the current language name
// and code, the ready flag that allows term lookups, the right-to-left flag and the start-up
// language record. The term texts themselves are the game's term table. The state is an instance:
// the static calls reach the one in use (Use), else the one kept for the process, so a test can own
// a runtime for its life. Safe to call from any thread.
class LocalizationRuntime {
 public:
  // A runtime with no language, not ready, no table languages and no start-up record.
  LocalizationRuntime() = default;
  LocalizationRuntime(const LocalizationRuntime&) = delete;
  LocalizationRuntime& operator=(const LocalizationRuntime&) = delete;

  // The runtime the calls reach: the one in use, else the process one (made at the first call and
  // never destroyed).
  static LocalizationRuntime& Current();
  // Makes the runtime the one in use (none: the process one again); answers the one before.
  static LocalizationRuntime* Use(LocalizationRuntime* runtime);

  // One language of the term tables.
  struct TableLanguage {
    std::string name;
    std::string code;
  };
  // Whether setting a language stores its name as the saved preference.
  enum class Remember { No, Yes };
  // What the start-up selection chose, and from what: the type ("chose_saved", "chose_system",
  // "fallback"), the saved and the system language names and the language made current.
  struct StartupRecord {
    std::string type;
    std::string savedLanguage;
    std::string systemLanguage;
    std::string supportedLanguage;
  };

  static constexpr const char* kReportNotReadyError = "[LocalizationManager] Tried to send analytics before we were ready!";
  static constexpr const char* kReportAgainError = "[LocalizationManager] Tried to send selected langauge analytics again!";

  // Engine preference holding the saved language name.
  static constexpr const char* kSavedLanguagePreference = "Localization.SavedLanguage";
  static constexpr const char* kChineseSimplified = "Chinese (PRC)";
  static constexpr const char* kEnglish = "English";

  // Stores the language name as the saved preference and writes the preferences through.
  static void SetSavedLanguage(Engine& engine, std::string_view languageName);
  // The saved language name; empty when none is stored.
  static std::string SavedLanguage(Engine& engine);

  // The languages of the loaded term tables, in table order (none before a table is loaded).
  static void SetTableLanguages(std::vector<TableLanguage> languages);
  static std::vector<TableLanguage> TableLanguages();
  // The code of a table language by its name; empty when the tables have no such language.
  static std::string CodeOfLanguage(std::string_view languageName);
  // The name of the first table language with that code; empty when there is none.
  static std::string LanguageOfCode(std::string_view languageCode);
  // The table language of that name, else the first whose name without its region part (" (...)")
  // is the name's without its region; none when there is no such language.
  static std::optional<TableLanguage> FindTableLanguage(std::string_view languageName);

  // Sets the current name and code (and the right-to-left flag); with Remember::Yes the name also
  // becomes the saved language.
  static void SetCurrentLanguage(Engine& engine, std::string_view languageName, std::string_view languageCode,
                                 Remember remember);
  // Sets the current name and code without touching the saved preference.
  static void SetCurrentLanguage(std::string_view languageName, std::string_view languageCode);
  // Makes the table language of that code current, remembered; false (nothing changes) when the
  // code is the current one or the tables have no language with it.
  static bool SetCurrentLanguageCode(Engine& engine, std::string_view languageCode);

  // The start-up selection: the saved language when the tables have it ("chose_saved",
  // remembered), else the tables' language for the device's system language ("chose_system", not
  // remembered), else English ("fallback", remembered). Records what it chose for the report and
  // gives its type.
  static std::string SelectStartupLanguage(Engine& engine);
  // The device's system language name as the selection reads it ("ChineseSimplified" reads as
  // "Chinese (Simplified)", "ChineseTraditional" as "Chinese (Traditional)").
  static std::string SystemLanguageName(std::string_view systemLanguage);
  // The record of the start-up selection, once: before any selection it writes kReportNotReadyError,
  // after it was taken kReportAgainError, and gives none.
  static std::optional<StartupRecord> TakeStartupReport();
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

 private:
  struct State {
    std::mutex mutex;
    std::string language;
    std::string code;
    bool rightToLeft = false;
    bool initialized = false;
    std::vector<TableLanguage> tableLanguages;
    std::optional<StartupRecord> startup;
    bool startupReported = false;
  };
  static void SetCurrentLocked(State& state, std::string_view languageName, std::string_view languageCode);
  static State& TheState();

  State m_state;
  static inline std::atomic<LocalizationRuntime*> s_inUse = nullptr;
};

}  // namespace platform
