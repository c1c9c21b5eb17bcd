#pragma once

#include <memory>

#include "game/GameRoot.h"

namespace platform {
class Engine;
}  // namespace platform

namespace ashvale {

struct SettingsServices;

// What the settings screens ask of the game: its switches, the dragon house's merge preference,
// the settings record's save and the tutorial file. Through a link to the root, so nothing dangles
// once it is gone; the root makes the set once and registers the settings screen with it.
class GameSettingsHooks {
 public:
  static std::shared_ptr<const SettingsServices> Make(const GameRootLink& root);
  // Registers the no-purchase mode dialogs the settings open, over the game's flag, its purchase
  // check, the gem button's lock, the essential save and the game's generator.
  static void RegisterNoPurchaseModeDialogs(platform::Engine& engine);
};

}  // namespace ashvale
