/*
 * Serves account registration, login and identity linking, and verifies the tokens it hands out.
 * Handle turns away unknown paths, other methods and bodies that are no JSON object; Answer then
 * holds the mutex while it takes a scripted answer, checks the sent token, changes the accounts
 * and saves them, and a successful call ends in Signed with a new token. The signing key is loaded
 * before the accounts, and making and checking tokens both rest on it. Verify takes the same
 * mutex, so it sees the accounts between calls.
 */
#include "AccountModule.h"

#include <openssl/evp.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sstream>
#include <utility>

#include "JsonBody.h"
#include "JsonReplies.h"
#include "ServerCrypto.h"
#include "WorldClock.h"
#include "platform/engine/JsonInteger.h"

namespace loopback {

namespace {

using Json = nlohmann::json;

// URL-safe alphabet without padding, as the token parts need: the single byte 0xFB is "+w==" in
// plain Base64 and "-w" here.
std::string Base64Url(std::string_view bytes) {
  std::string text = Base64(bytes);
  while (!text.empty() && text.back() == '=') text.pop_back();
  std::replace(text.begin(), text.end(), '+', '-');
  std::replace(text.begin(), text.end(), '/', '_');
  return text;
}

std::optional<std::string> FromBase64Url(std::string text) {
  std::replace(text.begin(), text.end(), '-', '+');
  std::replace(text.begin(), text.end(), '_', '/');
  // EVP_DecodeBlock wants a length that is a multiple of four. Six characters get two '=' and
  // eight get none; the outer % 4 turns a count of four into zero.
  text.append((4 - text.size() % 4) % 4, '=');
  std::string decoded(3 * text.size() / 4 + 3, '\0');
  const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data()),
                                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (written < 0) return std::nullopt;
  std::size_t length = static_cast<std::size_t>(written);
  // EVP_DecodeBlock counts the padding's bytes as zeros.
  for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) --length;
  // "-w" was padded to "+w==", which decodes to three bytes; less two for the padding leaves the
  // one real byte.
  decoded.resize(length);
  return decoded;
}

constexpr std::size_t kKeyBytes = 32;
// Written into each token as "iss" and required again by SignedClaims, so changing it makes
// earlier tokens fail.
constexpr const char* kIssuer = "qvaccount";

// The token's signature: the HMAC-SHA256 of the signed part under the key.
std::string TokenSignature(const std::string& signedPart, const std::string& key) {
  return Base64Url(HmacSha256(key, signedPart));
}

// A whole-number member within the signed 64-bit range; none for anything else.
std::optional<std::int64_t> IntegerAt(const Json& object, const char* name) {
  const auto found = object.find(name);
  // A number written as a fraction, such as 3.0, is not taken either.
  if (found == object.end() || !found->is_number_integer()) return std::nullopt;
  return platform::JsonIntegerOf<std::int64_t>(*found);
}

// The local ids of a body, by type; none when the list is missing or malformed.
std::optional<std::map<std::string, std::string>> LocalIdsIn(const Json& body) {
  const auto found = body.find("localAuthIDs");
  if (found == body.end() || !found->is_array()) return std::nullopt;
  std::map<std::string, std::string> ids;
  for (const Json& id : *found) {
    const std::string type = TextAt(id, "type");
    // One bad entry fails the whole list, so that no part of it is stored. An empty value is
    // accepted, an empty type is not.
    if (type.empty() || !id.contains("value") || !id["value"].is_string()) return std::nullopt;
    // When a type is repeated the last value stays. An empty list gives an empty map, which is
    // different from none.
    ids[type] = id["value"].get<std::string>();
  }
  return ids;
}

}  // namespace

AccountModule::ScriptedAnswer AccountModule::ScriptedAnswer::WithError(int status, std::int32_t code,
                                                                       std::string message) {
  ScriptedAnswer answer;
  answer.status = status;
  answer.code = code;
  answer.message = std::move(message);
  return answer;
}

// Answer still does the call's work but signs with a different secret, so the header does not
// match the one a client computes.
AccountModule::ScriptedAnswer AccountModule::ScriptedAnswer::WrongHeader() {
  ScriptedAnswer answer;
  answer.kind = Kind::WrongHeader;
  return answer;
}

