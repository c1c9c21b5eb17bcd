#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ashvale {

// List draws that use a generator other than the shared one of Globals.
class RandomExtensions {
 public:
  // Shuffles the list in place with the caller's generator (an unbiased Fisher-Yates shuffle).
  template <class Rng, class T>
  static void Shuffle(Rng& rng, std::vector<T>& list) {
    std::size_t n = list.size();
    while (n > 1) {
      std::uniform_int_distribution<std::size_t> pick(0, n - 1);
      const std::size_t k = pick(rng);
      --n;
      std::swap(list[n], list[k]);
    }
  }
};

// The engine's own random integer function behind list picks that do not use the shared generator.
class QVRandomExtensions {
 public:
  // An element at an index drawn from 0 to the count (excluded); the list must not be empty.
  template <class T>
  static const T& Random(const std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("Index was out of range: the list is empty");
    std::uniform_int_distribution<std::size_t> pick(0, list.size() - 1);
    return list[pick(Engine())];
  }

 private:
  static std::mt19937& Engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
  }
};

}  // namespace ashvale
