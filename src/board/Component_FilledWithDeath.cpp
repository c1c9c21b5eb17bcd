/*
 * Keeps the healing state of dead land as two numbers: a target HP that heals lower at once, and a
 * current HP that Update runs down after it. The set-up routes all end in ApplyDeadLevel, and
 * until that has run Update does nothing. Reaching the target starts the time-out that hides the
 * meter, because Update revives the land only at HP 0 with no meter or label on show. ReturnToLife
 * then does the final work once.
 */
#include "board/Component_FilledWithDeath.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/BoardContext.h"
#include "board/BoardContextOf.h"
#include "board/BoardPrefabs.h"
#include "board/BoardServices.h"
#include "board/DeadLevel.h"
#include "board/OccupantCalls.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"

namespace ashvale {

Component_FilledWithDeath::Component_FilledWithDeath() : Component(platform::Ticks::Update) {}

Component_FilledWithDeath::~Component_FilledWithDeath() = default;

const DeadLevel* Component_FilledWithDeath::AddDeadLevel(std::int32_t level, std::int32_t hp, float deadSaturation,
                                                         float deadBrightness, std::int32_t revivalScore) {
  return DeadLevel::AddDeadLevel(level, hp, deadSaturation, deadBrightness, revivalScore);
}

const DeadLevel* Component_FilledWithDeath::GetDeadLevel(std::int32_t level) {
  return DeadLevel::GetDeadLevel(level);
}

const std::vector<const DeadLevel*>& Component_FilledWithDeath::LowToHighDeadLevels() {
  return DeadLevel::LowToHighDeadLevels();
}

void Component_FilledWithDeath::AddRevivedListener(const RevivedCallback& callback) {
  if (!callback) return;
  if (std::find(m_revivedListeners.begin(), m_revivedListeners.end(), callback) != m_revivedListeners.end()) return;
  m_revivedListeners.push_back(callback);
}

void Component_FilledWithDeath::RemoveRevivedListener(const RevivedCallback& callback) {
  m_revivedListeners.erase(std::remove(m_revivedListeners.begin(), m_revivedListeners.end(), callback),
                           m_revivedListeners.end());
}

// ---------------------------------------------------------------------------------------------
// Making the land dead

void Component_FilledWithDeath::InitDeadLevel(std::int32_t level, platform::GameObject& root, RevivalScore score) {
  // The type is written with its namespace because the member function DeadLevel() hides the plain
  // name here; in front of :: functions are ignored in the lookup, so the plain name works there.
  const ashvale::DeadLevel* entry = DeadLevel::GetDeadLevel(level);
  const float hp = entry ? static_cast<float>(entry->HP()) : 1.0f;
  const std::int32_t points = entry && score == RevivalScore::Give ? entry->RevivalScore() : 0;
  ApplyDeadLevel(level, root, hp, hp, points, 1.0f);
}

void Component_FilledWithDeath::InitDeadLevel(std::int32_t level, platform::GameObject& root, float startingHP,
                                              float fullHP, std::int32_t revivalPoints, float revivalPointsMultiplier) {
  // A level the table does not know (a save from another content version) keeps its saved numbers,
  // so the land stays as dead as it was saved and a later save writes the same record back.
  if (!DeadLevel::GetDeadLevel(level))
    platform::EngineLog::LogError("Component_FilledWithDeath: dead level " + std::to_string(level) +
                                  " is not in the dead-level table; the saved HP is kept");
  ApplyDeadLevel(level, root, startingHP, fullHP, revivalPoints, revivalPointsMultiplier);
}

void Component_FilledWithDeath::ApplyDeadLevel(std::int32_t level, platform::GameObject& root, float startingHP,
                                               float fullHP, std::int32_t revivalPoints,
                                               float revivalPointsMultiplier) {
  m_deadLevelNumber = level;
  m_deadLevel = DeadLevel::GetDeadLevel(level);
  // The starting level stays as set here while MoveHP changes the shown one; immunity and the
  // meter's width go by the starting level.
  m_startingDeadLevel = level;
  m_root = &root;
  m_HP = startingHP;
  // HP and target start equal, so nothing runs down until the first heal.
  m_HP_Target = startingHP;
  m_maxHP = fullHP;
  m_HP_DeltaPerSec = 0.0f;
  m_revivalPoints = revivalPoints;
  m_revivalPointsMultiplier = revivalPointsMultiplier;
  m_initialised = true;
  UpdateRendererSetAndAlignVisuals();
}

void Component_FilledWithDeath::InitFromSave(const SaveData_DeathComponent& record, platform::GameObject& root) {
  // The saved target becomes the current HP too, so a run-down under way at the save is not
  // replayed: land at HP 30 heading for 20 loads at 20.
  InitDeadLevel(record.m_deadLevel, root, static_cast<float>(record.m_HP_Target), static_cast<float>(record.m_maxHP),
                record.m_revivalPoints, record.m_revivalPointsMultiplier);
}

void Component_FilledWithDeath::FakeDeath(std::int32_t level, platform::GameObject& root) {
  InitDeadLevel(level, root, RevivalScore::None);
  SetEnabled(false);
}

SaveData_DeathComponent Component_FilledWithDeath::GetSaveDataObject() const {
  SaveData_DeathComponent record;
  record.m_deadLevel = m_deadLevelNumber;
  record.m_HP_Target = static_cast<std::int32_t>(std::trunc(m_HP_Target));
  record.m_maxHP = static_cast<std::int32_t>(std::trunc(m_maxHP));
  record.m_revivalPoints = m_revivalPoints;
  record.m_revivalPointsMultiplier = m_revivalPointsMultiplier;
  return record;
}

bool Component_FilledWithDeath::DeadEnoughToSave() const {
  // Uses the same truncation as the record: a target of 0.6 would be saved as 0 and come back as
  // healed land.
  return static_cast<std::int32_t>(std::trunc(m_HP_Target)) != 0;
}

// ---------------------------------------------------------------------------------------------
// Healing

void Component_FilledWithDeath::HitByLifeParticle(float strength, std::int32_t itemLevel) {
  m_HP_Target -= strength;
  BoardServices& services = BoardContextOf(*this).Services();
  if (m_HP_Target < 0.0f) {
    // With a target of 3, a strength of 5 leaves 2 as overheal and the target at 0. A hit on land
    // whose target is already 0 adds its whole strength.
    m_HPOverheal += -m_HP_Target;
    m_HP_Target = 0.0f;
    services.CountTileHealedByHearts();
  } else if (m_HP_Target < 1.0f) {
    services.CountTileHealedByHearts();
  }
  // Land at HP 0 that only waits for its meter to go stops here. Showing the meter again would
  // cancel the time-out, and with no HP left to run down MoveHP would not start a new one, so the
  // revival would be held back.
  if (m_HP_Target == m_HP) return;
  // The rate is set afresh from the distance left: from HP 10 to a target of 4 it is 6 / 0.75 = 8
  // per second.
  m_HP_DeltaPerSec = (m_HP - m_HP_Target) / k_secondsForHPChange;
  TryShowMeter();
  Flash();
  PlayHitEffect(itemLevel);
}

void Component_FilledWithDeath::HitByInfiniteHeal() {
  m_HP_Target = 0.0f;
  if (m_HP == 0.0f) return;
  m_HP_DeltaPerSec = m_HP / k_secondsForHPChange;
  if (!IsImmune()) TryShowMeter();
  Flash();
  PlayHitEffect(k_infiniteHealItemLevel);
}

void Component_FilledWithDeath::InstantHeal(float pointsMultiplier) {
  m_HP_Target = 0.0f;
  m_HP = 0.0f;
  // MoveHP does nothing at HP 0 and so would not start this time-out; without it a meter already
  // on show could hold back the revival.
  StartMeterTimeout(k_meterTimeoutAfterHeal);
  m_revivalPointsMultiplier = pointsMultiplier;
}

void Component_FilledWithDeath::TargetHPReached() {
  StartMeterTimeout(k_meterTimeoutAfterHeal);
}

void Component_FilledWithDeath::RemoveAllDeathComponents() {
  if (m_destroyed) return;
  m_HP_Target = 0.0f;
  m_HP = 0.0f;
  TryDestroyMeter();
  // Called directly, since Update does not run on a component that FakeDeath has disabled.
  ReturnToLife();
}

// ---------------------------------------------------------------------------------------------
// Per frame

void Component_FilledWithDeath::Update() {
  // Before set-up the HP is 0 and no level is set, so without this check the frame would log the
  // missing level and try to revive the land.
  if (m_destroyed || !m_initialised) return;
  const float deltaTime = engine().clock().deltaTime();
  MoveHP(deltaTime);
  // The time-out runs before the revival check, so the frame that hides the meter can also revive
  // the land.
  RunMeterTimeout(deltaTime);
  UpdateMeter();
  UpdateFlash(deltaTime);
  if (m_HP <= 0.0f && !isShowingInfoPopup()) ReturnToLife();
}

void Component_FilledWithDeath::OnDestroy() {
  if (m_meterBar.Get() || m_immuneLabel.Get()) TryDestroyMeter();
}

void Component_FilledWithDeath::MoveHP(float deltaTime) {
  if (m_HP == 0.0f || m_HP <= m_HP_Target) return;
  m_HP -= m_HP_DeltaPerSec * deltaTime;
  if (m_HP <= m_HP_Target) {
    // A step can overshoot, so the HP is set to the target exactly; the equality tests in the heal
    // methods count on that.
    m_HP = m_HP_Target;
    TargetHPReached();
  }
  // The level shown is the highest one whose HP lies below the current HP.
  const auto& levels = DeadLevel::LowToHighDeadLevels();
  // Searching from the back relies on the levels being registered lowest first. If the table held
  // HPs of 5, 10 and 20, an HP of 12 would pick the level with 10. An HP of 3 would match none,
  // and the level found last would stay.
  for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
    if (static_cast<float>((*it)->HP()) < m_HP) {
      m_deadLevel = *it;
      m_deadLevelNumber = (*it)->Level();
      break;
    }
  }
}

