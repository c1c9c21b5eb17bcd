#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "board/data/SaveData_EnemyNexus.h"
#include "core/Timer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace ashvale {

class DrawnObject;

// The spawn point of one enemy, on a nexus object the enemy director placed: after 2 to 4 s of
// unpaused time it creates its enemy at its own position and stays on the board, inert. The enemy
// template comes from the nexus object's creation call; it and the spawned flag are saved with the
// object, so a reload makes no second enemy. A template that is not an enemy creates nothing.
class EnemySpawnNexus : public platform::Component {
 public:
  static constexpr float k_spawnDelayMin = 2.0f;
  static constexpr float k_spawnDelayMax = 4.0f;
  static constexpr float k_laughChance = 0.25f;

  // Puts a newly created enemy into its appearing state; installed by the creatures' layer (none:
  // the enemy starts as it is).
  static inline std::function<void(DrawnObject& enemy)> s_spawnInit;

  EnemySpawnNexus();

  void InitZomblinType_NoPositionChange(std::string_view enemyPrefabToSpawn);
  SaveData_EnemyNexus GetSaveDataObject() const;
  void InitFromSaveData(const SaveData_EnemyNexus& record);

  const std::string& EnemyPrefabName() const { return m_enemyPrefabName; }
  bool Spawned() const { return m_spawned; }
  const Timer& SpawnDelay() const { return m_spawnDelay; }
  // The enemy created, or none before the spawn (or when it is gone).
  DrawnObject* SpawnedEnemy() const { return m_spawnedEnemy.Get(); }

 protected:
  void Update() override;

 private:
  void UniversalInit();
  void SpawnEnemy();

  std::string m_enemyPrefabName;
  platform::Handle<DrawnObject> m_owner;
  Timer m_spawnDelay;
  bool m_spawned = false;
  platform::Handle<DrawnObject> m_spawnedEnemy;
};

}  // namespace ashvale
