/*
 * Keeps moderation states for users and groups, collects reports, and answers the calls that read
 * or acknowledge them. Handle checks the path, then the account token, then that the body's user
 * is the token's holder, and only after that takes the lock and touches stored data. States come
 * in through the setters or LoadScript, which turns JSON into states with StateOf; StateAnswer and
 * Inform turn them back into replies. The maps, the queued answers and the collected reports share
 * one mutex.
 */
#include "ReportModule.h"

#include <chrono>
#include <utility>

#include "JsonBody.h"
#include "ServerCrypto.h"
#include "JsonReplies.h"
#include "WorldClock.h"
#include "platform/engine/JsonInteger.h"

namespace loopback {
namespace {

using Json = nlohmann::json;

Json Nullable(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }

std::int64_t Now() { return WorldSeconds(); }

Json StateAnswer(const ReportModule::State& state) {
  return Json{{"responseTimestamp", Now()},
              {"status", "ok"},
              {"state", state.state},
              {"incidentTag", Nullable(state.incidentTag)},
              {"reasonId", Nullable(state.reasonId)},
              {"isInformed", state.informed},
              {"expireTimestamp", state.expireTimestamp ? Json(*state.expireTimestamp) : Json(nullptr)}};
}

// Only "state" is required. An optional field of the wrong type is passed over and keeps its
// default, so {"state": "WARNED", "isInformed": "yes"} gives a warned state that is not informed.
std::optional<ReportModule::State> StateOf(const Json& value) {
  if (!value.is_object() || !value.contains("state") || !value["state"].is_string()) return std::nullopt;
  ReportModule::State state;
  state.state = value["state"].get<std::string>();
  if (value.contains("incidentTag") && value["incidentTag"].is_string())
    state.incidentTag = value["incidentTag"].get<std::string>();
  if (value.contains("reasonId") && value["reasonId"].is_string()) state.reasonId = value["reasonId"].get<std::string>();
  if (value.contains("isInformed") && value["isInformed"].is_boolean()) state.informed = value["isInformed"].get<bool>();
  // An integer for which the conversion yields no value becomes 0, so the state still carries an
  // expiry instead of null.
  if (value.contains("expireTimestamp") && value["expireTimestamp"].is_number_integer())
    state.expireTimestamp = platform::JsonIntegerOf<std::int64_t>(value["expireTimestamp"]).value_or(0);
  return state;
}

// Marks the held state with the tag informed; a warning shown is over.
Json Inform(std::map<std::string, ReportModule::State>& states, const std::string& id, const std::string& tag) {
  // Works on the stored state through a reference, so the caller must hold the lock. An id without
  // a state gets a default CLEAR one here.
  ReportModule::State& state = states[id];
  // Copied before the change, because the reply carries both values. A held WARNED with the
  // matching tag answers previousState "WARNED" and newState "CLEAR".
  const std::string previous = state.state;
  // An unset tag equals no text, so a state without an incident is left alone. On a mismatch the
  // reply shows the same state twice. States other than WARNED are marked informed but keep their
  // name.
  if (state.incidentTag == tag) {
    state.informed = true;
    if (state.state == "WARNED") state.state = "CLEAR";
  }
  return Json{{"responseTimestamp", Now()},
              {"status", "ok"},
              {"incidentTag", tag},
              {"previousState", previous},
              {"newState", state.state},
              {"expireTimestamp", state.expireTimestamp ? Json(*state.expireTimestamp) : Json(nullptr)}};
}

}  // namespace

ReportModule::ReportModule(Options options)
    : m_options(std::move(options)),
      m_server([this](const HttpRequest& request) { return Handle(request); }, std::string(), nullptr) {}

bool ReportModule::Start(const std::string& address, int port, std::string* error) {
  return m_server.Start(address, port, error);
}

void ReportModule::Stop() { m_server.Stop(); }

std::string ReportModule::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(Port()); }

void ReportModule::SetUserState(const std::string& userId, State state) {
  std::lock_guard lock(m_mutex);
  m_users[userId] = std::move(state);
}

void ReportModule::SetGroupState(const std::string& groupId, State state) {
  std::lock_guard lock(m_mutex);
  m_groups[groupId] = std::move(state);
}

// Returns a copy, so the caller can use it after the lock is released. A user who was never set
// has none, but a "/user/get-state" call that reaches the stored states creates a CLEAR entry,
// which is then returned here.
std::optional<ReportModule::State> ReportModule::UserState(const std::string& userId) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_users.find(userId);
  if (found == m_users.end()) return std::nullopt;
  return found->second;
}

// The path must equal the request's path exactly, as it is the key Handle looks up. Answers for
// one path are served in the order they were queued.
void ReportModule::QueueAnswer(const std::string& path, HttpResponse answer) {
  std::lock_guard lock(m_mutex);
  m_script[path].push_back(std::move(answer));
}

std::vector<Json> ReportModule::Reports() const {
  std::lock_guard lock(m_mutex);
  return m_reports;
}

// Stores each state as soon as it is read, users before groups. If a later entry is malformed, the
// call returns false and the states already stored remain.
bool ReportModule::LoadScript(const Json& script, std::string& problem) {
  if (!script.is_object()) {
    problem = "the report script is not a JSON object";
    return false;
  }
  for (const char* kind : {"users", "groups"}) {
    if (!script.contains(kind)) continue;
    if (!script[kind].is_object()) {
      problem = std::string("the report script's \"") + kind + "\" is not an object";
      return false;
    }
    for (const auto& [id, value] : script[kind].items()) {
      const std::optional<State> state = StateOf(value);
      if (!state) {
        problem = std::string("the report script's ") + kind + "/" + id + " has no \"state\" text";
        return false;
      }
      // The setters take the mutex for each entry, so this method must not hold it while calling
      // them.
      if (std::string(kind) == "users")
        SetUserState(id, *state);
      else
        SetGroupState(id, *state);
    }
  }
  return true;
}

