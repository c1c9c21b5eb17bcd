/*
 * Runs a login through the partner SDK and passes its outcome to game code. Login stores the
 * callback and token in the shared Core and starts the SDK; the listener's state change later
 * reaches Core's handlers, which update the player id and queue the callback or the logout action
 * for the main thread. Core's mutex guards the id, token and pending callback, and is released
 * before each SDK call. QVLogin then sends the remembered id and token to the back end.
 */
#include "services/YuvaloYuvanetAuthAndroidService.h"

#include <utility>

#include "core/RunInMainThread.h"
#include "platform/android/AndroidBridge.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

using Yuvalo::YuvaKit::Api::Login;
using State = Login::LoginState;

namespace {

// The partner's login info; none when the SDK is not in the build (logged as a warning).
std::optional<Login::LoginInfo> ReadLoginInfo() {
  try {
    return Login::GetLoginInfo();
  } catch (const platform::AndroidJavaException& error) {
    platform::EngineLog::LogWarning(std::string("[China] the partner SDK's login info cannot be read: ") +
                                    error.what());
    return std::nullopt;
  }
}

// An unreadable login info and one without a player both give no id, so callers cannot tell the
// two apart.
std::optional<std::string> CurrentPlayerId() {
  const std::optional<Login::LoginInfo> info = ReadLoginInfo();
  return info ? info->PlayerID : std::nullopt;
}

}  // namespace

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
    // These states run no action. A guest login in particular neither answers a pending success
    // nor refreshes the remembered player id.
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

// An absent or null govId leaves the text empty and the record still reads; a number or object
// there fails the whole response.
bool LoginResponse::Read(const nlohmann::json& body) {
  if (!BaseResponse::Read(body)) return false;
  const auto found = body.find("govId");
  if (found == body.end() || found->is_null()) return true;
  if (!found->is_string()) return false;
  govId = found->get<std::string>();
  return true;
}

YuvaloYuvanetAuthAndroidService::YuvaloYuvanetAuthAndroidService(Config config, std::string host,
                                                                 std::unique_ptr<IHttpAdapter> http,
                                                                 float timeoutSeconds)
    : ChinaRemoteService(std::move(config), std::move(host), std::move(http), timeoutSeconds),
      m_core(std::make_shared<Core>()),
      m_listener(std::make_shared<LoginListener>()) {
  // The actions capture a weak link instead of the service, because the SDK may still hold the
  // listener after the service is destroyed. They are set before registration, so a state reported
  // during it already finds them.
  const std::weak_ptr<Core> core = m_core;
  m_listener->OnLogin = [core] {
    if (const std::shared_ptr<Core> live = core.lock()) live->HandleLogin();
  };
  m_listener->OnLogout = [core] {
    // The lock only tests that the service still exists; the queued logout uses no Core state.
    if (core.lock()) QueueExternalLogout();
  };
  // The cancel flag is dropped: a cancelled and a failed login are handled alike.
  m_listener->OnLoginFail = [core](bool) {
    if (const std::shared_ptr<Core> live = core.lock()) live->HandleLoginFail();
  };
  try {
    Login::RegisterLoginStateListener(m_listener);
  } catch (const platform::AndroidJavaException& error) {
    platform::EngineLog::LogWarning(std::string("[China] no partner SDK to log in with; no login is answered: ") +
                                    error.what());
  }
}

// Releasing m_core here cuts off later listener calls. A handler already running holds its own
// shared pointer, so Core lives until it returns.
YuvaloYuvanetAuthAndroidService::~YuvaloYuvanetAuthAndroidService() = default;

// After this a reported login still updates the player id but finds no callback. A success already
// queued for the next update has its own reference and still runs.
void YuvaloYuvanetAuthAndroidService::Destroy() {
  std::lock_guard lock(m_core->mutex);
  m_core->success.reset();
}

std::string YuvaloYuvanetAuthAndroidService::PlayerId() {
  {
    std::lock_guard lock(m_core->mutex);
    if (m_core->playerId) return *m_core->playerId;
  }
  const std::optional<std::string> read = CurrentPlayerId();
  std::lock_guard lock(m_core->mutex);
  // The SDK was read without the lock, so a login may have been stored meanwhile, and that one
  // wins: if this read gave "A" but HandleLogin stored "B", the result is "B". A failed read
  // stores nothing, so the next call asks again.
  if (!m_core->playerId) m_core->playerId = read;
  return m_core->playerId.value_or("");
}

