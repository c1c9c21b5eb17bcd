#include "services/compliance/QuorvaneComplianceAdapter.h"

#include <string_view>
#include <utility>
#include <vector>

#include "app/ApplicationInfo.h"
#include "app/Context.h"
#include "core/ErrorReporting.h"
#include "core/JsonExtensions.h"
#include "core/RoutineController.h"
#include "net/RestConsts.h"
#include "net/RestUtils.h"
#include "net/WebRequestHttpAdapter.h"

namespace ashvale {

using Api = ComplianceServiceConsts::Api;

namespace {

std::unique_ptr<IHttpAdapter> WebRequests(float timeoutSeconds) {
  return std::make_unique<WebRequestHttpAdapter>(std::make_unique<RoutineController>(), timeoutSeconds);
}

void CallError(const IComplianceAdapter::Error& error, const RestErrorResponse& response, const std::string& text) {
  if (error) error(response, text);
}

// Reads one answer into TResponse and calls exactly one handler.
template <class TResponse>
void Receive(Logger& logger, const std::string& url, const ResponseData& answer, const std::string& sharedSecret,
             bool skipValidation, const IComplianceAdapter::Success& success, const IComplianceAdapter::Error& error) {
  if (answer.ErrorType != HttpError::None) {
    std::optional<RestErrorResponse> parsed =
        RestUtils::ParseErrorResponse(answer.ErrorMessage, answer.ErrorType, answer.Body);
    if (!parsed) parsed = RestUtils::CreateGenericResponseParseError(answer.ErrorMessage);
    CallError(error, *parsed, answer.ErrorMessage);
    return;
  }
  std::optional<TResponse> response = JsonExtensions::Deserialize<std::optional<TResponse>>(answer.Body);
  if (!response) {
    logger.Warn("The compliance server's answer to {0} does not read", url);
    CallError(error, RestUtils::CreateGenericResponseParseError(answer.Body), answer.Body);
    return;
  }
  response->rawResponse = answer.Body;
  if (!skipValidation && !QuorvaneComplianceAdapter::ValidateApiResponse(&*response, sharedSecret)) {
    logger.Warn("The compliance server's answer to {0} failed its check", url);
    CallError(error, RestUtils::CreateGenericResponseParseError(answer.Body), answer.Body);
    return;
  }
  if (response->status.empty()) response->status = RestConsts::PayloadKeyResponseStatusSuccess;
  if (success) success(*response, answer.Body);
}

}  // namespace

QuorvaneComplianceAdapter::QuorvaneComplianceAdapter()
    : QuorvaneComplianceAdapter(WebRequests(static_cast<float>(Api::HttpTimeout20F)), WebRequests(static_cast<float>(Api::HttpTimeout3F)),
                                ApplicationInfo::Environment(), ConfiguredSecret()) {}

QuorvaneComplianceAdapter::QuorvaneComplianceAdapter(std::unique_ptr<IHttpAdapter> mainHttp,
                                                     std::unique_ptr<IHttpAdapter> shortHttp,
                                                     Environment environment,
                                                     std::optional<std::string> sharedSecret,
                                                     std::string productionUrl)
    : m_mainHttp(std::move(mainHttp)),
      m_shortHttp(std::move(shortHttp)),
      m_environment(environment),
      m_productionUrl(std::move(productionUrl)),
      m_sharedSecret(std::move(sharedSecret)),
      m_logger(&Logger::Factory::Create<QuorvaneComplianceAdapter>()) {
  if (m_sharedSecret && m_sharedSecret->empty()) m_sharedSecret.reset();
}

std::optional<std::string> QuorvaneComplianceAdapter::ConfiguredSecret() {
  const auto* value = Context::GetInstance().GetDataAs<std::string>(ComplianceServiceConsts::ContextName,
                                                                    ComplianceServiceConsts::HashSecretCodeKey);
  if (!value || value->empty()) return std::nullopt;
  return *value;
}

std::string QuorvaneComplianceAdapter::GetApiEndpoint() const {
  if (m_environment == Environment::Staging || m_environment == Environment::Production) return m_productionUrl;
  return std::string();
}

bool QuorvaneComplianceAdapter::ValidateApiResponse(const RestBaseResponse* response,
                                                    const std::string& sharedSecret) {
  if (!response || !response->Validate() || response->header.empty()) return false;
  const std::optional<std::string> text = response->CreateValidationString(sharedSecret);
  if (!text || text->empty()) return false;
  return RestUtils::ConstantTimeEquals(RestUtils::SignatureOf(*text), response->header);
}

template <class TResponse, class TRequest>
void QuorvaneComplianceAdapter::Send(IHttpAdapter& http, TRequest request, const char* path, Success success,
                                     Error error, bool skipValidation) {
  const std::string url = UrlOf(path);
  if (!m_sharedSecret) {
    // A signature without the secret would only be refused by the server, and an answer could not
    // be checked: refuse here, loudly.
    const std::string message = std::string("The compliance shared secret \"") +
                                ComplianceServiceConsts::HashSecretCodeKey + "\" is not set; " + path +
                                " was not sent";
    m_logger->Error("{0}", message);
    ErrorReporting::RecordException("ComplianceException", message);
    CallError(error, RestUtils::CreateGenericResponseParseError(message), message);
    return;
  }
  const std::vector<std::string> fields{request.appId.value_or(""),
                                        request.appVersion.value_or(""),
                                        request.language.value_or(""),
                                        request.platform.value_or(""),
                                        std::to_string(request.requestTimestamp),
                                        request.sdkVersion.value_or(""),
                                        request.userId.value_or("")};
  request.header = RestUtils::CreateHeaderHash(*m_sharedSecret, fields);
  if constexpr (requires { request.hash; }) request.hash = request.header;
  const std::optional<std::string> body = request.ToJson();
  m_logger->Info("POST {0}", url);
  HttpResponseHandler callback = [logger = m_logger, url, secret = *m_sharedSecret, skipValidation,
                                  success = std::move(success), error = std::move(error)](const ResponseData& answer) {
    Receive<TResponse>(*logger, url, answer, secret, skipValidation, success, error);
  };
  if (body && !body->empty())
    http.Post(url, std::string_view(*body), std::move(callback), ResponseHeadersMode::Ignore, std::nullopt);
  else
    http.Post(url, std::optional<HttpBytes>(), std::move(callback), ResponseHeadersMode::Ignore, std::nullopt);
}

using namespace Compliance;

void QuorvaneComplianceAdapter::AcceptToS(const AcceptToSRequest& request, Success s, Error e) {
  Send<AcceptToSResponse>(*m_mainHttp, request, Api::EndpointTosAccept, std::move(s), std::move(e), false);
}
void QuorvaneComplianceAdapter::AcceptConsent(const AcceptConsentRequest& request, Success s, Error e) {
  Send<AcceptConsentResponse>(*m_mainHttp, request, Api::EndpointConsentAccept, std::move(s), std::move(e), false);
}
void QuorvaneComplianceAdapter::DenyConsent(const DenyConsentRequest& request, Success s, Error e) {
  Send<DenyConsentResponse>(*m_mainHttp, request, Api::EndpointConsentDeny, std::move(s), std::move(e), false);
}
void QuorvaneComplianceAdapter::AcceptCCPA(const CCPAStatusRequest& request, Success s, Error e) {
  Send<AcceptConsentResponse>(*m_mainHttp, request, Api::EndpointCcpaAccept, std::move(s), std::move(e), false);
}
void QuorvaneComplianceAdapter::DenyCCPA(const CCPAStatusRequest& request, Success s, Error e) {
  Send<DenyConsentResponse>(*m_mainHttp, request, Api::EndpointCcpaDeny, std::move(s), std::move(e), false);
}
void QuorvaneComplianceAdapter::DenyCCPAAdjust(const CCPAStatusAdjustRequest& request, Success s, Error e) {
  Send<DenyConsentResponse>(*m_mainHttp, request, Api::EndpointCcpaDenyAdjust, std::move(s), std::move(e), false);
}
void QuorvaneComplianceAdapter::ShowPersonalDataRequest(const ShowPersonalDataRequestRequest& request, Success s,
                                                        Error e) {
  Send<ShowPersonalDataRequestResponse>(*m_mainHttp, request, Api::EndpointPersonalDataShowRequest, std::move(s),
                                        std::move(e), false);
}
void QuorvaneComplianceAdapter::VerifyEmailForShowPersonalData(const VerifyEmailForShowPersonalDataRequest& request,
                                                               Success s, Error e) {
  Send<ShowPersonalDataRequestResponse>(*m_mainHttp, request, Api::EndpointPersonalDataVerifyEmail, std::move(s),
                                        std::move(e), false);
}
void QuorvaneComplianceAdapter::DeletePersonalDataRequest(const DeletePersonalDataRequestRequest& request,
                                                          Success s, Error e) {
  Send<ShowPersonalDataRequestResponse>(*m_mainHttp, request, Api::EndpointPersonalDataDeleteRequest, std::move(s),
                                        std::move(e), false);
}
void QuorvaneComplianceAdapter::GetTextRequest(const Compliance::GetTextRequest& request, Success s, Error e) {
  Send<GetTextResponse>(*m_mainHttp, request, Api::EndpointGetText, std::move(s), std::move(e), false);
}
void QuorvaneComplianceAdapter::GetLanguageContentRequest(const Compliance::GetLanguageContentRequest& request,
                                                          Success s, Error e) {
  Send<GetLanguageContentResponse>(*m_mainHttp, request, Api::EndpointGetLanguageContent, std::move(s),
                                   std::move(e), true);
}
void QuorvaneComplianceAdapter::GetUserData(const GetUserDataRequest& request, Success s, Error e) {
  Send<GetUserDataResponse>(*m_mainHttp, request, Api::EndpointGetUserData, std::move(s), std::move(e), false);
}
void QuorvaneComplianceAdapter::GetLastAmendedLegal(const GetLastAmendedLegalRequest& request, Success s, Error e) {
  Send<GetLastAmendedLegalResponse>(*m_shortHttp, request, Api::EndpointGetLastAmendedLegal, std::move(s),
                                    std::move(e), false);
}

}  // namespace ashvale
