#include "platform/ui/LocalizationRuntime.h"

#include "platform/engine/Engine.h"

namespace platform {

LocalizationRuntime::State& LocalizationRuntime::TheState() {
  static State state;
  return state;
}

void LocalizationRuntime::SetSavedLanguage(Engine& engine, std::string_view languageName) {
  engine.preferences().SetString(kSavedLanguagePreference, std::string(languageName));
  engine.preferences().Save();
}

std::string LocalizationRuntime::SavedLanguage(Engine& engine) {
  return engine.preferences().GetString(kSavedLanguagePreference);
}

std::string LocalizationRuntime::CodeOfLanguage(std::string_view languageName) {
  if (languageName == kChineseSimplified) return "zh-CN";
  if (languageName == kEnglish) return "en";
  return {};
}

void LocalizationRuntime::SetCurrentLanguage(std::string_view languageName, std::string_view languageCode) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.language = languageName;
  state.code = languageCode;
}

std::string LocalizationRuntime::CurrentLanguage() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.language;
}

std::string LocalizationRuntime::CurrentLanguageCode() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.code;
}

bool LocalizationRuntime::IsRightToLeft() {
  const std::string code = CurrentLanguageCode();
  const std::string_view base = std::string_view(code).substr(0, code.find('-'));
  return base == "ar" || base == "he" || base == "fa" || base == "ur";
}

void LocalizationRuntime::MarkInitialized() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.initialized = true;
}

bool LocalizationRuntime::IsInitialized() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.initialized;
}

void LocalizationRuntime::Reset() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.language.clear();
  state.code.clear();
  state.initialized = false;
}

}  // namespace platform
