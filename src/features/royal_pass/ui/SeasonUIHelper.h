#pragma once

#include <cstdint>
#include <string>

#include "economy/EconTypes.h"
#include "features/royal_pass/RoyalPassData.h"

namespace ashvale {

// The texts the season's screens show for boost values and durations, and the reward kinds they
// tell apart. Stateless.
class SeasonUIHelper {
 public:
  // Speed and energy: "+15%"; storage (in percent of the base): "x2", "x2.5"; any other type the
  // plain number.
  static std::string FormatBoostValue(SeasonQuestRewardType type, std::int32_t value);
  // The boost as a factor (1.25 is 125 percent).
  static std::string FormatBoostValue(SeasonQuestRewardType type, float value);
  // The largest of hours, minutes and seconds with its unit term; never below 0 seconds.
  static std::string FormatTime(std::int64_t seconds);

  static bool IsBoostRewardType(SeasonQuestRewardType type);
  static bool IsBoostReward(const SeasonQuestRewardData& reward) { return IsBoostRewardType(reward.Type); }
  static bool IsResourceRewardType(SeasonQuestRewardType type);
  static bool IsResourceReward(const SeasonQuestRewardData& reward) { return IsResourceRewardType(reward.Type); }
  static bool IsArcadiaRewardType(SeasonQuestRewardType type) { return type == SeasonQuestRewardType::Arcadia; }

  // The text with every "{0}" replaced by the value.
  static std::string Fill(std::string text, const std::string& value);
};

}  // namespace ashvale
