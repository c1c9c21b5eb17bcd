#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "LoopbackServer.h"
#include "RequestRecord.h"

namespace loopback {

// The game server on the loopback: the v2 HTTP calls the client makes (device and custom
// authentication, the account and its custom and Facebook links, functions, friends, users,
// notifications) and the realtime socket on "/ws" (functions, pings, pushed notifications).
// Tokens are signed with a key of its own; accounts keep only hashes of device and custom ids.
// Tests script the functions and inject faults; every request is recorded with secrets hashed.
// With a state file the accounts, the notifications, the dens and the signing key survive a restart.
// The camp profile functions "create_profile" and "update_account" set the account's display name
// and avatar, which every user the server answers with carries ("display_name", "avatar_url");
// "update_user_stats" keeps the player's stats in the account's metadata.
//
// Dens are groups: the v2 group calls (the caller's groups, join, leave, delete, kick, members) and
// the functions "create_group", "update_group", "search_group" and "set_group_user_role", whose
// replies are envelopes {"status_code", "payload"}. Membership states: 0 leader (superadmin), 1
// admin, 2 member. The server holds the rules itself: a den has at most kDenCapacity members; a
// join needs the caller's stored "dragon_power" to reach the den's "dp" and the caller not to be in
// its "blk" list; only a leader promotes or demotes and deletes, only a higher rank kicks or demotes,
// a leader steps down only while another leader remains; a search lists no full den, no den that
// blocks the caller and a hidden den only for its exact name, and takes the typed text between the
// client's "%" marks literally.
//
// A den's chat is its group channel "3.<group id>..": a member's socket joins it (channel_join type
// 3) and writes {"channel_message_send": {"channel_id", "content"}} (content a JSON object text of at
// most kMaxChannelContent bytes), acked with {"channel_message_ack"} and echoed as {"channel_message"}
// to every socket that joined the channel, the writer's included. A muted member's writes are
// refused (gRPC 7). The server writes notices of its own into the channel: -3 on a join and -5 on a
// leave or a kick ({"u": the member's display name}), and on a record write {"e", "o", "s", "t"}
// with 1003 for a member's first record of an event, 1001 for later ones and 1005 for a den chest.
// A kicked member's open sockets are sent notification 999 {"gid"} (not stored).
// GET /v2/channel/{id}?limit&forward&cursor pages the kept messages (members only; newest first
// unless forward), "next_cursor" naming the next page. The channel is kept with its den in the state
// file, at most kMaxChannelMessages a den, so a member reads it after the services restart.
//
// Competitions are tournaments (GameServerTournaments.cpp; kept in the state file too): the
// functions "comp_reg2" and "den_chest_reg" register the caller's den (the payload's "gid" must be
// it) for the tournament of the payload's "eid", "pt" and "st" (a den competition only); a record
// write POST /v2/tournament/{id} {"score", "subscore", "metadata"} adds to the caller's record by
// the tournament's leaderboard type ("lt") and answers the record with its rank among the den's
// records; "comp_list2" {"id"} answers {"list": the text of the caller's den's record list}. A write
// whose metadata "gid" is not the caller's den, of a den not registered, or moving the score by
// more than kMaxRecordDelta is refused. At its end ("eet", or EndTournament) each member of a
// registered den gets notification 1002 {"r": its result}, or 1004 {"r": the den's records, "d":
// the den} for a den chest ("et" 5), stored and pushed to open sockets.
class GameServerModule final : public WebSocketHandler {
 public:
  struct Options {
    std::string serverKey;
    std::filesystem::path stateFile;  // empty: nothing is kept
    std::int64_t tokenLifetimeSeconds = 7200;
    std::int64_t refreshTokenLifetimeSeconds = 7 * 24 * 3600;
  };

