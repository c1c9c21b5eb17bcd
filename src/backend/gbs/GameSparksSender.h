#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ashvale {

// A log-event request of the older backend: an event key and named text attributes, in order.
struct GameSparksLogEventRequest {
  std::string eventKey;
  std::vector<std::pair<std::string, std::string>> attributes;
};

// Its answer: either the errors (JSON object text) or the script data (JSON text).
struct GameSparksResponse {
  std::optional<std::string> errorsJson;
  std::string scriptDataJson;
};

// The older backend's client as the modules use it. Its SDK is not part of this build: without a
// sender installed the modules see a client that is neither available nor authenticated.
class IGameSparksSender {
 public:
  using ResponseHandler = std::function<void(const GameSparksResponse&)>;

  virtual ~IGameSparksSender() = default;
  virtual bool IsAvailable() const = 0;
  virtual bool IsAuthenticated() const = 0;
  // Sends the request; the handler may run at once, later on the main thread, or never.
  virtual void SendLogEvent(const GameSparksLogEventRequest& request, ResponseHandler onResponse) = 0;
};

}  // namespace ashvale
