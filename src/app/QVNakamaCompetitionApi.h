#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/QVUserModel.h"
#include "core/JsonRecord.h"

namespace ashvale {

// The competition records the friend service's inbox hands on: the contents of the competition and
// den-chest end notifications (their short JSON member names are the server's) and the inbox
// entries made of them.
class QVNakamaCompetitionApi {
 public:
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