void Component_FilledWithDeath::StartMeterTimeout(float seconds) {
  m_meterTimeoutTimer.Set(seconds);
  m_meterTimerActive = true;
}

void Component_FilledWithDeath::RunMeterTimeout(float deltaTime) {
  if (!m_meterTimerActive) return;
  m_meterTimeoutTimer.Update(deltaTime);
  if (m_meterTimeoutTimer.Done()) TryDestroyMeter();
}

std::optional<float> Component_FilledWithDeath::MeterTimeLeft() const {
  if (!m_meterTimerActive) return std::nullopt;
  return m_meterTimeoutTimer.TimeLeft();
}

// ---------------------------------------------------------------------------------------------
// Return to life

void Component_FilledWithDeath::ReturnToLife() {
  // The second flag makes sure the default colours were recorded before they are put back.
  if (m_destroyed || !m_renderersCollected) return;
  for (const auto& handle : m_spriteRenderers) {
    platform::SpriteRenderer* renderer = handle.Get();
    if (!renderer) continue;
    const auto it = m_defaultColors.find(renderer);
    if (it != m_defaultColors.end()) renderer->SetColor(it->second);
  }

  BoardServices& services = BoardContextOf(*this).Services();
  if (m_revivalPoints > 0 && services.HasCurrentLevel()) {
    // The fraction is dropped: 5 points at a multiplier of 1.5 pay 7.
    const auto points =
        static_cast<std::int32_t>(std::trunc(m_revivalPointsMultiplier * static_cast<float>(m_revivalPoints)));
    if (points > 0) {
      services.UpdatePointsCount(points, false);
      services.ShowDeathHealedPointsText(points, Position());
    }
  }
  if (DrawnObject* object = occupant_calls::ObjectOn(gameObject()); object && occupant_calls::IsGemLockedChest(*object))
    services.SendGemLockedChestGetEvent(*object);

  TryDestroyMeter();
  BoardPrefabs::CreateFromPrefabAt(k_restoredEffect, Position());
  ReleaseOverhealAsLifeParticles();

  // Set before the listeners run, so one that calls RemoveAllDeathComponents returns at once
  // instead of reviving the land twice. The listener list is still used after Destroy, which
  // therefore must not free the component before this method ends.
  m_destroyed = true;
  engine().Destroy(this);
  // Listeners may unsubscribe while being told.
  const auto listeners = m_revivedListeners;
  m_revivedListeners.clear();
  for (const auto& listener : listeners) listener();
}

platform::Vector3 Component_FilledWithDeath::Position() const {
  return gameObject().transform().position();
}

}  // namespace ashvale
