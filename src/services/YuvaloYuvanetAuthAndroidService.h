#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/IYuvanetAuthService.h"
#include "services/ChinaRemoteService.h"
#include "services/store/YuvaKitLogin.h"

namespace ashvale {

// Turns the SDK's login-state changes into three actions (each skipped when not set). Runs on the
// SDK's thread.
class LoginListener final : public Yuvalo::YuvaKit::Api::Login::ILoginStateListener {
 public:
  std::function<void()> OnLogin;
  std::function<void()> OnLogout;
  // True for a cancel.
  std::function<void(bool canceled)> OnLoginFail;

  void OnLoginStateChanged(Yuvalo::YuvaKit::Api::Login::LoginState state) override;
};

// The login request: the envelope, the partner account and its login token.
struct LoginRequest : BaseRequest {
  std::string accountName;
  std::string password;

 protected:
  void AddFields(nlohmann::json& body) const override;
};

struct LoginResponse : BaseResponse {
  std::string govId;
  bool IsWrongCredentials() const { return errorMessage == "INVALID_CREDENTIALS"; }
  bool Read(const nlohmann::json& body) override;
};

// Login with the publishing partner's account system over the partner SDK: starts the SDK login,
// follows its login-state changes, remembers the partner player id and tells the China back end of
// the login. The SDK reports on its own thread; every call into game code (the pending success, the
// external logout) runs on the main thread through RunInMainThread, on the update after the SDK
// reported. The China sign-in calls Login and QVLogin and sets the external-logout action.
class YuvaloYuvanetAuthAndroidService final : public ChinaRemoteService, public IYuvanetAuthService {
 public:
  // Run on the main thread when the SDK reports a logout, and when it reports a failed login while
  // its login information has no player id. Set (on the main thread) by the China sign-in when it
  // starts.
  static inline std::function<void()> onExternalLogout;

  // Registers the login-state listener with the SDK at once, so that states the SDK reports at
  // start-up reach it. Without the SDK in the build the failure is logged and no login is ever
  // answered.
  YuvaloYuvanetAuthAndroidService(Config config, std::string host, std::unique_ptr<IHttpAdapter> http = nullptr,
                                  float timeoutSeconds = HTTP_TIMEOUT);
  ~YuvaloYuvanetAuthAndroidService() override;

  void Awake() override {}
  void Start() override {}
  void Destroy() override;

  // Keeps `success` as the pending callback (replacing an earlier one) and the token for QVLogin,
  // and starts the SDK login; the outcome arrives through the listener, and the success callback
  // gets SUCCESS and the partner player id once, on the main thread. `failure` is never called: a
  // failed login with no partner account left is an external logout, else nothing.
  void Login(const std::string& playerId, const std::string& token, SuccessCallback success,
             FailureCallback failure) override;
  // Tells the back end ("auth") of the login: the partner player id as the account name and the
  // login token as the password (the one given to Login, else the token of the SDK's login of that
  // player), which the back end checks with the partner. Its acceptance is logged ("[China] the
  // back end answered the login: ok"), a refusal only logged ("qv_auth_error<status>:<message>"),
  // a back end that cannot be reached (no answer record, an error text) only warned of.
  // Without a player or a token nothing is sent (the back end would refuse it), nor without a back
  // end address.
  void QVLogin() override;
  // The partner's login token of the player: the one given to Login, else the token of the SDK's
  // current login of PlayerId; empty when there is none. The China back end takes the player's
  // requests only with it.
  std::string LoginToken();

  // The partner player id: read from the SDK's login info the first time, then remembered until the
  // SDK reports another login (never cleared by a logout); empty when nobody is logged in. While
  // none is known it is read again. Never waits for an answer of the SDK.
  std::string PlayerId();
  void SetPlayerId(std::string playerId);
  // The vendor of the SDK's current login (the SDK's LOGIN_VENDOR_LOCAL for a guest); empty when
  // nobody is logged in.
  std::string LoginVendor() const;

 private:
  // What the SDK's thread and the main thread share. The SDK keeps the listener for the life of the
  // process; it reaches this state through a weak link, so a listener call after the service is
  // gone does nothing.
  struct Core {
    std::mutex mutex;
    std::optional<std::string> playerId;
    std::string token;
    // The pending success; taken by the login that answers it, so that it runs once.
    std::shared_ptr<SuccessCallback> success;
    void HandleLogin();
    void HandleLoginFail();
  };
  static void QueueExternalLogout();

  std::shared_ptr<Core> m_core;
  std::shared_ptr<LoginListener> m_listener;
};

}  // namespace ashvale
