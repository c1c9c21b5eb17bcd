/*
 * Connects the partner SDK's login events to the game. Login stores the callback and token and
 * starts the SDK login; the listener later hands the event to Core, which updates the player id
 * and queues the callback for the main thread. Core's mutex guards id, token and callback, and a
 * separate static mutex guards the logout action. QVLogin then sends the stored id and token to
 * the server.
 */
#include "services/partner/PartnerLoginService.h"

#include <utility>

#include "core/RunInMainThread.h"
#include "platform/engine/EngineLog.h"

namespace ashvale::partner {

using Yuvalo::YuvaKit::Api::Login;
using State = Login::LoginState;

// Handlers that are not set are skipped. The last three states run no handler, so a guest login
// does not complete a waiting Login call.
void LoginListener::OnLoginStateChanged(State state) {
  platform::EngineLog::Log("[China] [Yuvakit] LoginState changed! LoginState is " + std::string(Login::Name(state)));
  switch (state) {
    case State::LOGGED_OUT:
    case State::LOGOUT_RESTART:
      if (OnLogout) OnLogout();
      break;
    case State::LOGIN_CANCELED:
      if (OnLoginFail) OnLoginFail(true);
      break;
    case State::LOGIN_FAILED:
      if (OnLoginFail) OnLoginFail(false);
      break;
    case State::LOGGED_IN:
      if (OnLogin) OnLogin();
      break;
    case State::LOGGED_IN_AS_GUEST:
    case State::LOGOUT_FAILED:
    case State::LOGOUT_CANCELED:
      break;
  }
}

void LoginRequest::AddFields(nlohmann::json& body) const {
  body["accountName"] = accountName;
  body["password"] = password;
}

bool LoginResponse::Read(const nlohmann::json& body) {
  if (!BaseResponse::Read(body)) return false;
  // An absent or null govId is accepted and leaves the field as it was; a value of another type
  // fails the whole read.
  const auto found = body.find("govId");
  if (found == body.end() || found->is_null()) return true;
  if (!found->is_string()) return false;
  govId = found->get<std::string>();
  return true;
}

PartnerLoginService::PartnerLoginService(Config config, std::string host, std::unique_ptr<IHttpAdapter> http,
                                         float timeoutSeconds)
    : ChinaRemoteService(std::move(config), std::move(host), std::move(http), timeoutSeconds),
      m_core(std::make_shared<Core>()),
      m_listener(std::make_shared<LoginListener>()) {
  // The handlers hold Core weakly, so an event that comes after the service is gone finds nothing
  // to lock and does nothing.
  const std::weak_ptr<Core> core = m_core;
  m_listener->OnLogin = [core] {
    if (const std::shared_ptr<Core> live = core.lock()) live->HandleLogin();
  };
  m_listener->OnLogout = [core] {
    if (core.lock()) QueueExternalLogout();
  };
  // Cancelled and failed logins are treated alike here, so the flag telling them apart is dropped.
  m_listener->OnLoginFail = [core](bool) {
    if (const std::shared_ptr<Core> live = core.lock()) live->HandleLoginFail();
  };
  // Registered last, once the handlers are in place, so no event can meet a half-built listener.
  Login::RegisterLoginStateListener(m_listener);
}

PartnerLoginService::~PartnerLoginService() = default;

void PartnerLoginService::SetOnExternalLogout(std::function<void()> action) {
  std::lock_guard lock(s_mutex);
  s_onExternalLogout = std::move(action);
}

std::string PartnerLoginService::PlayerId() {
  {
    std::lock_guard lock(m_core->mutex);
    if (m_core->playerId) return *m_core->playerId;
  }
  // The SDK is asked without holding the lock. The id is then tested again, so one stored
  // meanwhile by SetPlayerId or a login event is kept.
  const std::optional<std::string> read = Login::GetLoginInfo().PlayerID;
  std::lock_guard lock(m_core->mutex);
  if (!m_core->playerId) m_core->playerId = read;
  return m_core->playerId.value_or("");
}

void PartnerLoginService::SetPlayerId(std::string playerId) {
  std::lock_guard lock(m_core->mutex);
  m_core->playerId = std::move(playerId);
}

void PartnerLoginService::Login(const std::string& /*playerId*/, const std::string& token, Callback success,
                                Callback /*failure*/) {
  platform::EngineLog::Log("[China][Login]");
  {
    std::lock_guard lock(m_core->mutex);
    // An empty callback is stored as null, which HandleLogin takes as nothing to call. A newer
    // Login replaces a callback still waiting. All this is stored before DoLogin, so that an early
    // event finds it.
    m_core->success = success ? std::make_shared<Callback>(std::move(success)) : nullptr;
    m_core->token = token;
  }
  Login::DoLogin();
}

void PartnerLoginService::QueueExternalLogout() {
  RunInMainThread::ExecuteOnNextUpdate([] {
    std::function<void()> action;
    {
      std::lock_guard lock(s_mutex);
      // The action is read when the update runs, so one set in the meantime is used. It is copied
      // and called outside the lock, so it may itself call SetOnExternalLogout without a deadlock.
      action = s_onExternalLogout;
    }
    if (action) action();
  });
}

void PartnerLoginService::Core::HandleLogin() {
  const std::optional<std::string> id = Login::GetLoginInfo().PlayerID;
  std::shared_ptr<Callback> pending;
  std::string current;
  {
    std::lock_guard lock(mutex);
    playerId = id;
    // Taken now: a second LOGGED_IN before the next update finds nothing pending.
    pending = std::move(success);
    current = playerId.value_or("");
  }
  // A login event nobody waits for still refreshes the player id, but calls nothing.
  if (!pending) return;
  RunInMainThread::ExecuteOnNextUpdate([pending, current] { (*pending)(AccountStatus::SUCCESS, current); });
}

void PartnerLoginService::Core::HandleLoginFail() {
  const std::optional<std::string> id = Login::GetLoginInfo().PlayerID;
  // No id after a failed login means nobody is logged in any more, which is handled as an external
  // logout.
  if (!id) {
    QueueExternalLogout();
    return;
  }
  // Still logged in as before: a pending success stays pending.
  std::lock_guard lock(mutex);
  playerId = id;
}

void PartnerLoginService::QVLogin() {
  LoginRequest request;
  // PlayerId takes the mutex itself, so it must be called before the lock below; a std::mutex
  // cannot be locked twice by one thread. With no id known, the account name is empty.
  request.accountName = PlayerId();
  {
    std::lock_guard lock(m_core->mutex);
    request.password = m_core->token;
  }
  DoPostRequest<LoginResponse>("auth", &request, [](const std::optional<LoginResponse>& response, const std::string&) {
    if (response && response->IsSuccess()) return;
    platform::EngineLog::LogError("qv_auth_error" + (response ? response->status : std::string()) + ":" +
                                  (response ? response->errorMessage : std::string()));
  });
}

}  // namespace ashvale::partner
