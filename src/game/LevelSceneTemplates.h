#pragma once

#include "game/GameRoot.h"

namespace platform {
class Engine;
}

namespace ashvale {

struct BoardContext;
class MapData;

// The templates a level's board makes its scene objects from: a cell for every ground tile of the
// map, a board object for every object definition (with the idle of its kind), and the board's
// decorations, highlights, orbs and effects as plain scene objects (this build draws nothing); the
// effects over the HUD remove themselves. A template the engine has already is kept.
class LevelSceneTemplates {
 public:
  static void RegisterFor(platform::Engine& engine, const MapData& map, const BoardContext& context);
  // All of it but the map's cells: what objects made off any board (the icons of the world map's
  // dialogs, of the shops) are made from too. The game registers these once its data has loaded.
  static void RegisterObjectTemplates(platform::Engine& engine, const BoardContext& context);
  // The level scene's objects: the main camera over the board, the HUD and the challenge countdown,
  // for the game root whose level they show.
  static void BuildLevelScene(platform::Engine& engine, const GameRootLink& root);
};

}  // namespace ashvale
