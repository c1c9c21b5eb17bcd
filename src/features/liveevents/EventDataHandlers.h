#pragma once

#include <string>
#include <vector>

#include "features/liveevents/EventDataHandler.h"
#include "save/records/SaveData_Event.h"

namespace ashvale {

class QVEventDefinition;
class SaveData_FeatureFlags;

// The event data handlers and save-record filters of the two event flows, over the event manager's
// current events.
class LegacyEventDataHandler final : public EventDataHandler {
 public:
  bool CheckIfUsingQuickEvent() override { return false; }
  std::string GetCurrentEventName() override;
  std::string GetEventID(const QVEventDefinition* definition) override;
  bool CheckIfUsingBeaconV5() override { return false; }
};

class BeaconV5EventDataHandler final : public EventDataHandler {
 public:
  bool CheckIfUsingQuickEvent() override;
  std::string GetCurrentEventName() override;
  // The main definition's id for any definition: the quick and the main event share one record.
  std::string GetEventID(const QVEventDefinition* definition) override;
  bool CheckIfUsingBeaconV5() override { return true; }
};

class LegacyEventFilter final : public AQVEventFilter {
 public:
  std::vector<SaveData_Event>& Filter(std::vector<SaveData_Event>& events, const SaveData_FeatureFlags*) override {
    return events;
  }
};

// Removes the records whose end-of-competition result, doubler and upsell were all decided, and
// clears their event level's saved board and statistics. Only an event level of the level table is
// cleared: the home camp, any other level, an empty id and a protected file keep their data.
class UselessEventFilter final : public AQVEventFilter {
 public:
  std::vector<SaveData_Event>& Filter(std::vector<SaveData_Event>& events,
                                      const SaveData_FeatureFlags* featureFlags) override;
};

}  // namespace ashvale
