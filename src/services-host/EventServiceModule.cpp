/*
 * Serves a live event over loopback HTTP from JSON records whose times are offsets, and turns them
 * into Unix seconds only in the answer, by adding one origin. The server's callback enters Handle,
 * which picks a handler by path and records the request with its outcome. On both event paths a
 * queued scripted answer goes before the records. Clock and origin are separate: moving the clock
 * forward brings events nearer to their end, while moving the origin shifts them all. One mutex
 * guards the records and the script, another the fixing and keeping of the origin.
 */
#include "EventServiceModule.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <utility>

#include "JsonBody.h"
#include "ServerCrypto.h"
#include "ModuleClock.h"
#include "platform/engine/JsonInteger.h"

namespace loopback {

namespace {

using Json = nlohmann::json;

constexpr const char* kTimestampKeys[] = {"TeaserStartDateTimestamp", "StartDateTimestamp", "EndDateTimestamp"};
constexpr const char* kPictureHostKeys[] = {"productionServerUrl", "sandboxServerUrl"};
constexpr std::size_t kMaxRecordFileBytes = 1u << 20;
// 3,162,240,000 seconds. The first factor is 64 bits wide because the product does not fit in a
// 32-bit int.
constexpr std::int64_t kMaxClockMove = std::int64_t{100} * 366 * 86400;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters of b as a has. The
  // casts matter too: std::tolower is undefined for a negative char other than EOF.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The member of that name, matched as the game matches record keys (exactly, else ignoring case).
Json* MemberOf(Json& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  // An exact key wins over one that differs in case. Among several that differ only in case the
  // first in key order is taken, so "ID" goes before "id".
  if (auto it = object.find(name); it != object.end()) return &*it;
  for (auto it = object.begin(); it != object.end(); ++it)
    if (SameIgnoringCase(it.key(), name)) return &*it;
  return nullptr;
}

const Json* MemberOf(const Json& object, std::string_view name) {
  return MemberOf(const_cast<Json&>(object), name);
}

// A time that is missing or no integer counts as 0, which places it on the origin itself.
std::int64_t OffsetOf(const Json& record, std::string_view key) {
  const Json* value = MemberOf(record, key);
  return value ? platform::JsonIntegerOf<std::int64_t>(*value).value_or(0) : 0;
}

HttpResponse JsonAnswer(const Json& body, int status = 200) {
  HttpResponse response;
  response.status = status;
  response.body = body.dump();
  return response;
}

HttpResponse ErrorAnswer(int status, const std::string& message) {
  return JsonAnswer(Json{{"status", "error"}, {"errorCode", status}, {"errorMessage", message}}, status);
}

// A picture name is one plain file name: no folders, no parent steps, no hidden files.
bool IsPlainName(const std::string& name) {
  // The leading dot test refuses ".." as well as hidden files. A slash fails the character test
  // below, so "a/b.png" is refused and "a-1.png" passes.
  if (name.empty() || name.front() == '.' || name.size() > 128) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
  });
}

std::string ContentTypeOf(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  if (extension == ".png") return "image/png";
  if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
  return "application/octet-stream";
}

}  // namespace

EventServiceModule::ScriptedAnswer EventServiceModule::ScriptedAnswer::WithData(nlohmann::json data) {
  ScriptedAnswer answer;
  answer.kind = Kind::Data;
  answer.data = std::move(data);
  return answer;
}

EventServiceModule::ScriptedAnswer EventServiceModule::ScriptedAnswer::WithoutData() {
  ScriptedAnswer answer;
  answer.kind = Kind::NoData;
  return answer;
}

EventServiceModule::ScriptedAnswer EventServiceModule::ScriptedAnswer::RawBody(std::string body, int status) {
  ScriptedAnswer answer;
  answer.kind = Kind::Raw;
  answer.body = std::move(body);
  answer.status = status;
  return answer;
}

