#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "board/BoardServices.h"

namespace ashvale {

class DrawnObject;

// Where the board's actions (creating, merging, timing out ...) go: the game's action hub installs
// a sink here, since the board library sits below the game. Without a sink an action goes nowhere.
// The sink is per instance: the static calls reach the instance of the game context in use, else
// the process one (ContextSlot). Main thread only.
class BoardActionSink {
 public:
  using Sink = std::function<void(BoardActionID action, DrawnObject* target, int count)>;

  explicit BoardActionSink(Sink sink = nullptr) : m_sink(std::move(sink)) {}
  BoardActionSink(const BoardActionSink&) = delete;
  BoardActionSink& operator=(const BoardActionSink&) = delete;

  // Installs the sink (an empty one removes it).
  static void Install(Sink sink);
  static bool IsInstalled();
  // Hands the action to the sink. A listener that throws is logged and the board carries on, so a
  // merge or a creation is never left half done.
  static void Send(BoardActionID action, DrawnObject* target, int count);

 private:
  static Sink& Installed();

  Sink m_sink;
};

}  // namespace ashvale
