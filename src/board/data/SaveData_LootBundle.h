#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

class SaveData_DrawnObject;

// Key numbers of the loot bundle record's sync object.
class SyncData_LootBundle : public QVSyncObject {
 public:
  enum Keys : int {
    LootPrefabNames = 0,
    LootInstances = 1,
  };

  SyncData_LootBundle() = default;
  SyncData_LootBundle(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)
};

// The saved form of the loot one board object carries, nested in that object's record: the template
// names still to come, in drop order, and the objects kept whole as their own records.
// Its records are object records, so its forms are written beside theirs (SaveData_DrawnObject.cpp,
// SaveData_DrawnObjectBinary.cpp): the loot bundle sits below the object record it nests in.
class SaveData_LootBundle : public ISyncObject, public IBinarySerialization {
 public:
  using InstanceList = std::vector<std::shared_ptr<SaveData_DrawnObject>>;

  static constexpr std::int32_t Format = 2;

  SaveData_LootBundle() = default;
  explicit SaveData_LootBundle(const QVSyncObject& syncData) { SaveData_LootBundle::Import(syncData); }
  explicit SaveData_LootBundle(QVBinaryReader& r) { SaveData_LootBundle::Read(r); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  // Key 0: the names as a list keyed "0" .. "n-1"; key 1: the records the same way. A list that is
  // not set is not written.
  QVSyncObject Export() const override;
  // Both lists are set afterwards; a missing key gives an empty list, an entry missing within
  // 0 .. n-1 an empty name or an empty record.
  void Import(const QVSyncObject& syncData) override;
  // Version 2: the names in the list form of texts, then the count and the records. Version 1 has
  // no records; version 0 neither names nor records (the name list stays unset).
  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;

  std::optional<std::vector<std::string>> m_lootPrefabNames;
  std::optional<InstanceList> m_instanceLoot;
};

}  // namespace ashvale
