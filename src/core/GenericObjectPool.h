#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/engine/EngineLog.h"

namespace ashvale {

// Makes a new pooled object.
template <class T>
using ObjectPoolInstantiate = std::function<T()>;
// Destroys an object the pool lets go of.
template <class T>
using ObjectPoolDelegate = std::function<void(T)>;

// A pool of any objects, up to a capacity. T is a reference-like value (a pointer or shared
// pointer) compared by identity: an object is pooled at most once. The pool owns what it holds:
// Free and Destroy (and the pool's own end) destroy the pooled objects; handed-out objects belong
// to the caller until released.
template <class T>
class GenericObjectPool {
 public:
  GenericObjectPool(ObjectPoolInstantiate<T> constructor, ObjectPoolDelegate<T> destructor, std::int32_t capacity)
      : _constructor(std::move(constructor)), _destructor(std::move(destructor)), _capacity(std::max(capacity, 0)) {
    _pool.reserve(static_cast<std::size_t>(_capacity));
  }
  GenericObjectPool(const GenericObjectPool&) = delete;
  GenericObjectPool& operator=(const GenericObjectPool&) = delete;
  ~GenericObjectPool() { Destroy(); }

  std::int32_t Capacity() const { return _capacity; }
  std::size_t Count() const { return _pool.size(); }
  bool Contains(const T& object) const { return _poolSet.count(object) != 0; }

  // The last pooled object, or a new one when the pool is empty (none once the pool is destroyed).
  T Acquire() {
    if (_pool.empty()) {
      if (!_constructor) {
        platform::EngineLog::LogError(
            "GenericObjectPool: no constructor to make an object with; the pool was destroyed");
        return T{};
      }
      return _constructor();
    }
    T object = std::move(_pool.back());
    _pool.pop_back();
    _poolSet.erase(object);
    return object;
  }

  // Pools the object while there is room, else destroys it. An object already pooled, or none,
  // is ignored.
  void Release(T object) {
    if (!IsPresent(object) || _poolSet.count(object) != 0) return;
    if (static_cast<std::int32_t>(_pool.size()) < _capacity) {
      _poolSet.insert(object);
      _pool.push_back(std::move(object));
    } else {
      DestroyObject(std::move(object));
    }
  }

  // Makes new objects until min(capacity, count) are pooled.
  void Fill(std::int32_t count) {
    if (!_constructor) return;
    const std::int32_t target = std::min(_capacity, count);
    while (static_cast<std::int32_t>(_pool.size()) < target) {
      T object = _constructor();
      if (!IsPresent(object) || _poolSet.count(object) != 0) break;  // a constructor that yields nothing new
      _poolSet.insert(object);
      _pool.push_back(std::move(object));
    }
  }

  // Destroys up to count pooled objects, last pooled first; -1 destroys them all.
  void Free(std::int32_t count = -1) {
    std::size_t remaining = count < 0 ? _pool.size() : static_cast<std::size_t>(count);
    while (remaining > 0 && !_pool.empty()) {
      T object = std::move(_pool.back());
      _pool.pop_back();
      _poolSet.erase(object);
      DestroyObject(std::move(object));
      --remaining;
    }
  }

  // Frees every pooled object and lets go of the constructor and the destructor.
  void Destroy() {
    Free(-1);
    _constructor = nullptr;
    _destructor = nullptr;
  }

 private:
  static bool IsPresent(const T& object) {
    if constexpr (std::is_constructible_v<bool, const T&>) {
      return static_cast<bool>(object);
    } else {
      return true;
    }
  }
  void DestroyObject(T object) {
    if (_destructor && IsPresent(object)) _destructor(std::move(object));
  }

  ObjectPoolInstantiate<T> _constructor;
  ObjectPoolDelegate<T> _destructor;
  std::vector<T> _pool;
  std::unordered_set<T> _poolSet;
  std::int32_t _capacity;
};

}  // namespace ashvale