EventServiceModule::ScriptedAnswer EventServiceModule::ScriptedAnswer::Dropped() {
  ScriptedAnswer answer;
  answer.kind = Kind::Drop;
  return answer;
}

EventServiceModule::ScriptedAnswer& EventServiceModule::ScriptedAnswer::Delayed(std::chrono::milliseconds by) {
  delay = by;
  return *this;
}

// The server is the last member declared, so the records, clock and mutexes its callback uses
// exist before it and are destroyed after it.
EventServiceModule::EventServiceModule(Options options, std::filesystem::path originFile)
    : m_options(std::move(options)),
      m_originFile(std::move(originFile)),
      m_server([this](const HttpRequest& request) { return Handle(request); }, std::string(), nullptr) {
  if (!m_options.recordsDir.empty()) ReadRecords(m_options.recordsDir, m_records, m_problem);
  // With no file to carry it to a later run, the origin is fixed at once. With a path whose file
  // does not exist yet it stays kNoOrigin, and Origin() fixes it at the first reading.
  if (m_originFile.empty()) {
    m_origin = WorldSeconds();
  } else if (std::filesystem::exists(m_originFile)) {
    std::ifstream in(m_originFile, std::ios::binary);
    const Json stored = Json::parse(in, nullptr, false);
    const Json* origin = stored.is_object() ? MemberOf(stored, "origin") : nullptr;
    const std::optional<std::int64_t> seconds = origin ? platform::JsonIntegerOf<std::int64_t>(*origin) : std::nullopt;
    if (seconds && *seconds > 0 && *seconds < kMaxClockMove * 100) {
      m_origin = *seconds;
    } else if (m_problem.empty()) {
      // Left as it is for whoever looks at it: a new origin would move every event.
      m_problem = "the event clock's origin file " + m_originFile.string() + " holds no whole seconds at origin";
    }
  }
}

// Fixes the origin on the first call and returns the same value afterwards, until StartClockAt
// replaces it. The first load spares later calls the lock.
std::int64_t EventServiceModule::Origin() const {
  const std::int64_t origin = m_origin.load();
  if (origin != kNoOrigin) return origin;
  std::lock_guard lock(m_originMutex);
  // Read again under the lock: if two threads both saw kNoOrigin and one stored 1000, the other
  // must return 1000 and not its own reading of 1001.
  if (m_origin.load() == kNoOrigin) {
    const std::int64_t now = Now();
    m_origin = now;
    KeepOrigin(now);
  }
  return m_origin.load();
}

// Both callers hold m_originMutex, so two writes do not share the ".next" file.
void EventServiceModule::KeepOrigin(std::int64_t origin) const {
  if (m_originFile.empty()) return;
  // The text goes to a neighbouring file that is then renamed over the real one, so a run that
  // ends in the middle of writing leaves the earlier origin in place.
  const std::filesystem::path next = m_originFile.string() + ".next";
  {
    std::ofstream out(next, std::ios::binary | std::ios::trunc);
    out << Json{{"origin", origin}}.dump() << "\n";
    if (!out) return;
  }
  std::error_code ec;
  std::filesystem::rename(next, m_originFile, ec);
}

bool EventServiceModule::ReadRecords(const std::filesystem::path& folder, std::vector<nlohmann::json>& records,
                                     std::string& problem) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    problem = "the event records folder " + folder.string() + " is not a folder";
    return false;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory order is unspecified. The sort fixes which record comes first, and that decides ties
  // in ActiveRecord and repeated ids in RecordWithId.
  std::sort(files.begin(), files.end());
  records.clear();
  for (const std::filesystem::path& file : files) {
    // Checked before the file is parsed. When the size cannot be read, file_size returns the
    // largest value of its type, so that file is refused here too.
    if (std::filesystem::file_size(file, ec) > kMaxRecordFileBytes) {
      problem = "the event record " + file.string() + " is larger than 1 MiB";
      return false;
    }
    std::ifstream in(file, std::ios::binary);
    Json record = Json::parse(in, nullptr, false);
    if (!record.is_object()) {
      problem = "the event record " + file.string() + " is not a JSON object";
      return false;
    }
    for (const char* key : kTimestampKeys) {
      const Json* value = MemberOf(record, key);
      // A missing time passes and later counts as 0 in ActiveRecord. A present one must be an
      // integer: 3600 passes, while 3600.0 and "3600" are refused.
      if (value && !value->is_number_integer()) {
        problem = "the event record " + file.string() + " has no whole seconds at " + key;
        return false;
      }
    }
    records.push_back(std::move(record));
  }
  return true;
}

