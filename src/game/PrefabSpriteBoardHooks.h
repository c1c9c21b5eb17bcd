#pragma once

#include <string>
#include <string_view>

namespace ashvale {

// Connects the template pictures of the named-asset lookup to the board: icons are the board's
// in-world icons (placeholders while their art is missing), and a dragon definition's silhouette is
// drawn from its generic base template.
struct PrefabSpriteBoardHooks {
  static void Install();
  // The generic base template of the dragon definition of that name
  // (GenericDragonBasePrefabName); empty for any other name.
  static std::string DragonBasePrefabNameFor(std::string_view definitionName);
};

}  // namespace ashvale