AccountModule::ScriptedAnswer AccountModule::ScriptedAnswer::EmptyStatus() {
  ScriptedAnswer answer;
  answer.kind = Kind::EmptyStatus;
  return answer;
}

// Answer returns on this before it looks at the body's user or token, so a dropped call changes no
// account.
AccountModule::ScriptedAnswer AccountModule::ScriptedAnswer::Dropped() {
  ScriptedAnswer answer;
  answer.kind = Kind::Drop;
  return answer;
}

// The wait is only put on the response; the call's work is done as usual.
AccountModule::ScriptedAnswer AccountModule::ScriptedAnswer::Delayed(std::chrono::milliseconds by) {
  ScriptedAnswer answer;
  answer.kind = Kind::Delay;
  answer.delay = by;
  return answer;
}

AccountModule::AccountModule(Options options)
    : m_options(std::move(options)),
      m_server([this](const HttpRequest& request) { return Handle(request); }, std::string(), nullptr) {
  LoadKey();
  // After a key problem the accounts are not read, which keeps the first message in m_problem.
  if (m_problem.empty()) Load();
}

bool AccountModule::Start(const std::string& address, int port, std::string* error) {
  return m_server.Start(address, port, error);
}

void AccountModule::Stop() {
  m_server.Stop();
}

std::string AccountModule::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(Port());
}

void AccountModule::QueueAnswer(const std::string& path, ScriptedAnswer answer) {
  std::lock_guard lock(m_mutex);
  // Answers queue per path and are used first in, first out, one for each call that reaches
  // Answer.
  m_script[path].push_back(std::move(answer));
}

std::optional<std::map<std::string, std::string>> AccountModule::LocalIdsOf(const std::string& accountId) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_accounts.find(accountId);
  if (found == m_accounts.end()) return std::nullopt;
  // Returns a copy, so the caller holds nothing inside the map once the lock is gone.
  return found->second.localIds;
}

std::size_t AccountModule::AccountCount() const {
  std::lock_guard lock(m_mutex);
  return m_accounts.size();
}

std::string AccountModule::Signature(std::int64_t responseTimestamp, const std::string& token,
                                     const std::string& secret) {
  // The three parts are joined with '-': timestamp 100, token "t" and secret "s" hash the text
  // "100-t-s". A client has to build the same text, in the same order, to check the header.
  return Base64(Md5Hex(std::to_string(responseTimestamp) + "-" + token + "-" + secret));
}

// Builds header.payload.signature with times in Unix seconds: issued at 1000 with a lifetime of
// 3600 seconds, "exp" is 4600.
std::string AccountModule::MakeToken(const std::string& accountId, const std::string& userId, const std::string& key,
                                     std::int64_t issuedAt, std::chrono::seconds lifetime) {
  const std::string header = Base64Url(Json{{"alg", "HS256"}, {"typ", "JWT"}}.dump());
  const std::string payload = Base64Url(Json{{"iat", issuedAt},
                                             {"exp", issuedAt + lifetime.count()},
                                             {"iss", kIssuer},
                                             {"sub", accountId},
                                             {"uid", userId}}
                                            .dump());
  // The signature covers the encoded texts and the dot between them, so a check needs no JSON
  // written out again.
  const std::string signedPart = header + "." + payload;
  return signedPart + "." + TokenSignature(signedPart, key);
}

// Does not look the account up; VerifyLocked refuses the token while its account is not in the
// map.
std::string AccountModule::IssueToken(const std::string& accountId, const std::string& userId,
                                      std::int64_t issuedAt) const {
  return MakeToken(accountId, userId, m_key, issuedAt, m_options.tokenLifetime);
}

