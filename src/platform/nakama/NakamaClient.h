#pragma once

#include <cstddef>
#include <cstdint>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/nakama/ApiError.h"
#include "platform/nakama/NakamaSession.h"
#include "platform/nakama/NakamaTypes.h"

namespace platform::nakama {

// How a call is tried again after a transient failure (no answer, or an HTTP status of 500 or
// more): `maxAttempts` tries in all, the n-th retry after baseDelay * 2^(n-1). A refusal of the
// call itself (4xx) and a cancellation are never retried.
struct RetryConfiguration {
  int maxAttempts = 1;
  std::chrono::milliseconds baseDelay{500};
};
using Retry = std::shared_ptr<const RetryConfiguration>;

// The game-server client: the server's v2 HTTP API, JSON over HTTP(S).
//   POST   /v2/account/authenticate/device?create=&username=  basic auth with the server key; {"id", "vars"}
//   POST   /v2/account/authenticate/custom?create=&username=  basic auth with the server key; {"id", "vars"}
//   POST   /v2/account/authenticate/facebook?create=&username=&sync=  basic auth; {"token", "vars"}
//   POST   /v2/account/session/refresh                        basic auth; {"token": refresh token, "vars"}
//   GET    /v2/account                                        the account
//   POST   /v2/account/link/custom, /v2/account/link/facebook  {"id"}, {"token"}
//   POST   /v2/rpc/{id}                                       the payload text as a JSON string -> {"id", "payload"}
//   GET    /v2/friend?limit=&state=&cursor=                  POST / DELETE /v2/friend?ids=&usernames=
//   POST   /v2/friend/block?ids=&usernames=
//   GET    /v2/user?ids=&usernames=&facebook_ids=
//   GET    /v2/notification?limit=&cacheable_cursor=          DELETE /v2/notification?ids=
//   GET    /v2/user/{user}/group?limit=&state=&cursor=        the user's groups
//   POST   /v2/group/{group}/join, /v2/group/{group}/leave     DELETE /v2/group/{group}
//   POST   /v2/group/{group}/kick?user_ids=                    GET /v2/group/{group}/user?limit=&state=&cursor=
//   GET    /v2/tournament?category_start=&category_end=&start_time=&end_time=&limit=&cursor=
//   GET    /v2/tournament/{id}?owner_ids=&limit=&cursor=       the tournament's records
//   GET    /v2/tournament/{id}/owner/{owner}?limit=            the records around an owner
//   POST   /v2/tournament/{id}                                 {"score", "subscore", "metadata"} -> the record
// Later calls carry the session's token as a bearer token. A refusal ends the task with ApiError
// (HTTP status and gRPC status of the error body); no answer, a refused input or an unusable answer
// with NakamaException. Answers are capped in size and nesting. Plain http is allowed only to a
// loopback host. Every call is one web request polled once per frame on the main thread, and the
// returned task completes there; a call made while no engine runs fails at once.
class Client {
 public:
  // Seconds after which a call without an answer fails as a connection error.
  static constexpr int kTimeoutSeconds = 15;
  // The largest answer body read, and how deep its JSON may nest.
  static constexpr std::size_t kMaxAnswerBytes = 4 * 1024 * 1024;
  static constexpr std::size_t kMaxAnswerNesting = 64;

  // scheme "http" or "https". The server key authenticates the client to the server; it is sent,
  // never logged.
  Client(std::string serverKey, std::string scheme, std::string host, int port);

  const std::string& Scheme() const { return m_scheme; }
  const std::string& Host() const { return m_host; }
  int Port() const { return m_port; }
  // "scheme://host:port"
  std::string BaseUrl() const;

  // A session for the device id (or the custom id), creating the account when asked. The user id,
  // the user name and the expiry come from the token's claims.
  Task<Session> AuthenticateDeviceAsync(const std::string& deviceId, const std::optional<std::string>& username = {},
                                        bool create = true, const std::map<std::string, std::string>& vars = {}) const;
  Task<Session> AuthenticateCustomAsync(const std::string& customId, const std::optional<std::string>& username = {},
                                        bool create = true, const std::map<std::string, std::string>& vars = {}) const;

  // A session for a Facebook access token; importFriends asks the server to add the player's
  // Facebook friends.
  Task<Session> AuthenticateFacebookAsync(const std::string& accessToken, const std::optional<std::string>& username = {},
                                          bool create = true, bool importFriends = true,
                                          const std::map<std::string, std::string>& vars = {}) const;

  // A new session for the session's refresh token (basic auth with the server key), the vars
  // carried over; the answer's refresh token replaces the old one when it gives one. A refused
  // refresh (an expired or revoked refresh token) ends as ApiError; the caller signs in afresh.
  Task<Session> SessionRefreshAsync(const Session& session, const std::map<std::string, std::string>& vars = {}) const;

  Task<Account> GetAccountAsync(const Session& session) const;
  Task<void> LinkCustomAsync(const Session& session, const std::string& customId) const;
  Task<void> LinkFacebookAsync(const Session& session, const std::string& accessToken,
                               std::optional<bool> importFriends = {}) const;

  // Calls the server function `id` (letters, digits, '_', '-', '.'); the payload text is sent as
  // a JSON string. Without a payload the body is empty.
  Task<RpcResult> RpcAsync(const Session& session, const std::string& id, const std::string& payload) const;
  Task<RpcResult> RpcAsync(const Session& session, const std::string& id) const;
  // The same with a retry configuration (none: the client's global one, else a single try) and a
  // canceller: a call cancelled before or while it is sent ends as canceled
  // (OperationCanceledException) and its request is aborted.
  Task<RpcResult> RpcAsync(const Session& session, const std::string& id, const std::string& payload, Retry retry,
                           CancellationToken canceller) const;

