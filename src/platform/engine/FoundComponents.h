#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace platform {

// The components of a type on active objects, as the engine's search finds them, kept between
// searches while no component can have become findable (the engine's findable stamp): a query asked
// every frame then walks its few components instead of every object. An entry destroyed, or whose
// object was deactivated, since the search is passed over as the search would leave it out.
template <class T>
class FoundComponents {
 public:
  // Calls visit(T&) in the search's order until it answers true; the component it stopped at, or none.
  template <class Visit>
  T* FindFirst(const Engine& engine, Visit&& visit) {
    if constexpr (ListedKind<T>) {
      // The engine keeps the kind's list itself: nothing to search or keep. By place: a visit may
      // make or tear down components of the kind.
      const int slot = ListedKindSlotOf<T>();
      for (std::size_t i = 0; i < engine.KindList(slot).size(); ++i) {
        auto* component = static_cast<T*>(engine.KindList(slot)[i]);
        if (component->gameObject().activeInHierarchy() && visit(*component)) return component;
      }
      return nullptr;
    }
    Refresh(engine);
    for (const Handle<T>& handle : m_found) {
      T* component = handle.Get();
      if (component && component->gameObject().activeInHierarchy() && visit(*component)) return component;
    }
    return nullptr;
  }

 private:
  void Refresh(const Engine& engine) {
    if (m_stamp == engine.FindableStamp()) return;
    m_found.clear();
    engine.ForEachObjectOfType<T>([this](T& component) { m_found.emplace_back(&component); });
    m_stamp = engine.FindableStamp();
  }

  std::uint64_t m_stamp = 0;
  std::vector<Handle<T>> m_found;
};

}  // namespace platform
