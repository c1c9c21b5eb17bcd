/*
 * Turns boost values and durations into the short texts of the season's screens and sorts reward
 * types into boosts and resources. The functions keep no state; the unit terms of FormatTime come
 * from the localisation and take their number through Fill.
 */
#include "features/royal_pass/ui/SeasonUIHelper.h"

#include <cmath>
#include <cstdlib>

#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

std::string SeasonUIHelper::Fill(std::string text, const std::string& value) {
  // The search goes on behind the inserted value, so a value that itself contains "{0}" is not
  // replaced again and the loop ends.
  for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
    text.replace(at, 3, value);
  return text;
}

std::string SeasonUIHelper::FormatBoostValue(SeasonQuestRewardType type, std::int32_t value) {
  switch (type) {
    case SeasonQuestRewardType::SpeedBoost:
    case SeasonQuestRewardType::EnergyBoost:
      return "+" + std::to_string(value) + "%";
    case SeasonQuestRewardType::StorageBoost: {
      if (value % 100 == 0) return "x" + std::to_string(value / 100);
      // One decimal, a half tenth rounded away from zero.
      const std::int64_t tenths = (std::abs(static_cast<std::int64_t>(value)) + 5) / 10;
      // The sign is written apart because tenths comes from the absolute value, widened first so
      // that the smallest 32-bit number does not overflow. 125 gives 13 tenths and "x1.3", -125
      // gives "x-1.3", and 195 gives "x2.0".
      return std::string(value < 0 ? "x-" : "x") + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    }
    default:
      return std::to_string(value);
  }
}

std::string SeasonUIHelper::FormatBoostValue(SeasonQuestRewardType type, float value) {
  // Rounds down, also below zero: 1.25 becomes 125, -0.125 becomes -13.
  return FormatBoostValue(type, static_cast<std::int32_t>(std::floor(static_cast<double>(value) * 100.0)));
}

// Shows one unit and drops the remainder: 7199 seconds are 1 hour, 3599 are 59 minutes.
std::string SeasonUIHelper::FormatTime(std::int64_t seconds) {
  if (seconds >= 3600) return Fill(ScriptLocalization::Get("Script/Time_Hour_Unit"), std::to_string(seconds / 3600));
  if (seconds >= 60) return Fill(ScriptLocalization::Get("Script/Time_Minute_Unit"), std::to_string(seconds / 60));
  return Fill(ScriptLocalization::Get("Script/Time_Second_Unit"), std::to_string(seconds < 0 ? 0 : seconds));
}

bool SeasonUIHelper::IsBoostRewardType(SeasonQuestRewardType type) {
  return type == SeasonQuestRewardType::SpeedBoost || type == SeasonQuestRewardType::EnergyBoost ||
         type == SeasonQuestRewardType::StorageBoost;
}

bool SeasonUIHelper::IsResourceRewardType(SeasonQuestRewardType type) {
  return type == SeasonQuestRewardType::Coin || type == SeasonQuestRewardType::Stone || type == SeasonQuestRewardType::Gem;
}

}  // namespace ashvale
