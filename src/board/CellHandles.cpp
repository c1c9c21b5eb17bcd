/*
 * Stores the new handle in the first free place, relying on the room Reset made.
 */
#include "board/CellHandles.h"

#include "board/Cell.h"

namespace ashvale {

void CellHandles::Append(Cell* cell) {
  Data()[m_size++] = Item(cell);
}

}  // namespace ashvale
