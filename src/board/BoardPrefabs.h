#pragma once

#include <string_view>

#include "platform/engine/Math.h"

namespace platform {
class GameObject;
}

namespace ashvale {

// Scene objects made from named templates, for the board's walls, tufts, highlights and effects.
class BoardPrefabs {
 public:
  // A new scene object built by the named template; none (silently) when there is no such template or
  // no engine.
  static platform::GameObject* CreateFromPrefab(std::string_view templateName);
  // The same, placed at the world point.
  static platform::GameObject* CreateFromPrefabAt(std::string_view templateName, const platform::Vector3& position);
};

}  // namespace ashvale
