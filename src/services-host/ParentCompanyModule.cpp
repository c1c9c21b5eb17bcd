/*
 * Answers three kinds of JSON request over a LoopbackServer: mapping user ids to bxids, handing
 * out experiment variants, and storing a player's messaging contact. Handle checks path, method,
 * token and body in that order, lets a queued answer take the place of the real one, and otherwise
 * passes on to Map, Assignments or Contact. Handle runs on the server's thread while setters and
 * getters may be called from others, so the maps they share are used under m_mutex. Bxids and
 * contacts are written to the state file as they change and read back at construction; experiments
 * and attributes are not.
 */
#include "ParentCompanyModule.h"

#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <utility>

#include "JsonBody.h"
#include "JsonReplies.h"
#include "ProfanityFilterModule.h"
#include "platform/engine/JsonInteger.h"

namespace loopback {

namespace {

using Json = nlohmann::json;

// The status goes out twice, as the HTTP status and as errorCode in the body.
HttpResponse Refused(int status, const std::string& message) {
  return JsonAnswer(Json{{"errorCode", status}, {"errorMessage", message}}, status);
}

}  // namespace

// The empty path and null handler leave the server without WebSocket support, so an upgrade
// request reaches Handle like any other. The sample is loaded first, and a problem there skips the
// state, so m_problem keeps the first failure.
ParentCompanyModule::ParentCompanyModule(Options options)
    : m_options(std::move(options)),
      m_server([this](const HttpRequest& request) { return Handle(request); }, std::string(), nullptr) {
  LoadSample();
  if (m_problem.empty()) LoadState();
}

bool ParentCompanyModule::Start(const std::string& address, int port, std::string* error) {
  return m_server.Start(address, port, error);
}

void ParentCompanyModule::Stop() {
  m_server.Stop();
}

std::string ParentCompanyModule::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(Port());
}

// Replaces the whole entry under that id. Assignments reads variant, variables and gameWide from
// it, and answers an entry that is not an object as not found.
void ParentCompanyModule::SetExperiment(const std::string& id, nlohmann::json entry) {
  std::lock_guard lock(m_mutex);
  m_experiments[id] = std::move(entry);
}

// Answers queue per path and are used up first in, first out, one per request. For contacts the
// key must be kMessagingPrefix itself: Handle looks under the prefix, so an answer queued under a
// full contact path is not picked up.
void ParentCompanyModule::QueueAnswer(const std::string& path, HttpResponse answer) {
  std::lock_guard lock(m_mutex);
  m_script[path].push_back(std::move(answer));
}

std::string ParentCompanyModule::BxidOf(const std::string& userId) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_bxids.find(userId);
  return found == m_bxids.end() ? std::string() : found->second;
}

nlohmann::json ParentCompanyModule::ContactOf(const std::string& bxid) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_contacts.find(bxid);
  return found == m_contacts.end() ? Json() : found->second;
}

// Null both for a player who has not asked yet and for one whose latest assignments request
// carried no attributes.
nlohmann::json ParentCompanyModule::LastAttributesOf(const std::string& bxid) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_attributes.find(bxid);
  return found == m_attributes.end() ? Json() : found->second;
}

HttpResponse ParentCompanyModule::Handle(const HttpRequest& request) {
  RecordedRequest entry;
  entry.module = "parent";
  entry.method = request.method;
  entry.path = request.path;
  // Holds entry by reference, so whatever is filled in before the call is recorded, including what
  // Map, Assignments and Contact add: they run first, as its argument. Each return in Handle goes
  // through here, so refusals are recorded too.
  const auto finish = [this, &entry](HttpResponse response) {
    entry.status = response.status;
    m_record.Add(entry);
    return response;
  };

  const bool map = request.path == kMapPath;
  const bool assignments = request.path == kAssignmentsPath;
  const bool contact = request.path.starts_with(kMessagingPrefix);
  if (!map && !assignments && !contact) return finish(Refused(404, "unknown path"));
  if ((contact && request.method != "PUT") || (!contact && request.method != "POST"))
    return finish(Refused(405, contact ? "PUT only" : "POST only"));

  std::string player;
  if (!map) {
    const std::string authorization = request.Header("authorization");
    std::optional<std::string> signedFor;
    // The scheme is matched with its space, six characters: "token abc" gives "abc". The hash is
    // recorded before the token is checked, so a refused request still shows which token it
    // carried.
    if (authorization.starts_with("token ")) {
      entry.tokenHash = SecretHash(authorization.substr(6));
      signedFor = ProfanityFilterModule::PlayerOfToken(authorization.substr(6),
                                                       m_options.sharedSecret + "|" + m_options.seed, m_options.appId);
    }
    // A valid token is not enough: both headers must match as well. Map requests skip this block
    // and need no token.
    if (!signedFor || request.Header("app-id") != m_options.appId || request.Header("auth-type") != "user")
      return finish(Refused(401, "no valid token for this app"));
    player = *signedFor;
    entry.userId = player;
  }

  const JsonBody body = ParseJsonBody(request.body);
  if (body.tooDeep || !body.value.is_object()) return finish(Refused(400, "no JSON object body"));
  {
    // This lock must end before the calls below, since each of them takes m_mutex itself. A queued
    // answer is used only once token and body have passed, and then nothing is stored for the
    // request.
    std::lock_guard lock(m_mutex);
    const std::string scriptKey = contact ? std::string(kMessagingPrefix) : request.path;
    if (auto scripted = m_script.find(scriptKey); scripted != m_script.end() && !scripted->second.empty()) {
      HttpResponse answer = std::move(scripted->second.front());
      scripted->second.pop_front();
      return finish(std::move(answer));
    }
  }
  if (map) return finish(Map(body.value, entry));
  if (assignments) return finish(Assignments(body.value, player, entry));
  return finish(Contact(request.path, body.value, player, entry));
}

