#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "LoopbackServer.h"
#include "RequestRecord.h"

namespace loopback {

// The A/B test server on the loopback, below "/v2": POST "/register" offers the scripted test,
// POST "/test/{key}/notify-status" confirms a status, GET "/test/{key}" tells the test's status.
// Tests script the offer, the test statuses and raw answers; every request is recorded (the
// module "abtest", the user id, the request body as the payload, the bearer token hashed). With a
// state file the test's status and the players who accepted it survive a restart.
// With a caller check every call carries the caller's game-server token as a bearer token:
// every route acts only for the player the caller is signed in as: "register" and "notify-status"
// only for a body naming that user, the test's status for the caller's own player (a body or query
// naming another is refused), and everything else is refused with 401. Without one (a module a
// test starts on its own) no caller is checked.
class ABTestModule {
 public:
  // The in-house user id the caller of this bearer token is signed in as; empty for a bad, stale or
  // expired token, or for an account that has registered none.
  using CallerCheck = std::function<std::string(const std::string& token)>;

  // The test offered to a player who registers.
  struct Offer {
    std::string testKey;
    std::string variantKey;
    std::string variantData = "{}";  // JSON text; empty: the answer has no variant object
    std::string testSlug;
    std::string testStatus = "PUBLISHED";
    std::string testInstanceStatus;  // "ACCEPTED": accepted at once; empty: the client must confirm
  };

  explicit ABTestModule(std::filesystem::path stateFile = {}, CallerCheck callers = {});
  ABTestModule(const ABTestModule&) = delete;
  ABTestModule& operator=(const ABTestModule&) = delete;

  // Reads an offer from a test file: {"testKey": ..., "variantKey": ..., "variantData": {...}, ...}.
  static std::optional<Offer> ReadOffer(const std::filesystem::path& file, std::string& problem);

  bool Start(const std::string& address, int port, std::string* error = nullptr);
  void Stop();
  int Port() const { return m_server.Port(); }
  std::string BaseUrl() const;  // "http://127.0.0.1:PORT/v2"

  // None: a register call is answered 404 (no test for this player).
  void SetOffer(std::optional<Offer> offer);
  // The status GET "/test/{key}" answers for a test (default: the offer's, else "PUBLISHED").
  void SetTestStatus(const std::string& testKey, const std::string& status);
  // The next answer of a route ("register", "notify-status", "test") is this body and status.
  void SetRawAnswer(const std::string& route, std::string body, int status = 200);
  // A state problem found at construction (unreadable state file); empty when fine.
  const std::string& StateProblem() const { return m_stateProblem; }
  RequestRecord& Record() { return m_record; }

 private:
  HttpResponse Handle(const HttpRequest& request);
  HttpResponse Route(const HttpRequest& request, RecordedRequest& entry);
  // Whether the caller may have the answer of this route for the entry's user (the token hashed
  // into the entry).
  bool CallerAllowed(const HttpRequest& request, const std::string& route, RecordedRequest& entry) const;
  void SaveState();

  mutable std::mutex m_mutex;
  std::optional<Offer> m_offer;
  std::map<std::string, std::string> m_testStatus;
  std::map<std::string, std::pair<std::string, int>> m_rawAnswers;
  std::map<std::string, std::string> m_accepted;  // user id -> test key
  std::filesystem::path m_stateFile;
  CallerCheck m_callers;
  std::string m_stateProblem;
  RequestRecord m_record;
  LoopbackServer m_server;
};

}  // namespace loopback
