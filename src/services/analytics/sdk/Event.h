#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/analytics/sdk/EventMap.h"

namespace ashvale {

enum class EventType : std::int32_t { Install = 0, Login = 1, Event = 2, Revenue = 3, ServerRevenue = 4 };

// One analytics event of the SDK, the same in the buffer file and on the wire.
struct Event {
  std::int64_t t = 0;            // creation time, whole UTC seconds since 1970
  std::optional<std::string> u;  // user id
  std::optional<std::string> a;  // application id
  std::optional<std::string> e;  // type code
  std::optional<EventMap> s;     // session details
  std::optional<EventMap> d;     // event details
  std::optional<EventMap> p;     // payload; none for install and login events

  // Compact JSON, keys t, u, a, e, s, d, p in that order, unset fields and null map values as null,
  // each map's entries in their order.
  std::string ToJson() const;
  // The same text appended to the buffer (a kept buffer makes no allocation). A text that is not
  // valid UTF-8 is refused as the JSON library refuses it (nlohmann::json::type_error).
  void AppendJson(std::string& out) const;
  // The same form back; none for text that is not it.
  static std::optional<Event> FromJson(std::string_view json);

  bool operator==(const Event&) const = default;
};

// "i", "l", "c", "r", "s"; a value outside the enumeration raises std::invalid_argument
// "Event type not implemented.".
std::string EventTypeCode(EventType type);

}  // namespace ashvale
