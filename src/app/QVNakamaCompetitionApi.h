#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/QVUserModel.h"

namespace ashvale {

// The competition records the friend service's inbox hands on.
class QVNakamaCompetitionApi {
 public:
  struct NotificationCode {
    static constexpr std::int32_t CompetitionScore = 1001;
    static constexpr std::int32_t CompetitionEnd = 1002;
    static constexpr std::int32_t CompetitionJoin = 1003;
    static constexpr std::int32_t CompetitionEnd_DenChest = 1004;
    static constexpr std::int32_t CompetitionScore_DenChest = 1005;
  };

  // One den's place in an ended den chest.
  struct DenChestResults {
    std::int32_t Rank = 0;
    std::int64_t Score = 0;
    std::string OwnerId;
    std::string LeaderboardId;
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
