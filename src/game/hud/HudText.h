#pragma once

#include <string>
#include <string_view>

#include "platform/ui/LocalizationRuntime.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

// The HUD's text of a term: its translation, or the term itself while the localisation is not up or
// has no such term (so a missing text shows what is missing instead of nothing).
inline std::string HudText(std::string_view term) {
  if (!platform::LocalizationRuntime::IsInitialized() || !ScriptLocalization::Has(term)) return std::string(term);
  return ScriptLocalization::Get(term);
}

}  // namespace ashvale
