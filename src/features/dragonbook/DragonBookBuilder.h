#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "features/dragonbook/DragonBook.h"

namespace ashvale {

class DrawnObject;
class Monster;

// Builds the dragon book over the breed store and the board: its tabs, its items and the objects
// they come from.
class DragonBookBuilder {
 public:
  // A new book over GameData's breeds, the board's eggs and dragons and the record (or none).
  static DragonBook BuildBook(const SaveData_DragonBook* record);
  // The eggs, then every dragon of the level, each once.
  static std::vector<DrawnObject*> GetAllObjs();
  // The board's objects of category Eggs whose definition has a chain key, in that list's order.
  static std::vector<DrawnObject*> GetEggs();
  static DragonBookTab BuildBreed(const DragonBreed& breed);
  // The template of the first member of the breed's discovery chain: empty text for a chain without
  // members, none without a chain.
  static std::optional<std::string> GetEggPrefab(std::string_view breedId);
  static std::optional<DragonBookItem> BuildItem(const DrawnObject& object);
  static DragonBookItem BuildItemDragon(const Monster& dragon);
  static DragonBookItem BuildItemEgg(const DrawnObject& egg);
};

}  // namespace ashvale
