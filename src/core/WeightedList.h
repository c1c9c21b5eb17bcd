#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "core/Globals.h"

namespace ashvale {

template <class T>
struct ElementWeightPair {
  float Weight = 0.0f;
  T Element;
};

// A weighted list drawn with the shared generator; a pick does not remove its element.
template <class T>
class WeightedList {
 public:
  std::vector<ElementWeightPair<T>> Elements;
  float SumOfWeights = 0.0f;

  void Add(T element, float weight) {
    Elements.push_back(ElementWeightPair<T>{weight, std::move(element)});
    SumOfWeights += weight;
  }
  // The pair at the index, or nothing past the end.
  const ElementWeightPair<T>* Item(std::size_t index) const {
    return index < Elements.size() ? &Elements[index] : nullptr;
  }
  const ElementWeightPair<T>* operator[](std::size_t index) const { return Item(index); }

  // The element of the first pair whose running sum reaches a draw from 0 to the sum of weights; the
  // last element when rounding leaves the draw above them all; the default of T when empty.
  T GetRandomElementWeighted() const {
    if (Elements.empty()) return T{};
    const float r = Globals::Random(0.0f, SumOfWeights);
    float running = 0.0f;
    for (const auto& pair : Elements) {
      running += pair.Weight;
      if (r <= running) return pair.Element;
    }
    return Elements.back().Element;
  }
};

}  // namespace ashvale