  // A call of a function, over HTTP or the socket.
  struct RpcCall {
    std::string userId;
    std::string payload;
    bool overSocket = false;
    // The caller's sign-in: a hash of its token, the same for its HTTP calls and its socket.
    std::string session;
  };
  // A function's answer: its payload text, or a refusal (HTTP status and gRPC code), or a body that
  // replaces the whole HTTP answer (empty, not JSON); held back by a delay, or dropped.
  struct RpcReply {
    std::string payload;
    int httpStatus = 200;
    int grpcCode = 0;
    std::optional<std::string> rawBody;
    std::chrono::milliseconds delay{0};
    bool drop = false;
  };
  using RpcHandler = std::function<RpcReply(const RpcCall&)>;
  // What the request record keeps of a function's payload that carries a secret (a login token):
  // the payload with the secret hashed.
  using PayloadForRecord = std::function<std::string(const std::string& payload)>;

  // A fault for the next `times` requests of a route: a refusal, a replaced body, a delay, a drop.
  // Routes: "authenticate/device", "authenticate/custom", "session/refresh", "account", "link/custom",
  // "link/facebook", "rpc/<id>", "friend", "friend/block", "user", "notification", "ws" (a delayed
  // handshake is refused with 503 after its delay).
  struct Fault {
    int httpStatus = 0;  // 0: answer normally (after the delay)
    int grpcCode = 0;
    std::optional<std::string> body;
    std::chrono::milliseconds delay{0};
    bool drop = false;
    int times = 1;
  };

  // Shorthands: an answer with this payload; a refusal; a replaced body (none: the normal answer)
  // with a status (0: normal); a dropped connection; a delay before the normal answer.
  static RpcReply Reply(std::string payload);
  static Fault Refuse(int httpStatus, int grpcCode);
  static Fault Answer(std::optional<std::string> body, int httpStatus = 0);
  static Fault Drop();
  static Fault Delay(std::chrono::milliseconds delay);

  static constexpr int kDenCapacity = 30;
  static constexpr std::size_t kMaxChannelContent = 4096;
  static constexpr std::size_t kMaxChannelMessages = 1000;
  // The most one record write may move a score by.
  static constexpr std::int64_t kMaxRecordDelta = 100000;
  // The longest display name and avatar (a picture's name or address) a profile keeps.
  static constexpr std::size_t kMaxDisplayName = 128;
  static constexpr std::size_t kMaxAvatarUrl = 512;

  struct PushedNotification {
    std::string subject;
    std::string content = "{}";
    std::int32_t code = 0;
    std::string senderId;
    bool persistent = true;
  };

  explicit GameServerModule(Options options);
  ~GameServerModule() override;

  bool Start(const std::string& address, int port, std::string* error = nullptr);
  // One more key a sign-in may present, given before Start: the loopback server also stands in for
  // the game's storage cluster, whose clients carry that cluster's key.
  void AcceptServerKey(std::string key);
  void Stop();
  int Port() const { return m_server.Port(); }

  // The functions: "set_nimbrel_id" keeps the caller's in-house id and answers {"status_code":1}
  // (-1003, nothing kept, for an empty id or one another account holds), "is_child" {"status_code":-3} and
  // "get_metadata" empty gift and invite windows until a test replaces them; "save_upload" keeps the
  // caller's camp files (an object of texts, else status -1003) and "save_download" answers the kept
  // texts of the keys asked for. An unknown function
  // is refused with 404 (gRPC 5).
  void SetRpc(const std::string& id, RpcHandler handler, PayloadForRecord forRecord = {});
  // The handler of a function (empty when none), to put back after a test replaced it.
  RpcHandler RpcHandlerOf(const std::string& id) const;
  void InjectFault(const std::string& route, Fault fault);
  // Drops the faults of a route that no request has taken yet.
  void ClearFaults(const std::string& route);
  void SetTokenLifetime(std::int64_t seconds);
  // A new signing key: every token issued so far is refused from now on.
  void RevokeAllTokens();
  // Which of a user's sockets a notification goes to: all; only those of one sign-in (a token
  // hash, as RpcCall::session); or all but those of one sign-in.
  struct Recipients {
    std::string onlySession;
    std::string exceptSession;
  };
  // Stores the notification (when persistent) and pushes it to the user's open sockets.
  void Notify(const std::string& userId, PushedNotification notification, Recipients recipients = {});
  // Called (outside the module's lock) once a socket of a user's sign-in is open.
  using SocketOpened = std::function<void(const std::string& userId, const std::string& session)>;
  void SetSocketOpened(SocketOpened handler);
  // Closes every open socket without a close frame, as a server that goes away does.
  void DropSockets();
  int OpenSocketCount() const;

