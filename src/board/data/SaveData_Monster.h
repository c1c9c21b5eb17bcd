#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "board/data/SaveData_DrawnObject.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

// Key numbers of the dragon record's sync object.
class SyncData_Monster : public QVSyncObject {
 public:
  enum Keys : int {
    HomeLevelID = 0,
    CurrentLevelID = 1,
    CarryObject = 2,
    WorkCapacityLeft = 3,
    Name = 4,
  };

  SyncData_Monster() = default;
  SyncData_Monster(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)
};

// The creature part of a dragon's object record: its home level, the level it is in, the object it
// carries, the work it can still do and the name the player gave it.
class SaveData_Monster : public ISyncObject, public IBinarySerialization {
 public:
  static constexpr std::int32_t Format = 2;
  static constexpr const char* k_baseCampLevelId = "Level_Home";

  SaveData_Monster() = default;
  explicit SaveData_Monster(const QVSyncObject& syncData) { SaveData_Monster::Import(syncData); }
  explicit SaveData_Monster(QVBinaryReader& r) { SaveData_Monster::Read(r); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  // Every key always; nothing carried is written as an empty object under key 2.
  QVSyncObject Export() const override;
  // Missing level ids and name read as none; an absent or empty key 2 means nothing carried.
  void Import(const QVSyncObject& syncData) override;
  // Version 2: both level ids, the carried object behind its flag, the work left, the name (from
  // version 2). A version below 1 holds nothing more.
  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;

  // The dragon has a home level and is in it.
  bool IsAtHome() const;
  void SetHomeAndCurrentIDsToBaseCamp();

  std::optional<std::string> m_homeLevelID = std::string();
  std::optional<std::string> m_currentLevelID = std::string();
  bool m_exists_carryObject = false;
  std::optional<SaveData_DrawnObject> m_carryObject;
  std::int32_t m_workCapacityLeft = 0;
  std::optional<std::string> m_name = std::string();
};

}  // namespace ashvale
