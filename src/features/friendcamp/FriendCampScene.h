#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

class GameContext;

// The friend camp in the host: the scene "Scene_Camp" (its camera, the camp component and the
// visit's HUD), the built-in friend's
// camp for the friend service, the remote-picture rules of the settings and the world map's friends
// (the friend service's switch and list, which keep the map's other services as installed).
class FriendCampScene {
 public:
  static constexpr const char* kSceneName = "Scene_Camp";
  static constexpr const char* kCampObjectName = "Camp";
  static constexpr const char* kHudObjectName = "FriendCamp_UI";

  static void Install(platform::Engine& engine);
  // Gives the root's context its friend-camp hooks (run by the root as it is built).
  static void Install(GameContext& context);
};

}  // namespace ashvale