  // The user of an account made by device authentication; empty when none.
  std::string UserIdOfDevice(const std::string& deviceId) const;
  // The display name, the metadata text (a JSON object, "{}" until set) and the avatar the server
  // keeps on a user.
  void SetUserProfile(const std::string& userId, std::string displayName, std::string metadata,
                      std::string avatarUrl = {});
  std::string NimbrelIdOf(const std::string& userId) const;
  // The in-house user id registered on the account a valid token signs in; empty for a bad, stale
  // or expired token and for an account that has registered none. The other modules of the process
  // check their callers with it.
  std::string NimbrelIdOfToken(const std::string& token) const;

  // Seeds for tests: an account signed in by the device id (made when there is none; its user id),
  // a den led by a user (its id; the metadata a JSON object text), a member of a den in a state.
  std::string AddDeviceAccount(const std::string& deviceId);
  std::string AddDen(const std::string& leaderId, const std::string& name, const std::string& metadata,
                     const std::string& description = {}, const std::string& langTag = "en");
  void AddDenMember(const std::string& groupId, const std::string& userId, int state);
  // Two users who are each other's friends (as after one's request and the other's accepting).
  void AddFriends(const std::string& userId, const std::string& otherId);
  // A den's members and states in join order; empty when there is no such den.
  std::vector<std::pair<std::string, int>> DenMembers(const std::string& groupId) const;
  int DenCount() const;
  // A den member whose chat writes are refused from now on.
  void MuteDenMember(const std::string& groupId, const std::string& userId);
  // A message the server writes into a den's channel (any code), pushed to the sockets that joined it.
  void AddDenChannelMessage(const std::string& groupId, std::int32_t code, const std::string& content);
  // The code and content of a den channel's kept messages, oldest first.
  std::vector<std::pair<std::int32_t, std::string>> DenChannel(const std::string& groupId) const;
  // Ends a tournament now (as its end time would): its members are notified once. False when there
  // is no such tournament or it has ended already.
  bool EndTournament(const std::string& tournamentId);
  // A tournament's records: owner id, score and rank, best first; empty when there is none.
  struct TournamentEntry {
    std::string ownerId;
    std::int64_t score = 0;
    std::int32_t rank = 0;
    std::string metadata;
  };
  std::vector<TournamentEntry> TournamentRecords(const std::string& tournamentId) const;

  RequestRecord& Record() { return m_record; }
  // Why the state file could not be read at construction (it is there but damaged); empty when it
  // was read or there was none. A module with a damaged state never writes over it.
  const std::string& StateProblem() const { return m_stateProblem; }

  // WebSocketHandler
  std::optional<HttpResponse> Check(const HttpRequest& handshake) override;
  void OnOpen(const std::shared_ptr<WebSocketPeer>& peer, const HttpRequest& handshake) override;
  void OnMessage(const std::shared_ptr<WebSocketPeer>& peer, const std::string& text) override;
  void OnClosed(const std::shared_ptr<WebSocketPeer>& peer) override;

