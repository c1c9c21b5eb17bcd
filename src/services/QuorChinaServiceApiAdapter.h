#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "net/AbstractApiAdapter.h"
#include "net/IHttpAdapter.h"
#include "net/RestBaseRequest.h"
#include "net/RestBaseResponse.h"
#include "services/ChinaEventServiceConsts.h"

namespace ashvale {

// The request of the active event: the envelope alone.
class GetActiveEventRequest : public QVRecord<GetActiveEventRequest, RestBaseRequest> {
 public:
  using QVRecord::QVRecord;
  static constexpr auto JsonFields() { return RestBaseRequest::JsonFields(); }
};

// The answer: the envelope and the event's data (none when the answer has no "data"). Its signature
// covers the response timestamp.
class GetActiveEventResponse : public QVRecord<GetActiveEventResponse, RestBaseResponse> {
 public:
  std::optional<OrderedJson> data;

  std::optional<std::string> CreateValidationString(const std::string& sharedSecret) const override {
    return ValidationText().Add(responseTimestamp).WithSecret(sharedSecret);
  }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseResponse::JsonFields(),
                          std::tuple{JsonField{"data", &GetActiveEventResponse::data}});
  }
};

// The request of one event: the envelope and the event's id.
class GetEventByIdRequest : public QVRecord<GetEventByIdRequest, RestBaseRequest> {
 public:
  using QVRecord::QVRecord;
  std::optional<std::string> eventId;
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseRequest::JsonFields(),
                          std::tuple{JsonField{"eventId", &GetEventByIdRequest::eventId}});
  }
};

// Its answer, formed and signed as the active event's.
class GetEventByIdResponse : public QVRecord<GetEventByIdResponse, RestBaseResponse> {
 public:
  std::optional<OrderedJson> data;

  std::optional<std::string> CreateValidationString(const std::string& sharedSecret) const override {
    return ValidationText().Add(responseTimestamp).WithSecret(sharedSecret);
  }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseResponse::JsonFields(), std::tuple{JsonField{"data", &GetEventByIdResponse::data}});
  }
};

class IChinaServiceApiAdapter {
 public:
  virtual ~IChinaServiceApiAdapter() = default;
  virtual void GetActiveEvent(const GetActiveEventRequest& request,
                              InternalSuccessHandler<GetActiveEventResponse> success, InternalErrorHandler error,
                              ResponseValidation skipValidation) = 0;
  virtual void GetEventById(const GetEventByIdRequest& request, InternalSuccessHandler<GetEventByIdResponse> success,
                            InternalErrorHandler error, ResponseValidation skipValidation) = 0;
};

// An HTTP adapter that refuses, before the REST layer reads them, answers that are empty, longer
// than maxBytes, nested deeper than maxDepth, or not a JSON object: each becomes a Network failure
// whose message says why. An HTTP error keeps its kind, but its message becomes "HTTP <status>"
// and its body is dropped, so no text of the server's reaches a log.
class LimitedAnswerHttpAdapter final : public IHttpAdapter {
 public:
  LimitedAnswerHttpAdapter(std::unique_ptr<IHttpAdapter> inner, std::size_t maxBytes, std::size_t maxDepth);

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

  // The answer as the REST layer is to see it.
  static ResponseData Checked(ResponseData answer, std::size_t maxBytes, std::size_t maxDepth);

 private:
  HttpResponseHandler Wrap(HttpResponseHandler callback) const;

  std::unique_ptr<IHttpAdapter> m_inner;
  std::size_t m_maxBytes;
  std::size_t m_maxDepth;
};

// The REST adapter of the event service: module "CHINA-EVENT-SERVICE-SDK", SDK "4.1.0", response
// check on. Each call is a POST of its request record to its endpoint.
class QuorChinaServiceApiAdapter final : public AbstractApiAdapter, public IChinaServiceApiAdapter {
 public:
  // Over the engine's web requests with the time-out (seconds) and the answer limits.
  QuorChinaServiceApiAdapter(const ChinaEventServiceSettings& settings, float timeoutSeconds);
  // Over a caller's HTTP adapter (tests); the answer limits still apply.
  QuorChinaServiceApiAdapter(const ChinaEventServiceSettings& settings, std::unique_ptr<IHttpAdapter> http);

  void GetActiveEvent(const GetActiveEventRequest& request, InternalSuccessHandler<GetActiveEventResponse> success,
                      InternalErrorHandler error, ResponseValidation skipValidation) override;
  void GetEventById(const GetEventByIdRequest& request, InternalSuccessHandler<GetEventByIdResponse> success,
                    InternalErrorHandler error, ResponseValidation skipValidation) override;

  static RestAdapterData AdapterData(const ChinaEventServiceSettings& settings);
};

}  // namespace ashvale
