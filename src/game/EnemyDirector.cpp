/*
 * Paces the enemies of a level on two tracks: a normal budget spread over the level's target time
 * and, where the scenario has them, onslaught waves. Update runs TrySetup until a scenario is
 * taken, then advances both tracks by the frame's time. Both spawn through TrySpawnAnEnemy, whose
 * chance follows the spawners still on the board, and SpawnAnEnemy then places a nexus. The save
 * record carries the states, counters and timers; when one was applied before set-up, TrySetup
 * keeps its values and computes no new ones.
 */
#include "game/EnemyDirector.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/Cell.h"
#include "board/CellList.h"
#include "board/DrawnObject.h"
#include "board/data/CategoryID.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/DebugSwitches.h"
#include "core/ErrorReporting.h"
#include "core/Globals.h"
#include "game/GamePlace.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/creatures/Enemy.h"
#include "game/creatures/EnemyScenarioDefinition.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// Null when the category has no list; callers check for it and treat that as no spawners.
const DrawnObject::ObjectList* Spawners(const PlayedBoard& board) {
  return board.Registries().categoryObjects.Find(CategoryID::ZomblinSpawner);
}

float FrameSeconds() {
  platform::Engine* engine = platform::Engine::Current();
  // Without an engine no time passes, so the timers stand still.
  return engine != nullptr ? static_cast<float>(engine->clock().deltaTime()) : 0.0f;
}

}  // namespace

EnemyDirector::EnemyDirector() {
  // The director built last is the one the static instance points to.
  s_instance = this;
}

EnemyDirector::EnemyDirector(PlayedBoard board) : m_board(std::move(board)) {
  s_instance = this;
}