 private:
  struct Account {
    std::string id;
    std::string username;
    std::string displayName;
    std::string avatarUrl;
    std::set<std::string> deviceHashes;
    std::string customHash;
    std::string facebookId;
    std::string nimbrelId;
    std::string metadata = "{}";
    std::string createTime;
  };
  struct Den {
    std::string id;
    std::string name;
    std::string description;
    std::string langTag;
    std::string metadata = "{}";
    std::string creatorId;
    std::int64_t createSeconds = 0;
    std::uint64_t seq = 0;
    std::vector<std::pair<std::string, int>> members;  // user id, state; in join order
    struct ChannelEntry {
      std::uint64_t seq = 0;
      std::string id;
      std::int32_t code = 0;
      std::string senderId;
      std::string username;
      std::string content;
      std::int64_t createSeconds = 0;
    };
    std::vector<ChannelEntry> channel;  // oldest first
    std::uint64_t nextChannelSeq = 1;
    std::set<std::string> muted;
  };
  struct TournamentRecord {
    std::string ownerId;
    std::string username;
    std::string denId;
    std::int64_t score = 0;
    std::int64_t subscore = 0;
    std::int32_t numScore = 0;
    std::string metadata = "{}";
    std::int64_t createSeconds = 0;
    std::int64_t updateSeconds = 0;
  };
  struct Tournament {
    std::string id;
    std::string eventId;
    std::int32_t leaderboardType = 1;
    std::int32_t eventType = 0;
    std::int64_t startSeconds = 0;
    std::int64_t endSeconds = 0;  // 0: no end of its own
    bool ended = false;
    std::set<std::string> dens;
    std::map<std::string, TournamentRecord> records;  // by owner id
  };
  struct StoredNotification {
    std::uint64_t seq = 0;
    std::string id;
    std::string userId;
    PushedNotification body;
    std::string createTime;
  };

  HttpResponse Handle(const HttpRequest& request);
  HttpResponse Route(const HttpRequest& request, RecordedRequest& entry);
  bool PresentsServerKey(const HttpRequest& request) const;
  HttpResponse Authenticate(const HttpRequest& request, const std::string& kind, RecordedRequest& entry);
  // POST /v2/account/session/refresh, basic auth with the server key, {"token": refresh token,
  // "vars"} -> {"token", "refresh_token"}: a new pair for a valid, unexpired refresh token.
  HttpResponse RefreshSession(const HttpRequest& request, RecordedRequest& entry);
  HttpResponse Rpc(const HttpRequest& request, const std::string& id, const std::string& userId, RecordedRequest& entry);
  HttpResponse Friends(const HttpRequest& request, const std::string& userId);
  HttpResponse Users(const HttpRequest& request);
  HttpResponse Notifications(const HttpRequest& request, const std::string& userId);
  // GET /v2/user/{id}/group; the group calls under /v2/group/{id} (route "group/<op>").
  HttpResponse UserGroups(const HttpRequest& request, const std::string& userId);
  HttpResponse Groups(const HttpRequest& request, const std::string& route, const std::string& callerId);
  void InstallDenFunctions();
  RpcReply CreateDen(const RpcCall& call);
  RpcReply UpdateDen(const RpcCall& call);
  RpcReply SearchDens(const RpcCall& call);
  RpcReply SetDenRole(const RpcCall& call);
  // Locked by the caller.
  Den* FindDen(const std::string& id);
  Den* DenOfUser(const std::string& userId);
  bool DenNameTaken(const std::string& name, const std::string& exceptId) const;
  std::string DenRestJson(const Den& den) const;
  std::string DenRpcJson(const Den& den) const;
  // Locked by the caller. A message the server or a member writes into a den's channel: kept, and
  // queued for the sockets that joined it.
  void WriteDenChannel(Den& den, std::int32_t code, const std::string& senderId, std::string content);
  // The display name a notice names a member by.
  std::string MemberName(const std::string& userId);
  // GET /v2/channel/{id}.
  HttpResponse ChannelHistory(const HttpRequest& request, const std::string& callerId);
  // A socket's channel write: the answer's ack, or its error.
  nlohmann::json SendChannelMessage(std::uint64_t socketId, const nlohmann::json& send, RecordedRequest& entry);
  // Queued pushes to open sockets, sent once the lock is released.
  void FlushChannelSends();
  void InstallTournamentFunctions();
  RpcReply RegisterForTournament(const RpcCall& call, bool denChest);
  RpcReply ListCompetitionRecords(const RpcCall& call);
  // /v2/tournament (GET: the tournaments) and /v2/tournament/{id}[/owner/{owner}].
  HttpResponse Tournaments(const HttpRequest& request, const std::string& callerId);
  // Locked by the caller. The den's records of a tournament, best first by its type, ranked from 1.
  std::vector<const TournamentRecord*> RankedDenRecords(const Tournament& tournament, const std::string& denId) const;
  std::string TournamentRecordJson(const Tournament& tournament, const TournamentRecord& record, std::int32_t rank) const;
  // Locked by the caller: the notifications of the tournaments whose end time has passed (and of
  // `endNow`), to be sent once the lock is released.
  std::vector<std::pair<std::string, PushedNotification>> EndDueTournaments(const std::string& endNow = {});
  void SendAll(std::vector<std::pair<std::string, PushedNotification>> notices);
  RpcReply RunRpc(const std::string& id, const RpcCall& call, bool& found);
  std::string RecordedPayload(const std::string& id, const std::string& payload) const;

