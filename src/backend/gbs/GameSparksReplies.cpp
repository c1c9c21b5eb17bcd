/*
 * Sends GameSparks requests with a one-shot guard and a time-out, and reads fields out of the JSON
 * that comes back. Both senders share one template in which the answer handler and the timer
 * compete for a flag. The timer is a function object that re-posts itself to the engine's main
 * thread until its deadline. The JSON readers build on one presence test that treats null like an
 * absent field, and check the value's kind afterwards.
 */
#include "backend/gbs/GameSparksReplies.h"

#include <memory>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "platform/engine/Engine.h"

namespace ashvale::gamesparks_replies {
namespace {

// The answer handler and the timer each hold the same heap flag, so it outlives this call. It is a
// plain bool without locking and relies on both running on the main thread.
template <class Send>
void SendOnce(Send send, const std::string& name, double timeoutSeconds, IGameSparksSender::ResponseHandler onAnswer,
              std::function<void(const std::string&)> onTimeout) {
  auto answered = std::make_shared<bool>(false);
  send([answered, onAnswer = std::move(onAnswer)](const GameSparksResponse& response) {
    if (*answered) return;
    *answered = true;
    // The flag is already set here, so a second answer arriving while onAnswer runs is dropped.
    onAnswer(response);
  });
  // An answer delivered inside send needs no timer, and a time-out of zero or less means waiting
  // without a limit.
  if (*answered || timeoutSeconds <= 0) return;
  AfterRealSeconds(timeoutSeconds, [answered, name, timeoutSeconds, onTimeout = std::move(onTimeout)] {
    if (*answered) return;
    *answered = true;
    // Even without a time-out handler the flag has been set, so an answer after the deadline is
    // still dropped.
    if (onTimeout) onTimeout(TimeoutMessage(name, timeoutSeconds));
  });
}

const char* KindOf(const Json& value) {
  if (value.is_object()) return "an object";
  if (value.is_array()) return "a list";
  if (value.is_string()) return "a text";
  if (value.is_boolean()) return "a bool";
  if (value.is_number()) return "a number";
  return "null";
}

// The result points into `object` and is valid only as long as that object lives unchanged.
const Json* Present(const Json& object, const char* field) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(field);
  if (found == object.end() || found->is_null()) return nullptr;
  return &*found;
}

// For {"newPlayer": "yes"} read as a bool the message is: "newPlayer" is a text, not a bool.
[[noreturn]] void WrongKind(const char* field, const char* wanted, const Json& value) {
  throw std::invalid_argument(std::string("\"") + field + "\" is " + KindOf(value) + ", not " + wanted);
}

}  // namespace

void AfterRealSeconds(double seconds, std::function<void()> action) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  // Holds an absolute deadline, so re-posted copies do not extend the wait: 5 s asked for at clock
  // 12.0 gives 17.0, a check at 16.9 queues another copy, and one at 17.1 runs the action.
  struct Wait {
    double until;
    std::function<void()> action;
    void operator()() const {
      platform::Engine* current = platform::Engine::Current();
      // If the engine has gone in the meantime, the action is dropped without running.
      if (!current) return;
      // The small tolerance keeps a rounding error just below the deadline from costing another
      // round of waiting.
      if (current->clock().realtimeSinceStartup() >= until - 1e-9) {
        action();
      } else {
        current->PostToMainThread(*this);
      }
    }
  };
  engine->PostToMainThread(Wait{engine->clock().realtimeSinceStartup() + seconds, std::move(action)});
}


void SendLogEventOnce(IGameSparksSender& client, const GameSparksLogEventRequest& request, double timeoutSeconds,
                      IGameSparksSender::ResponseHandler onAnswer, std::function<void(const std::string&)> onTimeout) {
  // Capturing by reference holds because SendOnce calls this lambda before it returns and does not
  // store it.
  SendOnce([&](IGameSparksSender::ResponseHandler handler) { client.SendLogEvent(request, std::move(handler)); },
           request.eventKey, timeoutSeconds, std::move(onAnswer), std::move(onTimeout));
}

void SendDeviceAuthenticationOnce(IGameSparksSender& client, const GameSparksDeviceAuthenticationRequest& request,
                                  double timeoutSeconds, IGameSparksSender::ResponseHandler onAnswer,
                                  std::function<void(const std::string&)> onTimeout) {
  SendOnce(
      [&](IGameSparksSender::ResponseHandler handler) { client.SendDeviceAuthentication(request, std::move(handler)); },
      "DeviceAuthenticationRequest", timeoutSeconds, std::move(onAnswer), std::move(onTimeout));
}

std::string TimeoutMessage(const std::string& request, double timeoutSeconds) {
  std::ostringstream text;
  text << "The backend did not answer the request " << request << " within " << timeoutSeconds << " s.";
  return text.str();
}

// The text {"result":{"status":"ok"}} gives "keys [result], status ok, 26 characters". The length
// is counted in bytes, so non-ASCII text counts higher than its visible characters.
std::string Summary(const std::string& json) {
  std::ostringstream text;
  // With exceptions turned off, malformed text yields a discarded value, which the next test
  // catches.
  const Json parsed = Json::parse(json, nullptr, false);
  if (parsed.is_discarded()) {
    text << "not JSON";
  } else if (parsed.is_object()) {
    text << "keys [";
    bool first = true;
    for (const auto& item : parsed.items()) {
      text << (first ? "" : ", ") << item.key();
      first = false;
    }
    text << "]";
    if (const Json* result = Present(parsed, "result"); result && result->is_object())
      if (const Json* status = Present(*result, "status"); status && (status->is_string() || status->is_number()))
        text << ", status " << (status->is_string() ? status->get<std::string>() : status->dump());
  } else {
    text << KindOf(parsed);
  }
  text << ", " << json.size() << " characters";
  return text.str();
}

// `problem` is written only on failure; on success it keeps whatever the caller had in it.
std::optional<Json> ResultData(const std::string& scriptData, std::string& problem) {
  const Json parsed = Json::parse(scriptData, nullptr, false);
  if (parsed.is_discarded()) {
    problem = "its script data is not JSON";
    return std::nullopt;
  }
  const Json* result = Present(parsed, "result");
  if (!result || !result->is_object()) {
    problem = "its script data has no object \"result\"";
    return std::nullopt;
  }
  const Json* data = Present(*result, "data");
  if (!data || !data->is_object()) {
    problem = "its script data has no object \"result\".\"data\"";
    return std::nullopt;
  }
  // Returns a copy, since `data` points into the local `parsed`, which ends with this call.
  return *data;
}

std::optional<std::string> OptionalText(const Json& object, const char* field) {
  const Json* value = Present(object, field);
  if (!value) return std::nullopt;
  if (!value->is_string()) WrongKind(field, "a text", *value);
  return value->get<std::string>();
}

std::optional<bool> OptionalBool(const Json& object, const char* field) {
  const Json* value = Present(object, field);
  if (!value) return std::nullopt;
  if (!value->is_boolean()) WrongKind(field, "a bool", *value);
  return value->get<bool>();
}

// Integers are accepted as well and converted to double; a number written as text, such as "5",
// throws.
std::optional<double> OptionalNumber(const Json& object, const char* field) {
  const Json* value = Present(object, field);
  if (!value) return std::nullopt;
  if (!value->is_number()) WrongKind(field, "a number", *value);
  return value->get<double>();
}

}  // namespace ashvale::gamesparks_replies
