#include "AnalyticsCollectorModule.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "JsonBody.h"

namespace loopback {

namespace {

HttpResponse TextAnswer(int status, std::string body) {
  HttpResponse response;
  response.status = status;
  response.body = std::move(body);
  response.contentType = "text/plain";
  return response;
}

using OrderedJson = nlohmann::ordered_json;

// "type:name" of an event, or "unreadable" for a body that is no JSON object.
std::string EventLabel(const OrderedJson& event) {
  if (!event.is_object()) return "unreadable";
  const auto type = event.find("e");
  std::string label = type != event.end() && type->is_string() ? type->get<std::string>() : "?";
  const auto details = event.find("d");
  if (details != event.end() && details->is_object()) {
    const auto name = details->find("ev");
    if (name != details->end() && name->is_string()) label += ":" + name->get<std::string>();
  }
  return label;
}

// The field names of an id mapping's payload, sorted and joined by ",": which ids it carries, without
// their values (device identifiers are not kept in the record).
std::string IdMappingFields(const OrderedJson& event) {
  if (!event.is_object()) return {};
  const auto payload = event.find("p");
  if (payload == event.end() || !payload->is_object()) return {};
  std::vector<std::string> keys;
  for (const auto& [key, value] : payload->items()) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  std::string fields;
  for (const std::string& key : keys) fields += (fields.empty() ? "fields=" : ",") + key;
  return fields;
}

// The value with every text emptied, every number 0 and every boolean false, nulls, keys and their
// order kept: which fields an event carried and which of them were null, without what they held.
OrderedJson Shape(const OrderedJson& value) {
  switch (value.type()) {
    case OrderedJson::value_t::object: {
      OrderedJson shape = OrderedJson::object();
      for (const auto& [key, member] : value.items()) shape[key] = Shape(member);
      return shape;
    }
    case OrderedJson::value_t::array: {
      OrderedJson shape = OrderedJson::array();
      for (const OrderedJson& member : value) shape.push_back(Shape(member));
      return shape;
    }
    case OrderedJson::value_t::string:
      return "";
    case OrderedJson::value_t::boolean:
      return false;
    case OrderedJson::value_t::number_integer:
    case OrderedJson::value_t::number_unsigned:
    case OrderedJson::value_t::number_float:
      return 0;
    default:
      return nullptr;
  }
}

// The event body as JSON keeping its members' order, under the modules' nesting cap; a discarded
// value for a body that is no JSON (`tooDeep` set when it nests too deep).
OrderedJson ParseEvent(const std::string& body, bool& tooDeep) {
  tooDeep = NestsDeeperThan(body, kMaxJsonNesting);
  if (tooDeep || body.empty()) return OrderedJson(OrderedJson::value_t::discarded);
  return OrderedJson::parse(body, nullptr, /*allow_exceptions=*/false);
}

}  // namespace

AnalyticsCollectorModule::AnalyticsCollectorModule()
    : m_server([this](const HttpRequest& request) { return Handle(request); }, std::string(), nullptr) {}

bool AnalyticsCollectorModule::Start(const std::string& address, int port, std::string* error) {
  return m_server.Start(address, port, error);
}

void AnalyticsCollectorModule::Stop() { m_server.Stop(); }

std::string AnalyticsCollectorModule::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(Port()) + "/"; }

void AnalyticsCollectorModule::SetState(State state) {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_state = std::move(state);
}

void AnalyticsCollectorModule::QueueAnswer(HttpResponse answer) {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_script.push_back(std::move(answer));
}

bool AnalyticsCollectorModule::ParseState(const std::string& text, State& state) {
  State parsed;
  if (text == "ok") {
    parsed.mode = Mode::Ok;
  } else if (text == "silent") {
    parsed.mode = Mode::Silent;
  } else if (text.rfind("error:", 0) == 0) {
    const std::string digits = text.substr(6);
    if (digits.size() != 3 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    parsed.mode = Mode::Error;
    parsed.errorStatus = std::stoi(digits);
  } else if (text.rfind("body:", 0) == 0) {
    parsed.mode = Mode::Body;
    parsed.body = text.substr(5);
  } else {
    return false;
  }
  state = std::move(parsed);
  return true;
}

HttpResponse AnalyticsCollectorModule::Handle(const HttpRequest& request) {
  RecordedRequest entry;
  entry.module = "analytics";
  entry.method = request.method;
  entry.path = request.path;
  HttpResponse answer;
  if (request.method != "POST" || (request.path != kEventPath && request.path != kIdMappingPath)) {
    answer = TextAnswer(404, "not found");
  } else {
    bool tooDeep = false;
    const OrderedJson event = ParseEvent(request.body, tooDeep);
    entry.rpcId = EventLabel(event);
    if (request.path == kIdMappingPath)
      entry.rpcPayload = IdMappingFields(event);
    else if (event.is_object())
      entry.rpcPayload = "shape=" + Shape(event).dump();
    std::lock_guard<std::mutex> guard(m_mutex);
    if (tooDeep) {
      answer = TextAnswer(400, "the body nests too deep");
    } else if (!m_script.empty()) {
      answer = std::move(m_script.front());
      m_script.pop_front();
    } else {
      switch (m_state.mode) {
        case Mode::Ok:
          answer = TextAnswer(200, "ok");
          break;
        case Mode::Error:
          answer = TextAnswer(m_state.errorStatus, "error");
          break;
        case Mode::Body:
          answer = TextAnswer(200, m_state.body);
          break;
        case Mode::Silent:
          answer = TextAnswer(200, "ok");
          answer.delay = m_state.silence;
          break;
      }
    }
  }
  entry.status = answer.status;
  m_record.Add(std::move(entry));
  return answer;
}

}  // namespace loopback
