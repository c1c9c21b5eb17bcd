#pragma once

#include "features/dens/DensGroupServiceSource.h"
#include "features/friends/ProfanityFilter.h"

namespace platform {
class Engine;
}

namespace ashvale {

// Registers the templates of the dens screens: the dens UI with the HUD's dens tab, its error and
// confirmation popups, the unlock dialog and the placeholders of the panels and popups not in the
// build yet. The dens UI and its pips are made with the den service groups answers; the panels that
// check text (create, chat, message of the day) with the filter connection filter answers.
class DensScreens {
 public:
  static void RegisterTemplates(platform::Engine& engine, DensGroupServiceSource groups, ProfanityFilterSource filter);
};

}  // namespace ashvale
