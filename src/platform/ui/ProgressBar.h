#pragma once

#include <cmath>

#include "platform/engine/Component.h"

namespace platform {

// A progress bar of the engine UI: a fill value from 0 to 1. Values outside are clamped, and a value
// that is not a number reads as 0, so the bar never shows a broken fill.
class ProgressBar final : public Component {
 public:
  ProgressBar() : Component(Ticks::None) {}

  float value() const { return m_value; }
  void SetValue(float value) {
    if (std::isnan(value)) value = 0.0f;
    m_value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
  }

  std::unique_ptr<Component> CloneComponent() const override {
    auto copy = std::make_unique<ProgressBar>();
    copy->m_value = m_value;
    return copy;
  }

 private:
  float m_value = 0.0f;
};

}  // namespace platform
