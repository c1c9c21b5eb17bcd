#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/QVNakamaSessionApi.h"
#include "app/QVUserModel.h"
#include "app/RpcResponse.h"
#include "core/JsonRecord.h"
#include "platform/async/Task.h"

namespace ashvale {

// Everything of the competitions on the wire: the enumerations, the configuration and record
// metadata with their JSON keys, the notices and their payloads, the tournament id rules and the
// three competition functions "comp_reg2", "den_chest_reg" and "comp_list2". It keeps no state.
// The short JSON member names are the server's.
class QVNakamaCompetitionApi {
 public:
  // The kinds of competition and of their leaderboards; stored as 32-bit integers.
  enum class CategoryType : std::int32_t { Undefined = 0, Event = 1, League = 2 };
  enum class TournamentType : std::int32_t {
    Undefined = 0,
    PvP_Global = 1,
    PvP_Match = 2,
    PvP_Group = 3,
    GvG_Global = 4,
    GvG_Match = 5,
  };
  enum class LeaderboardType : std::int32_t {
    Undefined = 0,
    Desc_Incr = 1,
    Desc_Set = 2,
    Desc_Best = 3,
    Asc_Incr = 4,
    Asc_Set = 5,
    Asc_Best = 6,
  };
  enum class ScoreType : std::int32_t { Undefined = 0, EventCurrency = 1 };

  // A score threshold and the template name of its reward.
  struct RewardItem {
    std::int32_t Score = 0;
    std::optional<std::string> RewardId;
    static constexpr auto JsonFields() {
      return std::tuple{JsonField{"s", &RewardItem::Score}, JsonField{"r", &RewardItem::RewardId}};
    }
  };

  // The competition block of an event's custom data; also the registration payload, which carries
  // the three derived flags after the keyed members.
  struct CompetitionConfig {
    std::int32_t PrimaryType = 0;
    std::int32_t LeaderboardType = 0;
    std::int32_t ScoreType = 0;
    std::int32_t SubscoreType = 0;
    std::int32_t EventType = 0;
    std::optional<std::string> EventJson;
    std::optional<std::string> EventId;
    std::optional<std::string> MatchId;
    std::optional<std::string> GroupId;
    std::optional<std::string> Username;
    std::int64_t StartTime = 0;
    std::int64_t EndTime = 0;
    std::optional<std::string> LeagueId;
    std::optional<std::vector<std::int32_t>> LeagueTypes;
    std::int64_t LeagueEndTime = 0;
    std::optional<std::vector<RewardItem>> ScoreRewards;
    std::optional<std::vector<RewardItem>> RankRewards;
    std::int64_t UnlockRewardsThreshold = 0;
    std::int64_t UnlockLeaderboardsThreshold = 0;
    bool RestrictedJoinRule = false;

    static constexpr std::int32_t kDenCompetition = static_cast<std::int32_t>(TournamentType::PvP_Group);

    bool RequiresGroup() const { return PrimaryType >= 3 && PrimaryType <= 5; }
    bool HasScoreRewards() const { return ScoreRewards && !ScoreRewards->empty(); }
    bool HasRankRewards() const { return RankRewards && !RankRewards->empty(); }

    static constexpr auto JsonFields() {
      using C = CompetitionConfig;
      return std::tuple{JsonField{"pt", &C::PrimaryType},        JsonField{"lt", &C::LeaderboardType},
                        JsonField{"st", &C::ScoreType},          JsonField{"bt", &C::SubscoreType},
                        JsonField{"et", &C::EventType},          JsonField{"meta", &C::EventJson},
                        JsonField{"eid", &C::EventId},           JsonField{"mid", &C::MatchId},
                        JsonField{"gid", &C::GroupId},           JsonField{"uid", &C::Username},
                        JsonField{"est", &C::StartTime},         JsonField{"eet", &C::EndTime},
                        JsonField{"lid", &C::LeagueId},          JsonField{"lty", &C::LeagueTypes},
                        JsonField{"let", &C::LeagueEndTime},     JsonField{"rws", &C::ScoreRewards},
                        JsonField{"rwr", &C::RankRewards},       JsonField{"rwu", &C::UnlockRewardsThreshold},
                        JsonField{"rwl", &C::UnlockLeaderboardsThreshold}, JsonField{"rrj", &C::RestrictedJoinRule}};
    }
    // The registration payload: the keyed members, then "RequiresGroup", "HasScoreRewards" and
    // "HasRankRewards".
    OrderedJson ToRegistrationPayload() const;
  };

  // What a tournament id is derived from.
  struct TournamentConfig {
    CompetitionConfig Competition;
    std::int32_t TournamentType = 0;
    std::int32_t CategoryType = 0;
    static TournamentConfig ForEvent(const CompetitionConfig& config) {
      return TournamentConfig{config, config.PrimaryType, static_cast<std::int32_t>(CategoryType::Event)};
    }
  };

