#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "features/liveevents/QVLiveEventResponse.h"
#include "game/GameActionTypeID.h"

namespace ashvale {

class DrawnObject;
class QVEventDefinition;

// The current event's narrative: tip dialogs shown when the player performs certain actions in the
// playable event level. At most one tip per action; the listener of the game's actions is added
// with the first event and stays. Static; main thread only.
class QVEventNarrativeManager {
 public:
  // Takes the event's narrative (none: no triggers) and listens to the game's actions once. A null
  // definition is reported and changes nothing.
  static void SetupNarrative(const QVEventDefinition* definition);
  // The listener: only in the playable event level.
  static void OnGameAction(GameActionTypeID actionId, DrawnObject* target, std::int32_t actionCount);
  // Offers the first matching trigger's tip ids, in order, until one is shown; stops there.
  static void TryShowActionNarrative(GameActionTypeID actionId, DrawnObject* target, std::int32_t actionCount);

  // How a tip is shown; none goes back to the tome-tip manager's dialog.
  using ShowTip = std::function<bool(std::string_view tipId)>;
  static void SetShowTip(ShowTip show) { s_showTip = std::move(show); }
  static bool Subscribed() { return _subscribed; }
  // Drops the triggers (the listener stays, as in play).
  static void ClearTriggers() { _triggers.reset(); }

 private:
  static bool Matches(const QVEventNarrativeTrigger& trigger, DrawnObject* target, std::int32_t actionCount);

  static inline std::optional<std::vector<QVEventActionNarrative>> _triggers;
  static inline bool _subscribed = false;
  static inline ShowTip s_showTip;
};

}  // namespace ashvale
