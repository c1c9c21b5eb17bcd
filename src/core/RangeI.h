#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ashvale {

// An integer range {Min, Max} as data sheets give it ("min,max"). The bounds are not ordered.
// `Contains` excludes Max, while `Random` can answer it.
class RangeI {
 public:
  std::int32_t Min = 0;
  std::int32_t Max = 0;

  constexpr RangeI() = default;
  constexpr RangeI(std::int32_t min, std::int32_t max) : Min(min), Max(max) {}

  float Midpoint() const {
    return (static_cast<float>(Max) - static_cast<float>(Min)) * 0.5f + static_cast<float>(Min);
  }
  // Min + ((Max - Min) × percent truncated toward zero).
  std::int32_t GetValueAtPercentOfRange(float percent) const;
  // Min <= val < Max.
  bool Contains(std::int32_t val) const { return Min <= val && val < Max; }
  // Globals::RandomInt(Min, Max): both ends included.
  std::int32_t Random() const;
  std::string ToString() const;
  // "4" when Min = Max, else "1-3".
  std::string ToReadableString() const;

  // As RangeF::FromString, with strict integer parts.
  static std::optional<RangeI> FromString(std::string_view cellData, std::string_view header);

  friend bool operator==(const RangeI&, const RangeI&) = default;
};

}  // namespace ashvale
