/*
 * Builds the notch table once and answers slider lookups with references into it, which stay good
 * for the rest of the run.
 */
#include "game/settings/BatterySliderNotch.h"

#include <cmath>

namespace ashvale {
namespace {

BatterySliderNotch Notch(float value, int fps, int batteryFill, int fpsFill) {
  return {value, fps, BatterySliderNotch::GetLabelFillString(batteryFill),
          BatterySliderNotch::GetLabelFillString(fpsFill)};
}

}  // namespace

const std::vector<BatterySliderNotch>& BatterySliderNotch::Notches() {
  // The two fills of a row add up to 22: each step up moves two bars from the battery to the frame
  // rate, meeting at 11 and 11.
  static const std::vector<BatterySliderNotch> notches = {
      Notch(0.0f, 30, 17, 5),        Notch(0.16666667f, 35, 15, 7), Notch(0.33333334f, 40, 13, 9),
      Notch(0.5f, 45, 11, 11),       Notch(0.6666667f, 50, 9, 13),  Notch(0.8333334f, 55, 7, 15),
      Notch(1.0f, 60, 5, 17),
  };
  return notches;
}

const BatterySliderNotch& BatterySliderNotch::GetNotchForSliderValue(float value) {
  const std::vector<BatterySliderNotch>& notches = Notches();
  for (const BatterySliderNotch& notch : notches)
    if (std::fabs(notch.ApproximateSliderValue - value) < k_TOLERANCE) return notch;
  // A value between notches also ends here: 0.25 is about 0.083 from both neighbours, so it gets
  // the 60 fps notch.
  return notches.back();
}

std::string BatterySliderNotch::GetLabelFillString(int count) {
  return count > 0 ? std::string(static_cast<std::size_t>(count), 'I') : std::string();
}

}  // namespace ashvale
