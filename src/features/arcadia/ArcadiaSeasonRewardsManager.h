#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "core/GameSystem.h"
#include "features/arcadia/ArcadiaSeasonRewardsData.h"

namespace ashvale {

// The realm's versions of season quest rewards, for players who unlocked the realm at or before the
// season's start. Keeps no state: every question reads the experiment record again.
class ArcadiaSeasonRewardsManager final : public GameSystem {
 public:
  struct Services {
    // The current season's start (Unix seconds); 0 without a season.
    std::function<std::int64_t()> seasonStart;
  };
  // One set per game context (ContextSlot); a test owns its own. Empty members take the season's.
  static const Services& GetServices();

  // The record of the current experiment configuration; none when missing or unreadable (logged
  // and reported once per distinct error).
  static std::optional<ArcadiaSeasonRewardsExperimentData> SeasonRewardsData();

  // The realm's reward of the quest at the season beacon level (-1: the entry's fallback) on the
  // track; false (and an empty reward) when the quest's own reward stands.
  bool TryGetArcadiaSeasonReward(std::int32_t questId, std::int32_t beaconLevel, bool isRoyal,
                                 SeasonQuestRewardData& reward) const;

 protected:
  void OnInit() override {}
  void OnDispose() override {}
};

}  // namespace ashvale
