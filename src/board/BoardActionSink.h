#pragma once

#include <cstdint>
#include <functional>

#include "board/BoardServices.h"

namespace ashvale {

class DrawnObject;

// Where the board's actions (creating, merging, timing out ...) go: the game's action hub installs
// a sink here, since the board library sits below the game. Without a sink an action goes nowhere.
// Main thread only.
class BoardActionSink {
 public:
  using Sink = std::function<void(BoardActionID action, DrawnObject* target, int count)>;

  // Installs the sink (an empty one removes it).
  static void Install(Sink sink);
  static bool IsInstalled();
  // Hands the action to the sink. A listener that throws is logged and the board carries on, so a
  // merge or a creation is never left half done.
  static void Send(BoardActionID action, DrawnObject* target, int count);
};

}  // namespace ashvale
