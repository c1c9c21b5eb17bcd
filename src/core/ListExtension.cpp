/*
 * Holds the non-template side of the list helpers: resizes that share one routine and differ in
 * what they append, and the seed and index draws behind the header's templates.
 */
#include "core/ListExtension.h"

#include <chrono>
#include <limits>

namespace ashvale {
namespace {

// makeNew gets the index its element will occupy: growing from 2 to 4 elements calls it with 2,
// then 3.
template <class T, class MakeNew>
void Resize(std::vector<T>& list, int size, MakeNew&& makeNew) {
  // Negative sizes must leave before the cast to size_t, which would turn -1 into a huge target.
  if (size <= 0) {
    list.clear();
    return;
  }
  const auto target = static_cast<std::size_t>(size);
  if (list.size() > target) list.resize(target);
  list.reserve(target);
  while (list.size() < target) list.push_back(makeNew(list.size()));
}

}  // namespace

void ListExtension::ForceResize(std::vector<std::int32_t>& list, int size) {
  Resize(list, size, [](std::size_t position) { return static_cast<std::int32_t>(position); });
}

void ListExtension::ForceResize(std::vector<std::string>& list, int size) {
  Resize(list, size, [](std::size_t) { return std::string(); });
}

void ListExtension::ForceResize(std::vector<platform::GameObject*>& list, int size) {
  Resize(list, size, [](std::size_t) -> platform::GameObject* { return nullptr; });
}

std::uint32_t ListExtension::ClockSeed() {
  return static_cast<std::uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

std::size_t ListExtension::RandomIndex(std::size_t size) {
  // The bound is an int, so a larger size is clamped and elements beyond that limit are not drawn.
  const int bound = size > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                                     : static_cast<int>(size);
  return static_cast<std::size_t>(platform::Random::Range(0, bound));
}

}  // namespace ashvale
