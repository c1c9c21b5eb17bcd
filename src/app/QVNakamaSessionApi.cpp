/*
 * Signs the device in to the game server and keeps the resulting session and account usable. A
 * sign-in attempt restores the stored token or authenticates the device, refreshes a session near
 * its expiry, fetches the account, registers the user id and then runs the subscribed handlers.
 * Callers that find no valid session go through Authenticate, which hands them the attempt already
 * running. m_session, m_account and the stored token are one state: Invalidate clears them
 * together, and a device sign-in or a refresh writes the new token to the store. Any co_await may
 * let other code change that state, so it is tested again afterwards where that matters.
 */
#include "app/QVNakamaSessionApi.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <utility>

#include "app/IUserService.h"
#include "app/ServiceLocator.h"
#include "core/CallUnderWay.h"
#include "core/ErrorReporting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineTime.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// The hooks are function-local statics, built on first use, so they can be set or read even while
// other files' globals are still being initialised. This mutex guards both of them.
std::mutex& HookMutex() {
  static std::mutex mutex;
  return mutex;
}
QVNakamaSessionApi::RecordSink& Sink() {
  static QVNakamaSessionApi::RecordSink sink;
  return sink;
}
std::function<ErrorKeys()>& RpcErrorKeys() {
  static std::function<ErrorKeys()> keys;
  return keys;
}

// The stored token is a secret: it lives in the credentials, never in the shared preferences.
platform::Preferences* Preferences() {
  // Looked up on each call because there may be no engine; callers then get null and work with the
  // in-memory session alone.
  platform::Engine* engine = platform::Engine::Current();
  return engine ? &engine->credentials() : nullptr;
}

}  // namespace

std::optional<QVNakamaSessionApi::ServerProfile> QVNakamaSessionApi::ParseServerUrl(std::string_view url,
                                                                                    std::string* problem) {
  // Writes the reason only if the caller asked for one. The half-filled profile stays local, so a
  // refused URL yields no partial result.
  const auto fail = [problem](const std::string& why) -> std::optional<ServerProfile> {
    if (problem) *problem = why;
    return std::nullopt;
  };
  ServerProfile profile;
  std::string_view rest;
  if (url.starts_with("https://")) {
    profile.isSecure = true;
    profile.port = 443;
    rest = url.substr(8);
  } else if (url.starts_with("http://")) {
    profile.isSecure = false;
    profile.port = 80;
    rest = url.substr(7);
  } else {
    return fail("the game-server URL must start with http:// or https://");
  }
  // Takes off a single trailing slash: "game-host:8443/" becomes "game-host:8443", while
  // "game-host//" still holds a slash and is refused by the next test.
  if (rest.ends_with('/')) rest.remove_suffix(1);
  if (rest.find_first_of("/?#@") != std::string_view::npos)
    return fail("the game-server URL must be a scheme, a host name and a port, with no user, path or anything else");
  std::string_view host = rest;
  // Splits at the first colon. With "game-host:8443" the host is "game-host" and the port 8443; a
  // second colon lands in the port text and fails the digit test, so bracketed IPv6 addresses are
  // refused too.
  if (const std::size_t colon = rest.find(':'); colon != std::string_view::npos) {
    host = rest.substr(0, colon);
    const std::string_view port = rest.substr(colon + 1);
    // Five digits at most keep std::stoi from throwing on overflow: "99999" converts and is then
    // refused by the range test, "123456" is refused here.
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return fail("the game-server URL has no valid port");
    profile.port = std::stoi(std::string(port));
    if (profile.port < 1 || profile.port > 65535) return fail("the game-server URL has no valid port");
  }
  // Spelled-out ASCII ranges keep the test independent of the locale; an underscore or a non-ASCII
  // letter is refused.
  const auto hostChar = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
  };
  if (host.empty() || !std::all_of(host.begin(), host.end(), hostChar))
    return fail("the game-server URL has no valid host name");
  profile.host = std::string(host);
  if (!profile.isSecure && !platform::nakama::Client::IsLoopbackHost(profile.host))
    return fail("plain http is allowed only to this machine; use https for " + profile.host);
  return profile;
}

// m_client is built from m_profile, not from the moved-from parameter. This relies on m_profile
// being declared before m_client, since members are initialised in declaration order.
QVNakamaSessionApi::QVNakamaSessionApi(ServerProfile profile)
    : m_profile(std::move(profile)),
      m_client(m_profile.serverKey, m_profile.isSecure ? "https" : "http", m_profile.host, m_profile.port) {}

void QVNakamaSessionApi::SetRecordSink(RecordSink sink) {
  std::lock_guard lock(HookMutex());
  Sink() = std::move(sink);
}