  // The metadata of every tournament record the player writes.
  struct LeaderboardRecordMetadata {
    std::optional<std::string> GroupId;
    std::int32_t HealedLandCount = 0;
    std::optional<std::string> WishingWellGoalId;
    std::int64_t WishingWellGoalEndTimestamp = 0;  // Unix seconds; 0: none
    std::int32_t WishingWellItemsPaid = 0;
    std::optional<std::string> WishingWellChooseGoalId;
    static constexpr auto JsonFields() {
      using M = LeaderboardRecordMetadata;
      return std::tuple{JsonField{"gid", &M::GroupId},
                        JsonField{"hl", &M::HealedLandCount},
                        JsonField{"wi", &M::WishingWellGoalId},
                        JsonField{"wt", &M::WishingWellGoalEndTimestamp},
                        JsonField{"wp", &M::WishingWellItemsPaid},
                        JsonField{"wc", &M::WishingWellChooseGoalId}};
    }
  };

  // The payload of the score and join notices: the scoring player, this notice's points and the
  // player's new total.
  struct ScoreNotificationMetadata {
    std::optional<std::string> EventId;
    std::optional<std::string> OwnerId;
    std::int64_t Score = 0;
    std::int64_t Total = 0;
    static constexpr auto JsonFields() {
      using N = ScoreNotificationMetadata;
      return std::tuple{JsonField{"e", &N::EventId}, JsonField{"o", &N::OwnerId}, JsonField{"s", &N::Score},
                        JsonField{"t", &N::Total}};
    }
  };

  // One record of a tournament as the server lists it; the numbers are decimal texts.
  struct ApiLeaderboardRecord {
    std::optional<std::string> CreateTime;
    std::optional<std::string> ExpiryTime;
    std::optional<std::string> LeaderboardId;
    std::int32_t MaxNumScore = 0;
    std::optional<std::string> Metadata;
    std::int32_t NumScore = 0;
    std::optional<std::string> OwnerId;
    std::optional<std::string> Rank;
    std::optional<std::string> Score;
    std::optional<std::string> Subscore;
    std::optional<std::string> UpdateTime;
    std::optional<std::string> Username;
    static constexpr auto JsonFields() {
      using R = ApiLeaderboardRecord;
      return std::tuple{JsonField{"create_time", &R::CreateTime}, JsonField{"expiry_time", &R::ExpiryTime},
                        JsonField{"leaderboard_id", &R::LeaderboardId}, JsonField{"max_num_score", &R::MaxNumScore},
                        JsonField{"metadata", &R::Metadata},          JsonField{"num_score", &R::NumScore},
                        JsonField{"owner_id", &R::OwnerId},           JsonField{"rank", &R::Rank},
                        JsonField{"score", &R::Score},                JsonField{"subscore", &R::Subscore},
                        JsonField{"update_time", &R::UpdateTime},     JsonField{"username", &R::Username}};
    }
    // "CreateTime: …, ExpiryTime: …, …, Username: …, " for logs.
    std::string ToString() const;
  };

  // A page of a tournament's records.
  struct ApiTournamentRecordList {
    std::optional<std::string> NextCursor;
    std::optional<std::string> PrevCursor;
    std::optional<std::vector<ApiLeaderboardRecord>> _records;
    std::optional<std::vector<ApiLeaderboardRecord>> _ownerRecords;
    const std::vector<ApiLeaderboardRecord>& Records() const { return _records ? *_records : Empty(); }
    const std::vector<ApiLeaderboardRecord>& OwnerRecords() const { return _ownerRecords ? *_ownerRecords : Empty(); }
    static constexpr auto JsonFields() {
      using L = ApiTournamentRecordList;
      return std::tuple{JsonField{"next_cursor", &L::NextCursor}, JsonField{"prev_cursor", &L::PrevCursor},
                        JsonField{"records", &L::_records}, JsonField{"owner_records", &L::_ownerRecords}};
    }
    std::string ToString() const;

   private:
    static const std::vector<ApiLeaderboardRecord>& Empty() {
      static const std::vector<ApiLeaderboardRecord> none;
      return none;
    }
  };

  // The record list function's request and answer; the answer's list is the text of a record list.
  struct CompetitionRecordsRequest {
    std::string TournamentID;
    static constexpr auto JsonFields() { return std::tuple{JsonField{"id", &CompetitionRecordsRequest::TournamentID}}; }
  };
  struct CompetitionRecordsResponse {
    std::optional<std::string> RecordsJson;
    static constexpr auto JsonFields() { return std::tuple{JsonField{"list", &CompetitionRecordsResponse::RecordsJson}}; }
    // The list the text holds; none when it is empty or does not read.
    std::optional<ApiTournamentRecordList> Records() const;
  };

  using Session = std::shared_ptr<QVNakamaSessionApi>;
  using LogSink = std::function<void(const std::string& line)>;

