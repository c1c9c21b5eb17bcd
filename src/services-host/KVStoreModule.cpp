#include "KVStoreModule.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <utility>

#include "EventServiceModule.h"
#include "JsonBody.h"
#include "ModuleClock.h"

namespace loopback {

namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxEntryFileBytes = 1u << 20;

HttpResponse JsonAnswer(const Json& body, int status = 200) {
  HttpResponse response;
  response.status = status;
  response.body = body.dump();
  return response;
}

HttpResponse StoreError(std::int32_t code, const std::string& message) {
  return JsonAnswer(Json{{"status", "error"}, {"errorCode", code}, {"errorMessage", message}}, 404);
}

std::string TextAt(const Json& object, const char* name) {
  const auto found = object.find(name);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// "YYYY-MM-DDTHH:MM:SSZ" as Unix seconds; none for any other text or an impossible date or time.
std::optional<std::int64_t> UtcSeconds(const std::string& text) {
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z')
    return std::nullopt;
  const auto number = [&](std::size_t at, std::size_t digits) -> std::optional<int> {
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
      if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const auto year = number(0, 4), month = number(5, 2), day = number(8, 2);
  const auto hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  const auto midnight = std::chrono::sys_days(date).time_since_epoch();
  return std::chrono::duration_cast<std::chrono::seconds>(midnight).count() + *hour * 3600 + *minute * 60 + *second;
}

// A picture name is one plain file name: no folders, no parent steps, no hidden files.
bool IsPlainName(const std::string& name) {
  if (name.empty() || name.front() == '.' || name.size() > 128) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
  });
}

}  // namespace

KVStoreModule::ScriptedAnswer KVStoreModule::ScriptedAnswer::WithData(nlohmann::json data) {
  ScriptedAnswer answer;
  answer.data = std::move(data);
  return answer;
}

KVStoreModule::ScriptedAnswer KVStoreModule::ScriptedAnswer::WithNullData() {
  ScriptedAnswer answer;
  answer.kind = Kind::NullData;
  return answer;
}

KVStoreModule::ScriptedAnswer KVStoreModule::ScriptedAnswer::WithError(std::int32_t code) {
  ScriptedAnswer answer;
  answer.kind = Kind::Error;
  answer.code = code;
  return answer;
}

KVStoreModule::ScriptedAnswer KVStoreModule::ScriptedAnswer::RawBody(std::string body, int status) {
  ScriptedAnswer answer;
  answer.kind = Kind::Raw;
  answer.body = std::move(body);
  answer.status = status;
  return answer;
}

KVStoreModule::ScriptedAnswer KVStoreModule::ScriptedAnswer::Dropped() {
  ScriptedAnswer answer;
  answer.kind = Kind::Drop;
  return answer;
}

KVStoreModule::ScriptedAnswer& KVStoreModule::ScriptedAnswer::WrongSignature() {
  wrongSignature = true;
  return *this;
}

KVStoreModule::ScriptedAnswer& KVStoreModule::ScriptedAnswer::Delayed(std::chrono::milliseconds by) {
  delay = by;
  return *this;
}

KVStoreModule::KVStoreModule(Options options)
    : m_options(std::move(options)),
      m_server([this](const HttpRequest& request) { return Handle(request); }, std::string(), nullptr) {
  if (!m_options.entriesFile.empty()) ReadEntries(m_options.entriesFile, m_entries, m_problem, &m_starts);
}

