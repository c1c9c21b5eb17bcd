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

// The compliance server on the loopback. Thirteen POSTs, each also under "/v2":
//   "/accept", "/consent/accept", "/consent/deny", "/ccpa/accept", "/ccpa/deny",
//   "/ccpa/adjust/delete", "/personal-data/show", "/personal-data/verify-email",
//   "/personal-data/delete", "/get-user-data"  answered {"responseTimestamp", "header", "status": "ok",
//       "userdata": {appId, appVersion, language, platform, sdkVersion, userId, and the player's
//       recorded choices}}, signed over "appId-appVersion-language-platform-responseTimestamp-
//       sdkVersion-userId-" + secret;
//   "/get-text" {textKey}             {"language", "textKey", "textValue"}, signed over
//       "language-textKey-textValue-responseTimestamp-" + secret;
//   "/get-language-content"           {"language", "languageText": {key: text}} (unsigned);
//   "/legal/amended"                  {"version"}, signed over "version-" + secret.
// A header is Base64 of the hex MD5 of its text. A request whose "header" is not the hash of
// "appId-appVersion-language-platform-requestTimestamp-sdkVersion-userId-" + secret answers HTTP
// 401; a body without a userId or language HTTP 400. "/accept" records the acceptance's time as
// "policyAcceptedTime" (ISO 8601 UTC), which later userdata answers carry. Each player's choices (terms, consent, CCPA,
// personal-data requests) are kept in the state file. Tests queue scripted answers per path. Every
// request is recorded (module "compliance", the user id, the answer's header and timestamp); no
// e-mail address or code is recorded in the clear.
class ComplianceModule {
 public:
  struct Options {
    std::filesystem::path stateFile;  // empty: in memory only
    std::string sharedSecret;
    std::string legalVersion = "1";
  };

  struct ScriptedAnswer {
    enum class Kind { Error, WrongHeader, Delay };
    Kind kind = Kind::Error;
    int status = 400;
    std::int32_t code = 0;
    std::string message;
    std::chrono::milliseconds delay{0};

    static ScriptedAnswer WithError(int status, std::int32_t code, std::string message);
    static ScriptedAnswer WrongHeader();
    static ScriptedAnswer Delayed(std::chrono::milliseconds by);
  };

  explicit ComplianceModule(Options options);
  ComplianceModule(const ComplianceModule&) = delete;
  ComplianceModule& operator=(const ComplianceModule&) = delete;

  bool Start(const std::string& address, int port, std::string* error = nullptr);
  void Stop();
  int Port() const { return m_server.Port(); }
  std::string BaseUrl() const;  // "http://127.0.0.1:PORT"
  const std::string& StateProblem() const { return m_problem; }

  // The legal version "/legal/amended" answers from now on (the legal texts were amended).
  void SetLegalVersion(std::string version);
  // The next request to the path (without "/v2") gets the answer.
  void QueueAnswer(const std::string& path, ScriptedAnswer answer);
  RequestRecord& Record() { return m_record; }
  // The player's recorded choices; none for a player never seen.
  std::optional<nlohmann::json> PlayerState(const std::string& userId) const;

  // Base64 of the hex MD5 of the text.
  static std::string Signature(const std::string& text);

 private:
  HttpResponse Handle(const HttpRequest& request);
  HttpResponse Answer(const std::string& path, const nlohmann::json& body, RecordedRequest& entry);
  void Load();
  void Save() const;  // with the lock held

  Options m_options;
  std::string m_problem;
  mutable std::mutex m_mutex;
  nlohmann::json m_players = nlohmann::json::object();
  std::map<std::string, std::deque<ScriptedAnswer>> m_script;
  RequestRecord m_record;
  LoopbackServer m_server;
};

}  // namespace loopback