std::optional<VerifiedToken> AccountModule::SignedClaims(const std::string& token, const std::string& key,
                                                         std::int64_t* expiresAt) {
  // Two dots mean three parts. An empty key, as left by a failed key load, verifies nothing.
  if (key.empty() || std::count(token.begin(), token.end(), '.') != 2) return std::nullopt;
  const std::size_t last = token.rfind('.');
  const std::string signedPart = token.substr(0, last);
  const std::string expected = TokenSignature(signedPart, key);
  const std::string given = token.substr(last + 1);
  // Compared before any part is decoded, so claims are parsed only from text signed with this key.
  if (!SameSecret(given, expected))
    return std::nullopt;
  // The signed part holds exactly one dot by now, so everything after it is the payload.
  const std::optional<std::string> header = FromBase64Url(signedPart.substr(0, signedPart.find('.')));
  const std::optional<std::string> payload = FromBase64Url(signedPart.substr(signedPart.find('.') + 1));
  if (!header || !payload) return std::nullopt;
  if (TextAt(Json::parse(*header, nullptr, false), "alg") != "HS256") return std::nullopt;
  const Json claims = Json::parse(*payload, nullptr, false);
  VerifiedToken verified{TextAt(claims, "sub"), TextAt(claims, "uid")};
  const std::optional<std::int64_t> exp = claims.is_object() ? IntegerAt(claims, "exp") : std::nullopt;
  if (verified.accountId.empty() || verified.userId.empty() || !exp || TextAt(claims, "iss") != kIssuer)
    return std::nullopt;
  // The expiry is only handed back here. Whether it has passed is decided in VerifyLocked, because
  // a login may come with an expired token.
  if (expiresAt) *expiresAt = *exp;
  return verified;
}

// The caller must hold m_mutex, as m_accounts is read.
std::optional<VerifiedToken> AccountModule::VerifyLocked(const std::string& token, bool renewing) const {
  std::int64_t expiresAt = 0;
  std::optional<VerifiedToken> verified = SignedClaims(token, m_key, &expiresAt);
  if (!verified || !m_accounts.contains(verified->accountId)) return std::nullopt;
  // Renewing waives the expiry alone; the signature and a known account are still required. With
  // an expiry of 4600 the token passes at 4599 and fails at 4600.
  if (!renewing && WorldSeconds() >= expiresAt) return std::nullopt;
  return verified;
}

std::optional<VerifiedToken> AccountModule::Verify(const std::string& token) const {
  std::lock_guard lock(m_mutex);
  return VerifyLocked(token, false);
}

AccountTokenVerifier AccountModule::Verifier() const {
  // The callable keeps a pointer to this module, so it must not outlive it. It locks m_mutex on
  // each call and so must not be used by code that already holds it.
  return [this](const std::string& token) { return Verify(token); };
}

// Needs m_mutex held. It draws again as long as the id is taken, so a new account never overwrites
// an existing one.
std::string AccountModule::NewAccountId() const {
  for (;;) {
    std::string id = "acc-" + Hex(RandomBytes(16));
    if (!m_accounts.contains(id)) return id;
  }
}

HttpResponse AccountModule::Handle(const HttpRequest& request) {
  RecordedRequest entry;
  entry.module = "accounts";
  entry.method = request.method;
  entry.path = request.path;
  HttpResponse response;
  // The path is tested before the method: a GET on an unknown path gives 404, and on a known one
  // 405. Requests refused in this method leave the scripted answers unused.
  const bool known = request.path == "/register" || request.path == "/login" || request.path == "/link/local" ||
                     request.path == "/link/global";
  if (!known) {
    response = ErrorAnswer(404, 404, "unknown path");
  } else if (request.method != "POST") {
    response = ErrorAnswer(405, 405, "POST only");
  } else {
    const JsonBody body = ParseJsonBody(request.body);
    response = body.tooDeep || !body.value.is_object() ? ErrorAnswer(400, kBadRequest, "no JSON object body")
                                                       : Answer(request.path, body.value, entry);
  }
  // A dropped call sends no status, so it is recorded as 0.
  entry.status = response.drop ? 0 : response.status;
  m_record.Add(std::move(entry));
  return response;
}

// Expects entry.userId to be filled, since it becomes the token's "uid" claim; Answer refuses an
// empty one first.
HttpResponse AccountModule::Signed(const std::string& accountId, RecordedRequest& entry, const std::string& secret,
                                   bool emptyStatus) const {
  // One reading of the clock serves the token, the header and the answer. The header is computed
  // from responseTimestamp, so a second reading could make the two disagree.
  const std::int64_t now = WorldSeconds();
  const std::string token = MakeToken(accountId, entry.userId, m_key, now, m_options.tokenLifetime);
  const std::string header = Signature(now, token, secret);
  // Replaces the payload, so callers add their own notes after this call. The token appears only
  // as its hash.
  entry.rpcPayload = "signed responseTimestamp=" + std::to_string(now) + " header=" + header + " answered=" + SecretHash(token);
  return JsonAnswer(Json{{"responseTimestamp", now},
                         {"header", header},
                         {"status", emptyStatus ? "" : "ok"},
                         {"responseCode", 200},
                         {"qvAccountToken", token}});
}

