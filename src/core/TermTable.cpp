#include "core/TermTable.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "core/JsonRecord.h"
#include "core/TextFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/TextNesting.h"
#include "platform/ui/LocalizationRuntime.h"

namespace ashvale {

bool TermTable::LoadFromJson(std::string_view jsonText, std::string_view origin) {
  const std::string where = "Localisation terms \"" + std::string(origin) + "\"";
  nlohmann::json root;
  try {
    root = platform::ParseJson<nlohmann::json>(jsonText);
  } catch (const std::exception& error) {
    platform::EngineLog::LogError(where + " are not valid JSON: " + JsonFailureText(error));
    return false;
  }
  if (!root.is_object() || !root.contains("languages") || !root["languages"].is_array() || root["languages"].empty() ||
      !root.contains("terms") || !root["terms"].is_object()) {
    platform::EngineLog::LogError(where + " need a non-empty \"languages\" list and a \"terms\" object");
    return false;
  }
  // A language is its code, or its name and code ({"name": "English", "code": "en"}); a bare code
  // is also its name.
  std::vector<std::string> languages;
  std::vector<platform::LocalizationRuntime::TableLanguage> named;
  for (const auto& language : root["languages"]) {
    platform::LocalizationRuntime::TableLanguage entry;
    if (language.is_string()) {
      entry.code = entry.name = language.get<std::string>();
    } else if (language.is_object() && language.contains("name") && language["name"].is_string() &&
               language.contains("code") && language["code"].is_string()) {
      entry.name = language["name"].get<std::string>();
      entry.code = language["code"].get<std::string>();
    }
    if (entry.name.empty() || entry.code.empty()) {
      platform::EngineLog::LogError(where + ": every language is a non-empty code or a name and a code");
      return false;
    }
    languages.push_back(entry.code);
    named.push_back(std::move(entry));
  }
  decltype(s_terms) terms;
  for (const auto& [term, texts] : root["terms"].items()) {
    if (!texts.is_object()) {
      platform::EngineLog::LogError(where + ": term \"" + term + "\" is not an object of texts by language");
      return false;
    }
    auto& byLanguage = terms[term];
    for (const auto& [language, text] : texts.items()) {
      if (!text.is_string()) {
        platform::EngineLog::LogError(where + ": term \"" + term + "\", language \"" + language + "\" is not a text");
        return false;
      }
      byLanguage[language] = text.get<std::string>();
    }
  }
  std::lock_guard lock(s_mutex);
  s_terms = std::move(terms);
  s_languages = std::set<std::string, std::less<>>(languages.begin(), languages.end());
  s_defaultLanguage = languages.front();
  if (!s_languages.contains(s_language)) s_language = s_defaultLanguage;
  s_reportedMissing.clear();
  s_loaded = true;
  platform::LocalizationRuntime::SetTableLanguages(std::move(named));
  return true;
}

bool TermTable::LoadFromResources() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return false;
  const auto asset = engine->resources().LoadText(kResourceKey);
  if (!asset) {
    platform::EngineLog::LogError(std::string("Localisation terms not found: ") + kResourceKey);
    return false;
  }
  return LoadFromJson(asset->text, kResourceKey);
}

bool TermTable::RefreshFromResources() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine || !engine->resources().LoadText(kResourceKey)) return false;
  {
    std::lock_guard lock(s_mutex);
    s_loadTried = true;
  }
  return LoadFromResources();
}

void TermTable::EnsureSourcesLoaded() { EnsureLoaded(); }

void TermTable::Reset() {
  std::lock_guard lock(s_mutex);
  s_loaded = false;
  s_loadTried = false;
  s_terms.clear();
  s_languages.clear();
  s_defaultLanguage.clear();
  s_language.clear();
  s_reportedMissing.clear();
  platform::LocalizationRuntime::SetTableLanguages({});
}

void TermTable::EnsureLoaded() {
  {
    std::lock_guard lock(s_mutex);
    if (s_loaded || s_loadTried) return;
    s_loadTried = true;
  }
  LoadFromResources();
}

bool TermTable::SetLanguage(std::string_view languageCode) {
  EnsureLoaded();
  std::lock_guard lock(s_mutex);
  if (!s_languages.contains(languageCode)) return false;
  s_language = std::string(languageCode);
  return true;
}

std::string TermTable::CurrentLanguage() {
  std::lock_guard lock(s_mutex);
  return s_language;
}

std::optional<std::string> TermTable::Find(std::string_view term) {
  const auto entry = s_terms.find(term);
  if (entry == s_terms.end()) return std::nullopt;
  if (auto text = entry->second.find(s_language); text != entry->second.end()) return text->second;
  if (auto text = entry->second.find(s_defaultLanguage); text != entry->second.end()) return text->second;
  return std::nullopt;
}

std::string TermTable::Get(std::string_view term) {
  EnsureLoaded();
  std::lock_guard lock(s_mutex);
  if (auto text = Find(term)) return *text;
  if (s_reportedMissing.emplace(term).second) {
    platform::EngineLog::LogWarning("Missing localisation term: " + std::string(term));
  }
  return std::string(term);
}

std::optional<std::string> TermTable::TryGet(std::string_view term) {
  EnsureLoaded();
  std::lock_guard lock(s_mutex);
  return Find(term);
}

bool TermTable::Has(std::string_view term) {
  EnsureLoaded();
  std::lock_guard lock(s_mutex);
  return s_terms.find(term) != s_terms.end();
}

std::string TermTable::Translate(std::string_view term) {
  const auto translator = s_translator.load();
  return translator ? translator(term) : Get(term);
}

void TermTable::SetTranslator(std::string (*translator)(std::string_view term)) { s_translator = translator; }

std::string TermTable::Format(std::string_view term, std::int64_t number) {
  const std::string format = Translate(term);
  try {
    return TextFormat::Format(format, number);
  } catch (const std::exception& error) {
    platform::EngineLog::LogError("Localised format of \"" + std::string(term) + "\" cannot be used: " + error.what());
    return std::to_string(number);
  }
}

}  // namespace ashvale
