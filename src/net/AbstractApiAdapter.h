#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "core/JsonExtensions.h"
#include "core/TypeKey.h"
#include "net/IHttpAdapter.h"
#include "net/Logger.h"
#include "net/NetExtensions.h"
#include "net/RestAdapterData.h"
#include "net/RestBaseRequest.h"
#include "net/RestBaseResponse.h"
#include "net/RestConsts.h"
#include "net/RestErrorResponse.h"
#include "net/RestUtils.h"
#include "platform/web/WebTransfer.h"

namespace ashvale {

// The base of every REST service adapter: builds the URL from the adapter's settings, sends the
// request through its HTTP adapter, parses and checks the answer and calls exactly one of the two
// handlers for every call that reached the HTTP adapter. No log line carries a body, a query value
// or the shared secret.
class AbstractApiAdapter {
 public:
  virtual ~AbstractApiAdapter() = default;
  AbstractApiAdapter(const AbstractApiAdapter&) = delete;
  AbstractApiAdapter& operator=(const AbstractApiAdapter&) = delete;

  const RestAdapterData& adapterData() const { return m_shared->adapterData; }
  Logger& logger() const { return *m_shared->logger; }

  // GET of base URL + path + the query, with the headers given (none: the transport's own). A bad
  // path or a missing environment URL throws at once (nothing is sent, no handler runs).
  template <class T>
  void Get(const std::string& path, const QueryParameters& parameters, InternalSuccessHandler<T> successHandler,
           InternalErrorHandler errorHandler, ResponseValidation skipValidation,
           std::optional<HttpHeaders> headers = std::nullopt);
  // POST or PUT of the request record's JSON.
  template <class TRequest, class TResponse>
  void Post(const TRequest& request, const std::string& path, InternalSuccessHandler<TResponse> successHandler,
            InternalErrorHandler errorHandler, ResponseValidation skipValidation,
            std::optional<HttpHeaders> headers = std::nullopt);
  template <class TRequest, class TResponse>
  void Put(const TRequest& request, const std::string& path, InternalSuccessHandler<TResponse> successHandler,
           InternalErrorHandler errorHandler, ResponseValidation skipValidation,
           std::optional<HttpHeaders> headers = std::nullopt);

  // Turns one answer into one handler call.
  template <class T>
  void ProcessResponse(const ResponseData& answer, const std::string& apiEndpointUrl,
                       const InternalSuccessHandler<T>& successHandler, const InternalErrorHandler& errorHandler,
                       ResponseValidation skipValidation) const {
    ProcessResponseWith<T>(*m_shared, answer, apiEndpointUrl, successHandler, errorHandler, skipValidation);
  }

  // The response check: the signature field must equal Base64 of the hex MD5 of the record's
  // validation text with the shared secret. Passes without a check when validation is disabled for
  // the adapter or skipped for the call.
  bool ValidateApiSuccessResponse(const RestBaseResponse* response, ResponseValidation skipValidation) const {
    return ValidateWith(*m_shared, response, skipValidation);
  }

  // An empty path throws QVException 60400019 (RestApiInvalidPathError) naming the adapter's type.
  void EnsurePathIsValid(const std::string& path) const;
  void LogRequest(const std::string& httpMethod, const std::string& apiEndpointUrl,
                  const std::string& sdkVersion) const;
  void LogResponse(const std::string& apiEndpointUrl, HttpError httpError, const std::string& errorPayload) const {
    LogResponseWith(*m_shared, apiEndpointUrl, httpError, errorPayload);
  }

 protected:
  // adapterType is the concrete adapter's type: it names the logger and the source of path errors.
  AbstractApiAdapter(TypeKey adapterType, RestAdapterData data, std::unique_ptr<IHttpAdapter> httpAdapter);

  IHttpAdapter& httpAdapter() const { return *m_httpAdapter; }

