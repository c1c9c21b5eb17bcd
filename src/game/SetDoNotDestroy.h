#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"

namespace ashvale {

// Marks its scene object to survive scene changes when it is created; scenes put it on the objects
// that live for the whole process.
class SetDoNotDestroy final : public platform::Component {
 public:
  SetDoNotDestroy() : platform::Component(platform::Ticks::None) {}

 protected:
  void Awake() override { engine().DontDestroyOnLoad(&gameObject()); }
};

}  // namespace ashvale
