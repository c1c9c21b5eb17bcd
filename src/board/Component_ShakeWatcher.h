#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ashvale {

// The camera's shake probe: shake tweens move this component's scene object, and every frame it
// measures how far its local position moved since the previous frame; the camera adds that to its
// own position.
class Component_ShakeWatcher final : public platform::Component {
 public:
  Component_ShakeWatcher() : Component(platform::Ticks::Update) {}

  platform::Vector2 ShakeAmountThisFrame;

 protected:
  void Start() override;
  void Update() override;

 private:
  platform::Vector2 m_lastFramePosition;
};

}  // namespace ashvale
