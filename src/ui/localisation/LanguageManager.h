#pragma once

#include <array>
#include <string>
#include <string_view>

namespace platform {
class Engine;
}

namespace ashvale {

// The languages a player can choose, by native name and code, and the current language code of the
// localisation runtime. Terms are looked up in "Chinese (PRC)" in this edition whatever code is
// current; the code is what the code-dependent parts (togglers, settings label, analytics) follow.
// Main thread.
class LanguageManager {
 public:
  struct LanguageRow {
    std::string_view Name;
    std::string_view Code;
  };
  // The selectable languages in the order lists show them.
  static const std::array<LanguageRow, 13> LocalizedLanguageNameToCode;
  // The placeholder entry of a language drop-down: no choice.
  static constexpr std::string_view k_defaultLanguageShownInDropdown = "...";

  // The runtime's current language code.
  static std::string CurrentLangaugeCode();
  // Makes the runtime's table language of that code current (remembered); nothing when the code is
  // the current one or the tables have no language with it.
  static void SetCurrentLangaugeCode(std::string_view code);
  static bool CurrentLanguageIsEnglish();
  // The native name of the current code; the bare code when no row has it.
  static std::string GetCurrentLanguageName();
  // The native name of the first row with the code; empty for a code outside the table.
  static std::string GetLanguageNameFromLanguageCode(std::string_view code);
  // The code of a native name; empty for a name outside the table.
  static std::string GetLanguageCodeFromLanguageName(std::string_view name);
  // The part of the key after its last "/" (the whole key without one).
  static std::string GetEnglish(std::string_view localizationKey);

  // The language set-up of the load: marks the runtime ready for term lookups, refreshes the term
  // sources, runs the start-up selection and keeps lookups in "Chinese (PRC)".
  static void Initialize(platform::Engine& engine);
  // The runtime's start-up selection (the loader scene runs it as it starts, the set-up again),
  // with the term sources loaded first so their languages are known, and lookups kept in
  // "Chinese (PRC)"; gives the selection's type.
  static std::string SelectStartupLanguage(platform::Engine& engine);

  // Applies a choice given by native name: "..." changes nothing, carriage returns are removed, a
  // name outside the table or the current language changes nothing.
  static void PlayerSelectedNewLanguage(std::string_view chosenLanguageWithLocalizedName);
};

}  // namespace ashvale
