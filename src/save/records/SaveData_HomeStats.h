#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ashvale {

// The camp statistics, one record for all camps under the file id "_homeStats"; the camp writes it
// when it saves and the level table reads it back.
struct SaveData_HomeStats {
  static constexpr std::string_view FileID = "_homeStats";

  std::int32_t m_dragonPower = 0;
  std::int32_t m_starsEarned = 0;
  std::int32_t m_homeSleepDiscount = 1;
  std::string m_bestHomeId = "MonsterHouse_1";
  std::int32_t m_moodPoints = 0;

  bool operator==(const SaveData_HomeStats&) const = default;
};

}  // namespace ashvale