  // The retry configuration of calls that pass none. Main thread.
  void SetGlobalRetryConfiguration(Retry retry) { m_globalRetry = std::move(retry); }
  const Retry& GlobalRetryConfiguration() const { return m_globalRetry; }

  Task<FriendList> ListFriendsAsync(const Session& session, std::optional<FriendState> state = {},
                                    std::optional<std::int32_t> limit = {}, const std::string& cursor = {}) const;
  Task<void> AddFriendsAsync(const Session& session, const std::vector<std::string>& ids,
                             const std::vector<std::string>& usernames = {}) const;
  Task<void> DeleteFriendsAsync(const Session& session, const std::vector<std::string>& ids,
                                const std::vector<std::string>& usernames = {}) const;
  Task<void> BlockFriendsAsync(const Session& session, const std::vector<std::string>& ids,
                               const std::vector<std::string>& usernames = {}) const;
  Task<Users> GetUsersAsync(const Session& session, const std::vector<std::string>& ids,
                            const std::vector<std::string>& usernames = {},
                            const std::vector<std::string>& facebookIds = {}) const;

  Task<NotificationList> ListNotificationsAsync(const Session& session, std::optional<std::int32_t> limit = {},
                                                const std::string& cacheableCursor = {}) const;
  Task<void> DeleteNotificationsAsync(const Session& session, const std::vector<std::string>& ids) const;

  // The groups of a user with their membership states; a state limits the list to that state.
  // Ids that are not plain names (letters, digits, '-', '.', '_') fail without a call.
  Task<UserGroupList> ListUserGroupsAsync(const Session& session, const std::string& userId,
                                          std::optional<std::int32_t> state = {},
                                          std::optional<std::int32_t> limit = {}, const std::string& cursor = {}) const;
  Task<void> JoinGroupAsync(const Session& session, const std::string& groupId) const;
  Task<void> LeaveGroupAsync(const Session& session, const std::string& groupId) const;
  Task<void> DeleteGroupAsync(const Session& session, const std::string& groupId) const;
  Task<void> KickGroupUsersAsync(const Session& session, const std::string& groupId,
                                 const std::vector<std::string>& userIds) const;
  // The members of a group with their states.
  Task<GroupUserList> ListGroupUsersAsync(const Session& session, const std::string& groupId,
                                          std::optional<std::int32_t> state = {},
                                          std::optional<std::int32_t> limit = {}, const std::string& cursor = {}) const;

  // Tournaments whose category lies in the range and whose active time overlaps start..end (Unix
  // seconds).
  Task<TournamentList> ListTournamentsAsync(const Session& session, std::int32_t categoryStart, std::int32_t categoryEnd,
                                            std::int64_t startTime, std::int64_t endTime,
                                            std::optional<std::int32_t> limit = {}, const std::string& cursor = {}) const;
  // A tournament's records (with the owners' own records when owner ids are given); the records
  // around an owner. Ids that are not plain names fail without a call.
  Task<TournamentRecordList> ListTournamentRecordsAsync(const Session& session, const std::string& tournamentId,
                                                        const std::vector<std::string>& ownerIds = {},
                                                        std::optional<std::int32_t> limit = {},
                                                        const std::string& cursor = {}) const;
  Task<TournamentRecordList> ListTournamentRecordsAroundOwnerAsync(const Session& session,
                                                                   const std::string& tournamentId,
                                                                   const std::string& ownerId,
                                                                   std::optional<std::int32_t> limit = {}) const;
  // Writes the player's record: score and subscore as decimal texts, the metadata a JSON object
  // text (empty: none). The answer is the record as the server keeps it, with its rank.
  Task<LeaderboardRecord> WriteTournamentRecordAsync(const Session& session, const std::string& tournamentId,
                                                     std::int64_t score, std::int64_t subscore = 0,
                                                     const std::string& metadata = {}) const;

  // A page of a chat channel's stored messages: GET /v2/channel/{id}?limit&forward&cursor, newest
  // first unless `forward`. A channel id that is not a plain name fails without a call.
  Task<ChannelMessageList> ListChannelMessagesAsync(const Session& session, const std::string& channelId,
                                                    std::optional<std::int32_t> limit = {}, bool forward = true,
                                                    const std::string& cursor = {}) const;

  // True for a host that names this machine: "localhost" or an address 127.x.x.x.
  static bool IsLoopbackHost(const std::string& host);

 private:
  struct Answer {
    long status = 0;
    std::string body;
  };
  // Checks the profile and sends; an empty authorization means the session's bearer token.
  Task<Answer> Send(const std::string& what, const std::string& method, const std::string& pathAndQuery,
                    const std::string& authorization, const std::string* body,
                    CancellationToken canceller = {}) const;
  static Task<RpcResult> RpcWithRetry(const Client* client, Session session, std::string id, std::string payload,
                                      Retry retry, CancellationToken canceller);
  Task<Session> Authenticate(const std::string& kind, const std::string& id, const std::optional<std::string>& username,
                             bool create, const std::map<std::string, std::string>& vars, bool importFriends = false) const;
  Task<void> SendForNothing(const std::string& what, const std::string& method, const std::string& pathAndQuery,
                            const Session& session, const std::string* body) const;

  std::string m_serverKey;
  std::string m_scheme;
  std::string m_host;
  int m_port;
  Retry m_globalRetry;
};

}  // namespace platform::nakama
