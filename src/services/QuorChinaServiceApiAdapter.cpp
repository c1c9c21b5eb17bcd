/*
 * Carries the event service's calls to the REST layer and lets back only answers that pass the
 * limits. The service adapter builds its base class from the settings in AdapterData and from a
 * LimitedAnswerHttpAdapter around the real transport. A request passes through that wrapper
 * unchanged except for its callback, which Wrap replaces; when the answer arrives, Checked edits a
 * copy of it before the REST layer's own handler runs. Failures travel the same path as answers: a
 * ResponseData with an error type, a short message and no body.
 */
#include "services/QuorChinaServiceApiAdapter.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "core/RoutineController.h"
#include "net/WebRequestHttpAdapter.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {

namespace {

// Turns an answer that did arrive into a Network failure. Both bodies are cleared, so a reader
// that overlooks ErrorType still finds nothing to parse; the status code stays as it came.
ResponseData Refused(ResponseData answer, std::string reason) {
  answer.ErrorType = HttpError::Network;
  answer.ErrorMessage = std::move(reason);
  answer.Body.clear();
  answer.RawBody.clear();
  return answer;
}

// Looks only at the first character after JSON's four whitespace characters, so "{oops" passes
// here. Checked therefore pairs it with a full syntax check.
bool StartsAsObject(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '{';
}

}  // namespace

LimitedAnswerHttpAdapter::LimitedAnswerHttpAdapter(std::unique_ptr<IHttpAdapter> inner, std::size_t maxBytes,
                                                   std::size_t maxDepth)
    : m_inner(std::move(inner)), m_maxBytes(maxBytes), m_maxDepth(maxDepth) {
  // Tests the member, because the parameter has already been moved from and is null by now.
  if (!m_inner) throw std::invalid_argument("The answer limits need an HTTP adapter");
}

// Tests run in a fixed order: failures first, then size, emptiness, depth and syntax. The first
// one that applies decides the message.
ResponseData LimitedAnswerHttpAdapter::Checked(ResponseData answer, std::size_t maxBytes, std::size_t maxDepth) {
  if (answer.ErrorType == HttpError::Client) {
    // The transport's own message is overwritten even when it has one; a status of 404 gives "HTTP
    // 404".
    answer.ErrorMessage = "HTTP " + std::to_string(answer.StatusCode);
    answer.Body.clear();
    answer.RawBody.clear();
    return answer;
  }
  if (answer.ErrorType != HttpError::None) {
    answer.Body.clear();
    answer.RawBody.clear();
    // Other failures keep the transport's message; the fallback ensures that no failure arrives
    // without a text.
    if (answer.ErrorMessage.empty()) answer.ErrorMessage = "no answer";
    return answer;
  }
  const std::string_view body = answer.Body;
  // Both forms of the body are measured, and one of exactly maxBytes still passes.
  if (body.size() > maxBytes || answer.RawBody.size() > maxBytes)
    return Refused(std::move(answer), "the answer is longer than " + std::to_string(maxBytes) + " bytes");
  // A body of nothing but whitespace counts as empty and gets this message instead of the JSON
  // one.
  if (body.find_first_not_of(" \t\r\n") == std::string_view::npos)
    return Refused(std::move(answer), "the answer is empty");
  // Depth is measured on the plain text before the JSON check, so an answer past the limit never
  // gets as far as the parser.
  if (platform::FindJsonNestingPastLimit(body, maxDepth))
    return Refused(std::move(answer), "the answer nests deeper than " + std::to_string(maxDepth) + " levels");
  // Valid JSON is not enough: "[1]" satisfies the parser but is refused because it does not begin
  // with a brace.
  if (!nlohmann::json::accept(body) || !StartsAsObject(body))
    return Refused(std::move(answer), "the answer is not a JSON object");
  return answer;
}

HttpResponseHandler LimitedAnswerHttpAdapter::Wrap(HttpResponseHandler callback) const {
  // An empty handler is passed on empty. Wrapped, it would look set to the inner adapter and then
  // fail when called.
  if (!callback) return callback;
  // The limits are captured by value, so the handler holds no pointer to this adapter and does not
  // depend on its lifetime.
  return [callback = std::move(callback), maxBytes = m_maxBytes, maxDepth = m_maxDepth](const ResponseData& answer) {
    callback(Checked(answer, maxBytes, maxDepth));
  };
}

void LimitedAnswerHttpAdapter::Get(const std::string& url, HttpResponseHandler callback, ResponseBodyMode onlyBytes,
                                   ResponseHeadersMode includeHttpHeadersInCallback,
                                   std::optional<HttpHeaders> headers) {
  m_inner->Get(url, Wrap(std::move(callback)), onlyBytes, includeHttpHeadersInCallback, std::move(headers));
}

