#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "board/BoardSyncObject.h"
#include "board/SaveData_Cell.h"
#include "board/SaveData_FogMap.h"

namespace ashvale {

// Key numbers of the board record's sync object.
class SyncData_Board : public BoardSyncObject {
 public:
  enum Keys : int { Cells = 0, FogMap = 1, RelicFogMap = 2 };
};

// The saved board: one record per cell of the grid (decoration cells included), and the fog maps.
// The level's save record holds it beside the list of saved objects.
class SaveData_Board {
 public:
  static constexpr std::int32_t Version = 1;

  SaveData_Board() = default;
  explicit SaveData_Board(const BoardSyncObject& syncData) { Import(syncData); }

  std::vector<SaveData_Cell> m_cellsData;
  std::optional<SaveData_FogMap> m_fogMapData;
  // Set only in the realm level.
  std::optional<SaveData_FogMap> m_relicFogMapData;

  // Key Cells: an object mapping "x_y" to each cell's record; FogMap and RelicFogMap: the fog map
  // records, each written only when present.
  SyncData_Board Export() const;
  // Clears the cell list, then reads the Cells entries (their order is not kept) and the fog maps when
  // present.
  void Import(const BoardSyncObject& syncData);
};

}  // namespace ashvale
