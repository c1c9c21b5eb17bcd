#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/RangeF.h"
#include "core/Timer.h"
#include "game/PlayedBoard.h"
#include "game/SaveData_EnemyDirector.h"

namespace ashvale {

class DrawnObject;
class EnemyScenarioDefinition;
class Level;

// Carries out the current level's enemy scenario: it counts down to each normal spawn interval and
// places a spawn nexus on the board for each successful attempt (the nexus makes the enemy), and,
// when the scenario has them, brings onslaught waves that never run out. Spawning slows as the
// player reduces the spawner objects (their item levels against those at set-up). Set up on the
// sixth frame after the level finished loading; a level without a scenario has no director from
// then on. Its progress is saved in the level's record and restored with it. Owned by its level
// (one per level scene); main thread only.
class EnemyDirector {
 public:
  static constexpr const char* k_NexusBaseName = "Nexus_Zomblin";
  static constexpr RangeF k_maxConcurrentEnemiesTimeout{10.0f, 45.0f};
  static constexpr float k_intervalVariationDuringOnslaughtWave = 1.5f;
  static constexpr float k_rapidSpawnSeconds = 0.3f;
  static constexpr std::int32_t k_setupFrame = 6;
  static constexpr const char* k_notSetUpException = "NullEnemyDirector";
  static constexpr const char* k_notSetUpMessage = "EnemyDirector is not setup but is queried to be saved";

  // The director of the level being played; none outside a level.
  static EnemyDirector* Instance() { return s_instance; }

  EnemyDirector();
  // Over the board its enemies come to (the game's board in play by default).
  explicit EnemyDirector(PlayedBoard board);
  ~EnemyDirector();
  EnemyDirector(const EnemyDirector&) = delete;
  EnemyDirector& operator=(const EnemyDirector&) = delete;

  // One frame, run by the level in every state.
  void Update(Level& level);
  bool SetupComplete() const { return m_scenario != nullptr; }
  // Counts a frame toward the set-up; whether the count is now past 5.
  bool FirstFramesPassed();
  // The director removed itself (the level has no scenario).
  bool Removed() const { return m_removed; }

  // The level's record part; before set-up the failure is reported (and an empty record answered).
  SaveData_EnemyDirector GetSaveDataObject() const;
  void InitFromSaveData(const SaveData_EnemyDirector& record);

  // Places one nexus now, without the spawn chance (the defeat onslaught).
  void ForceAnEnemy();
  // One attempt with the spawn chance.
  bool TrySpawnAnEnemy();
  void Cheat_SpawnNextEnemy();
  void ForceNextOnslaught();

  // The spawn chance now: 0 without spawner objects, else their item levels against those at set-up.
  float SpawnChanceModulator() const;

  const EnemyScenarioDefinition* Scenario() const { return m_scenario.get(); }
  EnemyDirectorSpawnStateID SpawnState() const { return m_spawnState; }
  OnslaughtStateID OnslaughtState() const { return m_onslaughtState; }
  float NormalSpawnIntervalSeconds() const { return m_normalSpawnIntervalSeconds; }
  std::int32_t NumToSpawnThisInterval() const { return m_numToSpawnThisInterval; }
  std::int32_t TotalSpawnedNormal() const { return m_totalSpawned_Normal; }
  std::int32_t NumSpawnedThisInterval() const { return m_numSpawnedThisInterval; }
  std::int32_t OnslaughtWave() const { return m_onslaughtWave; }
  std::int32_t NumToSpawnThisOnslaught() const { return m_numToSpawnThisOnslaught; }
  std::int32_t NumSpawnedThisOnslaught() const { return m_numSpawned_thisOnslaught; }
  std::int32_t InitialSpawnPointItemLevelTotal() const { return m_initialSpawnPointItemLevelTotal; }
  const std::optional<Timer>& SpawnTimer() const { return m_spawnTimer; }
  const std::optional<Timer>& OnslaughtRapidSpawnTimer() const { return m_onslaughtRapidSpawnTimer; }
  bool LoadedFromSave() const { return m_loadedFromSave; }
  // Nexus objects placed so far by this director.
  std::int32_t NexusesPlaced() const { return m_nexusesPlaced; }

 private:
  PlayedBoard m_board;
  void TrySetup(Level& level);
  void UpdateNormalSpawns(float dt);
  void UpdateNormalSpawns_InSpawnZone(float dt);
  void SetUpNextSpawnInterval();
  void UpdateOnslaughts(float dt);
  void SetUpNextOnslaught();
  DrawnObject* SpawnAnEnemy();
  std::int32_t CurrentSpawnPointItemLevelTotal() const;
  float TimeTargetGood() const;

  static inline EnemyDirector* s_instance = nullptr;

  std::shared_ptr<const EnemyScenarioDefinition> m_scenario;
  // The scenario of the level, looked up for a forced enemy before set-up.
  std::shared_ptr<const EnemyScenarioDefinition> m_levelScenario;
  float m_timeTargetGood = 0.0f;
  Timer m_rapidSpawnTimer{k_rapidSpawnSeconds};
  bool m_loadedFromSave = false;
  bool m_removed = false;
  EnemyDirectorSpawnStateID m_spawnState = EnemyDirectorSpawnStateID::LeadInToSpawnZone;
  OnslaughtStateID m_onslaughtState = OnslaughtStateID::NoOnslaughts;
  std::int32_t m_initialSpawnPointItemLevelTotal = 0;
  float m_normalSpawnIntervalSeconds = 0.0f;
  std::int32_t m_numToSpawnThisInterval = 0;
  std::int32_t m_totalSpawned_Normal = 0;
  std::int32_t m_numSpawned_thisOnslaught = 0;
  std::int32_t m_numSpawnedThisInterval = 0;
  std::optional<Timer> m_spawnTimer;
  std::int32_t m_onslaughtWave = 0;
  std::int32_t m_numToSpawnThisOnslaught = 0;
  std::optional<Timer> m_onslaughtTimer;
  std::optional<RangeF> m_onslaughtTimeRange;
  std::optional<Timer> m_onslaughtRapidSpawnTimer;
  std::int32_t m_firstFrameCount = 0;
  std::int32_t m_nexusesPlaced = 0;
};

}  // namespace ashvale