// An empty text counts as a known id: PlayerId then returns it without asking the SDK.
void YuvaloYuvanetAuthAndroidService::SetPlayerId(std::string playerId) {
  std::lock_guard lock(m_core->mutex);
  m_core->playerId = std::move(playerId);
}

std::string YuvaloYuvanetAuthAndroidService::LoginVendor() const {
  const std::optional<Login::LoginInfo> info = ReadLoginInfo();
  if (!info || !info->PlayerID) return {};
  return info->VendorName.value_or("");
}

void YuvaloYuvanetAuthAndroidService::Login(const std::string& /*playerId*/, const std::string& token,
                                            SuccessCallback success, FailureCallback /*failure*/) {
  platform::EngineLog::Log("[China][Login]");
  {
    std::lock_guard lock(m_core->mutex);
    // An empty callback becomes a null pointer, because HandleLogin tests only the pointer before
    // queueing the call.
    m_core->success = success ? std::make_shared<SuccessCallback>(std::move(success)) : nullptr;
    m_core->token = token;
  }
  try {
    // The callback and token are stored first, since the SDK may report before this returns. The
    // mutex is free by now; it is not recursive, so a report on this same thread would otherwise
    // block.
    Login::DoLogin();
  } catch (const platform::AndroidJavaException& error) {
    platform::EngineLog::LogWarning(std::string("[China] the partner SDK cannot start a login: ") + error.what());
  }
}

void YuvaloYuvanetAuthAndroidService::QueueExternalLogout() {
  RunInMainThread::ExecuteOnNextUpdate([] {
    // The action is looked up when the queued call runs, so one replaced after the SDK's report is
    // the one used, and the SDK's thread does not touch it.
    if (onExternalLogout) onExternalLogout();
  });
}

void YuvaloYuvanetAuthAndroidService::Core::HandleLogin() {
  const std::optional<std::string> id = CurrentPlayerId();
  std::shared_ptr<SuccessCallback> pending;
  std::string current;
  {
    std::lock_guard lock(mutex);
    // Overwrites the old id even when the read gave none; the callback then gets an empty id and
    // PlayerId asks the SDK again.
    playerId = id;
    // Taken now: a second LOGGED_IN before the next update finds nothing pending.
    pending = std::move(success);
    current = playerId.value_or("");
  }
  if (!pending) return;
  RunInMainThread::ExecuteOnNextUpdate([pending, current] { (*pending)(AccountStatus::SUCCESS, current); });
}

void YuvaloYuvanetAuthAndroidService::Core::HandleLoginFail() {
  const std::optional<std::string> id = CurrentPlayerId();
  // An unreadable login info also lands here and counts as a logout.
  if (!id) {
    QueueExternalLogout();
    return;
  }
  // Still logged in as before: a pending success stays pending.
  std::lock_guard lock(mutex);
  playerId = id;
}

std::string YuvaloYuvanetAuthAndroidService::LoginToken() {
  {
    // The lock must end with this block, because PlayerId takes the same mutex.
    std::lock_guard lock(m_core->mutex);
    if (!m_core->token.empty()) return m_core->token;
  }
  const std::string player = PlayerId();
  const std::optional<Login::LoginInfo> info = ReadLoginInfo();
  // The SDK's token is used only for the same player: with "p1" remembered and the SDK logged in
  // as "p2", the result is empty.
  if (player.empty() || !info || info->PlayerID != player || !info->Token) return {};
  return *info->Token;
}

void YuvaloYuvanetAuthAndroidService::QVLogin() {
  LoginRequest request;
  request.accountName = PlayerId();
  request.password = LoginToken();
  if (request.accountName.empty() || request.password.empty()) {
    platform::EngineLog::Log("[China] no login token of the partner; the back end is not told of the login");
    return;
  }
  if (Host().empty()) {
    platform::EngineLog::Log("[China] no China back end; the back end is not told of the login");
    return;
  }
  DoPostRequest<LoginResponse>("auth", &request, [](const std::optional<LoginResponse>& response,
                                                     const std::string& error) {
    if (response && response->IsSuccess()) {
      platform::EngineLog::Log("[China] the back end answered the login: ok");
      return;
    }
    // Not reached (an offline run, a back end that is down): the login stays valid for the game.
    if (!response && !error.empty()) {
      platform::EngineLog::LogWarning("[China] the back end is not reached to tell it of the login: " + error);
      return;
    }
    // Reached by a refusal, and also by no response without an error text, which logs just
    // "qv_auth_error:".
    platform::EngineLog::LogError("qv_auth_error" + (response ? response->status : std::string()) + ":" +
                                  (response ? response->errorMessage : std::string()));
  });
}

}  // namespace ashvale