  // The tournament id of a competition: key-type-code, the code being the score type plus 100 times
  // the tournament type. False with an empty id and a logged reason when the configuration cannot
  // give one (nothing logged for an undefined type or category); a den competition needs `inDen`.
  static bool TryGetTournamentId(const TournamentConfig& config, std::string& tournamentId, bool inDen);
  static bool IsPvP(std::int32_t tournamentType);

  // "comp_reg2" and "den_chest_reg" with the configuration as payload; "comp_list2" {"id"} (owner
  // ids, limit and cursor are taken and not sent). A failure answer is logged; an exception is
  // reported and answered UnknownError (a list failure that is no server refusal LeaderboardNotFound).
  static platform::Task<RpcResponseT<std::string>> RegisterCompetitionAsync(Session session, CompetitionConfig request);
  static platform::Task<RpcResponseT<std::string>> RegisterDenChestEventAsync(Session session, CompetitionConfig request);
  static platform::Task<RpcResponseT<std::optional<CompetitionRecordsResponse>>> ListCompetitionRecordsAsync(
      Session session, std::string tournamentId, std::vector<std::string> ownerIds = {}, std::int32_t limit = 0,
      std::string cursor = {});

  // "({0}) [Nakama] [Competition] {1}" with the seconds since start: an error line, and a log line.
  static void LogError(const std::string& message);
  static void LogAdhoc(const std::string& message);
  // Where the lines of both go besides the engine log (tests); none: only the engine log.
  static void SetLogSink(LogSink sink);
  struct NotificationCode {
    static constexpr std::int32_t CompetitionScore = 1001;
    static constexpr std::int32_t CompetitionEnd = 1002;
    static constexpr std::int32_t CompetitionJoin = 1003;
    static constexpr std::int32_t CompetitionEnd_DenChest = 1004;
    static constexpr std::int32_t CompetitionScore_DenChest = 1005;
  };

  // One player's end-of-competition result; the rewards are template names.
  struct TournamentResults {
    std::string EventId;
    std::int64_t Score = 0;
    std::int64_t Subscore = 0;
    std::int32_t Rank = 0;
    std::vector<std::string> ScoreRewards;
    std::vector<std::string> RankRewards;
    static constexpr auto JsonFields() {
      return std::tuple{JsonField{"id", &TournamentResults::EventId},     JsonField{"s", &TournamentResults::Score},
                        JsonField{"b", &TournamentResults::Subscore},     JsonField{"r", &TournamentResults::Rank},
                        JsonField{"sr", &TournamentResults::ScoreRewards}, JsonField{"rr", &TournamentResults::RankRewards}};
    }
  };

  // One den's place in an ended den chest.
  struct DenChestResults {
    std::int32_t Rank = 0;
    std::int64_t Score = 0;
    std::string OwnerId;
    std::string LeaderboardId;
    static constexpr auto JsonFields() {
      return std::tuple{JsonField{"rank", &DenChestResults::Rank}, JsonField{"score", &DenChestResults::Score},
                        JsonField{"owner_id", &DenChestResults::OwnerId},
                        JsonField{"leaderboard_id", &DenChestResults::LeaderboardId}};
    }
  };

  // The content of a competition-end notification.
  struct CompetitionEndNotificationMetadata {
    TournamentResults Results;
    static constexpr auto JsonFields() {
      return std::tuple{JsonField{"r", &CompetitionEndNotificationMetadata::Results}};
    }
  };

  // The content of a den-chest-end notification.
  struct DenChestEndNotificationMetadata {
    std::vector<DenChestResults> Results;
    std::string DenID;
    static constexpr auto JsonFields() {
      return std::tuple{JsonField{"r", &DenChestEndNotificationMetadata::Results},
                        JsonField{"d", &DenChestEndNotificationMetadata::DenID}};
    }
  };

  // An inbox entry of a competition notice: no sender, the player's results. An ended competition
  // has the code CompetitionEnd; a join notice keeps CompetitionJoin, so it never reads as an end.
  class CompetitionEndNotificationModel : public QVBaseRequestModel {
   public:
    CompetitionEndNotificationModel(std::shared_ptr<QVUserModel> to, std::string requestKey, TournamentResults results,
                                    std::int32_t code = NotificationCode::CompetitionEnd)
        : QVBaseRequestModel(code, nullptr, std::move(to), std::move(requestKey)), Results(std::move(results)) {}

    TournamentResults Results;
  };

  // An inbox entry of an ended den chest: no sender, the results and the den.
  class DenChestEndNotificationModel : public QVBaseRequestModel {
   public:
    DenChestEndNotificationModel(std::shared_ptr<QVUserModel> to, std::string requestKey,
                                 std::vector<DenChestResults> results, std::string denId)
        : QVBaseRequestModel(NotificationCode::CompetitionEnd_DenChest, nullptr, std::move(to), std::move(requestKey)),
          Results(std::move(results)),
          DenID(std::move(denId)) {}

    std::vector<DenChestResults> Results;
    std::string DenID;
  };
};

}  // namespace ashvale
