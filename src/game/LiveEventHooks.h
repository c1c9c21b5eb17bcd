#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ui/dialogs/PopupAdditionMode.h"

namespace ashvale {

// Where the current live event stands.
enum class LiveEventState { Pending = 0, Countdown = 1, Live = 2, Finished = 3 };

// What the world map and the level's HUD read of the current live event.
struct LiveEventInfo {
  std::string EventId;
  std::string EventName;
  // The event's level; empty for an event without one.
  std::string LevelId;
  LiveEventState State = LiveEventState::Pending;
  // The backdrop behind the board of the event's level (a sprite name) and its tint (an HTML
  // colour text); either may be empty.
  std::string BackdropSprite;
  std::string BackdropShade;
};

// What the game asks of live events, which are not in this build. Each member has a default that
// holds until the live events install their own:
// - currentEvent: there is no current event;
// - clientNeedsUpdate (the event data's fetch answered that the client is too old): false;
// - shouldShowEventTeaser, shouldShowEventPromo: neither is due;
// - showEventTeaserPopup, showLiveEventPopup, waitAndFetchEventData: nothing is shown or fetched.
struct LiveEventHooks {
  std::function<std::optional<LiveEventInfo>()> currentEvent;
  std::function<bool()> clientNeedsUpdate;
  std::function<bool()> shouldShowEventTeaser;
  std::function<bool()> shouldShowEventPromo;
  std::function<void(PopupAdditionMode)> showEventTeaserPopup;
  std::function<void(PopupAdditionMode)> showLiveEventPopup;
  std::function<void()> waitAndFetchEventData;

  static LiveEventHooks Defaults();
  static const LiveEventHooks& Current();
  // A member left empty keeps its default.
  static void Install(LiveEventHooks hooks);
  static void Reset();
};

}  // namespace ashvale
