#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "AccountModule.h"
#include "LoopbackServer.h"
#include "RequestRecord.h"

namespace loopback {

// The player-report service on the loopback. Seven POSTs, each a JSON envelope with "userId":
//   "/user/report" {"reportedUserId", "reportingReasonId", ...}   "/group/report" {"reportedGroupId", ...}
//   "/message/report" {"reportedMessageId", "groupId", "payload", ...}
//   "/user/get-state" {"payload"}   "/group/get-state" {"groupId"}
//   "/user/informed" {"incidentTag", "payload"}   "/group/informed" {"incidentTag"}
// Reports answer {"status": "ok"}; state reads the scripted state of the user or den (CLEAR when
// none), {"state", "incidentTag", "reasonId", "isInformed", "expireTimestamp"}; an informed call
// for the tag of a held state marks it informed (a warning becomes CLEAR) and answers
// {"incidentTag", "previousState", "newState", "expireTimestamp"}. A body without its fields
// answers HTTP 400. Every call is the player's own: a request without an "Authorization: Bearer"
// account token, with one the account service does not vouch for (forged, expired, of an unknown
// account), or whose token was issued to another player than the body's "userId" answers HTTP 401
// and reads or changes nothing. Without an account verifier every request is refused so. Tests
// queue answers per path (errors, delays, dropped connections), each used once, served only to
// requests that passed the token check. Every request is recorded (module "reports", the user id,
// the hash of the token, and the call's own fields as the payload).
class ReportModule {
 public:
  struct Options {
    AccountTokenVerifier verifier;  // the account service's (AccountModule::Verifier); none: all refused
  };

  // A state the module answers for a user or a den.
  struct State {
    std::string state = "CLEAR";
    std::optional<std::string> incidentTag;
    std::optional<std::string> reasonId;
    bool informed = false;
    std::optional<std::int64_t> expireTimestamp;
  };

  explicit ReportModule(Options options);
  ReportModule(const ReportModule&) = delete;
  ReportModule& operator=(const ReportModule&) = delete;

  bool Start(const std::string& address, int port, std::string* error = nullptr);
  void Stop();
  int Port() const { return m_server.Port(); }
  std::string BaseUrl() const;  // "http://127.0.0.1:PORT"

  void SetUserState(const std::string& userId, State state);
  void SetGroupState(const std::string& groupId, State state);
  std::optional<State> UserState(const std::string& userId) const;
  // The next request to the path gets this answer (answers for one path queue up).
  void QueueAnswer(const std::string& path, HttpResponse answer);
  // The report bodies received, in order.
  std::vector<nlohmann::json> Reports() const;
  RequestRecord& Record() { return m_record; }

  // Reads {"users": {id: state}, "groups": {id: state}} with states as the answers carry them.
  bool LoadScript(const nlohmann::json& script, std::string& problem);

 private:
  HttpResponse Handle(const HttpRequest& request);

  Options m_options;
  mutable std::mutex m_mutex;
  std::map<std::string, State> m_users;
  std::map<std::string, State> m_groups;
  std::map<std::string, std::deque<HttpResponse>> m_script;
  std::vector<nlohmann::json> m_reports;
  RequestRecord m_record;
  LoopbackServer m_server;
};

}  // namespace loopback
