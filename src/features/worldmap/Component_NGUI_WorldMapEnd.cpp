/*
 * Places the end-of-map marker along x as it starts, from the positions the world map manager
 * reports; y and z stay untouched.
 */
#include "features/worldmap/Component_NGUI_WorldMapEnd.h"

#include "features/worldmap/WorldMapLocation.h"
#include "features/worldmap/WorldMapManager.h"
#include "platform/engine/Transform.h"

namespace ashvale {

void Component_NGUI_WorldMapEnd::Start() {
  const WorldMapManager* manager = WorldMapManager::TryGetInstance();
  if (!manager) return;
  float x = manager->GetLockedLevelPosX();
  // Zero or less counts as no locked level, and the placeholder then stays visible.
  if (x <= 0.0f) return;
  if (const WorldMapLocation* highest = manager->GetHighestUnlockedLevel()) {
    const float highestX = highest->transform().position().x;
    if (highestX > x) x = highestX;
  }
  if (platform::GameObject* placeholder = HideIfModified.Get()) placeholder->SetActive(false);
  platform::Vector3 position = transform().position();
  position.x = x + Offset;
  transform().SetPosition(position);
}

}  // namespace ashvale
