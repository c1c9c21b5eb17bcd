#pragma once

#include "platform/engine/Component.h"

namespace ashvale {

// The compliance canvas's spinner: it turns about the axis facing the viewer while it shows.
class LoadingIndicator final : public platform::Component {
 public:
  LoadingIndicator() : platform::Component(platform::Ticks::Update) {}

  // Degrees per second.
  float speed = 200.0f;

 protected:
  void Update() override;
};

}  // namespace ashvale
