/*
 * Gathers the board's eggs and the level's dragons and builds a book from them. The pointers are
 * collected anew for each book and serve its constructor, which makes items from them.
 */
#include "features/dragonbook/DragonBookBuilder.h"

#include <algorithm>

#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/GameData.h"
#include "game/creatures/Monster.h"

namespace ashvale {

DragonBook DragonBookBuilder::BuildBook(const PlayedBoard& board, const SaveData_DragonBook* record) {
  return DragonBook(GameData::breeds, GetAllObjs(board), record);
}

std::vector<DrawnObject*> DragonBookBuilder::GetAllObjs(const PlayedBoard& board) {
  std::vector<DrawnObject*> objects = GetEggs(board);
  for (const platform::Handle<Monster>& handle : Monster::Monsters()) {
    DrawnObject* dragon = handle.Get();
    // The search keeps an object already listed as an egg from being listed twice, which the book
    // would refuse with a warning.
    if (dragon != nullptr && std::find(objects.begin(), objects.end(), dragon) == objects.end())
      objects.push_back(dragon);
  }
  return objects;
}

std::vector<DrawnObject*> DragonBookBuilder::GetEggs(const PlayedBoard& board) {
  std::vector<DrawnObject*> eggs;
  const auto* list = board.Registries().categoryObjects.Find(CategoryID::Eggs);
  // A board with no list for the category gives no eggs rather than an error.
  if (list == nullptr) return eggs;
  for (const auto& handle : *list) {
    DrawnObject* egg = handle.Get();
    if (egg != nullptr && egg->Definition() != nullptr && !egg->Definition()->m_locKey_Chain.empty())
      eggs.push_back(egg);
  }
  return eggs;
}

}  // namespace ashvale
