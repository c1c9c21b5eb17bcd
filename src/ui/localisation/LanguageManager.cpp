/*
 * Maps between native language names and codes, and passes language changes on to the localisation
 * runtime. Two settings live side by side: the runtime's current language, which the code queries
 * report, and the term table's lookup language, which SelectStartupLanguage fixes. Initialize
 * prepares both at load, and PlayerSelectedNewLanguage later changes only the first through
 * SetCurrentLangaugeCode.
 */
#include "ui/localisation/LanguageManager.h"

#include <algorithm>

#include "core/GlobalsSceneUtils.h"
#include "core/TermTable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/LocalizationRuntime.h"

namespace ashvale {

using platform::LocalizationRuntime;

// Both lookups scan this table from the top and compare exactly, so names must match byte for byte
// and codes in case and region: "pt" does not find "pt-BR".
const std::array<LanguageManager::LanguageRow, 13> LanguageManager::LocalizedLanguageNameToCode = {{
    {"English", "en"},
    {"Español", "es"},
    {"Deutsch", "de"},
    {"Dutch", "nl"},
    {"Français", "fr"},
    {"Italiano", "it"},
    {"Português", "pt-BR"},
    {"Русский", "ru"},
    {"Türkçe", "tr"},
    {"中文", "zh-CN"},
    {"繁體中文", "zh-TW"},
    {"日本語", "ja"},
    {"한국어", "ko"},
}};

std::string LanguageManager::CurrentLangaugeCode() {
  return LocalizationRuntime::CurrentLanguageCode();
}

void LanguageManager::SetCurrentLangaugeCode(std::string_view code) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) {
    platform::EngineLog::LogError("LanguageManager: the language code cannot be set without a running engine");
    return;
  }
  LocalizationRuntime::SetCurrentLanguageCode(*engine, code);
}

bool LanguageManager::CurrentLanguageIsEnglish() {
  // An exact comparison: a regional code such as "en-GB" would not count as English.
  return CurrentLangaugeCode() == "en";
}

std::string LanguageManager::GetCurrentLanguageName() {
  const std::string code = CurrentLangaugeCode();
  const std::string name = GetLanguageNameFromLanguageCode(code);
  return name.empty() ? code : name;
}

std::string LanguageManager::GetLanguageNameFromLanguageCode(std::string_view code) {
  for (const LanguageRow& row : LocalizedLanguageNameToCode)
    if (row.Code == code) return std::string(row.Name);
  return {};
}

std::string LanguageManager::GetLanguageCodeFromLanguageName(std::string_view name) {
  for (const LanguageRow& row : LocalizedLanguageNameToCode)
    if (row.Name == name) return std::string(row.Code);
  return {};
}

std::string LanguageManager::GetEnglish(std::string_view localizationKey) {
  // "Script/Button_Okay" gives "Button_Okay"; a key that ends in a slash gives an empty text.
  const std::size_t slash = localizationKey.rfind('/');
  return std::string(slash == std::string_view::npos ? localizationKey : localizationKey.substr(slash + 1));
}

std::string LanguageManager::SelectStartupLanguage(platform::Engine& engine) {
  TermTable::EnsureSourcesLoaded();
  std::string selection = LocalizationRuntime::SelectStartupLanguage(engine);
  // This edition looks every term up in Simplified Chinese, whatever language is current.
  TermTable::SetLanguage(LocalizationRuntime::CodeOfLanguage(LocalizationRuntime::kChineseSimplified));
  return selection;
}

void LanguageManager::Initialize(platform::Engine& engine) {
  // Until this mark is set, ScriptLocalization::Get logs an error and returns an empty text.
  LocalizationRuntime::MarkInitialized();
  TermTable::RefreshFromResources();
  const std::string selection = SelectStartupLanguage(engine);
  platform::EngineLog::Log("LanguageManager: " + selection + ": language " + LocalizationRuntime::CurrentLanguage() +
                           " (" + CurrentLangaugeCode() + "), terms looked up in " + TermTable::CurrentLanguage());
}

void LanguageManager::PlayerSelectedNewLanguage(std::string_view chosenLanguageWithLocalizedName) {
  if (chosenLanguageWithLocalizedName == k_defaultLanguageShownInDropdown) return;
  std::string name(chosenLanguageWithLocalizedName);
  // "Deutsch\r" has to become "Deutsch" before the exact lookup can find "de". A placeholder with
  // a carriage return slips past the test above but is then rejected as a name outside the table.
  name.erase(std::remove(name.begin(), name.end(), '\r'), name.end());
  const std::string code = GetLanguageCodeFromLanguageName(name);
  if (code.empty() || code == CurrentLangaugeCode()) return;
  SetCurrentLangaugeCode(code);
  GlobalsSceneUtils::LogEngineMessage("Language changed to: " + name + " (" + code + ")");
}

}  // namespace ashvale
