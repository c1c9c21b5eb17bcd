#include "game/GameDialogs.h"

#include "board/data/MatchObjectDefinition.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

std::string GameDialogs::LocalisedTerm(std::string_view term) {
  if (term.find('/') == std::string_view::npos) {
    for (const char* category : {"Script/", "Dialogs/"}) {
      const std::string key = category + std::string(term);
      if (ScriptLocalization::Has(key)) return ScriptLocalization::Get(key);
    }
  }
  return ScriptLocalization::Get(term);
}

std::shared_ptr<const MatchObjectDefinition> GameDialogs::Shared(const MatchObjectDefinition* definition) {
  if (!definition) return nullptr;
  // Definitions live in shared pointers (the table's, or a placeholder's own): the dialog keeps a
  // share, so it can still read the definition once the object that handed it over is gone. One
  // that no pointer owns is not shown.
  return definition->weak_from_this().lock();
}

}  // namespace ashvale
