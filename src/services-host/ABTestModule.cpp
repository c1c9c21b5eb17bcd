/*
 * Answers the A/B test calls from scripted data. Each request enters at Handle, which holds the
 * mutex while Route finds the route, checks the caller and builds the answer, and then records the
 * request. The scripting setters take the same mutex, so a change falls between two requests and
 * never inside one. Accepted players and test statuses are saved on change and read back only by
 * the constructor; the offer and the raw answers live in memory alone.
 */
#include "ABTestModule.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "JsonBody.h"
#include "ServerCrypto.h"
#include "WorldClock.h"
#include "platform/engine/JsonInteger.h"

namespace loopback {

namespace {

using Json = nlohmann::json;

// Route strips this prefix and BaseUrl appends it, so both follow a change made here.
constexpr const char* kBase = "/v2";

HttpResponse JsonAnswer(const Json& body, int status = 200) {
  HttpResponse response;
  response.status = status;
  response.body = body.dump();
  return response;
}

HttpResponse ErrorAnswer(int status, int code, const std::string& message) {
  return JsonAnswer(Json{{"status", "error"}, {"errorCode", code}, {"errorMessage", message}}, status);
}

// A missing member and one that is not a string both give empty text, which callers treat as not
// given.
std::string TextOf(const Json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// An offer's value {"secondsFromRegistration": N} (N whole seconds within a century either way) is
// the Unix second N after the registration it answers; everything else stays as it is.
Json WithRegistrationTimes(const Json& value, std::int64_t registeredAt) {
  // 100 * 366 * 86400 is 3162240000, more than 32 bits hold with a sign, hence the 64-bit first
  // factor. The bound also keeps the sum with the registration time far from overflow.
  constexpr std::int64_t kCentury = std::int64_t{100} * 366 * 86400;
  if (value.is_object()) {
    // Only an object with this single member is a time. Registered at 1000, {"start":
    // {"secondsFromRegistration": 60}} becomes {"start": 1060}; with a second member beside it the
    // object is copied as it is.
    if (value.size() == 1 && value.contains("secondsFromRegistration")) {
      const std::optional<std::int64_t> seconds = platform::JsonIntegerOf<std::int64_t>(value.at("secondsFromRegistration"));
      if (seconds && *seconds >= -kCentury && *seconds <= kCentury) return registeredAt + *seconds;
    }
    Json out = Json::object();
    for (auto it = value.begin(); it != value.end(); ++it) out[it.key()] = WithRegistrationTimes(it.value(), registeredAt);
    return out;
  }
  if (value.is_array()) {
    Json out = Json::array();
    for (const Json& item : value) out.push_back(WithRegistrationTimes(item, registeredAt));
    return out;
  }
  return value;
}

}  // namespace

ABTestModule::ABTestModule(std::filesystem::path stateFile, CallerCheck callers)
    : m_stateFile(std::move(stateFile)),
      m_callers(std::move(callers)),
      m_server([this](const HttpRequest& request) { return Handle(request); }, std::string(), nullptr) {
  // No file yet is an ordinary first start: the maps stay empty and no problem is noted.
  if (m_stateFile.empty() || !std::filesystem::exists(m_stateFile)) return;
  std::ifstream in(m_stateFile, std::ios::binary);
  // With exceptions off, broken JSON gives a discarded value, which is not an object and so ends
  // in the problem text below.
  const Json state = Json::parse(in, nullptr, false);
  if (!state.is_object()) {
    m_stateProblem = "the A/B test state file " + m_stateFile.string() + " is not a JSON object";
    return;
  }
  // The objects are held here: a range over the items of a temporary would outlive it.
  const Json accepted = state.value("accepted", Json::object());
  for (const auto& [user, key] : accepted.items())
    if (key.is_string()) m_accepted[user] = key.get<std::string>();
  const Json testStatus = state.value("testStatus", Json::object());
  for (const auto& [key, status] : testStatus.items())
    if (status.is_string()) m_testStatus[key] = status.get<std::string>();
}

// Only testKey is required. Other members that are missing or of the wrong type do not fail the
// read.
std::optional<ABTestModule::Offer> ABTestModule::ReadOffer(const std::filesystem::path& file, std::string& problem) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    problem = "the A/B test file " + file.string() + " cannot be read";
    return std::nullopt;
  }
  const Json value = Json::parse(in, nullptr, false);
  if (!value.is_object() || TextOf(value, "testKey").empty()) {
    problem = "the A/B test file " + file.string() + " is not an object with a testKey";
    return std::nullopt;
  }
  Offer offer;
  offer.testKey = TextOf(value, "testKey");
  offer.variantKey = TextOf(value, "variantKey");
  const auto variant = value.find("variantData");
  // Kept as text and parsed again for each register answer. Without an object this sets empty text
  // over the field's "{}" default, so the answer then has no variantData.
  offer.variantData = variant != value.end() && variant->is_object() ? variant->dump() : std::string();
  offer.testSlug = TextOf(value, "testSlug");
  // Assigned only when given, so that the default "PUBLISHED" survives a file without it.
  if (!TextOf(value, "testStatus").empty()) offer.testStatus = TextOf(value, "testStatus");
  offer.testInstanceStatus = TextOf(value, "testInstanceStatus");
  return offer;
}

