#pragma once

#include <functional>

#include "platform/engine/Component.h"

namespace ashvale {

// Calls its callback every frame with the frame's scaled time step.
class PerformanceReportingUpdater final : public platform::Component {
 public:
  PerformanceReportingUpdater() : Component(platform::Ticks::Update) {}

  std::function<void(float)> UpdateEvent;

 protected:
  void Update() override;
};

}  // namespace ashvale
