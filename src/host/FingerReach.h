#pragma once

#include <string>

#include "platform/ui/UIDump.h"

namespace ashvale::host {

// A screen point as the host's log writes it: whole pixels, "x,y".
std::string PointText(const platform::Vector2& point);

// Why a finger pressing at the point does not reach what lies under the interface there, in the
// log's words ("is off the screen at x,y", "is under <path> at x,y"); empty when it does.
std::string ReachProblem(const platform::UIDump::Reach& reach, const platform::Vector2& point);

}  // namespace ashvale::host
