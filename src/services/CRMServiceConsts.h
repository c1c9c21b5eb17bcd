#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "net/Environment.h"

namespace ashvale {

class CRMServiceConsts {
 public:
  static constexpr const char* ServiceModuleName = "CRM-API";
  static constexpr const char* SdkVersion = "4.2.2";

  class Api {
   public:
    static constexpr const char* EndpointRedeemCode = "/redeem/code";
    static constexpr const char* EndpointRedeemGift = "/redeem/gift";
    static constexpr const char* EndpointRedeemGiftValidation = "/redeem/gift/status";
    static constexpr const char* EndpointGetServerUserAttributes = "/user-attributes";
    static constexpr const char* EndpointFetchUserSegments = "/user-segmentation/segments";
    static constexpr float HttpTimeout = 15.0f;
  };

  class Config {
   public:
    static constexpr const char* ContextName = "ctx/crmservice";
    static constexpr const char* RedeemCodeImpl = "redeemcodeimpl";
    static constexpr const char* RedeemGiftImpl = "redeemgiftimpl";
    static constexpr const char* PayloadKey = "payload";
    // "payload" evaluated: name -> the provider's current value; an
    // empty map when the context holds none.
    static std::map<std::string, std::string> Payload();
  };
};

// Where the CRM service is and who asks: its shared secret (the answer check; a setting, never
// logged), its base address per environment, and the app fields of every request.
struct CRMServiceSettings {
  std::string sharedSecret;
  std::map<Environment, std::string> urlMappings;
  EnvironmentSource environment;
  std::string appId;
  std::string appVersion;
  std::string platform;
  // The player's account token, sent with every call as "Authorization: Bearer ..." (the service
  // acts only for the player it names); empty: the account service's current token.
  std::function<std::string()> accountToken;
};

// Reads the "crm" entry of the REST settings file:
//   {"crm": {"sharedSecret": "...", "urls": {"Development": "https://...", ...}}}
struct [[nodiscard]] CRMSettingsResult {
  std::optional<CRMServiceSettings> settings;
  std::string error;
};
CRMSettingsResult ParseCRMServiceSettings(std::string_view jsonText);

}  // namespace ashvale
