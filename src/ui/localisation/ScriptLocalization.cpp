/*
 * Reads terms from the term table, checking readiness first and fixing right-to-left text last.
 */
#include "ui/localisation/ScriptLocalization.h"

#include "core/TermTable.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/LocalizationRuntime.h"

namespace ashvale {

std::string ScriptLocalization::Get(std::string_view Term) {
  using platform::LocalizationRuntime;
  if (!LocalizationRuntime::IsInitialized()) {
    platform::EngineLog::LogError(kNotReadyError);
    return {};
  }
  std::optional<std::string> text = TermTable::TryGet(Term);
  if (!text) return {};
  // This follows the current language, not the language the term was looked up in.
  if (LocalizationRuntime::IsRightToLeft()) return LocalizationRuntime::FixRightToLeft(*text);
  return std::move(*text);
}

std::string ScriptLocalization::Get(const char* Term) {
  // A string view must not be built from a null pointer; the empty view still passes through the
  // readiness check.
  if (Term == nullptr) return Get(std::string_view());
  return Get(std::string_view(Term));
}

bool ScriptLocalization::Has(std::string_view Term) {
  return !Term.empty() && TermTable::Has(Term);
}

bool ScriptLocalization::Has(const char* Term) {
  return Term != nullptr && Has(std::string_view(Term));
}

}  // namespace ashvale
