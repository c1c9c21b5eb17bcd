#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

// Key numbers of the enemy spawner record's sync object.
class SyncData_EnemyNexus : public QVSyncObject {
 public:
  enum Keys : int {
    EnemyPrefabName = 0,
    IsSpawned = 1,
  };

  SyncData_EnemyNexus() = default;
  SyncData_EnemyNexus(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)
};

// The saved state of a board spawner of enemies, nested in its object's record: the enemy it makes
// and whether it has made it already.
class SaveData_EnemyNexus : public ISyncObject, public IBinarySerialization {
 public:
  static constexpr std::int32_t Format = 1;

  SaveData_EnemyNexus() = default;
  explicit SaveData_EnemyNexus(const QVSyncObject& syncData) { SaveData_EnemyNexus::Import(syncData); }
  explicit SaveData_EnemyNexus(QVBinaryReader& r) { SaveData_EnemyNexus::Read(r); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;
  // Version, then from version 1 the enemy's template name and the spawned flag.
  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;

  std::optional<std::string> m_enemyPrefabName;
  bool m_spawned = false;
};

}  // namespace ashvale
