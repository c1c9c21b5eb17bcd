#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "ModuleClock.h"
#include "RequestRecord.h"

namespace loopback {

// The live-event service on the loopback:
//   POST "/active-event"   the active event: {"responseTimestamp", "header", "status": "ok", "data"}
//   POST "/event"          the event whose "ID" is the request's "eventId", signed alike; no "data"
//                          when no record has that id
//   GET  "/time"           the module's clock: {"status": "ok", "responseTimestamp": seconds}
//   POST "/clock"          {"moveBy": seconds} moves the clock (not its origin) by those whole
//                          seconds; answered as "/time" is, 400 for a body that moves it by none
//   GET  "/pictures/NAME"  a picture of the records folder's "pictures" folder
// It answers from event record files (one JSON object each, the live event record) whose three
// timestamps ("TeaserStartDateTimestamp", "StartDateTimestamp", "EndDateTimestamp") are seconds from
// the module's origin; each answer carries them as Unix
// seconds, and points the record's picture hosts ("productionServerUrl", "sandboxServerUrl") at its
// own "/pictures/". The active event is the record that ends first among those not over, else the
// one that ended last; without records the answer has no "data". The header signs the answer:
// Base64 of the hex MD5 of "<responseTimestamp>-<shared secret>".
// The origin is the reading of its clock when it was made; with an origin file, the reading when it
// first answered from its records on that file (the game's time, when the services follow it), kept
// there for every later start, so an event's countdown goes on from one run to the next and the
// event ends. The clock is the services' clock plus an offset that tests set and move. Tests also queue scripted
// answers of "/active-event" and "/event" (one queue), each used once. Every request is recorded (module "events", the
// user id of the request, the body as the payload).
class EventServiceModule {
 public:
  struct Options {
    std::filesystem::path recordsDir;  // empty: no records
    std::string sharedSecret;
  };

  // One scripted answer of "/active-event" or "/event".
  struct ScriptedAnswer {
    enum class Kind { Data, NoData, Raw, Drop };
    Kind kind = Kind::Data;
    nlohmann::json data;  // Data: the object under "data", as it is
    std::string body;     // Raw: the whole body, sent as it is
    int status = 200;     // Raw: the HTTP status
    bool wrongSignature = false;
    std::chrono::milliseconds delay{0};

    static ScriptedAnswer WithData(nlohmann::json data);
    static ScriptedAnswer WithoutData();
    static ScriptedAnswer RawBody(std::string body, int status = 200);
    static ScriptedAnswer Dropped();
    ScriptedAnswer& Delayed(std::chrono::milliseconds by);
  };

  // `originFile`: where the origin is kept ({"origin": Unix seconds}); empty: the clock's reading at
  // construction.
  explicit EventServiceModule(Options options, std::filesystem::path originFile = {});
  EventServiceModule(const EventServiceModule&) = delete;
  EventServiceModule& operator=(const EventServiceModule&) = delete;

  // Reads a records folder: every "*.json" file in name order. False with the file at fault.
  static bool ReadRecords(const std::filesystem::path& folder, std::vector<nlohmann::json>& records,
                          std::string& problem);

  bool Start(const std::string& address, int port, std::string* error = nullptr);
  void Stop();
  int Port() const { return m_server.Port(); }
  std::string BaseUrl() const;  // "http://127.0.0.1:PORT"
  std::string TimeUrl() const;  // BaseUrl() + "/time"

  // A problem with the records folder found at construction; empty when fine.
  const std::string& StateProblem() const { return m_problem; }

  // The clock (Unix seconds) and its origin.
  std::int64_t Now() const;
  void SetClock(std::int64_t unixSeconds);
  void MoveClock(std::int64_t seconds);
  // Before Start: the records' times count from these Unix seconds (kept in the origin file), and
  // the clock starts at them unless the services follow the game's clock.
  void StartClockAt(std::int64_t unixSeconds);
  // The origin; fixed (and kept) at the first reading when the origin file held none.
  std::int64_t Origin() const;

  void SetRecords(std::vector<nlohmann::json> records);
  // The record the next "/active-event" answers with its times resolved; none without records.
  std::optional<nlohmann::json> ActiveRecord() const;
  void QueueAnswer(ScriptedAnswer answer);

  RequestRecord& Record() { return m_record; }

  // The header of an answer at that timestamp.
  static std::string Signature(std::int64_t responseTimestamp, const std::string& sharedSecret);

 private:
  HttpResponse Handle(const HttpRequest& request);
  HttpResponse ActiveEvent(const HttpRequest& request, RecordedRequest& entry);
  HttpResponse EventById(const HttpRequest& request, RecordedRequest& entry);
  HttpResponse MoveClockBy(const HttpRequest& request);
  // The next scripted answer as a response; none when the queue is empty.
  std::optional<HttpResponse> NextScripted();
  // The record with that "ID", its times resolved; none when no record has it.
  std::optional<nlohmann::json> RecordWithId(const std::string& eventId) const;
  HttpResponse Picture(const std::string& name) const;
  nlohmann::json Resolved(const nlohmann::json& record) const;
  void KeepOrigin(std::int64_t origin) const;
  HttpResponse Signed(const std::optional<nlohmann::json>& data, bool wrongSignature) const;

  Options m_options;
  std::filesystem::path m_originFile;
  std::string m_problem;
  ModuleClock m_clock;
  // The origin; kNoOrigin until fixed.
  static constexpr std::int64_t kNoOrigin = INT64_MIN;
  mutable std::atomic<std::int64_t> m_origin{kNoOrigin};
  mutable std::mutex m_originMutex;
  mutable std::mutex m_mutex;
  std::vector<nlohmann::json> m_records;
  std::deque<ScriptedAnswer> m_script;
  RequestRecord m_record;
  LoopbackServer m_server;
};

}  // namespace loopback
