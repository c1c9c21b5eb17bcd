#pragma once

namespace platform {
class Engine;
class GameObject;
}

namespace ashvale {

// The scene templates of the fighting creatures and what they fire: each loaded enemy kind (the
// enemy with its sprite, flip component, hidden evil eyes and a launcher child), each projectile
// kind (a board object that flies), and each enemy nexus object ("Nexus_Zomblin<level>_Root": a
// board object with its spawn component). A template the engine has already is kept.
class EnemySceneTemplates {
 public:
  static constexpr const char* k_launcherChildName = "Launcher";

  static void RegisterFor(platform::Engine& engine);
  // A launcher child under the scene object (the dragon templates carry one too).
  static void AddLauncherChild(platform::GameObject& go);
};

}  // namespace ashvale
