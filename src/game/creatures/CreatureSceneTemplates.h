#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

// The shared scene templates of dragons ("Dragon_Generic_<n>_Root", n = 1 to 4): a scene object with
// the sprite-flip component and the dragon component. A template the engine has already is kept.
class CreatureSceneTemplates {
 public:
  static void RegisterFor(platform::Engine& engine);
};

}  // namespace ashvale