bool EventServiceModule::Start(const std::string& address, int port, std::string* error) {
  return m_server.Start(address, port, error);
}

void EventServiceModule::Stop() { m_server.Stop(); }

std::string EventServiceModule::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(Port()); }

std::string EventServiceModule::TimeUrl() const { return BaseUrl() + "/time"; }

std::int64_t EventServiceModule::Now() const { return m_clock.Now(); }

void EventServiceModule::SetClock(std::int64_t unixSeconds) { m_clock.Set(unixSeconds); }

void EventServiceModule::MoveClock(std::int64_t seconds) { m_clock.Move(seconds); }

void EventServiceModule::StartClockAt(std::int64_t unixSeconds) {
  // Following the game, the clock is the game's: only the origin moves.
  if (!GameClockLinked()) SetClock(unixSeconds);
  // Held across both steps so that Origin() cannot fix and write another origin in between.
  std::lock_guard lock(m_originMutex);
  m_origin = unixSeconds;
  KeepOrigin(unixSeconds);
}

void EventServiceModule::SetRecords(std::vector<nlohmann::json> records) {
  std::lock_guard lock(m_mutex);
  m_records = std::move(records);
}

void EventServiceModule::QueueAnswer(ScriptedAnswer answer) {
  std::lock_guard lock(m_mutex);
  m_script.push_back(std::move(answer));
}

std::string EventServiceModule::Signature(std::int64_t responseTimestamp, const std::string& sharedSecret) {
  // For timestamp 1700000000 and secret "abc" the hashed text is "1700000000-abc". Base64 is
  // applied to the hex digits as text, not to the raw digest bytes.
  return Base64(Md5Hex(std::to_string(responseTimestamp) + "-" + sharedSecret));
}

nlohmann::json EventServiceModule::Resolved(const nlohmann::json& record) const {
  // Works on a copy: the stored record keeps its offsets, so a second answer does not add the
  // origin twice.
  Json out = record;
  for (const char* key : kTimestampKeys) {
    // With an origin of 1700000000 an offset of 3600 becomes 1700003600. A time the record lacks
    // is not added.
    if (Json* value = MemberOf(out, key)) *value = Origin() + platform::JsonIntegerOf<std::int32_t>(*value).value_or(0);
  }
  if (Json* custom = MemberOf(out, "CustomParameters"); custom && custom->is_object()) {
    for (const char* key : kPictureHostKeys) {
      // A host already there keeps its own spelling of the key, so the object does not end up with
      // two keys that differ in case. A missing one is added.
      if (Json* value = MemberOf(*custom, key)) {
        *value = BaseUrl() + "/pictures/";
      } else {
        (*custom)[key] = BaseUrl() + "/pictures/";
      }
    }
  }
  return out;
}