void QVNakamaSessionApi::SetRpcErrorKeys(std::function<ErrorKeys()> keys) {
  std::lock_guard lock(HookMutex());
  RpcErrorKeys() = std::move(keys);
}

void QVNakamaSessionApi::Record(const std::string& line) {
  RecordSink sink;
  {
    // Copies the sink under the lock and calls it after release, so a sink that itself records a
    // line or replaces the sink does not deadlock on this non-recursive mutex.
    std::lock_guard lock(HookMutex());
    sink = Sink();
  }
  if (sink) {
    sink(line);
  } else {
    ErrorReporting::RecordLog(line);
  }
}

void QVNakamaSessionApi::Log(const std::string& message) {
  platform::EngineLog::Log(message);
}

void QVNakamaSessionApi::ReportPayloadFailure(const std::string& rpcName, const std::exception& error) {
  std::function<ErrorKeys()> extra;
  {
    std::lock_guard lock(HookMutex());
    extra = RpcErrorKeys();
  }
  ErrorKeys keys = extra ? extra() : ErrorKeys{};
  // Set after the installed keys are fetched, so these two values win over entries of the same
  // name.
  keys["group_response_code"] = RpcResponseCodeName(RpcResponseCode::Undefined);
  keys["group_request_id"] = rpcName;
  ErrorReporting::RecordException("SendRpcPayloadException", "Failed to serialize payload", keys);
  ErrorReporting::RecordException(error);
}

double QVNakamaSessionApi::NowSeconds() const { return platform::EngineUtcNow(); }

bool QVNakamaSessionApi::isAuthenticated() const {
  return m_session && !m_session->IsExpired(NowSeconds()) && m_account;
}

std::shared_ptr<QVNakamaSessionApi> QVNakamaSessionApi::Keep() {
  // Null when no shared_ptr owns the object, where shared_from_this would throw. Such an owner
  // must itself keep the object alive until the tasks end.
  return weak_from_this().lock();
}

platform::Task<RpcResponseCode> QVNakamaSessionApi::Authenticate() {
  // A finished attempt is not reused, whatever its result: the next call starts a new one, even
  // with a valid session. Callers that want to skip that test isAuthenticated first, as
  // AuthenticateSessionAsync does.
  if (!_authTask || _authTask->IsCompleted()) _authTask = AttemptAsync(Keep());
  return *_authTask;
}

platform::Task<RpcResponseCode> QVNakamaSessionApi::AuthenticateSessionAsync(
    std::shared_ptr<QVNakamaSessionApi> sessionApi) {
  if (!sessionApi) co_return RpcResponseCode::InvalidSession;
  if (sessionApi->isAuthenticated()) co_return RpcResponseCode::Success;
  co_return co_await sessionApi->Authenticate();
}

