#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "board/data/SaveData_DrawnObject.h"
#include "core/UberDictionary.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

// Key numbers of the owned-dragons file's sync object.
class SyncData_OwnedMonsters : public QVSyncObject {
 public:
  enum Keys : int { Monsters = 0 };

  SyncData_OwnedMonsters() = default;
  SyncData_OwnedMonsters(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  // The file holds at least one dragon entry: it is not empty and key 0 is a non-empty object.
  static bool HasData(const QVSyncObject& syncData);
};

// The file "_ownedMonsters": every dragon the player owns across all levels, each as its whole
// object record, one entry per GUID.
class SaveData_OwnedMonsters : public ISyncObject, public IBinarySerialization {
 public:
  using MonsterMap = UberDictionary<std::uint64_t, SaveData_DrawnObject>;

  static constexpr const char* ID = "_ownedMonsters";

  SaveData_OwnedMonsters() = default;
  explicit SaveData_OwnedMonsters(const QVSyncObject& syncData) { SaveData_OwnedMonsters::Import(syncData); }
  explicit SaveData_OwnedMonsters(QVBinaryReader& r) { SaveData_OwnedMonsters::Read(r); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::Grouped; }
  std::string FileID() const override { return ID; }
  // Key 0: one entry per dragon, keyed by its GUID's low 32 bits (by its whole GUID where those
  // collide, so that no dragon overwrites another).
  QVSyncObject Export() const override;
  // The entries of key 0 in their stored order, their keys ignored. Empty entries are skipped; an
  // entry whose GUID does not parse is reported and skipped; of two entries with one GUID the first
  // is kept and the second reported.
  void Import(const QVSyncObject& syncData) override;
  // The format, the entry count and the records. A format below 1 holds nothing more; records
  // without a template name or dragon part are dropped.
  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;

  // The record cannot be a dragon: no template name, or no creature part.
  static bool IsInvalidMonsterData(const SaveData_DrawnObject& record, int index);

  std::int32_t SaveFormat = 1;
  MonsterMap OwnedMonsters{"Owned Monsters", "OwnedMonsterManager"};

 private:
  // Adds the record under its GUID unless one is there already (reported, the first kept).
  void AddOwned(SaveData_DrawnObject record);
};

}  // namespace ashvale
