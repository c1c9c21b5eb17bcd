#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ashvale {

class Cell;
class DrawnObject;

// A dense copy of which cell stands at each grid position of a board, what occupies it and which of
// its links lead to the cells beside it, x-major with a border of one empty slot all round, so that
// the slots of a cell's grid neighbours lie one step (y) or one stride (x) away. A match flood reads
// occupants and neighbours here rather than from the cells, whose lines it then never loads. The
// board keeps the cells (CreateCell, ForgetCell) and their links (every write of a cell's links)
// in step with it, and each cell its occupant (every write of Cell::m_occupant).
class OccupantGrid {
 public:
  // Bits of Slot::links: the link to that side leads to the cell in the slot beside; kIrregular: a
  // link leads to a cell that is not the one beside (a walk then follows the cell's own links).
  static constexpr std::uint8_t kUp = 1;
  static constexpr std::uint8_t kDown = 2;
  static constexpr std::uint8_t kRight = 4;
  static constexpr std::uint8_t kLeft = 8;
  static constexpr std::uint8_t kIrregular = 16;

  struct Slot {
    Cell* cell = nullptr;
    DrawnObject* occupant = nullptr;
    std::uint8_t links = 0;
    // The mark of the last flood that visited the slot (see NewFlood); 0 for none. A flood reads a
    // slot's mark with its occupant, from one line.
    mutable std::uint32_t floodMark = 0;
  };

  // Empties the grid and sizes it for a board of width x height cells. Slots handed out before are
  // gone: Layout() changes.
  void Reset(std::int32_t width, std::int32_t height) {
    m_width = width > 0 ? width : 0;
    m_height = height > 0 ? height : 0;
    m_slots.assign(static_cast<std::size_t>(m_width + 2) * static_cast<std::size_t>(m_height + 2), Slot{});
    ++m_layout;
  }

  std::int32_t Width() const { return m_width; }
  std::int32_t Height() const { return m_height; }
  // The distance between the slots of (x, y) and (x + 1, y).
  std::ptrdiff_t Stride() const { return static_cast<std::ptrdiff_t>(m_height) + 2; }
  // Bumped whenever the slots move: a walk holding slots takes them anew when it changed.
  std::uint32_t Layout() const { return m_layout; }

  // A new mark for a flood over the grid, one no slot holds: the flood marks the slots it visits
  // with it, so nothing is cleared between floods. A flood run while another is under way takes a
  // mark of its own; the marks of the one before only tell that flood where it has been.
  std::uint32_t NewFlood() const {
    if (++m_floodMark == 0) {
      for (const Slot& slot : m_slots) slot.floodMark = 0;
      m_floodMark = 1;
    }
    return m_floodMark;
  }

  // The slot at (x, y) inside the grid, else none.
  const Slot* At(std::int32_t x, std::int32_t y) const {
    if (static_cast<std::uint32_t>(x) >= static_cast<std::uint32_t>(m_width) ||
        static_cast<std::uint32_t>(y) >= static_cast<std::uint32_t>(m_height))
      return nullptr;
    return &m_slots[IndexOf(x, y)];
  }
  // The slot of the cell at (x, y) when that cell is the one kept there, else none.
  const Slot* SlotOf(const Cell& cell, std::int32_t x, std::int32_t y) const {
    const Slot* slot = At(x, y);
    return slot && slot->cell == &cell ? slot : nullptr;
  }

  // The cell at (x, y) with the occupant it has, linked to nothing yet (the board placed it there).
  void PlaceCell(Cell& cell, std::int32_t x, std::int32_t y, DrawnObject* occupant) {
    if (Slot* slot = MutableAt(x, y)) *slot = Slot{&cell, occupant, 0};
  }
  // The cell at (x, y) left the board: its slot empties when it is still the cell's.
  void RemoveCell(const Cell& cell, std::int32_t x, std::int32_t y) {
    if (Slot* slot = MutableAt(x, y); slot && slot->cell == &cell) *slot = Slot{};
  }
  // The occupant of the cell at (x, y) changed (nothing when another cell is kept there).
  void SetOccupant(const Cell& cell, std::int32_t x, std::int32_t y, DrawnObject* occupant) {
    if (Slot* slot = MutableAt(x, y); slot && slot->cell == &cell) slot->occupant = occupant;
  }
  // The links of the cell kept at (x, y) as they stand (nothing when another cell is kept there).
  void SetLinks(const Cell& cell, std::int32_t x, std::int32_t y, const Cell* up, const Cell* down,
                const Cell* right, const Cell* left) {
    Slot* slot = MutableAt(x, y);
    if (!slot || slot->cell != &cell) return;
    std::uint8_t links = 0;
    const auto side = [&links, slot](const Cell* link, std::ptrdiff_t step, std::uint8_t bit) {
      if (!link) return;
      links = static_cast<std::uint8_t>(links | (slot[step].cell == link ? bit : kIrregular));
    };
    side(up, 1, kUp);
    side(down, -1, kDown);
    side(right, Stride(), kRight);
    side(left, -Stride(), kLeft);
    slot->links = links;
  }

 private:
  std::size_t IndexOf(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(x + 1) * static_cast<std::size_t>(Stride()) + static_cast<std::size_t>(y + 1);
  }
  Slot* MutableAt(std::int32_t x, std::int32_t y) { return const_cast<Slot*>(At(x, y)); }

  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
  std::uint32_t m_layout = 0;
  mutable std::uint32_t m_floodMark = 0;
  // An empty grid is its border alone.
  std::vector<Slot> m_slots = std::vector<Slot>(4);
};

}  // namespace ashvale
