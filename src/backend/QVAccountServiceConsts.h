#pragma once

#include <cstddef>
#include <cstdint>

namespace ashvale {

class QVAccountServiceConsts {
 public:
  static constexpr const char* ServiceModuleName = "QVACCOUNT-API";
  static constexpr const char* SdkVersion = "4.1.0";
  static constexpr const char* PersistencyKeyForQVAccountToken = "qvaccount_token";
  static constexpr const char* PersistencyKeyForLinkedLocalAuthIds = "linked_local_auth_ids";

  class Token {
   public:
    // The declared issuer; the client checks nothing of the token.
    static constexpr const char* Issuer = "qvaccount";
  };

  class LocalAuthIdType {
   public:
    static constexpr const char* Nimbrel = "nimbrel_user_id";
    static constexpr const char* Device = "device_id";
    static constexpr const char* IDFA = "idfa";
    static constexpr const char* IDFV = "idfv";
    static constexpr const char* Adjust = "adid";               // declared, not sent
    static constexpr const char* GoogleAdvertisingId = "gaid";  // declared, not sent
  };

  class GlobalAuthIdType {
   public:
    static constexpr const char* Facebook = "facebook";
    static constexpr const char* AppleSignIn = "apple_sign_in";
  };

  class Api {
   public:
    static constexpr float HttpTimeout = 15.0f;  // seconds
    static constexpr const char* EndpointRegister = "/register";
    static constexpr const char* EndpointLogin = "/login";
    static constexpr const char* EndpointLinkGlobalAccount = "/link/global";
    static constexpr const char* EndpointLinkLocalAuthIds = "/link/local";
    // The HTTP status of a token the service does not know or cannot verify.
    static constexpr std::int64_t UnauthenticatedStatus = 401;
    // The entry of the REST settings file with the shared secret and the endpoints.
    static constexpr const char* SettingsEntry = "qvAccount";
    // Overrides the settings file's shared secret when set and not empty.
    static constexpr const char* SharedSecretEnvironmentVariable = "ASHVALE_QVACCOUNT_SECRET";
  };

  // Register and login are tried this many more times after the first attempt.
  static constexpr std::int32_t MaxRetry = 7;
  // An answer longer than this is refused while it downloads; an account answer is a token.
  static constexpr std::size_t kMaxAnswerBytes = 64 * 1024;
};

}  // namespace ashvale
