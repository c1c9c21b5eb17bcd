#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "LoopbackServer.h"
#include "RequestRecord.h"

namespace loopback {

// The China edition's own back end on the loopback. Each call is a POST of one flat JSON object
// (the request envelope "appId", "userId", "platform", "appVersion", "sdkVersion" and the call's
// own fields):
//   "/auth" {"accountName", "password"}: the partner player id and its login token. A token the
//     partner signed for that player is answered {"status": "ok", "errorCode": 0, "errorMessage":
//     "", "govId": ""}; any other (forged, another player's, empty) is refused with HTTP 401
//     {"status": "error", "errorCode": 1090001, "errorMessage": "INVALID_CREDENTIALS"}.
//   "/game/counter/get" {"dataKey", "accountName", "token"}: {"status": "ok", "value", "limit"}: the
//     player's purchases of that category today (UTC) and the category's cap. The counts are those
//     of the player the partner's login token names, which must be the account name; a missing,
//     forged or another player's token is refused with HTTP 401 INVALID_CREDENTIALS (1090001) and
//     nothing is counted.
//   "/game/counter/increment" {"dataKey", "accountName", "token", "quantity", "limit"}: counts the purchases
//     and answers as "get"; past the cap nothing is counted and the answer is {"status": "error",
//     "errorCode": 1090110, "errorMessage": "PURCHASE_LIMIT_REACHED"}. The caps are the module's
//     own (50 a day for every category unless set): the client's "limit" is recorded, never obeyed.
// A body that is not a JSON object (or nests deeper than the shared body cap), or lacks a field, is
// answered HTTP 400 with errorCode 1090400.
// The partner's login tokens are "<hex of the player id>.<nonce>.<HMAC-SHA256 hex of
// "partner-login|<player id>|<nonce>">" under the partner's login key, which the module keeps in
// kPartnerKeyFile beside its state file (made at the first start, readable by the owner only; the
// scripted partner of a run signs its logins with it); without a state file the key lives in memory.
// The counts live in a state file so that they outlast a restart of the services. Every request is
// recorded (module "china-backend"; the account name, password and token only as hashes; the counter name
// as the function; the quantity, the client's limit and the answer as the payload). Tests queue
// scripted answers per path, each used once.
class ChinaBackendModule {
 public:
  static constexpr std::int32_t kLimitReached = 1090110;
  static constexpr std::int32_t kInvalidCredentials = 1090001;
  static constexpr std::int32_t kBadRequest = 1090400;
  static constexpr std::int32_t kDefaultCap = 50;
  static constexpr const char* kPartnerKeyFile = "partner-login.key";

  struct Options {
    std::filesystem::path stateFile;  // empty: counts in memory only
    std::map<std::string, std::int32_t> caps;  // category -> purchases a day; others kDefaultCap
  };

  explicit ChinaBackendModule(Options options);
  ChinaBackendModule(const ChinaBackendModule&) = delete;
  ChinaBackendModule& operator=(const ChinaBackendModule&) = delete;

  bool Start(const std::string& address, int port, std::string* error = nullptr);
  void Stop();
  int Port() const { return m_server.Port(); }
  std::string BaseUrl() const;  // "http://127.0.0.1:PORT"
  const std::string& StateProblem() const { return m_problem; }

  // The next request to that path ("auth", "game/counter/get", ...) gets this answer instead.
  void QueueAnswer(const std::string& path, HttpResponse answer);
  void SetCap(const std::string& category, std::int32_t cap);
  // A login token the partner would give this player: under this module's key, or under `key`.
  std::string IssuePartnerToken(const std::string& playerId) const;
  static std::string PartnerToken(const std::string& key, const std::string& playerId);
  // The player a token was signed for under `key`; empty when it was not.
  static std::string PlayerOfPartnerToken(const std::string& token, const std::string& key);
  // Today's count of a player (by account name) in a category.
  std::int32_t Count(const std::string& accountName, const std::string& category) const;

  RequestRecord& Record() { return m_record; }

 private:
  HttpResponse Handle(const HttpRequest& request);
  std::int32_t CapOf(const std::string& category) const;
  std::string Today() const;
  void Save() const;
  void Load();
  void LoadPartnerKey();

  Options m_options;
  std::string m_problem;
  std::string m_partnerKey;
  mutable std::mutex m_mutex;
  // day -> account hash -> category -> count
  std::map<std::string, std::map<std::string, std::map<std::string, std::int32_t>>> m_counts;
  std::map<std::string, std::deque<HttpResponse>> m_script;
  RequestRecord m_record;
  LoopbackServer m_server;
};

}  // namespace loopback
