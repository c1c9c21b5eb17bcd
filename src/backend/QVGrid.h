#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "backend/QVIndex.h"

namespace ashvale {

// A rectangular table of values addressed by QVIndex: data[row y][column x]. Reads outside the
// table give the default value and writes there are ignored.
template <class T>
class QVGrid {
 public:
  using Table = std::vector<std::vector<T>>;

  QVGrid() = default;
  QVGrid(std::int32_t width, std::int32_t height) { Allocate(QVIndex{width, height}); }
  explicit QVGrid(QVIndex size) { Allocate(size); }
  // Adopts the table; its rows must be of one length. The size is (columns, rows).
  explicit QVGrid(Table table) : data(std::move(table)) {
    const std::int32_t rows = static_cast<std::int32_t>(data.size());
    const std::int32_t columns = rows > 0 ? static_cast<std::int32_t>(data.front().size()) : 0;
    m_dimensions = QVIndex{columns, rows};
  }

  QVIndex dimensions() const { return m_dimensions; }
  // A new size reallocates the table, keeping the values that still fit.
  void dimensions(QVIndex size) {
    Table old = std::move(data);
    Allocate(size);
    for (std::size_t row = 0; row < old.size() && row < data.size(); ++row) {
      for (std::size_t column = 0; column < old[row].size() && column < data[row].size(); ++column)
        data[row][column] = std::move(old[row][column]);
    }
  }

  bool InBounds(QVIndex index) const {
    return index.x >= 0 && index.x < m_dimensions.x && index.y >= 0 && index.y < m_dimensions.y &&
           static_cast<std::size_t>(index.y) < data.size() &&
           static_cast<std::size_t>(index.x) < data[static_cast<std::size_t>(index.y)].size();
  }
  T Get(QVIndex index) const {
    if (!InBounds(index)) return T{};
    return data[static_cast<std::size_t>(index.y)][static_cast<std::size_t>(index.x)];
  }
  void Set(QVIndex index, T value) {
    if (!InBounds(index)) return;
    data[static_cast<std::size_t>(index.y)][static_cast<std::size_t>(index.x)] = std::move(value);
  }

  template <class GetData>
  void Init(GetData&& getData) {
    QVIndex::Enumerate(QVIndex::zero, m_dimensions, [&](QVIndex index) { Set(index, getData(index)); });
  }
  template <class Fn>
  void Enumerate(Fn&& fn) const {
    QVIndex::Enumerate(QVIndex::zero, m_dimensions, [&](QVIndex index) { fn(index, Get(index)); });
  }

  Table data;

 private:
  void Allocate(QVIndex size) {
    m_dimensions = QVIndex{size.x > 0 ? size.x : 0, size.y > 0 ? size.y : 0};
    data.assign(static_cast<std::size_t>(m_dimensions.y), std::vector<T>(static_cast<std::size_t>(m_dimensions.x)));
  }

  QVIndex m_dimensions;
};

}  // namespace ashvale