 private:
  // What an answer's handling needs; shared with the calls in flight so that they may outlive the
  // adapter.
  struct Shared {
    TypeKey adapterType;
    Logger* logger = nullptr;
    RestAdapterData adapterData;
  };

  template <class TResponse>
  void Send(HttpMethod method, const QVObj& request, const std::string& path,
            InternalSuccessHandler<TResponse> successHandler, InternalErrorHandler errorHandler,
            ResponseValidation skipValidation, std::optional<HttpHeaders> headers);

  template <class T>
  HttpResponseHandler MakeCallback(std::string apiEndpointUrl, InternalSuccessHandler<T> successHandler,
                                   InternalErrorHandler errorHandler, ResponseValidation skipValidation) const {
    return [shared = m_shared, url = std::move(apiEndpointUrl), success = std::move(successHandler),
            error = std::move(errorHandler), skipValidation](const ResponseData& answer) {
      ProcessResponseWith<T>(*shared, answer, url, success, error, skipValidation);
    };
  }

  template <class T>
  static void ProcessResponseWith(const Shared& shared, const ResponseData& answer, const std::string& apiEndpointUrl,
                                  const InternalSuccessHandler<T>& successHandler,
                                  const InternalErrorHandler& errorHandler, ResponseValidation skipValidation);

  static bool ValidateWith(const Shared& shared, const RestBaseResponse* response, ResponseValidation skipValidation);
  static void LogResponseWith(const Shared& shared, const std::string& apiEndpointUrl, HttpError httpError,
                              const std::string& errorPayload);
  static void CallError(const InternalErrorHandler& errorHandler, const RestErrorResponse& error) {
    if (errorHandler) errorHandler(error);
  }

