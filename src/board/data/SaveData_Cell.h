#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "board/data/SaveData_DeathComponent.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

// Key numbers of the cell record's sync object.
class SyncData_Cell : public QVSyncObject {
 public:
  SyncData_Cell() = default;
  SyncData_Cell(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int {
    XIndex = 0,
    YIndex = 1,
    Death = 2,
    IsKeyhole = 3,
    IsUnlocked = 4,
    FogGroupID = 5,
    KeyPrefabName = 6
  };
};

// The saved state of one board cell: its indices, its dead land and its keyhole. Within the board's
// record the cell records are stored under "x_y".
class SaveData_Cell : public ISyncObject, public IBinarySerialization {
 public:
  static constexpr std::int32_t Version = 2;

  SaveData_Cell() = default;
  explicit SaveData_Cell(const QVSyncObject& syncData) { SaveData_Cell::Import(syncData); }
  explicit SaveData_Cell(QVBinaryReader& r) { SaveData_Cell::Read(r); }

  // The key of a cell record within the board's record: "x_y".
  static std::string GetGuidForIndex(std::int32_t x, std::int32_t y);

  std::int32_t m_xIndex = 0;
  std::int32_t m_yIndex = 0;
  // The record carries dead land; encoded, it is implied by the Death key holding a non-empty object.
  bool m_exists_deathComponent = false;
  SaveData_DeathComponent m_deathSaveData;
  bool m_isKeyhole = false;
  bool m_isUnlocked = false;
  // Name of the keyhole's fog group ("A", "Key_B" ...).
  std::optional<std::string> m_keyedFogGroupIdName;
  // Template name of the key object.
  std::optional<std::string> m_keyObjectPrefabName;

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  // Death holds an empty object when the cell has no dead land.
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;
  // Version 2: the indices, the dead-land flag and part, the keyhole flag and, for keyholes only,
  // the unlocked flag, the fog group name and the key's template name.
  void Write(QVBinaryWriter& w) const override;
  // Version 1 carries no keyhole.
  void Read(QVBinaryReader& r) override;
  // The record's own id, "x_y".
  std::string GUID() const { return GetGuidForIndex(m_xIndex, m_yIndex); }
};

}  // namespace ashvale
