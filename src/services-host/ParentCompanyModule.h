#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "LoopbackServer.h"
#include "RequestRecord.h"

namespace loopback {

// The parent company's player-id mapping, offer assignments and push registration on the loopback:
//   POST "/bxids/map" {"fromNetwork": 50, "userIds": [ids]}: {id: {"18": the player's BXID}} for
//     each text id; a user id gets its BXID on first sight and keeps it (state file). Like the
//     service it stands for, the mapping asks for no credentials: whoever knows a user id learns
//     its BXID (an operator running it outside this machine should know that).
//   POST "/optimize/v3/assignments" {"appId", "playerId", "brellixId", "attributes", "assignments":
//     [{"experiment": id}], "includeGamewideExperiments"}: {"data": [one entry per experiment asked
//     for, then with the game-wide flag every game-wide experiment of the sample not asked for]}.
//     An entry is {"experiment", "variant", "variables"} from the sample, or {"experiment",
//     "error": {"code": "EXPERIMENT_NOT_FOUND", "message"}} for an experiment it does not have.
//   PUT "/messaging/v1/app/{appId}/channel/pn/id/{bxid}" {"client_id", "device_id", "locale",
//     "platform", "product_id", "token"}: keeps the player's push contact (the push token only as its
//     hash) in the state file; answers {"status": "ok"}.
// The last two must carry "app-id" (the module's app id), "auth-type" "user" and "Authorization"
// "token " + a token signed under sharedSecret "|" seed for that app id, not expired, whose player
// is the request's BXID ("playerId", or the path's); otherwise HTTP 401 {"errorCode": 401,
// "errorMessage"}. A body without its fields is answered 400 the same way. Tests queue scripted
// answers per path, each used once. Every request is recorded (module "parent", the BXID or user
// id, the token as a hash; as the payload the experiments asked for or the contact's platform).
//
// The sample file: {"experiments": {"id": {"variant": "...", "variables": {...}, "gameWide": bool}}}.
class ParentCompanyModule {
 public:
  static constexpr const char* kMapPath = "/bxids/map";
  static constexpr const char* kAssignmentsPath = "/optimize/v3/assignments";
  static constexpr const char* kMessagingPrefix = "/messaging/v1/app/";
  static constexpr const char* kBxidNetwork = "18";
  static constexpr int kGameNetwork = 50;

  struct Options {
    std::string appId;
    std::string seed;
    std::string sharedSecret;
    std::filesystem::path stateFile;   // empty: nothing kept
    std::filesystem::path sampleFile;  // empty: no experiments
  };

  explicit ParentCompanyModule(Options options);
  ParentCompanyModule(const ParentCompanyModule&) = delete;
  ParentCompanyModule& operator=(const ParentCompanyModule&) = delete;

  bool Start(const std::string& address, int port, std::string* error = nullptr);
  void Stop();
  int Port() const { return m_server.Port(); }
  std::string BaseUrl() const;  // "http://127.0.0.1:PORT"
  // Empty unless the sample or state file did not read.
  const std::string& StateProblem() const { return m_problem; }

  // Adds or replaces an experiment of the sample (tests).
  void SetExperiment(const std::string& id, nlohmann::json entry);
  // The next request to that path (the messaging prefix for every push registration) gets this
  // answer instead.
  void QueueAnswer(const std::string& path, HttpResponse answer);
  // The BXID a user id is mapped to; empty before its first mapping.
  std::string BxidOf(const std::string& userId) const;
  // The push contact kept for a BXID (the token hashed); null when none.
  nlohmann::json ContactOf(const std::string& bxid) const;
  // The attributes of the last assignments request of a BXID; null when none.
  nlohmann::json LastAttributesOf(const std::string& bxid) const;
  RequestRecord& Record() { return m_record; }

 private:
  HttpResponse Handle(const HttpRequest& request);
  HttpResponse Map(const nlohmann::json& body, RecordedRequest& entry);
  HttpResponse Assignments(const nlohmann::json& body, const std::string& player, RecordedRequest& entry);
  HttpResponse Contact(const std::string& path, const nlohmann::json& body, const std::string& player,
                       RecordedRequest& entry);
  void LoadSample();
  void LoadState();
  void SaveState() const;  // with the lock held

  Options m_options;
  std::string m_problem;
  mutable std::mutex m_mutex;
  nlohmann::ordered_json m_experiments = nlohmann::ordered_json::object();
  std::map<std::string, std::string> m_bxids;          // user id -> BXID
  std::map<std::string, nlohmann::json> m_contacts;    // BXID -> push contact
  std::map<std::string, nlohmann::json> m_attributes;  // BXID -> last attributes (memory only)
  std::map<std::string, std::deque<HttpResponse>> m_script;
  RequestRecord m_record;
  LoopbackServer m_server;
};

}  // namespace loopback
