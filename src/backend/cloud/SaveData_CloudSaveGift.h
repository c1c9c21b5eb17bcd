#pragma once

#include <cstdint>
#include <string>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"

namespace ashvale {

class SyncData_CloudSaveGift : public QVSyncObject {
 public:
  enum Keys : int { Collected = 0, Gems = 1 };
};

// The first-connect gem gift of cloud save, saved in the file "CloudSaveGift" in the same set as the
// player file that holds its gems: a save holds both the gems and the collected mark, or neither.
class SaveData_CloudSaveGift : public ISyncObject {
 public:
  static constexpr const char* ID = "CloudSaveGift";

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  bool collected = false;
  std::int32_t gems = 0;
};

}  // namespace ashvale
