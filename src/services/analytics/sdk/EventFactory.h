#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "services/analytics/sdk/Event.h"

namespace ashvale {

class GAConfig;
class Session;

class EventFactory {
 public:
  // Builds an event of the open session. The payload, when given, gets the configuration's payload
  // additions (a caller's key wins, with a warning), then "o" and "t"; a caller's "o" or "t" raises
  // std::invalid_argument. Install and login events carry no payload.
  static Event CreateEvent(const Session& session, EventType type, std::optional<EventMap> payload,
                           const std::optional<std::string>& eventName, std::int32_t amount, const GAConfig& config);
};

class EventUtils {
 public:
  // Sets payload "t" to the event's t, when it has a payload.
  static void AddEventCreateClientTimestampToPayload(Event& event);
  // Sets payload "o" to the status, when it has a payload.
  static void AddOnlineStatusToPayload(Event& event, const std::string& status);
};

}  // namespace ashvale
