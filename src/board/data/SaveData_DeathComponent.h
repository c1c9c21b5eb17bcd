#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

// Key numbers of the dead-land record's sync object.
class SyncData_DeathComponent : public QVSyncObject {
 public:
  SyncData_DeathComponent() = default;
  SyncData_DeathComponent(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int { DeadLevel = 0, HpTarget = 1, HpMax = 2, RevivalPoints = 3, RevivalMultiplier = 4 };
};

// The saved state of the dead land on one cell; it lives inside the cell's record.
class SaveData_DeathComponent : public ISyncObject, public IBinarySerialization {
 public:
  static constexpr std::int32_t Version = 1;

  SaveData_DeathComponent() = default;
  explicit SaveData_DeathComponent(const QVSyncObject& syncData) { SaveData_DeathComponent::Import(syncData); }
  explicit SaveData_DeathComponent(QVBinaryReader& r) { SaveData_DeathComponent::Read(r); }

  // The level shown.
  std::int32_t m_deadLevel = 0;
  // The target HP and the full HP, truncated toward zero.
  std::int32_t m_HP_Target = 0;
  std::int32_t m_maxHP = 0;
  std::int32_t m_revivalPoints = 0;
  float m_revivalPointsMultiplier = 0.0f;

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;
  // Version 1, then the five values in key order.
  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;

  bool operator==(const SaveData_DeathComponent& other) const {
    return m_deadLevel == other.m_deadLevel && m_HP_Target == other.m_HP_Target && m_maxHP == other.m_maxHP &&
           m_revivalPoints == other.m_revivalPoints && m_revivalPointsMultiplier == other.m_revivalPointsMultiplier;
  }
};

}  // namespace ashvale
