#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/gbs/GameSparksSender.h"

namespace ashvale {

// What the scripted client of the older backend answers.
struct GameSparksScript {
  struct Answer {
    // An error list (JSON text): the request fails with it.
    std::optional<std::string> errors;
    // Otherwise the data: a log event's script data, or the device authentication's reply.
    std::string data;
    // Real seconds after the request (0: on the next frame).
    double delaySeconds = 0;
    // Delivered a second time right after the first.
    bool twice = false;
    // No answer at all.
    bool never = false;

    static Answer Data(std::string text) {
      Answer answer;
      answer.data = std::move(text);
      return answer;
    }
    static Answer Errors(std::string errorsJson) {
      Answer answer;
      answer.errors = std::move(errorsJson);
      return answer;
    }
    static Answer None() {
      Answer answer;
      answer.never = true;
      return answer;
    }
    Answer After(double seconds) const {
      Answer answer = *this;
      answer.delaySeconds = seconds;
      return answer;
    }
    Answer Twice() const {
      Answer answer = *this;
      answer.twice = true;
      return answer;
    }
  };

  // Connected when it starts.
  bool available = true;
  // The platform's device id it reports.
  std::optional<std::string> deviceId = "scripted-device";
  std::string version = "scripted 1.0";
  // One answer per device authentication, in order; past the end the last one repeats (none: a
  // new player "scripted-player").
  std::vector<Answer> deviceAuthentication;
  // The answers per log-event key, likewise (none: empty result data).
  std::map<std::string, std::vector<Answer>> logEvents;
};

// The older backend's client, played from a script: it keeps its flags, tells its availability
// callbacks when the connection comes or goes, and answers each request on the main thread (one
// frame later at the earliest; at once when no engine runs). A device authentication answered
// without errors signs the client in. Every request is recorded in order.
class ScriptedGameSparksClient final : public IGameSparksSender,
                                       public std::enable_shared_from_this<ScriptedGameSparksClient> {
 public:
  static constexpr const char* kDefaultAuthenticationReply = R"({"userId":"scripted-player","newPlayer":true})";
  static constexpr const char* kDefaultScriptData = R"({"result":{"data":{}}})";

  explicit ScriptedGameSparksClient(GameSparksScript script = {});

  bool IsAvailable() const override { return m_available; }
  bool IsAuthenticated() const override { return m_authenticated; }
  std::optional<std::string> DeviceId() const override { return m_deviceId; }
  std::string Version() const override { return m_script.version; }
  bool HasAvailabilityCallback(const AvailabilityCallback& callback) const override;
  void AddAvailabilityCallback(AvailabilityCallback callback) override;
  void RemoveAvailabilityCallback(const AvailabilityCallback& callback) override;
  void SendDeviceAuthentication(const GameSparksDeviceAuthenticationRequest& request,
                                ResponseHandler onResponse) override;
  void SendLogEvent(const GameSparksLogEventRequest& request, ResponseHandler onResponse) override;

  // The connection comes or goes: every availability callback is told (also when it did not change).
  void SetAvailable(bool available);
  void SetDeviceId(std::optional<std::string> deviceId) { m_deviceId = std::move(deviceId); }

  const std::vector<GameSparksDeviceAuthenticationRequest>& DeviceAuthentications() const {
    return m_deviceAuthentications;
  }
  const std::vector<GameSparksLogEventRequest>& LogEvents() const { return m_logEvents; }
  std::size_t CountLogEvents(std::string_view eventKey) const;
  std::size_t AvailabilityCallbackCount() const { return m_availabilityCallbacks.size(); }

 private:
  enum class Kind { DeviceAuthentication, LogEvent };
  static const GameSparksScript::Answer& Pick(const std::vector<GameSparksScript::Answer>& answers,
                                              std::size_t index, const GameSparksScript::Answer& fallback);
  void Answer(const GameSparksScript::Answer& answer, Kind kind, ResponseHandler onResponse);
  void Deliver(const GameSparksScript::Answer& answer, Kind kind, const ResponseHandler& onResponse);

  GameSparksScript m_script;
  bool m_available;
  bool m_authenticated = false;
  std::optional<std::string> m_deviceId;
  std::vector<AvailabilityCallback> m_availabilityCallbacks;
  std::vector<GameSparksDeviceAuthenticationRequest> m_deviceAuthentications;
  std::vector<GameSparksLogEventRequest> m_logEvents;
  std::map<std::string, std::size_t> m_logEventCounts;
};

}  // namespace ashvale
