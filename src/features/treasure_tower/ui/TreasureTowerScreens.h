#pragma once

#include "features/treasure_tower/ui/TreasureTowerUIServices.h"

namespace platform {
class Engine;
}

namespace ashvale {

// Registers every template of the tower's screens, made with the game's services: the scene's HUD
// with its jars, the reward tiles and lists, the six dialogs, the beacon, the HUD button, the report
// panel and the themes' entry art.
class TreasureTowerScreens {
 public:
  // The art of the themes' entry dialogs the shipped sheet names.
  static constexpr const char* kThemeArt[] = {"ModalDialog_TreasureTowerEntry", "ModalDialog_TreasureTowerEntry_Frost"};
  static void RegisterTemplates(platform::Engine& engine, const TreasureTowerUI& ui);
};

}  // namespace ashvale
