#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "board/data/FogGroupID.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

// Key numbers of the fog map record's sync object.
class SyncData_FogMap : public QVSyncObject {
 public:
  SyncData_FogMap() = default;
  SyncData_FogMap(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int { Map = 0 };
};

// The saved fog of a board: the fog group of each cell, [x][y]. Stored inside the board's record
// (under FogMap or RelicFogMap); it has no file of its own. Columns may differ in length when read
// from an old or damaged record; the fog map fits them to the board.
class SaveData_FogMap : public ISyncObject, public IBinarySerialization {
 public:
  static constexpr std::int32_t Version = 1;
  // Columns without cells a legacy map may hold beyond its listed names.
  static constexpr std::size_t k_maxEmptyColumns = 4096;

  SaveData_FogMap() = default;
  explicit SaveData_FogMap(std::vector<std::vector<FogGroupID>> groups) : m_fogGroupIDMap(std::move(groups)) {}
  explicit SaveData_FogMap(const QVSyncObject& syncData) { SaveData_FogMap::Import(syncData); }
  explicit SaveData_FogMap(QVBinaryReader& r) { SaveData_FogMap::Read(r); }

  // Whether the record holds a map (a record read without key Map holds none).
  bool m_hasMap = true;
  std::vector<std::vector<FogGroupID>> m_fogGroupIDMap;

  // Key Map: one entry per column keyed by x, each an object of one entry per cell keyed by y holding
  // the group's name.
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  // A name that is no fog group is reported ("Failed to import FogGroupID[x][y] : name") and reads as
  // NONE.
  void Import(const QVSyncObject& syncData) override;
  // Version 1, the number of columns, the length of the first column and the names column by column.
  void Write(QVBinaryWriter& w) const override;
  // A name that is no fog group reads NONE; a list shorter than width x height fails the read.
  void Read(QVBinaryReader& r) override;

  // The group names of all cells, column by column, each column at its own length.
  std::vector<std::string> GetStringListOfFogMapIDs() const;
  // width columns of height cells, cell [x][y] from the name at x * height + y (NONE for a name that
  // is no fog group). Throws QVBinaryException when the list is shorter than width x height or a
  // size is negative.
  void CreateFogMapFromIDList(const std::vector<std::string>& names, std::int32_t width, std::int32_t height);
};

}  // namespace ashvale
