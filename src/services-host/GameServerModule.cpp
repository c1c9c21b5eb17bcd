/*
 * Runs an in-process game server that answers HTTP calls and WebSocket messages for accounts,
 * sessions, friends, notifications, dens and tournaments. An HTTP request goes through Handle,
 * which holds the mutex while Route turns the path into a short route name, applies any injected
 * fault, checks the token and calls the matching method. A socket goes through Check, OnOpen,
 * OnMessage and OnClosed, and shares the same accounts, faults and RPC table. Pushes to sockets
 * are collected under the lock and sent after it is released. Changes are written as one JSON
 * state file by Save, and Load reads it back once, in the constructor.
 */
#include "GameServerModule.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "GameServerReplies.h"
#include "JsonBody.h"
#include "ServerCrypto.h"
#include "platform/engine/JsonInteger.h"

namespace loopback {
namespace {

using game_server::NowSeconds;
using game_server::Refusal;
using game_server::Rfc3339;

using Json = nlohmann::json;

constexpr const char* kModule = "game-server";

// Encodes three bytes as four characters and treats a tail of one or two bytes separately. With
// the defaults it gives the unpadded URL alphabet that tokens use; PresentsServerKey asks for the
// padded standard alphabet that Basic auth needs. The one byte "M" (0x4D) becomes "TQ", or "TQ=="
// when padded.
std::string Base64Url(std::string_view bytes, bool padded = false, bool url = true) {
  const char* alphabet = url ? "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
                             : "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // The cast through uint8_t matters: where char is signed, a byte of 0x80 or more would be
    // sign-extended and spill ones into the other two bytes' bits.
    const std::uint32_t n = (std::uint32_t(std::uint8_t(bytes[i])) << 16) |
                            (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8) | std::uint8_t(bytes[i + 2]);
    out += alphabet[(n >> 18) & 63];
    out += alphabet[(n >> 12) & 63];
    out += alphabet[(n >> 6) & 63];
    out += alphabet[n & 63];
  }
  if (i < bytes.size()) {
    // One left-over byte gives two characters and two give three, the missing low bits being zero.
    // Padding then fills the group to four.
    std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) n |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
    out += alphabet[(n >> 18) & 63];
    out += alphabet[(n >> 12) & 63];
    if (i + 1 < bytes.size()) out += alphabet[(n >> 6) & 63];
    else if (padded) out += '=';
    if (padded) out += '=';
  }
  return out;
}

// Reverses the unpadded URL form. Each character adds six bits, and a byte is taken out as soon as
// eight are waiting. "TQ" is 19 and 16, so the buffer holds 1232 in 12 bits; 1232 >> 4 is 77, "M",
// and the last four bits are dropped. Empty text decodes to an empty string, not to a failure.
std::optional<std::string> Base64UrlDecode(std::string_view text) {
  std::string out;
  std::uint32_t buffer = 0;
  int bits = 0;
  for (const char c : text) {
    int value = -1;
    if (c >= 'A' && c <= 'Z') value = c - 'A';
    else if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
    else if (c >= '0' && c <= '9') value = c - '0' + 52;
    else if (c == '-') value = 62;
    else if (c == '_') value = 63;
    // "=", "+" and "/" are refused along with other foreign characters. A dot is too, so a token
    // with more than three parts fails when its claims are decoded.
    if (value < 0) return std::nullopt;
    // Old bits shift out of the top of the unsigned buffer without harm, since at most 12 of them
    // are still waiting to be read.
    buffer = (buffer << 6) | std::uint32_t(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xff);
    }
  }
  return out;
}

// A request body or payload as JSON under the shared nesting cap, or a discarded value.
Json ParseBody(const std::string& body) {
  return ParseJsonBody(body).value;
}

HttpResponse Ok(const Json& body) {
  return HttpResponse{200, body.dump()};
}

