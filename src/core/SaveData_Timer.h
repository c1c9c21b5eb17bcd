#pragma once

#include <cstdint>
#include <tuple>

#include "core/JsonRecord.h"
#include "core/RangeF.h"
#include "core/SaveData_RangeF.h"

namespace ashvale {

// The save record of a countdown and its length range. It carries a JSON form of its own (field
// names as keys) until the save system's sync objects take it over; nothing else depends on it.
struct SaveData_Timer {
  // The version of the legacy binary form.
  static constexpr std::int32_t Format = 1;

  float m_timeLeft = 0.0f;
  float m_originalTime = 0.0f;
  bool m_exists_timeRange = false;
  SaveData_RangeF m_timeRange;

  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"m_timeLeft", &SaveData_Timer::m_timeLeft},
                      JsonField{"m_originalTime", &SaveData_Timer::m_originalTime},
                      JsonField{"m_exists_timeRange", &SaveData_Timer::m_exists_timeRange},
                      JsonField{"m_timeRange", &SaveData_Timer::m_timeRange}};
  }
  friend bool operator==(const SaveData_Timer&, const SaveData_Timer&) = default;
};

}  // namespace ashvale
