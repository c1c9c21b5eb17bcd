#include "services/analytics/sdk/Event.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/JsonInteger.h"
#include "services/analytics/sdk/JsonText.h"

namespace ashvale {

namespace {

using Json = nlohmann::ordered_json;

Json TextOrNull(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

Json MapOrNull(const std::optional<EventMap>& map) {
  if (!map) return nullptr;
  Json object = Json::object();
  for (const auto& [key, value] : map->Entries()) object[key] = TextOrNull(value);
  return object;
}

// False for a value that is neither null nor text.
bool ReadText(const Json& value, std::optional<std::string>& out) {
  if (value.is_null()) return true;
  if (!value.is_string()) return false;
  out = value.get<std::string>();
  return true;
}

bool ReadMap(const Json& value, std::optional<EventMap>& out) {
  if (value.is_null()) return true;
  if (!value.is_object()) return false;
  EventMap map;
  for (const auto& [key, entry] : value.items()) {
    std::optional<std::string> text;
    if (!ReadText(entry, text)) return false;
    map.Set(key, std::move(text));
  }
  out = std::move(map);
  return true;
}

// The JSON library's form of the event: it refuses a text that is not valid UTF-8.
std::string LibraryJson(const Event& event) {
  Json object = Json::object();
  object["t"] = event.t;
  object["u"] = TextOrNull(event.u);
  object["a"] = TextOrNull(event.a);
  object["e"] = TextOrNull(event.e);
  object["s"] = MapOrNull(event.s);
  object["d"] = MapOrNull(event.d);
  object["p"] = MapOrNull(event.p);
  return object.dump();
}

bool IsValidText(const std::optional<std::string>& text) { return !text || json_text::IsValidUtf8(*text); }

bool IsValidMap(const std::optional<EventMap>& map) {
  if (!map) return true;
  for (const auto& [key, value] : map->Entries())
    if (!json_text::IsValidUtf8(key) || !IsValidText(value)) return false;
  return true;
}

void AppendMapOrNull(std::string& out, const std::optional<EventMap>& map) {
  if (!map) {
    out += "null";
    return;
  }
  out += '{';
  bool first = true;
  for (const auto& [key, value] : map->Entries()) {
    if (!first) out += ',';
    first = false;
    json_text::AppendString(out, key);
    out += ':';
    json_text::AppendStringOrNull(out, value);
  }
  out += '}';
}

}  // namespace

std::string Event::ToJson() const {
  std::string json;
  AppendJson(json);
  return json;
}

void Event::AppendJson(std::string& out) const {
  if (!IsValidText(u) || !IsValidText(a) || !IsValidText(e) || !IsValidMap(s) || !IsValidMap(d) || !IsValidMap(p)) {
    out += LibraryJson(*this);
    return;
  }
  out += "{\"t\":";
  json_text::AppendInteger(out, t);
  out += ",\"u\":";
  json_text::AppendStringOrNull(out, u);
  out += ",\"a\":";
  json_text::AppendStringOrNull(out, a);
  out += ",\"e\":";
  json_text::AppendStringOrNull(out, e);
  out += ",\"s\":";
  AppendMapOrNull(out, s);
  out += ",\"d\":";
  AppendMapOrNull(out, d);
  out += ",\"p\":";
  AppendMapOrNull(out, p);
  out += '}';
}

std::optional<Event> Event::FromJson(std::string_view json) {
  const Json object = Json::parse(json, nullptr, false);
  if (object.is_discarded() || !object.is_object()) return std::nullopt;
  Event event;
  const auto t = object.find("t");
  if (t == object.end() || !t->is_number_integer()) return std::nullopt;
  // A number past the signed range (an unsigned JSON number) is no creation time.
  const std::optional<std::int64_t> created = JsonIntegerOf<std::int64_t>(*t);
  if (!created) return std::nullopt;
  event.t = *created;
  for (const auto& [key, field] : {std::pair<const char*, std::optional<std::string>*>{"u", &event.u},
                                   {"a", &event.a},
                                   {"e", &event.e}}) {
    const auto value = object.find(key);
    if (value != object.end() && !ReadText(*value, *field)) return std::nullopt;
  }
  for (const auto& [key, field] : {std::pair<const char*, std::optional<EventMap>*>{"s", &event.s},
                                   {"d", &event.d},
                                   {"p", &event.p}}) {
    const auto value = object.find(key);
    if (value != object.end() && !ReadMap(*value, *field)) return std::nullopt;
  }
  return event;
}

std::string EventTypeCode(EventType type) {
  switch (type) {
    case EventType::Install:
      return "i";
    case EventType::Login:
      return "l";
    case EventType::Event:
      return "c";
    case EventType::Revenue:
      return "r";
    case EventType::ServerRevenue:
      return "s";
  }
  throw std::invalid_argument("Event type not implemented.");
}

}  // namespace ashvale