  std::shared_ptr<const Shared> m_shared;
  std::unique_ptr<IHttpAdapter> m_httpAdapter;
};

template <class T>
void AbstractApiAdapter::Get(const std::string& path, const QueryParameters& parameters,
                             InternalSuccessHandler<T> successHandler, InternalErrorHandler errorHandler,
                             ResponseValidation skipValidation, std::optional<HttpHeaders> headers) {
  static_assert(std::is_base_of_v<RestBaseResponse, T>, "REST answers extend RestBaseResponse");
  EnsurePathIsValid(path);
  const std::string apiEndpointUrl = adapterData().ApiUrl() + path;
  LogRequest("GET", apiEndpointUrl, adapterData().SdkVersion);
  const std::string url = NetExtensions::AppendQueryParams(apiEndpointUrl, parameters);
  InternalErrorHandler onError = errorHandler;
  try {
    m_httpAdapter->Get(
        url, MakeCallback<T>(apiEndpointUrl, std::move(successHandler), std::move(errorHandler), skipValidation),
        ResponseBodyMode::TextAndBytes, ResponseHeadersMode::Ignore, std::move(headers));
  } catch (const std::exception& exception) {
    CallError(onError, RestUtils::CreateGenericResponseParseError(std::string("Exception: ") + exception.what()));
  }
}

template <class TRequest, class TResponse>
void AbstractApiAdapter::Post(const TRequest& request, const std::string& path,
                              InternalSuccessHandler<TResponse> successHandler, InternalErrorHandler errorHandler,
                              ResponseValidation skipValidation, std::optional<HttpHeaders> headers) {
  static_assert(std::is_base_of_v<RestBaseRequest, TRequest>, "REST requests extend RestBaseRequest");
  Send<TResponse>(HttpMethod::POST, request, path, std::move(successHandler), std::move(errorHandler), skipValidation,
                  std::move(headers));
}

template <class TRequest, class TResponse>
void AbstractApiAdapter::Put(const TRequest& request, const std::string& path,
                             InternalSuccessHandler<TResponse> successHandler, InternalErrorHandler errorHandler,
                             ResponseValidation skipValidation, std::optional<HttpHeaders> headers) {
  static_assert(std::is_base_of_v<RestBaseRequest, TRequest>, "REST requests extend RestBaseRequest");
  Send<TResponse>(HttpMethod::PUT, request, path, std::move(successHandler), std::move(errorHandler), skipValidation,
                  std::move(headers));
}

template <class TResponse>
void AbstractApiAdapter::Send(HttpMethod method, const QVObj& request, const std::string& path,
                              InternalSuccessHandler<TResponse> successHandler, InternalErrorHandler errorHandler,
                              ResponseValidation skipValidation, std::optional<HttpHeaders> headers) {
  static_assert(std::is_base_of_v<RestBaseResponse, TResponse>, "REST answers extend RestBaseResponse");
  EnsurePathIsValid(path);
  const std::string apiEndpointUrl = adapterData().ApiUrl() + path;
  const std::optional<std::string> body = request.ToJson();
  LogRequest(HttpMethodName(method), apiEndpointUrl, adapterData().SdkVersion);
  if (!body || body->empty()) {
    // Nothing to send (the serializer has logged why); the caller still hears of it.
    CallError(errorHandler, RestUtils::CreateGenericResponseParseError("request serialization has failed"));
    return;
  }
  InternalErrorHandler onError = errorHandler;
  try {
    auto callback =
        MakeCallback<TResponse>(apiEndpointUrl, std::move(successHandler), std::move(errorHandler), skipValidation);
    if (method == HttpMethod::PUT) {
      m_httpAdapter->Put(apiEndpointUrl, std::string_view(*body), std::move(callback), ResponseHeadersMode::Ignore,
                         std::move(headers));
    } else {
      m_httpAdapter->Post(apiEndpointUrl, std::string_view(*body), std::move(callback), ResponseHeadersMode::Ignore,
                          std::move(headers));
    }
  } catch (const std::exception& exception) {
    CallError(onError, RestUtils::CreateGenericResponseParseError(std::string("Exception: ") + exception.what()));
  }
}

template <class T>
void AbstractApiAdapter::ProcessResponseWith(const Shared& shared, const ResponseData& answer,
                                             const std::string& apiEndpointUrl,
                                             const InternalSuccessHandler<T>& successHandler,
                                             const InternalErrorHandler& errorHandler,
                                             ResponseValidation skipValidation) {
  LogResponseWith(shared, apiEndpointUrl, answer.ErrorType, answer.ErrorMessage);
  if (answer.ErrorType != HttpError::None) {
    if (platform::IsBodyTooLargeError(answer.ErrorMessage))
      shared.logger->Warn("The answer of service {0} was refused: {1}", shared.adapterData.ServiceModuleName,
                          answer.ErrorMessage);
    std::optional<RestErrorResponse> error =
        RestUtils::ParseErrorResponse(answer.ErrorMessage, answer.ErrorType, answer.Body);
    if (!error) error = RestUtils::CreateGenericResponseParseError(answer.ErrorMessage);
    if (shared.adapterData.KeepFailureKind) error->errorType = answer.ErrorType;
    CallError(errorHandler, *error);
    return;
  }
  std::optional<T> response = JsonExtensions::Deserialize<std::optional<T>>(answer.Body);
  if (!response) {
    CallError(errorHandler, RestUtils::CreateGenericResponseParseError("response deserialization has failed"));
    return;
  }
  response->rawResponse = answer.Body;
  // A response without a status is a success: it gets "ok" before the check, so that a missing
  // status alone does not fail it (the check requires a status; the signature decides). An adapter
  // that refuses such answers leaves it empty, so the check fails it.
  if (response->status.empty() && !shared.adapterData.RefuseEmptyStatus)
    response->status = RestConsts::PayloadKeyResponseStatusSuccess;
  if (!ValidateWith(shared, &*response, skipValidation)) {
    CallError(errorHandler, RestUtils::CreateGenericResponseParseError("response validation has failed"));
    return;
  }
  if (successHandler) successHandler(*response);
}

}  // namespace ashvale
