/*
 * Plays the part of a partner account from a script held in memory. Login picks the next answer
 * and turns it into one of the Notify calls, or into silence. One mutex guards the login, the
 * queue, the listener and the counter, and it is never held while the listener runs.
 */
#include "services/ScriptedYuvaKitAccount.h"

#include <utility>

#include "core/CryptoExtensions.h"

namespace ashvale {

// The id is "guest-" and the first 16 characters of the MD5 text, so the same device id gives the
// same guest each time.
std::shared_ptr<ScriptedYuvaKitAccount> ScriptedYuvaKitAccount::GuestOfDevice(const std::string& deviceId) {
  auto account = std::make_shared<ScriptedYuvaKitAccount>();
  account->SetLogin("guest-" + CryptoExtensions::ToMD5(deviceId).substr(0, 16), LOGIN_VENDOR_LOCAL);
  return account;
}

void ScriptedYuvaKitAccount::SetLogin(std::string playerId, std::string vendorName) {
  std::lock_guard lock(m_mutex);
  m_login = LoginInfo{std::move(playerId), std::move(vendorName)};
}

void ScriptedYuvaKitAccount::ClearLogin() {
  std::lock_guard lock(m_mutex);
  m_login = LoginInfo{};
}

void ScriptedYuvaKitAccount::QueueAnswer(Answer answer) {
  std::lock_guard lock(m_mutex);
  m_answers.push_back(std::move(answer));
}

int ScriptedYuvaKitAccount::LoginRequests() const {
  std::lock_guard lock(m_mutex);
  return m_loginRequests;
}

// The listener is called with the lock released: it may call back into the account.
void ScriptedYuvaKitAccount::NotifyLogin() {
  Listener* listener = nullptr;
  {
    std::lock_guard lock(m_mutex);
    listener = m_listener;
  }
  if (listener) listener->OnLogin();
}

void ScriptedYuvaKitAccount::NotifyLoginFailed(AccountStatus status, const std::string& error) {
  Listener* listener = nullptr;
  {
    std::lock_guard lock(m_mutex);
    listener = m_listener;
  }
  if (listener) listener->OnLoginFailed(status, error);
}

void ScriptedYuvaKitAccount::NotifyLogout() {
  Listener* listener = nullptr;
  {
    std::lock_guard lock(m_mutex);
    // The login is emptied before the listener hears of it, so GetLoginInfo called from OnLogout
    // already reports nobody.
    m_login = LoginInfo{};
    listener = m_listener;
  }
  if (listener) listener->OnLogout();
}

IYuvaKitAccount::LoginInfo ScriptedYuvaKitAccount::GetLoginInfo() const {
  std::lock_guard lock(m_mutex);
  return m_login;
}

void ScriptedYuvaKitAccount::Login() {
  // Starts as Success, which is what remains when the queue is empty and somebody is logged in.
  Answer answer;
  {
    std::lock_guard lock(m_mutex);
    ++m_loginRequests;
    if (!m_answers.empty()) {
      // A queued answer wins over the login state: a queued Success sends a login notice even with
      // nobody logged in.
      answer = std::move(m_answers.front());
      m_answers.pop_front();
    } else if (m_login.PlayerID.empty()) {
      answer = Answer::None();
    }
  }
  // Runs after the lock is released, because the Notify calls take the same non-recursive mutex.
  switch (answer.kind) {
    case Answer::Kind::Success:
      NotifyLogin();
      return;
    case Answer::Kind::Failure:
      NotifyLoginFailed(answer.status, answer.error);
      return;
    case Answer::Kind::Silent:
      return;
  }
}

// The account does not own the listener; null turns notices off.
void ScriptedYuvaKitAccount::SetListener(Listener* listener) {
  std::lock_guard lock(m_mutex);
  m_listener = listener;
}

}  // namespace ashvale
