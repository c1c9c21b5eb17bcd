/*
 * Turns calls on a Nakama game server into HTTP requests, and their answers into typed results. A
 * public call checks the ids that go into its path and the token it needs, builds path, query and
 * JSON body, and passes them to Send, directly or through Authenticate, SendForNothing or
 * RpcWithRetry. Send checks the server settings, starts the request and polls it from the main
 * thread, so a main thread dispatcher must be running first. The finished answer goes through Take
 * to a reader from GameServerAnswers. Signing in yields a Session that the client does not store:
 * the caller hands it to each later call. Bad arguments and refusals come back as failed tasks.
 */
#include "platform/nakama/NakamaClient.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>
#include <utility>

#include "platform/async/MainThread.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/TaskExceptions.h"
#include "platform/engine/EngineTime.h"
#include "platform/engine/TextNesting.h"
#include "platform/nakama/GameServerAnswers.h"
#include "platform/web/WebRequest.h"

namespace platform::nakama {
namespace {

using Json = nlohmann::json;

// Takes three bytes at a time as one 24-bit number and cuts it into four 6-bit indexes. Send's
// callers use it for the Basic credentials: "key:" gives "a2V5Og==", where "key" fills the first
// group and the lone ":" needs two '=' of padding.
std::string Base64(std::string_view text) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // The exact output length, rounded up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8
  // characters.
  out.reserve((text.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Written as i + 2 < size, because size - 2 would wrap around for a text shorter than two bytes.
  for (; i + 2 < text.size(); i += 3) {
    // The cast to uint8 comes first: where char is signed, a byte from 0x80 up would otherwise
    // widen to a negative number and set the bits of its neighbours.
    const std::uint32_t n = (std::uint32_t(std::uint8_t(text[i])) << 16) |
                            (std::uint32_t(std::uint8_t(text[i + 1])) << 8) | std::uint8_t(text[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  // One or two bytes are left over. One byte fills two characters and takes "=="; two bytes fill
  // three and take "=".
  if (i < text.size()) {
    std::uint32_t n = std::uint32_t(std::uint8_t(text[i])) << 16;
    if (i + 1 < text.size()) n |= std::uint32_t(std::uint8_t(text[i + 1])) << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < text.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Letters, digits, '-', '.' and '_' only, from 1 to maxLength characters.
bool IsPlainName(std::string_view text, std::size_t maxLength) {
  // Lengths count bytes. The character ranges are spelled out so that the result does not depend
  // on the C locale, and a byte outside ASCII fails.
  if (text.empty() || text.size() > maxLength) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_';
  });
}

// A host name or address literal: no scheme, path, credentials, port or white space.
bool IsValidHost(std::string_view host) {
  // Since ':' is not a plain character, an IPv6 literal is refused too, and a host cannot bring a
  // port of its own into BaseUrl.
  return IsPlainName(host, 253);
}

// The id is put into the path unencoded, so the RPC calls check it before they build the path. A
// '/', '?' or '%' fails here.
bool IsValidRpcId(std::string_view id) {
  return IsPlainName(id, 128);
}

// A user or group id that goes into a path.
// "." and ".." would name another path than the id's own.
bool IsValidPathId(std::string_view id) {
  // Both dot names pass IsPlainName, as '.' is a plain character, so they need their own test.
  return IsPlainName(id, 128) && id != "." && id != "..";
}

// Percent-encodes everything but the unreserved characters.
std::string UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // Works byte by byte, so a UTF-8 character becomes several escapes: "é" gives "%C3%A9". A '%'
    // in the input is escaped as well, so text that is already encoded gets encoded twice: "%41"
    // becomes "%2541".
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += c;
    } else {
      // The unsigned value keeps both shifts in the range 0 to 15; a negative char would index
      // outside kHex.
      const auto u = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

// A query built parameter by parameter: "?a=1&ids=x&ids=y", or empty.
class Query {
 public:
  // The name goes in as it is and must need no encoding; the callers pass fixed words. The value
  // may hold any bytes, which is why ids and cursors in a query are not checked the way path ids
  // are.
  Query& Add(std::string_view name, std::string_view value) {
    m_text += m_text.empty() ? '?' : '&';
    m_text += name;
    m_text += '=';
    m_text += UrlEncode(value);
    return *this;
  }
  // Repeats the name once per value, in order and with duplicates kept. An empty list adds
  // nothing, so the parameter is then missing from the query rather than empty.
  Query& AddAll(std::string_view name, const std::vector<std::string>& values) {
    for (const std::string& value : values) Add(name, value);
    return *this;
  }
  const std::string& Text() const { return m_text; }

 private:
  std::string m_text;
};

// The friends a friend call names: by id and by user name.
std::string FriendsQuery(const std::vector<std::string>& ids, const std::vector<std::string>& usernames) {
  Query query;
  query.AddAll("ids", ids).AddAll("usernames", usernames);
  return query.Text();
}

// The answer of a finished call; a failed call rethrows its own exception (not an aggregate).
template <class A>
const A& Take(const Task<A>& task) {
  // A continuation also runs when its call failed, so each one has to go through here before it
  // reads the answer. The rethrown exception then fails the continuation's own task, with its type
  // intact for the caller to catch. The reference points into the task, which must stay alive
  // while it is used; the continuations hold the task by value for that.
  if (task.IsFaulted()) std::rethrow_exception(task.Exceptions().front());
  return task.Result();
}

// Reports a failed check through the task, so that callers have one way to handle errors and need
// no try around the call itself. The code 0 says that there was no HTTP status.
template <class T>
Task<T> Failed(const std::string& message) {
  return Task<T>::FromException(std::make_exception_ptr(NakamaException(message, 0)));
}

// Starts from an explicit object because a default Json is null: with no vars the body must hold
// "vars": {} and not "vars": null.
Json VarsObject(const std::map<std::string, std::string>& vars) {
  Json object = Json::object();
  for (const auto& [key, value] : vars) object[key] = value;
  return object;
}

}  // namespace

// Stores the settings unchecked. Send checks them on each call, so a wrong scheme, host or port
// shows as a failed task and not as a throwing constructor.
Client::Client(std::string serverKey, std::string scheme, std::string host, int port)
    : m_serverKey(std::move(serverKey)), m_scheme(std::move(scheme)), m_host(std::move(host)), m_port(port) {}

// Joins the parts without checks of its own; Send calls it after the scheme, host and port have
// passed.
std::string Client::BaseUrl() const {
  return m_scheme + "://" + m_host + ":" + std::to_string(m_port);
}

// Decides whether plain http is allowed, from the spelling alone and without a name lookup. It
// accepts "localhost" in lower case and a full dotted address that begins with 127. A short form
// such as "127.1" has two parts and is refused, and so is a name that merely starts with "127.".
bool Client::IsLoopbackHost(const std::string& host) {
  if (host == "localhost") return true;
  if (!host.starts_with("127.")) return false;
  int parts = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= host.size(); ++i) {
    // The loop runs one step past the last character so that the final part is tested like the
    // others. A trailing dot leaves an empty last part, which fails.
    if (i == host.size() || host[i] == '.') {
      const std::string_view part = std::string_view(host).substr(start, i - start);
      // The limit of three digits also keeps std::stoi below from overflowing, and the digit test
      // keeps it from throwing.
      if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), ::isdigit)) return false;
      if (std::stoi(std::string(part)) > 255) return false;
      // Counts dots, starting from one part: three dots give the four parts asked for at the end.
      if (i < host.size()) ++parts;
      start = i + 1;
    }
  }
  return parts == 4;
}

// The one way out to the server. It fails at once if a setting is wrong or the call is already
// canceled; otherwise the task ends when Poll sees the request done or the canceller set. A null
// body sends neither data nor a Content-Type, while a pointer to an empty string sends the
// Content-Type with zero bytes.
Task<Client::Answer> Client::Send(const std::string& what, const std::string& method, const std::string& pathAndQuery,
                                  const std::string& authorization, const std::string* body,
                                  CancellationToken canceller) const {
  if (m_scheme != "http" && m_scheme != "https") return Failed<Answer>("Nakama " + what + ": unsupported scheme");
  if (!IsValidHost(m_host)) return Failed<Answer>("Nakama " + what + ": invalid server host");
  // The Authorization header carries the server key or a session token, and plain http would send
  // it readable over the network. The scheme test above leaves just http and https, so https
  // passes for any valid host.
  if (m_scheme == "http" && !IsLoopbackHost(m_host))
    return Failed<Answer>("Nakama " + what + ": plain http is refused for a host that is not this machine");
  if (m_port <= 0 || m_port > 65535) return Failed<Answer>("Nakama " + what + ": invalid server port");
  // Without a dispatcher nothing would run Poll, and the returned task would never finish.
  if (!HasMainThreadDispatcher()) return Failed<Answer>("Nakama " + what + ": no engine is running to poll the call");
  // Cancellation has its own exception type, so that a caller can tell it from a failed call.
  // Tested before the request is made, so nothing is sent.
  if (canceller.IsCancellationRequested())
    return Task<Answer>::FromException(
        std::make_exception_ptr(OperationCanceledException("Nakama " + what + ": canceled")));

  // Shared, because each frame's copy of Poll has to watch the same request, and it must outlive
  // this function.
  auto request = std::make_shared<WebRequest>(BaseUrl() + pathAndQuery, method);
  try {
    request->SetRequestHeader("Authorization", authorization);
    request->SetRequestHeader("Accept", "application/json");
    if (body) {
      request->SetRequestHeader("Content-Type", "application/json");
      request->SetUploadData(std::span(reinterpret_cast<const std::uint8_t*>(body->data()), body->size()));
    }
  } catch (const std::invalid_argument&) {
    // The message leaves out the rejected value, since it is a credential and messages may end up
    // in logs.
    return Failed<Answer>("Nakama " + what + ": the credentials cannot be sent in a header");
  }
  // Both limits are set before the request starts. The time limit also bounds the polling, and the
  // size limit bounds the text that the readers are given.
  request->SetTimeout(kTimeoutSeconds);
  request->SetMaxDownloadBytes(kMaxAnswerBytes);
  request->SendWebRequest();

  TaskCompletionSource<Answer> source;
  // Polls the request once per frame on the main thread until it is done.
  struct Poll {
    std::shared_ptr<WebRequest> request;
    // Copies of Poll are posted from frame to frame, so this relies on copies of a source
    // completing the same task. It is mutable because operator() is const and still has to
    // complete it.
    mutable TaskCompletionSource<Answer> source;
    std::string what;
    CancellationToken canceller;
    void operator()() const {
      // Comes before the isDone test, so a cancellation wins even over an answer that has already
      // arrived. The abort stops the transfer, and as Poll does not post itself again, nothing
      // touches the source afterwards.
      if (canceller.IsCancellationRequested()) {
        request->Abort();
        source.TrySetException(std::make_exception_ptr(OperationCanceledException("Nakama " + what + ": canceled")));
        return;
      }
      if (!request->isDone()) {
        // Posts a copy for a later turn instead of waiting, so the main thread is never blocked.
        PostToMainThread(*this);
        return;
      }
      // A network error means that no HTTP status exists, so it is tested before the status and
      // gets the code 0, which RpcWithRetry counts as worth another try.
      if (request->isNetworkError()) {
        source.TrySetException(std::make_exception_ptr(
            NakamaException("Nakama " + what + " failed: no answer (" + request->error() + ")", 0)));
      } else if (request->isHttpError()) {
        source.TrySetException(
            std::make_exception_ptr(ReadRefusal(what, request->responseCode(), request->downloadText())));
      } else {
        source.TrySetResult(Answer{request->responseCode(), request->downloadText()});
      }
    }
  };
  // Poll gets its own copies, because what and canceller belong to this call and are gone by the
  // time it runs.
  PostToMainThread(Poll{request, source, what, canceller});
  return source.GetTask();
}

// Shared by the three sign-ins. The kind becomes part of the path and of the messages unencoded,
// so it must be a fixed word. The facebook kind sends its credential as "token" and adds the
// "sync" parameter; the others send it as "id" and ignore importFriends.
Task<Session> Client::Authenticate(const std::string& kind, const std::string& id,
                                   const std::optional<std::string>& username, bool create,
                                   const std::map<std::string, std::string>& vars, bool importFriends) const {
  Query query;
  query.Add("create", create ? "true" : "false");
  if (username) query.Add("username", *username);
  const bool facebook = kind == "facebook";
  if (facebook) query.Add("sync", importFriends ? "true" : "false");
  const std::string body = DumpJson(Json{{facebook ? "token" : "id", id}, {"vars", VarsObject(vars)}});
  const std::string what = kind + " authentication";
  // There is no session yet, so the server key identifies the client: Basic credentials with the
  // key as user name and an empty password, hence the trailing colon.
  return Send(what, "POST", "/v2/account/authenticate/" + kind + query.Text(), "Basic " + Base64(m_serverKey + ":"),
              &body)
      .ContinueWith([what](Task<Answer> answer) {
        const Answer& result = Take(answer);
        return ReadAuthenticationAnswer(what, result.body, result.status);
      });
}

// Trades the refresh token for a new session. Like the sign-ins it uses the server key, so it also
// works when the access token has expired.
Task<Session> Client::SessionRefreshAsync(const Session& session, const std::map<std::string, std::string>& vars) const {
  if (session.RefreshToken.empty()) return Failed<Session>("Nakama session refresh: the session has no refresh token");
  const std::string body = DumpJson(Json{{"token", session.RefreshToken}, {"vars", VarsObject(vars)}});
  const std::string what = "session refresh";
  // Copied into the continuation because the session is a reference that may be gone when the
  // answer arrives. The reader falls back to this token if the server sends no new one.
  const std::string previousRefresh = session.RefreshToken;
  return Send(what, "POST", "/v2/account/session/refresh", "Basic " + Base64(m_serverKey + ":"), &body)
      .ContinueWith([what, previousRefresh](Task<Answer> answer) {
        const Answer& result = Take(answer);
        return ReadRefreshAnswer(what, result.body, result.status, previousRefresh);
      });
}

Task<Session> Client::AuthenticateDeviceAsync(const std::string& deviceId, const std::optional<std::string>& username,
                                              bool create, const std::map<std::string, std::string>& vars) const {
  return Authenticate("device", deviceId, username, create, vars);
}

Task<Session> Client::AuthenticateCustomAsync(const std::string& customId, const std::optional<std::string>& username,
                                              bool create, const std::map<std::string, std::string>& vars) const {
  return Authenticate("custom", customId, username, create, vars);
}

Task<Session> Client::AuthenticateFacebookAsync(const std::string& accessToken,
                                                const std::optional<std::string>& username, bool create,
                                                bool importFriends,
                                                const std::map<std::string, std::string>& vars) const {
  return Authenticate("facebook", accessToken, username, create, vars, importFriends);
}

// For calls whose answer body carries nothing the caller needs. It does the token test for them,
// so they check just their path ids.
Task<void> Client::SendForNothing(const std::string& what, const std::string& method, const std::string& pathAndQuery,
                                  const Session& session, const std::string* body) const {
  if (session.AuthToken.empty()) return Failed<void>("Nakama " + what + ": the session is not authenticated");
  // Take is still needed although its result is dropped: without it a refused call would look like
  // a success.
  return Send(what, method, pathAndQuery, "Bearer " + session.AuthToken, body).ContinueWith([](Task<Answer> answer) {
    (void)Take(answer);
  });
}

Task<Account> Client::GetAccountAsync(const Session& session) const {
  if (session.AuthToken.empty()) return Failed<Account>("Nakama account: the session is not authenticated");
  return Send("account", "GET", "/v2/account", "Bearer " + session.AuthToken, nullptr)
      .ContinueWith([](Task<Answer> answer) {
        const Answer& result = Take(answer);
        return ReadAccountAnswer(result.body, result.status);
      });
}

Task<void> Client::LinkCustomAsync(const Session& session, const std::string& customId) const {
  // A braced list of one pair, with text as its first member, becomes the object {"id": ...} and
  // not an array.
  const std::string body = DumpJson(Json{{"id", customId}});
  return SendForNothing("custom link", "POST", "/v2/account/link/custom", session, &body);
}

Task<void> Client::LinkFacebookAsync(const Session& session, const std::string& accessToken,
                                     std::optional<bool> importFriends) const {
  Query query;
  // Three cases: true and false are sent as given, while an unset value leaves the parameter out
  // and the choice to the server.
  if (importFriends) query.Add("sync", *importFriends ? "true" : "false");
  const std::string body = DumpJson(Json{{"token", accessToken}});
  return SendForNothing("Facebook link", "POST", "/v2/account/link/facebook" + query.Text(), session, &body);
}

Task<RpcResult> Client::RpcAsync(const Session& session, const std::string& id, const std::string& payload) const {
  if (!IsValidRpcId(id)) return Failed<RpcResult>("Nakama rpc: invalid function id");
  if (session.AuthToken.empty()) return Failed<RpcResult>("Nakama rpc " + id + ": the session is not authenticated");
  // The gateway takes the function's input as one JSON string.
  const std::string body = DumpJson(Json(payload));
  return Send("rpc " + id, "POST", "/v2/rpc/" + id, "Bearer " + session.AuthToken, &body)
      .ContinueWith([id](Task<Answer> answer) {
        const Answer& result = Take(answer);
        return ReadRpcAnswer(id, result.body, result.status);
      });
}

Task<RpcResult> Client::RpcAsync(const Session& session, const std::string& id, const std::string& payload, Retry retry,
                                 CancellationToken canceller) const {
  if (!IsValidRpcId(id)) return Failed<RpcResult>("Nakama rpc: invalid function id");
  if (session.AuthToken.empty()) return Failed<RpcResult>("Nakama rpc " + id + ": the session is not authenticated");
  // The checks above run here, so a bad id or a missing token is not retried. A null retry falls
  // back to m_globalRetry, which may be null as well; then there is one attempt.
  return RpcWithRetry(this, session, id, payload, retry ? std::move(retry) : m_globalRetry, std::move(canceller));
}

// A static coroutine that takes its arguments by value, since references from the caller could
// dangle after the first co_await. The client stays a raw pointer, so it must outlive the returned
// task. A retry can make the server run the function twice, when the first run worked but its
// answer was lost, so retried functions have to bear that.
Task<RpcResult> Client::RpcWithRetry(const Client* client, Session session, std::string id, std::string payload,
                                     Retry retry, CancellationToken canceller) {
  // At least one attempt, even for a maxAttempts of 0 or less. A null retry also gives 1, so the
  // first failure is rethrown and the retry->baseDelay below is not reached with null.
  const int attempts = std::max(1, retry ? retry->maxAttempts : 1);
  const std::string body = DumpJson(Json(payload));
  for (int attempt = 1;; ++attempt) {
    try {
      const Answer result =
          co_await client->Send("rpc " + id, "POST", "/v2/rpc/" + id, "Bearer " + session.AuthToken, &body, canceller);
      co_return ReadRpcAnswer(id, result.body, result.status);
    } catch (const NakamaException& error) {
      // No answer, or the server failing: worth another try; a refusal is final.
      if (attempt >= attempts || (error.StatusCode() != 0 && error.StatusCode() < 500)) throw;
    }
    // The back-off counts the game's clock: a fixed-step run waits the same game time.
    co_await WaitEngineRealtime(retry->baseDelay * (1 << std::min(attempt - 1, 16)), canceller,
                                "Nakama retry: canceled");
  }
}

Task<RpcResult> Client::RpcAsync(const Session& session, const std::string& id) const {
  if (!IsValidRpcId(id)) return Failed<RpcResult>("Nakama rpc: invalid function id");
  if (session.AuthToken.empty()) return Failed<RpcResult>("Nakama rpc " + id + ": the session is not authenticated");
  // An empty body, which differs from calling with the payload "": that one sends the two quote
  // characters of an empty JSON string.
  const std::string body;
  return Send("rpc " + id, "POST", "/v2/rpc/" + id, "Bearer " + session.AuthToken, &body)
      .ContinueWith([id](Task<Answer> answer) {
        const Answer& result = Take(answer);
        return ReadRpcAnswer(id, result.body, result.status);
      });
}

Task<FriendList> Client::ListFriendsAsync(const Session& session, std::optional<FriendState> state,
                                          std::optional<std::int32_t> limit, const std::string& cursor) const {
  if (session.AuthToken.empty()) return Failed<FriendList>("Nakama friends: the session is not authenticated");
  Query query;
  if (limit) query.Add("limit", std::to_string(*limit));
  // The state goes out as the enum's number, so the values of FriendState are part of the protocol
  // and must not be renumbered. An unset state does not filter, and an empty cursor asks for the
  // first page.
  if (state) query.Add("state", std::to_string(static_cast<std::int32_t>(*state)));
  if (!cursor.empty()) query.Add("cursor", cursor);
  return Send("friends", "GET", "/v2/friend" + query.Text(), "Bearer " + session.AuthToken, nullptr)
      .ContinueWith([](Task<Answer> answer) {
        const Answer& result = Take(answer);
        return ReadFriendListAnswer(result.body, result.status);
      });
}

Task<void> Client::AddFriendsAsync(const Session& session, const std::vector<std::string>& ids,
                                   const std::vector<std::string>& usernames) const {
  // A POST with an empty body rather than none: the pointer is not null, so Send still sets the
  // JSON Content-Type. The friends themselves are named in the query.
  const std::string body;
  return SendForNothing("friend add", "POST", "/v2/friend" + FriendsQuery(ids, usernames), session, &body);
}

Task<void> Client::DeleteFriendsAsync(const Session& session, const std::vector<std::string>& ids,
                                      const std::vector<std::string>& usernames) const {
  return SendForNothing("friend delete", "DELETE", "/v2/friend" + FriendsQuery(ids, usernames), session, nullptr);
}

Task<void> Client::BlockFriendsAsync(const Session& session, const std::vector<std::string>& ids,
                                     const std::vector<std::string>& usernames) const {
  const std::string body;
  return SendForNothing("friend block", "POST", "/v2/friend/block" + FriendsQuery(ids, usernames), session, &body);
}

Task<Users> Client::GetUsersAsync(const Session& session, const std::vector<std::string>& ids,
                                  const std::vector<std::string>& usernames,
                                  const std::vector<std::string>& facebookIds) const {
  if (session.AuthToken.empty()) return Failed<Users>("Nakama users: the session is not authenticated");
  Query query;
  // The three lists are sent together in one request. With all of them empty the request still
  // goes out, without a query.
  query.AddAll("ids", ids).AddAll("usernames", usernames).AddAll("facebook_ids", facebookIds);
  return Send("users", "GET", "/v2/user" + query.Text(), "Bearer " + session.AuthToken, nullptr)
      .ContinueWith([](Task<Answer> answer) {
        const Answer& result = Take(answer);
        return ReadUsersAnswer(result.body, result.status);
      });
}

Task<NotificationList> Client::ListNotificationsAsync(const Session& session, std::optional<std::int32_t> limit,
                                                      const std::string& cacheableCursor) const {
  if (session.AuthToken.empty())
    return Failed<NotificationList>("Nakama notifications: the session is not authenticated");
  Query query;
  if (limit) query.Add("limit", std::to_string(*limit));
  // This cursor is the one to keep between runs and goes under its own parameter name, not
  // "cursor" as in the other lists.
  if (!cacheableCursor.empty()) query.Add("cacheable_cursor", cacheableCursor);
  return Send("notifications", "GET", "/v2/notification" + query.Text(), "Bearer " + session.AuthToken, nullptr)
      .ContinueWith([](Task<Answer> answer) {
        const Answer& result = Take(answer);
        return ReadNotificationListAnswer(result.body, result.status);
      });
}

Task<void> Client::DeleteNotificationsAsync(const Session& session, const std::vector<std::string>& ids) const {
  Query query;
  query.AddAll("ids", ids);
  return SendForNothing("notification delete", "DELETE", "/v2/notification" + query.Text(), session, nullptr);
}

Task<UserGroupList> Client::ListUserGroupsAsync(const Session& session, const std::string& userId,
                                                std::optional<std::int32_t> state, std::optional<std::int32_t> limit,
                                                const std::string& cursor) const {
  // Tested before the path is built, as the id is inserted unencoded: a '/' or '?' in it would
  // address another endpoint.
  if (!IsValidPathId(userId)) return Failed<UserGroupList>("Nakama user groups: invalid user id");
  if (session.AuthToken.empty()) return Failed<UserGroupList>("Nakama user groups: the session is not authenticated");
  Query query;
  if (limit) query.Add("limit", std::to_string(*limit));
  if (state) query.Add("state", std::to_string(*state));
  if (!cursor.empty()) query.Add("cursor", cursor);
  return Send("user groups", "GET", "/v2/user/" + userId + "/group" + query.Text(), "Bearer " + session.AuthToken,
              nullptr)
      .ContinueWith([](Task<Answer> answer) {
        const Answer& result = Take(answer);
        return ReadUserGroupListAnswer(result.body, result.status);
      });
}

Task<void> Client::JoinGroupAsync(const Session& session, const std::string& groupId) const {
  if (!IsValidPathId(groupId)) return Failed<void>("Nakama group join: invalid group id");
  const std::string body;
  return SendForNothing("group join", "POST", "/v2/group/" + groupId + "/join", session, &body);
}

Task<void> Client::LeaveGroupAsync(const Session& session, const std::string& groupId) const {
  if (!IsValidPathId(groupId)) return Failed<void>("Nakama group leave: invalid group id");
  const std::string body;
  return SendForNothing("group leave", "POST", "/v2/group/" + groupId + "/leave", session, &body);
}

Task<void> Client::DeleteGroupAsync(const Session& session, const std::string& groupId) const {
  if (!IsValidPathId(groupId)) return Failed<void>("Nakama group delete: invalid group id");
  return SendForNothing("group delete", "DELETE", "/v2/group/" + groupId, session, nullptr);
}

Task<void> Client::KickGroupUsersAsync(const Session& session, const std::string& groupId,
                                       const std::vector<std::string>& userIds) const {
  if (!IsValidPathId(groupId)) return Failed<void>("Nakama group kick: invalid group id");
  Query query;
  // The group is named in the path, but the users go into the query, where encoding makes a check
  // of their characters unnecessary.
  query.AddAll("user_ids", userIds);
  const std::string body;
  return SendForNothing("group kick", "POST", "/v2/group/" + groupId + "/kick" + query.Text(), session, &body);
}

Task<GroupUserList> Client::ListGroupUsersAsync(const Session& session, const std::string& groupId,
                                                std::optional<std::int32_t> state, std::optional<std::int32_t> limit,
                                                const std::string& cursor) const {
  if (!IsValidPathId(groupId)) return Failed<GroupUserList>("Nakama group users: invalid group id");
  if (session.AuthToken.empty()) return Failed<GroupUserList>("Nakama group users: the session is not authenticated");
  Query query;
  if (limit) query.Add("limit", std::to_string(*limit));
  if (state) query.Add("state", std::to_string(*state));
  if (!cursor.empty()) query.Add("cursor", cursor);
  return Send("group users", "GET", "/v2/group/" + groupId + "/user" + query.Text(), "Bearer " + session.AuthToken,
              nullptr)
      .ContinueWith([](Task<Answer> answer) {
        const Answer& result = Take(answer);
        return ReadGroupUserListAnswer(result.body, result.status);
      });
}

Task<ChannelMessageList> Client::ListChannelMessagesAsync(const Session& session, const std::string& channelId,
                                                         std::optional<std::int32_t> limit, bool forward,
                                                         const std::string& cursor) const {
  if (!IsValidPathId(channelId)) return Failed<ChannelMessageList>("Nakama channel messages: invalid channel id");
  if (session.AuthToken.empty())
    return Failed<ChannelMessageList>("Nakama channel messages: the session is not authenticated");
  Query query;
  if (limit) query.Add("limit", std::to_string(*limit));
  // Sent in both cases, so the order of the messages does not hang on a server default.
  query.Add("forward", forward ? "true" : "false");
  if (!cursor.empty()) query.Add("cursor", cursor);
  return Send("channel messages", "GET", "/v2/channel/" + channelId + query.Text(), "Bearer " + session.AuthToken,
              nullptr)
      .ContinueWith([](Task<Answer> answer) {
        const Answer& result = Take(answer);
        return ReadChannelMessageListAnswer(result.body, result.status);
      });
}

Task<TournamentList> Client::ListTournamentsAsync(const Session& session, std::int32_t categoryStart,
                                                  std::int32_t categoryEnd, std::int64_t startTime,
                                                  std::int64_t endTime, std::optional<std::int32_t> limit,
                                                  const std::string& cursor) const {
  if (session.AuthToken.empty()) return Failed<TournamentList>("Nakama tournaments: the session is not authenticated");
  Query query;
  // Both ranges are plain numbers and not optional, so they are sent even when they are 0; limit
  // and cursor are left out when unset.
  query.Add("category_start", std::to_string(categoryStart)).Add("category_end", std::to_string(categoryEnd));
  query.Add("start_time", std::to_string(startTime)).Add("end_time", std::to_string(endTime));
  if (limit) query.Add("limit", std::to_string(*limit));
  if (!cursor.empty()) query.Add("cursor", cursor);
  return Send("tournaments", "GET", "/v2/tournament" + query.Text(), "Bearer " + session.AuthToken, nullptr)
      .ContinueWith([](Task<Answer> answer) {
        const Answer& result = Take(answer);
        return ReadTournamentListAnswer(result.body, result.status);
      });
}

Task<TournamentRecordList> Client::ListTournamentRecordsAsync(const Session& session, const std::string& tournamentId,
                                                              const std::vector<std::string>& ownerIds,
                                                              std::optional<std::int32_t> limit,
                                                              const std::string& cursor) const {
  if (!IsValidPathId(tournamentId)) return Failed<TournamentRecordList>("Nakama tournament records: invalid tournament id");
  if (session.AuthToken.empty())
    return Failed<TournamentRecordList>("Nakama tournament records: the session is not authenticated");
  Query query;
  // Each owner adds one more "owner_ids" parameter; the reader returns their records apart from
  // the page, as the answer's "owner_records".
  query.AddAll("owner_ids", ownerIds);
  if (limit) query.Add("limit", std::to_string(*limit));
  if (!cursor.empty()) query.Add("cursor", cursor);
  return Send("tournament records", "GET", "/v2/tournament/" + tournamentId + query.Text(),
              "Bearer " + session.AuthToken, nullptr)
      .ContinueWith([](Task<Answer> answer) {
        const Answer& result = Take(answer);
        return ReadTournamentRecordListAnswer(result.body, result.status);
      });
}

Task<TournamentRecordList> Client::ListTournamentRecordsAroundOwnerAsync(const Session& session,
                                                                         const std::string& tournamentId,
                                                                         const std::string& ownerId,
                                                                         std::optional<std::int32_t> limit) const {
  // Both ids become path segments here, so both need the check, unlike the owner ids of
  // ListTournamentRecordsAsync, which go into the query.
  if (!IsValidPathId(tournamentId) || !IsValidPathId(ownerId))
    return Failed<TournamentRecordList>("Nakama tournament records: invalid tournament or owner id");
  if (session.AuthToken.empty())
    return Failed<TournamentRecordList>("Nakama tournament records: the session is not authenticated");
  Query query;
  if (limit) query.Add("limit", std::to_string(*limit));
  return Send("tournament records", "GET", "/v2/tournament/" + tournamentId + "/owner/" + ownerId + query.Text(),
              "Bearer " + session.AuthToken, nullptr)
      .ContinueWith([](Task<Answer> answer) {
        const Answer& result = Take(answer);
        return ReadTournamentRecordListAnswer(result.body, result.status);
      });
}

Task<LeaderboardRecord> Client::WriteTournamentRecordAsync(const Session& session, const std::string& tournamentId,
                                                           std::int64_t score, std::int64_t subscore,
                                                           const std::string& metadata) const {
  if (!IsValidPathId(tournamentId)) return Failed<LeaderboardRecord>("Nakama tournament write: invalid tournament id");
  if (session.AuthToken.empty())
    return Failed<LeaderboardRecord>("Nakama tournament write: the session is not authenticated");
  // The scores travel as decimal text, because many JSON parsers read numbers as doubles, which
  // are exact only up to 2^53: 9007199254740993 would arrive as 9007199254740992.
  Json record{{"score", std::to_string(score)}, {"subscore", std::to_string(subscore)}};
  // Metadata is sent as a string holding the caller's text and not as a nested object. When empty
  // it is left out altogether.
  if (!metadata.empty()) record["metadata"] = metadata;
  const std::string body = DumpJson(record);
  return Send("tournament write", "POST", "/v2/tournament/" + tournamentId, "Bearer " + session.AuthToken, &body)
      .ContinueWith([](Task<Answer> answer) {
        const Answer& result = Take(answer);
        return ReadLeaderboardRecordAnswer(result.body, result.status);
      });
}

}  // namespace platform::nakama
