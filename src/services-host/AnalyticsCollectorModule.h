#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <string>

#include "LoopbackServer.h"
#include "RequestRecord.h"

namespace loopback {

// The in-house analytics collector on the loopback: POST "/" takes one event, POST "/id-mapping" one
// id-mapping event, each the event's compact JSON. The answer follows the module's state: "ok"
// (the default), an HTTP error status, another body, or silence (no answer until the client gives
// up). Tests queue scripted answers, each used once, ahead of the state. A body nesting deeper than
// the modules' cap is answered 400; a request to another path or method 404. Every request is
// recorded (module "analytics"; as the function the event's type code and name, e.g. "c:level_up";
// for an id mapping also the names of the fields it carries, e.g. "fields=afid,idfa,..."; for any
// other event its shape, "shape=" and the event's JSON with every text emptied and every number 0,
// its keys, their order and its nulls as received; user ids, device ids and other values are not
// kept).
class AnalyticsCollectorModule {
 public:
  static constexpr const char* kEventPath = "/";
  static constexpr const char* kIdMappingPath = "/id-mapping";

  enum class Mode { Ok, Error, Body, Silent };
  struct State {
    Mode mode = Mode::Ok;
    int errorStatus = 500;                      // for Error
    std::string body;                           // for Body
    std::chrono::milliseconds silence{60'000};  // for Silent: how long the answer is held back
  };

  AnalyticsCollectorModule();
  AnalyticsCollectorModule(const AnalyticsCollectorModule&) = delete;
  AnalyticsCollectorModule& operator=(const AnalyticsCollectorModule&) = delete;

  bool Start(const std::string& address, int port, std::string* error = nullptr);
  void Stop();
  int Port() const { return m_server.Port(); }
  std::string BaseUrl() const;  // "http://127.0.0.1:PORT/"

  void SetState(State state);
  // The next event request gets this answer instead.
  void QueueAnswer(HttpResponse answer);
  // "ok", "error:STATUS", "body:TEXT" or "silent"; false for anything else.
  static bool ParseState(const std::string& text, State& state);

  RequestRecord& Record() { return m_record; }

 private:
  HttpResponse Handle(const HttpRequest& request);

  mutable std::mutex m_mutex;
  State m_state;
  std::deque<HttpResponse> m_script;
  RequestRecord m_record;
  LoopbackServer m_server;
};

}  // namespace loopback
