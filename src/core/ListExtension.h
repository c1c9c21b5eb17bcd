#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

namespace ashvale {

// List operations shared across the game.
class ListExtension {
 public:
  // Grows or shrinks the list to size (size 0 or less empties it). New elements hold their own
  // positions: [7, 8] resized to 4 is [7, 8, 2, 3].
  static void ForceResize(std::vector<std::int32_t>& list, int size);
  // New elements are empty strings.
  static void ForceResize(std::vector<std::string>& list, int size);
  // New elements are none.
  static void ForceResize(std::vector<platform::GameObject*>& list, int size);

  // Shuffles in place with a fresh generator seeded from the clock.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    std::mt19937 generator(ClockSeed());
    for (std::size_t n = list.size(); n > 1; --n) {
      std::uniform_int_distribution<std::size_t> pick(0, n - 1);
      const std::size_t k = pick(generator);
      using std::swap;
      swap(list[k], list[n - 1]);
    }
  }

  // An element at a position drawn with the engine's random generator. Throws std::out_of_range
  // for an empty list.
  template <class T>
  static const T& RandomItem(const std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("Cannot select a random item from an empty list");
    return list[RandomIndex(list.size())];
  }
  template <class T>
  static T& RandomItem(std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("Cannot select a random item from an empty list");
    return list[RandomIndex(list.size())];
  }

  // Removes and answers an element at a position drawn the same way. Throws std::out_of_range for
  // an empty list.
  template <class T>
  static T RemoveRandom(std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("Cannot remove a random item from an empty list");
    const std::size_t index = RandomIndex(list.size());
    T item = std::move(list[index]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return item;
  }

  // The position of the first element for which the predicate holds; -1 when none.
  template <class Sequence, class Predicate>
  static int FindIndex(const Sequence& sequence, Predicate&& predicate) {
    int index = 0;
    for (const auto& item : sequence) {
      if (predicate(item)) return index;
      ++index;
    }
    return -1;
  }

  // True for none or an empty list.
  template <class T>
  static bool IsEmptyOrNull(const std::vector<T>* list) {
    return list == nullptr || list->empty();
  }
  template <class T>
  static bool IsEmptyOrNull(const std::vector<T>& list) {
    return list.empty();
  }

 private:
  static std::uint32_t ClockSeed();
  static std::size_t RandomIndex(std::size_t size);
};

}  // namespace ashvale
