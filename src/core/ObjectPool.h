#pragma once

#include <cstddef>
#include <deque>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace ashvale {

// A pool of copies of one scene template. Free copies wait inactive under the container; a
// requested copy is activated and stays under the container until the caller moves it.
class ObjectPool {
 public:
  // Makes countInit copies of the template and returns each to the pool at once.
  ObjectPool(platform::Transform* container, platform::GameObject* prefab, int countInit);

  // Takes a copy back: queued, moved under the container and deactivated. A copy that is already
  // free is left as it is.
  void Return(platform::GameObject* object);
  // A free copy, activated; a new copy when none is free. None when there is no template to copy.
  platform::GameObject* Request();
  template <class T>
  T* Request() {
    platform::GameObject* object = Request();
    return object ? object->GetComponent<T>() : nullptr;
  }

  std::size_t FreeCount() const { return m_objectsFree.size(); }

 private:
  platform::GameObject* MakeCopy();

  platform::Handle<platform::GameObject> m_container;
  platform::Handle<platform::GameObject> m_prefab;
  // Copies destroyed elsewhere while queued read as empty and are passed over.
  std::deque<platform::Handle<platform::GameObject>> m_objectsFree;
};

}  // namespace ashvale
