#include "backend/gbs/ScriptedGameSparksClient.h"

#include "backend/gbs/GameSparksReplies.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "net/Logger.h"
#include "platform/engine/Engine.h"

namespace ashvale {
namespace {

Logger& Log() { return Logger::Factory::Create("ashvale.ScriptedGameSparksClient"); }

// Runs the action on the main thread once `seconds` of real time have passed, one frame later at the
// earliest; at once without an engine.
void OnMainThreadAfter(double seconds, std::function<void()> action) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) {
    action();
    return;
  }
  gamesparks_replies::AfterRealSeconds(seconds, std::move(action));
}

}  // namespace

ScriptedGameSparksClient::ScriptedGameSparksClient(GameSparksScript script)
    : m_script(std::move(script)), m_available(m_script.available), m_deviceId(m_script.deviceId) {}

bool ScriptedGameSparksClient::HasAvailabilityCallback(const AvailabilityCallback& callback) const {
  return std::find(m_availabilityCallbacks.begin(), m_availabilityCallbacks.end(), callback) !=
         m_availabilityCallbacks.end();
}

void ScriptedGameSparksClient::AddAvailabilityCallback(AvailabilityCallback callback) {
  if (callback) m_availabilityCallbacks.push_back(std::move(callback));
}

void ScriptedGameSparksClient::RemoveAvailabilityCallback(const AvailabilityCallback& callback) {
  const auto found = std::find(m_availabilityCallbacks.rbegin(), m_availabilityCallbacks.rend(), callback);
  if (found != m_availabilityCallbacks.rend()) m_availabilityCallbacks.erase(std::next(found).base());
}

void ScriptedGameSparksClient::SetAvailable(bool available) {
  m_available = available;
  if (!available) m_authenticated = false;
  // A snapshot: a callback may subscribe or unsubscribe while it runs.
  const std::vector<AvailabilityCallback> callbacks = m_availabilityCallbacks;
  for (const AvailabilityCallback& callback : callbacks) callback(available);
}

const GameSparksScript::Answer& ScriptedGameSparksClient::Pick(const std::vector<GameSparksScript::Answer>& answers,
                                                               std::size_t index,
                                                               const GameSparksScript::Answer& fallback) {
  if (answers.empty()) return fallback;
  return answers[std::min(index, answers.size() - 1)];
}

void ScriptedGameSparksClient::SendDeviceAuthentication(const GameSparksDeviceAuthenticationRequest& request,
                                                        ResponseHandler onResponse) {
  static const GameSparksScript::Answer kSuccess = GameSparksScript::Answer::Data(kDefaultAuthenticationReply);
  const std::size_t index = m_deviceAuthentications.size();
  m_deviceAuthentications.push_back(request);
  Log().Debug("device authentication {0}", index + 1);
  Answer(Pick(m_script.deviceAuthentication, index, kSuccess), Kind::DeviceAuthentication, std::move(onResponse));
}

void ScriptedGameSparksClient::SendLogEvent(const GameSparksLogEventRequest& request, ResponseHandler onResponse) {
  static const GameSparksScript::Answer kEmpty = GameSparksScript::Answer::Data(kDefaultScriptData);
  m_logEvents.push_back(request);
  const std::size_t index = m_logEventCounts[request.eventKey]++;
  Log().Debug("log event {0}", request.eventKey);
  const auto answers = m_script.logEvents.find(request.eventKey);
  Answer(answers == m_script.logEvents.end() ? kEmpty : Pick(answers->second, index, kEmpty), Kind::LogEvent,
         std::move(onResponse));
}

std::size_t ScriptedGameSparksClient::CountLogEvents(std::string_view eventKey) const {
  return static_cast<std::size_t>(std::count_if(m_logEvents.begin(), m_logEvents.end(),
                                                [eventKey](const auto& request) { return request.eventKey == eventKey; }));
}

void ScriptedGameSparksClient::Answer(const GameSparksScript::Answer& answer, Kind kind, ResponseHandler onResponse) {
  if (answer.never || !onResponse) return;
  std::weak_ptr<ScriptedGameSparksClient> weak = weak_from_this();
  OnMainThreadAfter(answer.delaySeconds, [weak, answer, kind, onResponse = std::move(onResponse)] {
    if (auto self = weak.lock()) self->Deliver(answer, kind, onResponse);
  });
}

void ScriptedGameSparksClient::Deliver(const GameSparksScript::Answer& answer, Kind kind,
                                       const ResponseHandler& onResponse) {
  GameSparksResponse response;
  response.errorsJson = answer.errors;
  if (!answer.errors) {
    response.scriptDataJson = answer.data;
    if (kind == Kind::DeviceAuthentication) m_authenticated = true;
  }
  for (int delivery = 0; delivery < (answer.twice ? 2 : 1); ++delivery) onResponse(response);
}

}  // namespace ashvale