// Reads a string member and gives an empty string when it is absent, null or of another type. On a
// value that is not an object find() returns end(), so a discarded parse result can be passed in
// too. Callers therefore can't tell a missing member from an empty one.
std::string JsonText(const Json& body, const char* name) {
  const auto it = body.find(name);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

GameServerModule::RpcReply GameServerModule::Reply(std::string payload) {
  RpcReply reply;
  reply.payload = std::move(payload);
  return reply;
}

// Builds a fault that Route answers with an error body carrying grpcCode. The status has to be
// non-zero, because Route takes 0 to mean that no refusal was asked for.
GameServerModule::Fault GameServerModule::Refuse(int httpStatus, int grpcCode) {
  Fault fault;
  fault.httpStatus = httpStatus;
  fault.grpcCode = grpcCode;
  return fault;
}

// Builds a fault that replaces the answer. With a status of 0, Route sends the body as a 200; with
// another status it sends the body under that status.
GameServerModule::Fault GameServerModule::Answer(std::optional<std::string> body, int httpStatus) {
  Fault fault;
  fault.httpStatus = httpStatus;
  fault.body = std::move(body);
  return fault;
}

GameServerModule::Fault GameServerModule::Drop() {
  Fault fault;
  fault.drop = true;
  return fault;
}

// Holds an answer back without replacing it: over HTTP the request is still carried out and the
// real answer is delayed. On the "ws" route, Check turns the delay into a late refusal.
GameServerModule::Fault GameServerModule::Delay(std::chrono::milliseconds delay) {
  Fault fault;
  fault.delay = delay;
  return fault;
}

GameServerModule::GameServerModule(Options options)
    : m_options(std::move(options)),
      m_server([this](const HttpRequest& request) { return Handle(request); }, "/ws", this) {
  // A random key is set first and Load replaces it with the stored one. Without a state file, or
  // with one that can't be read, the random key stays, and tokens from an earlier run no longer
  // verify.
  m_signingKey = RandomHex(32);
  Load();
  // The functions are registered after Load and capture this. Over HTTP they run with the mutex
  // already held by Handle, and over a socket without it, so each one that touches shared state
  // takes the lock itself. That works only with a mutex the same thread may lock again.
  SetRpc("set_nimbrel_id", [this](const RpcCall& call) {
    const Json payload = ParseBody(call.payload);
    const std::string nimbrelId = payload.is_object() ? JsonText(payload, "nimbrel_id") : std::string();
    std::lock_guard lock(m_mutex);
    Account* account = FindAccount(call.userId);
    if (!account || nimbrelId.empty()) return Reply(R"({"status_code":-1003})");
    // The in-house id names one player: an account cannot take the id another holds (and with it
    // that player's A/B tests).
    for (const auto& [userId, other] : m_accounts)
      if (userId != call.userId && other.nimbrelId == nimbrelId) return Reply(R"({"status_code":-1003})");
    // Setting the same id again passes the check above, as the caller's own account is left out of
    // it.
    account->nimbrelId = nimbrelId;
    Save();
    return Reply(R"({"status_code":1})");
  });
  SetRpc("is_child", [](const RpcCall&) { return Reply(R"({"status_code":-3})"); });
  SetRpc("save_upload", [this](const RpcCall& call) {
    const Json payload = ParseBody(call.payload);
    if (!payload.is_object() || !payload.contains("data") || !payload["data"].is_object())
      return Reply(R"({"status_code":-1003})");
    std::map<std::string, std::string> files;
    // All entries are checked and copied before the first is stored, so one value that is not a
    // string refuses the whole upload and leaves the kept files as they were.
    for (const auto& [id, text] : payload["data"].items()) {
      if (!text.is_string()) return Reply(R"({"status_code":-1003})");
      files[id] = text.get<std::string>();
    }
    std::lock_guard lock(m_mutex);
    // An upload merges by id: files it doesn't name stay. Save doesn't write m_campFiles, so these
    // files last as long as the module object.
    for (auto& [id, text] : files) m_campFiles[call.userId][id] = std::move(text);
    return Reply(R"({"status_code":1})");
  });
  SetRpc("save_download", [this](const RpcCall& call) {
    const Json payload = ParseBody(call.payload);
    if (!payload.is_object() || !payload.contains("keys") || !payload["keys"].is_array())
      return Reply(R"({"status_code":-1003})");
    Json files = Json::object();
    std::lock_guard lock(m_mutex);
    // A user who has uploaded nothing has no entry. The call still succeeds, with an empty
    // payload.
    const auto kept = m_campFiles.find(call.userId);
    for (const Json& key : payload["keys"]) {
      if (!key.is_string()) continue;
      if (kept == m_campFiles.end()) continue;
      // A key without a file is left out of the answer instead of failing the call, and a key
      // asked for twice appears once because the answer is an object.
      if (const auto it = kept->second.find(key.get<std::string>()); it != kept->second.end()) files[it->first] = it->second;
    }
    return Reply(Json{{"status_code", 1}, {"payload", files}}.dump());
  });
  InstallDenFunctions();
  InstallTournamentFunctions();
  // The player's camp profile: the display name it is shown by, and a tag made once for a new profile.
  SetRpc("create_profile", [this](const RpcCall& call) { return SetCampProfile(call, true); });
  SetRpc("update_account", [this](const RpcCall& call) { return SetCampProfile(call, false); });
  // The player's stats, kept in the account's metadata (a den's minimum reads "dragon_power").
  SetRpc("update_user_stats", [this](const RpcCall& call) {
    const Json payload = ParseBody(call.payload);
    if (!payload.is_object()) return Reply(R"({"status_code":-1003})");
    std::lock_guard lock(m_mutex);
    Account* account = FindAccount(call.userId);
    if (!account) return Reply(R"({"status_code":-1003})");
    // The metadata is JSON kept as text inside the account. Text that doesn't parse to an object
    // is replaced by a fresh object, so writing a member below can't throw.
    Json metadata = Json::parse(account->metadata, nullptr, false);
    if (!metadata.is_object()) metadata = Json::object();
    // Just these five names are copied, and just as integers or strings. Other members, and other
    // types such as fractions or objects, are passed over while the call still answers 0. Metadata
    // members not named in the payload keep their values.
    for (const char* key : {"best_level", "dragon_power", "dragons_discovered", "score", "stars"})
      if (payload.contains(key) && (payload[key].is_number_integer() || payload[key].is_string())) metadata[key] = payload[key];
    account->metadata = metadata.dump();
    Save();
    return Reply(R"({"status_code":0,"payload":{}})");
  });
  SetRpc("get_metadata", [](const RpcCall&) {
    return Reply(R"({"status_code":0,"payload":{"gifts":{"recipients":[],"reset_timestamp":0},)"
                 R"("invite":{"rewards_claimed":0,"invites_sent":0,"reset_timestamp":0}}})");
  });
}

// Serves both profile functions. With create set, it adds a tag when the metadata has none and
// returns it; otherwise it answers with an empty payload. All input is checked before the account
// is touched, so a refused call changes nothing.
GameServerModule::RpcReply GameServerModule::SetCampProfile(const RpcCall& call, bool create) {
  const Json payload = ParseBody(call.payload);
  const std::string name = payload.is_object() ? JsonText(payload, "display_name") : std::string();
  // The length is counted in bytes, so a name in a non-Latin script reaches the limit with fewer
  // letters. A non-empty name also proves that the payload is an object, which the lookup below
  // relies on.
  if (name.empty() || name.size() > kMaxDisplayName) return Reply(R"({"status_code":-1003})");
  std::optional<std::string> avatar;
  // An absent or null avatar leaves the stored one alone, while an empty string replaces it and so
  // clears it.
  if (const auto it = payload.find("avatar_url"); it != payload.end() && !it->is_null()) {
    if (!it->is_string() || it->get_ref<const std::string&>().size() > kMaxAvatarUrl)
      return Reply(R"({"status_code":-1003})");
    avatar = it->get<std::string>();
  }
  std::lock_guard lock(m_mutex);
  Account* account = FindAccount(call.userId);
  if (!account) return Reply(R"({"status_code":-1003})");
  Json metadata = Json::parse(account->metadata, nullptr, false);
  if (!metadata.is_object()) metadata = Json::object();
  // A tag that already exists is kept, so calling create_profile again changes the name but
  // returns the same tag.
  if (create && (!metadata.contains("tag") || !metadata["tag"].is_string() || metadata["tag"].get<std::string>().empty()))
    metadata["tag"] = RandomHex(3);
  account->displayName = name;
  if (avatar) account->avatarUrl = std::move(*avatar);
  account->metadata = metadata.dump();
  Save();
  if (!create) return Reply(R"({"status_code":0,"payload":{}})");
  return Reply(Json{{"status_code", 0}, {"payload", {{"tag", metadata["tag"]}}}}.dump());
}

void GameServerModule::SetUserProfile(const std::string& userId, std::string displayName, std::string metadata,
                                      std::string avatarUrl) {
  std::lock_guard lock(m_mutex);
  // Unlike the RPC functions, which merge into the metadata, this replaces it whole, including any
  // tag in it. An unknown user id changes nothing.
  if (Account* account = FindAccount(userId)) {
    account->displayName = std::move(displayName);
    account->avatarUrl = std::move(avatarUrl);
    account->metadata = std::move(metadata);
  }
  Save();
}

void GameServerModule::AddFriends(const std::string& userId, const std::string& otherId) {
  std::lock_guard lock(m_mutex);
  // An edge is directed and state 0 means friends, so both directions are written. They overwrite
  // whatever was there, including a pending request or a block.
  m_edges[{userId, otherId}] = 0;
  m_edges[{otherId, userId}] = 0;
  Save();
}

GameServerModule::~GameServerModule() {
  // The server calls back into this object, so it is stopped before the members those calls use
  // are destroyed.
  Stop();
}

bool GameServerModule::Start(const std::string& address, int port, std::string* error) {
  return m_server.Start(address, port, error);
}

void GameServerModule::Stop() {
  m_server.Stop();
}

GameServerModule::RpcHandler GameServerModule::RpcHandlerOf(const std::string& id) const {
  std::lock_guard lock(m_mutex);
  const auto it = m_rpcs.find(id);
  // Returns a copy of the function, or an empty one for an unknown id, so a caller has to test it
  // before calling.
  return it == m_rpcs.end() ? RpcHandler{} : it->second;
}

// Registers a function or replaces the one under the same id. forRecord, when given, turns a
// payload into the text that goes into the request record.
void GameServerModule::SetRpc(const std::string& id, RpcHandler handler, PayloadForRecord forRecord) {
  std::lock_guard lock(m_mutex);
  m_rpcs[id] = std::move(handler);
  if (forRecord) {
    m_payloadsForRecord[id] = std::move(forRecord);
  } else {
    // Without this, a replaced function would go on having its payloads rewritten by the previous
    // function's filter.
    m_payloadsForRecord.erase(id);
  }
}

// The filter runs with the mutex held. With no filter for the id, the payload is recorded as it
// came.
std::string GameServerModule::RecordedPayload(const std::string& id, const std::string& payload) const {
  std::lock_guard lock(m_mutex);
  const auto it = m_payloadsForRecord.find(id);
  return it == m_payloadsForRecord.end() ? payload : it->second(payload);
}

// Queues a fault under a route name as Route builds it, such as "account", "rpc/<id>" or
// "group/join", or under "ws" for the socket handshake. Faults for one route are used in the order
// they were added.
void GameServerModule::InjectFault(const std::string& route, Fault fault) {
  std::lock_guard lock(m_mutex);
  m_faults[route].push_back(std::move(fault));
}

void GameServerModule::ClearFaults(const std::string& route) {
  std::lock_guard lock(m_mutex);
  m_faults.erase(route);
}

void GameServerModule::SetTokenLifetime(std::int64_t seconds) {
  std::lock_guard lock(m_mutex);
  // The expiry is written into each token when it is issued, so tokens already handed out keep
  // their old one. The lifetime of refresh tokens is a separate option and doesn't change.
  m_options.tokenLifetimeSeconds = seconds;
}

void GameServerModule::RevokeAllTokens() {
  std::lock_guard lock(m_mutex);
  // Tokens are not stored anywhere; they are valid because their signature fits this key. A new
  // key therefore ends session and refresh tokens alike. Sockets already open stay open, since
  // they keep the user id found when they opened.
  m_signingKey = RandomHex(32);
  Save();
}

std::string GameServerModule::UserIdOfDevice(const std::string& deviceId) const {
  std::lock_guard lock(m_mutex);
  // The "device:" prefix has to match the one Authenticate builds from the sign-in kind, or no
  // stored hash would be found.
  const std::string hash = Sha256Hex("device:" + deviceId);
  for (const auto& [id, account] : m_accounts) {
    if (account.deviceHashes.contains(hash)) return id;
  }
  return {};
}

std::string GameServerModule::NimbrelIdOf(const std::string& userId) const {
  std::lock_guard lock(m_mutex);
  const auto it = m_accounts.find(userId);
  return it == m_accounts.end() ? std::string() : it->second.nimbrelId;
}

std::string GameServerModule::NimbrelIdOfToken(const std::string& token) const {
  std::lock_guard lock(m_mutex);
  const std::string userId = UserOfToken(token);
  if (userId.empty()) return {};
  const auto it = m_accounts.find(userId);
  return it == m_accounts.end() ? std::string() : it->second.nimbrelId;
}

// Returns the next fault for a route and uses up one of its times. The caller must hold the mutex,
// as Handle does for Route.
std::optional<GameServerModule::Fault> GameServerModule::TakeFault(const std::string& route) {
  const auto it = m_faults.find(route);
  if (it == m_faults.end() || it->second.empty()) return std::nullopt;
  // The copy is taken before the count goes down. A fault with times 2 is returned, left at 1,
  // returned again, and then removed at 0; one set to 0 is still served once.
  Fault fault = it->second.front();
  if (--it->second.front().times <= 0) it->second.erase(it->second.begin());
  return fault;
}

// Cuts random hex into the 8-4-4-4-12 groups of a UUID. The last cut starts at offset 20, so the
// text must have at least that many characters.
std::string GameServerModule::NewId() {
  std::string hex = RandomHex(16);
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
         hex.substr(20);
}

// Builds a JWT of three Base64url parts: header, claims, and an HMAC-SHA256 over the first two
// joined by a dot. The random "tid" makes two tokens differ even when the same account gets them
// within one second.
std::string GameServerModule::IssueToken(const Account& account, bool refresh) const {
  const std::int64_t now = NowSeconds();
  const std::string header = Base64Url(R"({"alg":"HS256","typ":"JWT"})");
  Json claims{{"tid", RandomHex(8)},
              {"uid", account.id},
              {"usn", account.username},
              {"exp", now + (refresh ? m_options.refreshTokenLifetimeSeconds : m_options.tokenLifetimeSeconds)},
              {"iat", now}};
  // A refresh token only renews a session; it is never a bearer token, nor a session token a refresh.
  if (refresh) claims["rft"] = true;
  const std::string signingInput = header + "." + Base64Url(claims.dump());
  return signingInput + "." + Base64Url(HmacSha256(m_signingKey, signingInput));
}

// Returns the user id a token stands for, or an empty string when it fails any check. The
// signature is checked before the claims are read, and the header is not consulted, so the
// algorithm it names has no influence. The caller must hold the mutex.
std::string GameServerModule::UserOfToken(const std::string& token, bool refresh) const {
  const std::size_t last = token.rfind('.');
  // The last dot separates the signature from the text it signs. The size cap comes before any
  // hashing or decoding, so an oversized token costs little.
  if (last == std::string::npos || token.size() > 8192) return {};
  const std::string signingInput = token.substr(0, last);
  const std::optional<std::string> signature = Base64UrlDecode(std::string_view(token).substr(last + 1));
  const std::string expected = HmacSha256(m_signingKey, signingInput);
  if (!signature || !SameSecret(*signature, expected))
    return {};
  const std::size_t first = signingInput.find('.');
  if (first == std::string::npos) return {};
  const std::optional<std::string> claimsText = Base64UrlDecode(std::string_view(signingInput).substr(first + 1));
  if (!claimsText) return {};
  const Json claims = ParseBody(*claimsText);
  if (!claims.is_object() || !claims.contains("exp")) return {};
  const std::optional<std::int64_t> expires = platform::JsonIntegerOf<std::int64_t>(claims["exp"]);
  // The expiry second itself is already too late: a token issued at 1000 with a lifetime of 60
  // works at 1059 and is refused at 1060.
  if (!expires || *expires <= NowSeconds()) return {};
  const bool isRefresh = claims.contains("rft") && claims["rft"].is_boolean() && claims["rft"].get<bool>();
  // The kind must match in both directions, and a missing or non-boolean "rft" counts as a session
  // token.
  if (isRefresh != refresh) return {};
  const std::string uid = JsonText(claims, "uid");
  // An id is returned only while its account exists. Route and RefreshSession depend on this when
  // they use m_accounts.at, which would throw for an unknown id.
  return m_accounts.contains(uid) ? uid : std::string();
}

// Returns a pointer into the map, or null for an unknown id. Adding other accounts doesn't move
// the entry, so the pointer stays good while the caller holds the mutex.
GameServerModule::Account* GameServerModule::FindAccount(const std::string& id) {
  const auto it = m_accounts.find(id);
  return it == m_accounts.end() ? nullptr : &it->second;
}

// Walks all accounts and compares the names exactly, so names that differ only in case are
// different users.
GameServerModule::Account* GameServerModule::FindByUsername(const std::string& username) {
  for (auto& [id, account] : m_accounts) {
    if (account.username == username) return &account;
  }
  return nullptr;
}

// Returns the user object as text; callers that nest it in an answer parse it again. The online
// flag is worked out at each call from the open sockets.
std::string GameServerModule::UserJson(const Account& account) const {
  bool online = false;
  for (const auto& [peer, socket] : m_sockets) {
    if (socket.userId == account.id) online = true;
  }
  Json user{{"id", account.id},
            {"username", account.username},
            {"lang_tag", "en"},
            {"metadata", account.metadata},
            {"online", online},
            {"create_time", account.createTime},
            {"update_time", account.createTime}};
  // Empty optional fields are left out instead of being sent as empty strings.
  if (!account.displayName.empty()) user["display_name"] = account.displayName;
  if (!account.avatarUrl.empty()) user["avatar_url"] = account.avatarUrl;
  if (!account.facebookId.empty()) user["facebook_id"] = account.facebookId;
  return user.dump();
}

HttpResponse GameServerModule::Handle(const HttpRequest& request) {
  RecordedRequest entry;
  entry.module = kModule;
  entry.method = request.method;
  entry.path = request.path;
  for (const auto& [name, value] : request.query)
    entry.query += (entry.query.empty() ? "" : "&") + name + "=" + value;
  HttpResponse response;
  std::vector<std::pair<std::string, PushedNotification>> pushes;
  {
    // One lock covers the whole request, so HTTP requests are answered one at a time and each sees
    // a consistent state. Methods below Route may lock again on the same thread.
    std::lock_guard lock(m_mutex);
    // A tournament ends when its time comes on the server's clock, whatever the server is asked
    // then: its end notices are stored and pushed with this answer.
    pushes = EndDueTournaments();
    response = Route(request, entry);
    // Pushes queued while the route ran follow those of the ended tournaments. They are taken out
    // under the lock, so another request can't send them a second time.
    for (auto& push : m_pendingPushes) pushes.push_back(std::move(push));
    m_pendingPushes.clear();
  }
  // A dropped connection sends no status, so it is recorded as 0.
  entry.status = response.drop ? 0 : response.status;
  m_record.Add(std::move(entry));
  // Sent after the lock is released, so a slow socket doesn't hold up other requests. Pushes
  // therefore leave before this request's own answer is returned.
  SendAll(std::move(pushes));
  FlushChannelSends();
  return response;
}

// Works in three steps: it names the route, applies a queued fault, then dispatches. The route
// name is also the key for injected faults, so changing one here means changing it wherever faults
// are set. The caller must hold the mutex.
HttpResponse GameServerModule::Route(const HttpRequest& request, RecordedRequest& entry) {
  static constexpr std::string_view kAuthenticate = "/v2/account/authenticate/";
  std::string route;
  if (request.path.starts_with(kAuthenticate)) {
    // "/v2/account/" has 12 characters, so "/v2/account/authenticate/device" becomes
    // "authenticate/device".
    route = request.path.substr(12);  // "authenticate/<kind>"
  } else if (request.path == "/v2/account") {
    route = "account";
  } else if (request.path.starts_with("/v2/account/link/")) {
    route = request.path.substr(12);
  } else if (request.path == "/v2/account/session/refresh") {
    route = "session/refresh";
  } else if (request.path.starts_with("/v2/rpc/")) {
    // Cutting the four characters of "/v2/" leaves "rpc/<id>", the same key OnMessage uses for
    // calls over a socket.
    route = request.path.substr(4);
  } else if (request.path.starts_with("/v2/group/") && request.path.size() > 10) {
    // "group/<op>": join, leave, kick, user; a DELETE of the group itself is "group/delete".
    const std::string rest = request.path.substr(10);
    const std::size_t slash = rest.find('/');
    if (slash == std::string::npos) {
      if (request.method != "DELETE") return Refusal(404, 5, "Not found");
      route = "group/delete";
    } else {
      // The group id is dropped from the name, so a fault on "group/join" applies to any group.
      // "/v2/group/abc/join" gives the rest "abc/join" and then "group/join".
      route = "group/" + rest.substr(slash + 1);
    }
  } else if (request.path.starts_with("/v2/user/") && request.path.ends_with("/group") && request.path.size() > 15) {
    route = "user/group";
  } else if (request.path == "/v2/tournament" || request.path.starts_with("/v2/tournament/")) {
    route = "tournament";
  } else if (request.path.starts_with("/v2/channel/") && request.path.size() > 12) {
    route = "channel";
  } else if (request.path == "/v2/friend" || request.path == "/v2/friend/block" || request.path == "/v2/user" ||
             request.path == "/v2/notification") {
    route = request.path.substr(4);
  } else {
    return Refusal(404, 5, "Not found");
  }

  // A fault is taken before the method, server key or token is looked at, so even a request that
  // would be refused uses one up. A path that matches no route has already returned and uses none.
  std::optional<Fault> fault = TakeFault(route);
  std::chrono::milliseconds delay{0};
  if (fault) {
    // A drop wins over the status and the body of the same fault.
    if (fault->drop) {
      HttpResponse dropped;
      dropped.drop = true;
      dropped.delay = fault->delay;
      return dropped;
    }
    // A fault that carries just a delay falls through from here: the request runs normally and the
    // delay is added at the end.
    delay = fault->delay;
    if (fault->httpStatus != 0) {
      HttpResponse refused = fault->body ? HttpResponse{fault->httpStatus, *fault->body}
                                         : Refusal(fault->httpStatus, fault->grpcCode, "Injected failure");
      refused.delay = delay;
      return refused;
    }
    if (fault->body) {
      HttpResponse replaced{200, *fault->body};
      replaced.delay = delay;
      return replaced;
    }
  }

  HttpResponse response;
  // Sign-in and refresh present the server key and are handled first. The other routes need a
  // bearer token.
  if (route.starts_with("authenticate/")) {
    response = Authenticate(request, route.substr(13), entry);
  } else if (route == "session/refresh") {
    response = request.method == "POST" ? RefreshSession(request, entry) : Refusal(404, 5, "Not found");
  } else {
    std::string userId;
    if (const std::string token = BearerToken(request); !token.empty()) {
      // The hash is recorded before the token is checked, so a refused call can still be matched
      // to the token it used.
      entry.tokenHash = SecretHash(token);
      userId = UserOfToken(token);
    }
    if (userId.empty()) return Refusal(401, 16, "Auth token invalid");
    entry.userId = userId;
    Account& account = m_accounts.at(userId);
    // An empty body counts as an empty object. One that doesn't parse becomes a discarded value,
    // which the branches that need an object refuse.
    const Json body = request.body.empty() ? Json::object() : ParseBody(request.body);
    if (route == "account" && request.method == "GET") {
      Json answer{{"user", Json::parse(UserJson(account))}, {"wallet", "{}"}};
      Json devices = Json::array();
      // Device ids are kept as hashes, so the answer shows the first 16 characters of the hash in
      // place of the id.
      for (const std::string& hash : account.deviceHashes) devices.push_back({{"id", hash.substr(0, 16)}});
      answer["devices"] = devices;
      response = Ok(answer);
    } else if ((route == "link/custom" || route == "link/facebook") && request.method == "POST") {
      if (!body.is_object()) return Refusal(400, 3, "Invalid body");
      const bool custom = route == "link/custom";
      const std::string secret = JsonText(body, custom ? "id" : "token");
      if (secret.empty() || secret.size() > 128) return Refusal(400, 3, custom ? "Invalid custom ID" : "Invalid token");
      entry.idHash = SecretHash(secret);
      // These forms must stay the same as in Authenticate: the hash of "custom:" plus the id, and
      // "fb-" plus 12 characters of the token's hash. Otherwise a later sign-in would not find the
      // linked account.
      const std::string value = custom ? Sha256Hex("custom:" + secret) : "fb-" + Sha256Hex(secret).substr(0, 12);
      for (const auto& [id, other] : m_accounts) {
        // The caller's own account is skipped, so linking the same id twice succeeds. An id held
        // by another account is refused and not moved.
        if (id != userId && (custom ? other.customHash : other.facebookId) == value)
          return Refusal(409, 6, custom ? "Custom ID is already in use." : "Facebook ID is already in use.");
      }
      (custom ? account.customHash : account.facebookId) = value;
      Save();
      response = Ok(Json::object());
    } else if (route.starts_with("rpc/") && (request.method == "POST" || request.method == "GET")) {
      response = Rpc(request, route.substr(4), userId, entry);
    } else if (route == "friend" || route == "friend/block") {
      response = Friends(request, userId);
    } else if (route == "user" && request.method == "GET") {
      response = Users(request);
    } else if (route == "notification") {
      response = Notifications(request, userId);
    } else if (route == "user/group") {
      // Cuts the id out of the path: "/v2/user/abc/group" without its first 9 characters is
      // "abc/group", and without the last 6 it is "abc".
      const std::string path = request.path.substr(9);
      response = UserGroups(request, path.substr(0, path.size() - 6));
    } else if (route.starts_with("group/")) {
      response = Groups(request, route, userId);
    } else if (route == "channel") {
      response = ChannelHistory(request, userId);
    } else if (route == "tournament") {
      // A record write carries no secret: its score and metadata are kept as its payload.
      if (request.method == "POST") entry.rpcPayload = request.body;
      response = Tournaments(request, userId);
    } else {
      response = Refusal(404, 5, "Not found");
    }
  }
  // The longer delay wins; they are not added. A function delay of 200 ms under a fault of 500 ms
  // gives 500 ms.
  if (response.delay < delay) response.delay = delay;
  return response;
}

void GameServerModule::AcceptServerKey(std::string key) {
  // Empty keys are ignored. The list is changed without the lock while requests read it, so keys
  // have to be added before Start.
  if (!key.empty()) m_otherServerKeys.push_back(std::move(key));
}

// The sign-in and refresh calls carry the server key (or an accepted other key) as Basic auth.
bool GameServerModule::PresentsServerKey(const HttpRequest& request) const {
  const auto presents = [&request](const std::string& key) {
    // The key is sent as a Basic user name with an empty password, hence the colon at its end. The
    // whole header is compared as text, so the padded standard alphabet is required.
    return request.Header("authorization") == "Basic " + Base64Url(key + ":", true, false);
  };
  if (presents(m_options.serverKey)) return true;
  for (const std::string& other : m_otherServerKeys)
    if (!other.empty() && presents(other)) return true;
  return false;
}

// Finds the account that holds the given device, custom or Facebook identity, or creates one, and
// then issues a token pair. The caller must hold the mutex.
HttpResponse GameServerModule::Authenticate(const HttpRequest& request, const std::string& kind,
                                            RecordedRequest& entry) {
  if (kind != "device" && kind != "custom" && kind != "facebook") return Refusal(404, 5, "Not found");
  if (!PresentsServerKey(request)) return Refusal(401, 16, "Server key invalid");
  const Json body = ParseBody(request.body);
  if (!body.is_object()) return Refusal(400, 3, "Invalid body");
  const bool facebook = kind == "facebook";
  // A Facebook sign-in carries an access token; the loopback server stands a Facebook id in for it,
  // the same one a link of that token gives.
  const std::string id = JsonText(body, facebook ? "token" : "id");
  // Lengths are counted in bytes: at least 10 for a device id, 6 for a custom id and 1 for a
  // Facebook token, and at most 128 for each.
  const std::size_t minimum = kind == "device" ? 10 : (facebook ? 1 : 6);
  if (id.size() < minimum || id.size() > 128)
    return Refusal(400, 3, kind == "device" ? "Device ID invalid, must be 10-128 bytes."
                           : facebook      ? "Invalid token"
                                           : "Custom ID invalid, must be 6-128 bytes.");
  entry.idHash = SecretHash(id);
  // The kind is part of the hashed text, so the same id used as a device id and as a custom id
  // gives two identities. Changing this formula would cut stored accounts off from their sign-ins.
  const std::string hash = facebook ? "fb-" + Sha256Hex(id).substr(0, 12) : Sha256Hex(kind + ":" + id);
  Account* account = nullptr;
  for (auto& [userId, candidate] : m_accounts) {
    if (kind == "device"   ? candidate.deviceHashes.contains(hash)
        : facebook         ? candidate.facebookId == hash
                           : candidate.customHash == hash)
      account = &candidate;
  }
  bool created = false;
  if (!account) {
    // An account is created unless the query says exactly "false"; a missing or different value
    // creates it.
    if (request.Query("create") == "false") return Refusal(404, 5, "User account not found.");
    std::string username = request.Query("username");
    if (username.empty()) username = "u" + RandomHex(5);
    // Checked before anything is inserted, so a taken name leaves the state unchanged. Both a
    // requested and a generated name pass through here.
    if (FindByUsername(username)) return Refusal(409, 6, "Username is already in use.");
    Account fresh;
    fresh.id = NewId();
    fresh.username = username;
    fresh.createTime = Rfc3339(NowSeconds());
    if (kind == "device") fresh.deviceHashes.insert(hash);
    else if (facebook) fresh.facebookId = hash;
    else fresh.customHash = hash;
    // The map keeps its entries in place, so the pointer to the new entry holds while the answer
    // is built.
    account = &m_accounts.emplace(fresh.id, fresh).first->second;
    created = true;
    Save();
  }
  entry.userId = account->id;
  return Ok(Json{{"created", created}, {"token", IssueToken(*account)}, {"refresh_token", IssueToken(*account, true)}});
}

// Trades a refresh token for a new pair. Both tokens get a fresh expiry, so a client that renews
// in time can stay signed in without sending its identity again.
HttpResponse GameServerModule::RefreshSession(const HttpRequest& request, RecordedRequest& entry) {
  if (!PresentsServerKey(request)) return Refusal(401, 16, "Server key invalid");
  const Json body = ParseBody(request.body);
  if (!body.is_object()) return Refusal(400, 3, "Invalid body");
  const std::string refreshToken = JsonText(body, "token");
  if (refreshToken.empty()) return Refusal(400, 3, "Refresh token is required");
  entry.tokenHash = SecretHash(refreshToken);
  const std::string userId = UserOfToken(refreshToken, true);
  if (userId.empty()) return Refusal(401, 16, "Refresh token invalid or expired");
  entry.userId = userId;
  const Account& account = m_accounts.at(userId);
  return Ok(Json{{"token", IssueToken(account)}, {"refresh_token", IssueToken(account, true)}});
}

// Runs a registered function and sets found to tell an unknown id apart from a default reply. It
// is shared by the HTTP and the socket path.
GameServerModule::RpcReply GameServerModule::RunRpc(const std::string& id, const RpcCall& call, bool& found) {
  RpcHandler handler;
  {
    std::lock_guard lock(m_mutex);
    const auto it = m_rpcs.find(id);
    found = it != m_rpcs.end();
    // The function is copied out, so SetRpc may replace it while it runs, and this method's own
    // lock is released before the call.
    if (found) handler = it->second;
  }
  if (!found) return {};
  return handler(call);
}

HttpResponse GameServerModule::Rpc(const HttpRequest& request, const std::string& id, const std::string& userId,
                                   RecordedRequest& entry) {
  std::string payload;
  if (!request.body.empty()) {
    const Json body = ParseBody(request.body);
    // The body is a JSON string whose text is the payload, so a JSON payload arrives encoded
    // twice. An object sent directly is refused, and an empty body gives an empty payload.
    if (!body.is_string()) return Refusal(400, 3, "Invalid payload, must be a JSON string");
    payload = body.get<std::string>();
  }
  entry.rpcId = id;
  entry.rpcPayload = RecordedPayload(id, payload);
  bool found = false;
  // The third value tells the function that the call came over HTTP and not a socket. The token
  // hash serves as the session, in the same form OnOpen stores, so a function can single out the
  // caller's own socket in Notify.
  const RpcReply reply = RunRpc(id, RpcCall{userId, payload, false, entry.tokenHash}, found);
  if (!found) return Refusal(404, 5, "RPC function not found");
  HttpResponse response;
  // The checks go in order of strength: a drop, then a status other than 200, then a raw body sent
  // as it is, and last the usual wrapper with id and payload.
  if (reply.drop) {
    response.drop = true;
  } else if (reply.httpStatus != 200) {
    response = reply.rawBody ? HttpResponse{reply.httpStatus, *reply.rawBody}
                             : Refusal(reply.httpStatus, reply.grpcCode, "Function refused the call");
  } else if (reply.rawBody) {
    response = HttpResponse{200, *reply.rawBody};
  } else {
    response = Ok(Json{{"id", id}, {"payload", reply.payload}});
  }
  response.delay = reply.delay;
  return response;
}

// GET lists the caller's edges, POST adds or accepts, DELETE removes, and a POST to the block path
// blocks. An edge belongs to its first user: 0 is friends, 1 a request sent, 2 a request received
// and 3 a block.
HttpResponse GameServerModule::Friends(const HttpRequest& request, const std::string& userId) {
  if (request.path == "/v2/friend" && request.method == "GET") {
    std::int64_t limit = 100;
    // Text that is not a number reads as 0 and is raised to 1, so a page can always make progress.
    if (const std::string text = request.Query("limit"); !text.empty()) limit = std::clamp(std::atoll(text.c_str()), 1LL, 1000LL);
    const std::string stateText = request.Query("state");
    // The cursor is the number of matching edges to skip. A missing or negative one starts at the
    // beginning.
    const std::int64_t offset = std::max(0LL, std::atoll(request.Query("cursor").c_str()));
    Json friends = Json::array();
    std::int64_t index = 0;
    bool more = false;
    // The map is sorted by the pair of ids, so the order is the same from call to call, which is
    // what lets a plain count serve as a cursor.
    for (const auto& [edge, state] : m_edges) {
      if (edge.first != userId) continue;
      if (!stateText.empty() && std::to_string(state) != stateText) continue;
      if (index++ < offset) continue;
      if (static_cast<std::int64_t>(friends.size()) >= limit) {
        // Set only when a further edge exists. Five friends with a limit of 2 come as two with
        // cursor "2", two with cursor "4", and one without a cursor.
        more = true;
        break;
      }
      const Account* other = FindAccount(edge.second);
      if (!other) continue;
      Json item{{"user", Json::parse(UserJson(*other))}, {"update_time", other->createTime}};
      // State 0 is left out, so an item without a state is a friend.
      if (state != 0) item["state"] = state;
      friends.push_back(item);
    }
    Json answer{{"friends", friends}};
    if (more) answer["cursor"] = std::to_string(offset + limit);
    return Ok(answer);
  }
  std::vector<std::string> others;
  for (const std::string& id : request.QueryAll("ids")) {
    if (FindAccount(id)) others.push_back(id);
  }
  for (const std::string& name : request.QueryAll("usernames")) {
    if (const Account* account = FindByUsername(name)) others.push_back(account->id);
  }
  // Naming nobody is an error, but naming unknown users is not: they were skipped above and the
  // call succeeds without a change.
  if (request.QueryAll("ids").empty() && request.QueryAll("usernames").empty())
    return Refusal(400, 3, "Specify at least one ID or username.");
  for (const std::string& other : others) {
    if (other == userId) continue;
    const auto mine = std::make_pair(userId, other);
    const auto theirs = std::make_pair(other, userId);
    if (request.path == "/v2/friend/block") {
      if (request.method != "POST") return Refusal(404, 5, "Not found");
      m_edges[mine] = 3;
      // The other side's edge is removed, so the blocked user no longer has the blocker in a list,
      // be it as a friend or as a request.
      m_edges.erase(theirs);
    } else if (request.method == "POST") {
      const auto their = m_edges.find(theirs);
      // The other user has blocked the caller. The request is skipped without an error, so the
      // answer doesn't show the block.
      if (their != m_edges.end() && their->second == 3) continue;
      // The other user has already asked, so this request accepts. When A adds B, (A,B) is 1 and
      // (B,A) is 2; when B then adds A, both become 0.
      if (their != m_edges.end() && their->second == 1) {
        m_edges[mine] = 0;
        m_edges[theirs] = 0;
      } else if (!m_edges.contains(mine)) {
        // Reached only when the caller has no edge yet. A repeated request, an existing friendship
        // or the caller's own block therefore stays as it is.
        m_edges[mine] = 1;
        m_edges[theirs] = 2;
      }
    } else if (request.method == "DELETE") {
      m_edges.erase(mine);
      m_edges.erase(theirs);
    } else {
      return Refusal(404, 5, "Not found");
    }
  }
  Save();
  return Ok(Json::object());
}

HttpResponse GameServerModule::Users(const HttpRequest& request) {
  Json users = Json::array();
  std::set<std::string> seen;
  const auto add = [&](const Account* account) {
    // Null results are ignored, and a user found by id, name and Facebook id is listed once, at
    // the first place found.
    if (account && seen.insert(account->id).second) users.push_back(Json::parse(UserJson(*account)));
  };
  for (const std::string& id : request.QueryAll("ids")) add(FindAccount(id));
  for (const std::string& name : request.QueryAll("usernames")) add(FindByUsername(name));
  for (const std::string& facebookId : request.QueryAll("facebook_ids")) {
    for (const auto& [id, account] : m_accounts) {
      // The empty check is needed because an account without a linked Facebook id holds an empty
      // string, and an empty query value would match all of those.
      if (!facebookId.empty() && account.facebookId == facebookId) add(&account);
    }
  }
  return Ok(Json{{"users", users}});
}

HttpResponse GameServerModule::Notifications(const HttpRequest& request, const std::string& userId) {
  if (request.method == "DELETE") {
    const std::vector<std::string> ids = request.QueryAll("ids");
    std::erase_if(m_notifications, [&](const StoredNotification& n) {
      // The owner is compared as well, so ids of another user's notifications are ignored.
      return n.userId == userId && std::find(ids.begin(), ids.end(), n.id) != ids.end();
    });
    Save();
    return Ok(Json::object());
  }
  if (request.method != "GET") return Refusal(404, 5, "Not found");
  std::int64_t limit = 100;
  if (const std::string text = request.Query("limit"); !text.empty()) limit = std::clamp(std::atoll(text.c_str()), 1LL, 100LL);
  const std::string cursor = request.Query("cacheable_cursor");
  const std::uint64_t after = cursor.empty() ? 0 : std::strtoull(cursor.c_str(), nullptr, 10);
  Json list = Json::array();
  // Starts at the caller's own position, so when nothing is new the answer returns the same cursor
  // and the client can use it again.
  std::uint64_t last = after;
  for (const StoredNotification& n : m_notifications) {
    // The cursor is a sequence number and means "after this one": with cursor 5, the entry
    // numbered 5 is left out and 6 is the first candidate. Paging relies on the list being in
    // ascending sequence order.
    if (n.userId != userId || n.seq <= after) continue;
    if (static_cast<std::int64_t>(list.size()) >= limit) break;
    list.push_back({{"id", n.id},
                    {"subject", n.body.subject},
                    {"content", n.body.content},
                    {"code", n.body.code},
                    {"sender_id", n.body.senderId},
                    {"create_time", n.createTime},
                    {"persistent", true}});
    // Follows the last entry that was put in the page, so one cut off by the limit comes first in
    // the next.
    last = n.seq;
  }
  return Ok(Json{{"notifications", list}, {"cacheable_cursor", std::to_string(last)}});
}

void GameServerModule::SetSocketOpened(SocketOpened handler) {
  std::lock_guard lock(m_mutex);
  m_socketOpened = std::move(handler);
}

// Pushes a notification to a user's open sockets and, if it is persistent, keeps it for later
// reading. Recipients can narrow the push to one session or leave one out; sessions are token
// hashes as stored by OnOpen. Neither setting affects whether it is kept.
void GameServerModule::Notify(const std::string& userId, PushedNotification notification, Recipients recipients) {
  std::vector<std::shared_ptr<WebSocketPeer>> peers;
  Json pushed;
  {
    std::lock_guard lock(m_mutex);
    StoredNotification stored;
    // A number is also used for a notification that is not kept, so stored numbers can have gaps.
    // Readers just compare them, so gaps do no harm.
    stored.seq = m_nextSeq++;
    stored.id = NewId();
    stored.userId = userId;
    stored.body = std::move(notification);
    stored.createTime = Rfc3339(NowSeconds());
    pushed = Json{{"notifications",
                   {{"notifications",
                     Json::array({{{"id", stored.id},
                                   {"subject", stored.body.subject},
                                   {"content", stored.body.content},
                                   {"code", stored.body.code},
                                   {"sender_id", stored.body.senderId},
                                   {"create_time", stored.createTime},
                                   {"persistent", stored.body.persistent}}})}}}};
    // The pushed message is built before this point because the stored copy is moved away here.
    if (stored.body.persistent) {
      m_notifications.push_back(std::move(stored));
      Save();
    }
    for (const auto& [id, socket] : m_sockets) {
      if (socket.userId != userId) continue;
      if (!recipients.onlySession.empty() && socket.session != recipients.onlySession) continue;
      if (!recipients.exceptSession.empty() && socket.session == recipients.exceptSession) continue;
      // The module doesn't own the connections, so a socket that is already gone gives null and is
      // skipped.
      if (auto peer = socket.peer.lock()) peers.push_back(std::move(peer));
    }
  }
  // The peers were collected under the lock and are written to after it is released; the shared
  // pointers keep them alive until then.
  for (const auto& peer : peers) peer->Send(pushed.dump());
}

void GameServerModule::DropSockets() {
  std::vector<std::shared_ptr<WebSocketPeer>> peers;
  {
    std::lock_guard lock(m_mutex);
    for (const auto& [id, socket] : m_sockets) {
      if (auto peer = socket.peer.lock()) peers.push_back(std::move(peer));
    }
  }
  // Closed outside the loop over m_sockets, because OnClosed erases from that map and could
  // otherwise break the walk.
  for (const auto& peer : peers) peer->Close(/*abrupt=*/true);
}

int GameServerModule::OpenSocketCount() const {
  std::lock_guard lock(m_mutex);
  return static_cast<int>(m_sockets.size());
}

// Decides whether a handshake may become a socket: an empty result accepts it, and a response
// refuses it. A fault queued for "ws" is applied before the token is checked.
std::optional<HttpResponse> GameServerModule::Check(const HttpRequest& handshake) {
  RecordedRequest entry;
  entry.module = kModule;
  entry.method = "GET";
  entry.path = "/ws";
  std::optional<HttpResponse> refusal;
  {
    std::lock_guard lock(m_mutex);
    const std::string token = handshake.Query("token");
    // The token travels in the query, so the entry keeps its hash and leaves the query out.
    if (!token.empty()) entry.tokenHash = SecretHash(token);
    if (std::optional<Fault> fault = TakeFault("ws")) {
      if (fault->drop) {
        refusal = HttpResponse{};
        refusal->drop = true;
      } else if (fault->httpStatus != 0) {
        refusal = fault->body ? HttpResponse{fault->httpStatus, *fault->body}
                              : Refusal(fault->httpStatus, fault->grpcCode, "Injected failure");
      } else if (fault->delay.count() > 0) {
        // An accepted handshake cannot be held back: a delayed one is refused once the delay is over.
        refusal = Refusal(503, 14, "Injected delay");
      }
      if (refusal) refusal->delay = fault->delay;
    }
    if (!refusal) {
      entry.userId = UserOfToken(token);
      if (entry.userId.empty()) refusal = Refusal(401, 16, "Auth token invalid");
    }
  }
  // An accepted handshake is recorded as 101, the switch to WebSocket, and a dropped one as 0.
  entry.status = refusal ? (refusal->drop ? 0 : refusal->status) : 101;
  m_record.Add(std::move(entry));
  return refusal;
}

void GameServerModule::OnOpen(const std::shared_ptr<WebSocketPeer>& peer, const HttpRequest& handshake) {
  SocketOpened opened;
  OpenSocket socket;
  {
    std::lock_guard lock(m_mutex);
    const std::string token = handshake.Query("token");
    // The user is worked out again, because Check passes on nothing but its verdict. The id is
    // empty if the token ran out or was revoked in between.
    socket = OpenSocket{UserOfToken(token), SecretHash(token), peer, {}};
    m_sockets[peer->Id()] = socket;
    opened = m_socketOpened;
  }
  // The handler was copied under the lock and is called outside it, so it can call back into the
  // module. A socket without a user doesn't trigger it.
  if (opened && !socket.userId.empty()) opened(socket.userId, socket.session);
}

// Handles one JSON envelope, tried in the order ping, channel join, channel message, RPC. The user
// is the one recorded for the socket; nothing in the message can change it.
void GameServerModule::OnMessage(const std::shared_ptr<WebSocketPeer>& peer, const std::string& text) {
  std::string userId;
  std::string session;
  {
    std::lock_guard lock(m_mutex);
    const auto it = m_sockets.find(peer->Id());
    if (it != m_sockets.end()) {
      userId = it->second.userId;
      session = it->second.session;
    }
  }
  const Json envelope = ParseBody(text);
  if (!envelope.is_object()) {
    peer->Send(Json{{"error", {{"code", 1}, {"message", "Unrecognized message"}}}}.dump());
    return;
  }
  const std::string cid = JsonText(envelope, "cid");
  Json answer = Json::object();
  // The client's "cid" is returned so that it can match the answer to its request.
  if (!cid.empty()) answer["cid"] = cid;
  if (envelope.contains("ping")) {
    answer["pong"] = Json::object();
    peer->Send(answer.dump());
    return;
  }
  if (const auto join = envelope.find("channel_join"); join != envelope.end() && join->is_object()) {
    // A den's chat: only its members join it.
    const std::string target = JsonText(*join, "target");
    // A missing type, or one that is not an integer, becomes 0, which is not a den's type 3 and
    // ends in the unsupported answer.
    const std::int64_t type = join->contains("type") ? platform::JsonIntegerOf<std::int64_t>((*join)["type"]).value_or(0) : 0;
    RecordedRequest entry;
    entry.module = kModule;
    entry.method = "channel_join";
    entry.path = "/ws";
    entry.userId = userId;
    entry.query = "target=" + target + "&type=" + std::to_string(type);
    bool member = false;
    {
      std::lock_guard lock(m_mutex);
      const Den* den = type == 3 ? FindDen(target) : nullptr;
      member = den && std::any_of(den->members.begin(), den->members.end(),
                                  [&](const auto& m) { return m.first == userId; });
      // The membership check and the subscription share one lock, so the member list can't change
      // between them. The socket is looked up again in case it has closed meanwhile.
      if (const auto socket = m_sockets.find(peer->Id()); member && socket != m_sockets.end())
        socket->second.channels.insert(target);
    }
    if (member) {
      entry.status = 200;
      // The channel id is made from the type and the den id, so den "abc" gives "3.abc..".
      answer["channel"] = {{"id", "3." + target + ".."}, {"group_id", target}, {"room_name", ""},
                           {"user_id_one", ""}, {"user_id_two", ""}};
    } else {
      entry.status = 403;
      answer["error"] = {{"code", 3}, {"message", type == 3 ? "Not a member of the group" : "Unsupported channel type"}};
    }
    m_record.Add(std::move(entry));
    peer->Send(answer.dump());
    return;
  }
  if (const auto send = envelope.find("channel_message_send"); send != envelope.end() && send->is_object()) {
    RecordedRequest entry;
    entry.module = kModule;
    entry.method = "channel_message_send";
    entry.path = "/ws";
    entry.userId = userId;
    // Merged into the answer, so the "cid" set earlier is kept beside the result.
    answer.update(SendChannelMessage(peer->Id(), *send, entry));
    m_record.Add(std::move(entry));
    peer->Send(answer.dump());
    // Runs after the answer has gone out, so the sender is answered before the queued channel
    // messages are sent on.
    FlushChannelSends();
    return;
  }
  const auto rpc = envelope.find("rpc");
  if (rpc == envelope.end() || !rpc->is_object()) {
    answer["error"] = {{"code", 1}, {"message", "Unrecognized message"}};
    peer->Send(answer.dump());
    return;
  }
  const std::string id = JsonText(*rpc, "id");
  // The payload must be a string here too; an object sent in its place reads as an empty payload.
  const std::string payload = JsonText(*rpc, "payload");
  RecordedRequest entry;
  entry.module = kModule;
  entry.method = "rpc";
  entry.path = "/ws";
  entry.status = 200;
  entry.userId = userId;
  entry.rpcId = id;
  entry.rpcPayload = RecordedPayload(id, payload);
  bool found = false;
  std::optional<Fault> fault;
  {
    std::lock_guard lock(m_mutex);
    // This is the same key and the same queue as for HTTP calls, so a fault goes to whichever call
    // arrives first, on either path.
    fault = TakeFault("rpc/" + id);
  }
  RpcReply reply;
  if (fault) {
    reply.drop = fault->drop;
    if (fault->httpStatus != 0) {
      reply.httpStatus = fault->httpStatus;
      reply.grpcCode = fault->grpcCode;
    }
    reply.rawBody = fault->body;
    // A fault stands in for the function, which is not run, so an injected failure also covers ids
    // that were never registered.
    found = true;
  } else {
    // The mutex is not held here, unlike on the HTTP path, so functions called over sockets can
    // run at the same time as other requests.
    reply = RunRpc(id, RpcCall{userId, payload, true, session}, found);
  }
  if (!found) {
    entry.status = 404;
    answer["error"] = {{"code", 6}, {"message", "RPC function not found"}};
  } else if (reply.drop) {
    entry.status = 0;
    m_record.Add(std::move(entry));
    // A socket has no single response to withhold, so a dropped reply closes the whole connection.
    peer->Close(/*abrupt=*/true);
    return;
  } else if (reply.httpStatus != 200 || reply.grpcCode != 0) {
    entry.status = reply.httpStatus;
    // A refusal with a status but no code is sent as code 7, so the error always carries a
    // non-zero one.
    answer["error"] = {{"code", reply.grpcCode != 0 ? reply.grpcCode : 7}, {"message", "Function refused the call"}};
  } else if (reply.rawBody) {
    m_record.Add(std::move(entry));
    // A raw body goes out exactly as given, without the "cid" or the usual wrapper.
    peer->Send(*reply.rawBody);
    return;
  } else {
    answer["rpc"] = {{"id", id}, {"payload", reply.payload}};
  }
  // Recorded before sending, so a client that has its answer can already find the call in the
  // record.
  m_record.Add(std::move(entry));
  peer->Send(answer.dump());
}

void GameServerModule::OnClosed(const std::shared_ptr<WebSocketPeer>& peer) {
  std::lock_guard lock(m_mutex);
  m_sockets.erase(peer->Id());
}

// Writes the whole state anew at each change; the caller must hold the mutex. Sockets, faults, RPC
// functions and camp files are not part of it.
void GameServerModule::Save() const {
  // After a failed Load nothing is written, so the unreadable file stays as it was and is not
  // replaced by an empty state.
  if (m_options.stateFile.empty() || !m_stateProblem.empty()) return;
  Json accounts = Json::array();
  for (const auto& [id, account] : m_accounts) {
    accounts.push_back({{"id", account.id},
                        {"username", account.username},
                        {"display_name", account.displayName},
                        {"avatar_url", account.avatarUrl},
                        {"devices", account.deviceHashes},
                        {"custom", account.customHash},
                        {"facebook_id", account.facebookId},
                        {"nimbrel_id", account.nimbrelId},
                        {"metadata", account.metadata},
                        {"create_time", account.createTime}});
  }
  Json edges = Json::array();
  // Each edge is stored as a triple of owner, other user and state, the order Load reads by
  // position.
  for (const auto& [edge, state] : m_edges) edges.push_back({edge.first, edge.second, state});
  Json notifications = Json::array();
  for (const StoredNotification& n : m_notifications) {
    // The persistent flag is left out, because Notify keeps persistent notifications only.
    notifications.push_back({{"seq", n.seq},
                             {"id", n.id},
                             {"user", n.userId},
                             {"subject", n.body.subject},
                             {"content", n.body.content},
                             {"code", n.body.code},
                             {"sender", n.body.senderId},
                             {"create_time", n.createTime}});
  }
  Json dens = Json::array();
  for (const auto& [id, den] : m_dens) {
    Json members = Json::array();
    for (const auto& [userId, memberState] : den.members) members.push_back({userId, memberState});
    Json channel = Json::array();
    for (const Den::ChannelEntry& entry : den.channel)
      channel.push_back({{"seq", entry.seq},
                         {"id", entry.id},
                         {"code", entry.code},
                         {"sender", entry.senderId},
                         {"username", entry.username},
                         {"content", entry.content},
                         {"create_time", entry.createSeconds}});
    dens.push_back({{"id", den.id},
                    {"name", den.name},
                    {"description", den.description},
                    {"lang_tag", den.langTag},
                    {"metadata", den.metadata},
                    {"creator", den.creatorId},
                    {"create_time", den.createSeconds},
                    {"seq", den.seq},
                    {"members", members},
                    {"channel", channel},
                    {"next_channel_seq", den.nextChannelSeq}});
  }
  Json tournaments = Json::array();
  for (const auto& [id, tournament] : m_tournaments) {
    Json records = Json::array();
    for (const auto& [owner, r] : tournament.records) {
      records.push_back({{"owner", r.ownerId}, {"username", r.username}, {"den", r.denId}, {"score", r.score},
                         {"subscore", r.subscore}, {"num_score", r.numScore}, {"metadata", r.metadata},
                         {"create_time", r.createSeconds}, {"update_time", r.updateSeconds}});
    }
    tournaments.push_back({{"id", tournament.id}, {"event", tournament.eventId},
                           {"leaderboard_type", tournament.leaderboardType}, {"event_type", tournament.eventType},
                           {"start", tournament.startSeconds}, {"end", tournament.endSeconds},
                           {"ended", tournament.ended}, {"dens", tournament.dens}, {"records", records}});
  }
  const Json state{{"signing_key", m_signingKey}, {"accounts", accounts},       {"edges", edges},
                   {"notifications", notifications}, {"next_seq", m_nextSeq}, {"dens", dens},
                   {"next_den_seq", m_nextDenSeq}, {"tournaments", tournaments}};
  // The text goes to a neighbouring file that then takes the real name, so a stop in the middle of
  // writing leaves the previous state file in place.
  const std::filesystem::path temp = m_options.stateFile.string() + ".tmp";
  {
    // The inner block closes the stream, so the buffered text is flushed before the file is
    // renamed.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << state.dump();
  }
  std::error_code ignored;
  // The signing key is the module's secret: the file is its owner's alone.
  std::filesystem::permissions(temp, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace, ignored);
  std::filesystem::rename(temp, m_options.stateFile, ignored);
}

// Reads the state file during construction. Without a path or a file, the module starts empty. If
// the file exists but can't be used, m_stateProblem is set, the module also starts empty, and Save
// stays off.
void GameServerModule::Load() {
  if (m_options.stateFile.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(m_options.stateFile, ec)) return;
  std::ifstream in(m_options.stateFile, std::ios::binary);
  if (!in) {
    m_stateProblem = "the state file " + m_options.stateFile.string() + " cannot be opened";
    return;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Parsed without exceptions: broken JSON gives a discarded value, which the object check below
  // rejects together with arrays and plain values.
  const Json state = Json::parse(text, nullptr, false);
  if (!state.is_object()) {
    m_stateProblem = "the state file " + m_options.stateFile.string() + " is not a JSON object";
    return;
  }
  // Read into fresh containers first, so a damaged file leaves nothing half read.
  std::string signingKey = m_signingKey;
  std::map<std::string, Account> accounts;
  std::map<std::pair<std::string, std::string>, int> edges;
  std::vector<StoredNotification> notifications;
  std::uint64_t nextSeq = 1;
  std::map<std::string, Den> dens;
  std::uint64_t nextDenSeq = 1;
  std::map<std::string, Tournament> tournaments;
  try {
    // A file without a key keeps the random one made by the constructor.
    if (const std::string key = JsonText(state, "signing_key"); !key.empty()) signingKey = key;
    for (const Json& item : state.value("accounts", Json::array())) {
      Account account;
      account.id = JsonText(item, "id");
      account.username = JsonText(item, "username");
      account.displayName = JsonText(item, "display_name");
      account.avatarUrl = JsonText(item, "avatar_url");
      // A hash that is not a string throws and rejects the whole file, whereas a wrong type read
      // through JsonText just becomes empty.
      for (const Json& hash : item.value("devices", Json::array())) account.deviceHashes.insert(hash.get<std::string>());
      account.customHash = JsonText(item, "custom");
      account.facebookId = JsonText(item, "facebook_id");
      account.nimbrelId = JsonText(item, "nimbrel_id");
      // Missing or empty metadata leaves the account's default value in place.
      if (const std::string metadata = JsonText(item, "metadata"); !metadata.empty()) account.metadata = metadata;
      account.createTime = JsonText(item, "create_time");
      // An account without an id is skipped. For a den, a tournament or a tournament record, a
      // missing id fails the whole load instead.
      if (!account.id.empty()) accounts[account.id] = account;
    }
    for (const Json& edge : state.value("edges", Json::array())) {
      edges[{edge.at(0).get<std::string>(), edge.at(1).get<std::string>()}] =
          platform::ReadJsonInteger<int>(edge.at(2), "edges");
    }
    for (const Json& item : state.value("notifications", Json::array())) {
      StoredNotification n;
      n.seq = item.contains("seq") ? platform::ReadJsonInteger<std::uint64_t>(item["seq"], "seq") : 0;
      n.id = JsonText(item, "id");
      n.userId = JsonText(item, "user");
      n.body.subject = JsonText(item, "subject");
      n.body.content = JsonText(item, "content");
      n.body.code = item.contains("code") ? platform::ReadJsonInteger<int>(item["code"], "code") : 0;
      n.body.senderId = JsonText(item, "sender");
      n.createTime = JsonText(item, "create_time");
      notifications.push_back(std::move(n));
    }
    nextSeq = state.contains("next_seq") ? platform::ReadJsonInteger<std::uint64_t>(state["next_seq"], "next_seq") : 1;
    for (const Json& item : state.value("dens", Json::array())) {
      Den den;
      den.id = JsonText(item, "id");
      den.name = JsonText(item, "name");
      den.description = JsonText(item, "description");
      den.langTag = JsonText(item, "lang_tag");
      den.metadata = JsonText(item, "metadata");
      den.creatorId = JsonText(item, "creator");
      // at() throws when the member is missing, so this field is required, unlike those read with
      // JsonText or behind a contains() test.
      den.createSeconds = platform::ReadJsonInteger<std::int64_t>(item.at("create_time"), "create_time");
      den.seq = platform::ReadJsonInteger<std::uint64_t>(item.at("seq"), "seq");
      for (const Json& member : item.at("members"))
        den.members.emplace_back(member.at(0).get<std::string>(), platform::ReadJsonInteger<int>(member.at(1), "members"));
      // The den's chat, as a real server keeps it (a state file from before kept none).
      for (const Json& message : item.value("channel", Json::array())) {
        Den::ChannelEntry entry;
        entry.seq = platform::ReadJsonInteger<std::uint64_t>(message.at("seq"), "seq");
        entry.id = JsonText(message, "id");
        entry.code = platform::ReadJsonInteger<std::int32_t>(message.at("code"), "code");
        entry.senderId = JsonText(message, "sender");
        entry.username = JsonText(message, "username");
        entry.content = JsonText(message, "content");
        entry.createSeconds = platform::ReadJsonInteger<std::int64_t>(message.at("create_time"), "create_time");
        den.channel.push_back(std::move(entry));
      }
      if (den.channel.size() > kMaxChannelMessages)
        den.channel.erase(den.channel.begin(), den.channel.end() - static_cast<std::ptrdiff_t>(kMaxChannelMessages));
      den.nextChannelSeq = item.contains("next_channel_seq")
                               ? platform::ReadJsonInteger<std::uint64_t>(item["next_channel_seq"], "next_channel_seq")
                               : 1;
      // Keeps new chat numbers above the stored ones. If the last message is 41 and the file says
      // 30, or gives no number and so 1, the next one is 42.
      if (!den.channel.empty() && den.nextChannelSeq <= den.channel.back().seq) den.nextChannelSeq = den.channel.back().seq + 1;
      if (den.id.empty()) throw std::runtime_error("a den without an id");
      // The id is read as the key before the move takes place: std::move is just a cast, and the
      // contents move when the assignment runs. The same holds for records and tournaments below.
      dens[den.id] = std::move(den);
    }
    if (state.contains("next_den_seq"))
      nextDenSeq = platform::ReadJsonInteger<std::uint64_t>(state["next_den_seq"], "next_den_seq");
    for (const Json& item : state.value("tournaments", Json::array())) {
      Tournament tournament;
      tournament.id = JsonText(item, "id");
      tournament.eventId = JsonText(item, "event");
      tournament.leaderboardType = platform::ReadJsonInteger<std::int32_t>(item.at("leaderboard_type"), "leaderboard_type");
      tournament.eventType = platform::ReadJsonInteger<std::int32_t>(item.at("event_type"), "event_type");
      tournament.startSeconds = platform::ReadJsonInteger<std::int64_t>(item.at("start"), "start");
      tournament.endSeconds = platform::ReadJsonInteger<std::int64_t>(item.at("end"), "end");
      tournament.ended = item.at("ended").get<bool>();
      for (const Json& den : item.at("dens")) tournament.dens.insert(den.get<std::string>());
      for (const Json& r : item.at("records")) {
        TournamentRecord record;
        record.ownerId = JsonText(r, "owner");
        record.username = JsonText(r, "username");
        record.denId = JsonText(r, "den");
        record.score = platform::ReadJsonInteger<std::int64_t>(r.at("score"), "score");
        record.subscore = platform::ReadJsonInteger<std::int64_t>(r.at("subscore"), "subscore");
        record.numScore = platform::ReadJsonInteger<std::int32_t>(r.at("num_score"), "num_score");
        record.metadata = JsonText(r, "metadata");
        record.createSeconds = platform::ReadJsonInteger<std::int64_t>(r.at("create_time"), "create_time");
        record.updateSeconds = platform::ReadJsonInteger<std::int64_t>(r.at("update_time"), "update_time");
        if (record.ownerId.empty()) throw std::runtime_error("a tournament record without an owner");
        tournament.records[record.ownerId] = std::move(record);
      }
      if (tournament.id.empty()) throw std::runtime_error("a tournament without an id");
      tournaments[tournament.id] = std::move(tournament);
    }
  } catch (const std::exception& error) {
    // JSON errors and the exceptions thrown above both end here. The members have not been touched
    // yet, so the module goes on with its empty state.
    m_stateProblem = "the state file " + m_options.stateFile.string() + " is damaged: " + error.what();
    return;
  }
  // Reached only when everything was read, so keys, accounts, dens and counters change together
  // and stay consistent with each other.
  m_signingKey = std::move(signingKey);
  m_accounts = std::move(accounts);
  m_edges = std::move(edges);
  m_notifications = std::move(notifications);
  m_nextSeq = nextSeq;
  m_dens = std::move(dens);
  m_nextDenSeq = nextDenSeq;
  m_tournaments = std::move(tournaments);
}

}  // namespace loopback
