#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/web/WebTransfer.h"

namespace ashvale {

class GAConfig;
class ISceneAdapter;
class Logger;
struct Event;

// Why an upload failed: the service could not be reached or was not able to take it (no answer,
// a time-out, an answer past the transport's length cap, a server error status), or it answered
// and did not accept this event (a client error status, a body other than "ok"). Only a refusal
// says anything about the event itself.
enum class SendFailure { Unreachable, Refused };

// Uploads one event per request to the analytics service and reports whether it was accepted.
class IHttpAdapter {
 public:
  using Callback = std::function<void()>;
  using FailureCallback = std::function<void(SendFailure)>;
  virtual ~IHttpAdapter() = default;
  virtual void SendEvent(const GAConfig& config, const Event& event, Callback onSuccess, FailureCallback onFailure) = 0;
  virtual void SendAttribution(const GAConfig& config, const Event& event, Callback onSuccess,
                               FailureCallback onFailure) = 0;
};

// Posts the event's compact JSON over the engine's older request object, as a routine on the scene
// adapter. Only the body "ok" with no error is a success; every other end, a request that outlives
// the time-out included, calls the failure callback after a warning. Exactly one callback runs,
// on the main thread.
class HttpAdapter : public IHttpAdapter {
 public:
  static constexpr std::chrono::seconds kDefaultTimeout{30};

  explicit HttpAdapter(ISceneAdapter& sceneAdapter, std::chrono::milliseconds timeout = kDefaultTimeout);

  void SendEvent(const GAConfig& config, const Event& event, Callback onSuccess, FailureCallback onFailure) override;
  void SendAttribution(const GAConfig& config, const Event& event, Callback onSuccess,
                       FailureCallback onFailure) override;

  // 0 without headers; else the three digits after "HTTP/n.n " of the "STATUS" header, 0 when it is
  // missing or does not match.
  static int GetStatusCode(const platform::HeaderMap& headers);

 private:
  // Static: the routine outlives no adapter it would point at.
  static platform::Routine SendEventRequest(std::string url, std::vector<std::uint8_t> body,
                                            std::chrono::milliseconds timeout, Callback onSuccess,
                                            FailureCallback onFailure);

  static Logger& Log();

  ISceneAdapter& m_sceneAdapter;
  std::chrono::milliseconds m_timeout;
  std::string m_json;  // the last event's text, its room kept for the next
};

}  // namespace ashvale
