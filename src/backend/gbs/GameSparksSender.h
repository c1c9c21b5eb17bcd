#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Delegate.h"

namespace ashvale {

// A log-event request of the older backend: an event key and named text attributes, in order.
struct GameSparksLogEventRequest {
  std::string eventKey;
  std::vector<std::pair<std::string, std::string>> attributes;
};

// A device-authentication request: its data fields by name, in order ("deviceId" among them).
struct GameSparksDeviceAuthenticationRequest {
  std::vector<std::pair<std::string, std::string>> data;

  // The value of a data field, none when the request has no such field.
  std::optional<std::string> Field(const std::string& name) const {
    const auto found = std::find_if(data.begin(), data.end(), [&](const auto& field) { return field.first == name; });
    return found == data.end() ? std::nullopt : std::optional<std::string>(found->second);
  }
};

// An answer of the backend: either the errors (JSON object text) or the data (JSON text): a log
// event's script data, or for a device authentication the reply itself ("userId", "newPlayer", ...).
struct GameSparksResponse {
  std::optional<std::string> errorsJson;
  std::string scriptDataJson;
};

// The older backend's client as the modules use it. Its SDK is not part of this build: a scripted
// client stands in for it (ScriptedGameSparksClient), and without one the modules see a client that
// is neither available nor authenticated.
class IGameSparksSender {
 public:
  using ResponseHandler = std::function<void(const GameSparksResponse&)>;
  using AvailabilityCallback = platform::Delegate<void(bool)>;

  virtual ~IGameSparksSender() = default;
  // Connected to the backend.
  virtual bool IsAvailable() const = 0;
  // Signed in to the backend (after a successful device authentication).
  virtual bool IsAuthenticated() const = 0;
  // The platform's device id as the client reports it; none when the platform gives none.
  virtual std::optional<std::string> DeviceId() const { return std::nullopt; }
  // The client's own version text.
  virtual std::string Version() const { return {}; }

  // The availability notification: every callback is called with the new state whenever the
  // connection comes or goes. Callbacks are told apart by their delegate identity.
  virtual bool HasAvailabilityCallback(const AvailabilityCallback&) const { return false; }
  virtual void AddAvailabilityCallback(AvailabilityCallback) {}
  virtual void RemoveAvailabilityCallback(const AvailabilityCallback&) {}

  // A device-authentication request as the client builds it (the platform's device id in
  // "deviceId"), for the caller to adjust before sending.
  virtual GameSparksDeviceAuthenticationRequest NewDeviceAuthentication() const {
    GameSparksDeviceAuthenticationRequest request;
    request.data.emplace_back("deviceId", DeviceId().value_or(""));
    return request;
  }

  // Send a request; the handler may run at once, later on the main thread, more than once, or never.
  virtual void SendDeviceAuthentication(const GameSparksDeviceAuthenticationRequest&, ResponseHandler) {}
  virtual void SendLogEvent(const GameSparksLogEventRequest& request, ResponseHandler onResponse) = 0;
};

}  // namespace ashvale
