#pragma once

#include "game/PlayedBoard.h"

namespace platform {
class Engine;
}

namespace ashvale {

class CloudIsleManager;
class GameContext;
class GameRoot;

// The cloud isle's place in the game: installs the maker of the game root's manager, whose services
// are the game's (the four sheets, the experiment record "av_cloud_isle", the "CloudIsle" file saved
// with the player file when a reset is paid for, the camp's board and score, the synchronised clock,
// the loot tables, the reward orbs and the funnel), subscribes it to the game actions and the
// experiment updates, and advances its slice waits each frame.
class CloudIsleFeature {
 public:
  // Gives the root's context the maker of the root's manager (run by the root as it is built).
  static void Install(GameContext& context);
  // The beacon's board template, its in-world widgets and the cloud isle's four dialogs (their
  // pictures made on the board given).
  static void RegisterTemplates(platform::Engine& engine, PlayedBoard board);
  // The root's manager; none without one.
  static CloudIsleManager* Of(GameRoot* root);
};

}  // namespace ashvale
