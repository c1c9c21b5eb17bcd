#include "AnalyticsCollectorModule.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace loopback {

namespace {

HttpResponse TextAnswer(int status, std::string body) {
  HttpResponse response;
  response.status = status;
  response.body = std::move(body);
  response.contentType = "text/plain";
  return response;
}

// "type:name" of an event body, or "unreadable".
std::string EventLabel(const std::string& body) {
  const nlohmann::json event = nlohmann::json::parse(body, nullptr, false);
  if (event.is_discarded() || !event.is_object()) return "unreadable";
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
std::string IdMappingFields(const std::string& body) {
  const nlohmann::json event = nlohmann::json::parse(body, nullptr, false);
  if (event.is_discarded() || !event.is_object()) return {};
  const auto payload = event.find("p");
  if (payload == event.end() || !payload->is_object()) return {};
  std::string fields;
  for (const auto& [key, value] : payload->items())  // an object's keys come sorted
    fields += (fields.empty() ? "fields=" : ",") + key;
  return fields;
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
    entry.rpcId = EventLabel(request.body);
    if (request.path == kIdMappingPath) entry.rpcPayload = IdMappingFields(request.body);
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!m_script.empty()) {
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
