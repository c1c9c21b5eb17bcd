#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ashvale {

class Cell;

// One of the board's running lists of cells (living, empty, dead ...): an ordered list in which a
// cell appears at most once. Membership is kept on the cell as well, so tests for it cost nothing.
class CellList {
 public:
  // Each list of a board has its own bit in the cells' membership mask.
  explicit CellList(std::uint8_t membershipBit) : m_bit(membershipBit) {}
  CellList(const CellList&) = delete;
  CellList& operator=(const CellList&) = delete;

  // Appends the cell unless it is listed already.
  void Add(Cell& cell);
  // Removes the cell when listed, keeping the order of the others.
  void Remove(Cell& cell);
  bool Contains(const Cell& cell) const;
  void Clear();

  const std::vector<Cell*>& Items() const { return m_cells; }
  std::size_t size() const { return m_cells.size(); }
  int Count() const { return static_cast<int>(m_cells.size()); }
  bool empty() const { return m_cells.empty(); }
  std::vector<Cell*>::const_iterator begin() const { return m_cells.begin(); }
  std::vector<Cell*>::const_iterator end() const { return m_cells.end(); }
  Cell* operator[](std::size_t index) const { return m_cells[index]; }

 private:
  std::vector<Cell*> m_cells;
  std::uint8_t m_bit;
};

}  // namespace ashvale
