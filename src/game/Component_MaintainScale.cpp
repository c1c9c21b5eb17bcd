/*
 * Remembers the object's local scale at start and multiplies that stored base in each late update,
 * so zoom factors do not compound.
 */
#include "game/Component_MaintainScale.h"

#include "game/CameraManager.h"
#include "platform/engine/Transform.h"

namespace ashvale {

void Component_MaintainScale::Start() {
  m_originalScale = transform().localScale();
}

void Component_MaintainScale::LateUpdate() {
  const CameraManager* camera = CameraManager::Instance();
  if (!camera) return;
  transform().SetLocalScale(m_originalScale * camera->ZoomCounteractionScale());
}

}  // namespace ashvale
