#pragma once

#include <optional>

#include "board/MetaCell.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Board;
class DailyStreakManager;
class DrawnObject;
class GameContext;
class GameRoot;

// The daily streak's place in the game: installs the maker of the game root's manager, whose
// services are the game's (the sheets, the object definitions, the synchronised clock, the camp's
// dragon power, the game-wide experiment record, the player file's save, analytics) and whose camp
// flows open the streak's dialogs, take the gems and drop the day's reward; its part of the player
// data; its camp entry with the plinth.
class DailyStreakFeature {
 public:
  static void Install(GameContext& context);
  // The root's manager; none without one.
  static DailyStreakManager* Of(GameRoot* root);
  // The plinth and the streak's dialogs.
  static void RegisterTemplates(platform::Engine& engine);
  // The camp cell the plinth stands over: the daily chests' corner, free while the streak is on
  // (the chests then stay out of the camp).
  static constexpr int kPlinthCell[2] = {1, 2};

  // Where a reward orb goes beside the plinth: the free rectangle of the object's size nearest the
  // plinth's cell on the rings around it (never the plinth's own cell, where a tap is the
  // plinth's), skipping those whose cell centres another object's collider covers (an orb landed
  // there before) while any is left uncovered. None when the board has no cell for the plinth or
  // no free rectangle around it.
  static std::optional<MetaCell> CellBesidePlinth(const Board& board, const DrawnObject& object);
  // The board's loot orbs standing on the plinth's cell go straight to such a cell; how many moved.
  static int ClearPlinthCell(Board& board);
};

}  // namespace ashvale
