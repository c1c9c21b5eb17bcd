#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "services/store/YuvaKitJava.h"

namespace ashvale::Yuvalo::YuvaKit::Api {

// The partner's account login through its SDK.
class Login {
 public:
  enum class LoginState {
    LOGGED_IN = 0,
    LOGGED_IN_AS_GUEST = 1,
    LOGIN_FAILED = 2,
    LOGIN_CANCELED = 3,
    LOGGED_OUT = 4,
    LOGOUT_RESTART = 5,
    LOGOUT_FAILED = 6,
    LOGOUT_CANCELED = 7,
  };
  static constexpr std::array<std::string_view, 8> kLoginStateNames = {
      "LOGGED_IN",  "LOGGED_IN_AS_GUEST", "LOGIN_FAILED",  "LOGIN_CANCELED",
      "LOGGED_OUT", "LOGOUT_RESTART",     "LOGOUT_FAILED", "LOGOUT_CANCELED"};
  static std::string_view Name(LoginState state) { return kLoginStateNames[static_cast<std::size_t>(state)]; }

  // The partner account logged in now.
  struct LoginInfo {
    JavaString PlayerID;
    LoginState State = LoginState::LOGGED_OUT;
    JavaString VendorName;
    // The login's token, which the game's back end checks with the partner; none from an SDK
    // without one.
    JavaString Token;
    // The SDK's vendor name of a local (device) login; stored each time a login info is read.
    static JavaString LOGIN_VENDOR_LOCAL();
  };

  class ILoginStateListener {
   public:
    virtual ~ILoginStateListener() = default;
    // On the SDK's thread.
    virtual void OnLoginStateChanged(LoginState state) = 0;
  };

  static void RegisterLoginStateListener(std::shared_ptr<ILoginStateListener> listener);
  static LoginInfo GetLoginInfo();
  // The outcome of both arrives at the login-state listener.
  static void DoLogin();
  static void DoLogout();
  static bool IsInGameLoginSupported();

  static LoginState LoginStateFromJava(const platform::JavaValue& constant);
};

// Leaving the app through the partner SDK.
class App {
 public:
  enum class ExitResult { EXITING = 0, CANCELLED = 1, NEED_TO_SHOW_DIALOG = 2 };
  static constexpr std::array<std::string_view, 3> kExitResultNames = {"EXITING", "CANCELLED", "NEED_TO_SHOW_DIALOG"};

  class IExitCallback {
   public:
    virtual ~IExitCallback() = default;
    // On the SDK's thread.
    virtual void OnExitResult(ExitResult result) = 0;
  };

  // Both hold the callback through a new proxy; `callback` must outlive the answer.
  static void Exit(std::shared_ptr<IExitCallback> callback);
  static void ShowDefaultExitDialog(std::shared_ptr<IExitCallback> callback);
  // The SDK ends the app.
  static void QuitApp();

  static ExitResult ExitResultFromJava(const platform::JavaValue& constant);
};

}  // namespace ashvale::Yuvalo::YuvaKit::Api
