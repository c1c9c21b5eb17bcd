#include "board/ADrawnObjectFactory.h"

#include <string>
#include <vector>

#include "board/BoardContext.h"
#include "board/DrawnObjectManager.h"
#include "board/LootOrb.h"
#include "board/data/MatchObjectDefinition.h"

namespace ashvale {

ADrawnObjectFactory& ADrawnObjectFactory::Factory() {
  static LegacyDrawnObjectFactory s_factory;
  return s_factory;
}

DrawnObject* LegacyDrawnObjectFactory::TryInitialise(const BoardSite& site, SaveData_DrawnObject& saveData,
                                                     std::string_view prefabName,
                                                     DrawnObject::FromInstanceLoot droppedFromInstanceLoot,
                                                     const Create& create, DrawnObjectManager& manager) {
  if (DrawnObject* object = create(prefabName, ItemSource::Untracked, {}, DrawnObject::k_defaultParticleZPush)) {
    if (droppedFromInstanceLoot == DrawnObject::FromInstanceLoot::Yes) object->DroppedFromInstanceLoot = true;
    object->InitFromSaveData(saveData);
    return object;
  }

  const auto* found = site.Context().Definitions().Find(std::string(prefabName));
  const std::shared_ptr<const MatchObjectDefinition> definition = found ? *found : nullptr;
  const bool hasFootprint = saveData.m_widthInTiles > 0 && saveData.m_heightInTiles > 0;
  if (definition && (hasFootprint || saveData.m_exists_monsterData)) {
    DrawnObject* placeholder = manager.PlaceholderManager().CreatePlaceholderObject(
        site, prefabName, saveData.m_widthInTiles, saveData.m_heightInTiles, definition);
    if (placeholder) {
      // Creature data is applied by the creatures' layer; until it exists the placeholder takes the
      // record like any other object, so the creature part is kept for the next save.
      placeholder->InitFromSaveData(saveData);
      return placeholder;
    }
  }

  // Nothing can stand for the record: it waits inside a loot orb where it was.
  LootOrb* orb = LootOrb::Create(site, std::vector<SaveData_DrawnObject>{saveData}, LootOrb::LootOrbSource::Unknown);
  if (!orb || !orb->Object()) return nullptr;
  orb->Object()->SetRootPosition(saveData.m_position.x, saveData.m_position.y);
  return orb->Object();
}

}  // namespace ashvale
