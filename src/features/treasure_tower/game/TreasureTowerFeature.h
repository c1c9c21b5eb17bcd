#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

class GameContext;
class GameRoot;
class TreasureTowerManager;

// The treasure tower's place in the game: gives the context the maker of its root's manager, whose
// services are the game's (the sheets and object definitions, the key-value store, the weighted
// loot tables, the "TreasureTower" save record, the wallet, the synchronised clock, the camp score,
// the beacon registry and the experiments' update event), and the tower's unlock for the loot tables.
class TreasureTowerFeature {
 public:
  static void Install(GameContext& context);
  // The tower scene: its scene component, made with the game's services when the scene loads.
  static constexpr const char* kSceneName = "Scene_TreasureTower";
  static void RegisterScene(platform::Engine& engine);
  // The tower's screens (dialogs, beacon, HUD button, reward lists) with the game's services.
  static void RegisterTemplates(platform::Engine& engine);
  // The root's manager; none without one.
  static TreasureTowerManager* Of(GameRoot* root);
};

}  // namespace ashvale
