#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The parts of the name the player shares with Apple's sign-in; each may be missing.
struct AppleFullName {
  std::optional<std::string> namePrefix;
  std::optional<std::string> givenName;
  std::optional<std::string> middleName;
  std::optional<std::string> familyName;
  std::optional<std::string> nameSuffix;
};

// The credential of an Apple ID login.
struct AppleIdCredential {
  std::string user;  // Apple's stable user identifier
  std::optional<std::string> state;
  std::optional<AppleFullName> fullName;
  std::optional<std::string> email;
  std::optional<std::vector<std::uint8_t>> identityToken;
};

// What a login returns: the user, and the Apple ID credential when it is one (a quick login may
// return another kind of credential, such as a saved password).
struct AppleCredential {
  std::string user;
  std::shared_ptr<const AppleIdCredential> appleIdCredential;
};

struct AppleAuthError {
  std::int32_t code = 0;
  std::string domain;
  std::string localizedDescription;
  std::string localizedFailureReason;
  // Apple's authorization error code (1000 to 1004; another number for anything else).
  std::int32_t authorizationErrorCode = 1000;
};

enum class AppleCredentialState : std::int32_t { Revoked = 0, Authorized = 1, NotFound = 2, Transferred = 3 };

// Apple's authorization error domain.
inline constexpr const char* kAppleAuthorizationErrorDomain = "com.apple.AuthenticationServices.AuthorizationError";
// The login options: the full name (1) and the e-mail address (2).
inline constexpr int kAppleLoginIncludeFullName = 1;
inline constexpr int kAppleLoginIncludeEmail = 2;

// The sign-in package's manager. Its answers arrive through Update, on the main thread.
class AppleAuthManager {
 public:
  using CredentialHandler = std::function<void(const AppleCredential&)>;
  using ErrorHandler = std::function<void(const AppleAuthError&)>;

  virtual ~AppleAuthManager() = default;
  virtual bool IsCurrentPlatformSupported() const = 0;
  virtual void QuickLogin(const std::string& nonce, const std::string& state, CredentialHandler onSuccess,
                          ErrorHandler onError) = 0;
  virtual void LoginWithAppleId(int options, const std::string& nonce, const std::string& state,
                                CredentialHandler onSuccess, ErrorHandler onError) = 0;
  virtual void GetCredentialState(const std::string& user, std::function<void(AppleCredentialState)> onSuccess,
                                  ErrorHandler onError) = 0;
  virtual void SetCredentialsRevokedCallback(std::function<void(const std::string&)> callback) = 0;
  // Delivers the pending answers.
  virtual void Update() = 0;
};

// The package on a platform it does not support (this one): no support, an update and a revocation
// registration that do nothing, and logins that fail at once.
class UnsupportedAppleAuthManager final : public AppleAuthManager {
 public:
  bool IsCurrentPlatformSupported() const override { return false; }
  void QuickLogin(const std::string&, const std::string&, CredentialHandler, ErrorHandler onError) override {
    if (onError) onError(NotSupported());
  }
  void LoginWithAppleId(int, const std::string&, const std::string&, CredentialHandler, ErrorHandler onError) override {
    if (onError) onError(NotSupported());
  }
  void GetCredentialState(const std::string&, std::function<void(AppleCredentialState)>,
                          ErrorHandler onError) override {
    if (onError) onError(NotSupported());
  }
  void SetCredentialsRevokedCallback(std::function<void(const std::string&)>) override {}
  void Update() override {}

 private:
  static AppleAuthError NotSupported() {
    return AppleAuthError{1000, "", "Sign in with Apple is not supported on this platform", "", 1000};
  }
};

}  // namespace platform
