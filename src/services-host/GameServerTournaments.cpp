// The tournaments of the loopback game server: the competition functions, the record calls and the
// end notices (see GameServerModule.h).

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <nlohmann/json.hpp>

#include "GameServerModule.h"
#include "GameServerReplies.h"
#include "JsonBody.h"
#include "platform/engine/JsonInteger.h"

namespace loopback {
namespace {

using game_server::NowSeconds;
using game_server::Refusal;
using game_server::Rfc3339;

using Json = nlohmann::json;

// Envelope status codes of the competition functions.
constexpr int kSuccess = 1;
constexpr int kPermissionDenied = -996;
constexpr int kInvalidParameter = -1003;
constexpr int kLeaderboardNotFound = -1040;

constexpr int kDenCompetition = 3;
constexpr int kDenChestEvent = 5;
constexpr int kCompetitionEnd = 1002;
constexpr int kDenChestEnd = 1004;
constexpr int kCompetitionScore = 1001;
constexpr int kCompetitionJoin = 1003;
constexpr int kDenChestScore = 1005;
// Counted in bytes of the metadata text and checked before that text is parsed.
constexpr std::size_t kMaxMetadata = 4096;

HttpResponse Ok(const Json& body) { return HttpResponse{200, body.dump()}; }

GameServerModule::RpcReply Status(int code) { return GameServerModule::Reply(Json{{"status_code", code}}.dump()); }

// The payload is nested as a JSON value, so a string stays a plain string: {"status_code": 1,
// "payload": "ev1-pvpg-307"}.
GameServerModule::RpcReply StatusWith(int code, const Json& payload) {
  return GameServerModule::Reply(Json{{"status_code", code}, {"payload", payload}}.dump());
}

// A missing field and one that is not a string both read as empty text, so callers need to test
// only for empty.
std::string Text(const Json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Takes a number or a string holding one, since scores may arrive as text. The whole string must
// be used up: "12" gives 12, while "12x", "" and a value too large for the type give nothing.
std::optional<std::int64_t> Integer(const Json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end()) return std::nullopt;
  if (it->is_string()) {
    try {
      std::size_t used = 0;
      const std::string text = it->get<std::string>();
      const long long value = std::stoll(text, &used);
      if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
  }
  return platform::JsonIntegerOf<std::int64_t>(*it);
}

// Gives a null value for text that does not parse to an object, so the callers' is_object() test
// covers both damaged JSON and arrays or plain values.
Json ParseObject(const std::string& text) {
  const Json parsed = ParseJsonBody(text).value;
  return parsed.is_object() ? parsed : Json();
}

// Types 4 to 6 rank the lowest score first; the others rank the highest first. In the record
// write, 4, 5 and 6 combine scores as 1, 2 and 3 do, except that 6 keeps the minimum where 3 keeps
// the maximum.
bool Ascending(std::int32_t type) { return type >= 4 && type <= 6; }

}  // namespace

// Both registrations share one method; the flag only adds the demand that the payload's "et" is
// the den chest type.
void GameServerModule::InstallTournamentFunctions() {
  SetRpc("comp_reg2", [this](const RpcCall& call) { return RegisterForTournament(call, false); });
  SetRpc("den_chest_reg", [this](const RpcCall& call) { return RegisterForTournament(call, true); });
  SetRpc("comp_list2", [this](const RpcCall& call) { return ListCompetitionRecords(call); });
}

// Creates the tournament on its first registration and adds the caller's den to it. The reply's
// payload is the tournament id, which the record and list calls then look up.
GameServerModule::RpcReply GameServerModule::RegisterForTournament(const RpcCall& call, bool denChest) {
  const Json payload = ParseObject(call.payload);
  if (!payload.is_object()) return Status(kInvalidParameter);
  const std::string eventId = Text(payload, "eid");
  const std::string denId = Text(payload, "gid");
  // An absent or unreadable number becomes 0 here. That fails the check for "pt", is a valid "st",
  // and means an ordinary competition for "et".
  const std::int64_t type = Integer(payload, "pt").value_or(0);
  const std::int64_t scoreType = Integer(payload, "st").value_or(0);
  const std::int64_t eventType = Integer(payload, "et").value_or(0);
  // Keeping "st" within 0 to 99 matters for the id built below: added to 100 times the type, it
  // cannot run into another type's numbers.
  if (eventId.empty() || eventId.size() > 100 || type != kDenCompetition || scoreType < 0 || scoreType > 99 ||
      (denChest && eventType != kDenChestEvent))
    return Status(kInvalidParameter);
  std::vector<std::pair<std::string, PushedNotification>> notices;
  RpcReply reply;
  {
    std::lock_guard lock(m_mutex);
    // Due tournaments are ended before the lookup, so one whose end time has just passed is
    // already marked as ended when the check below reads it.
    notices = EndDueTournaments();
    // Only the caller's own den is registered.
    const Den* den = DenOfUser(call.userId);
    if (!den || den->id != denId) return Status(kPermissionDenied);
    // With "eid" "ev1", "st" 7 and "pt" 3 this gives "ev1-pvpg-307". Dens that send the same event
    // and score type therefore meet in the same tournament.
    const std::string id = eventId + "-pvpg-" + std::to_string(scoreType + 100 * type);
    Tournament& tournament = m_tournaments[id];
    // The lookup above inserts an empty entry when there is none, and an empty id marks it as new.
    // Only the first registration sets the type, start and end; a later den's "lt", "est" and
    // "eet" are not read.
    if (tournament.id.empty()) {
      tournament.id = id;
      tournament.eventId = eventId;
      const std::int64_t leaderboardType = Integer(payload, "lt").value_or(1);
      // A leaderboard type outside 1 to 6 falls back to 1, which adds up scores and ranks the
      // highest first.
      tournament.leaderboardType = leaderboardType >= 1 && leaderboardType <= 6 ? static_cast<std::int32_t>(leaderboardType) : 1;
      tournament.eventType = static_cast<std::int32_t>(eventType);
      tournament.startSeconds = Integer(payload, "est").value_or(0);
      tournament.endSeconds = Integer(payload, "eet").value_or(0);
    }
    if (tournament.ended) return Status(kPermissionDenied);
    // A set, so registering the same den again changes nothing and still answers success with the
    // id.
    tournament.dens.insert(denId);
    Save();
    reply = StatusWith(kSuccess, id);
  }
  // Sent after the block above has released the lock, as the notices go out to sockets.
  SendAll(std::move(notices));
  return reply;
}

// Collects pointers into the tournament's record map rather than copies. They hold only while the
// caller keeps the lock and erases none of those records, so they must not be kept past it.
std::vector<const GameServerModule::TournamentRecord*> GameServerModule::RankedDenRecords(const Tournament& tournament,
                                                                                         const std::string& denId) const {
  std::vector<const TournamentRecord*> records;
  for (const auto& [owner, record] : tournament.records)
    if (record.denId == denId) records.push_back(&record);
  const bool ascending = Ascending(tournament.leaderboardType);
  // Equal scores go to the record updated first, and the subscore takes no part. Records also
  // equal in update second keep the map's owner id order, because the sort is stable; the same
  // data thus gives the same ranks each time.
  std::stable_sort(records.begin(), records.end(), [ascending](const TournamentRecord* a, const TournamentRecord* b) {
    if (a->score != b->score) return ascending ? a->score < b->score : a->score > b->score;
    return a->updateSeconds < b->updateSeconds;
  });
  return records;
}

// Scores and rank are written as strings, while "num_score" stays a number. The metadata is
// embedded as text, not as a nested object, and "expiry_time" is empty for a tournament with no
// end of its own. The caller supplies the rank, since it depends on the den's other records.
std::string GameServerModule::TournamentRecordJson(const Tournament& tournament, const TournamentRecord& record,
                                                   std::int32_t rank) const {
  return Json{{"leaderboard_id", tournament.id},
              {"owner_id", record.ownerId},
              {"username", record.username},
              {"score", std::to_string(record.score)},
              {"subscore", std::to_string(record.subscore)},
              {"num_score", record.numScore},
              {"max_num_score", 1000000},
              {"metadata", record.metadata},
              {"create_time", Rfc3339(record.createSeconds)},
              {"update_time", Rfc3339(record.updateSeconds)},
              {"expiry_time", tournament.endSeconds > 0 ? Rfc3339(tournament.endSeconds) : std::string()},
              {"rank", std::to_string(rank)}}
      .dump();
}

// Answers for the caller's present den, so someone who has moved to another den sees that den's
// records, or a refusal if it is not registered.
GameServerModule::RpcReply GameServerModule::ListCompetitionRecords(const RpcCall& call) {
  const Json payload = ParseObject(call.payload);
  const std::string id = payload.is_object() ? Text(payload, "id") : std::string();
  if (id.empty()) return Status(kInvalidParameter);
  std::vector<std::pair<std::string, PushedNotification>> notices;
  RpcReply reply;
  {
    std::lock_guard lock(m_mutex);
    // Listing also ends due tournaments; the records of an ended one can still be listed.
    notices = EndDueTournaments();
    const auto it = m_tournaments.find(id);
    if (it == m_tournaments.end()) {
      reply = Status(kLeaderboardNotFound);
    } else {
      // Only the caller's own den's records are listed.
      const Den* den = DenOfUser(call.userId);
      if (!den || !it->second.dens.contains(den->id)) {
        reply = Status(kPermissionDenied);
      } else {
        Json records = Json::array();
        std::int32_t rank = 1;
        // Each record's text is parsed again so that it sits in the array as an object instead of
        // a quoted string.
        for (const TournamentRecord* record : RankedDenRecords(it->second, den->id))
          records.push_back(Json::parse(TournamentRecordJson(it->second, *record, rank++)));
        const Json list{{"records", records}, {"owner_records", Json::array()}};
        // The list is serialised a second time: the payload's "list" holds JSON text, which the
        // client has to parse on its own.
        reply = StatusWith(kSuccess, Json{{"list", list.dump()}});
      }
    }
  }
  SendAll(std::move(notices));
  return reply;
}

// Must be called with the module's lock held: it reads and changes the maps directly and leaves
// its notices in m_pendingPushes instead of sending them.
HttpResponse GameServerModule::Tournaments(const HttpRequest& request, const std::string& callerId) {
  std::vector<std::pair<std::string, PushedNotification>> notices = EndDueTournaments();
  // The prefix with its closing slash is 15 characters long, so both "/v2/tournament" and
  // "/v2/tournament/" leave nothing and mean the list of tournaments.
  const std::string rest = request.path.size() > 15 ? request.path.substr(15) : std::string();  // after "/v2/tournament/"
  HttpResponse response;
  if (rest.empty()) {
    if (request.method != "GET") return Refusal(404, 5, "Not found");
    Json list = Json::array();
    for (const auto& [id, tournament] : m_tournaments) {
      list.push_back({{"id", id},
                      {"title", tournament.eventId},
                      {"category", 1},
                      {"sort_order", Ascending(tournament.leaderboardType) ? 0 : 1},
                      {"size", static_cast<std::int64_t>(tournament.records.size())},
                      {"can_enter", !tournament.ended},
                      {"end_active", tournament.endSeconds},
                      {"start_active", tournament.startSeconds}});
    }
    response = Ok(Json{{"tournaments", list}});
  } else {
    const std::size_t slash = rest.find('/');
    // Without a slash the position is npos and substr takes the whole rest, so the id comes out
    // the same with or without an owner part.
    const std::string id = rest.substr(0, slash);
    const auto it = m_tournaments.find(id);
    if (it == m_tournaments.end()) return Refusal(404, 5, "Tournament not found");
    Tournament& tournament = it->second;
    Den* den = DenOfUser(callerId);
    // Applies to reads as well as writes: membership in a registered den is what opens a
    // tournament to the caller.
    if (!den || !tournament.dens.contains(den->id)) return Refusal(403, 7, "The caller's den is not registered");
    // A path with anything after the id does not accept writes; a POST there falls through to the
    // 404 at the end.
    if (request.method == "POST" && slash == std::string::npos) {
      if (tournament.ended) return Refusal(400, 9, "Tournament has ended");
      const Json body = ParseObject(request.body);
      if (!body.is_object()) return Refusal(400, 3, "Invalid body");
      const std::optional<std::int64_t> score = Integer(body, "score");
      const std::optional<std::int64_t> subscore = Integer(body, "subscore");
      // Left out, the metadata becomes "{}", which parses but names no den, so the den check below
      // refuses it unless the den's id is empty. Present but not a string, it reads as empty text
      // and is refused as invalid.
      const std::string metadata = body.contains("metadata") ? Text(body, "metadata") : std::string("{}");
      const Json meta = metadata.size() <= kMaxMetadata ? ParseObject(metadata) : Json();
      if (!score || !meta.is_object()) return Refusal(400, 3, "Invalid record");
      // A record counts for the den it names, which must be the caller's.
      if (Text(meta, "gid") != den->id) return Refusal(400, 3, "The record names another den");
      // This inserts an empty record for a first write. An empty owner id marks it as fresh until
      // the fields are filled in below, so a refusal in between has to remove it again.
      TournamentRecord& record = tournament.records[callerId];
      const bool fresh = record.ownerId.empty();
      // The new score is worked out aside from the record, so a refused write leaves an existing
      // record as it was.
      std::int64_t next = record.score;
      switch (tournament.leaderboardType) {
        case 1:
        case 4:
          next = record.score + *score;
          break;
        case 2:
        case 5:
          next = *score;
          break;
        case 3:
          // The first write must not be compared with the empty record's 0. For type 6 a minimum
          // with 0 would pin every positive score to 0; for example a first 50 is kept as 50, and
          // a later 40 replaces it.
          next = fresh ? *score : std::max(record.score, *score);
          break;
        case 6:
          next = fresh ? *score : std::min(record.score, *score);
          break;
        default:
          break;
      }
      // Measures how far the kept score moves, not how large the sent one is. For type 2, going
      // from 150000 to 120000 is a move of 30000 and passes; a fresh record moves from 0, so a
      // first score of 100000 passes and 100001 does not.
      const std::int64_t delta = next > record.score ? next - record.score : record.score - next;
      if (*score < 0 || delta > kMaxRecordDelta) {
        // Without this a refused first write would leave an ownerless record behind, which would
        // count in the tournament's size.
        if (fresh) tournament.records.erase(callerId);
        return Refusal(400, 3, "The score moves by more than one write allows");
      }
      const std::int64_t now = NowSeconds();
      // The den's chat hears of the write: a den chest's score, a member's first record of the event
      // (joining it), or a later score.
      const std::int32_t noticeCode =
          tournament.eventType == kDenChestEvent ? kDenChestScore : (fresh ? kCompetitionJoin : kCompetitionScore);
      // Written before the record is updated, because "s" is the change against the old score and
      // "t" the new total. With type 1, a stored 200 and a sent 50 give "s" 50 and "t" 250; with
      // type 3 the same write gives "s" 0 and "t" 200.
      WriteDenChannel(*den, noticeCode, {},
                      Json{{"e", tournament.eventId}, {"o", callerId}, {"s", next - record.score}, {"t", next}}.dump());
      if (fresh) {
        record.ownerId = callerId;
        record.createSeconds = now;
        // The username is copied in once, at the first write, and later writes do not refresh it.
        if (const Account* account = FindAccount(callerId)) record.username = account->username;
      }
      // Set on every write, so after a change of den the next accepted write moves the record,
      // with its accumulated score, into the new den's ranking.
      record.denId = den->id;
      record.score = next;
      record.subscore = subscore.value_or(0);
      record.numScore += 1;
      // The latest write's metadata and subscore replace the old ones even when the score itself
      // stays, as with a lower score under type 3.
      record.metadata = metadata;
      record.updateSeconds = now;
      Save();
      // The rank is counted after the update, over the den's records only. Comparing addresses
      // works because the ranking points at the same map entries as this reference.
      std::int32_t rank = 1;
      for (const TournamentRecord* ranked : RankedDenRecords(tournament, den->id)) {
        if (ranked == &record) break;
        ++rank;
      }
      response = HttpResponse{200, TournamentRecordJson(tournament, record, rank)};
    } else if (request.method == "GET") {
      Json records = Json::array();
      std::int32_t rank = 1;
      for (const TournamentRecord* record : RankedDenRecords(tournament, den->id))
        records.push_back(Json::parse(TournamentRecordJson(tournament, *record, rank++)));
      response = Ok(Json{{"records", records}, {"owner_records", Json::array()}});
    } else {
      return Refusal(404, 5, "Not found");
    }
  }
  // The module's lock is held by the route; the pushes wait for the sockets outside it.
  for (auto& [user, notice] : notices) m_pendingPushes.emplace_back(user, std::move(notice));
  return response;
}

// Marks each due tournament as ended and builds its members' notices, but sends none, because the
// caller still holds the lock. The flag makes this happen once per tournament; whoever calls it
// must pass the notices on after unlocking.
std::vector<std::pair<std::string, GameServerModule::PushedNotification>> GameServerModule::EndDueTournaments(
    const std::string& endNow) {
  std::vector<std::pair<std::string, PushedNotification>> notices;
  const std::int64_t now = NowSeconds();
  bool changed = false;
  for (auto& [id, tournament] : m_tournaments) {
    if (tournament.ended) continue;
    // An end time equal to now counts as passed: with now at 1000, an end of 1000 is due and 1001
    // waits. An end of 0 is never due by time and needs its id passed as endNow.
    if (id != endNow && (tournament.endSeconds <= 0 || tournament.endSeconds > now)) continue;
    tournament.ended = true;
    changed = true;
    for (const std::string& denId : tournament.dens) {
      const Den* den = FindDen(denId);
      // A den deleted since it registered is skipped; the other dens still get their results.
      if (!den) continue;
      const std::vector<const TournamentRecord*> ranked = RankedDenRecords(tournament, denId);
      // Built once per den, as every member of a den chest gets the same list.
      Json denResults = Json::array();
      std::int32_t rank = 1;
      for (const TournamentRecord* record : ranked) {
        denResults.push_back({{"rank", rank++},
                              {"score", record->score},
                              {"owner_id", record->ownerId},
                              {"leaderboard_id", tournament.id}});
      }
      // Goes by the den's members at the end, not by the records: someone who never scored is
      // notified too, and someone who has left is not.
      for (const auto& [member, state] : den->members) {
        PushedNotification notice;
        notice.subject = tournament.eventType == kDenChestEvent ? "Den chest ended" : "Competition ended";
        notice.persistent = true;
        if (tournament.eventType == kDenChestEvent) {
          notice.code = kDenChestEnd;
          notice.content = Json{{"r", denResults}, {"d", denId}}.dump();
        } else {
          std::int64_t score = 0;
          std::int64_t subscore = 0;
          // A member without a record in this den keeps rank 0 and score 0; real ranks start at 1.
          std::int32_t memberRank = 0;
          for (std::size_t i = 0; i < ranked.size(); ++i) {
            if (ranked[i]->ownerId != member) continue;
            score = ranked[i]->score;
            subscore = ranked[i]->subscore;
            memberRank = static_cast<std::int32_t>(i + 1);
          }
          notice.code = kCompetitionEnd;
          notice.content = Json{{"r",
                                 {{"id", tournament.eventId},
                                  {"s", score},
                                  {"b", subscore},
                                  {"r", memberRank},
                                  {"sr", Json::array()},
                                  {"rr", Json::array()}}}}
                               .dump();
        }
        notices.emplace_back(member, std::move(notice));
      }
    }
  }
  // One save covers all tournaments ended in this pass, and nothing is written when none was due.
  if (changed) Save();
  return notices;
}

// Call it without the module's lock. Each notice is moved into Notify, which stores it if
// persistent and pushes it to the user's open sockets.
void GameServerModule::SendAll(std::vector<std::pair<std::string, PushedNotification>> notices) {
  for (auto& [user, notice] : notices) Notify(user, std::move(notice));
}

bool GameServerModule::EndTournament(const std::string& tournamentId) {
  std::vector<std::pair<std::string, PushedNotification>> notices;
  {
    std::lock_guard lock(m_mutex);
    const auto it = m_tournaments.find(tournamentId);
    // Checked first so that a second call returns false instead of reporting an end that sent
    // nothing.
    if (it == m_tournaments.end() || it->second.ended) return false;
    // The same pass also ends any other tournament that is due, so the notices may belong to more
    // than the one named.
    notices = EndDueTournaments(tournamentId);
  }
  SendAll(std::move(notices));
  return true;
}

std::vector<GameServerModule::TournamentEntry> GameServerModule::TournamentRecords(const std::string& tournamentId) const {
  std::lock_guard lock(m_mutex);
  std::vector<TournamentEntry> entries;
  const auto it = m_tournaments.find(tournamentId);
  if (it == m_tournaments.end()) return entries;
  // Dens are taken from the records, so a registered den without any adds nothing. The set gives
  // them in id order.
  std::set<std::string> dens;
  for (const auto& [owner, record] : it->second.records) dens.insert(record.denId);
  for (const std::string& den : dens) {
    // Ranks restart in each den: two dens with two records each give 1, 2, 1, 2, so best first
    // holds within a den and not across the whole result.
    std::int32_t rank = 1;
    for (const TournamentRecord* record : RankedDenRecords(it->second, den))
      entries.push_back(TournamentEntry{record->ownerId, record->score, rank++, record->metadata});
  }
  return entries;
}

}  // namespace loopback
