#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/data/SaveData_Cell.h"
#include "board/data/SaveData_FogMap.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

// Key numbers of the board record's sync object.
class SyncData_Board : public QVSyncObject {
 public:
  SyncData_Board() = default;
  SyncData_Board(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int { Cells = 0, FogMap = 1, RelicFogMap = 2 };
};

// The saved board: one record per cell of the grid (decoration cells included), and the fog maps.
// The level's save record holds it beside the list of saved objects.
class SaveData_Board : public ISyncObject, public IBinarySerialization {
 public:
  static constexpr std::int32_t Version = 1;

  SaveData_Board() = default;
  explicit SaveData_Board(const QVSyncObject& syncData) { SaveData_Board::Import(syncData); }
  explicit SaveData_Board(QVBinaryReader& r) { SaveData_Board::Read(r); }

  std::vector<SaveData_Cell> m_cellsData;
  std::optional<SaveData_FogMap> m_fogMapData;
  // Set only in the realm level.
  std::optional<SaveData_FogMap> m_relicFogMapData;

  // Key Cells: an object mapping "x_y" to each cell's record; FogMap and RelicFogMap: the fog map
  // records, each written only when present.
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  // Clears the cell list, then reads every Cells entry in the entry order (the keys are not read) and
  // the fog maps when present.
  void Import(const QVSyncObject& syncData) override;
  // Version 1, the cell count, the cells, then the fog map and the relic fog map (an unset one is
  // written as an empty map).
  void Write(QVBinaryWriter& w) const override;
  // Both fog maps are always present in this form.
  void Read(QVBinaryReader& r) override;
};

}  // namespace ashvale
