/*
 * Answers a compliance service's signed POSTs and keeps the players' consent choices. Handle
 * strips the version prefix, rejects unknown paths, other methods and non-object bodies, then
 * hands over to Answer, which checks the request's signature, takes a queued script if there is
 * one, updates the player's entry and builds the reply. The constructor loads the state before
 * Start, so Load takes no lock; later m_mutex guards the players, the scripts and the legal
 * version. Save relies on its caller holding that lock.
 */
#include "ComplianceModule.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <array>
#include <fstream>
#include <set>
#include <utility>

#include "JsonBody.h"
#include "ServerCrypto.h"
#include "JsonReplies.h"
#include "WorldClock.h"
#include "platform/engine/JsonInteger.h"

namespace loopback {

namespace {

using Json = nlohmann::json;

constexpr const char* kModule = "compliance";
constexpr const char* kVersionPrefix = "/v2";

// The moment as ISO 8601 UTC ("2027-01-01T02:10:00Z").
std::string IsoTime(std::int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// The paths answered with the player's userdata.
const std::set<std::string>& UserDataPaths() {
  static const std::set<std::string> paths = {"/accept",
                                              "/consent/accept",
                                              "/consent/deny",
                                              "/ccpa/accept",
                                              "/ccpa/deny",
                                              "/ccpa/adjust/delete",
                                              "/personal-data/show",
                                              "/personal-data/verify-email",
                                              "/personal-data/delete",
                                              "/get-user-data"};
  return paths;
}

// A path added here also needs a branch in Answer: without one it falls through to the userdata
// section and is answered and saved as if it were a player's choice.
bool Known(const std::string& path) {
  return UserDataPaths().contains(path) || path == "/get-text" || path == "/get-language-content" ||
         path == "/legal/amended";
}

// The legal texts this server hands out, by key.
const std::map<std::string, std::string>& Texts() {
  static const std::map<std::string, std::string> texts = {
      {"TermsOfService", "The terms of service."},
      {"PrivacyPolicy", "The privacy policy."},
  };
  return texts;
}

}  // namespace

ComplianceModule::ScriptedAnswer ComplianceModule::ScriptedAnswer::WithError(int status, std::int32_t code,
                                                                             std::string message) {
  ScriptedAnswer answer;
  answer.status = status;
  answer.code = code;
  answer.message = std::move(message);
  return answer;
}

// Just the signature is spoiled: Answer still records the player's choice, then signs the reply
// with a different secret.
ComplianceModule::ScriptedAnswer ComplianceModule::ScriptedAnswer::WrongHeader() {
  ScriptedAnswer answer;
  answer.kind = Kind::WrongHeader;
  return answer;
}

ComplianceModule::ScriptedAnswer ComplianceModule::ScriptedAnswer::Delayed(std::chrono::milliseconds by) {
  ScriptedAnswer answer;
  answer.kind = Kind::Delay;
  answer.delay = by;
  return answer;
}

ComplianceModule::ComplianceModule(Options options)
    : m_options(std::move(options)),
      m_server([this](const HttpRequest& request) { return Handle(request); }, std::string(), nullptr) {
  Load();
}

bool ComplianceModule::Start(const std::string& address, int port, std::string* error) {
  return m_server.Start(address, port, error);
}

void ComplianceModule::Stop() {
  m_server.Stop();
}

std::string ComplianceModule::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(Port());
}

void ComplianceModule::SetLegalVersion(std::string version) {
  std::lock_guard lock(m_mutex);
  m_options.legalVersion = std::move(version);
}

// Answers come out in the order queued. The key has no "/v2", since Handle strips it before the
// lookup. A request refused for its path, method, body or signature does not reach the queue and
// leaves it intact.
void ComplianceModule::QueueAnswer(const std::string& path, ScriptedAnswer answer) {
  std::lock_guard lock(m_mutex);
  m_script[path].push_back(std::move(answer));
}

std::optional<Json> ComplianceModule::PlayerState(const std::string& userId) const {
  std::lock_guard lock(m_mutex);
  // This test must come first, since the const operator[] of nlohmann::json is undefined for a
  // missing key. The value returned is a copy, so it stays usable after the lock is released.
  if (!m_players.contains(userId)) return std::nullopt;
  return m_players[userId];
}

std::string ComplianceModule::Signature(const std::string& text) {
  // Encodes the 32 hex characters of the digest, not its 16 raw bytes; a client must do the same
  // for the headers to match.
  return Base64(Md5Hex(text));
}

HttpResponse ComplianceModule::Handle(const HttpRequest& request) {
  RecordedRequest entry;
  entry.module = kModule;
  entry.method = request.method;
  std::string path = request.path;
  if (path.rfind(kVersionPrefix, 0) == 0) path = path.substr(std::string_view(kVersionPrefix).size());
  entry.path = path;
  HttpResponse response;
  if (!Known(path)) {
    response = ErrorAnswer(404, 404, "unknown path");
  } else if (request.method != "POST") {
    response = ErrorAnswer(405, 405, "POST only");
  } else {
    const JsonBody body = ParseJsonBody(request.body);
    response = body.tooDeep || !body.value.is_object() ? ErrorAnswer(400, 400, "no JSON object body")
                                                       : Answer(path, body.value, entry);
  }
  // Answer fills entry through a reference, so the record is added after it has returned.
  entry.status = response.drop ? 0 : response.status;
  m_record.Add(std::move(entry));
  return response;
}

HttpResponse ComplianceModule::Answer(const std::string& path, const Json& body, RecordedRequest& entry) {
  entry.userId = TextAt(body, "userId");
  const std::string language = TextAt(body, "language");
  if (entry.userId.empty() || language.empty()) return ErrorAnswer(400, 400, "no userId or language");
  // The pieces run in order of field name, each followed by a dash, with the secret last. App "7",
  // version "1.0", language "en", platform "ios", timestamp 1700000000, SDK "3" and user "u1" give
  // "7-1.0-en-ios-1700000000-3-u1-" plus the secret. A timestamp that is absent or not an integer
  // leaves an empty piece but keeps its dash.
  std::string requestSignature;
  for (const char* key : {"appId", "appVersion", "language", "platform"}) requestSignature += TextAt(body, key) + "-";
  const auto timestamp = body.find("requestTimestamp");
  const std::optional<std::int64_t> stamp =
      timestamp != body.end() ? platform::JsonIntegerOf<std::int64_t>(*timestamp) : std::nullopt;
  requestSignature += (stamp ? std::to_string(*stamp) : std::string()) + "-";
  for (const char* key : {"sdkVersion", "userId"}) requestSignature += TextAt(body, key) + "-";
  if (TextAt(body, "header") != Signature(requestSignature + m_options.sharedSecret))
    return ErrorAnswer(401, 401, "the request's header does not sign it");

  // Held until the method returns, as the rest uses the scripts, the legal version and the players
  // and may call Save. Calling a public method that locks, such as PlayerState, from here on would
  // deadlock.
  std::lock_guard lock(m_mutex);
  std::optional<ScriptedAnswer> scripted;
  if (auto queue = m_script.find(path); queue != m_script.end() && !queue->second.empty()) {
    scripted = std::move(queue->second.front());
    queue->second.pop_front();
  }
  // A scripted error returns before the player's entry is touched, so no choice is recorded,
  // unlike with the other two kinds.
  if (scripted && scripted->kind == ScriptedAnswer::Kind::Error)
    return ErrorAnswer(scripted->status, scripted->code, scripted->message);
  const std::string secret = scripted && scripted->kind == ScriptedAnswer::Kind::WrongHeader
                                 ? "not-" + m_options.sharedSecret
                                 : m_options.sharedSecret;
  const auto finish = [&](Json answer, const std::string& signedText) {
    const std::string header = Signature(signedText + secret);
    answer["header"] = header;
    entry.rpcPayload = "signed responseTimestamp=" +
                       std::to_string(platform::JsonIntegerOf<std::int64_t>(answer["responseTimestamp"]).value_or(0)) +
                       " header=" + header;
    HttpResponse response = JsonAnswer(answer);
    if (scripted && scripted->kind == ScriptedAnswer::Kind::Delay) response.delay = scripted->delay;
    return response;
  };
  // Read once, so the timestamp in the reply and the one in the signed text agree even if the
  // clock moves on meanwhile.
  const std::int64_t now = WorldSeconds();

  if (path == "/legal/amended") {
    // The signed text holds no timestamp, so the header stays the same until SetLegalVersion
    // changes the version.
    return finish(Json{{"responseTimestamp", now}, {"status", "ok"}, {"version", m_options.legalVersion}},
                  m_options.legalVersion + "-");
  }
  if (path == "/get-text") {
    const std::string key = TextAt(body, "textKey");
    const auto text = Texts().find(key);
    if (text == Texts().end()) return ErrorAnswer(404, 404, "unknown text key");
    return finish(Json{{"responseTimestamp", now},
                       {"status", "ok"},
                       {"language", language},
                       {"textKey", key},
                       {"textValue", text->second}},
                  language + "-" + key + "-" + text->second + "-" + std::to_string(now) + "-");
  }
  if (path == "/get-language-content") {
    // This reply carries no header, so it bypasses finish, and a scripted WrongHeader or Delay
    // leaves no mark on it.
    HttpResponse response = JsonAnswer(
        Json{{"responseTimestamp", now}, {"status", "ok"}, {"language", language}, {"languageText", Texts()}});
    entry.rpcPayload = "unsigned responseTimestamp=" + std::to_string(now);
    return response;
  }

  // The player's choices.
  Json& player = m_players[entry.userId];
  // A new player's entry starts as null, and a loaded one may have another type; on a number or a
  // string the assignments below would throw.
  if (!player.is_object()) player = Json::object();
  if (path == "/accept") {
    player["tosAccepted"] = true;
    player["policyAcceptedTime"] = IsoTime(now);
  }
  if (path == "/consent/accept") player["gdprConsent"] = true;
  // Denial stores false, while an absent key means the player has made no choice yet.
  if (path == "/consent/deny") player["gdprConsent"] = false;
  if (path == "/ccpa/accept") player["ccpaConsent"] = true;
  if (path == "/ccpa/deny" || path == "/ccpa/adjust/delete") player["ccpaConsent"] = false;
  if (path == "/ccpa/adjust/delete") player["attributionDeleteRequested"] = true;
  if (path == "/personal-data/show") player["personalDataShowRequested"] = true;
  // What is stored is whether a code was given, not the code itself; an empty one sets the flag
  // back to false.
  if (path == "/personal-data/verify-email") player["emailVerified"] = !TextAt(body, "emailVerificationCode").empty();
  if (path == "/personal-data/delete") player["personalDataDeleteRequested"] = true;
  if (path != "/get-user-data") Save();

  // Works on a copy, so the request's fields go into the reply without entering the saved choices.
  Json userdata = player;
  for (const char* key : {"appId", "appVersion", "language", "platform", "sdkVersion", "userId"})
    userdata[key] = TextAt(body, key);
  std::string signedText;
  for (const char* key : {"appId", "appVersion", "language", "platform"}) signedText += TextAt(body, key) + "-";
  signedText += std::to_string(now) + "-";
  for (const char* key : {"sdkVersion", "userId"}) signedText += TextAt(body, key) + "-";
  return finish(Json{{"responseTimestamp", now}, {"status", "ok"}, {"userdata", userdata}}, signedText);
}

void ComplianceModule::Load() {
  if (m_options.stateFile.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(m_options.stateFile, ec)) return;
  std::ifstream in(m_options.stateFile, std::ios::binary);
  const Json state = Json::parse(in, nullptr, false);
  if (!state.is_object() || !state.contains("players") || !state["players"].is_object()) {
    // Broken JSON also ends here, because parse is told not to throw and returns a discarded
    // value. m_players then stays an empty object.
    m_problem = "the compliance state file " + m_options.stateFile.string() + " does not read";
    return;
  }
  m_players = state["players"];
}

void ComplianceModule::Save() const {
  if (m_options.stateFile.empty()) return;
  // The text goes to a temporary name, is limited to owner read and write, and is then renamed, so
  // the permissions are set before the file takes its real name and a reader does not meet a write
  // in progress.
  const std::filesystem::path temp = m_options.stateFile.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << Json{{"players", m_players}}.dump();
  }
  ::chmod(temp.c_str(), S_IRUSR | S_IWUSR);
  std::error_code ec;
  std::filesystem::rename(temp, m_options.stateFile, ec);
}

}  // namespace loopback
