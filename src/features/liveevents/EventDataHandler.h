#pragma once

#include <string>
#include <vector>

#include "app/AFeatureFlagKey.h"
#include "save/records/SaveData_Event.h"

namespace ashvale {

class QVEventDefinition;
class SaveData_FeatureFlags;

// Which event id the save records use, what the current event is called and whether the quick event
// is in use: the older single-event flow or the beacon flow with a quick event in front of the main
// event.
class EventDataHandler {
 public:
  virtual ~EventDataHandler() = default;
  virtual bool CheckIfUsingQuickEvent() = 0;
  virtual std::string GetCurrentEventName() = 0;
  virtual std::string GetEventID(const QVEventDefinition* definition) = 0;
  virtual bool CheckIfUsingBeaconV5() = 0;
};

// Prunes the saved event records when the player file loads.
class AQVEventFilter {
 public:
  virtual ~AQVEventFilter() = default;
  virtual std::vector<SaveData_Event>& Filter(std::vector<SaveData_Event>& events,
                                              const SaveData_FeatureFlags* featureFlags) = 0;
};

// The flag name of an event type: "EVENT_TYPE_" and the type's member name (its decimal number
// outside the enumeration).
EventTypeFeatureFlagKey EventTypeFlag(QVEventType type);

}  // namespace ashvale
