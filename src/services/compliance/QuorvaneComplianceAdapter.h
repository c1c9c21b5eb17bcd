#pragma once

#include <memory>
#include <optional>
#include <string>

#include "net/Environment.h"
#include "net/IHttpAdapter.h"
#include "net/Logger.h"
#include "services/compliance/ComplianceResponses.h"
#include "services/compliance/IComplianceAdapter.h"

namespace ashvale {

// The compliance server's REST client. Every request carries in its body the signature of its
// identity fields with the shared secret; every answer but the language content is checked by its
// own signature. Without a shared secret nothing is sent and the error handler is told so. The
// secret is never logged.
class QuorvaneComplianceAdapter final : public IComplianceAdapter {
 public:
  // Over the engine's web requests (20 s and 3 s), the app's environment and the configured secret.
  QuorvaneComplianceAdapter();
  // Over a caller's transports and production address (tests, a loopback server).
  QuorvaneComplianceAdapter(std::unique_ptr<IHttpAdapter> mainHttp, std::unique_ptr<IHttpAdapter> shortHttp,
                            Environment environment, std::optional<std::string> sharedSecret,
                            std::string productionUrl = ComplianceServiceConsts::Api::UrlProduction);

  void AcceptToS(const Compliance::AcceptToSRequest& request, Success successResponseHandler,
                 Error errorResponseHandler) override;
  void AcceptConsent(const Compliance::AcceptConsentRequest& request, Success successResponseHandler,
                     Error errorResponseHandler) override;
  void DenyConsent(const Compliance::DenyConsentRequest& request, Success successResponseHandler,
                   Error errorResponseHandler) override;
  void AcceptCCPA(const Compliance::CCPAStatusRequest& request, Success successResponseHandler,
                  Error errorResponseHandler) override;
  void DenyCCPA(const Compliance::CCPAStatusRequest& request, Success successResponseHandler,
                Error errorResponseHandler) override;
  void DenyCCPAAdjust(const Compliance::CCPAStatusAdjustRequest& request, Success successResponseHandler,
                      Error errorResponseHandler) override;
  void ShowPersonalDataRequest(const Compliance::ShowPersonalDataRequestRequest& request,
                               Success successResponseHandler, Error errorResponseHandler) override;
  void VerifyEmailForShowPersonalData(const Compliance::VerifyEmailForShowPersonalDataRequest& request,
                                      Success successResponseHandler, Error errorResponseHandler) override;
  void DeletePersonalDataRequest(const Compliance::DeletePersonalDataRequestRequest& request,
                                 Success successResponseHandler, Error errorResponseHandler) override;
  void GetTextRequest(const Compliance::GetTextRequest& request, Success successResponseHandler,
                      Error errorResponseHandler) override;
  void GetLanguageContentRequest(const Compliance::GetLanguageContentRequest& request,
                                 Success successResponseHandler, Error errorResponseHandler) override;
  void GetUserData(const Compliance::GetUserDataRequest& request, Success successResponseHandler,
                   Error errorResponseHandler) override;
  void GetLastAmendedLegal(const Compliance::GetLastAmendedLegalRequest& request, Success successResponseHandler,
                           Error errorResponseHandler) override;

  // The production address in Staging and Production; none (bare paths) elsewhere.
  std::string GetApiEndpoint() const;
  std::string UrlOf(const char* path) const { return GetApiEndpoint() + path; }
  // Present, complete, signed, and the signature that of its validation text with the secret.
  static bool ValidateApiResponse(const RestBaseResponse* response, const std::string& sharedSecret);
  // The configured secret: "HashSecretCode" of the compliance context when it is a non-empty text.
  static std::optional<std::string> ConfiguredSecret();

 private:
  template <class TResponse, class TRequest>
  void Send(IHttpAdapter& http, TRequest request, const char* path, Success success, Error error,
            bool skipValidation);

  std::unique_ptr<IHttpAdapter> m_mainHttp;
  std::unique_ptr<IHttpAdapter> m_shortHttp;
  Environment m_environment;
  std::string m_productionUrl;
  std::optional<std::string> m_sharedSecret;
  Logger* m_logger;
};

}  // namespace ashvale
