#include "assets/audio/AudioManager.h"
#include "assets/audio/SoundIds.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardPrefabs.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {

// ---------------------------------------------------------------------------------------------
// Dragon-house mood points

bool DrawnObject::ShouldCountMoodPoints() const {
  return _matchState != MatchStateID::Icon && _matchState != MatchStateID::DrawOnly && m_definition &&
         m_definition->HasMoodPoints() && Board::SceneContext().Game().InADragonHouseArea();
}

void DrawnObject::AddMoodPoints() {
  if (m_moodPointsCounted || !ShouldCountMoodPoints()) return;
  m_moodPointsCounted = true;
  Board::SceneContext().Services().AddMoodPoints(*this);
}

void DrawnObject::ReduceMoodPoints() {
  if (!m_moodPointsCounted) return;
  m_moodPointsCounted = false;
  Board::SceneContext().Services().ReduceMoodPoints(*this);
}

// ---------------------------------------------------------------------------------------------
// Creature activity effects

namespace {

constexpr float k_activityParticlesZPush = 0.5f;

void PlayActivity(DrawnObject& object, const char* particles, SoundBundleId swoop) {
  BoardPrefabs::CreateFromPrefabAt(particles, {object.X(), object.Y(), object.Z() - k_activityParticlesZPush});
  platform::GameObject& root = object.Root();
  AudioManager::PlayAt(swoop, SoundBundleMode::Random, &root, root.transform().position(), 0);
}

}  // namespace

void DrawnObject::ActivateHarvestVFX() {
  PlayActivity(*this, k_harvestActivityParticles, SoundBundleId::SFX_Bundle_HarvestSwoop);
}

void DrawnObject::ActivateBuildVFX() {
  PlayActivity(*this, k_buildActivityParticles, SoundBundleId::SFX_Bundle_BuildSwoop);
}

}  // namespace ashvale
