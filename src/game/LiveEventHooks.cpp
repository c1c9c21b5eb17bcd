/*
 * Builds the set of hooks that stands in while no live event feature has filled it: actions do
 * nothing, questions answer false, zero or no value, so game code can call a hook filled here
 * without testing it first. The three event-offer hooks stay empty; calling an empty std::function
 * throws, so their callers have to test them.
 */
#include "game/LiveEventHooks.h"

namespace ashvale {

LiveEventHooks LiveEventHooks::Defaults() {
  LiveEventHooks hooks;
  hooks.init = [] {};
  hooks.tryLoadEvent = [] {};
  hooks.reloadFromSave = [] {};
  hooks.levelStarted = [] {};
  hooks.fetchStatus = [] { return 0; };
  hooks.currentEvent = []() -> std::optional<LiveEventInfo> { return std::nullopt; };
  // Leaves the caller's LiveEventInfo untouched, so its content means something only after a true
  // result.
  hooks.readCurrentEvent = [](LiveEventInfo&) { return false; };
  hooks.clientNeedsUpdate = [] { return false; };
  hooks.shouldShowEventTeaser = [] { return false; };
  hooks.shouldShowEventPromo = [] { return false; };
  hooks.showEventTeaserPopup = [](PopupAdditionMode) {};
  hooks.showLiveEventPopup = [](PopupAdditionMode) {};
  hooks.waitAndFetchEventData = [] {};
  // The three members share one function type, which lets a loop over their addresses assign them;
  // each gets its own callable.
  for (auto* member : {&hooks.tryEnqueueEndEventUpsell, &hooks.tryEnqueueEndEventDoubler,
                       &hooks.tryEnqueueEndEventCompetition})
    *member = [] { return false; };
  hooks.removeEventPopupsFromQueue = [] {};
  for (auto* member : {&hooks.playableEventLevel, &hooks.eventHidesMergePoints, &hooks.eventReducesSellValues})
    *member = [] { return false; };
  hooks.mergeOverride = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
  hooks.lootOverride = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
  for (auto* member : {&hooks.hasCurrentEventSave, &hooks.eventHasActionRewards, &hooks.mergeComboEventLive})
    *member = [] { return false; };
  hooks.currentEventCurrency = [] { return 0; };
  hooks.receiveEventCurrency = [](const EventCurrencyPayload&) {};
  hooks.activateRewardValue = [](const MatchObjectDefinition&) -> std::optional<std::int32_t> { return std::nullopt; };
  hooks.refreshEventUI = [] {};
  // Agrees with hasCurrentEventSave, which answers false above.
  hooks.currentEventSave = []() -> std::optional<LiveEventSaveInfo> { return std::nullopt; };
  hooks.levelFrame = [] {};
  hooks.worldMapRequested = [] {};
  return hooks;
}

}  // namespace ashvale
