#pragma once

#include <vector>

#include "features/dragonbook/DragonBook.h"
#include "game/PlayedBoard.h"

namespace ashvale {

class DrawnObject;

// Builds the dragon book over the breed store and the board: the objects its items come from.
class DragonBookBuilder {
 public:
  // A new book over GameData's breeds, the board's eggs and dragons and the record (or none).
  static DragonBook BuildBook(const PlayedBoard& board, const SaveData_DragonBook* record);
  // The board's eggs, then every dragon of the level, each once.
  static std::vector<DrawnObject*> GetAllObjs(const PlayedBoard& board);
  // The board's objects of category Eggs whose definition has a chain key, in that list's order.
  static std::vector<DrawnObject*> GetEggs(const PlayedBoard& board);
};

}  // namespace ashvale
