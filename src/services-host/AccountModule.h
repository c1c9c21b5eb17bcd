#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "LoopbackServer.h"
#include "RequestRecord.h"

namespace loopback {

// What a valid account token stands for: the account and the player (the request's "userId") it
// was issued to.
struct VerifiedToken {
  std::string accountId;
  std::string userId;
};

// Checks an account token for another module of the services: what it stands for, or none for a
// token that is forged, expired, malformed or of an unknown account. Safe from any thread.
using AccountTokenVerifier = std::function<std::optional<VerifiedToken>(const std::string& token)>;

// The in-house account service on the loopback:
//   POST "/register"    {...envelope, "localAuthIDs": [{"type", "value"}]}  a new account
//   POST "/login"       {...envelope, "qvAccountToken"}
//   POST "/link/local"  {...envelope, "qvAccountToken", "localAuthIDs"}      replaces ids by type
//   POST "/link/global" {...envelope, "qvAccountToken", "globalAuthType", "globalAuthAccountToken"}
// each answered {"responseTimestamp", "header", "status": "ok", "responseCode": 200,
// "qvAccountToken"} with a fresh account token: a JSON web token (HS256) whose subject is the
// account id and whose "uid" is the requesting player's user id, issued for tokenLifetime and signed
// with the service's own signing key. The key never leaves the service: it is made with the system's
// secure random generator at the first start and kept in its key file (mode 0600). Account ids are
// random ("acc-" and 32 hex digits). The header signs the answer for the client: Base64 of the hex
// MD5 of "<responseTimestamp>-<token>-<shared secret>". A global identity already linked to another
// account answers with that account's token. A token this module did not sign, an expired one, or
// one of an unknown account answers HTTP 401 with an error body; a login renews a token of its own
// even after it expired (the client has no other way back to its account); a body without its
// fields answers HTTP 400. The accounts are kept in the state file. Tests queue scripted answers per
// path, each used once. Every request is recorded (module "accounts", the user id, the hash of the
// token sent, the answer's header and timestamp as the body, for a local link the types linked and
// for a global link its kind); no token, key or identity is recorded in the clear.
class AccountModule {
 public:
  static constexpr std::int32_t kBadRequest = 400;
  static constexpr std::int32_t kUnauthorized = 401;

  static constexpr std::chrono::seconds kDefaultTokenLifetime{7 * 24 * 3600};

  struct Options {
    Options() = default;
    Options(std::filesystem::path state, std::string secret, std::filesystem::path key = {},
            std::chrono::seconds lifetime = kDefaultTokenLifetime)
        : stateFile(std::move(state)), sharedSecret(std::move(secret)), keyFile(std::move(key)), tokenLifetime(lifetime) {}

    std::filesystem::path stateFile;  // empty: in memory only
    std::string sharedSecret;         // signs the answers' header, as the client checks it
    std::filesystem::path keyFile;    // the token signing key; empty: a fresh key in memory only
    std::chrono::seconds tokenLifetime = kDefaultTokenLifetime;
  };

  struct ScriptedAnswer {
    enum class Kind { Error, WrongHeader, EmptyStatus, Drop, Delay };
    Kind kind = Kind::Error;
    int status = 400;
    std::int32_t code = 0;
    std::string message;
    std::chrono::milliseconds delay{0};

    // An HTTP error with the body {"status": "error", "errorCode", "errorMessage"}.
    static ScriptedAnswer WithError(int status, std::int32_t code, std::string message);
    // The normal answer signed with another secret.
    static ScriptedAnswer WrongHeader();
    // The normal answer with an empty status.
    static ScriptedAnswer EmptyStatus();
    // The connection is closed without an answer.
    static ScriptedAnswer Dropped();
    // The normal answer, held back (a client's time-out).
    static ScriptedAnswer Delayed(std::chrono::milliseconds by);
  };

  explicit AccountModule(Options options);
  AccountModule(const AccountModule&) = delete;
  AccountModule& operator=(const AccountModule&) = delete;

  bool Start(const std::string& address, int port, std::string* error = nullptr);
  void Stop();
  int Port() const { return m_server.Port(); }
  std::string BaseUrl() const;  // "http://127.0.0.1:PORT"
  const std::string& StateProblem() const { return m_problem; }

  // The next request to the path gets the answer (answers for one path queue up).
  void QueueAnswer(const std::string& path, ScriptedAnswer answer);
  RequestRecord& Record() { return m_record; }

  // The account's local ids by type, as linked; none for an unknown account.
  std::optional<std::map<std::string, std::string>> LocalIdsOf(const std::string& accountId) const;
  std::size_t AccountCount() const;

  // What a token this module issued stands for, while it has not expired and its account exists.
  std::optional<VerifiedToken> Verify(const std::string& token) const;
  // Verify, for other modules; it must not outlive this module.
  AccountTokenVerifier Verifier() const;
  // A token of this module's key for the account and player, issued at the time (tests make expired
  // ones with it).
  std::string IssueToken(const std::string& accountId, const std::string& userId, std::int64_t issuedAt) const;

  // Base64 of the hex MD5 of "<responseTimestamp>-<token>-<secret>".
  static std::string Signature(std::int64_t responseTimestamp, const std::string& token, const std::string& secret);
  // A token signed with the key (any bytes), valid for the lifetime from issuedAt.
  static std::string MakeToken(const std::string& accountId, const std::string& userId, const std::string& key,
                               std::int64_t issuedAt, std::chrono::seconds lifetime);

 private:
  struct Account {
    std::string userId;
    std::map<std::string, std::string> localIds;  // type -> value
    std::map<std::string, std::string> globalIds;  // type -> hash of the identity
  };

  HttpResponse Handle(const HttpRequest& request);
  HttpResponse Answer(const std::string& path, const nlohmann::json& body, RecordedRequest& entry);
  HttpResponse Signed(const std::string& accountId, RecordedRequest& entry, const std::string& secret,
                      bool emptyStatus) const;
  // The claims of a token signed with the key; none for any other. Expiry is not looked at.
  static std::optional<VerifiedToken> SignedClaims(const std::string& token, const std::string& key,
                                                  std::int64_t* expiresAt);
  // With the lock held; renewing accepts an expired token.
  std::optional<VerifiedToken> VerifyLocked(const std::string& token, bool renewing) const;
  std::string NewAccountId() const;  // with the lock held
  void LoadKey();
  void Load();
  void Save() const;  // with the lock held

  Options m_options;
  std::string m_problem;
  std::string m_key;  // the token signing key's bytes, set once at construction
  mutable std::mutex m_mutex;
  std::map<std::string, Account> m_accounts;
  std::map<std::string, std::deque<ScriptedAnswer>> m_script;
  RequestRecord m_record;
  LoopbackServer m_server;
};

}  // namespace loopback
