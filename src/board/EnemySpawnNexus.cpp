/*
 * Counts down a random delay and then creates one enemy where the nexus stands. One of the two
 * init calls has to come first, since they supply the template name and the owner handle that
 * SpawnEnemy reads. Update runs the timer and sets the spawned flag, and the save record carries
 * that flag so that a restored nexus stays idle.
 */
#include "board/EnemySpawnNexus.h"

#include "assets/audio/AudioManager.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardContextOf.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "board/ObjectAnim.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

EnemySpawnNexus::EnemySpawnNexus()
    : Component(platform::Ticks::Update), m_spawnDelay(Globals::Random(k_spawnDelayMin, k_spawnDelayMax)) {}

void EnemySpawnNexus::UniversalInit() {
  m_owner = gameObject().GetComponent<DrawnObject>();
}

void EnemySpawnNexus::InitZomblinType_NoPositionChange(std::string_view enemyPrefabToSpawn) {
  UniversalInit();
  m_enemyPrefabName = std::string(enemyPrefabToSpawn);
}

SaveData_EnemyNexus EnemySpawnNexus::GetSaveDataObject() const {
  SaveData_EnemyNexus record;
  record.m_enemyPrefabName = m_enemyPrefabName;
  record.m_spawned = m_spawned;
  return record;
}

void EnemySpawnNexus::InitFromSaveData(const SaveData_EnemyNexus& record) {
  UniversalInit();
  m_enemyPrefabName = record.m_enemyPrefabName.value_or(std::string());
  m_spawned = record.m_spawned;
  // The record holds no remaining time, so a nexus saved with 1 s left waits a fresh 2 to 4 s
  // after loading.
  m_spawnDelay = Timer(Globals::Random(k_spawnDelayMin, k_spawnDelayMax));
}

void EnemySpawnNexus::Update() {
  // Returning before the timer is advanced keeps paused frames out of the delay.
  if (m_spawned || BoardContextOf(*this).Services().IsSimulationPaused()) return;
  m_spawnDelay.Update(static_cast<float>(engine().clock().deltaTime()));
  if (m_spawnDelay.Going()) return;
  // Set before the attempt, so a spawn that fails on its template is not tried again each frame.
  m_spawned = true;
  SpawnEnemy();
}

void EnemySpawnNexus::SpawnEnemy() {
  const DrawnObject::DefinitionPtr_t definition = DrawnObject::GetDefinition(BoardSiteOf(*this), m_enemyPrefabName);
  if (!definition || definition->Type != MatchObjectDefinitionTypeID::Enemy) {
    platform::EngineLog::LogWarning("Enemy nexus: '" + m_enemyPrefabName + "' is not an enemy; nothing spawns");
    return;
  }
  DrawnObject* enemy = DrawnObject::Create(BoardSiteOf(*this), m_enemyPrefabName, ItemSource::Untracked);
  if (enemy == nullptr) return;
  m_spawnedEnemy = platform::Handle<DrawnObject>(enemy);
  const DrawnObject* owner = m_owner.Get();
  // Without a live owner the enemy is placed at the origin.
  const platform::Vector2 at = owner != nullptr ? owner->Position2D() : platform::Vector2{0.0f, 0.0f};
  enemy->SetRootPosition(at);
  // Runs once the enemy stands at its place and before the appear animation starts.
  if (s_spawnInit) s_spawnInit(*enemy);
  const platform::Vector3 where{at.x, at.y, 0.0f};
  AudioManager::PlayAt(SoundBundleId::SFX_Bundle_EnemyAppear, SoundBundleMode::BasedOnItemLevel, &gameObject(), where,
                       definition->ItemLevel);
  if (Globals::Chance(k_laughChance))
    AudioManager::PlayAt(SoundBundleId::SFX_Bundle_EnemyLaugh, SoundBundleMode::Random, &gameObject(), where, 0);
  ObjectAnim::PlayNewEnemyAppear(*enemy);
  // The definition's type was checked above; this asks the created object itself, and the answer
  // changes only the log line.
  if (enemy->IsAnEnemy())
    platform::EngineLog::Log("Enemy nexus: " + m_enemyPrefabName + " appears");
  else
    platform::EngineLog::LogWarning("Enemy nexus: the template of " + m_enemyPrefabName + " makes no enemy");
}

}  // namespace ashvale
