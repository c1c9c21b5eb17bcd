#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

// Key numbers of the dragon book file's sync object.
class SyncData_DragonBook : public QVSyncObject {
 public:
  enum Keys : int { SeenBreeds = 0, DiscoveredBreeds = 1 };

  SyncData_DragonBook() = default;
  SyncData_DragonBook(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)
};

// The file "DragonBook": the breed ids whose tab the player has opened and those of which the book
// has held an egg or a dragon. The lists carry sets; their order means nothing to the reader.
class SaveData_DragonBook : public ISyncObject, public IBinarySerialization {
 public:
  static constexpr const char* ID = "DragonBook";
  static constexpr std::int32_t Format = 1;

  SaveData_DragonBook() = default;
  explicit SaveData_DragonBook(const QVSyncObject& syncData) { SaveData_DragonBook::Import(syncData); }

  // Version 1: the seen ids behind their count, then the discovered ids behind theirs. A version
  // below 1 holds nothing more and leaves the lists as they were.
  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::Core; }
  std::string FileID() const override { return ID; }
  // Both keys always, an empty list as an empty object.
  QVSyncObject Export() const override;
  // An absent key gives an empty list.
  void Import(const QVSyncObject& syncData) override;

  std::vector<std::string> seenBreeds;
  std::vector<std::string> discoveredBreeds;
};

}  // namespace ashvale
