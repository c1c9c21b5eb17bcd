#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "board/BoardSyncObject.h"
#include "board/SaveData_DeathComponent.h"

namespace ashvale {

// Key numbers of the cell record's sync object.
class SyncData_Cell : public BoardSyncObject {
 public:
  enum Keys : int {
    XIndex = 0,
    YIndex = 1,
    Death = 2,
    IsKeyhole = 3,
    IsUnlocked = 4,
    FogGroupID = 5,
    KeyPrefabName = 6
  };
};

// The saved state of one board cell: its indices, its dead land and its keyhole. Within the board's
// record the cell records are stored under "x_y".
class SaveData_Cell {
 public:
  static constexpr std::int32_t Version = 2;

  SaveData_Cell() = default;
  explicit SaveData_Cell(const BoardSyncObject& syncData) { Import(syncData); }

  // The key of a cell record within the board's record: "x_y".
  static std::string GetGuidForIndex(std::int32_t x, std::int32_t y);

  std::int32_t m_xIndex = 0;
  std::int32_t m_yIndex = 0;
  // The record carries dead land; encoded, it is implied by the Death key holding a non-empty object.
  bool m_exists_deathComponent = false;
  SaveData_DeathComponent m_deathSaveData;
  bool m_isKeyhole = false;
  bool m_isUnlocked = false;
  // Name of the keyhole's fog group ("A", "Key_B" ...).
  std::optional<std::string> m_keyedFogGroupIdName;
  // Template name of the key object.
  std::optional<std::string> m_keyObjectPrefabName;

  SyncData_Cell Export() const;
  void Import(const BoardSyncObject& syncData);
};

}  // namespace ashvale
