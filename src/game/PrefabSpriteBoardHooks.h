#pragma once

#include <string>
#include <string_view>

#include "game/PlayedBoard.h"

namespace ashvale {

// Connects the template pictures of the named-asset lookup to the board: icons are the board's
// in-world icons (placeholders while their art is missing), and a dragon definition's silhouette is
// drawn from its generic base template.
struct PrefabSpriteBoardHooks {
  // Icons are made where the board the game plays makes its objects.
  static void Install(PlayedBoard board);
  // The generic base template of the dragon definition of that name
  // (GenericDragonBasePrefabName); empty for any other name.
  static std::string DragonBasePrefabNameFor(std::string_view definitionName);
};

}  // namespace ashvale
