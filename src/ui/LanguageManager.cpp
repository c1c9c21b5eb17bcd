/*
 * Resolves the saved language name to a code and falls back to Simplified Chinese when that code
 * is empty. The term table is given its language separately, so term lookups do not follow the
 * selection made here.
 */
#include "ui/LanguageManager.h"

#include <string>

#include "core/TermTable.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"

namespace ashvale {

void LanguageManager::Initialize(platform::Engine& engine) {
  using platform::LocalizationRuntime;
  LocalizationRuntime::MarkInitialized();
  std::string name = LocalizationRuntime::SavedLanguage(engine);
  std::string code = LocalizationRuntime::CodeOfLanguage(name);
  if (code.empty()) {
    name = LocalizationRuntime::kChineseSimplified;
    code = LocalizationRuntime::CodeOfLanguage(name);
  }
  LocalizationRuntime::SetCurrentLanguage(name, code);
  TermTable::SetLanguage(LocalizationRuntime::CodeOfLanguage(LocalizationRuntime::kChineseSimplified));
}

}  // namespace ashvale