bool ABTestModule::Start(const std::string& address, int port, std::string* error) {
  return m_server.Start(address, port, error);
}

void ABTestModule::Stop() { m_server.Stop(); }

std::string ABTestModule::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(Port()) + kBase; }

void ABTestModule::SetOffer(std::optional<Offer> offer) {
  std::lock_guard lock(m_mutex);
  m_offer = std::move(offer);
}

// A status set here wins over the offer's own in both the register answer and the status GET, also
// for a test that is not on offer.
void ABTestModule::SetTestStatus(const std::string& testKey, const std::string& status) {
  std::lock_guard lock(m_mutex);
  m_testStatus[testKey] = status;
  SaveState();
}

// Holds one pending answer per route: a second call before the first is used replaces it.
void ABTestModule::SetRawAnswer(const std::string& route, std::string body, int status) {
  std::lock_guard lock(m_mutex);
  m_rawAnswers[route] = {std::move(body), status};
}

// The caller must hold m_mutex, since both maps are read here; locking it again in this method
// would deadlock.
void ABTestModule::SaveState() {
  if (m_stateFile.empty()) return;
  Json state{{"accepted", m_accepted}, {"testStatus", m_testStatus}};
  const std::filesystem::path temporary = m_stateFile.string() + ".tmp";
  {
    // The inner block closes the stream, and so flushes it, before the rename gives the file its
    // real name.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << state.dump(2);
  }
  std::error_code ec;
  std::filesystem::rename(temporary, m_stateFile, ec);
}

HttpResponse ABTestModule::Handle(const HttpRequest& request) {
  RecordedRequest entry;
  entry.module = "abtest";
  entry.method = request.method;
  entry.path = request.path;
  entry.rpcPayload = request.body;
  HttpResponse response;
  {
    // Covers routing only. Route fills the entry as it goes, so a refused request is also recorded
    // with whatever was learned up to the refusal.
    std::lock_guard lock(m_mutex);
    response = Route(request, entry);
  }
  entry.status = response.status;
  m_record.Add(std::move(entry));
  return response;
}

bool ABTestModule::CallerAllowed(const HttpRequest& request, const std::string& route, RecordedRequest& entry) const {
  if (!m_callers) return true;
  const std::string token = BearerToken(request);
  if (token.empty()) return false;
  // Set before the token is checked, so a refused token still leaves its hash on the record.
  entry.tokenHash = SecretHash(token);
  // Runs with m_mutex held through Handle, so the check must not call a method of this module that
  // locks it.
  const std::string caller = m_callers(token);
  if (caller.empty()) return false;
  // Every route acts for the caller's own player: a player named in the body or the query must be
  // that one. The status GET names none and is answered, and recorded, for the caller's player.
  for (auto [it, end] = request.query.equal_range("userId"); it != end; ++it)
    if (it->second != caller) return false;
  // A GET without a user is filled in here and passes the comparison below. The other routes are
  // not filled in, so a body without a userId fails there, the caller being non-empty.
  if (route == "test" && entry.userId.empty()) entry.userId = caller;
  return caller == entry.userId;
}

