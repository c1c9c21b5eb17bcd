#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "RequestRecord.h"

namespace loopback {

// The parent company's profanity filter on the loopback:
//   POST "/profanityfilter/filterOut" {"text", "languageCode"}: {"status_code": 200, "data": the
//     text with every listed word, in any case, replaced by as many "*"}.
//   GET "/profanityfilter/isProfaneID?id=&languageCodes=": {"status_code": 200, "data":
//     {"profaneTokens": [the listed words found], "filtered": the masked id, "profane": bool}}.
// Each request must carry "app-id" (the module's app id), "auth-type" "user" and "Authorization"
// "token " + a token signed under sharedSecret "|" seed for that app id and not yet expired;
// anything else is answered 401. A body that is not the request record is answered 400. Tests
// queue scripted answers per path (an error status, a body, a delay, a dropped connection), each
// used once. Every request is recorded (module "profanity", the token's player id, the token as
// a hash; as the body: the headers "app-id" and "auth-type", the language code, and the text or id
// only as its hash and length: "textHash"/"textLength" or "idHash"/"idLength").
class ProfanityFilterModule {
 public:
  static constexpr const char* kFilterPath = "/profanityfilter/filterOut";
  static constexpr const char* kIsProfaneIdPath = "/profanityfilter/isProfaneID";

  struct Options {
    std::string appId;
    std::string seed;
    std::string sharedSecret;
    std::vector<std::string> words;  // matched case-insensitively anywhere in the text
  };

  explicit ProfanityFilterModule(Options options);
  ProfanityFilterModule(const ProfanityFilterModule&) = delete;
  ProfanityFilterModule& operator=(const ProfanityFilterModule&) = delete;

  // The words of a list file: one a line, blank lines skipped. False with the reason.
  static bool ReadWords(const std::filesystem::path& file, std::vector<std::string>& words, std::string& problem);
  // The player id of a token signed under that key for that app id and not expired; none otherwise.
  static std::optional<std::string> PlayerOfToken(const std::string& token, const std::string& key,
                                                  const std::string& appId);

  bool Start(const std::string& address, int port, std::string* error = nullptr);
  void Stop();
  int Port() const { return m_server.Port(); }
  std::string BaseUrl() const;  // "http://127.0.0.1:PORT"

  void SetWords(std::vector<std::string> words);
  // The next request to that path gets this answer instead.
  void QueueAnswer(const std::string& path, HttpResponse answer);

  RequestRecord& Record() { return m_record; }

 private:
  HttpResponse Handle(const HttpRequest& request);
  std::vector<std::string> Found(const std::string& text) const;
  std::string Masked(const std::string& text) const;

  Options m_options;
  mutable std::mutex m_mutex;
  std::map<std::string, std::deque<HttpResponse>> m_script;
  RequestRecord m_record;
  LoopbackServer m_server;
};

}  // namespace loopback
