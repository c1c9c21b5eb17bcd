#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/FXPoolObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace ashvale {

struct Prefab;

// Pools of reusable effects keyed by template name. The first request of a template makes its pool;
// a request takes an idle instance (or makes one from the template), puts it at the scene root at the
// point and activates it; an ended instance comes back by itself (FXPoolObject). Pools start with
// room for 4 idle instances, grow on demand and are only emptied by Destroy (at scene exit). After a
// burst has made enough instances, the same burst again makes none. Main thread only.
class FXPool {
 public:
  using CreatedCallback = std::function<void(FXPoolObject* instance)>;

  // An instance at the point, or none. A missing pool is made from the template fetched at once.
  static FXPoolObject* Request(std::string_view templateName, const platform::Vector3& position);
  template <class T>
  static T* Request(std::string_view templateName, const platform::Vector3& position) {
    return static_cast<T*>(RequestOfKind(templateName, position, &IsKind<T>));
  }
  // The callback gets the instance (or none when none could be made): before the call returns when
  // the pool exists, otherwise once the template has been fetched.
  static void RequestAsync(std::string_view templateName, const platform::Vector3& position,
                           CreatedCallback onCreated);
  template <class T>
  static void RequestAsync(std::string_view templateName, const platform::Vector3& position,
                           std::function<void(T* instance)> onCreated) {
    RequestAsyncOfKind(templateName, position, &IsKind<T>, [onCreated = std::move(onCreated)](FXPoolObject* made) {
      if (onCreated) onCreated(static_cast<T*>(made));
    });
  }

  // Puts an ended instance back into its pool (called by the instance when it is deactivated).
  static void Return(FXPoolObject* instance);
  // Destroys every idle instance and forgets every pool; active instances are destroyed when they end.
  static void Destroy();

  // What a pool holds: the instances it has made and the idle ones waiting in it (0 without a pool).
  static bool HasPool(std::string_view templateName);
  static std::size_t InstancesMade(std::string_view templateName);
  static std::size_t IdleCount(std::string_view templateName);

 private:
  using KindCheck = bool (*)(const FXPoolObject&);
  template <class T>
  static bool IsKind(const FXPoolObject& object) {
    return dynamic_cast<const T*>(&object) != nullptr;
  }

  // A first-in first-out queue of idle instances over one growing buffer: taking and returning
  // instances never allocates once the buffer has grown to the largest burst.
  class IdleQueue {
   public:
    IdleQueue() : m_items(4) {}
    bool empty() const { return m_count == 0; }
    std::size_t size() const { return m_count; }
    void Push(platform::Handle<FXPoolObject> item);
    platform::Handle<FXPoolObject> Pop();
    template <class F>
    void ForEach(F&& f) const {
      for (std::size_t i = 0; i < m_count; ++i) f(m_items[(m_head + i) % m_items.size()]);
    }
    void Clear();

   private:
    std::vector<platform::Handle<FXPoolObject>> m_items;
    std::size_t m_head = 0;
    std::size_t m_count = 0;
  };

  struct FXPoolContainer {
    std::shared_ptr<const Prefab> prefab;  // none after disposal
    IdleQueue pooledInstances;
    std::size_t instancesMade = 0;
  };

  static FXPoolObject* RequestOfKind(std::string_view templateName, const platform::Vector3& position,
                                     KindCheck isKind);
  static void RequestAsyncOfKind(std::string_view templateName, const platform::Vector3& position, KindCheck isKind,
                                 CreatedCallback onCreated);
  // A new pool of the template, stored under the name, with its first instance (none and no pool
  // when the template is missing or carries no pooled effect).
  static FXPoolObject* CreatePool(std::string_view templateName, std::shared_ptr<const Prefab> prefab, KindCheck isKind);
  static FXPoolObject* GetOrCreate(std::string_view templateName, FXPoolContainer& container, KindCheck isKind);
  static FXPoolObject* MakeInstance(std::string_view templateName, FXPoolContainer& container, KindCheck isKind);
  static void CompleteRequest(FXPoolObject* instance, const platform::Vector3& position);

  static std::map<std::string, FXPoolContainer, std::less<>>& Pools();
};

}  // namespace ashvale