EnemyDirector::~EnemyDirector() {
  // Only the current instance clears the pointer, so a newer director built before this one is
  // destroyed stays reachable.
  if (s_instance == this) s_instance = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Set-up

bool EnemyDirector::FirstFramesPassed() {
  ++m_firstFrameCount;
  // True from call number k_setupFrame on: were it 3, the first two calls would give false and the
  // third true.
  return m_firstFrameCount > k_setupFrame - 1;
}

void EnemyDirector::TrySetup(Level& level) {
  // Frames are counted only once the level has loaded, because the spawner total below is taken
  // from its board.
  if (!level.LoadComplete()) return;
  // Kept before the waiting frames are over, so SpawnAnEnemy already has a scenario when an enemy
  // is forced early.
  if (!m_levelScenario && level.Data()) m_levelScenario = level.Data()->EnemyScenario;
  if (!FirstFramesPassed()) return;
  m_scenario = level.Data() ? level.Data()->EnemyScenario : nullptr;
  if (!m_scenario) {
    // A level without a scenario needs no director; from here on Update returns at once.
    m_removed = true;
    return;
  }
  // Set for loaded games as well, since the save record does not hold the target time.
  m_timeTargetGood = level.Data()->TimeTarget_Good;
  if (m_loadedFromSave) return;
  // The baseline that SpawnChanceModulator compares the present spawners with.
  m_initialSpawnPointItemLevelTotal = CurrentSpawnPointItemLevelTotal();
  const float t = TimeTargetGood();
  if (m_scenario->HasOnslaughts) {
    // A first value only; SetUpNextOnslaught replaces this timer a few lines on.
    m_onslaughtRapidSpawnTimer = Timer(1.0f);
    // The scenario gives fractions of the target time: with a target of 200 seconds, 0.1 to 0.3
    // becomes 20 to 60 seconds between waves.
    m_onslaughtTimeRange = RangeF(t * m_scenario->Onslaught_BetweenWaveTimeRange.Min,
                                  t * m_scenario->Onslaught_BetweenWaveTimeRange.Max);
    m_onslaughtTimer = Timer(*m_onslaughtTimeRange);
    SetUpNextOnslaught();
  }
  // Spreads the expected number of groups over the spawn window. With a target of 300 seconds, a
  // window of 0.1 to 0.9, 20 enemies and a group midpoint of 2, there are 10 groups in 240
  // seconds, one every 24.
  const float perInterval = m_scenario->SpawnAtOnceRange.Midpoint();
  const float intervals = perInterval > 0.0f ? static_cast<float>(m_scenario->TotalEnemiesAllowed) / perInterval : 0.0f;
  m_normalSpawnIntervalSeconds =
      intervals > 0.0f ? (t * m_scenario->SpawnTimerRange.Max - t * m_scenario->SpawnTimerRange.Min) / intervals : 0.0f;
  // A window whose ends are swapped gives a negative interval; that and a value that is not finite
  // become 0.
  if (!std::isfinite(m_normalSpawnIntervalSeconds) || m_normalSpawnIntervalSeconds < 0.0f)
    m_normalSpawnIntervalSeconds = 0.0f;
  m_spawnTimer = Timer(m_normalSpawnIntervalSeconds);
  // A scenario that allows no enemy has no normal spawns to make.
  if (m_scenario->TotalEnemiesAllowed <= 0) m_spawnState = EnemyDirectorSpawnStateID::FinishedNormalSpawns;
}

float EnemyDirector::TimeTargetGood() const {
  // A target that is unset, negative or not finite counts as 0, which brings the times derived
  // from it to 0 too.
  return std::isfinite(m_timeTargetGood) && m_timeTargetGood > 0.0f ? m_timeTargetGood : 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Per frame

void EnemyDirector::Update(Level& level) {
  if (m_removed) return;
  // The frame that completes set-up spawns nothing; the tracks start with the next Update.
  if (!m_scenario) {
    TrySetup(level);
    return;
  }
  // Returning before the timers are advanced means paused time is not made up for with a burst of
  // spawns afterwards.
  if (GamePlace(level.Root()).IsSimulationPaused() || !level.ShouldSimulateLevel() || DEBUG::EnemiesOff ||
      level.State() == LevelStateID::Complete)
    return;
  const float dt = FrameSeconds();
  UpdateNormalSpawns(dt);
  if (m_scenario->HasOnslaughts) UpdateOnslaughts(dt);
}

void EnemyDirector::UpdateNormalSpawns(float dt) {
  // A restored record may have no spawn timer, so one is made from the interval.
  if (!m_spawnTimer) m_spawnTimer = Timer(m_normalSpawnIntervalSeconds);
  m_spawnTimer->Update(dt);
  switch (m_spawnState) {
    // The lead-in lasts one interval. SetUpNextSpawnInterval then resets the timer, so the first
    // group waits for another.
    case EnemyDirectorSpawnStateID::LeadInToSpawnZone:
      if (m_spawnTimer->Done()) {
        SetUpNextSpawnInterval();
        m_spawnState = EnemyDirectorSpawnStateID::InSpawnZone;
      }
      return;
    case EnemyDirectorSpawnStateID::InSpawnZone:
      UpdateNormalSpawns_InSpawnZone(dt);
      return;
    case EnemyDirectorSpawnStateID::FinishedNormalSpawns:
      return;
  }
}

void EnemyDirector::UpdateNormalSpawns_InSpawnZone(float dt) {
  // The spawn timer gates the whole group and the rapid timer spaces the attempts inside it. The
  // first is not reset until the group is done, so it stays out of the way in between.
  if (m_spawnTimer->Going()) return;
  m_rapidSpawnTimer.Update(dt);
  if (m_rapidSpawnTimer.Going()) return;
  if (static_cast<float>(Enemy::GetNumLivingEnemies()) > m_scenario->MaxConcurrentEnemies) SetUpNextSpawnInterval();
  // A failed attempt uses up a place in the group but not the scenario's budget. A group of 3 with
  // one failure lowers the budget by 2.
  if (TrySpawnAnEnemy()) ++m_totalSpawned_Normal;
  ++m_numSpawnedThisInterval;
  m_rapidSpawnTimer.Reset();
  // Checked before the group's size, so the last enemy of the budget ends the track and starts no
  // further group.
  if (m_totalSpawned_Normal >= m_scenario->TotalEnemiesAllowed)
    m_spawnState = EnemyDirectorSpawnStateID::FinishedNormalSpawns;
  else if (m_numSpawnedThisInterval >= m_numToSpawnThisInterval)
    SetUpNextSpawnInterval();
}

void EnemyDirector::SetUpNextSpawnInterval() {
  if (m_spawnTimer)
    m_spawnTimer->Reset();
  else
    m_spawnTimer = Timer(m_normalSpawnIntervalSeconds);
  m_numSpawnedThisInterval = 0;
  m_numToSpawnThisInterval = m_scenario ? m_scenario->SpawnAtOnceRange.Random() : 0;
  // The group never exceeds what is left of the budget: with 20 allowed and 19 spawned, a draw of
  // 3 becomes 1.
  const std::int32_t left = m_scenario ? m_scenario->TotalEnemiesAllowed - m_totalSpawned_Normal : 0;
  if (m_numToSpawnThisInterval > left) m_numToSpawnThisInterval = left;
}

void EnemyDirector::UpdateOnslaughts(float dt) {
  // Both timers come from set-up or the save record; without them the waves stand still.
  if (!m_onslaughtTimer || !m_onslaughtRapidSpawnTimer) return;
  m_onslaughtTimer->Update(dt);
  switch (m_onslaughtState) {
    case OnslaughtStateID::BetweenWaves:
      // Only the state changes here; the wave's first attempt is for a later frame, once the rapid
      // timer has run out.
      if (!m_onslaughtTimer->Going()) m_onslaughtState = OnslaughtStateID::Wave;
      return;
    case OnslaughtStateID::Wave:
      m_onslaughtRapidSpawnTimer->Update(dt);
      if (m_onslaughtRapidSpawnTimer->Going()) return;
      // The result is not used: a wave counts attempts, and its enemies do not draw on the normal
      // budget.
      TrySpawnAnEnemy();
      ++m_numSpawned_thisOnslaught;
      m_onslaughtRapidSpawnTimer->Reset();
      // Tested after the attempt, so a wave with a count of 0 still makes one.
      if (m_numSpawned_thisOnslaught >= m_numToSpawnThisOnslaught) SetUpNextOnslaught();
      return;
    case OnslaughtStateID::NoOnslaughts:
      return;
  }
}

void EnemyDirector::SetUpNextOnslaught() {
  m_numSpawned_thisOnslaught = 0;
  // Raised before the count is worked out, which uses the number of the coming wave.
  ++m_onslaughtWave;
  m_onslaughtState = OnslaughtStateID::BetweenWaves;
  // Restarted when a wave ends, so the pause is measured from there and not from the wave's start.
  if (m_onslaughtTimer) m_onslaughtTimer->Reset();
  const std::int32_t base = m_scenario->Onslaught_NumEnemiesRange.Random();
  // Later waves grow by a share of the base, cut to a whole number. With a base of 4 and a
  // multiplier of 0.3, wave 1 has 4 attempts and wave 4 has 4 + trunc(3.6) = 7.
  m_numToSpawnThisOnslaught = base + static_cast<std::int32_t>(std::trunc(
                                         m_scenario->Onslaught_WaveEnemyAdditiveMutliplier *
                                         static_cast<float>(m_onslaughtWave - 1) * static_cast<float>(base)));
  const float duration = m_scenario->Onslaught_WaveDurationTimeRange.Random();
  // A wave of no attempts spreads nothing: its length alone paces the next attempt.
  const float each = m_numToSpawnThisOnslaught > 0 ? duration / static_cast<float>(m_numToSpawnThisOnslaught) : duration;
  // The variation may be larger than the spacing itself, so the lower end stops at 0. The pace is
  // drawn once per wave, and the resets between attempts reuse it.
  const float low = std::max(each - k_intervalVariationDuringOnslaughtWave, 0.0f);
  m_onslaughtRapidSpawnTimer = Timer(Globals::Random(low, each + k_intervalVariationDuringOnslaughtWave));
}

// ---------------------------------------------------------------------------------------------
// Spawning

std::int32_t EnemyDirector::CurrentSpawnPointItemLevelTotal() const {
  std::int32_t total = 0;
  // Adds up item levels instead of counting spawners, so losing a high-level one weighs more.
  // Empty handles and objects without a definition add nothing.
  if (const DrawnObject::ObjectList* spawners = Spawners(m_board)) {
    for (const auto& handle : *spawners)
      if (const DrawnObject* spawner = handle.Get(); spawner && spawner->Definition())
        total += spawner->Definition()->ItemLevel;
  }
  return total;
}

float EnemyDirector::SpawnChanceModulator() const {
  const std::int32_t current = CurrentSpawnPointItemLevelTotal();
  // Avoids a division by 0 and gives no chance when the level began without spawners or has none
  // left. Otherwise the chance is the remaining share: 9 levels left of 12 give 0.75.
  if (m_initialSpawnPointItemLevelTotal == 0 || current == 0) return 0.0f;
  return static_cast<float>(current) / static_cast<float>(m_initialSpawnPointItemLevelTotal);
}

bool EnemyDirector::TrySpawnAnEnemy() {
  if (!Globals::Chance(SpawnChanceModulator())) return false;
  return SpawnAnEnemy() != nullptr;
}

void EnemyDirector::ForceAnEnemy() {
  // Skips the chance roll and leaves the counters of both tracks alone.
  SpawnAnEnemy();
}

DrawnObject* EnemyDirector::SpawnAnEnemy() {
  // Falls back on the scenario kept by TrySetup, so a forced spawn works before set-up is
  // complete.
  const EnemyScenarioDefinition* scenario = m_scenario ? m_scenario.get() : m_levelScenario.get();
  Board* board = m_board.Played();
  if (scenario == nullptr || board == nullptr) return nullptr;

  std::optional<platform::Vector2> position;
  std::vector<DrawnObject*> caves;
  if (const DrawnObject::ObjectList* spawners = Spawners(m_board))
    for (const auto& handle : *spawners)
      if (DrawnObject* spawner = handle.Get()) caves.push_back(spawner);
  if (!caves.empty()) {
    // The upper bound is the last index, as RandomInt can return it.
    const DrawnObject* cave = caves[static_cast<std::size_t>(Globals::RandomInt(0, static_cast<std::int32_t>(caves.size()) - 1))];
    // The cell's centre is preferred; a spawner that stands on no cell gives its own position.
    position = cave->GetMetaCell() ? cave->GetMetaCell()->Center() : cave->Position2D();
  } else {
    // Without spawners the enemy comes in at the board's edge, on a random dead cell of the outer
    // ring, or on any ring cell when none is dead.
    const CellList& ring = board->OutterRingDeadCells().empty() ? board->OutterRingCells() : board->OutterRingDeadCells();
    if (!ring.empty()) {
      const Cell* cell = ring[static_cast<std::size_t>(Globals::RandomInt(0, static_cast<std::int32_t>(ring.size()) - 1))];
      if (cell != nullptr) position = cell->Center();
    }
  }
  if (!position) {
    platform::EngineLog::LogWarning("EnemyDirector: no place for an enemy on this board");
    return nullptr;
  }
  const std::int32_t level = scenario->EnemyLevelsRange.Random();
  // The level picks the template: a draw of 3 gives the base name followed by "3_Root".
  const std::string name = std::string(k_NexusBaseName) + std::to_string(level) + "_Root";
  DrawnObject* nexus = DrawnObject::Create(*board, name, ItemSource::Untracked);
  if (nexus == nullptr) {
    platform::EngineLog::LogWarning("EnemyDirector: no nexus template " + name);
    return nullptr;
  }
  nexus->SetRootPosition(*position);
  // Counts forced and onslaught spawns along with normal ones, and is not part of the save record.
  ++m_nexusesPlaced;
  platform::EngineLog::Log("EnemyDirector: " + name + " placed");
  return nexus;
}

void EnemyDirector::Cheat_SpawnNextEnemy() {
  if (m_spawnTimer) m_spawnTimer->TimeTravelTo(0.0f);
  switch (m_spawnState) {
    case EnemyDirectorSpawnStateID::LeadInToSpawnZone:
      m_spawnState = EnemyDirectorSpawnStateID::InSpawnZone;
      return;
    // Once the budget is spent the timer brings nothing more, so an enemy is placed directly. In
    // the other two states the spawn is left to a later Update and its chance roll.
    case EnemyDirectorSpawnStateID::FinishedNormalSpawns:
      platform::EngineLog::Log("Finished all " + std::to_string(m_scenario ? m_scenario->TotalEnemiesAllowed : 0) +
                               "enemy spawns. Forcing an enemy.");
      SpawnAnEnemy();
      return;
    case EnemyDirectorSpawnStateID::InSpawnZone:
      return;
  }
}

void EnemyDirector::ForceNextOnslaught() {
  // Shortens only the pause between waves; a wave already running is paced by its rapid timer.
  if (m_onslaughtTimer) m_onslaughtTimer->TimeTravelTo(0.0f);
}

// ---------------------------------------------------------------------------------------------
// Save record

SaveData_EnemyDirector EnemyDirector::GetSaveDataObject() const {
  SaveData_EnemyDirector record;
  // Before set-up there are no real values to save, so this is reported and the caller gets a
  // default record.
  if (!SetupComplete()) {
    ErrorReporting::RecordException(k_notSetUpException, k_notSetUpMessage,
                                    ErrorKeys{{"frame_number", std::to_string(m_firstFrameCount)}});
    return record;
  }
  record.m_spawnState = m_spawnState;
  record.m_onslaughtState = m_onslaughtState;
  record.m_normalSpawnIntervalSeconds = m_normalSpawnIntervalSeconds;
  record.m_numToSpawnThisInterval = m_numToSpawnThisInterval;
  record.m_totalSpawned_Normal = m_totalSpawned_Normal;
  record.m_numSpawned_thisOnslaught = m_numSpawned_thisOnslaught;
  record.m_numSpawnedThisInterval = m_numSpawnedThisInterval;
  record.m_onslaughtWave = m_onslaughtWave;
  record.m_numToSpawnThisOnslaught = m_numToSpawnThisOnslaught;
  // Parts that were never made stay unset in the record, so a level without onslaughts comes back
  // without their timers.
  if (m_onslaughtTimeRange) record.m_onslaughtTimeRange = m_onslaughtTimeRange->GetSaveDataObject();
  if (m_spawnTimer) record.m_spawnTimer = m_spawnTimer->GetSaveDataObject();
  if (m_onslaughtTimer) record.m_onslaughtTimer = m_onslaughtTimer->GetSaveDataObject();
  if (m_onslaughtRapidSpawnTimer) record.m_onslaughtRapidSpawnTimer = m_onslaughtRapidSpawnTimer->GetSaveDataObject();
  // Saved because it cannot be worked out again later: a total taken after spawners were lost
  // would put the chance back to 1.
  record.m_initialSpawnPointItemLevelTotal = m_initialSpawnPointItemLevelTotal;
  return record;
}

void EnemyDirector::InitFromSaveData(const SaveData_EnemyDirector& record) {
  // Makes TrySetup stop before its calculations; the scenario itself is still taken from the
  // level's data.
  m_loadedFromSave = true;
  m_spawnState = record.m_spawnState;
  m_onslaughtState = record.m_onslaughtState;
  // The same limits as in set-up, so a damaged number cannot reach the spawn timer made from it.
  m_normalSpawnIntervalSeconds = std::isfinite(record.m_normalSpawnIntervalSeconds) && record.m_normalSpawnIntervalSeconds > 0.0f
                                     ? record.m_normalSpawnIntervalSeconds
                                     : 0.0f;
  m_numToSpawnThisInterval = record.m_numToSpawnThisInterval;
  m_totalSpawned_Normal = record.m_totalSpawned_Normal;
  m_numSpawned_thisOnslaught = record.m_numSpawned_thisOnslaught;
  m_numSpawnedThisInterval = record.m_numSpawnedThisInterval;
  m_onslaughtWave = record.m_onslaughtWave;
  m_numToSpawnThisOnslaught = record.m_numToSpawnThisOnslaught;
  // Each optional part is cleared first, so one that the record lacks does not keep its earlier
  // value.
  m_onslaughtTimeRange.reset();
  if (record.m_onslaughtTimeRange) m_onslaughtTimeRange = RangeF(*record.m_onslaughtTimeRange);
  m_spawnTimer.reset();
  if (record.m_spawnTimer) m_spawnTimer = Timer(*record.m_spawnTimer);
  m_onslaughtTimer.reset();
  if (record.m_onslaughtTimer) m_onslaughtTimer = Timer(*record.m_onslaughtTimer);
  m_onslaughtRapidSpawnTimer.reset();
  if (record.m_onslaughtRapidSpawnTimer) m_onslaughtRapidSpawnTimer = Timer(*record.m_onslaughtRapidSpawnTimer);
  m_initialSpawnPointItemLevelTotal = record.m_initialSpawnPointItemLevelTotal;
}

}  // namespace ashvale
