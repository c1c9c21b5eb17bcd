#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace ashvale {

// Removes editor-only components from a scene when it starts, then itself.
class EditorComponentDisabler : public platform::Component {
 public:
  EditorComponentDisabler() : Component(platform::Ticks::None) {}

  std::vector<platform::Handle<platform::Component>> m_componentsToDisable;  // set in the scene

 protected:
  void Start() override;
};

}  // namespace ashvale
