#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ashvale {

// Keeps its scene object the same size on screen whatever the zoom: in the late pass its local
// scale is the remembered scale times the camera's zoom counteraction.
class Component_MaintainScale final : public platform::Component {
 public:
  Component_MaintainScale() : Component(platform::Ticks::LateUpdate) {}

  void SetNewScale(const platform::Vector3& scale) { m_originalScale = scale; }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  platform::Vector3 m_originalScale = platform::Vector3::One();
};

}  // namespace ashvale
