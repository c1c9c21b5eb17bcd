#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/GameSystem.h"
#include "features/arcadia/ArcadiaGrindingEventRewardsData.h"

namespace ashvale {

// The realm's versions of grinding event tier rewards, for players who unlocked the realm at or
// before the event's start. Keeps no state: every question reads the experiment record again.
class ArcadiaGrindingEventRewardsManager final : public GameSystem {
 public:
  struct CurrentEvent {
    std::int64_t startSeconds = 0;  // Unix seconds
    bool grinding = false;
  };
  struct Services {
    // The live event under way; none without one.
    std::function<std::optional<CurrentEvent>()> currentEvent;
    // The start of the last saved grinding event (Unix seconds); none without one.
    std::function<std::optional<std::int64_t>()> lastGrindingEventStart;
  };
  // One set per game context (ContextSlot); a test owns its own. Empty members take the live
  // events'.
  static const Services& GetServices();

  // The record of the current experiment configuration; none when missing or unreadable (logged
  // and reported once per distinct error).
  static std::optional<ArcadiaGrindingEventRewardsExperimentData> GrindingEventRewardsData();

  // Whether the current grinding event (else the last saved one) has a realm reward for the tier;
  // only while the realm is enabled, so no badge promises a reward the realm cannot take.
  bool HasArcadiaRewardForIndex(std::int32_t rewardIndex) const;
  bool TryGetArcadiaGrindingEventRewardByIndex(std::int32_t rewardIndex, std::int32_t beaconLevel,
                                               GrindingEventRewardData& reward) const;
  using RewardList = std::vector<std::map<std::string, std::int32_t>>;
  bool TryGetArcadiaGrindingEventRewardListByIndex(std::int32_t rewardIndex, std::optional<RewardList>& rewardList) const;
  bool TryGetArcadiaGrindingEventRewardByTier(std::int32_t tier, std::int32_t beaconLevel,
                                              GrindingEventRewardData& reward) const;

 protected:
  void OnInit() override {}
  void OnDispose() override {}

 private:
  // The conditions the three lookups share, in order; the record when they hold.
  static std::optional<ArcadiaGrindingEventRewardsExperimentData> DataForCurrentEvent();
};

}  // namespace ashvale
