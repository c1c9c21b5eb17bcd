/*
 * Loads the dragon breeds into the shared store as a list and as a map by id, then refreshes the
 * owned dragons that depend on them. A load error throws before either store changes.
 */
#include "game/BreedsDataLoadModule.h"

#include <map>
#include <stdexcept>

#include "app/ILoadingGameRoot.h"
#include "game/GameData.h"
#include "game/creatures/DragonBreedLoader.h"
#include "game/creatures/OwnedMonsterManager.h"

namespace ashvale {

platform::Promise BreedsDataLoadModule::ProtectedRun() {
  DragonBreedLoader::Result loaded = DragonBreedLoader::Load();
  if (!loaded.Ok()) throw std::runtime_error(loaded.error);
  std::map<std::string, DragonBreed> byId;
  // The map is filled with copies first, because the list is moved away below.
  for (const DragonBreed& breed : loaded.breeds) byId[breed.id] = breed;  // a later row of one id wins
  GameData::breeds = std::move(loaded.breeds);
  GameData::ChainIdToBreed = std::move(byId);
  if (OwnedMonsterManager* owned = m_game != nullptr ? m_game->OwnedMonsters() : nullptr; owned && owned->IsLoaded())
    owned->RebuildDragonAttributesCache();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