std::optional<nlohmann::json> EventServiceModule::ActiveRecord() const {
  std::vector<Json> records;
  {
    std::lock_guard lock(m_mutex);
    // Copied so that the lock is released before Origin(), which may write a file.
    records = m_records;
  }
  if (records.empty()) return std::nullopt;
  const std::int64_t now = Now();
  const std::int64_t origin = Origin();
  const Json* active = nullptr;
  std::int64_t activeEnd = 0;
  // The first to end among those not over.
  for (const Json& record : records) {
    // With origin 1000 and offsets 300, 900 and 2000 the ends are 1300, 1900 and 3000. At 1500 the
    // one ending at 1900 is active; at 4000 all are over and the loop below takes 3000. An event
    // is over in the second it ends, and on a tie the earlier record stays.
    const std::int64_t end = origin + OffsetOf(record, "EndDateTimestamp");
    if (end > now && (!active || end < activeEnd)) {
      active = &record;
      activeEnd = end;
    }
  }
  // Else the one that ended last.
  if (!active) {
    for (const Json& record : records) {
      const std::int64_t end = origin + OffsetOf(record, "EndDateTimestamp");
      if (!active || end > activeEnd) {
        active = &record;
        activeEnd = end;
      }
    }
  }
  return Resolved(*active);
}

HttpResponse EventServiceModule::Signed(const std::optional<nlohmann::json>& data, bool wrongSignature) const {
  // Read once, since the timestamp in the body and the one under the signature must be the same. A
  // wrong signature is a well-formed one for the next second.
  const std::int64_t now = Now();
  Json body{{"responseTimestamp", now},
            {"header", Signature(wrongSignature ? now + 1 : now, m_options.sharedSecret)},
            {"status", "ok"},
            {"responseCode", 200}};
  if (data) body["data"] = *data;
  return JsonAnswer(body);
}

// Each branch only builds a response; the one Add at the end needs the final status. The two event
// handlers get the entry by reference to fill in the user id.
HttpResponse EventServiceModule::Handle(const HttpRequest& request) {
  RecordedRequest entry;
  entry.module = "events";
  entry.method = request.method;
  entry.path = request.path;
  HttpResponse response;
  if (request.path == "/active-event") {
    entry.rpcId = "active-event";
    entry.rpcPayload = request.body;
    response = request.method == "POST" ? ActiveEvent(request, entry) : ErrorAnswer(405, "use POST");
  } else if (request.path == "/event") {
    entry.rpcId = "event";
    entry.rpcPayload = request.body;
    response = request.method == "POST" ? EventById(request, entry) : ErrorAnswer(405, "use POST");
  } else if (request.path == "/time" && request.method == "GET") {
    response = JsonAnswer(Json{{"status", "ok"}, {"responseTimestamp", Now()}});
  } else if (request.path == "/clock") {
    entry.rpcPayload = request.body;
    response = request.method == "POST" ? MoveClockBy(request) : ErrorAnswer(405, "use POST");
  } else if (request.path.starts_with("/pictures/") && request.method == "GET") {
    response = Picture(request.path.substr(10));
  } else {
    response = ErrorAnswer(404, "unknown path");
  }
  // A dropped answer has no HTTP status to record, so 0 stands for it.
  entry.status = response.drop ? 0 : response.status;
  m_record.Add(std::move(entry));
  return response;
}

// Takes the oldest answer out of the queue before building it, so it is used once even with
// requests side by side. Signing happens now, so the timestamp is that of the request and not of
// the queueing.
std::optional<HttpResponse> EventServiceModule::NextScripted() {
  std::optional<ScriptedAnswer> scripted;
  {
    std::lock_guard lock(m_mutex);
    if (m_script.empty()) return std::nullopt;
    scripted = std::move(m_script.front());
    m_script.pop_front();
  }
  HttpResponse response;
  switch (scripted->kind) {
    case ScriptedAnswer::Kind::Data:
      response = Signed(scripted->data, scripted->wrongSignature);
      break;
    case ScriptedAnswer::Kind::NoData:
      response = Signed(std::nullopt, scripted->wrongSignature);
      break;
    case ScriptedAnswer::Kind::Raw:
      response.status = scripted->status;
      response.body = scripted->body;
      break;
    case ScriptedAnswer::Kind::Drop:
      response.drop = true;
      break;
  }
  response.delay = scripted->delay;
  return response;
}

