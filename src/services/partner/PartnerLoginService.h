#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "services/ChinaRemoteService.h"
#include "services/store/YuvaKitLogin.h"

namespace ashvale::partner {

// The outcome of a partner login as the game's login flow receives it.
enum class AccountStatus {
  SUCCESS = 0,
  BAD_ENTRY = 1,
  WRONG_CREDENTIALS = 2,
  CONNECTION_ERROR = 3,
  TECHNICAL_ERROR = 4,
  ACCOUNT_RESTRICTED = 5,
};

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

// The partner-account login over the partner SDK: starts the SDK login, follows its login-state
// changes, remembers the partner player id and tells the China back end of the login. Every call
// into game code (the pending success, the external logout) runs on the main thread through
// RunInMainThread, on the update after the SDK reported. The account-login seam of the game calls
// Login and QVLogin; the China login flow sets the external-logout action.
class PartnerLoginService : public ChinaRemoteService {
 public:
  using Callback = std::function<void(AccountStatus status, const std::string& playerId)>;

  // Registers the login-state listener with the SDK at once, so that states the SDK reports at
  // start-up reach it. Without the SDK the Java error goes to the caller.
  PartnerLoginService(Config config, std::string host, std::unique_ptr<IHttpAdapter> http = nullptr,
                      float timeoutSeconds = HTTP_TIMEOUT);

  // What the game does when the partner logs the player out (class-wide, as the SDK is).
  static void SetOnExternalLogout(std::function<void()> action);

  // The partner player id: read from the SDK's login info the first time, then remembered.
  std::string PlayerId();
  void SetPlayerId(std::string playerId);

  // Keeps `success` as the pending callback (replacing an earlier one) and the token for QVLogin,
  // and starts the SDK login; the outcome arrives through the listener. `failure` is never called:
  // a failed login with no partner account left is an external logout.
  void Login(const std::string& playerId, const std::string& token, Callback success, Callback failure);
  // Tells the back end ("auth") of the login: the partner player id as the account name and the
  // login token as the password. A refusal is only logged ("qv_auth_error<status>:<message>").
  void QVLogin();

  ~PartnerLoginService() override;

 private:
  // What the SDK's thread and the main thread share. The SDK keeps the listener for the life of the
  // process; it reaches this state through a weak link, so a listener call after the service is
  // gone does nothing.
  struct Core {
    std::mutex mutex;
    std::optional<std::string> playerId;
    std::string token;
    // The pending success; taken by the login that answers it, so that it runs once.
    std::shared_ptr<Callback> success;
    void HandleLogin();
    void HandleLoginFail();
  };
  static void QueueExternalLogout();

  std::shared_ptr<Core> m_core;
  std::shared_ptr<LoginListener> m_listener;

  static inline std::mutex s_mutex;
  static inline std::function<void()> s_onExternalLogout;
};

}  // namespace ashvale::partner
