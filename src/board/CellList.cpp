/*
 * Keeps the ordered vector and the bit on the cell in step: Add and Remove change both together,
 * so the bit alone can refuse duplicates and answer Contains without a search.
 */
#include "board/CellList.h"

#include <algorithm>

#include "board/Cell.h"

namespace ashvale {

void CellList::Add(Cell& cell) {
  // Decoration cells join no list.
  if (cell.IsDecor || (cell.m_listMembership & m_bit) != 0) return;
  cell.m_listMembership = static_cast<std::uint8_t>(cell.m_listMembership | m_bit);
  m_cells.push_back(&cell);
}

void CellList::Remove(Cell& cell) {
  if ((cell.m_listMembership & m_bit) == 0) return;
  cell.m_listMembership = static_cast<std::uint8_t>(cell.m_listMembership & ~m_bit);
  const auto it = std::find(m_cells.begin(), m_cells.end(), &cell);
  if (it != m_cells.end()) m_cells.erase(it);
}

bool CellList::Contains(const Cell& cell) const {
  return (cell.m_listMembership & m_bit) != 0;
}

void CellList::Clear() {
  // The bits go first, while the pointers are still at hand; a bit left set would make a later Add
  // skip the cell.
  for (Cell* cell : m_cells) cell->m_listMembership = static_cast<std::uint8_t>(cell->m_listMembership & ~m_bit);
  m_cells.clear();
}

}  // namespace ashvale