namespace {

// The request's user id into the record, from a body that is a JSON object.
void RecordUser(const Json& body, RecordedRequest& entry) {
  if (!body.is_object()) return;
  if (const auto user = body.find("userId"); user != body.end() && user->is_string())
    entry.userId = user->get<std::string>();
}

bool IsEnvelope(const Json& body) {
  return body.is_object() && body.contains("appId") && body.contains("userId");
}

}  // namespace

HttpResponse EventServiceModule::ActiveEvent(const HttpRequest& request, RecordedRequest& entry) {
  const JsonBody parsed = ParseJsonBody(request.body);
  if (parsed.tooDeep) return ErrorAnswer(400, "the body nests too deep");
  RecordUser(parsed.value, entry);
  // The queue comes before the envelope check, so a body that is no envelope still uses up a
  // scripted answer, while one that nests too deep leaves the queue alone.
  if (std::optional<HttpResponse> scripted = NextScripted()) return std::move(*scripted);
  if (!IsEnvelope(parsed.value)) return ErrorAnswer(400, "the body is not a request envelope");
  return Signed(ActiveRecord(), false);
}

// The first record with the id wins, and the key must be spelled "ID" exactly. The match is copied
// out so that resolving it runs without the lock.
std::optional<nlohmann::json> EventServiceModule::RecordWithId(const std::string& eventId) const {
  std::optional<Json> found;
  {
    std::lock_guard lock(m_mutex);
    for (const Json& record : m_records) {
      const auto id = record.find("ID");
      if (id != record.end() && id->is_string() && id->get<std::string>() == eventId) {
        found = record;
        break;
      }
    }
  }
  if (!found) return std::nullopt;
  return Resolved(*found);
}

HttpResponse EventServiceModule::EventById(const HttpRequest& request, RecordedRequest& entry) {
  const JsonBody parsed = ParseJsonBody(request.body);
  if (parsed.tooDeep) return ErrorAnswer(400, "the body nests too deep");
  const Json& body = parsed.value;
  RecordUser(body, entry);
  if (std::optional<HttpResponse> scripted = NextScripted()) return std::move(*scripted);
  if (!IsEnvelope(body)) return ErrorAnswer(400, "the body is not a request envelope");
  const auto id = body.find("eventId");
  if (id == body.end() || !id->is_string()) return ErrorAnswer(400, "the request has no eventId");
  // An id that no record has is not an error: the answer is still signed and ok, and just lacks
  // its data.
  return Signed(RecordWithId(id->get<std::string>()), false);
}

HttpResponse EventServiceModule::MoveClockBy(const HttpRequest& request) {
  const JsonBody parsed = ParseJsonBody(request.body);
  if (parsed.tooDeep) return ErrorAnswer(400, "the body nests too deep");
  const Json* by = parsed.value.is_object() ? MemberOf(parsed.value, "moveBy") : nullptr;
  const std::optional<std::int64_t> seconds = by ? platform::JsonIntegerOf<std::int64_t>(*by) : std::nullopt;
  // Whole seconds within a century either way, so the clock never overflows.
  if (!seconds || *seconds > kMaxClockMove || *seconds < -kMaxClockMove)
    return ErrorAnswer(400, "the body has no whole seconds at moveBy");
  MoveClock(*seconds);
  return JsonAnswer(Json{{"status", "ok"}, {"responseTimestamp", Now()}});
}

HttpResponse EventServiceModule::Picture(const std::string& name) const {
  // A module without a folder, a name that is not plain and a missing file all get the same 404.
  if (m_options.recordsDir.empty() || !IsPlainName(name)) return ErrorAnswer(404, "no such picture");
  const std::filesystem::path file = m_options.recordsDir / "pictures" / name;
  std::ifstream in(file, std::ios::binary);
  if (!in) return ErrorAnswer(404, "no such picture");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  HttpResponse response;
  response.body = bytes.str();
  response.contentType = ContentTypeOf(file);
  return response;
}

}  // namespace loopback
