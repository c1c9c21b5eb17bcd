#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

// Installs the friend screens: their dialog templates, the camp HUD's hub button, and the profile
// editor behind the game's custom tap call (the den castle without a camp profile).
struct FriendScreens {
  static void Install(platform::Engine& engine);
};

}  // namespace ashvale
