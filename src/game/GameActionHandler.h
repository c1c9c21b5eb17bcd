#pragma once

#include <cstdint>

#include "game/GameActionTypeID.h"
#include "platform/engine/SerialEvent.h"

namespace ashvale {

class DrawnObject;

// The hub through which every meaningful board action (creating, merging, tapping empty, healing
// land ...) reaches goals, hints, level statistics and the meta features. It keeps no state and
// filters nothing: each action goes to every listener, in the order they subscribed, at once. A
// listener subscribed twice hears an action twice. The target is none for actions on land. Main
// thread only.
class GameActionHandler {
 public:
  using ActionDelegate = platform::SerialEvent<GameActionTypeID, DrawnObject*, std::int32_t>::Listener;

  // Add and remove listeners (removing one that is not subscribed does nothing). A listener added
  // or removed while an action is delivered takes effect from the next action.
  static inline platform::SerialEvent<GameActionTypeID, DrawnObject*, std::int32_t> OnAction;

  // Announces one action to every listener; nothing happens without one. A listener's exception
  // leaves this call (the listeners after it do not hear the action).
  static void RegisterAction(GameActionTypeID id, DrawnObject* target, std::int32_t actionCount);

  // Makes the hub the receiver of the board's actions (the board library cannot call the game).
  static void ConnectBoard();
  static void DisconnectBoard();
};

}  // namespace ashvale
