#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

class SyncData_ObjectDefState : public QVSyncObject {
 public:
  enum Keys : int { DiscoveredItems = 0, JustDiscoveredItems = 1, EverTappedForTapArrows = 2 };
};

// Which kinds of board object the player has discovered, has just discovered (still shown as new)
// and ever tapped for a tap arrow, by definition name: the file "_ObjectDefState". A name found in
// both discovery lists counts as just discovered, because that list is applied second.
class SaveData_ObjectDefState : public IBinarySerialization, public ISyncObject {
 public:
  static constexpr const char* ID = "_ObjectDefState";
  static constexpr const char* k_saveFileName = "_ObjectDefState";
  static constexpr std::int32_t Format = 2;
  static constexpr const char* SaveFileName = "_ObjectDefState.txt";
  static constexpr const char* TempSaveFileName = "_ObjectDefState_TEMP.txt";
  static constexpr const char* BackupSaveFileName = "_ObjectDefState_BACKUP.txt";

  SaveData_ObjectDefState() = default;
  explicit SaveData_ObjectDefState(const QVSyncObject& syncData) { SaveData_ObjectDefState::Import(syncData); }
  explicit SaveData_ObjectDefState(QVBinaryReader& r) { SaveData_ObjectDefState::Read(r); }

  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::Grouped; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  std::vector<std::string> m_discoveredItems;
  std::vector<std::string> m_justDiscoveredItems;
  std::vector<std::string> m_everTappedForTapArrows;
};

}  // namespace ashvale
