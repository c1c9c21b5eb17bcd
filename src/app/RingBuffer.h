#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace ashvale {

// A fixed ring of the most recent readings. The head is the slot of the newest reading; slots never
// written read as the value type's default.
template <class T>
class RingBuffer {
 public:
  explicit RingBuffer(int capacity) : _ringArray(static_cast<std::size_t>(capacity > 0 ? capacity : 0)) {
    if (capacity <= 0) throw std::invalid_argument("A ring buffer needs a capacity above 0");
  }

  int Capacity() const { return static_cast<int>(_ringArray.size()); }
  int HeadIndex() const { return _headIndex; }
  int TotalReadings() const { return _totalReadings; }

  void Add(const T& value) {
    ++_headIndex;
    if (_headIndex >= Capacity()) _headIndex = 0;
    ++_totalReadings;
    _ringArray[static_cast<std::size_t>(_headIndex)] = value;
  }

  void SetHead(int newHead) { _headIndex = Loop(newHead, 0, Capacity()); }

  // The countBack most recent slots, oldest first, ending with the head; countBack is kept within
  // 0 and the capacity.
  std::vector<T> ReadBackFromIndex(int countBack) const {
    if (countBack < 0) countBack = 0;
    if (countBack > Capacity()) countBack = Capacity();
    std::vector<T> window(static_cast<std::size_t>(countBack));
    for (int i = 0; i < countBack; ++i) {
      window[static_cast<std::size_t>(i)] =
          _ringArray[static_cast<std::size_t>(Loop(_headIndex, i - countBack + 1, Capacity()))];
    }
    return window;
  }

  // ((number + delta) mod max + max) mod max: the wrapped index.
  static int Loop(int number, int delta, int max) { return ((number + delta) % max + max) % max; }

 private:
  std::vector<T> _ringArray;
  int _headIndex = 0;
  int _totalReadings = 0;
};

}  // namespace ashvale
