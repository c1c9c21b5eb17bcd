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
//   "/auth" {"accountName", "password"}: {"status": "ok", "errorCode": 0, "errorMessage": "",
//     "govId": ""}; an empty account name or password is refused with {"status": "error",
//     "errorCode": 1090001, "errorMessage": "INVALID_CREDENTIALS"}.
//   "/game/counter/get" {"dataKey", "accountName"}: {"status": "ok", "value", "limit"}: the
//     player's purchases of that category today (UTC) and the category's cap.
//   "/game/counter/increment" {"dataKey", "accountName", "quantity", "limit"}: counts the purchases
//     and answers as "get"; past the cap nothing is counted and the answer is {"status": "error",
//     "errorCode": 1090110, "errorMessage": "PURCHASE_LIMIT_REACHED"}. The caps are the module's
//     own (50 a day for every category unless set): the client's "limit" is recorded, never obeyed.
// A body that is not a JSON object, or lacks a field, is answered HTTP 400 with errorCode 1090400.
// The counts live in a state file so that they outlast a restart of the services. Every request is
// recorded (module "china-backend"; the account name and password only as hashes; the counter name
// as the function; the quantity, the client's limit and the answer as the payload). Tests queue
// scripted answers per path, each used once.
class ChinaBackendModule {
 public:
  static constexpr std::int32_t kLimitReached = 1090110;
  static constexpr std::int32_t kInvalidCredentials = 1090001;
  static constexpr std::int32_t kBadRequest = 1090400;
  static constexpr std::int32_t kDefaultCap = 50;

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
  // Today's count of a player (by account name) in a category.
  std::int32_t Count(const std::string& accountName, const std::string& category) const;

  RequestRecord& Record() { return m_record; }

 private:
  HttpResponse Handle(const HttpRequest& request);
  std::int32_t CapOf(const std::string& category) const;
  std::string Today() const;
  void Save() const;
  void Load();

  Options m_options;
  std::string m_problem;
  mutable std::mutex m_mutex;
  // day -> account hash -> category -> count
  std::map<std::string, std::map<std::string, std::map<std::string, std::int32_t>>> m_counts;
  std::map<std::string, std::deque<HttpResponse>> m_script;
  RequestRecord m_record;
  LoopbackServer m_server;
};

}  // namespace loopback
