#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/SaveData_RangeF.h"
#include "core/SaveData_Timer.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

// The normal spawning phase of a level's wave director.
enum class EnemyDirectorSpawnStateID : std::int32_t { LeadInToSpawnZone = 0, InSpawnZone = 1, FinishedNormalSpawns = 2 };
// The onslaught phase of a level's wave director.
enum class OnslaughtStateID : std::int32_t { NoOnslaughts = 0, BetweenWaves = 1, Wave = 2 };

// The member names the legacy form stores; an unknown name gives the first state.
std::string_view ToString(EnemyDirectorSpawnStateID state);
std::string_view ToString(OnslaughtStateID state);
EnemyDirectorSpawnStateID ParseEnemyDirectorSpawnState(std::string_view name);
OnslaughtStateID ParseOnslaughtState(std::string_view name);

// Key numbers of the enemy director record's sync object.
class SyncData_EnemyDirector : public QVSyncObject {
 public:
  SyncData_EnemyDirector() = default;
  SyncData_EnemyDirector(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int {
    SpawnState = 0,
    OnslaughtState = 1,
    SpawnInterval = 2,
    NumToSpawnThisInterval = 3,
    TotalSpawned = 4,
    NumSpawnedThisOnslaught = 5,
    NumSpawnedThisInterval = 6,
    OnslaughtWave = 7,
    NumToSpawnThisOnslaught = 8,
    OnslaughtTimeRange = 9,
    SpawnTimer = 10,
    OnslaughtTimer = 11,
    OnslaughtRapidSpawnTimer = 12,
    InitialSpawnPointItemLevelTotal = 13,
  };
};

// The state of the wave director of a level with an enemy scenario: its phases, counters and timers.
// Nested in the level record.
class SaveData_EnemyDirector : public ISyncObject, public IBinarySerialization {
 public:
  static constexpr std::int32_t Format = 1;

  SaveData_EnemyDirector() = default;
  explicit SaveData_EnemyDirector(const QVSyncObject& syncData) { SaveData_EnemyDirector::Import(syncData); }
  explicit SaveData_EnemyDirector(QVBinaryReader& r) { SaveData_EnemyDirector::Read(r); }

  EnemyDirectorSpawnStateID m_spawnState = EnemyDirectorSpawnStateID::LeadInToSpawnZone;
  OnslaughtStateID m_onslaughtState = OnslaughtStateID::NoOnslaughts;
  float m_normalSpawnIntervalSeconds = 0.0f;
  std::int32_t m_numToSpawnThisInterval = 0;
  std::int32_t m_totalSpawned_Normal = 0;
  std::int32_t m_numSpawned_thisOnslaught = 0;
  std::int32_t m_numSpawnedThisInterval = 0;
  std::int32_t m_onslaughtWave = 0;
  std::int32_t m_numToSpawnThisOnslaught = 0;
  std::optional<SaveData_RangeF> m_onslaughtTimeRange;
  std::optional<SaveData_Timer> m_spawnTimer;
  std::optional<SaveData_Timer> m_onslaughtTimer;
  std::optional<SaveData_Timer> m_onslaughtRapidSpawnTimer;
  std::int32_t m_initialSpawnPointItemLevelTotal = 0;

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  // The states by number; the range and the timers only when set.
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;
  // Version 1, the states by member name, the counters, the range, the three timers (an unset one
  // as a zero record) and the item-level total.
  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;
};

}  // namespace ashvale
