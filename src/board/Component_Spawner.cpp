/*
 * Runs a countdown that, on reaching zero, rolls a loot table and places the results around the
 * owning object. Init binds the owner and its spawn definition and must come before Start, which
 * draws the first pulse length from that definition. Update takes frame time off the countdown,
 * calls TrySpawn when it runs out and shows the elapsed share on the progress meter. TrySpawn
 * draws the next length whether or not the items found room.
 */
#include "board/Component_Spawner.h"

#include <cmath>
#include <limits>

#include "assets/audio/AudioManager.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardContextOf.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "board/LootTableDrop.h"
#include "board/ObjectAnim.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SpawnBehaviorDefinition.h"
#include "core/GlobalsSceneUtils.h"
#include "economy/LootTable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {

Component_Spawner::Component_Spawner() : Component(platform::Ticks::Update) {}

// Defined here because unique_ptr needs the complete meter type to delete it, and the header only
// forward-declares that type.
Component_Spawner::~Component_Spawner() = default;

void Component_Spawner::Init(DrawnObject& drawnObject) {
  m_drawnObject = &drawnObject;
  const MatchObjectDefinition* definition = drawnObject.Definition();
  // Without a definition this stays null, and Update returns before it counts anything.
  m_spawnDef = definition ? definition->SpawnDefinition : nullptr;
}

void Component_Spawner::Start() {
  ResetSpawnTimer();
  TryAddProgressMeter();
}

void Component_Spawner::ResetSpawnTimer() {
  // A row without a pulse range never counts down (it was reported when the sheet was read).
  const float length = m_spawnDef && m_spawnDef->SpawnPulseSecondsRange ? m_spawnDef->SpawnPulseSecondsRange->Random()
                                                                         : std::numeric_limits<float>::infinity();
  // One field counts down while the other keeps the full length as the meter's divisor. Infinity
  // minus a frame time is still infinity, so such a countdown never ends.
  m_timeToNextSpawn = length;
  m_initialTimeToNextSpawn = length;
}

void Component_Spawner::TryAddProgressMeter() {
  DrawnObject* owner = m_drawnObject.Get();
  // An existing meter ends the call, so calling this again does not attach a second one.
  if (!owner || !m_spawnDef || !m_spawnDef->ShowProgressBar || m_progressMeter) return;
  if (!GlobalsSceneUtils::IsInLevelOrHome()) return;
  m_progressMeter = BoardContextOf(*this).Services().AttachProgressMeter(owner->Root(), k_progressMeterTemplate, 0.0f,
                                                                         LabelSearch::Off);
}

void Component_Spawner::Update() {
  DrawnObject* owner = m_drawnObject.Get();
  if (!owner || !m_spawnDef || owner->IsDestroyPending()) return;
  const BoardContext& context = BoardContextOf(*this);
  if (context.Services().IsSimulationPaused() || !GlobalsSceneUtils::IsInLevelOrHome() ||
      context.Services().InAnEventArea_Type2_ScorePuzzle())
    return;
  if (!m_spawnDef->HasInfiniteSpawns() && owner->SpawnChargesLeft() < 1) {
    // Stops further updates; nothing in this class switches the component on again.
    SetEnabled(false);
    return;
  }
  if (!owner->CanSpawnObjectsRightNow()) return;
  m_timeToNextSpawn -= engine().clock().deltaTime();
  // Runs at most one pulse a frame: after a long frame the overshoot is dropped and a fresh length
  // is drawn.
  if (m_timeToNextSpawn <= 0.0f) TrySpawn();
  UpdateSpawnProgressMeter();
}

void Component_Spawner::TrySpawn() {
  DrawnObject* owner = m_drawnObject.Get();
  // A null definition gives a count of 0, which also keeps the block that dereferences it below
  // from running.
  const int count = m_spawnDef ? m_spawnDef->SpawnCountPerPulse.Random() : 0;
  int placed = 0;
  while (placed < count && SpawnSomething()) ++placed;
  // If 2 of 3 items fit, those 2 stay on the board but no animation plays and no charge is spent.
  // The count >= 1 test stops a roll of 0 from passing as a full success.
  if (owner && count >= 1 && placed == count) {
    ObjectAnim::PlaySpawnedSomething(*owner);
    if (!m_spawnDef->HasInfiniteSpawns()) owner->SetSpawnChargesLeft(owner->SpawnChargesLeft() - 1);
  }
  ResetSpawnTimer();
}

bool Component_Spawner::SpawnSomething() {
  DrawnObject* owner = m_drawnObject.Get();
  if (!owner || !m_spawnDef) return false;
  const std::shared_ptr<LootTable> table = m_spawnDef->SpawnNearby_LootTable();
  if (!table) return false;
  DrawnObject* spawned = LootTableDrop::TryDropWithinRadius(
      *table, *owner, m_spawnDef->SpawnRadius,
      m_spawnDef->SuppressSpawnSwoop ? LootTableDrop::UseSwoop::No : LootTableDrop::UseSwoop::Yes,
      ItemSource::FromLoot(owner->GetItemId()));
  if (!spawned) return false;
  AudioManager::PlayAt(m_spawnDef->SFX_SpawnItem().value_or(SoundClipId::SFX_ObjectGrowsOrMiscAppears),
                       &spawned->gameObject(), spawned->Root().transform().position());
  return true;
}

void Component_Spawner::UpdateSpawnProgressMeter() {
  // Zero would divide by zero, and an infinite length would give infinity over infinity, which is
  // NaN. The negated comparison turns away a NaN length too.
  if (!m_progressMeter || !(m_initialTimeToNextSpawn > 0.0f) || std::isinf(m_initialTimeToNextSpawn)) return;
  // A length of 8 with 2 left gives (8 - 2) / 8 = 0.75, so the bar fills as the pulse comes
  // nearer.
  const float fraction = (m_initialTimeToNextSpawn - m_timeToNextSpawn) / m_initialTimeToNextSpawn;
  if (std::fabs(m_progressMeter->Value() - fraction) > std::numeric_limits<float>::epsilon())
    m_progressMeter->SetValue(fraction);
}

void Component_Spawner::OnDestroy() {
  // Detaching needs the meter object, so it comes before the reset that destroys it.
  if (m_progressMeter) m_progressMeter->DetachProgressBar();
  m_progressMeter.reset();
}

}  // namespace ashvale
