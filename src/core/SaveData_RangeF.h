#pragma once

#include <cstdint>
#include <tuple>

#include "core/JsonRecord.h"

namespace ashvale {

class RangeF;

// The save record of a float range. It carries a JSON form of its own (field names as keys) until
// the save system's sync objects take it over.
struct SaveData_RangeF {
  // The version of the legacy binary form.
  static constexpr std::int32_t Format = 1;

  float Min = 0.0f;
  float Max = 0.0f;

  SaveData_RangeF() = default;
  SaveData_RangeF(float min, float max) : Min(min), Max(max) {}
  // The same as range.GetSaveDataObject().
  explicit SaveData_RangeF(const RangeF& range);

  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"Min", &SaveData_RangeF::Min}, JsonField{"Max", &SaveData_RangeF::Max}};
  }
  friend bool operator==(const SaveData_RangeF&, const SaveData_RangeF&) = default;
};

}  // namespace ashvale
