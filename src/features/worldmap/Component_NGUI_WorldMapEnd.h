#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace ashvale {

// The end-of-map marker: on start it moves to just right of the locked level (or of the highest
// unlocked location when that lies further right) and hides its placeholder art. Without a locked
// level it stays where the scene put it.
class Component_NGUI_WorldMapEnd final : public platform::Component {
 public:
  static constexpr float Offset = 2.0f;

  Component_NGUI_WorldMapEnd() : platform::Component(platform::Ticks::None) {}

  // Hidden once the marker has moved.
  platform::Handle<platform::GameObject> HideIfModified;

 protected:
  void Start() override;
};

}  // namespace ashvale