HttpResponse ABTestModule::Route(const HttpRequest& request, RecordedRequest& entry) {
  const std::string path = request.path;
  if (!path.starts_with(std::string(kBase) + "/")) return ErrorAnswer(404, 404, "unknown path");
  // Keeps the leading slash: "/v2/test/k1" leaves "/test/k1".
  const std::string rest = path.substr(std::string(kBase).size());
  const JsonBody parsed = ParseJsonBody(request.body, Json::object());
  if (parsed.tooDeep) return ErrorAnswer(400, 400, "the body nests too deep");
  const Json& body = parsed.value;
  // Read before the route is known, so that unknown paths are recorded with their user too.
  if (body.is_object()) entry.userId = TextOf(body, "userId");

  std::string route;
  std::string testKey;
  if (rest == "/register" && request.method == "POST") {
    route = "register";
  } else if (rest.starts_with("/test/")) {
    // For "/test/k1/notify-status" the tail is "k1/notify-status" and the key "k1". With no second
    // slash the key is the whole tail.
    const std::string tail = rest.substr(6);
    const std::size_t slash = tail.find('/');
    testKey = tail.substr(0, slash);
    if (slash == std::string::npos && request.method == "GET") {
      route = "test";
    } else if (slash != std::string::npos && tail.substr(slash) == "/notify-status" && request.method == "POST") {
      route = "notify-status";
    }
  }
  // A known path with the wrong method leaves the route empty and so ends here as well, as does
  // "/test/" with no key.
  if (route.empty() || (route != "register" && testKey.empty())) return ErrorAnswer(404, 404, "unknown path");
  entry.rpcId = route;
  // Comes before the raw answers, so a refused caller does not use up a scripted one.
  if (!CallerAllowed(request, route, entry)) return ErrorAnswer(401, 401, "the caller is not signed in as this user");
  if (const auto raw = m_rawAnswers.find(route); raw != m_rawAnswers.end()) {
    HttpResponse response;
    response.status = raw->second.second;
    response.body = raw->second.first;
    // One use only; the next call of this route gets a computed answer again.
    m_rawAnswers.erase(raw);
    return response;
  }
  if (!body.is_object()) return ErrorAnswer(400, 400, "the body is not a JSON object");

  if (route == "register") {
    // An offer's times that count from the registration are fixed now, on the services' clock.
    if (!m_offer) return ErrorAnswer(404, 404, "no test for this player");
    const Offer& offer = *m_offer;
    const auto status = m_testStatus.find(offer.testKey);
    Json answer{{"status", "ok"},
                {"testKey", offer.testKey},
                {"variantKey", offer.variantKey},
                {"testSlug", offer.testSlug},
                {"testStatus", status != m_testStatus.end() ? status->second : offer.testStatus},
                {"testInstanceStatus", offer.testInstanceStatus}};
    if (!offer.variantData.empty()) {
      const Json variant = Json::parse(offer.variantData, nullptr, false);
      if (!variant.is_discarded()) answer["variantData"] = WithRegistrationTimes(variant, WorldSeconds());
    }
    if (offer.testInstanceStatus == "ACCEPTED") {
      // A player has at most one accepted test; a later acceptance replaces it.
      m_accepted[entry.userId] = offer.testKey;
      SaveState();
    }
    return JsonAnswer(answer);
  }
  if (route == "notify-status") {
    const std::string status = TextOf(body, "testInstanceStatus");
    if (status != "ACCEPTED" && status != "REJECTED") return ErrorAnswer(400, 400, "unknown testInstanceStatus");
    // A rejection clears the acceptance only when it names the accepted test: a player who
    // accepted "a" and rejects "b" keeps "a".
    if (status == "ACCEPTED") {
      m_accepted[entry.userId] = testKey;
    } else if (m_accepted.contains(entry.userId) && m_accepted[entry.userId] == testKey) {
      m_accepted.erase(entry.userId);
    }
    SaveState();
    return JsonAnswer(Json{{"status", "ok"}, {"testKey", testKey}, {"testInstanceStatus", status}});
  }
  // route == "test"
  const auto status = m_testStatus.find(testKey);
  // The order is the status set for this test, then the offer's if it is the same test, then
  // "PUBLISHED".
  std::string testStatus = status != m_testStatus.end() ? status->second : std::string();
  if (testStatus.empty()) testStatus = m_offer && m_offer->testKey == testKey ? m_offer->testStatus : "PUBLISHED";
  return JsonAnswer(Json{{"status", "ok"}, {"testStatus", testStatus}});
}

}  // namespace loopback