HttpResponse AccountModule::Answer(const std::string& path, const Json& body, RecordedRequest& entry) {
  entry.userId = TextAt(body, "userId");
  const std::string sentToken = TextAt(body, "qvAccountToken");
  // Hashed before any check, so refused and scripted calls are recorded with it too.
  if (!sentToken.empty()) entry.tokenHash = SecretHash(sentToken);
  std::optional<ScriptedAnswer> scripted;
  // Held to the end of the method, file writing included. The helpers called from here therefore
  // must not lock it themselves.
  std::lock_guard lock(m_mutex);
  if (auto queue = m_script.find(path); queue != m_script.end() && !queue->second.empty()) {
    scripted = std::move(queue->second.front());
    // Taken off the queue now, even when the call later fails for its body or token.
    queue->second.pop_front();
  }
  if (scripted && scripted->kind == ScriptedAnswer::Kind::Error)
    return ErrorAnswer(scripted->status, scripted->code, scripted->message);
  if (scripted && scripted->kind == ScriptedAnswer::Kind::Drop) {
    HttpResponse dropped;
    dropped.drop = true;
    return dropped;
  }
  const std::string secret =
      scripted && scripted->kind == ScriptedAnswer::Kind::WrongHeader ? "not-" + m_options.sharedSecret
                                                                       : m_options.sharedSecret;
  const bool emptyStatus = scripted && scripted->kind == ScriptedAnswer::Kind::EmptyStatus;
  // Adds the scripted delay to a successful answer; the 400 and 401 returns below do not pass
  // through it.
  const auto finish = [&](HttpResponse response) {
    if (scripted && scripted->kind == ScriptedAnswer::Kind::Delay) response.delay = scripted->delay;
    return response;
  };

  if (entry.userId.empty()) return ErrorAnswer(400, kBadRequest, "no userId");
  if (path == "/register") {
    const std::optional<std::map<std::string, std::string>> ids = LocalIdsIn(body);
    if (!ids) return ErrorAnswer(400, kBadRequest, "no localAuthIDs list of {type, value}");
    const std::string accountId = NewAccountId();
    // Each registration makes a new account, also for a user id that already has one. Global ids
    // start empty.
    m_accounts[accountId] = Account{entry.userId, *ids, {}};
    // Saved before the token is made, so the write has been attempted by the time the client gets
    // a token for the account.
    Save();
    return finish(Signed(accountId, entry, secret, emptyStatus));
  }
  // Only a login may use an expired token. A missing one has no dots and ends in the 401 below.
  const std::optional<VerifiedToken> verified = VerifyLocked(sentToken, path == "/login");
  if (!verified) return ErrorAnswer(401, kUnauthorized, "unknown, unsigned or expired account token");
  const std::optional<std::string> accountId = verified->accountId;
  // Found for certain: VerifyLocked saw this account under the same lock, so there is no test for
  // the end of the map.
  const auto account = m_accounts.find(*accountId);
  if (path == "/login") return finish(Signed(*accountId, entry, secret, emptyStatus));
  if (path == "/link/local") {
    const std::optional<std::map<std::string, std::string>> ids = LocalIdsIn(body);
    if (!ids) return ErrorAnswer(400, kBadRequest, "no localAuthIDs list of {type, value}");
    std::string types;
    for (const auto& [type, value] : *ids) {
      // Adds or replaces by type and keeps the types the body does not name.
      account->second.localIds[type] = value;
      types += (types.empty() ? "" : ",") + type;
    }
    Save();
    HttpResponse response = finish(Signed(*accountId, entry, secret, emptyStatus));
    // Must follow Signed, which sets the payload anew. Linking types "b" and "a" records
    // "linked=a,b", in the map's order.
    entry.rpcPayload += " linked=" + types;
    return response;
  }
  // "/link/global": an identity linked before belongs to its first account.
  const std::string type = TextAt(body, "globalAuthType");
  const std::string identity = TextAt(body, "globalAuthAccountToken");
  if (type.empty() || identity.empty()) return ErrorAnswer(400, kBadRequest, "no globalAuthType or token");
  // Stored and compared as a hash, so the identity itself reaches neither the state file nor the
  // record.
  const std::string identityHash = SecretHash(identity);
  entry.idHash = identityHash;
  // The kind linked goes on the record when it is a plain name (it is the client's text).
  const bool plainType =
      std::all_of(type.begin(), type.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
  const auto recorded = [&](HttpResponse response) {
    // Signed has already run as this lambda's argument, so the text is added to its payload and
    // not overwritten by it.
    entry.rpcPayload += " globalAuthType=" + (plainType ? type : std::string("<other>"));
    return finish(std::move(response));
  };
  // The search includes the caller's own account, so linking the same identity again just answers.
  // When another account holds it, the token returned is for that account and the caller's own
  // stays unchanged.
  for (const auto& [id, other] : m_accounts) {
    const auto linked = other.globalIds.find(type);
    if (linked != other.globalIds.end() && linked->second == identityHash)
      return recorded(Signed(id, entry, secret, emptyStatus));
  }
  // An account has one identity per type; a new one takes the place of the old.
  account->second.globalIds[type] = identityHash;
  Save();
  return recorded(Signed(*accountId, entry, secret, emptyStatus));
}

void AccountModule::LoadKey() {
  const std::filesystem::path& file = m_options.keyFile;
  if (file.empty()) {
    // Without a key file the key lasts as long as this object, so tokens from an earlier run no
    // longer verify.
    m_key = RandomBytes(kKeyBytes);
    return;
  }
  const std::optional<std::string> hex = ReadOrMakeKeyFile(file, kKeyBytes, "the account signing key file", m_problem);
  // With no key text m_key stays empty, and SignedClaims then refuses every token.
  if (hex) m_key = *FromHex(*hex);
}

void AccountModule::Load() {
  if (m_options.stateFile.empty()) return;
  std::error_code ec;
  // A missing file is a first start with no accounts, not a problem.
  if (!std::filesystem::exists(m_options.stateFile, ec)) return;
  std::ifstream in(m_options.stateFile, std::ios::binary);
  const Json state = Json::parse(in, nullptr, false);
  // A file of an older build also holds a counter of numbered ids ("next"), no longer used.
  if (!state.is_object() || !state.contains("accounts") || !state["accounts"].is_object()) {
    m_problem = "the account state file " + m_options.stateFile.string() + " does not read";
    return;
  }
  for (const auto& [id, value] : state["accounts"].items()) {
    Account account;
    account.userId = TextAt(value, "userId");
    for (const char* key : {"localIds", "globalIds"}) {
      if (!value.contains(key) || !value[key].is_object()) continue;
      // The first letter of the key picks the map: 'l' for "localIds", otherwise the global ids.
      // Values that are not strings are left out.
      for (const auto& [type, text] : value[key].items())
        if (text.is_string()) (key[0] == 'l' ? account.localIds : account.globalIds)[type] = text.get<std::string>();
    }
    m_accounts[id] = std::move(account);
  }
}

// Writes all accounts anew on each change. Callers hold m_mutex, since the map is read throughout.
void AccountModule::Save() const {
  if (m_options.stateFile.empty()) return;
  Json accounts = Json::object();
  for (const auto& [id, account] : m_accounts)
    accounts[id] = Json{{"userId", account.userId}, {"localIds", account.localIds}, {"globalIds", account.globalIds}};
  const std::filesystem::path temp = m_options.stateFile.string() + ".tmp";
  {
    // The block closes the stream, so the text is flushed before the file is renamed.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << Json{{"accounts", accounts}}.dump();
  }
  ::chmod(temp.c_str(), S_IRUSR | S_IWUSR);
  // The temporary file is set to owner read and write before this rename gives it the real name. A
  // failed rename does not throw, and the accounts in memory stay in use.
  std::error_code ec;
  std::filesystem::rename(temp, m_options.stateFile, ec);
}

}  // namespace loopback
