#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class RectTransform;
}

namespace ashvale {

// One object the scaler switches: its tablet scale and size (the rect's size delta), and what it
// had when captured.
struct ObjectScaler {
  platform::Handle<platform::RectTransform> objectToScale;
  platform::Vector3 iPadScale = platform::Vector3::One();
  platform::Vector2 iPadSize;
  platform::Vector3 originalScale = platform::Vector3::One();
  platform::Vector2 originalSize;
};

// Switches objects between their phone and tablet sizes by the screen's aspect, once, when it
// wakes: below an aspect (width over height) of 1.7 each object takes its tablet scale and size,
// otherwise the scale and size it had.
class Component_UGUI_Scaler final : public platform::Component {
 public:
  static constexpr float kTabletAspectBelow = 1.7f;

  Component_UGUI_Scaler() : platform::Component(platform::Ticks::None) {}

  std::vector<ObjectScaler> ObjectsToScale;

 protected:
  void Awake() override;
};

}  // namespace ashvale
