#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/IntCoordinate2D.h"
#include "board/OccupantGrid.h"
#include "board/data/FogGroupID.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ashvale {

class Board;
class BoardLevel;
struct BoardContext;
struct BoardRegistries;
class Cell;
class CellList;
class Component_FilledWithDeath;
class FogMap;

// Whether a bounds test also fails on grid positions without a cell, and on decoration cells.
enum class NullCellCheck { Skip, Check };
enum class DecorCellCheck { Skip, Check };

// Which failed rectangle test a caller would like reported. No test reports anything, whatever the
// value.
enum class OOBErrorTypeID : std::int32_t {
  SuppressErrors = 0,
  ShowIfLowerLeftAnchorIsOOB = 1,
  ShowIfAnyOOB = 2,
  ShowIfOverNullCell = 3,
};

// The board as the things on it see it: the grid mapping, the W x H cell array and its occupant
// copy, the context, and what cells, rectangles, objects and fog maps ask of the board they lie on.
// The board is the one implementation; the units it is built from include this and not the board,
// so they build below it. Main thread only.
class BoardGrid : public platform::Component {
 public:
  // The grid matrix, in single precision.
  static constexpr float _A_Iso = 1.202107f;
  static constexpr float _B_Iso = -0.49975f;
  static constexpr float _C_Iso = 0.261094f;
  static constexpr float _D_Iso = 0.60745f;
  // A*D - B*C with each product rounded to a float, evaluated as the language defines it.
  static constexpr float k_determinant = [] {
    const float ad = _A_Iso * _D_Iso;
    const float bc = _B_Iso * _C_Iso;
    return ad - bc;
  }();
  static constexpr const char* k_arcadiaLevelId = "Level_Arcadia";

  // The grid matrix and its determinant A*D - B*C (each product rounded to a float).
  static inline float A = _A_Iso;
  static inline float B = _B_Iso;
  static inline float C = _C_Iso;
  static inline float D = _D_Iso;
  static inline float AD_minus_BC = k_determinant;

  // Template names of the eggs found in the map, each once.
  std::vector<std::string> LevelEggPrefabNames;

  // Grid mapping (no board needed).
  static platform::Vector2 MapGridToWorld(float gridX, float gridY) {
    return {A * gridX + B * gridY, C * gridX + D * gridY};
  }
  static platform::Vector2 MapGridToWorld(const platform::Vector2& grid) { return MapGridToWorld(grid.x, grid.y); }
  static platform::Vector2 MapWorldToGrid(float worldX, float worldY) {
    return {(worldX * D - worldY * B) / AD_minus_BC, (worldY * A - worldX * C) / AD_minus_BC};
  }

  // The board this grid is.
  Board* Whole() const { return m_whole; }

  // The context the game gave the board (the defaults until then); the objects the board makes or
  // adopts are handed it.
  const BoardContext& Context() const;
  // The context itself, for what must still reach it once the board is gone; none when unset.
  std::shared_ptr<const BoardContext> SharedContext() const { return m_context; }
  // The lists of the board's context.
  BoardRegistries& Registries() const;

  // Size.
  std::int32_t WidthInCells() const { return m_widthInCells; }
  std::int32_t HeightInCells() const { return m_heightInCells; }
  Cell* GetCell(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= m_widthInCells || y >= m_heightInCells) return nullptr;
    // A board being destroyed has let its cells go but keeps its size (its save still reads it).
    const std::size_t index =
        static_cast<std::size_t>(x) * static_cast<std::size_t>(m_heightInCells) + static_cast<std::size_t>(y);
    return index < m_cells.size() ? m_cells[index] : nullptr;
  }
  // The grid's cells and their occupants as a dense copy (what a match flood reads).
  const OccupantGrid& Occupants() const { return m_occupantGrid; }

  // Bounds. Positions outside the grid answer false, silently.
  virtual bool InBounds(std::int32_t x, std::int32_t y, NullCellCheck nullCheck = NullCellCheck::Skip,
                        DecorCellCheck decorCheck = DecorCellCheck::Skip) const = 0;
  virtual bool InBounds(float gridX, float gridY, NullCellCheck nullCheck = NullCellCheck::Skip) const = 0;
  virtual bool WouldMetaCellBeOutOfBounds_OrOverNullCell(std::int32_t x, std::int32_t y, std::int32_t width,
                                                         std::int32_t height, OOBErrorTypeID errorType) const = 0;

  // The board's level (none before it is loaded) and its fog.
  virtual const BoardLevel* Level() const = 0;
  virtual const FogMap* GetFogMap() const = 0;
  virtual FogMap* GetFogMap() = 0;
  virtual const FogMap* GetRelicFogMap() const = 0;
  virtual FogMap* GetRelicFogMap() = 0;
  virtual FogGroupID FogGroupAt(std::int32_t x, std::int32_t y) const = 0;
  virtual bool IsArcadiaFogAt(std::int32_t x, std::int32_t y) const = 0;
  virtual void LoadCellDuringGameplay_Unfogged(std::int32_t x, std::int32_t y) = 0;
  virtual std::optional<std::vector<IntCoordinate2D>> Fog_PreLoadCellEntity_GetDependentCellCoords(
      std::int32_t x, std::int32_t y) const = 0;

  // Every cell of the board but decoration cells; whether any is dead.
  virtual const CellList& AllCells() const = 0;
  virtual bool HasDeadCells() const = 0;

  // Adds dead land to the cell (the caller initialises it) and updates the lists. A cell that already
  // carries dead land keeps it and gets no second one.
  virtual Component_FilledWithDeath* AddDeathComponentToCell(Cell& cell) = 0;
  // The level's dying effect, shown while few living cells are left.
  virtual void TryAddLevelDyingVFX() = 0;
  virtual void TryRemoveLevelDyingVFX() = 0;

 protected:
  explicit BoardGrid(Board& whole);
  ~BoardGrid() override;

  std::shared_ptr<const BoardContext> m_context;
  std::int32_t m_widthInCells = 0;
  std::int32_t m_heightInCells = 0;
  std::vector<Cell*> m_cells;   // [x][y], x-major; none where there is no cell
  OccupantGrid m_occupantGrid;  // m_cells and their occupants, kept with them

 private:
  friend class Cell;

  // What a cell tells the board as it changes. The cell leaves the board: out of the grid, every list
  // and its neighbours' links.
  virtual void ForgetCell(Cell& cell) = 0;
  // The links of the cell at (x, y) changed: copied into the occupant grid.
  virtual void MirrorLinks(std::int32_t x, std::int32_t y) = 0;
  // The cell was taken: out of the empty lists.
  virtual void CellOccupied(Cell& cell) = 0;
  // The cell was let go: back in the empty list, and the empty living one unless it is dead.
  virtual void CellVacated(Cell& cell, bool dead) = 0;
  // The dead cell lives again: the dying effect is retried and the cell moves from the dead lists to
  // the living one.
  virtual void CellRevived(Cell& cell) = 0;
  // The revived cell holds nothing: in the empty living list.
  virtual void CellRevivedEmpty(Cell& cell) = 0;
  // No living cell is left.
  virtual bool NoLivingCellLeft() const = 0;

  Board* m_whole;
};

}  // namespace ashvale
