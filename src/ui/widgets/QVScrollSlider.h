#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

namespace ashvale {

// Couples the slider on its object with the horizontal position of a scroll rect: each frame the
// slider follows the scroll rect, and a slider moved by the player moves the scroll rect.
class QVScrollSlider final : public platform::Component {
 public:
  QVScrollSlider() : platform::Component(platform::Ticks::Update) {}

  // Start at the slider's maximum, which the scroll rect takes in the first frame.
  bool maxAtStart = false;
  // Keep the scroll rect's position at or below the slider's maximum.
  bool clampToSliderMax = false;
  platform::Handle<platform::ScrollRect> rect;

  // Bound to the slider's value change.
  void UpdateScrollRect();
  platform::Slider* slider();

 protected:
  void Start() override;
  void Update() override;

 private:
  platform::Handle<platform::Slider> m_slider;
};

}  // namespace ashvale
