#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

// Key numbers of the label record's sync object.
class SyncData_ObjectLabelComponent : public QVSyncObject {
 public:
  enum Keys : int { LabelText = 0 };

  SyncData_ObjectLabelComponent() = default;
  SyncData_ObjectLabelComponent(QVSyncObject data)  // NOLINT(google-explicit-constructor)
      : QVSyncObject(std::move(data)) {}
};

// The saved text label of an object: its localisation key.
class SaveData_ObjectLabelComponent : public ISyncObject, public IBinarySerialization {
 public:
  enum Keys : int { LabelText = SyncData_ObjectLabelComponent::LabelText };
  static constexpr std::int32_t Format = 1;

  SaveData_ObjectLabelComponent() = default;
  explicit SaveData_ObjectLabelComponent(const QVSyncObject& syncData) {
    SaveData_ObjectLabelComponent::Import(syncData);
  }
  explicit SaveData_ObjectLabelComponent(QVBinaryReader& r) { SaveData_ObjectLabelComponent::Read(r); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;
  // Version, then from version 1 the label key.
  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;

  std::optional<std::string> m_labelText;
};

}  // namespace ashvale
