#pragma once

#include <cstdint>

namespace ashvale {

// How the popup queue adds a definition.
enum class PopupAdditionMode : std::int32_t {
  ENQUEUE = 0,  // behind everything queued, the dialog on screen included
  STACK = 1,    // ahead of everything; the dialog on screen is hidden and comes back afterwards
  REPLACE = 2,  // ahead of everything; the dialog on screen is hidden and does not come back
};

// The mode's own name: "ENQUEUE", "STACK" or "REPLACE".
constexpr const char* ToString(PopupAdditionMode mode) {
  switch (mode) {
    case PopupAdditionMode::ENQUEUE:
      return "ENQUEUE";
    case PopupAdditionMode::STACK:
      return "STACK";
    case PopupAdditionMode::REPLACE:
      return "REPLACE";
  }
  return "?";
}

}  // namespace ashvale