platform::Task<RpcResponseCode> QVNakamaSessionApi::AttemptAsync(std::shared_ptr<QVNakamaSessionApi> keep) {
  (void)keep;  // holds the object for the attempt's life when it is shared
  const CallUnderWay underWay(s_attemptsUnderWay);
  platform::Preferences* preferences = Preferences();

  // The stored token. One that cannot be read is given up, so the device signs in afresh.
  const std::string stored = preferences ? preferences->GetString(KEY_SESSION_AUTH_TOKEN) : std::string();
  if (!stored.empty()) {
    std::optional<platform::nakama::Session> restored = platform::nakama::Session::Restore(stored);
    if (!restored) {
      ErrorReporting::RecordException("SessionRestoreFailed", "The stored session token cannot be read");
      Invalidate();
    } else if (!restored->IsExpired(NowSeconds())) {
      // An unexpired stored session replaces the one in memory. An expired one is ignored without
      // being deleted; a later device sign-in overwrites its token.
      Record("Session restored");
      m_session = std::move(restored);
    }
  }

  // A session close to its expiry is refreshed; one whose refresh is refused and that has run out
  // is given up for a new sign-in.
  if (m_session && m_session->IsRefreshDue(NowSeconds())) {
    const bool refreshed = co_await RefreshSessionAsync();
    // A failed refresh alone does not end the session: while it has time left, the attempt goes on
    // with it. m_session is tested again because it may have been cleared during the wait.
    if (!refreshed && m_session && m_session->IsExpired(NowSeconds())) {
      m_session.reset();
      m_account.reset();
    }
  }

  if (!m_session) {
    Record("[Nakama] Device authentication to host=" + m_client.Host());
    try {
      platform::Engine* engine = platform::Engine::Current();
      const std::string deviceId = engine ? engine->application().deviceUniqueIdentifier : std::string();
      // Covers both a missing engine and an engine that reports no identifier.
      if (deviceId.empty()) {
        ErrorReporting::RecordException("AuthenticateNullDeviceId",
                                        "The device identifier query returned no id; the device cannot sign in");
        Invalidate();
        co_return RpcResponseCode::NotAuthenticated;
      }
      platform::nakama::Session created = co_await m_client.AuthenticateDeviceAsync(deviceId, std::nullopt, true, {});
      m_session = created;
      if (created.AuthToken.empty()) {
        ErrorReporting::RecordException("AuthenticateNullToken", "AuthenticateDeviceAsync returned a null token");
        Invalidate();
        co_return RpcResponseCode::NotAuthenticated;
      }
      if (preferences) {
        preferences->SetString(KEY_SESSION_AUTH_TOKEN, created.AuthToken);
        // A failed save is only reported; the sign-in goes on with the session in memory.
        if (!preferences->Save()) ErrorReporting::RecordException("SessionTokenNotSaved", "The session token could not be saved");
      }
      Record("New session");
    } catch (const std::exception& error) {
      ErrorReporting::RecordException(error);
      Invalidate();
      co_return RpcResponseCode::NotAuthenticated;
    }
  }

  // Being offline returns without Invalidate, so a restored session and its token remain for the
  // next attempt. Without an engine the test is skipped and the request is tried.
  platform::Engine* engine = platform::Engine::Current();
  if (engine && engine->application().internetReachability == platform::NetworkReachability::NotReachable)
    co_return RpcResponseCode::NetworkNotReachable;

  try {
    platform::nakama::Account fetched = co_await m_client.GetAccountAsync(*m_session);
    m_account = fetched;
    Record("Nakama Account: " + platform::nakama::ToString(fetched));
    if (ServiceLocator::Instance().HasService<IUserService>()) {
      const std::string nimbrelId = ServiceLocator::Instance().GetService<IUserService>().GetUserId();
      // An empty user id also counts as a failed registration and undoes the whole sign-in, stored
      // token included. With no user service the step is skipped.
      const bool registered = co_await RegisterNimbrelId(nimbrelId);
      if (!registered) {
        ErrorReporting::RecordException("SetNimbrelIdFailed", "Couldn't set nimbrel id", ErrorKeys{{"nimbrel_id", nimbrelId}});
        Invalidate();
        co_return RpcResponseCode::NotAuthenticated;
      }
    }
    // Handlers run before the attempt's task completes, and on each attempt that gets this far,
    // not just the first. They may change the session, so the result is read again afterwards.
    m_onAuthenticate.Invoke(*this);
    co_return isAuthenticated() ? RpcResponseCode::Success : RpcResponseCode::NotAuthenticated;
  } catch (const platform::nakama::ApiError& error) {
    const ErrorKeys keys{{"api_status_code", std::to_string(error.HttpStatus())},
                         {"grpc_status_code", std::to_string(error.GrpcStatus())}};
    // In gRPC, 5 is "not found" and 16 "unauthenticated". The choice affects the report; both
    // branches give up the session.
    if (error.GrpcStatus() == 5 || error.GrpcStatus() == 16) {
      ErrorReporting::RecordException("GetAccountAsyncException",
                                      "Account not found or invalid token. Invalidate session and reauthenticate", keys);
      Invalidate();
      // Joins this attempt, which is still the pending one: no second attempt starts.
      (void)Authenticate();
    } else {
      ErrorReporting::RecordException("GetAccountAsyncException", "Unknown Api Exception", keys);
      ErrorReporting::RecordException(error);
      Invalidate();
    }
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
    Invalidate();
  }
  // Reached only from the catch blocks, after Invalidate.
  co_return isAuthenticated() ? RpcResponseCode::Success : RpcResponseCode::NotAuthenticated;
}

platform::Task<bool> QVNakamaSessionApi::SetNimbrelId(std::string nimbrelId) {
  std::shared_ptr<QVNakamaSessionApi> keep = Keep();
  if (!isAuthenticated()) {
    const RpcResponseCode result = co_await Authenticate();
    if (result != RpcResponseCode::Success) co_return false;
  }
  // A sign-in made just above may have registered the user service's id already; this call then
  // registers the one passed in.
  co_return co_await RegisterNimbrelId(std::move(nimbrelId));
}

platform::Task<bool> QVNakamaSessionApi::RegisterNimbrelId(std::string nimbrelId) {
  if (nimbrelId.empty() || !m_session) co_return false;
  Record("set nimbrel id=" + nimbrelId);
  try {
    const std::string payload = platform::DumpJson(nlohmann::json{{"nimbrel_id", nimbrelId}});
    // Calls the client directly: on a refused session SendRpcAsync would renew through
    // Authenticate and could wait for the very attempt this runs in.
    const platform::nakama::RpcResult reply = co_await m_client.RpcAsync(*m_session, "set_nimbrel_id", payload);
    std::string reason;
    const std::optional<RpcResponse> envelope = RpcResponse::Parse(reply.Payload, &reason);
    // Thrown so that an unreadable answer takes the same reporting path as a failed call.
    if (!envelope) throw std::runtime_error("the answer of \"set_nimbrel_id\" is not an RPC response: " + reason);
    co_return envelope->status_code == 1;
  } catch (const std::exception& error) {
    ErrorReporting::RecordException("SetNimbrelIdException", "Failed to set nimbrel id", ErrorKeys{{"nimbrel_id", nimbrelId}});
    ErrorReporting::RecordException(error);
  }
  co_return false;
}

