#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

// The component of that type on the object (one being destroyed does not count), added when there
// is none.
template <class T>
T* EnsureComponent(platform::GameObject& object) {
  T* found = nullptr;
  object.ForEachComponent<T>([&found](T& component) {
    if (!found && !component.IsDestroyPending()) found = &component;
  });
  return found ? found : object.AddComponent<T>();
}

// Removes every component of that type from the object.
template <class T>
void RemoveComponents(platform::GameObject& object) {
  for (T* component : object.GetComponents<T>())
    if (!component->IsDestroyPending()) object.engine().Destroy(component);
}

}  // namespace ashvale
