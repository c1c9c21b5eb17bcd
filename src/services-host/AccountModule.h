#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "LoopbackServer.h"
#include "RequestRecord.h"

namespace loopback {

// The in-house account service on the loopback:
//   POST "/register"    {...envelope, "localAuthIDs": [{"type", "value"}]}  a new account
//   POST "/login"       {...envelope, "qvAccountToken"}
//   POST "/link/local"  {...envelope, "qvAccountToken", "localAuthIDs"}      replaces ids by type
//   POST "/link/global" {...envelope, "qvAccountToken", "globalAuthType", "globalAuthAccountToken"}
// each answered {"responseTimestamp", "header", "status": "ok", "responseCode": 200,
// "qvAccountToken"} with a fresh account token: a JSON web token whose subject is the account id,
// signed with the shared secret. The header signs the answer: Base64 of the hex MD5 of
// "<responseTimestamp>-<token>-<shared secret>". A global identity already linked to another
// account answers with that account's token. A token this module did not sign, or of an unknown
// account, answers HTTP 401 with an error body; a body without its fields HTTP 400.
// The accounts are kept in the state file. Tests queue scripted answers per path, each used once.
// Every request is recorded (module "accounts", the user id, the hash of the token sent, the answer's
// header and timestamp as the body, for a local link the types linked and for a global link its
// kind); no token or identity is recorded in the clear.
class AccountModule {
 public:
  static constexpr std::int32_t kBadRequest = 400;
  static constexpr std::int32_t kUnauthorized = 401;

  struct Options {
    std::filesystem::path stateFile;  // empty: in memory only
    std::string sharedSecret;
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

  // Base64 of the hex MD5 of "<responseTimestamp>-<token>-<secret>".
  static std::string Signature(std::int64_t responseTimestamp, const std::string& token, const std::string& secret);
  // A token for the account, signed with the secret.
  static std::string MakeToken(const std::string& accountId, const std::string& secret, std::int64_t issuedAt);
  // The account id of a token this secret signed; none for any other.
  static std::optional<std::string> VerifyToken(const std::string& token, const std::string& secret);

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
  void Load();
  void Save() const;  // with the lock held

  Options m_options;
  std::string m_problem;
  mutable std::mutex m_mutex;
  std::map<std::string, Account> m_accounts;
  std::uint64_t m_nextAccount = 1;
  std::map<std::string, std::deque<ScriptedAnswer>> m_script;
  RequestRecord m_record;
  LoopbackServer m_server;
};

}  // namespace loopback
