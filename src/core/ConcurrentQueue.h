#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ashvale {

// A first-in-first-out queue with one lock around every operation. The lock is held only for the
// operation itself, never while the caller works with an item.
template <class T>
class ConcurrentQueue {
 public:
  ConcurrentQueue() = default;
  ConcurrentQueue(const ConcurrentQueue&) = delete;
  ConcurrentQueue& operator=(const ConcurrentQueue&) = delete;

  // A queue holding the values in order; an empty sequence gives an empty queue.
  static ConcurrentQueue InitFromArray(std::span<const T> initValues) { return ConcurrentQueue(initValues); }

  std::size_t Count() const {
    std::lock_guard lock(_syncLock);
    return _queue.size();
  }

  void Enqueue(T item) {
    std::lock_guard lock(_syncLock);
    _queue.push_back(std::move(item));
  }

  // The oldest item, removed; an empty queue is an invalid operation (std::logic_error).
  T Dequeue() {
    std::lock_guard lock(_syncLock);
    if (_queue.empty()) throw std::logic_error("Queue empty.");
    T item = std::move(_queue.front());
    _queue.pop_front();
    return item;
  }

  T Peek() const {
    std::lock_guard lock(_syncLock);
    if (_queue.empty()) throw std::logic_error("Queue empty.");
    return _queue.front();
  }

  void Clear() {
    std::lock_guard lock(_syncLock);
    _queue.clear();
  }

  std::vector<T> ToArray() const {
    std::lock_guard lock(_syncLock);
    return std::vector<T>(_queue.begin(), _queue.end());
  }

 private:
  explicit ConcurrentQueue(std::span<const T> values) : _queue(values.begin(), values.end()) {}

  mutable std::mutex _syncLock;
  std::deque<T> _queue;
};

}  // namespace ashvale