bool KVStoreModule::ReadEntries(const std::filesystem::path& file, Entries& entries, std::string& problem,
                                Starts* starts) {
  std::ifstream in(file, std::ios::binary);
  const Json root = in ? Json::parse(in, nullptr, false) : Json();
  if (!root.is_object() || !root.contains("entries") || !root["entries"].is_array()) {
    problem = "the key-value entries file " + file.string() + " has no array at /entries";
    return false;
  }
  entries.clear();
  if (starts) starts->clear();
  std::size_t index = 0;
  for (const Json& entry : root["entries"]) {
    const std::string where = file.string() + " /entries/" + std::to_string(index++);
    if (!entry.is_object()) {
      problem = "the key-value entry " + where + " is not an object";
      return false;
    }
    const std::string ns = TextAt(entry, "namespace");
    const std::string key = TextAt(entry, "key");
    const std::string variant = TextAt(entry, "variantKey");
    if (ns.empty() || key.empty() || variant.empty()) {
      problem = "the key-value entry " + where + " lacks its namespace, key or variantKey";
      return false;
    }
    Json data;
    if (const auto inFile = entry.find("file"); inFile != entry.end()) {
      const std::filesystem::path relative = inFile->is_string() ? inFile->get<std::string>() : std::string();
      if (relative.empty() || relative.is_absolute()) {
        problem = "the key-value entry " + where + " names no relative file";
        return false;
      }
      const std::filesystem::path dataFile = file.parent_path() / relative;
      std::error_code ec;
      if (std::filesystem::file_size(dataFile, ec) > kMaxEntryFileBytes || ec) {
        problem = "the key-value entry " + where + " names a missing file or one larger than 1 MiB";
        return false;
      }
      std::ifstream dataIn(dataFile, std::ios::binary);
      data = Json::parse(dataIn, nullptr, false);
      if (!data.is_object()) {
        problem = "the key-value entry " + where + " names a file that is not a JSON object";
        return false;
      }
    } else if (const auto inline_ = entry.find("data"); inline_ != entry.end() && inline_->is_object()) {
      data = *inline_;
    } else {
      problem = "the key-value entry " + where + " has neither a data object nor a file";
      return false;
    }
    if (const auto from = entry.find("from"); from != entry.end()) {
      const std::optional<std::int64_t> start = from->is_string() ? UtcSeconds(from->get<std::string>()) : std::nullopt;
      if (!start) {
        problem = "the key-value entry " + where + " has a \"from\" that is no UTC time YYYY-MM-DDTHH:MM:SSZ";
        return false;
      }
      if (starts) (*starts)[{ns, key, variant}] = *start;
    }
    entries[{ns, key, variant}] = std::move(data);
  }
  return true;
}

bool KVStoreModule::Start(const std::string& address, int port, std::string* error) {
  return m_server.Start(address, port, error);
}

void KVStoreModule::Stop() {
  m_server.Stop();
}

std::string KVStoreModule::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(Port());
}

void KVStoreModule::SetEntries(Entries entries) {
  std::lock_guard lock(m_mutex);
  m_entries = std::move(entries);
}

std::int64_t KVStoreModule::Now() const { return m_clock.Now(); }

void KVStoreModule::SetClock(std::int64_t unixSeconds) { m_clock.Set(unixSeconds); }

void KVStoreModule::QueueAnswer(const std::string& key, ScriptedAnswer answer) {
  std::lock_guard lock(m_mutex);
  m_script[key].push_back(std::move(answer));
}

std::string KVStoreModule::Signature(std::int64_t responseTimestamp, const std::string& sharedSecret) {
  return EventServiceModule::Signature(responseTimestamp, sharedSecret);
}

HttpResponse KVStoreModule::Signed(const nlohmann::json& data, bool wrongSignature) const {
  const std::int64_t now = Now();
  return JsonAnswer(Json{{"responseTimestamp", now},
                         {"header", Signature(wrongSignature ? now + 1 : now, m_options.sharedSecret)},
                         {"status", "ok"},
                         {"responseCode", 200},
                         {"value", Json{{"data", data}}}});
}

HttpResponse KVStoreModule::Handle(const HttpRequest& request) {
  RecordedRequest entry;
  entry.module = "kvstore";
  entry.method = request.method;
  entry.path = request.path;
  HttpResponse response;
  if (request.path == "/get" && request.method == "POST") {
    const JsonBody body = ParseJsonBody(request.body);
    response =
        body.tooDeep
            ? JsonAnswer(Json{{"status", "error"}, {"errorCode", 400}, {"errorMessage", "the body nests too deep"}},
                         400)
            : Get(body.value, entry);
  } else if (request.path.starts_with("/pictures/") && request.method == "GET") {
    entry.rpcId = "picture";
    response = Picture(request.path.substr(10));
  } else {
    response = JsonAnswer(Json{{"status", "error"}, {"errorCode", 404}, {"errorMessage", "unknown path"}}, 404);
  }
  if (response.delay.count() == 0) response.delay = m_delay.load();
  entry.status = response.drop ? 0 : response.status;
  m_record.Add(std::move(entry));
  return response;
}

