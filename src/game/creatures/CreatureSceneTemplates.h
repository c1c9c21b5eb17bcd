#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

// The shared scene templates of dragons ("Dragon_Generic_<n>_Root", n = 1 to 4): a scene object with
// a silhouette child, the sprite-flip component and the dragon component; and the visual template of
// each loaded dragon kind (named by its definition), with its blinking eyelids; and every dragon home's template (a board object
// of the dragon-house category with the home component). A template the engine has already is kept.
class CreatureSceneTemplates {
 public:
  // The eyelid overlay under a dragon kind's visual.
  static constexpr const char* k_blinkOverlayName = "Blink";

  static void RegisterFor(platform::Engine& engine);
};

}  // namespace ashvale
