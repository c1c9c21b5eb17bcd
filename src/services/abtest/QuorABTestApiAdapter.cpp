/*
 * Turns the settings text into a base address per environment and sends the A/B test server's
 * calls over HTTP. Each call builds its path, wraps the caller's error handler with Watched, and
 * gives SendWithCallerToken a closure that does the actual Post or Get. That closure runs at once
 * when there is no token source, otherwise when the token source answers. Addresses are checked
 * both while parsing and in AdapterData, so settings built by hand meet the same rule.
 */
#include "services/abtest/QuorABTestApiAdapter.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "core/RoutineController.h"
#include "net/NetExtensions.h"
#include "net/SignedServiceSettings.h"
#include "net/WebRequestHttpAdapter.h"
#include "platform/web/WebTransfer.h"

namespace ashvale {

namespace {

// The match is exact and case-sensitive: "production" gives no environment, which the parser
// reports as an error.
std::optional<Environment> EnvironmentNamed(std::string_view name) {
  if (name == "Development") return Environment::Development;
  if (name == "Test") return Environment::Test;
  if (name == "Staging") return Environment::Staging;
  if (name == "Production") return Environment::Production;
  return std::nullopt;
}

}  // namespace

bool IsAllowedABTestBaseUrl(std::string_view url) { return IsSecureOrLoopbackUrl(url); }

ABTestSettingsResult ParseABTestServerSettings(std::string_view jsonText) {
  // With exceptions turned off, malformed text gives a discarded value that is not an object, so
  // it ends in the same error as a missing entry.
  const nlohmann::json root = nlohmann::json::parse(jsonText, nullptr, false);
  const nlohmann::json::json_pointer pointer("/abtest/urls");
  if (!root.is_object() || !root.contains(pointer) || !root.at(pointer).is_object())
    return {std::nullopt, "the REST settings have no object at /abtest/urls"};
  ABTestServerSettings settings;
  for (const auto& [name, url] : root.at(pointer).items()) {
    const std::optional<Environment> environment = EnvironmentNamed(name);
    if (!environment) return {std::nullopt, "the REST settings name an unknown environment at /abtest/urls/" + name};
    // The type is tested first because get<std::string>() throws on a value that is not a string.
    if (!url.is_string() || !IsAllowedABTestBaseUrl(url.get<std::string>()))
      return {std::nullopt, "the REST settings have no usable address at /abtest/urls/" + name +
                                " (https, or http to a loopback host)"};
    settings.urls[*environment] = url.get<std::string>();
  }
  // Only the addresses are filled in; the environment source keeps its default for the caller to
  // set. An empty "urls" object is accepted and gives an empty map.
  return {std::move(settings), {}};
}

RestAdapterData QuorABTestApiAdapter::AdapterData(const ABTestServerSettings& settings) {
  RestAdapterData data;
  data.ServiceModuleName = ABTestServiceConsts::ServiceModuleName;
  data.SdkVersion = ABTestServiceConsts::SdkVersion;
  data.DisableResponseValidation = false;
  // Refused addresses never reach the adapter; the environment then has no address (60400018).
  for (const auto& [environment, url] : settings.urls)
    if (IsAllowedABTestBaseUrl(url)) data.urlMapping[environment] = url;
  data.environment = settings.environment;
  return data;
}

namespace {

std::unique_ptr<IHttpAdapter> WebRequests(float timeoutSeconds) {
  auto web = std::make_unique<WebRequestHttpAdapter>(std::make_unique<RoutineController>(), timeoutSeconds);
  web->SetMaxResponseBytes(QuorABTestApiAdapter::kMaxAnswerBytes);
  return web;
}

}  // namespace

QuorABTestApiAdapter::QuorABTestApiAdapter(const ABTestServerSettings& settings, float timeoutSeconds,
                                           std::unique_ptr<IABTestCallerToken> callerToken)
    : QuorABTestApiAdapter(settings, WebRequests(timeoutSeconds), std::move(callerToken)) {}

QuorABTestApiAdapter::QuorABTestApiAdapter(const ABTestServerSettings& settings, std::unique_ptr<IHttpAdapter> http,
                                           std::unique_ptr<IABTestCallerToken> callerToken)
    : AbstractApiAdapter(TypeKey::Of<QuorABTestApiAdapter>(), AdapterData(settings), std::move(http)),
      m_callerToken(std::move(callerToken)) {}

void QuorABTestApiAdapter::SendWithCallerToken(const std::string& path,
                                               std::function<void(std::optional<HttpHeaders>)> send,
                                               const InternalErrorHandler& error) {
  // Both checks run before the token is fetched, so their exceptions reach the caller directly.
  // ApiUrl is called only for what it throws; its result is dropped.
  EnsurePathIsValid(path);
  (void)adapterData().ApiUrl();
  if (!m_callerToken) {
    send(std::nullopt);
    return;
  }
  m_callerToken->Fetch(
      [alive = std::weak_ptr<bool>(m_alive), send = std::move(send), error](std::optional<std::string> token) {
        // This test must come before send, whose closure holds a plain pointer to the adapter.
        if (alive.expired()) return;
        std::optional<HttpHeaders> headers;
        // A missing or empty token leaves the headers unset and the call still goes out; a token
        // "abc" gives "Bearer abc".
        if (token && !token->empty()) headers = HttpHeaders{{"Authorization", "Bearer " + *token}};
        // By now the original call may have returned, so an exception from sending is turned into
        // an error answer for the handler instead of escaping into the token source.
        try {
          send(std::move(headers));
        } catch (const std::exception& exception) {
          if (error) error(RestUtils::CreateGenericResponseParseError(std::string("Exception: ") + exception.what()));
        }
      });
}

InternalErrorHandler QuorABTestApiAdapter::Watched(InternalErrorHandler error, const std::string& path) const {
  // The closure keeps the logger and a copy of the path, not the adapter. An oversized answer is
  // logged and then still passed on, so the caller sees the failure too.
  return [error = std::move(error), path, &log = logger()](const RestErrorResponse& response) {
    if (platform::IsBodyTooLargeError(response.errorMessage)) {
      log.Warn("The A/B test server's answer to {0} is longer than {1} bytes; it is refused", path, kMaxAnswerBytes);
    }
    if (error) error(response);
  };
}

std::string QuorABTestApiAdapter::TestPath(std::string_view pattern, std::string_view testKey) {
  std::string path(pattern);
  const std::size_t at = path.find("{0}");
  // The 3 is the length of "{0}". For example, "/x/{0}/y" with key "a/b" becomes "/x/a%2Fb/y", so
  // a slash in the key adds no path segment. Only the first marker is replaced.
  if (at != std::string::npos) path.replace(at, 3, NetExtensions::EscapeQueryComponent(testKey));
  return path;
}

void QuorABTestApiAdapter::Register(const ABTestRegisterRequest& request,
                                    InternalSuccessHandler<ABTestRegisterResponse> success,
                                    InternalErrorHandler error) {
  const std::string path = ABTestServiceConsts::PathRegister;
  InternalErrorHandler onError = Watched(std::move(error), path);
  // The request is captured by value because the token may arrive after the caller's object is
  // gone. The error handler is copied, as both the closure and the token step need it.
  SendWithCallerToken(
      path,
      [this, request, path, success = std::move(success), onError](std::optional<HttpHeaders> headers) {
        Post<ABTestRegisterRequest, ABTestRegisterResponse>(request, path, success, onError, ResponseValidation::Skip,
                                                            std::move(headers));
      },
      onError);
}

void QuorABTestApiAdapter::NotifyStatus(const ABTestNotifyStatusRequest& request,
                                        InternalSuccessHandler<ABTestNotifyStatusResponse> success,
                                        InternalErrorHandler error) {
  const std::string path = TestPath(ABTestServiceConsts::PathNotifyStatus, request.testKey);
  InternalErrorHandler onError = Watched(std::move(error), path);
  SendWithCallerToken(
      path,
      [this, request, path, success = std::move(success), onError](std::optional<HttpHeaders> headers) {
        Post<ABTestNotifyStatusRequest, ABTestNotifyStatusResponse>(request, path, success, onError,
                                                                    ResponseValidation::Skip, std::move(headers));
      },
      onError);
}

void QuorABTestApiAdapter::GetTestStatus(const ABTestGetStatusRequest& request,
                                         InternalSuccessHandler<ABTestGetStatusResponse> success,
                                         InternalErrorHandler error) {
  const std::string path = TestPath(ABTestServiceConsts::PathTestStatus, request.testKey);
  InternalErrorHandler onError = Watched(std::move(error), path);
  // The query is built up front, so the closure need not keep the request. An absent app version
  // is sent as an empty value, not left out.
  const QueryParameters query{{"appVersion", request.appVersion.value_or("")}};
  SendWithCallerToken(
      path,
      [this, path, query, success = std::move(success), onError](std::optional<HttpHeaders> headers) {
        Get<ABTestGetStatusResponse>(path, query, success, onError, ResponseValidation::Skip, std::move(headers));
      },
      onError);
}

}  // namespace ashvale
