#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>

#include "LoopbackServer.h"
#include "ModuleClock.h"
#include "RequestRecord.h"

namespace loopback {

// The key-value experiment store on the loopback:
//   POST "/get" {"namespace", "variantKey", "key", ...the request envelope}
// answers {"responseTimestamp", "header", "status": "ok", "responseCode": 200, "value": {"data": ...}}
// from an entries file:
//   {"entries": [{"namespace": "vireq", "key": "...", "variantKey": "...", "data": {...}},
//                {"namespace": "vireq", "key": "...", "variantKey": "...", "file": "../Data/X.json"}]}
// where "file" names a JSON object file relative to the entries file's folder (its whole object is
// the entry's data). An unknown namespace or key answers HTTP 404 with the error code 10000001, an
// unknown variant key 10000002. An entry may carry "from": "YYYY-MM-DDTHH:MM:SSZ", the UTC second its
// experiment starts: before it, on the store's clock, the entry answers as a key without a value
// (10000002). The clock is the system clock unless set (the services' --clock-start); the answers'
// "responseTimestamp" is on it. The header signs the answer: Base64 of the hex MD5 of
// "<responseTimestamp>-<shared secret>". Tests queue scripted answers per key, each used once.
// An entry whose data has "external_resources" (an object, or an object as text) with a
// "ProductionServerUrl" answers with that address pointed at this store's own pictures:
//   GET "/pictures/NAME" answers the file "pictures/NAME" beside the entries file (404 without it,
//   and for a name that is not one plain file name).
// Every request is recorded (module "kvstore", the user id, the key as the function; "picture" for
// a picture).
class KVStoreModule {
 public:
  static constexpr std::int32_t kNamespaceOrKeyNotFound = 10000001;
  static constexpr std::int32_t kValueNotFound = 10000002;

  struct Options {
    std::filesystem::path entriesFile;  // empty: no entries
    std::string sharedSecret;
  };

  struct ScriptedAnswer {
    enum class Kind { Data, NullData, Error, Raw, Drop };
    Kind kind = Kind::Data;
    nlohmann::json data;    // Data: the value's "data"
    std::int32_t code = 0;  // Error: the store's error code (HTTP 404)
    std::string body;       // Raw: the whole body
    int status = 200;       // Raw: the HTTP status
    bool wrongSignature = false;
    std::chrono::milliseconds delay{0};

    static ScriptedAnswer WithData(nlohmann::json data);
    static ScriptedAnswer WithNullData();
    static ScriptedAnswer WithError(std::int32_t code);
    static ScriptedAnswer RawBody(std::string body, int status = 200);
    static ScriptedAnswer Dropped();
    ScriptedAnswer& WrongSignature();
    ScriptedAnswer& Delayed(std::chrono::milliseconds by);
  };

  explicit KVStoreModule(Options options);
  KVStoreModule(const KVStoreModule&) = delete;
  KVStoreModule& operator=(const KVStoreModule&) = delete;

  // Reads an entries file into (namespace, key, variant) -> data, and the entries' start times (Unix
  // seconds) into `starts` when given. False with the entry at fault.
  using EntryId = std::tuple<std::string, std::string, std::string>;
  using Entries = std::map<EntryId, nlohmann::json>;
  using Starts = std::map<EntryId, std::int64_t>;
  static bool ReadEntries(const std::filesystem::path& file, Entries& entries, std::string& problem,
                          Starts* starts = nullptr);

  bool Start(const std::string& address, int port, std::string* error = nullptr);
  void Stop();
  int Port() const { return m_server.Port(); }
  std::string BaseUrl() const;  // "http://127.0.0.1:PORT"

  const std::string& StateProblem() const { return m_problem; }

  // Replaces the entries; the start times read from the entries file stay.
  void SetEntries(Entries entries);
  // The store's clock (Unix seconds): the system clock moved by what SetClock set.
  std::int64_t Now() const;
  // From now on the clock reads these seconds and runs on from them.
  void SetClock(std::int64_t unixSeconds);
  // The next request for that key gets the answer (answers for one key queue up).
  void QueueAnswer(const std::string& key, ScriptedAnswer answer);
  // Every answer waits this long (none: at once).
  void SetDelay(std::chrono::milliseconds delay) { m_delay = delay; }

  RequestRecord& Record() { return m_record; }

  static std::string Signature(std::int64_t responseTimestamp, const std::string& sharedSecret);

 private:
  HttpResponse Handle(const HttpRequest& request);
  HttpResponse Get(const nlohmann::json& body, RecordedRequest& entry);
  HttpResponse Signed(const nlohmann::json& data, bool wrongSignature) const;
  nlohmann::json WithOwnPictureHost(const nlohmann::json& data) const;
  HttpResponse Picture(const std::string& name) const;

  Options m_options;
  std::string m_problem;
  mutable std::mutex m_mutex;
  Entries m_entries;
  Starts m_starts;
  ModuleClock m_clock;
  std::map<std::string, std::deque<ScriptedAnswer>> m_script;
  std::atomic<std::chrono::milliseconds> m_delay{std::chrono::milliseconds(0)};
  RequestRecord m_record;
  LoopbackServer m_server;
};

}  // namespace loopback
