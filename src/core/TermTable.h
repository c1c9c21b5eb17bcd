#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace ashvale {

// A small stand-in for the localisation runtime's term lookup: the texts of named terms
// ("Script/Time_Abbreviation_Hours") in the current language, read from the resource
// "Localization/terms" (content/Localization/terms.json):
//
//   {"languages": [{"name": "English", "code": "en"}, {"name": "Chinese (PRC)", "code": "zh-CN"}],
//    "terms": {"Script/Time_Hour_Unit": {"en": "{0}h", "zh-CN": "{0}小时"}, ...}}
//
// A language may also be given by its code alone, which is then its name too. The languages with
// their names go to the localisation runtime when a table loads. The first listed language is the
// default. A term without a text in the current language falls
// back to the default language, and a term that is not known at all reads as its own key (with one
// warning per key). The table with its language choice is an instance: the static calls reach the
// one in use (Use), else the one kept for the process, so a test can own a table for its life. The
// translator is the process's. Safe to call from any thread.
class TermTable {
 public:
  static constexpr const char* kResourceKey = "Localization/terms";

  // An empty table (the first lookup through it reads the resources).
  TermTable() = default;
  TermTable(const TermTable&) = delete;
  TermTable& operator=(const TermTable&) = delete;

  // The table the calls reach: the one in use, else the process one (made at the first call and
  // never destroyed).
  static TermTable& Current();
  // Makes the table the one in use (none: the process one again); answers the one before.
  static TermTable* Use(TermTable* table);

  // Replaces the table with the one in the text; on failure the table is unchanged and the reason
  // is written to the error log (the text itself is never logged).
  static bool LoadFromJson(std::string_view jsonText, std::string_view origin);
  // Reads the table from the running engine's resources.
  static bool LoadFromResources();
  // Reads the table again from the running engine's resources when they hold it; a table from
  // elsewhere (a test's text) is kept when they do not. False when nothing was read.
  static bool RefreshFromResources();
  // Reads the resources once when no table is loaded yet (what the first lookup does).
  static void EnsureSourcesLoaded();

  // A language code of the table ("en", "zh-CN"); an unknown code is refused.
  static bool SetLanguage(std::string_view languageCode);
  static std::string CurrentLanguage();

  // The term's text in the current language (loading the table from the resources on first use).
  static std::string Get(std::string_view term);
  // The term's text in the current language (or the default one), none for a term without one;
  // writes nothing to the log.
  static std::optional<std::string> TryGet(std::string_view term);
  // The term's text in the given language code only (no fall-back to the default language); none
  // when the table has no text of the term in that language. Writes nothing to the log.
  static std::optional<std::string> TryGetIn(std::string_view term, std::string_view languageCode);
  // Whether the table holds the term (whatever languages it has texts in).
  static bool Has(std::string_view term);
  // Whether a table is loaded (without trying to load one).
  static bool IsLoaded() {
    TermTable& table = Current();
    std::lock_guard lock(table.m_mutex);
    return table.m_loaded;
  }
  // The text the game's own code shows for a term: through the translator the game installs (the
  // localisation accessors, so that every lookup of the running game goes through them), else Get.
  static std::string Translate(std::string_view term);
  // None goes back to Get.
  static void SetTranslator(std::string (*translator)(std::string_view term));
  // The term's translation (Translate) used as a format with "{0}" for the number. A text that is not a usable format
  // writes an error line and gives the number alone, so a bad translation never breaks a screen.
  static std::string Format(std::string_view term, std::int64_t number);

 private:
  // The term's text in the current language, else the default one (the caller holds the mutex).
  std::optional<std::string> Find(std::string_view term) const;
  // Reads the resources once when no table is loaded yet.
  static void EnsureLoaded();

  std::mutex m_mutex;
  bool m_loaded = false;
  bool m_loadTried = false;
  std::string m_defaultLanguage;
  std::string m_language;
  std::string m_loadedText;  // the text of the loaded table
  std::set<std::string, std::less<>> m_languages;
  // term -> language -> text
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> m_terms;
  std::set<std::string, std::less<>> m_reportedMissing;

  static inline std::atomic<TermTable*> s_inUse = nullptr;
  static inline std::atomic<std::string (*)(std::string_view)> s_translator = nullptr;
};

}  // namespace ashvale
