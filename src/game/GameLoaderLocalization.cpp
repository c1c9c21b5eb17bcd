#include "game/GameLoaderLocalization.h"

#include <optional>

#include "core/TermTable.h"
#include "platform/ui/LocalizationRuntime.h"

namespace ashvale {

// The loader scene shows its texts before the load's language set-up has run, so they are read from
// the runtime's term tables directly rather than through the term accessors that wait for it.
std::string GameLoaderLocalization::Get(std::string_view term) {
  std::optional<std::string> text = TermTable::TryGet(term);
  if (!text) return {};
  if (platform::LocalizationRuntime::IsRightToLeft()) return platform::LocalizationRuntime::FixRightToLeft(*text);
  return std::move(*text);
}

}  // namespace ashvale
