#pragma once

namespace ashvale {

// The game's game-system and analytics-module classes, registered with the class registry in one
// place. A class registers itself from its own source file, but a static library leaves out a file
// that nothing references, so the host would miss it; this list references every one. Each
// feature adds its systems here. Registering again changes nothing.
class GameSystemRegistrations {
 public:
  static void RegisterAll();
};

}  // namespace ashvale
