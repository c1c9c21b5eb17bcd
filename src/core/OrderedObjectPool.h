#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/IDisposable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace ashvale {

// A pool of copies of one scene component for list views: rows are handed out in order and kept in
// that order, and returned rows are reused first. Objects destroyed elsewhere read as empty handles
// and are never handed out again.
template <class T>
class OrderedObjectPool {
  static_assert(std::is_base_of_v<platform::Component, T>, "pooled objects are scene components");

 public:
  using Callback = std::function<void(T*)>;

  OrderedObjectPool(T* prefab, platform::Transform* parent, Callback onReset = nullptr, Callback onCreate = nullptr)
      : _prefab(prefab),
        _parent(parent ? &parent->gameObject() : nullptr),
        _onCreate(std::move(onCreate)),
        _onReset(std::move(onReset)) {}
  virtual ~OrderedObjectPool() = default;
  OrderedObjectPool(const OrderedObjectPool&) = delete;
  OrderedObjectPool& operator=(const OrderedObjectPool&) = delete;

  // The handed-out objects in hand-out order, and the returned ones in return order.
  const std::vector<platform::Handle<T>>& ActiveObjects() const { return _activeObjects; }
  const std::deque<platform::Handle<T>>& InactiveObjects() const { return _inactiveObjects; }

  // A returned object, reactivated and moved to the end of its siblings; else a new copy under the
  // parent (passed to onCreate). It is appended to the active objects. None when no copy can be made.
  virtual T* GetPooledObject() {
    T* object = nullptr;
    while (!object && !_inactiveObjects.empty()) {
      object = _inactiveObjects.front().Get();
      _inactiveObjects.pop_front();
    }
    if (object) {
      object->gameObject().SetActive(true);
      object->transform().SetAsLastSibling();
    } else {
      object = MakeCopy();
      if (!object) return nullptr;
      if (_onCreate) _onCreate(object);
    }
    _activeObjects.emplace_back(object);
    return object;
  }

  // The active object at index; past the end a further object, appended at the end.
  virtual T* GetActiveObjectAtIndex(int index) {
    if (index < 0) {
      platform::EngineLog::LogError("OrderedObjectPool: negative index " + std::to_string(index));
      return nullptr;
    }
    if (static_cast<std::size_t>(index) < _activeObjects.size())
      return _activeObjects[static_cast<std::size_t>(index)].Get();
    return GetPooledObject();
  }

  // Takes an object back: reset and disposed when it was active, then deactivated and queued.
  // An object that is already queued stays queued once, so it cannot be handed out twice.
  void ReturnPooledObject(T* object) {
    if (!object) return;
    for (const auto& queued : _inactiveObjects) {
      if (queued == object) {
        platform::EngineLog::LogWarning("OrderedObjectPool: an object was returned that is already in the pool");
        return;
      }
    }
    for (std::size_t i = _activeObjects.size(); i-- > 0;) {
      if (_activeObjects[i] == object) {
        if (_onReset) _onReset(object);
        Dispose(*object);
        _activeObjects.erase(_activeObjects.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
    object->gameObject().SetActive(false);
    _inactiveObjects.emplace_back(object);
  }

  // Returns every active object after the first count, last first, so that count stay active.
  void ReturnMoreObjectsThan(int count) {
    const std::size_t keep = count < 0 ? 0 : static_cast<std::size_t>(count);
    while (_activeObjects.size() > keep) {
      T* object = _activeObjects.back().Get();
      if (!object) {
        _activeObjects.pop_back();  // destroyed elsewhere: nothing to return
        continue;
      }
      const std::size_t before = _activeObjects.size();
      ReturnPooledObject(object);
      if (_activeObjects.size() == before) _activeObjects.pop_back();  // guards against a stuck loop
    }
  }

  // Returns every active object, last first.
  void ReturnAll() {
    while (!_activeObjects.empty()) {
      T* object = _activeObjects.back().Get();
      if (object) {
        object->gameObject().SetActive(false);
        if (_onReset) _onReset(object);
        Dispose(*object);
        _inactiveObjects.emplace_back(object);
      }
      _activeObjects.pop_back();
    }
  }

 private:
  T* MakeCopy() {
    T* prefab = _prefab.Get();
    if (!prefab) {
      platform::EngineLog::LogError("The Object you want to instantiate is null.");
      return nullptr;
    }
    platform::GameObject* parent = _parent.Get();
    platform::GameObject* copy =
        prefab->engine().Instantiate(prefab->gameObject(), parent ? &parent->transform() : nullptr);
    T* component = copy->template GetComponent<T>();
    if (!component) {
      platform::EngineLog::LogError("OrderedObjectPool: the copy of '" + prefab->gameObject().Name() +
                                    "' has no component to pool");
      prefab->engine().Destroy(copy);
    }
    return component;
  }
  static void Dispose(T& object) {
    if (auto* disposable = dynamic_cast<IDisposable*>(&object)) disposable->Dispose();
  }

  std::vector<platform::Handle<T>> _activeObjects;
  std::deque<platform::Handle<T>> _inactiveObjects;
  platform::Handle<T> _prefab;
  platform::Handle<platform::GameObject> _parent;
  Callback _onCreate;
  Callback _onReset;
};

}  // namespace ashvale