HttpResponse ParentCompanyModule::Map(const Json& body, RecordedRequest& entry) {
  // Stays empty when fromNetwork is missing or does not convert to an int, which is refused with
  // 400; a valid number for another network gets an empty object instead.
  const std::optional<int> network =
      body.contains("fromNetwork") ? platform::JsonIntegerOf<int>(body["fromNetwork"]) : std::nullopt;
  if (!body.contains("userIds") || !body["userIds"].is_array() || !network)
    return Refused(400, "no fromNetwork and userIds");
  if (*network != kGameNetwork) return JsonAnswer(Json::object());
  std::lock_guard lock(m_mutex);
  Json answer = Json::object();
  bool added = false;
  for (const Json& id : body["userIds"]) {
    if (!id.is_string() || id.get<std::string>().empty()) continue;
    const std::string userId = id.get<std::string>();
    auto found = m_bxids.find(userId);
    if (found == m_bxids.end()) {
      // The id is "bx" plus the first 22 hex digits of the hash, 24 characters in all. It depends
      // on app and user alone, so a user gets the same one again even if the state is lost; an id
      // already in the map wins over the derived one.
      found = m_bxids.emplace(userId, "bx" + Sha256Hex(m_options.appId + "|" + userId).substr(0, 22)).first;
      added = true;
    }
    answer[userId] = Json{{kBxidNetwork, found->second}};
    // With several ids in one request the record keeps the last one.
    entry.userId = userId;
  }
  // Saved while the lock is still held, and only when an id is new, so repeated lookups do not
  // rewrite the file.
  if (added) SaveState();
  return JsonAnswer(answer);
}

HttpResponse ParentCompanyModule::Assignments(const Json& body, const std::string& player, RecordedRequest& entry) {
  // The token's player must be named in both fields, so one player's token cannot fetch another's
  // assignments.
  if (TextAt(body, "playerId") != player || TextAt(body, "brellixId") != player)
    return Refused(401, "the token is not the player's");
  if (TextAt(body, "appId") != m_options.appId) return Refused(400, "another app");
  const bool gameWide = body.value("includeGamewideExperiments", false);
  std::lock_guard lock(m_mutex);
  // Replaces the player's previous attributes, with null if none were sent.
  m_attributes[player] = body.contains("attributes") ? body["attributes"] : Json();
  Json data = Json::array();
  std::string asked;
  std::map<std::string, bool> answered;
  if (body.contains("assignments") && body["assignments"].is_array()) {
    for (const Json& assignment : body["assignments"]) {
      const std::string id = TextAt(assignment, "experiment");
      // Looking up an id adds it as false, so the first time passes and repeats are skipped.
      // Asking for a, a, b gives two results and "a,b" in the record.
      if (id.empty() || answered[id]) continue;
      answered[id] = true;
      asked += (asked.empty() ? "" : ",") + id;
      const auto found = m_experiments.find(id);
      if (found == m_experiments.end() || !found->is_object()) {
        data.push_back(Json{{"experiment", id},
                            {"error", {{"code", "EXPERIMENT_NOT_FOUND"}, {"message", "no such experiment: " + id}}}});
        continue;
      }
      data.push_back(Json{{"experiment", id},
                          {"variant", found->value("variant", std::string())},
                          {"variables", found->contains("variables") ? Json((*found)["variables"]) : Json::object()}});
    }
  }
  if (gameWide) {
    for (const auto& [id, experiment] : m_experiments.items()) {
      // Experiments already answered by name are left out, so none appears twice.
      if (answered[id] || !experiment.is_object() || !experiment.value("gameWide", false)) continue;
      data.push_back(
          Json{{"experiment", id},
               {"variant", experiment.value("variant", std::string())},
               {"variables", experiment.contains("variables") ? Json(experiment["variables"]) : Json::object()}});
    }
  }
  entry.rpcPayload = std::string("experiments=") + asked + (gameWide ? " gamewide" : "");
  return JsonAnswer(Json{{"data", std::move(data)}});
}

