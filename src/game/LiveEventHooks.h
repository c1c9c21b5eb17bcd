#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "board/CustomCallServices.h"
#include "save/records/SaveData_Event.h"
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
  // The event's gacha, and the healed cells and the event points past which it unlocks (0: no
  // threshold).
  bool HasGacha = false;
  std::int32_t GachaUnlockThreshold = 0;
  std::int32_t GachaProgressUnlockThreshold = 0;
  // The event's kind.
  QVEventType Type = QVEventType::Grinding;
};

// The current event's save record, as the HUD reads it.
struct LiveEventSaveInfo {
  std::int32_t eventProgress = 0;
  std::int64_t timeOfEventEnd = 0;
  bool seenUpSellPopup = false;
  bool seenDoubleOffer = false;
  bool mainEventUnlocked = false;
};

// What the game asks of live events, which live in a feature library above the game. The root's
// feature hooks hold a set of the defaults (Defaults), whose members the live events replace when
// they fill the set:
// - init: the events' load step starts the event manager (nothing without);
// - tryLoadEvent: the end of the data load, of a camp load and of a world-map load ask for the
//   live event when the manager says a fetch is due (nothing is fetched without);
// - reloadFromSave: a cloud save was installed (the saved event state and the event are read anew);
// - levelStarted: a level has started playing (the event level loads the event's effects);
// - fetchStatus: the fetch status, numbered NotInitialized 0 .. NakamaError 9 (0 without);
// - currentEvent, readCurrentEvent: there is no current event;
// - clientNeedsUpdate (the event data's fetch answered that the client is too old): false;
// - shouldShowEventTeaser, shouldShowEventPromo: neither is due;
// - showEventTeaserPopup, showLiveEventPopup, waitAndFetchEventData: nothing is shown or fetched;
// - tryEnqueueEndEventUpsell, tryEnqueueEndEventDoubler, tryEnqueueEndEventCompetition (the
//   camp's once-a-second check; each says whether it queued a dialog): none queues;
// - removeEventPopupsFromQueue (the event is over): nothing is removed;
// - playableEventLevel (the player is in the event's level, the event is Live and unlocked for the
//   player), eventHidesMergePoints, eventReducesSellValues: false;
// - mergeOverride (the merge output of an input template) and lootOverride (the replacement of a
//   loot name; an empty text drops nothing): none, nothing is overridden.
struct LiveEventHooks {
  std::function<void()> init;
  std::function<void()> tryLoadEvent;
  std::function<void()> reloadFromSave;
  std::function<void()> levelStarted;
  std::function<int()> fetchStatus;
  std::function<std::optional<LiveEventInfo>()> currentEvent;
  // The same written into `into`, whose texts keep their room: a reader that asks again and again
  // (a once-a-second check) needs no new memory. False (into left as it was) without one.
  std::function<bool(LiveEventInfo& into)> readCurrentEvent;
  std::function<bool()> clientNeedsUpdate;
  std::function<bool()> shouldShowEventTeaser;
  std::function<bool()> shouldShowEventPromo;
  std::function<void(PopupAdditionMode)> showEventTeaserPopup;
  std::function<void(PopupAdditionMode)> showLiveEventPopup;
  std::function<void()> waitAndFetchEventData;
  std::function<bool()> tryEnqueueEndEventUpsell;
  std::function<bool()> tryEnqueueEndEventDoubler;
  std::function<bool()> tryEnqueueEndEventCompetition;
  std::function<void()> removeEventPopupsFromQueue;
  std::function<bool()> playableEventLevel;
  std::function<bool()> eventHidesMergePoints;
  std::function<bool()> eventReducesSellValues;
  std::function<std::optional<std::string>(std::string_view inputTemplateName)> mergeOverride;
  std::function<std::optional<std::string>(std::string_view name)> lootOverride;
  // The event points of the board: whether the current event has a save record and action rewards,
  // its points, a pickup's grant, whether a merge-combo event is played and an object's points.
  std::function<bool()> hasCurrentEventSave;
  std::function<bool()> eventHasActionRewards;
  std::function<std::int32_t()> currentEventCurrency;
  std::function<void(const EventCurrencyPayload& payload)> receiveEventCurrency;
  std::function<bool()> mergeComboEventLive;
  std::function<std::optional<std::int32_t>(const MatchObjectDefinition& definition)> activateRewardValue;
  // The level HUD's event bar takes the event's currency icon and the saved points (nothing without).
  std::function<void()> refreshEventUI;
  // The current event's save record (none without); the running level's per-frame step and the
  // request of the world map (nothing without).
  std::function<std::optional<LiveEventSaveInfo>()> currentEventSave;
  std::function<void()> levelFrame;
  std::function<void()> worldMapRequested;
  // The event offers: their number, whether the current event's popup was shown, whether a threshold
  // is reached by that many healed cells. Unset: none.
  std::function<int()> eventOfferCount;
  std::function<bool()> currentEventOfferShown;
  std::function<bool(std::int32_t healedCellsGained)> eventOfferThresholdReached;

  static LiveEventHooks Defaults();
};

}  // namespace ashvale
