#pragma once

#include "game/PlayedBoard.h"

namespace platform {
class Engine;
}

namespace ashvale {

class GameContext;

// The season's place in the game: fills the root's royal pass hooks (the load step's start, the
// reload after a cloud save, the player record's unlock flag), gives the season the game's services
// (clock, experiment record, save files, wallet, analytics, the scene-independent routine host) and
// the season beacon the beacon missions' data, and installs what the season answers to the rest of
// the game (the wallet's boosts and gold-pass state, the dragons' speed boost, the season egg).
class RoyalPassFeature {
 public:
  static void Install(GameContext& context);
  // The season's screens with the game's services, the season button's refresh on the world map's
  // HUD, and the currency bars' gold-pass tags it refreshes; the beacon's task rows count and hand in
  // objects of the board given.
  static void RegisterTemplates(platform::Engine& engine, PlayedBoard board);
};

}  // namespace ashvale