HttpResponse KVStoreModule::Get(const nlohmann::json& body, RecordedRequest& entry) {
  if (!body.is_object())
    return JsonAnswer(Json{{"status", "error"}, {"errorCode", 400}, {"errorMessage", "no body"}}, 400);
  const std::string ns = TextAt(body, "namespace");
  const std::string key = TextAt(body, "key");
  const std::string variant = TextAt(body, "variantKey");
  entry.userId = TextAt(body, "userId");
  entry.rpcId = key;
  entry.rpcPayload = ns + "," + key + "," + variant;
  std::optional<ScriptedAnswer> scripted;
  std::optional<Json> data;
  bool keyKnown = false;
  {
    std::lock_guard lock(m_mutex);
    if (auto queue = m_script.find(key); queue != m_script.end() && !queue->second.empty()) {
      scripted = std::move(queue->second.front());
      queue->second.pop_front();
    }
    for (const auto& [id, value] : m_entries) {
      if (std::get<0>(id) != ns || std::get<1>(id) != key) continue;
      keyKnown = true;
      if (std::get<2>(id) != variant) continue;
      // Before its experiment starts the entry has no value yet.
      const auto start = m_starts.find(id);
      if (start == m_starts.end() || Now() >= start->second) data = value;
    }
  }
  HttpResponse response;
  if (scripted) {
    switch (scripted->kind) {
      case ScriptedAnswer::Kind::Data:
        response = Signed(scripted->data, scripted->wrongSignature);
        break;
      case ScriptedAnswer::Kind::NullData:
        response = Signed(Json(), scripted->wrongSignature);
        break;
      case ScriptedAnswer::Kind::Error:
        response = StoreError(scripted->code, "scripted error");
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
  if (!keyKnown) return StoreError(kNamespaceOrKeyNotFound, "no such namespace or key");
  if (!data) return StoreError(kValueNotFound, "no value for the variant key");
  return Signed(WithOwnPictureHost(*data), false);
}

nlohmann::json KVStoreModule::WithOwnPictureHost(const nlohmann::json& data) const {
  if (!data.is_object()) return data;
  const auto resources = data.find("external_resources");
  if (resources == data.end()) return data;
  const bool asText = resources->is_string();
  Json parsed = asText ? Json::parse(resources->get<std::string>(), nullptr, false) : *resources;
  if (!parsed.is_object() || !parsed.contains("ProductionServerUrl")) return data;
  parsed["ProductionServerUrl"] = BaseUrl() + "/pictures/";
  Json out = data;
  out["external_resources"] = asText ? Json(parsed.dump()) : parsed;
  return out;
}

HttpResponse KVStoreModule::Picture(const std::string& name) const {
  const auto missing = [] {
    return JsonAnswer(Json{{"status", "error"}, {"errorCode", 404}, {"errorMessage", "no such picture"}}, 404);
  };
  if (m_options.entriesFile.empty() || !IsPlainName(name)) return missing();
  const std::filesystem::path file = m_options.entriesFile.parent_path() / "pictures" / name;
  std::ifstream in(file, std::ios::binary);
  if (!in) return missing();
  std::ostringstream bytes;
  bytes << in.rdbuf();
  HttpResponse response;
  response.body = bytes.str();
  const std::string extension = file.extension().string();
  response.contentType = extension == ".png" ? "image/png"
                         : (extension == ".jpg" || extension == ".jpeg") ? "image/jpeg"
                                                                         : "application/octet-stream";
  return response;
}

}  // namespace loopback
