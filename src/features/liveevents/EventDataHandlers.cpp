/*
 * Answers which event name and record id are in force, and prunes saved event records. The legacy
 * handler looks at the current event or the given definition alone, while the beacon handler
 * prefers the main event and treats a quick event as a phase in front of it. The pruning filter
 * erases each record whose three end-of-event flags are all set and starts clearing the saved data
 * of its event level. The handlers hold no state, so their answers change as soon as the manager's
 * events do.
 */
#include "features/liveevents/EventDataHandlers.h"

#include <algorithm>
#include <cctype>

#include "core/QVTaskExtensions.h"
#include "features/liveevents/QVEventDefinition.h"
#include "features/liveevents/QVEventManager.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "net/Logger.h"
#include "save/facade/QVSaveLoad.h"
#include "save/sync/QVSyncManager.h"

namespace ashvale {
namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

bool IsBlank(const std::optional<std::string>& text) {
  return !text || std::all_of(text->begin(), text->end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

Logger& FilterLog() {
  static Logger& logger = Logger::Factory::Create<UselessEventFilter>();
  return logger;
}

}  // namespace

std::string LegacyEventDataHandler::GetCurrentEventName() {
  const auto& current = QVEventManager::GetCurrentEvent();
  return current ? current->GetEventName() : std::string();
}

std::string LegacyEventDataHandler::GetEventID(const QVEventDefinition* definition) {
  return definition ? definition->EventId() : std::string();
}

bool BeaconV5EventDataHandler::CheckIfUsingQuickEvent() {
  const auto& current = QVEventManager::GetCurrentEvent();
  if (!current || current->GetEventType() != QVEventType::Grinding || !QVEventManager::GetCurrentQuickEvent())
    return false;
  // A save record settles the question by its unlock flag; the camp's power is compared only while
  // there is no record yet.
  if (const SaveData_Event* record = QVEventManager::GetEventSaveDataForCurrentEvent())
    return !record->m_mainEventUnlocked;
  const auto& main = QVEventManager::GetCurrentMainEvent();
  if (!main) return false;
  const auto& power = QVEventManager::GetServices().campDragonPower;
  // With a threshold of 50, power 49 keeps the quick event and 50 ends it. Without a power
  // callback the power counts as 0.
  return (power ? power() : 0) < main->qvEventCustomData().dragonPowerThreshold;
}

std::string BeaconV5EventDataHandler::GetCurrentEventName() {
  const auto& current = QVEventManager::GetCurrentEvent();
  if (!current) return {};
  const auto& main = QVEventManager::GetCurrentMainEvent();
  std::string name = main ? main->GetEventName() : current->GetEventName();
  // A main event "A" with a current event "B" reads "A_B" while the quick event is in use and "A"
  // afterwards.
  if (CheckIfUsingQuickEvent()) name += "_" + current->GetEventName();
  return name;
}

std::string BeaconV5EventDataHandler::GetEventID(const QVEventDefinition* definition) {
  if (!definition) return {};
  const auto& main = QVEventManager::GetCurrentMainEvent();
  return main ? main->EventId() : definition->EventId();
}

std::vector<SaveData_Event>& UselessEventFilter::Filter(std::vector<SaveData_Event>& events,
                                                        const SaveData_FeatureFlags* /*featureFlags*/) {
  std::string text;
  // Walking from the back keeps the lower indexes valid across the erase below, and an empty list
  // never enters the loop.
  for (std::size_t i = events.size(); i-- > 0;) {
    const SaveData_Event& record = events[i];
    const std::string id = record.m_eventId.value_or("");
    const bool handled = record.m_hasUserClaimedEndOfCompetitionNotification && record.m_hasUserSeenDoubleOffer &&
                         record.m_hasUserSeenEventUpSellPopup;
    if (!handled) {
      text += "Ignoring - " + id + " because: EndOfComp: [" +
              TrueFalse(record.m_hasUserClaimedEndOfCompetitionNotification) + "] DoubleOffer: [" +
              TrueFalse(record.m_hasUserSeenDoubleOffer) + "] Upsell: [" + TrueFalse(record.m_hasUserSeenEventUpSellPopup) +
              "]\n";
      continue;
    }
    text += "Deleting - " + id;
    const std::optional<std::string> level = record.m_eventLevelId;
    const bool blank = IsBlank(level);
    const IQVSyncManager* manager = QVSyncManager::Peek();
    // The blank test comes first because the level id may be absent and is dereferenced after it.
    // Without a sync manager no file counts as protected.
    const bool isProtected = !blank && manager && manager->IsFileProtected(*level);
    // Only the board of an event level goes with its record: a server-named id of the camp or of an
    // ordinary level keeps that level's progress.
    const LevelData* data = blank ? nullptr : LevelDataManager::Item(*level);
    const bool eventLevel = data != nullptr && data->IsEventLevel() && *level != QVEventManager::kHomeLevelId;
    if (blank || isProtected || !eventLevel) {
      text += std::string(" But not deleting associated level data/stats because:  'levelid' is null/empty/whitespace: [") +
              TrueFalse(blank) + "] Is protected: [" + TrueFalse(isProtected) + "] Is an event level: [" +
              TrueFalse(eventLevel) + "]\n";
    } else {
      QVTaskExtensions::DoNotAwait(QVSaveLoad::ClearLevelDataWithStats(*level, false));
      text += "\n";
    }
    // The erase ends the pass, since `record` refers to this very element.
    events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
  }
  FilterLog().Info("Result: \n{0}", text);
  return events;
}

}  // namespace ashvale
