/*
 * Builds and fills the row of stars beneath a map location. Setup runs once: it finds the location
 * above, takes its level, makes the pairs, centres them and fills the earned ones. Without a
 * location, or for a home area, the set destroys itself, and m_removed keeps later calls from
 * setting it up or touching its visibility. The level pointer is taken during setup and not
 * refreshed here, so a later fill update still reads that same level.
 */
#include "features/worldmap/Component_MapStarSet.h"

#include "game/LevelData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

namespace ashvale {

void Component_MapStarPair::SetStarFill(bool filled) {
  m_filled = filled;
  if (platform::GameObject* star = Star_Filled.Get()) star->SetActive(filled);
  if (platform::GameObject* star = Star_Unfilled.Get()) star->SetActive(!filled);
}

std::int32_t Component_MapStarSet::NumDisplayStars() const {
  if (!m_levelData || m_levelData->IsSecret) return 0;
  if (m_levelData->IsChallenge) return 3;
  return static_cast<std::int32_t>(m_levelData->ActiveStarGoals.size());
}

void Component_MapStarSet::TryInitialize() {
  if (m_initialized || m_removed) return;
  // Set before the work starts, because UpdateVisibility at the end calls back into TryInitialize;
  // without the flag the two would call each other without end.
  m_initialized = true;
  if (!LockInParentMapLocation()) return;
  if (m_levelData && m_levelData->IsAHomeArea) {
    m_removed = true;
    SetEnabled(false);
    engine().Destroy(this);
    return;
  }
  InitStarPairs();
  UpdateFillOfStarPairs();
  UpdateVisibility();
}

bool Component_MapStarSet::LockInParentMapLocation() {
  platform::Transform* parent = transform().parent();
  IMapStarSetLocation* location =
      parent ? parent->gameObject().GetComponentInParent<IMapStarSetLocation>(platform::IncludeInactive::Yes) : nullptr;
  // The interface doesn't derive from Component, so this casts across to the other base of the
  // same object; a null location gives null too and takes the removal path.
  auto* component = dynamic_cast<platform::Component*>(location);
  if (!component) {
    m_removed = true;
    engine().Destroy(this);
    return false;
  }
  m_worldMapLocation = component;
  m_levelData = location->ActiveLevelData();
  return true;
}

void Component_MapStarSet::InitStarPairs() {
  const std::int32_t count = NumDisplayStars();
  if (count == 0) return;
  m_starPairs.emplace();
  for (std::int32_t i = 0; i < count; ++i) {
    platform::GameObject* pair = engine().InstantiateTemplate(kStarPairTemplate, &transform());
    if (!pair) continue;
    if (auto* component = pair->GetComponent<Component_MapStarPair>()) m_starPairs->push_back(component);
  }
  ResetPosition();
}

void Component_MapStarSet::UpdateFillOfStarPairs() {
  if (!m_starPairs || !m_levelData) return;
  const std::int32_t earned = m_levelData->DisplayStars();
  // With 2 stars earned out of 3, pairs 0 and 1 are filled and pair 2 is not.
  for (std::size_t i = 0; i < m_starPairs->size(); ++i)
    (*m_starPairs)[i]->SetStarFill(static_cast<std::int32_t>(i) < earned);
}

void Component_MapStarSet::UpdateVisibility() {
  TryInitialize();
  if (m_removed) return;
  const bool hidden = NumDisplayStars() == 0 || (m_levelData && m_levelData->IsAHomeArea);
  if (hidden) gameObject().SetActive(false);
}

void Component_MapStarSet::ResetPosition() {
  if (!m_starPairs || m_starPairs->empty() || !m_worldMapLocation) return;
  const float width = m_starPairs->front()->m_unfilledWidth;
  const float n = static_cast<float>(NumDisplayStars());
  const float scale = m_worldMapLocation->transform().localScale().x;
  // The scale is a divisor below, so at zero the pairs keep their positions.
  if (scale == 0.0f) return;
  for (std::size_t i = 0; i < m_starPairs->size(); ++i) {
    platform::Transform& pair = (*m_starPairs)[i]->transform();
    // Centres the row on x = 0 and offsets the location's own scale: three stars of width 1 under
    // a scale of 2 sit at -0.5, 0 and 0.5.
    const float x = (static_cast<float>(i) - n / 2.0f + 0.5f) * width / scale;
    pair.SetLocalPosition({x, 0.0f, pair.localPosition().z});
  }
}

void Component_MapStarSet::WorldMapV2_ResetScaleAndPosition() {
  if (!m_starPairs) return;
  for (Component_MapStarPair* pair : *m_starPairs) pair->transform().SetLocalScale(kWorldMapV2StarPairScale);
  ResetPosition();
}

}  // namespace ashvale
