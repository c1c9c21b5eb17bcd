#include "features/dragonbook/DragonBookBuilder.h"

#include <algorithm>

#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/data/DiscoveryChain.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/GameBoardContext.h"
#include "game/GameData.h"
#include "game/creatures/Monster.h"

namespace ashvale {
namespace {

DragonBookItem ItemOf(const DrawnObject& object, DragonBookItem::Type type) {
  DragonBookItem item;
  const MatchObjectDefinition* definition = object.Definition();
  item.guid = object.GUID();
  item.type = type;
  item.breedId = DragonBook::GetBreedId(object);
  if (definition != nullptr) {
    item.prefab = definition->PrefabName;
    item.level = definition->ItemLevel;
    item.dragonPower = definition->DragonPower;
    item.order = definition->ChainPosition;
  }
  return item;
}

}  // namespace

DragonBook DragonBookBuilder::BuildBook(const SaveData_DragonBook* record) {
  return DragonBook(GameData::breeds, GetAllObjs(), record);
}

std::vector<DrawnObject*> DragonBookBuilder::GetAllObjs() {
  std::vector<DrawnObject*> objects = GetEggs();
  for (const platform::Handle<Monster>& handle : Monster::Monsters()) {
    DrawnObject* dragon = handle.Get();
    if (dragon != nullptr && std::find(objects.begin(), objects.end(), dragon) == objects.end())
      objects.push_back(dragon);
  }
  return objects;
}

std::vector<DrawnObject*> DragonBookBuilder::GetEggs() {
  std::vector<DrawnObject*> eggs;
  const auto* list = GameBoardContext::CurrentRegistries().categoryObjects.Find(CategoryID::Eggs);
  if (list == nullptr) return eggs;
  for (const auto& handle : *list) {
    DrawnObject* egg = handle.Get();
    if (egg != nullptr && egg->Definition() != nullptr && !egg->Definition()->m_locKey_Chain.empty())
      eggs.push_back(egg);
  }
  return eggs;
}

DragonBookTab DragonBookBuilder::BuildBreed(const DragonBreed& breed) {
  DragonBookTab tab;
  tab.breed = breed;
  tab.prefab = GetEggPrefab(breed.id);
  return tab;
}

std::optional<std::string> DragonBookBuilder::GetEggPrefab(std::string_view breedId) {
  const auto* chain = DiscoveryChain::DiscoveryChains.Find(std::string(breedId));
  if (chain == nullptr || !*chain) return std::nullopt;
  if ((*chain)->ChainSize < 1 || !(*chain)->Chain[0]) return std::string();
  return (*chain)->Chain[0]->PrefabName;
}

std::optional<DragonBookItem> DragonBookBuilder::BuildItem(const DrawnObject& object) {
  if (const Monster* dragon = object.AsMonster(); dragon != nullptr && object.IsMonster()) return BuildItemDragon(*dragon);
  if (object.HasCategory(CategoryID::Eggs)) return BuildItemEgg(object);
  return std::nullopt;
}

DragonBookItem DragonBookBuilder::BuildItemDragon(const Monster& dragon) {
  DragonBookItem item = ItemOf(dragon, DragonBookItem::Type::Dragon);
  item.name = dragon.FirstName;
  return item;
}

DragonBookItem DragonBookBuilder::BuildItemEgg(const DrawnObject& egg) {
  DragonBookItem item = ItemOf(egg, DragonBookItem::Type::Egg);
  item.name = egg.Definition() != nullptr ? egg.Definition()->Name() : std::string();
  return item;
}

}  // namespace ashvale
