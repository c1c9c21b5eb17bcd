#pragma once

#include <cstdint>

#include "game/GameActionTypeID.h"
#include "platform/engine/SerialEvent.h"

namespace ashvale {

class DrawnObject;
class Logger;

// The hub through which every meaningful board action (creating, merging, tapping empty, healing
// land ...) reaches goals, hints, level statistics and the meta features. It keeps no state and
// filters nothing: each action goes to every listener, in the order they subscribed, at once. A
// listener subscribed twice hears an action twice. The target is none for actions on land. A
// listener that throws is logged and the listeners after it still hear the action, so one failing
// feature never stops goals or the merge that raised it. Main thread only.
class GameActionHandler {
 public:
  using ActionDelegate = platform::SerialEvent<GameActionTypeID, DrawnObject*, std::int32_t>::Listener;

  // Add and remove listeners (removing one that is not subscribed does nothing). A listener added
  // or removed while an action is delivered takes effect from the next action.
  static inline platform::SerialEvent<GameActionTypeID, DrawnObject*, std::int32_t> OnAction;

  // Announces one action to every listener; nothing happens without one. A listener's exception is
  // logged (with the action) and never leaves this call.
  static void RegisterAction(GameActionTypeID id, DrawnObject* target, std::int32_t actionCount);

  // Makes the hub the receiver of the board's actions (the board library cannot call the game).
  static void ConnectBoard();
  static void DisconnectBoard();

 private:
  static Logger& Log();
};

}  // namespace ashvale