// Replaces the account once the answer is in. Any failure, a lost connection included, gives up
// the session and the stored token as well.
platform::Task<bool> QVNakamaSessionApi::FetchAccount() {
  std::shared_ptr<QVNakamaSessionApi> keep = Keep();
  try {
    if (!m_session) throw std::runtime_error("no session");
    platform::nakama::Account fetched = co_await m_client.GetAccountAsync(*m_session);
    m_account = std::move(fetched);
    co_return true;
  } catch (const std::exception& error) {
    ErrorReporting::RecordException("FetchAccountException", "Failed to fetch account");
    ErrorReporting::RecordException(error);
  }
  Invalidate();
  co_return false;
}

platform::Task<QVNakamaSessionApi::LinkResult> QVNakamaSessionApi::LinkFacebook() {
  // Makes no server call: the task is already complete and depends on the account alone, not on
  // the session's expiry.
  return platform::Task<LinkResult>::FromResult(m_account ? LinkResult::Success : LinkResult::NotAuthenticated);
}

platform::Task<bool> QVNakamaSessionApi::UnlinkFacebook() {
  std::shared_ptr<QVNakamaSessionApi> keep = Keep();
  try {
    if (!m_session) throw std::runtime_error("no session");
    const platform::nakama::RpcResult reply = co_await m_client.RpcAsync(*m_session, "unlink_facebook");
    std::string reason;
    const std::optional<RpcResponse> envelope = RpcResponse::Parse(reply.Payload, &reason);
    if (!envelope) throw std::runtime_error("the answer of \"unlink_facebook\" is not an RPC response: " + reason);
    // Status 0 means success here, whereas RegisterNimbrelId looks for 1. A failure is reported
    // and leaves the session as it is.
    co_return envelope->status_code == 0;
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
  }
  co_return false;
}

platform::Task<bool> QVNakamaSessionApi::RefreshSessionAsync() {
  std::shared_ptr<QVNakamaSessionApi> keep = Keep();
  // Returns before any request, with the session untouched.
  if (!m_session || !m_session->CanRefresh(NowSeconds())) co_return false;
  bool refreshed = false;
  try {
    platform::nakama::Session renewed = co_await m_client.SessionRefreshAsync(*m_session, m_session->Vars);
    renewed.Created = false;
    // The old session stays in place until the server has answered, so a failed call leaves its
    // auth token usable until it expires.
    m_session = std::move(renewed);
    refreshed = true;
  } catch (const std::exception& error) {
    Record("[Nakama] session refresh refused: " + std::string(error.what()));
    // Not tried again with this refresh token.
    if (m_session) m_session->RefreshToken.clear();
  }
  // Leaves before the store is touched, so a refused refresh keeps the stored token.
  if (!refreshed) co_return false;
  if (platform::Preferences* preferences = Preferences()) {
    preferences->SetString(KEY_SESSION_AUTH_TOKEN, m_session->AuthToken);
    if (!preferences->Save()) ErrorReporting::RecordException("SessionTokenNotSaved", "The session token could not be saved");
  }
  Record("Session refreshed");
  co_return true;
}

platform::Task<RpcResponseCode> QVNakamaSessionApi::RenewAfterRefusalAsync() {
  std::shared_ptr<QVNakamaSessionApi> keep = Keep();
  if (co_await RefreshSessionAsync()) co_return RpcResponseCode::Success;
  // Must come before Authenticate: the refused token may still look unexpired by the clock, and
  // the new attempt would otherwise restore it from the store and be refused again.
  Invalidate();
  co_return co_await Authenticate();
}

// Can be called with nothing to clear. It does not stop a running attempt or notify the subscribed
// handlers.
void QVNakamaSessionApi::Invalidate() {
  Record(std::string("[Nakama] invalidate session.  (session is ") + (m_session ? "not null" : "null") + ")");
  m_session.reset();
  m_account.reset();
  if (platform::Preferences* preferences = Preferences()) {
    preferences->DeleteKey(KEY_SESSION_AUTH_TOKEN);
    if (!preferences->Save()) ErrorReporting::RecordException("SessionTokenNotDeleted", "The preferences could not be saved");
  }
}

}  // namespace ashvale
