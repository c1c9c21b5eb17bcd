/*
 * Posts one event as JSON and reports the outcome through one of two callbacks. SendEvent builds
 * the body and gives the scene adapter a routine, which checks the request once a frame until it
 * is done or the deadline passes. Only the exact answer "ok" is a success; the rest is split into
 * Refused, which concerns this event, and Unreachable, which does not.
 */
#include "services/analytics/sdk/HttpAdapter.h"

#include <memory>
#include <optional>
#include <regex>
#include <utility>

#include "net/Logger.h"
#include "platform/web/WWW.h"
#include "services/analytics/sdk/Event.h"
#include "services/analytics/sdk/GAConfig.h"
#include "services/analytics/sdk/ISceneAdapter.h"

namespace ashvale {

Logger& HttpAdapter::Log() {
  static Logger& logger = Logger::Factory::Create<HttpAdapter>();
  return logger;
}

HttpAdapter::HttpAdapter(ISceneAdapter& sceneAdapter, std::chrono::milliseconds timeout)
    : m_sceneAdapter(sceneAdapter), m_timeout(timeout) {}

void HttpAdapter::SendEvent(const GAConfig& config, const Event& event, Callback onSuccess,
                            FailureCallback onFailure) {
  // The text goes through a buffer kept between uploads: only the request's own body is new.
  m_json.clear();
  // The body is copied out of m_json because the routine goes on after this call, and the next
  // event overwrites the text.
  event.AppendJson(m_json);
  m_sceneAdapter.AttachRoutine(SendEventRequest(config.GetEventEndPoint(event),
                                                std::vector<std::uint8_t>(m_json.begin(), m_json.end()), m_timeout,
                                                std::move(onSuccess), std::move(onFailure)));
}

void HttpAdapter::SendAttribution(const GAConfig& config, const Event& event, Callback onSuccess,
                                  FailureCallback onFailure) {
  // No separate path is needed, since GetEventEndPoint picks the address from the event itself.
  SendEvent(config, event, std::move(onSuccess), std::move(onFailure));
}

// Parameters are taken by value so that they live in the coroutine's frame; references could
// dangle after the first wait.
platform::Routine HttpAdapter::SendEventRequest(std::string url, std::vector<std::uint8_t> body,
                                                std::chrono::milliseconds timeout, Callback onSuccess,
                                                FailureCallback onFailure) {
  // The request adds no headers of its own. Its answer is held to the transport's default cap.
  auto request = std::make_unique<platform::WWW>(std::move(url), std::move(body), platform::HeaderMap{});
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  bool timedOut = false;
  // Completion is tested before the deadline, so an answer found in the same check as an expired
  // deadline still counts.
  while (!request->isDone()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      timedOut = true;
      break;
    }
    co_await platform::NextFrame{};
  }
  if (timedOut) {
    request->Dispose();
    Log().Warn("There was an error sending event, event will be buffered in local storage. Details: {0} Code: {1}",
               "Request timed out", 0);
    if (onFailure) onFailure(SendFailure::Unreachable);
    co_return;
  }
  const std::string error = request->error();
  if (error.empty() && request->text() == "ok") {
    if (onSuccess) onSuccess();
    co_return;
  }
  platform::HeaderMap headers = request->responseHeaders();
  // The status line is filed under STATUS, where GetStatusCode looks for it.
  if (!headers.empty() && !request->statusLine().empty()) headers["STATUS"] = request->statusLine();
  const int status = GetStatusCode(headers);
  Log().Warn("There was an error sending event, event will be buffered in local storage. Details: {0} Code: {1}",
             error, status);
  // An answer that is not a server error refuses this event; no answer, an answer too long to read
  // or a server error says nothing about it.
  const bool answered =
      !platform::IsBodyTooLargeError(error) && (status != 0 || (error.empty() && !request->text().empty()));
  // A 404, or a 200 with a text other than "ok", is Refused; a 503 is Unreachable. With status 0,
  // a text that came without an error still counts as an answer and is Refused.
  const bool refused = answered && (status == 0 || status < 500);
  if (onFailure) onFailure(refused ? SendFailure::Refused : SendFailure::Unreachable);
}

int HttpAdapter::GetStatusCode(const platform::HeaderMap& headers) {
  if (headers.empty()) return 0;
  const auto status = headers.find("STATUS");
  if (status == headers.end()) return 0;
  static const std::regex kStatusLine(R"(^HTTP/\d+\.\d+ (\d{3}))");
  std::smatch match;
  if (!std::regex_search(status->second, match, kStatusLine)) return 0;
  // The pattern captures exactly three digits, so the conversion cannot fail or overflow:
  // "HTTP/1.1 404 Not Found" gives 404.
  return std::stoi(match[1].str());
}

}  // namespace ashvale
