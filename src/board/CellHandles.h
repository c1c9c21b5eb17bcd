#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/engine/Object.h"

namespace ashvale {

class Cell;

// The checked handles of a meta cell's cells. The one cell of a one-cell rectangle (most objects)
// lies inline, so copying such a rectangle (placing, moving or dropping an object copies its meta
// cell) allocates nothing; a larger rectangle keeps its handles on the heap, reusing that room when
// it is aligned or assigned again.
class CellHandles {
 public:
  using Item = platform::Handle<Cell>;

  CellHandles() = default;
  CellHandles(const CellHandles& other) { CopyFrom(other); }
  CellHandles(CellHandles&& other) noexcept { TakeFrom(other); }
  CellHandles& operator=(const CellHandles& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }
  CellHandles& operator=(CellHandles&& other) noexcept {
    if (this != &other) TakeFrom(other);
    return *this;
  }

  // Empties the list with room for `count` handles.
  void Reset(std::size_t count) {
    m_size = 0;
    if (count > m_capacity) {
      m_many = std::make_unique<Item[]>(count);
      m_capacity = count;
    }
  }
  // Appends within the room made by Reset (defined with the meta cell, where a cell is known).
  void Append(Cell* cell);

  std::size_t size() const { return m_size; }
  const Item* begin() const { return Data(); }
  const Item* end() const { return Data() + m_size; }
  const Item& operator[](std::size_t at) const { return Data()[at]; }

 private:
  Item* Data() { return m_capacity > 1 ? m_many.get() : &m_one; }
  const Item* Data() const { return m_capacity > 1 ? m_many.get() : &m_one; }

  void CopyFrom(const CellHandles& other) {
    Reset(other.m_size);
    std::copy(other.begin(), other.end(), Data());
    m_size = other.m_size;
  }
  void TakeFrom(CellHandles& other) {
    m_one = other.m_one;
    m_many = std::move(other.m_many);
    m_size = other.m_size;
    m_capacity = other.m_capacity;
    other.m_size = 0;
    other.m_capacity = 1;
  }

  Item m_one;
  std::unique_ptr<Item[]> m_many;
  std::size_t m_size = 0;
  std::size_t m_capacity = 1;  // 1: the inline handle
};

}  // namespace ashvale