  // Locked by the caller.
  std::optional<Fault> TakeFault(const std::string& route);
  std::string IssueToken(const Account& account, bool refresh = false) const;
  // The user of a valid token of the kind (a session token, or a refresh token); empty for a bad,
  // stale or expired one, or one of the other kind.
  std::string UserOfToken(const std::string& token, bool refresh = false) const;
  Account* FindAccount(const std::string& id);
  Account* FindByUsername(const std::string& username);
  std::string NewId();
  std::string UserJson(const Account& account) const;
  // "create_profile" and "update_account": the caller's display name and avatar ({"display_name",
  // "avatar_url"}; an avatar left out or null stays as it was), and for a new profile its tag (kept
  // in the account's metadata), answered as {"tag"}.
  RpcReply SetCampProfile(const RpcCall& call, bool create);
  void Save() const;
  void Load();

  Options m_options;
  std::vector<std::string> m_otherServerKeys;
  std::string m_stateProblem;
  LoopbackServer m_server;
  RequestRecord m_record;

  mutable std::recursive_mutex m_mutex;
  std::string m_signingKey;
  std::map<std::string, Account> m_accounts;                  // by user id
  std::map<std::pair<std::string, std::string>, int> m_edges;  // (user, other) -> friend state
  std::vector<StoredNotification> m_notifications;
  std::uint64_t m_nextSeq = 1;
  std::uint64_t m_nextId = 1;
  std::map<std::string, std::map<std::string, std::string>> m_campFiles;
  std::map<std::string, Den> m_dens;  // by group id
  std::uint64_t m_nextDenSeq = 1;
  std::map<std::string, Tournament> m_tournaments;  // by tournament id
  // Notices a request made under the lock, pushed once it is released.
  std::vector<std::pair<std::string, PushedNotification>> m_pendingPushes;  // by user id: file id -> packed text
  std::map<std::string, RpcHandler> m_rpcs;
  std::map<std::string, PayloadForRecord> m_payloadsForRecord;
  std::map<std::string, std::vector<Fault>> m_faults;
  struct OpenSocket {
    std::string userId;
    std::string session;
    std::weak_ptr<WebSocketPeer> peer;
    std::set<std::string> channels;  // the den ids whose channel it joined
  };
  std::vector<std::pair<std::weak_ptr<WebSocketPeer>, std::string>> m_pendingChannelSends;
  std::map<std::uint64_t, OpenSocket> m_sockets;  // by peer id
  SocketOpened m_socketOpened;
};

}  // namespace loopback