HttpResponse ParentCompanyModule::Contact(const std::string& path, const Json& body, const std::string& player,
                                          RecordedRequest& entry) {
  // "/messaging/v1/app/{appId}/channel/pn/id/{bxid}"
  const std::string rest = path.substr(std::string(kMessagingPrefix).size());
  const std::string middle = "/channel/pn/id/";
  // After the prefix, "app1/channel/pn/id/bx9" splits into app id "app1" and bxid "bx9".
  const std::size_t at = rest.find(middle);
  if (at == std::string::npos) return Refused(404, "unknown path");
  const std::string appId = rest.substr(0, at);
  const std::string bxid = rest.substr(at + middle.size());
  if (appId != m_options.appId) return Refused(401, "another app");
  if (bxid != player) return Refused(401, "the token is not the player's");
  for (const char* field : {"client_id", "device_id", "locale", "platform", "product_id", "token"})
    if (TextAt(body, field).empty()) return Refused(400, std::string("no ") + field);
  // Device id and push token are kept only as hashes, so neither the state file nor ContactOf
  // gives out the plain values.
  Json contact{{"client_id", TextAt(body, "client_id")},   {"device_id", SecretHash(TextAt(body, "device_id"))},
               {"locale", TextAt(body, "locale")},         {"platform", TextAt(body, "platform")},
               {"product_id", TextAt(body, "product_id")}, {"token", SecretHash(TextAt(body, "token"))}};
  entry.rpcPayload = "platform=" + TextAt(body, "platform");
  std::lock_guard lock(m_mutex);
  m_contacts[bxid] = std::move(contact);
  SaveState();
  return JsonAnswer(Json{{"status", "ok"}});
}

void ParentCompanyModule::LoadSample() {
  if (m_options.sampleFile.empty()) return;
  std::ifstream in(m_options.sampleFile, std::ios::binary);
  // Parsing without exceptions turns bad JSON into a value that is not an object; a file that does
  // not open gives null. Both end in the same problem below.
  const nlohmann::ordered_json sample =
      in ? nlohmann::ordered_json::parse(in, nullptr, false) : nlohmann::ordered_json();
  if (!sample.is_object() || (sample.contains("experiments") && !sample["experiments"].is_object())) {
    m_problem = "the parent company's sample file " + m_options.sampleFile.string() + " does not read";
    return;
  }
  if (!sample.contains("experiments")) return;
  for (const auto& [id, experiment] : sample["experiments"].items()) {
    if (!experiment.is_object() || !experiment.contains("variant") || !experiment["variant"].is_string()) {
      m_problem = "the parent company's sample file " + m_options.sampleFile.string() + " /experiments/" + id +
                  " has no variant";
      return;
    }
  }
  // Taken over only after every entry has passed, so a bad sample leaves no partial set behind.
  m_experiments = sample["experiments"];
}

void ParentCompanyModule::LoadState() {
  if (m_options.stateFile.empty()) return;
  std::error_code ec;
  // No file yet is a normal first run, not a problem.
  if (!std::filesystem::exists(m_options.stateFile, ec)) return;
  std::ifstream in(m_options.stateFile, std::ios::binary);
  const Json state = Json::parse(in, nullptr, false);
  if (!state.is_object()) {
    m_problem = "the parent company's state file " + m_options.stateFile.string() + " does not read";
    return;
  }
  // Entries of the wrong type are skipped one by one and the rest are kept.
  if (state.contains("bxids") && state["bxids"].is_object())
    for (const auto& [user, bxid] : state["bxids"].items())
      if (bxid.is_string()) m_bxids[user] = bxid.get<std::string>();
  if (state.contains("contacts") && state["contacts"].is_object())
    for (const auto& [bxid, contact] : state["contacts"].items())
      if (contact.is_object()) m_contacts[bxid] = contact;
}

// Takes no lock itself: the caller must hold m_mutex, as Map and Contact do.
void ParentCompanyModule::SaveState() const {
  if (m_options.stateFile.empty()) return;
  // Written beside the real file and then renamed over it, so a reader finds the old state or the
  // new one, not a half-written file.
  const std::filesystem::path temp = m_options.stateFile.string() + ".tmp";
  {
    // The inner scope closes the stream, and so flushes it, before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << Json{{"bxids", m_bxids}, {"contacts", m_contacts}}.dump();
  }
  ::chmod(temp.c_str(), S_IRUSR | S_IWUSR);
  std::error_code ec;
  std::filesystem::rename(temp, m_options.stateFile, ec);
}

}  // namespace loopback
