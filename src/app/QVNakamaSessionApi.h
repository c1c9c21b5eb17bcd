#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "app/EventHandlerList.h"
#include "app/RpcResponse.h"
#include "core/CallUnderWay.h"
#include "platform/async/Task.h"
#include "platform/engine/TextNesting.h"
#include "platform/nakama/NakamaClient.h"
#include "platform/nakama/NakamaSession.h"
#include "platform/nakama/NakamaTypes.h"

namespace ashvale {

// The one game-server client and session of the process, for one server profile: the session is
// restored from the stored token or made by device authentication, the account is fetched and the
// in-house user id registered, and every game function goes through SendRpcAsync. Main thread only.
class QVNakamaSessionApi : public std::enable_shared_from_this<QVNakamaSessionApi> {
 public:
  // Where and how to reach the game server.
  struct ServerProfile {
    std::string serverKey;
    std::string host;
    int port = 443;
    bool isSecure = true;
  };

  enum class LinkResult : std::int32_t { NotAuthenticated = 0, NotConnected = 1, LinkInUse = 2, Success = 3, Unknown = 4 };

  using SessionHandler = platform::Delegate<void(QVNakamaSessionApi& sessionApi)>;
  using AuthenticateHandler = SessionHandler;
  // Where recorded lines go (the crash reporter's log by default).
  using RecordSink = std::function<void(const std::string& line)>;

  static constexpr const char* KEY_SESSION_AUTH_TOKEN = "__nakama_session_token";

  // The profile of a server URL, "http://127.0.0.1:7350" or "https://host[:port]" (ports 80 and 443
  // by default), its server key empty. None, with the reason, for anything else: other schemes,
  // user info, a path, query or fragment, a bad port, and plain http to a host that is not this
  // machine.
  static std::optional<ServerProfile> ParseServerUrl(std::string_view url, std::string* problem = nullptr);

  explicit QVNakamaSessionApi(ServerProfile profile);
  QVNakamaSessionApi(const QVNakamaSessionApi&) = delete;
  QVNakamaSessionApi& operator=(const QVNakamaSessionApi&) = delete;

  const ServerProfile& Profile() const { return m_profile; }
  const platform::nakama::Client& client() const { return m_client; }
  const std::optional<platform::nakama::Session>& session() const { return m_session; }
  void SetSession(std::optional<platform::nakama::Session> session) { m_session = std::move(session); }
  const std::optional<platform::nakama::Account>& account() const { return m_account; }
  void SetAccount(std::optional<platform::nakama::Account> account) { m_account = std::move(account); }

  // A session that is not expired, and an account.
  bool isAuthenticated() const;
  // The engine's UTC clock (the system's without an engine), in Unix seconds.
  double NowSeconds() const;

  // One sign-in attempt, shared by every caller while it runs.
  platform::Task<RpcResponseCode> Authenticate();
  static platform::Task<RpcResponseCode> AuthenticateSessionAsync(std::shared_ptr<QVNakamaSessionApi> sessionApi);
  // Whether a sign-in attempt of any session has not ended yet, until its coroutine is gone. An
  // attempt keeps its session alive: cut off mid-answer at exit, both would stay suspended for good.
  static bool HasAttemptUnderWay() { return s_attemptsUnderWay.load() > 0; }
  // An RPC is under way from its send to its answer: a program that stops in between leaves its
  // caller suspended for good, so the quitting host waits for it.
  static bool HasRpcUnderWay() { return s_rpcsUnderWay.load() > 0; }
  // Registers the in-house user id with the server; true when it answered status 1.
  platform::Task<bool> SetNimbrelId(std::string nimbrelId);
  platform::Task<bool> FetchAccount();
  platform::Task<LinkResult> LinkFacebook();
  platform::Task<bool> UnlinkFacebook();
  // Gives up the session: session and account to none, the stored token deleted.
  void Invalidate();
  // Renews the session through its refresh token (the new token stored); false when there is no
  // usable refresh token or the server refused it. The account stays.
  platform::Task<bool> RefreshSessionAsync();
  // After the server refused the session as unauthenticated: one refresh, else a new sign-in; the
  // result of that sign-in (Success after a refresh).
  platform::Task<RpcResponseCode> RenewAfterRefusalAsync();

