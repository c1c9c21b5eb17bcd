#include "net/AbstractHttpAdapter.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "net/Logger.h"
#include "platform/web/WebTransfer.h"

namespace ashvale {

namespace {
HttpBytes Utf8Bytes(std::string_view text) {
  return HttpBytes(text.begin(), text.end());
}

// The address without its query or fragment, which may carry ids and signatures.
std::string_view WithoutQuery(std::string_view url) {
  return url.substr(0, url.find_first_of("?#"));
}
}  // namespace

AbstractHttpAdapter::AbstractHttpAdapter(std::unique_ptr<IRoutineController> routineController, float timeoutSeconds)
    : m_timeoutValue(timeoutSeconds), m_routineController(std::move(routineController)) {
  if (!m_routineController) throw std::invalid_argument("An HTTP adapter needs a routine controller");
}

int AbstractHttpAdapter::WholeSecondsTimeout(float seconds) {
  if (!(seconds > 0.0f)) return 0;
  const double whole = std::ceil(static_cast<double>(seconds));
  if (whole >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(whole);
}

RequestData AbstractHttpAdapter::NewRequest(HttpMethod method, const std::string& url, std::optional<HttpBytes> body,
                                            HttpResponseHandler callback, ResponseHeadersMode includeHeaders,
                                            std::optional<HttpHeaders> headers) const {
  RequestData request;
  request.Method = method;
  request.Url = url;
  request.Body = std::move(body);
  request.Headers = std::move(headers);
  request.Callback = std::move(callback);
  request.IgnoreResponseHeaders = includeHeaders == ResponseHeadersMode::Ignore;
  request.Timeout = m_timeoutValue;
  return request;
}

void AbstractHttpAdapter::StartRequest(RequestData request) {
  platform::RoutineHandle handle = m_routineController->Start(ProcessRequest(std::move(request)));
  // Every request routine waits at least one frame, so a routine that is not running was never
  // started: without a routine host the callback could never come.
  if (!handle.IsRunning()) throw std::runtime_error("No routine host is running to carry the request");
}

void AbstractHttpAdapter::Get(const std::string& url, HttpResponseHandler callback, ResponseBodyMode onlyBytes,
                              ResponseHeadersMode includeHttpHeadersInCallback, std::optional<HttpHeaders> headers) {
  RequestData request = NewRequest(HttpMethod::GET, url, std::nullopt, std::move(callback),
                                   includeHttpHeadersInCallback, std::move(headers));
  request.BinaryResponseOnly = onlyBytes == ResponseBodyMode::BytesOnly;
  StartRequest(std::move(request));
}

void AbstractHttpAdapter::Post(const std::string& url, std::optional<HttpBytes> payload, HttpResponseHandler callback,
                               ResponseHeadersMode includeHttpHeadersInCallback, std::optional<HttpHeaders> headers) {
  StartRequest(NewRequest(HttpMethod::POST, url, std::move(payload), std::move(callback), includeHttpHeadersInCallback,
                          std::move(headers)));
}

void AbstractHttpAdapter::Post(const std::string& url, std::string_view payload, HttpResponseHandler callback,
                               ResponseHeadersMode includeHttpHeadersInCallback, std::optional<HttpHeaders> headers) {
  if (payload.empty()) return;
  Post(url, std::optional<HttpBytes>(Utf8Bytes(payload)), std::move(callback), includeHttpHeadersInCallback,
       std::move(headers));
}

void AbstractHttpAdapter::Put(const std::string& url, std::optional<HttpBytes> payload, HttpResponseHandler callback,
                              ResponseHeadersMode includeHttpHeadersInCallback, std::optional<HttpHeaders> headers) {
  StartRequest(NewRequest(HttpMethod::PUT, url, std::move(payload), std::move(callback), includeHttpHeadersInCallback,
                          std::move(headers)));
}

void AbstractHttpAdapter::Put(const std::string& url, std::string_view payload, HttpResponseHandler callback,
                              ResponseHeadersMode includeHttpHeadersInCallback, std::optional<HttpHeaders> headers) {
  if (payload.empty()) return;
  Put(url, std::optional<HttpBytes>(Utf8Bytes(payload)), std::move(callback), includeHttpHeadersInCallback,
      std::move(headers));
}

void AbstractHttpAdapter::ProcessResponse(const RequestData& request, const ResponseData& response) {
  if (platform::IsBodyTooLargeError(response.ErrorMessage)) {
    static Logger& log = Logger::Factory::Create<AbstractHttpAdapter>();
    log.Warn("Stopped reading the answer of {0} {1}: {2}", HttpMethodName(request.Method), WithoutQuery(request.Url),
             response.ErrorMessage);
  }
  if (request.Callback) request.Callback(response);
}

}  // namespace ashvale
