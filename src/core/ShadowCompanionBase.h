#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

// The shadow companion of a board object as the scene utilities use it: turning it off
// deactivates the shadow object it sits on. The board's shadow component derives from it.
class ShadowCompanionBase : public platform::Component {
 public:
  virtual void TurnOffShadow() { gameObject().SetActive(false); }

 protected:
  explicit ShadowCompanionBase(platform::Ticks ticks = platform::Ticks::None) : Component(ticks) {}
};

}  // namespace ashvale
