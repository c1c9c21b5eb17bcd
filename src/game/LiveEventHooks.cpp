#include "game/LiveEventHooks.h"

#include <utility>

namespace ashvale {
namespace {

LiveEventHooks& Slot() {
  static LiveEventHooks hooks = LiveEventHooks::Defaults();
  return hooks;
}

template <class F>
void KeepOrDefault(F& member, const F& fallback) {
  if (!member) member = fallback;
}

}  // namespace

LiveEventHooks LiveEventHooks::Defaults() {
  LiveEventHooks hooks;
  hooks.init = [] {};
  hooks.tryLoadEvent = [] {};
  hooks.reloadFromSave = [] {};
  hooks.levelStarted = [] {};
  hooks.fetchStatus = [] { return 0; };
  hooks.currentEvent = []() -> std::optional<LiveEventInfo> { return std::nullopt; };
  hooks.clientNeedsUpdate = [] { return false; };
  hooks.shouldShowEventTeaser = [] { return false; };
  hooks.shouldShowEventPromo = [] { return false; };
  hooks.showEventTeaserPopup = [](PopupAdditionMode) {};
  hooks.showLiveEventPopup = [](PopupAdditionMode) {};
  hooks.waitAndFetchEventData = [] {};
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
  hooks.currentEventSave = []() -> std::optional<LiveEventSaveInfo> { return std::nullopt; };
  hooks.levelFrame = [] {};
  hooks.worldMapRequested = [] {};
  return hooks;
}

const LiveEventHooks& LiveEventHooks::Current() { return Slot(); }

void LiveEventHooks::Install(LiveEventHooks hooks) {
  const LiveEventHooks defaults = Defaults();
  KeepOrDefault(hooks.init, defaults.init);
  KeepOrDefault(hooks.tryLoadEvent, defaults.tryLoadEvent);
  KeepOrDefault(hooks.reloadFromSave, defaults.reloadFromSave);
  KeepOrDefault(hooks.levelStarted, defaults.levelStarted);
  KeepOrDefault(hooks.fetchStatus, defaults.fetchStatus);
  KeepOrDefault(hooks.currentEvent, defaults.currentEvent);
  KeepOrDefault(hooks.clientNeedsUpdate, defaults.clientNeedsUpdate);
  KeepOrDefault(hooks.shouldShowEventTeaser, defaults.shouldShowEventTeaser);
  KeepOrDefault(hooks.shouldShowEventPromo, defaults.shouldShowEventPromo);
  KeepOrDefault(hooks.showEventTeaserPopup, defaults.showEventTeaserPopup);
  KeepOrDefault(hooks.showLiveEventPopup, defaults.showLiveEventPopup);
  KeepOrDefault(hooks.waitAndFetchEventData, defaults.waitAndFetchEventData);
  KeepOrDefault(hooks.tryEnqueueEndEventUpsell, defaults.tryEnqueueEndEventUpsell);
  KeepOrDefault(hooks.tryEnqueueEndEventDoubler, defaults.tryEnqueueEndEventDoubler);
  KeepOrDefault(hooks.tryEnqueueEndEventCompetition, defaults.tryEnqueueEndEventCompetition);
  KeepOrDefault(hooks.removeEventPopupsFromQueue, defaults.removeEventPopupsFromQueue);
  KeepOrDefault(hooks.playableEventLevel, defaults.playableEventLevel);
  KeepOrDefault(hooks.eventHidesMergePoints, defaults.eventHidesMergePoints);
  KeepOrDefault(hooks.eventReducesSellValues, defaults.eventReducesSellValues);
  KeepOrDefault(hooks.mergeOverride, defaults.mergeOverride);
  KeepOrDefault(hooks.lootOverride, defaults.lootOverride);
  KeepOrDefault(hooks.hasCurrentEventSave, defaults.hasCurrentEventSave);
  KeepOrDefault(hooks.eventHasActionRewards, defaults.eventHasActionRewards);
  KeepOrDefault(hooks.currentEventCurrency, defaults.currentEventCurrency);
  KeepOrDefault(hooks.receiveEventCurrency, defaults.receiveEventCurrency);
  KeepOrDefault(hooks.mergeComboEventLive, defaults.mergeComboEventLive);
  KeepOrDefault(hooks.currentEventSave, defaults.currentEventSave);
  KeepOrDefault(hooks.levelFrame, defaults.levelFrame);
  KeepOrDefault(hooks.worldMapRequested, defaults.worldMapRequested);
  KeepOrDefault(hooks.activateRewardValue, defaults.activateRewardValue);
  KeepOrDefault(hooks.refreshEventUI, defaults.refreshEventUI);
  Slot() = std::move(hooks);
}

void LiveEventHooks::Reset() { Slot() = Defaults(); }

}  // namespace ashvale