HttpResponse ReportModule::Handle(const HttpRequest& request) {
  RecordedRequest entry;
  entry.module = "reports";
  entry.method = request.method;
  entry.path = request.path;
  Json seen = Json::object();
  // Writes the record for every outcome. It does not lock m_mutex, which is why the branches below
  // can call it with the lock held.
  const auto finish = [this, &entry, &seen](HttpResponse response) {
    entry.status = response.status;
    entry.rpcPayload = seen.dump();
    m_record.Add(entry);
    return response;
  };

  static const char* const kPaths[] = {"/user/report",   "/group/report", "/message/report", "/user/get-state",
                                       "/group/get-state", "/user/informed", "/group/informed"};
  // The exact match against this list is what lets the later branches be loose, such as testing
  // just the end of the path or treating whatever remains as an informed call.
  bool known = false;
  for (const char* path : kPaths) known = known || request.path == path;
  if (!known || request.method != "POST") return finish(ErrorAnswer(404, 404, "no such call"));

  const std::string authorization = request.Header("authorization");
  const std::string token = BearerToken(request);
  // If the header is present but yields no bearer token, the whole header is hashed, so the record
  // still tells that something was sent.
  if (!authorization.empty()) entry.tokenHash = SecretHash(token.empty() ? authorization : token);
  // Without a verifier the holder stays empty, and the request ends in the 401 below.
  const std::optional<VerifiedToken> holder =
      !token.empty() && m_options.verifier ? m_options.verifier(token) : std::optional<VerifiedToken>();
  if (!holder) return finish(ErrorAnswer(401, 401, "no valid account token"));

  const JsonBody body = ParseJsonBody(request.body);
  const Json& value = body.value;
  // This is the id the body claims. It goes into the record even when the comparison with the
  // token's holder then refuses the request.
  entry.userId = TextAt(value, "userId");
  for (const char* field : {"reportedUserId", "reportedGroupId", "reportedMessageId", "reportingReasonId",
                            "groupId", "incidentTag", "language"})
    if (value.is_object() && value.contains(field)) seen[field] = value[field];
  // A body that is not an object or names no user is a 400, decided before the holder check, so a
  // missing id is not reported as a foreign token.
  if (!value.is_object() || entry.userId.empty()) return finish(ErrorAnswer(400, 400, "no user id"));
  if (entry.userId != holder->userId)
    return finish(ErrorAnswer(401, 401, "the account token is not this player's"));

  // Held to the end of the method, since the branches below read and change the states and the
  // reports. Calling the public setters from here would lock the same mutex twice.
  std::lock_guard lock(m_mutex);
  // Taken before any of the call's own work: a report answered from the queue is not added to
  // m_reports, and an informed call leaves its state unchanged.
  if (auto scripted = m_script.find(request.path); scripted != m_script.end() && !scripted->second.empty()) {
    HttpResponse answer = std::move(scripted->second.front());
    scripted->second.pop_front();
    return finish(std::move(answer));
  }
  const Json ok{{"responseTimestamp", Now()}, {"status", "ok"}};
  if (request.path.ends_with("/report")) {
    const char* idField = request.path == "/user/report"    ? "reportedUserId"
                          : request.path == "/group/report" ? "reportedGroupId"
                                                            : "reportedMessageId";
    if (TextAt(value, idField).empty() || TextAt(value, "reportingReasonId").empty())
      return finish(ErrorAnswer(400, 400, std::string("no ") + idField + " or reportingReasonId"));
    // Keeps the entire body for Reports(), while the request record holds just the fields picked
    // out above.
    m_reports.push_back(value);
    return finish(JsonAnswer(ok));
  }
  // Looking up an unknown id inserts a default state, which is how a user without one is answered
  // CLEAR. The group lookup below works the same way.
  if (request.path == "/user/get-state") return finish(JsonAnswer(StateAnswer(m_users[entry.userId])));
  if (request.path == "/group/get-state") {
    const std::string groupId = TextAt(value, "groupId");
    if (groupId.empty()) return finish(ErrorAnswer(400, 400, "no groupId"));
    return finish(JsonAnswer(StateAnswer(m_groups[groupId])));
  }
  const std::string tag = TextAt(value, "incidentTag");
  if (tag.empty()) return finish(ErrorAnswer(400, 400, "no incidentTag"));
  // Users are found by their own id, but a group call carries no group id, so the groups are
  // searched for the tag. If several carry it, the first in key order is informed and the rest
  // stay as they are.
  if (request.path == "/user/informed") return finish(JsonAnswer(Inform(m_users, entry.userId, tag)));
  // A den tag: the den whose state carries it.
  for (auto& [groupId, state] : m_groups)
    if (state.incidentTag == tag) return finish(JsonAnswer(Inform(m_groups, groupId, tag)));
  // No group holds the tag: the call still succeeds, reports CLEAR before and after, and changes
  // nothing.
  return finish(JsonAnswer(Json{{"responseTimestamp", Now()},
                                {"status", "ok"},
                                {"incidentTag", tag},
                                {"previousState", "CLEAR"},
                                {"newState", "CLEAR"},
                                {"expireTimestamp", nullptr}}));
}

}  // namespace loopback
