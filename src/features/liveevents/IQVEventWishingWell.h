#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/QVNakamaCompetitionApi.h"
#include "board/FXConfig.h"
#include "game/GameActionTypeID.h"
#include "game/QVGameActionParams.h"
#include "platform/engine/Math.h"

namespace ashvale {

class MatchObjectDefinition;

// The metadata of the player's record in the event competition; a wish sends the coins and the
// chosen goal with its server score.
using LeaderboardRecordMetadata = QVNakamaCompetitionApi::LeaderboardRecordMetadata;

// What the points rules read of the wishing well: its points table and the active goal. The well
// is its own feature; without one installed every answer is empty (no goal, no points).
class IQVEventWishingWell {
 public:
  enum class Column : std::int32_t { Merge3Base = 2, Merge5Base = 3, Merge3Goal = 4, Merge5Goal = 5 };
  struct ActiveGoal {
    QVGameActionParams ActionParams;
    bool expired = false;  // the player's record says the goal's time has run out
  };

  virtual ~IQVEventWishingWell() = default;
  virtual std::optional<ActiveGoal> TryGetActiveGoalConfig() const { return std::nullopt; }
  virtual std::int32_t TryGetPoints(std::int32_t /*itemLevel*/, Column /*column*/) const { return 0; }
};

}  // namespace ashvale
