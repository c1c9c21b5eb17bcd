/*
 * Looks terms up in TermTable, passing the key on unchanged.
 */
#include "ui/ScriptLocalization.h"

#include "core/TermTable.h"

namespace ashvale {

std::string ScriptLocalization::Get(std::string_view term) {
  return TermTable::Get(term);
}

}  // namespace ashvale
