#include "game/GameLoaderLocalization.h"

#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

// Neither language of this edition is written right to left, so no text needs reordering.
std::string GameLoaderLocalization::Get(std::string_view term) {
  return ScriptLocalization::Get(term);
}

}  // namespace ashvale
