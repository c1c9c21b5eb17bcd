#pragma once

#include <cstdint>
#include <tuple>

#include "core/JsonRecord.h"

namespace ashvale {

// Save record of a TimeStamp. It carries a JSON form of its own (the field name as key) until the
// save system's sync objects take it over; nothing else depends on it.
struct SaveData_TimeStamp {
  // The version of the legacy binary form.
  static constexpr std::int32_t Format = 1;

  std::uint64_t m_timestamp = 0;

  static constexpr auto JsonFields() { return std::tuple{JsonField{"m_timestamp", &SaveData_TimeStamp::m_timestamp}}; }
  friend bool operator==(const SaveData_TimeStamp&, const SaveData_TimeStamp&) = default;
};

}  // namespace ashvale
