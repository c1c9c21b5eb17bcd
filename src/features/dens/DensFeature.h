#pragma once

#include "features/dens/DensGroupServiceSource.h"
#include "features/friends/ProfanityFilter.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The dens screens' place in the game: the UI shell's and the game's dens calls (make the dens UI,
// refresh its HUD tab, its tip container, the back key while it is open), the den castle's toggle,
// the den service's start at sign-in, and the screens' templates.
class DensFeature {
 public:
  static void Install();
  // The screens and the den castle, each made with the den service and the filter connection the
  // sources answer then.
  static void RegisterTemplates(platform::Engine& engine, DensGroupServiceSource groups, ProfanityFilterSource filter);
};

}  // namespace ashvale