void LimitedAnswerHttpAdapter::Post(const std::string& url, std::optional<HttpBytes> payload,
                                    HttpResponseHandler callback, ResponseHeadersMode includeHttpHeadersInCallback,
                                    std::optional<HttpHeaders> headers) {
  m_inner->Post(url, std::move(payload), Wrap(std::move(callback)), includeHttpHeadersInCallback, std::move(headers));
}

void LimitedAnswerHttpAdapter::Post(const std::string& url, std::string_view payload, HttpResponseHandler callback,
                                    ResponseHeadersMode includeHttpHeadersInCallback,
                                    std::optional<HttpHeaders> headers) {
  m_inner->Post(url, payload, Wrap(std::move(callback)), includeHttpHeadersInCallback, std::move(headers));
}

void LimitedAnswerHttpAdapter::Put(const std::string& url, std::optional<HttpBytes> payload,
                                   HttpResponseHandler callback, ResponseHeadersMode includeHttpHeadersInCallback,
                                   std::optional<HttpHeaders> headers) {
  m_inner->Put(url, std::move(payload), Wrap(std::move(callback)), includeHttpHeadersInCallback, std::move(headers));
}

void LimitedAnswerHttpAdapter::Put(const std::string& url, std::string_view payload, HttpResponseHandler callback,
                                   ResponseHeadersMode includeHttpHeadersInCallback,
                                   std::optional<HttpHeaders> headers) {
  m_inner->Put(url, payload, Wrap(std::move(callback)), includeHttpHeadersInCallback, std::move(headers));
}

// Static, because the constructor calls it to make the base class's argument, before the object
// exists.
RestAdapterData QuorChinaServiceApiAdapter::AdapterData(const ChinaEventServiceSettings& settings) {
  RestAdapterData data;
  data.ServiceModuleName = ChinaEventServiceConsts::ServiceModuleName;
  data.SdkVersion = ChinaEventServiceConsts::SdkVersion;
  data.SharedSecretKey = settings.sharedSecret;
  data.DisableResponseValidation = false;
  // A refused address never reaches the adapter; its environment then has no address.
  for (const auto& [environment, url] : settings.urlMappings)
    if (IsAllowedEventServiceUrl(url)) data.urlMapping[environment] = url;
  data.environment = settings.environment;
  return data;
}

namespace {

std::unique_ptr<IHttpAdapter> WebRequests(float timeoutSeconds) {
  auto web = std::make_unique<WebRequestHttpAdapter>(std::make_unique<RoutineController>(), timeoutSeconds);
  // The transport gets the same byte limit that Checked applies again to the finished answer.
  web->SetMaxResponseBytes(ChinaEventServiceConsts::kMaxAnswerBytes);
  return web;
}

}  // namespace

QuorChinaServiceApiAdapter::QuorChinaServiceApiAdapter(const ChinaEventServiceSettings& settings, float timeoutSeconds)
    : QuorChinaServiceApiAdapter(settings, WebRequests(timeoutSeconds)) {}

// The other constructor delegates here, so both kinds of transport end up behind the limits. A
// null http makes LimitedAnswerHttpAdapter throw invalid_argument.
QuorChinaServiceApiAdapter::QuorChinaServiceApiAdapter(const ChinaEventServiceSettings& settings,
                                                       std::unique_ptr<IHttpAdapter> http)
    : AbstractApiAdapter(TypeKey::Of<QuorChinaServiceApiAdapter>(), AdapterData(settings),
                         std::make_unique<LimitedAnswerHttpAdapter>(std::move(http),
                                                                    ChinaEventServiceConsts::kMaxAnswerBytes,
                                                                    ChinaEventServiceConsts::kMaxAnswerDepth)) {}

void QuorChinaServiceApiAdapter::GetActiveEvent(const GetActiveEventRequest& request,
                                                InternalSuccessHandler<GetActiveEventResponse> success,
                                                InternalErrorHandler error, ResponseValidation skipValidation) {
  // The request type, response type and endpoint belong together; change them as a set.
  Post<GetActiveEventRequest, GetActiveEventResponse>(request, ChinaEventServiceConsts::Api::EndpointGetActiveEvent,
                                                      std::move(success), std::move(error), skipValidation);
}

void QuorChinaServiceApiAdapter::GetEventById(const GetEventByIdRequest& request,
                                              InternalSuccessHandler<GetEventByIdResponse> success,
                                              InternalErrorHandler error, ResponseValidation skipValidation) {
  Post<GetEventByIdRequest, GetEventByIdResponse>(request, ChinaEventServiceConsts::Api::EndpointGetEventById,
                                                  std::move(success), std::move(error), skipValidation);
}

}  // namespace ashvale
