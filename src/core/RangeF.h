#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/SaveData_RangeF.h"

namespace ashvale {

// A float range {Min, Max} as data sheets give it ("min,max"). The bounds are not ordered: Min > Max
// is kept as it stands.
class RangeF {
 public:
  float Min = 0.0f;
  float Max = 0.0f;

  constexpr RangeF() = default;
  constexpr RangeF(float min, float max) : Min(min), Max(max) {}
  explicit constexpr RangeF(const SaveData_RangeF& data) : Min(data.Min), Max(data.Max) {}

  // A new save record of both bounds.
  SaveData_RangeF GetSaveDataObject() const { return SaveData_RangeF(Min, Max); }

  float Span() const;
  float Midpoint() const { return Min + (Max - Min) * 0.5f; }
  // A value drawn by the shared generator of Globals between Min and Max.
  float Random() const;
  float GetValueAtPercentOfRange(float percent) const { return Min + (Max - Min) * percent; }
  // (value - Min) / Span; a zero span gives an infinite or not-a-number result.
  float GetPercentOfRangeAtValue(float value) const { return (value - Min) / Span(); }
  void ClampMinAt(float clamp) {
    if (clamp > Min) Min = clamp;
  }
  // Both ends included.
  bool Contains(float f) const { return Min <= f && f <= Max; }
  float ClampF(float f) const {
    if (f < Min) return Min;
    if (f > Max) return Max;
    return f;
  }
  std::string ToString() const;

  // Strict reading of "min" or "min,max": nullopt for the empty text and, silently, for three or more
  // parts; a part that is not a number is reported to error reporting (naming the column header) and
  // gives nullopt.
  static std::optional<RangeF> FromString(std::string_view cellData, std::string_view header);

  friend bool operator==(const RangeF&, const RangeF&) = default;
};

}  // namespace ashvale