  // The generic game-function call. Transport failures and refusals fail the task (the caller
  // picks its code); a reply is read by RpcResponseT<T>::Deserialize.
  template <class T>
  static platform::Task<RpcResponseT<T>> SendRpcAsync(std::shared_ptr<QVNakamaSessionApi> sessionApi,
                                                      std::string rpcName, nlohmann::json requestPayload) {
    return SendRpcJsonAsync<T>(std::move(sessionApi), std::move(rpcName), std::move(requestPayload),
                               NonEnvelopeReply::Success);
  }
  // The same with a payload whose members keep their order, and a chosen reading of a reply that is
  // no envelope.
  template <class T>
  static platform::Task<RpcResponseT<T>> SendRpcAsync(std::shared_ptr<QVNakamaSessionApi> sessionApi,
                                                      std::string rpcName, nlohmann::ordered_json requestPayload,
                                                      NonEnvelopeReply nonEnvelope) {
    return SendRpcJsonAsync<T>(std::move(sessionApi), std::move(rpcName), std::move(requestPayload), nonEnvelope);
  }

  static void Log(const std::string& message);

  void AddOnAuthenticate(const SessionHandler& handler) { m_onAuthenticate.Add(handler); }
  void RemoveOnAuthenticate(const SessionHandler& handler) { m_onAuthenticate.Remove(handler); }

  // Test seam: where recorded lines go; none restores the default.
  static void SetRecordSink(RecordSink sink);
  // Extra report keys of a payload that cannot be serialised: the den context ("group_id",
  // "group_member"), which the den service installs.
  static void SetRpcErrorKeys(std::function<ErrorKeys()> keys);

 private:
  template <class T, class Json>
  static platform::Task<RpcResponseT<T>> SendRpcJsonAsync(std::shared_ptr<QVNakamaSessionApi> sessionApi,
                                                          std::string rpcName, Json requestPayload,
                                                          NonEnvelopeReply nonEnvelope);
  platform::Task<RpcResponseCode> AttemptAsync(std::shared_ptr<QVNakamaSessionApi> keep);
  static inline std::atomic<int> s_attemptsUnderWay{0};
  static inline std::atomic<int> s_rpcsUnderWay{0};
  // The registration without its own sign-in: within an attempt, waiting for a sign-in would wait
  // for the attempt itself.
  platform::Task<bool> RegisterNimbrelId(std::string nimbrelId);
  static void Record(const std::string& line);
  static void ReportPayloadFailure(const std::string& rpcName, const std::exception& error);
  std::shared_ptr<QVNakamaSessionApi> Keep();

  ServerProfile m_profile;
  platform::nakama::Client m_client;
  std::optional<platform::nakama::Session> m_session;
  std::optional<platform::nakama::Account> m_account;
  std::optional<platform::Task<RpcResponseCode>> _authTask;
  EventHandlerList<QVNakamaSessionApi&> m_onAuthenticate;
};

template <class T, class Json>
platform::Task<RpcResponseT<T>> QVNakamaSessionApi::SendRpcJsonAsync(std::shared_ptr<QVNakamaSessionApi> sessionApi,
                                                                      std::string rpcName, Json requestPayload,
                                                                      NonEnvelopeReply nonEnvelope) {
  const CallUnderWay underWay(s_rpcsUnderWay);
  if (!sessionApi) co_return RpcResponseT<T>::EmptyResponse(RpcResponseCode::InvalidSession);
  if (!sessionApi->isAuthenticated()) {
    const RpcResponseCode result = co_await sessionApi->Authenticate();
    if (result != RpcResponseCode::Success) co_return RpcResponseT<T>::EmptyResponse(result);
  }
  std::string text;
  try {
    text = requestPayload.dump();  // strict: a text that is not UTF-8 cannot be sent
  } catch (const std::exception& error) {
    ReportPayloadFailure(rpcName, error);
    co_return RpcResponseT<T>::EmptyResponse(RpcResponseCode::InvalidPayload);
  }
  // A session close to its expiry is refreshed before the call.
  if (sessionApi->session()->IsRefreshDue(sessionApi->NowSeconds())) (void)co_await sessionApi->RefreshSessionAsync();
  platform::nakama::RpcResult reply;
  bool unauthenticated = false;
  try {
    reply = co_await sessionApi->client().RpcAsync(*sessionApi->session(), rpcName, text);
  } catch (const platform::nakama::ApiError& error) {
    if (error.GrpcStatus() != 16 && error.HttpStatus() != 401) throw;
    unauthenticated = true;
  }
  // A session the server no longer takes is renewed once and the call made again; a second refusal
  // reaches the caller.
  if (unauthenticated) {
    const RpcResponseCode renewed = co_await sessionApi->RenewAfterRefusalAsync();
    if (renewed != RpcResponseCode::Success || !sessionApi->session())
      co_return RpcResponseT<T>::EmptyResponse(renewed == RpcResponseCode::Success ? RpcResponseCode::NotAuthenticated
                                                                                     : renewed);
    reply = co_await sessionApi->client().RpcAsync(*sessionApi->session(), rpcName, text);
  }
  co_return RpcResponseT<T>::Deserialize(reply.Payload, nonEnvelope);
}

}  // namespace ashvale
