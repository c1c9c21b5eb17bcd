#pragma once

#include <string>
#include <utility>
#include <vector>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

class SyncData_EggBank : public QVSyncObject {
 public:
  SyncData_EggBank() = default;
  SyncData_EggBank(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int { CollectedEggs = 0 };
};

// The file "EggBank": the template names of the bank's eggs in bank order, as saved. The bank applies
// its six-egg limit and drops names that are no templates when it takes them.
class SaveData_EggBank : public IBinarySerialization, public ISyncObject {
 public:
  static constexpr const char* ID = "EggBank";

  std::vector<std::string> m_collectedEggs;

  SaveData_EggBank() = default;
  explicit SaveData_EggBank(std::vector<std::string> eggs) : m_collectedEggs(std::move(eggs)) {}
  explicit SaveData_EggBank(const QVSyncObject& syncData) { SaveData_EggBank::Import(syncData); }
  explicit SaveData_EggBank(QVBinaryReader& r) { SaveData_EggBank::Read(r); }

  // No version number: an int32 count, then the egg names.
  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::Grouped; }
  std::string FileID() const override { return ID; }
  // Key 0 always, empty when there are no eggs.
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;
};

}  // namespace ashvale
