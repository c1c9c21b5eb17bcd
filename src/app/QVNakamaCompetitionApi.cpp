/*
 * Registers competitions and lists their records through Nakama RPC coroutines, and derives
 * tournament ids from a configuration. Calls go through QVNakamaSessionApi; failure responses and
 * standard exceptions reach the caller as response codes, so callers check the code rather than
 * catch. Log lines are formatted once and go to the engine log and to an optional sink that a
 * mutex guards.
 */
#include "app/QVNakamaCompetitionApi.h"

#include <cstdio>
#include <exception>
#include <mutex>
#include <utility>

#include "core/ErrorReporting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/TextNesting.h"
#include "platform/nakama/ApiError.h"

namespace ashvale {
namespace {

std::mutex& SinkMutex() {
  // Function-local, like the sink below, so both exist on first use even if a sink is set during
  // static initialization.
  static std::mutex mutex;
  return mutex;
}

QVNakamaCompetitionApi::LogSink& Sink() {
  static QVNakamaCompetitionApi::LogSink sink;
  return sink;
}

std::string Formatted(const std::string& message) {
  platform::Engine* engine = platform::Engine::Current();
  // Without an engine the time reads 0.00. At 12.5 seconds the line starts "(12.50) [Nakama]
  // [Competition] ".
  const double seconds = engine ? engine->clock().realtimeSinceStartup() : 0.0;
  char time[32];
  std::snprintf(time, sizeof time, "%.2f", seconds);
  return "(" + std::string(time) + ") [Nakama] [Competition] " + message;
}

void ToSink(const std::string& line) {
  QVNakamaCompetitionApi::LogSink sink;
  {
    // The sink is copied under the lock and called outside it, so a sink that logs or calls
    // SetLogSink itself does not deadlock on this mutex.
    std::lock_guard lock(SinkMutex());
    sink = Sink();
  }
  if (sink) sink(line);
}

std::string TextOf(const std::optional<std::string>& text) { return text ? *text : std::string(); }

bool Empty(const std::optional<std::string>& text) { return !text || text->empty(); }

// A registration function's call: the answer as it came, a failure logged; an exception reported.
platform::Task<RpcResponseT<std::string>> Register(QVNakamaCompetitionApi::Session session, std::string rpc,
                                                   QVNakamaCompetitionApi::CompetitionConfig request) {
  using Api = QVNakamaCompetitionApi;
  // The arguments are taken by value and so live in the coroutine's frame; references could dangle
  // once the caller moves on during the wait.
  try {
    RpcResponseT<std::string> answer = co_await QVNakamaSessionApi::SendRpcAsync<std::string>(
        std::move(session), std::move(rpc), request.ToRegistrationPayload(), NonEnvelopeReply::InvalidResponse);
    // A failure response is logged but returned whole, unlike in ListCompetitionRecordsAsync,
    // which replaces it with an empty one.
    if (answer.ResponseCode != RpcResponseCode::Success)
      Api::LogError(std::string("RegisterCompetition returned failure response=") +
                    RpcResponseCodeName(answer.ResponseCode));
    co_return answer;
  } catch (const platform::nakama::ApiError& error) {
    Api::LogError(std::string("RegisterCompetition failed with ApiResponseException=") + error.what());
    ErrorReporting::RecordException(error);
  } catch (const std::exception& error) {
    Api::LogError(std::string("RegisterCompetition failed with error=") + error.what());
    ErrorReporting::RecordException(error);
  }
  co_return RpcResponseT<std::string>::EmptyResponse(RpcResponseCode::UnknownError);
}

}  // namespace

OrderedJson QVNakamaCompetitionApi::CompetitionConfig::ToRegistrationPayload() const {
  OrderedJson payload = *this;
  // These three are computed by methods rather than stored, so they are written to the payload by
  // hand.
  payload["RequiresGroup"] = RequiresGroup();
  payload["HasScoreRewards"] = HasScoreRewards();
  payload["HasRankRewards"] = HasRankRewards();
  return payload;
}

// An absent field prints as nothing and the last field also ends in a comma: no rank and a score
// of 50 give "Rank: , Score: 50, ".
std::string QVNakamaCompetitionApi::ApiLeaderboardRecord::ToString() const {
  return "CreateTime: " + TextOf(CreateTime) + ", ExpiryTime: " + TextOf(ExpiryTime) +
         ", LeaderboardId: " + TextOf(LeaderboardId) + ", MaxNumScore: " + std::to_string(MaxNumScore) +
         ", Metadata: " + TextOf(Metadata) + ", NumScore: " + std::to_string(NumScore) + ", OwnerId: " + TextOf(OwnerId) +
         ", Rank: " + TextOf(Rank) + ", Score: " + TextOf(Score) + ", Subscore: " + TextOf(Subscore) +
         ", UpdateTime: " + TextOf(UpdateTime) + ", Username: " + TextOf(Username) + ", ";
}

std::string QVNakamaCompetitionApi::ApiTournamentRecordList::ToString() const {
  const auto joined = [](const std::vector<ApiLeaderboardRecord>& records) {
    std::string text;
    // The separator goes before every record but the first. As a record's own text ends in ", ",
    // two records are joined by ", , ".
    for (std::size_t i = 0; i < records.size(); ++i) text += (i ? ", " : "") + records[i].ToString();
    return text;
  };
  return "NextCursor: " + TextOf(NextCursor) + ", OwnerRecords: [" + joined(OwnerRecords()) +
         "], PrevCursor: " + TextOf(PrevCursor) + ", Records: [" + joined(Records()) + "], ";
}

std::optional<QVNakamaCompetitionApi::ApiTournamentRecordList> QVNakamaCompetitionApi::CompetitionRecordsResponse::Records()
    const {
  if (Empty(RecordsJson)) return std::nullopt;
  try {
    // Malformed text gives a discarded value instead of an exception, but get can still throw when
    // well-formed JSON has the wrong shape, hence the try. The text is parsed anew on each call,
    // so keep the result when reading it repeatedly.
    const nlohmann::json parsed = platform::ParseJson<nlohmann::json>(*RecordsJson, /*allowExceptions=*/false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed.get<ApiTournamentRecordList>();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool QVNakamaCompetitionApi::IsPvP(std::int32_t tournamentType) {
  // A range test: an enumerator numbered between these two counts as PvP.
  return tournamentType >= static_cast<std::int32_t>(TournamentType::PvP_Global) &&
         tournamentType <= static_cast<std::int32_t>(TournamentType::PvP_Group);
}

bool QVNakamaCompetitionApi::TryGetTournamentId(const TournamentConfig& config, std::string& tournamentId, bool inDen) {
  tournamentId.clear();
  // A zero type returns false without a log line; the other failures below go through fail and are
  // logged. In both cases tournamentId stays empty.
  if (config.TournamentType == 0 || config.CategoryType == 0) return false;
  const CompetitionConfig& competition = config.Competition;
  const auto fail = [](const std::string& message) {
    LogError("GetTournamentId error: " + message);
    return false;
  };
  std::string key;
  if (config.CategoryType == static_cast<std::int32_t>(CategoryType::Event)) {
    if (Empty(competition.EventId)) return fail("CategoryType_Event requires EventId");
    key = *competition.EventId;
  } else if (config.CategoryType == static_cast<std::int32_t>(CategoryType::League)) {
    if (Empty(competition.LeagueId)) return fail("CategoryType_League requires LeagueId");
    key = *competition.LeagueId;
  } else {
    return fail("unhandled category type=" + std::to_string(config.CategoryType));
  }
  // Tournament type 2 with score type 3 gives "203". The codes stay distinct while score types lie
  // in 0 to 99; type 1 with score type 103 would also give 203. The sum is done in 64 bits so that
  // the factor of 100 cannot overflow.
  const std::string code =
      std::to_string(static_cast<std::int64_t>(competition.ScoreType) + 100 * static_cast<std::int64_t>(config.TournamentType));
  switch (static_cast<TournamentType>(config.TournamentType)) {
    case TournamentType::PvP_Global:
      tournamentId = key + "-pvp-" + code;
      return true;
    case TournamentType::PvP_Match:
      if (Empty(competition.Username)) return fail("PvP_Match requires Username");
      tournamentId = key + "-" + *competition.Username + "-" + code;
      return true;
    case TournamentType::PvP_Group:
      // inDen only permits the id; the group itself is not part of it.
      if (!inDen) return fail("PvP_Group requires Group");
      tournamentId = key + "-pvpg-" + code;
      return true;
    case TournamentType::GvG_Global:
      tournamentId = key + "-gvg-" + code;
      return true;
    case TournamentType::GvG_Match:
      if (Empty(competition.MatchId)) return fail("RecordType_GvG_Match requires MatchId");
      tournamentId = key + "-" + *competition.MatchId + "-" + code;
      return true;
    // Also catches numbers that match no enumerator, since the cast above accepts them.
    default:
      return fail("unhandled record type=" + std::to_string(config.TournamentType));
  }
}

platform::Task<RpcResponseT<std::string>> QVNakamaCompetitionApi::RegisterCompetitionAsync(Session session,
                                                                                         CompetitionConfig request) {
  return Register(std::move(session), "comp_reg2", std::move(request));
}

platform::Task<RpcResponseT<std::string>> QVNakamaCompetitionApi::RegisterDenChestEventAsync(Session session,
                                                                                           CompetitionConfig request) {
  return Register(std::move(session), "den_chest_reg", std::move(request));
}

platform::Task<RpcResponseT<std::optional<QVNakamaCompetitionApi::CompetitionRecordsResponse>>>
QVNakamaCompetitionApi::ListCompetitionRecordsAsync(Session session, std::string tournamentId,
                                                    std::vector<std::string> /*ownerIds*/, std::int32_t /*limit*/,
                                                    std::string /*cursor*/) {
  using Answer = RpcResponseT<std::optional<CompetitionRecordsResponse>>;
  try {
    OrderedJson payload = CompetitionRecordsRequest{std::move(tournamentId)};
    Answer answer = co_await QVNakamaSessionApi::SendRpcAsync<std::optional<CompetitionRecordsResponse>>(
        std::move(session), "comp_list2", std::move(payload), NonEnvelopeReply::InvalidResponse);
    if (answer.ResponseCode != RpcResponseCode::Success) {
      LogError(std::string("ListCompetitionRecords returned failure response=") +
               RpcResponseCodeName(answer.ResponseCode));
      // Keeps the server's code but drops the body, so callers get records only with Success.
      co_return Answer::EmptyResponse(answer.ResponseCode);
    }
    co_return answer;
  } catch (const platform::nakama::ApiError& error) {
    ErrorReporting::RecordException(error);
    co_return Answer::EmptyResponse(RpcResponseCode::UnknownError);
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
  }
  // Reached only after the std::exception handler above; an ApiError has already returned
  // UnknownError.
  co_return Answer::EmptyResponse(RpcResponseCode::LeaderboardNotFound);
}

void QVNakamaCompetitionApi::LogError(const std::string& message) {
  // Formatted once, so the engine log and the sink show the same time stamp.
  const std::string line = Formatted(message);
  platform::EngineLog::LogError(line);
  ToSink(line);
}

void QVNakamaCompetitionApi::LogAdhoc(const std::string& message) {
  const std::string line = Formatted(message);
  platform::EngineLog::Log(line);
  ToSink(line);
}

void QVNakamaCompetitionApi::SetLogSink(LogSink sink) {
  // An empty sink turns forwarding off, as ToSink tests it before the call. A line already being
  // delivered on another thread may still reach the previous sink after this returns.
  std::lock_guard lock(SinkMutex());
  Sink() = std::move(sink);
}

}  // namespace ashvale
