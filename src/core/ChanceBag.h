#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "core/Globals.h"

namespace ashvale {

// One entry of a ChanceBag; entries are told apart by identity, not by value.
template <class T>
struct ChanceBagPair {
  T Item;
  float Weight = 0.0f;
};

// A weighted table drawn with the shared generator; a pick does not remove its entry.
template <class T>
class ChanceBag {
 public:
  using Pair = ChanceBagPair<T>;

  ChanceBag() = default;
  ChanceBag(std::initializer_list<std::pair<T, float>> pairs) {
    for (const auto& [item, weight] : pairs) Add(item, weight);
  }
  explicit ChanceBag(std::span<const std::pair<T, float>> pairs) {
    for (const auto& [item, weight] : pairs) Add(item, weight);
  }

  void Add(T item, float weight) {
    m_items.push_back(std::make_unique<Pair>(Pair{std::move(item), weight}));
    m_totalWeight += weight;
  }
  // Removes a pair of this bag (the pointer is invalid afterwards); false for any other pointer.
  bool Remove(const Pair* pair) {
    const auto it = std::find_if(m_items.begin(), m_items.end(), [pair](const auto& p) { return p.get() == pair; });
    if (it == m_items.end()) return false;
    m_totalWeight -= (*it)->Weight;
    m_items.erase(it);
    return true;
  }

  int Count() const { return static_cast<int>(m_items.size()); }
  bool HasElements() const { return !m_items.empty(); }
  float TotalWeight() const { return m_totalWeight; }
  const Pair* At(std::size_t index) const { return index < m_items.size() ? m_items[index].get() : nullptr; }

  // The first pair whose running sum of weights reaches a draw from 0 to the total weight; nothing
  // for an empty bag or when rounding leaves the draw above every running sum.
  const Pair* RandomPair() const {
    const float r = Globals::Random(0.0f, m_totalWeight);
    float running = 0.0f;
    for (const auto& pair : m_items) {
      running += pair->Weight;
      if (r <= running) return pair.get();
    }
    return nullptr;
  }
  T Random() const {
    const Pair* pair = RandomPair();
    return pair ? pair->Item : T{};
  }

 private:
  std::vector<std::unique_ptr<Pair>> m_items;
  float m_totalWeight = 0.0f;
};

}  // namespace ashvale
