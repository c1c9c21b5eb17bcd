#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ashvale {

class MatchObjectDefinition;

// What the game's hooks share when they open the plain dialogs for the board and the save: a term
// read with its category, or with "Script/" or "Dialogs/" in front when it names none; and a
// share of the definition of a board object the board hands over by address.
class GameDialogs {
 public:
  static std::string LocalisedTerm(std::string_view term);
  static std::shared_ptr<const MatchObjectDefinition> Shared(const MatchObjectDefinition* definition);
};

}  // namespace ashvale
