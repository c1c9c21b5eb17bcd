#include "board/CloudDungeon.h"

#include <string>

#include "board/BoardPrefabs.h"
#include "board/Cell.h"
#include "board/Component_KeyObject.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/MetaCell.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

bool CloudDungeon::IsCloudDungeonFogId(FogGroupID group) {
  return group >= FogGroupID::Key_A && group <= FogGroupID::Key_O;
}

bool CloudDungeon::FitsKeyhole(const DrawnObject& object, const Cell& keyhole) {
  return keyhole.KeyObjectDefinition && object.PrefabName() == keyhole.KeyObjectDefinition->PrefabName;
}

void CloudDungeon::MakeCellKeyhole(const MetaCell& metaCell, FogGroupID group,
                                   const std::shared_ptr<const MatchObjectDefinition>& keyDefinition) {
  Cell* anchor = metaCell.Anchor();
  if (!anchor || !keyDefinition) {
    std::string message = "A keyhole cannot be made at ";
    message.append(metaCell.ToString());
    message.append(anchor ? ": it has no key definition." : ": the rectangle covers no cell.");
    platform::EngineLog::LogError(message);
    return;
  }
  anchor->KeyedFogGroupId = group;
  anchor->IsKeyhole = true;
  anchor->KeyObjectDefinition = keyDefinition;

  if (Component_KeyObject* previous = anchor->KeyObjectSilhoutte.Get()) {
    if (DrawnObject* shown = previous->drawnObject.Get()) {
      shown->DestroyDrawnObject(DeathReasonID::Replaced);
    } else {
      previous->engine().Destroy(&previous->gameObject());
    }
  }
  Component_KeyObject* silhouette = CreateSilhoutte(keyDefinition->PrefabName, metaCell);
  anchor->KeyObjectSilhoutte = silhouette;
  if (silhouette && anchor->Dead()) silhouette->MakeDead();
}

Component_KeyObject* CloudDungeon::CreateSilhoutte(std::string_view prefabName, const MetaCell& metaCell) {
  DrawnObject* drawnObject = DrawnObject::Create(prefabName, ItemSource::Untracked);
  if (!drawnObject) return nullptr;
  const platform::Vector2 centre = metaCell.Center();
  drawnObject->SetRootPosition(centre.x, centre.y, centre.y);
  drawnObject->InitAsKeyhole();
  auto* keyObject = drawnObject->gameObject().AddComponent<Component_KeyObject>();
  keyObject->drawnObject = drawnObject;
  return keyObject;
}

}  // namespace ashvale
