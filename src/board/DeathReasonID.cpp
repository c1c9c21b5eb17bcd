/*
 * Turns a death reason into text by using its numeric value as an index into a fixed name table.
 */
#include "board/DeathReasonID.h"

#include <array>
#include <string>
#include <string_view>

namespace ashvale {

std::string ToString(DeathReasonID reason) {
  // Order must match the enumeration values, so Tapped = 6 finds the seventh entry.
  static constexpr std::array<std::string_view, 17> kNames = {
      "None",          "LifeTimedOut",     "HarvestedAway", "MasterMatched", "SlaveMatched",
      "ReachedTarget", "Tapped",           "Replaced",      "SoldOrTrashed", "PurposeFulfilled",
      "UnSummoned",    "CheatUsed",        "Sold",          "NoHPLeft",      "MoveToInventory",
      "Error",         "CloudIsleLockItem"};
  const auto index = static_cast<int>(reason);
  // Values such as -1 or 17 fail this test and come back as "-1" or "17".
  if (index >= 0 && index < static_cast<int>(kNames.size()))
    return std::string(kNames[static_cast<std::size_t>(index)]);
  return std::to_string(index);
}

}  // namespace ashvale
