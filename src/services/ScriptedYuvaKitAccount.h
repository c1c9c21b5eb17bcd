#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "services/IYuvaKitAccount.h"

namespace ashvale {

// A partner SDK account that plays a script instead of the partner's login screens: its current
// login is what it is given, each login request takes the next scripted answer, and notices (late
// answers, second answers, logouts) are sent when asked, from whatever thread asks. Thread-safe.
class ScriptedYuvaKitAccount final : public IYuvaKitAccount {
 public:
  // How a login request is answered.
  struct Answer {
    enum class Kind {
      Success,  // a login notice; the current login stays as it is
      Failure,  // a failed-login notice with the status and text
      Silent,   // no answer (one may come later as a notice)
    };
    Kind kind = Kind::Success;
    AccountStatus status = AccountStatus::SUCCESS;
    std::string error;

    static Answer Succeed() { return {}; }
    static Answer Fail(AccountStatus status, std::string error) { return {Kind::Failure, status, std::move(error)}; }
    static Answer None() { return {Kind::Silent, AccountStatus::SUCCESS, {}}; }
  };

  // An account with the device logged in as a guest, under an id made from the device's id.
  static std::shared_ptr<ScriptedYuvaKitAccount> GuestOfDevice(const std::string& deviceId);

  // The current login: an account login, or a guest (LOGIN_VENDOR_LOCAL).
  void SetLogin(std::string playerId, std::string vendorName = kAccountVendor);
  // Nobody logged in.
  void ClearLogin();
  // The answer to the next login request that has none yet. A request without one is answered with
  // a login notice when somebody is logged in, else not at all (the partner's screen stays up).
  void QueueAnswer(Answer answer);
  int LoginRequests() const;

  // Notices, sent to the listener at once on the calling thread. A logout also ends the current
  // login.
  void NotifyLogin();
  void NotifyLoginFailed(AccountStatus status, const std::string& error);
  void NotifyLogout();

  LoginInfo GetLoginInfo() const override;
  void Login() override;
  void SetListener(Listener* listener) override;

  static constexpr const char* kAccountVendor = "account";

 private:
  mutable std::mutex m_mutex;
  LoginInfo m_login;
  std::deque<Answer> m_answers;
  Listener* m_listener = nullptr;
  int m_loginRequests = 0;
};

}  // namespace ashvale
