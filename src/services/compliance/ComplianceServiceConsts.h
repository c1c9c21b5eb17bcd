#pragma once

#include <functional>
#include <string>

#include "net/RestBaseResponse.h"
#include "net/RestErrorResponse.h"

namespace ashvale {

// The compliance server's paths, time-outs and handler types.
struct ComplianceServiceConsts {
  struct Api {
    static constexpr double HttpTimeout20F = 20.0;
    static constexpr double HttpTimeout3F = 3.0;
    // The production server; every path hangs under its "/v2".
    static constexpr const char* UrlProduction = "https://compliance.ashvale-games.net/v2";

    static constexpr const char* EndpointTosAccept = "/accept";
    static constexpr const char* EndpointConsentAccept = "/consent/accept";
    static constexpr const char* EndpointConsentDeny = "/consent/deny";
    static constexpr const char* EndpointCcpaAccept = "/ccpa/accept";
    static constexpr const char* EndpointCcpaDeny = "/ccpa/deny";
    static constexpr const char* EndpointCcpaDenyAdjust = "/ccpa/adjust/delete";
    static constexpr const char* EndpointPersonalDataShowRequest = "/personal-data/show";
    static constexpr const char* EndpointPersonalDataVerifyEmail = "/personal-data/verify-email";
    static constexpr const char* EndpointPersonalDataDeleteRequest = "/personal-data/delete";
    static constexpr const char* EndpointGetText = "/get-text";
    static constexpr const char* EndpointGetLanguageContent = "/get-language-content";
    static constexpr const char* EndpointGetUserData = "/get-user-data";
    static constexpr const char* EndpointGetLastAmendedLegal = "/legal/amended";
  };

  // The configuration context and key of the shared secret that signs requests and answers.
  static constexpr const char* ContextName = "GDPRClientService";
  static constexpr const char* HashSecretCodeKey = "HashSecretCode";

  // Seconds between a completed personal-data deletion and the quit.
  static constexpr double WaitTimeBeforeClose = 10.0;
  // Erases the player's data on the device after a confirmed deletion.
  using DeleteDataFromDevice = std::function<void()>;

  // The legal pages: their addresses are settings, kept in the compliance context under these keys
  // (the parent company's privacy policy is the same page as the privacy policy).
  struct Urls {
    static constexpr const char* TermsOfServiceKey = "TermsOfServiceUrl";
    static constexpr const char* PrivacyPolicyKey = "PrivacyPolicyUrl";
    static constexpr const char* QuorPrivacyPolicyKey = "PrivacyPolicyUrl";
    static constexpr const char* LegalAdsKey = "LegalAdsUrl";
  };

  // text: the raw answer body, or the HTTP layer's error message when the request failed.
  using InternalPostStatusSuccessHandler = std::function<void(const RestBaseResponse& response, const std::string& text)>;
  using InternalPostStatusErrorHandler = std::function<void(const RestErrorResponse& response, const std::string& text)>;
};

}  // namespace ashvale
