#pragma once

#include <string>
#include <vector>

namespace ashvale {

// One step of the seven-step battery scale: where a slider stands, the frame rate it asks for and
// the two gauges' fills.
struct BatterySliderNotch {
  static constexpr float k_TOLERANCE = 0.0001f;
  static constexpr int k_SLIDER_NOTCH_COUNT = 7;
  static constexpr float k_SLIDER_STEP = 0.16666667f;

  float ApproximateSliderValue = 0.0f;
  int FPS_Target = 30;
  std::string BatteryLabelFill;
  std::string FPSLabelFill;

  // From 30 fps at 0 to 60 fps at 1, in steps of 5.
  static const std::vector<BatterySliderNotch>& Notches();
  // The first notch within the tolerance of the value; past all of them the last (60 fps).
  static const BatterySliderNotch& GetNotchForSliderValue(float value);
  // "I" repeated count times (empty for 0 or less).
  static std::string GetLabelFillString(int count);
};

}  // namespace ashvale
