#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

// Registers the templates of the dens screens: the dens UI with the HUD's dens tab, its error and
// confirmation popups, the unlock dialog and the placeholders of the panels and popups not in the
// build yet.
class DensScreens {
 public:
  static void RegisterTemplates(platform::Engine& engine);
};

}  // namespace ashvale
