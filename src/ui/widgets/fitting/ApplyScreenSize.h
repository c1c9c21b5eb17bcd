#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace ashvale {

// Stretches the older toolkit's widget on its object over the whole screen, in the toolkit's
// virtual pixels, times Scale, centred on the object; it fits again every second while enabled
// (a backdrop follows a changed screen).
class ApplyScreenSize final : public platform::Component {
 public:
  static constexpr int kDefaultPresumedContentHeight = 1440;

  ApplyScreenSize() : platform::Component(platform::Ticks::None) {}

  platform::Vector2 Scale{1.0f, 1.0f};

  int UIRootManualHeight() const { return _uiRootManualHeight; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Routine FitRoutine();
  void Fit();

  int _uiRootManualHeight = 0;
  platform::RoutineHandle m_routine;
};

}  // namespace ashvale
