/*
 * Turns breeds and board objects into the plain values the book keeps. BuildItem sorts an object
 * into dragon or egg, and both kinds share ItemOf for what comes from the object's definition,
 * differing only in type and name. The results are copies, so later changes to the object do not
 * reach them.
 */
#include "features/dragonbook/DragonBookEntries.h"

#include "board/DrawnObject.h"
#include "board/data/DiscoveryChain.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/creatures/Monster.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// Without a definition the item keeps its guid and type, while the breed id and prefab stay empty
// and the numbers zero.
DragonBookItem ItemOf(const DrawnObject& object, DragonBookItem::Type type) {
  DragonBookItem item;
  const MatchObjectDefinition* definition = object.Definition();
  item.guid = object.GUID();
  item.type = type;
  item.breedId = DragonBookEntries::BreedIdOf(object);
  if (definition != nullptr) {
    item.prefab = definition->PrefabName;
    item.level = definition->ItemLevel;
    item.dragonPower = definition->DragonPower;
    item.order = definition->ChainPosition;
  }
  return item;
}

}  // namespace

std::string DragonBookTab::breedName() const {
  return ScriptLocalization::Get(breed.shortNameKey);
}

// This key is what ties an object to its breed: it is compared with DragonBreed::id.
std::string DragonBookEntries::BreedIdOf(const DrawnObject& object) {
  const MatchObjectDefinition* definition = object.Definition();
  return definition != nullptr ? definition->m_locKey_Chain : std::string();
}

DragonBookTab DragonBookEntries::BuildBreed(const DragonBreed& breed) {
  DragonBookTab tab;
  tab.breed = breed;
  tab.prefab = GetEggPrefab(breed.id);
  return tab;
}

std::optional<std::string> DragonBookEntries::GetEggPrefab(std::string_view breedId) {
  const auto* chain = DiscoveryChain::DiscoveryChains.Find(std::string(breedId));
  if (chain == nullptr || !*chain) return std::nullopt;
  // The size is tested before the first member is read, so an empty chain is never indexed.
  if ((*chain)->ChainSize < 1 || !(*chain)->Chain[0]) return std::string();
  return (*chain)->Chain[0]->PrefabName;
}

std::optional<DragonBookItem> DragonBookEntries::BuildItem(const DrawnObject& object) {
  // Dragons are tested before eggs; an object that is neither gives no item.
  if (const Monster* dragon = object.AsMonster(); dragon != nullptr && object.IsMonster()) return BuildItemDragon(*dragon);
  if (object.HasCategory(CategoryID::Eggs)) return BuildItemEgg(object);
  return std::nullopt;
}

DragonBookItem DragonBookEntries::BuildItemDragon(const Monster& dragon) {
  DragonBookItem item = ItemOf(dragon, DragonBookItem::Type::Dragon);
  // May be empty for an unnamed dragon; ItemValues then supplies the no-name text.
  item.name = dragon.FirstName;
  return item;
}

DragonBookItem DragonBookEntries::BuildItemEgg(const DrawnObject& egg) {
  DragonBookItem item = ItemOf(egg, DragonBookItem::Type::Egg);
  item.name = egg.Definition() != nullptr ? egg.Definition()->Name() : std::string();
  return item;
}

}  // namespace ashvale
