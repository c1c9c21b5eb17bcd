#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/creatures/DragonBreed.h"

namespace ashvale {

class DrawnObject;
class Monster;

// One breed's tab: its egg's template as the icon and the two flags the book keeps.
struct DragonBookTab {
  std::optional<std::string> prefab;  // empty text for a chain without members, none without a chain
  bool isDiscovered = false;
  bool isSeen = false;
  DragonBreed breed;

  const std::string& breedId() const { return breed.id; }
  std::string breedName() const;
  std::int32_t order() const { return breed.sortOrder; }
  RarityID rarity() const { return breed.rarity; }
};

// One egg or dragon of a known breed on the board, copied when it was added.
struct DragonBookItem {
  enum class Type : std::int32_t { Egg = 0, Dragon = 1 };
  enum class MergeInfo : std::int32_t { None = 0, Merge3 = 1, Merge5 = 2 };

  std::uint64_t guid = 0;
  Type type = Type::Egg;
  std::string breedId;
  std::string name;
  std::string prefab;
  std::int32_t level = 0;
  std::int32_t dragonPower = 0;
  std::int32_t order = 0;
  MergeInfo merge = MergeInfo::None;
};

// Makes the book's tabs and items from the breed store, the discovery chains and board objects.
class DragonBookEntries {
 public:
  // The breed's chain key of an object's definition; empty without a definition.
  static std::string BreedIdOf(const DrawnObject& object);
  static DragonBookTab BuildBreed(const DragonBreed& breed);
  // The template of the first member of the breed's discovery chain: empty text for a chain without
  // members, none without a chain.
  static std::optional<std::string> GetEggPrefab(std::string_view breedId);
  static std::optional<DragonBookItem> BuildItem(const DrawnObject& object);
  static DragonBookItem BuildItemDragon(const Monster& dragon);
  static DragonBookItem BuildItemEgg(const DrawnObject& egg);
};

}  // namespace ashvale
