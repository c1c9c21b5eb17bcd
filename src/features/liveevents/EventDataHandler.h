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

// Prunes the saved event records when the player file loads.
class AQVEventFilter {
 public:
  virtual ~AQVEventFilter() = default;
  virtual std::vector<SaveData_Event>& Filter(std::vector<SaveData_Event>& events,
                                              const SaveData_FeatureFlags* featureFlags) = 0;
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

// The flag name of an event type: "EVENT_TYPE_" and the type's member name (its decimal number
// outside the enumeration).
EventTypeFeatureFlagKey EventTypeFlag(QVEventType type);

}  // namespace ashvale
