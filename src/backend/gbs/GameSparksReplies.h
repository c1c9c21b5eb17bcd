#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/gbs/GameSparksSender.h"

namespace ashvale {

// What the authentication and common adapters share about the client's requests and answers.
// (Included only by this library's sources: it brings the JSON reader.)
namespace gamesparks_replies {

using Json = nlohmann::json;

// Sends through the client: exactly one of the first answer and the time-out reaches the caller; a
// second or late answer is dropped. `timeoutSeconds` runs on the engine's real-time clock (no
// engine: no time-out).
void SendLogEventOnce(IGameSparksSender& client, const GameSparksLogEventRequest& request, double timeoutSeconds,
                      IGameSparksSender::ResponseHandler onAnswer, std::function<void(const std::string&)> onTimeout);
void SendDeviceAuthenticationOnce(IGameSparksSender& client, const GameSparksDeviceAuthenticationRequest& request,
                                  double timeoutSeconds, IGameSparksSender::ResponseHandler onAnswer,
                                  std::function<void(const std::string&)> onTimeout);

// Runs the action once `seconds` of the engine's real-time clock have passed (checked at the start
// of each frame); without an engine it cannot be timed and never runs.
void AfterRealSeconds(double seconds, std::function<void()> action);

// The time-out's message for a request.
std::string TimeoutMessage(const std::string& request, double timeoutSeconds);

// A reply described without its content, for the log: its top-level keys and its length.
std::string Summary(const std::string& json);

// "result" -> "data" of a log event's script data; none (with the reason in `problem`) when the
// script data is no JSON or either object is missing.
std::optional<Json> ResultData(const std::string& scriptData, std::string& problem);

// An optional field of an object: none when absent or null, the value when of the wanted kind; a
// value of another kind throws std::invalid_argument naming the field.
std::optional<std::string> OptionalText(const Json& object, const char* field);
std::optional<bool> OptionalBool(const Json& object, const char* field);
std::optional<double> OptionalNumber(const Json& object, const char* field);

}  // namespace gamesparks_replies
}  // namespace ashvale
