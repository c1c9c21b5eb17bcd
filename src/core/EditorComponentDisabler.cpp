/*
 * Start destroys the listed components, not merely disabling them, and then this component itself.
 */
#include "core/EditorComponentDisabler.h"

#include "platform/engine/Engine.h"

namespace ashvale {

void EditorComponentDisabler::Start() {
  for (const auto& component : m_componentsToDisable) engine().Destroy(component.Get());
  engine().Destroy(this);
}

}  // namespace ashvale
