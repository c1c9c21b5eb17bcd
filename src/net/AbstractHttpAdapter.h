#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/RoutineController.h"
#include "net/IHttpAdapter.h"
#include "platform/engine/Routine.h"

namespace ashvale {

// Turns Get, Post and Put calls into RequestData and runs each as a per-frame routine through the
// adapter's routine controller. Subclasses supply the routine (ProcessRequest).
//
// A request's routine owns everything it needs (its RequestData and the transport's request), so an
// adapter may be destroyed while its requests are in flight; they still call back.
class AbstractHttpAdapter : public IHttpAdapter {
 public:
  AbstractHttpAdapter(std::unique_ptr<IRoutineController> routineController, float timeoutSeconds);
  ~AbstractHttpAdapter() override = default;
  AbstractHttpAdapter(const AbstractHttpAdapter&) = delete;
  AbstractHttpAdapter& operator=(const AbstractHttpAdapter&) = delete;

  // Throw only when the request cannot be started at all: std::invalid_argument for a header that
  // cannot be sent, std::runtime_error when no routine host is running (nothing is called back then).
  void Get(const std::string& url, HttpResponseHandler callback, ResponseBodyMode onlyBytes,
           ResponseHeadersMode includeHttpHeadersInCallback, std::optional<HttpHeaders> headers) override;
  void Post(const std::string& url, std::optional<HttpBytes> payload, HttpResponseHandler callback,
            ResponseHeadersMode includeHttpHeadersInCallback, std::optional<HttpHeaders> headers) override;
  void Post(const std::string& url, std::string_view payload, HttpResponseHandler callback,
            ResponseHeadersMode includeHttpHeadersInCallback, std::optional<HttpHeaders> headers) override;
  void Put(const std::string& url, std::optional<HttpBytes> payload, HttpResponseHandler callback,
           ResponseHeadersMode includeHttpHeadersInCallback, std::optional<HttpHeaders> headers) override;
  void Put(const std::string& url, std::string_view payload, HttpResponseHandler callback,
           ResponseHeadersMode includeHttpHeadersInCallback, std::optional<HttpHeaders> headers) override;

  float timeoutValue() const { return m_timeoutValue; }

  // The transport's time-out for a time-out in seconds: rounded up to whole seconds (2.1 s gives 3);
  // 0 (no limit) for zero, negative or not-a-number values.
  static int WholeSecondsTimeout(float seconds);

 protected:
  // Builds the routine of one request. The transport's request is created, checked and sent before
  // this returns, so a bad request throws here, to the caller of Get, Post or Put.
  virtual platform::Routine ProcessRequest(RequestData request) = 0;

  // Hands the answer to the request's callback, when it has one. An answer refused for its length
  // (the transport's cap) is logged first, with the request's address short of its query.
  static void ProcessResponse(const RequestData& request, const ResponseData& response);

 private:
  RequestData NewRequest(HttpMethod method, const std::string& url, std::optional<HttpBytes> body,
                         HttpResponseHandler callback, ResponseHeadersMode includeHeaders,
                         std::optional<HttpHeaders> headers) const;
  void StartRequest(RequestData request);

  float m_timeoutValue;
  std::unique_ptr<IRoutineController> m_routineController;
};

}  // namespace ashvale
