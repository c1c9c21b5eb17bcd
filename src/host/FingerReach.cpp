/*
 * Words the log's reasons why a finger cannot press at a screen point.
 */
#include "host/FingerReach.h"

#include <cmath>

namespace ashvale::host {

std::string PointText(const platform::Vector2& point) {
  return std::to_string(std::lround(point.x)) + "," + std::to_string(std::lround(point.y));
}

std::string ReachProblem(const platform::UIDump::Reach& reach, const platform::Vector2& point) {
  using Status = platform::UIDump::Reach::Status;
  if (reach.status == Status::OffScreen) return "is off the screen at " + PointText(point);
  if (reach.status == Status::Covered) return "is under " + reach.coveredBy + " at " + PointText(point);
  // The remaining statuses, a missing object among them, also give an empty text.
  return {};
}

}  // namespace ashvale::host
