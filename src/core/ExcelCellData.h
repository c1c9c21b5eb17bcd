#pragma once

#include "core/EnumMember.h"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/RangeF.h"
#include "core/RangeI.h"
#include "core/SheetTextUtils.h"

namespace ashvale {

// Raised when an absent cell (a column out of range, a name missing from a two-column dictionary) is
// read as a number or a bool.
class MissingCellError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One member of an enumeration that sheets name. An enumeration opts in to `ExcelCellData::Enum` by
// providing, next to it, `std::span<const EnumMember<T>> EnumMembers(T)` (found by argument-dependent
// lookup) listing its members.
template <class T>
concept SheetEnum = std::is_enum_v<T> && requires(T value) {
  { EnumMembers(value) } -> std::convertible_to<std::span<const EnumMember<T>>>;
};

// One cell of a data sheet: its text, never trimmed by the conversions (the import has already trimmed
// single-line cells). Conversions of bad text never fail: unparsable numbers read as 0.
class ExcelCellData {
 public:
  static constexpr char k_splitListChars = ',';

  std::string Data;

  ExcelCellData() = default;
  explicit ExcelCellData(std::string data) : Data(std::move(data)) {}

  const std::string& String() const { return Data; }
  std::string ToString() const { return Data; }
  bool HasValue() const { return !Data.empty(); }
  // A decimal integer with optional sign and surrounding white space; anything else (including
  // "12.0") is 0.
  std::int32_t Int32() const;
  // A decimal float ('.' as the point, optional sign and exponent); anything else is 0.
  float Float() const;
  // "x", "X", and (case-insensitive) "true", "t", "1" are true; everything else, untrimmed, is false.
  bool Bool() const;
  // nullopt for the empty text; else the parts between commas (empty parts kept), each trimmed.
  std::optional<std::vector<std::string>> StringArray() const;
  // nullopt for the empty text; else Min = the first part and Max = the second (or Min when there is
  // one) by the Int32 rules; further parts are ignored.
  std::optional<ashvale::RangeI> RangeI() const;
  // As RangeI with the Float rules.
  std::optional<ashvale::RangeF> RangeF() const;
  // The member whose name equals the text exactly, or whose number the text gives; else the zero value.
  template <SheetEnum T>
  T Enum() const {
    const std::span<const EnumMember<T>> members = EnumMembers(T{});
    for (const auto& member : members) {
      if (member.name == Data) return member.value;
    }
    if (const auto number = SheetTextUtils::ParseInt32(Data)) {
      for (const auto& member : members) {
        if (static_cast<std::int64_t>(member.value) == *number) return member.value;
      }
    }
    return T{};
  }

  // The one-step reads of feature code, which also take an absent cell (nullptr, as a column out of
  // range answers): text, list and range read as nullopt, numbers and bools raise MissingCellError.
  static std::optional<std::string> ToText(const ExcelCellData* cell);
  static std::int32_t ToInt32(const ExcelCellData* cell);
  static float ToFloat(const ExcelCellData* cell);
  static bool ToBool(const ExcelCellData* cell);
  static std::optional<std::vector<std::string>> ToStringArray(const ExcelCellData* cell);
  static std::optional<ashvale::RangeI> ToRangeI(const ExcelCellData* cell);
  static std::optional<ashvale::RangeF> ToRangeF(const ExcelCellData* cell);

  friend bool operator==(const ExcelCellData&, const ExcelCellData&) = default;
};

}  // namespace ashvale
