/*
 * Fixes how the text of a spreadsheet cell turns into numbers, flags, lists, ranges and enum
 * values. Text that cannot be read falls back to zero, false or the enum's zero member instead of
 * raising an error. An empty cell gives no value for lists and ranges, and a cell that is absent
 * altogether is handled by the static conversions that take a pointer.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/ExcelCellData.h"

namespace ashvale {
namespace {

// Spaces, tabs and a carriage return around the number are trimmed, but the no-break space is not.
// The whole remainder must be an integer, so "12.0" gives 0, not 12. Values outside the 32-bit
// range also give 0 instead of wrapping or clamping: 2147483647 is kept, 2147483648 is not.
TEST(ExcelCellDataTest, Int32) {
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"12", 12},
      {" 12\t", 12},
      {"+12", 12},
      {"-7", -7},
      {"12.0", 0},
      {"abc", 0},
      {"", 0},
      {"1,000", 0},
      {"1 2", 0},
      {"-", 0},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", 0},
      {"99999999999", 0},
      {"12\r", 12},
      {"\u00A012", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ExcelCellData(c.text).Int32(), c.value);
  }
}

// Only plain decimal notation counts, so "inf", "nan" and hex give 0. "1e50" is too large for a
// float and becomes 0, not infinity.
TEST(ExcelCellDataTest, Float) {
  const struct {
    const char* text;
    float value;
  } cases[] = {
      {"0.25", 0.25f}, {"-1e2", -100.0f}, {" 1.5 ", 1.5f}, {".5", 0.5f},   {"5.", 5.0f},  {"+2E-1", 0.2f},
      {"", 0.0f},      {"abc", 0.0f},     {"1,5", 0.0f},   {"inf", 0.0f},  {"nan", 0.0f}, {"0x10", 0.0f},
      {"1e", 0.0f},    {".", 0.0f},       {"1e-50", 0.0f}, {"1e50", 0.0f}, {"3", 3.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ExcelCellData(c.text).Float(), c.value);
  }
}

TEST(ExcelCellDataTest, Bool) {
  for (const char* text : {"x", "X", "True", "true", "TRUE", "t", "T", "1"}) {
    EXPECT_TRUE(ExcelCellData(text).Bool()) << text;
  }
  // Unlike the numbers, flags are not trimmed: "x" is true, "x " is false.
  for (const char* text : {"", " x", "x ", "yes", "0", "false", "tru", "2"}) {
    EXPECT_FALSE(ExcelCellData(text).Bool()) << text;
  }
}

// The text is split at commas first and each part trimmed afterwards, with empty parts kept so
// that positions do not shift. An empty cell gives no list at all.
TEST(ExcelCellDataTest, StringArray) {
  EXPECT_EQ(ExcelCellData("").StringArray(), std::nullopt);
  EXPECT_EQ(ExcelCellData("a, b,,c").StringArray(), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(ExcelCellData(" solo ").StringArray(), (std::vector<std::string>{"solo"}));
  EXPECT_EQ(ExcelCellData(",").StringArray(), (std::vector<std::string>{"", ""}));
}

// A single number serves as both ends, an unreadable part becomes 0, and parts after the second
// are ignored. The ends are not sorted, so "5,2" stays 5 to 2.
TEST(ExcelCellDataTest, Ranges) {
  const struct {
    const char* text;
    std::optional<RangeI> range;
  } intCases[] = {
      {"3", RangeI(3, 3)}, {"2,5", RangeI(2, 5)}, {"2,x", RangeI(2, 0)},     {"1,2,3", RangeI(1, 2)},
      {"", std::nullopt},  {"x", RangeI(0, 0)},   {" 4 , 6 ", RangeI(4, 6)}, {"5,2", RangeI(5, 2)},
  };
  for (const auto& c : intCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ExcelCellData(c.text).RangeI(), c.range);
  }
  EXPECT_EQ(ExcelCellData("1,1.5").RangeF(), RangeF(1.0f, 1.5f));
  EXPECT_EQ(ExcelCellData("2").RangeF(), RangeF(2.0f, 2.0f));
  EXPECT_EQ(ExcelCellData("0.5,y").RangeF(), RangeF(0.5f, 0.0f));
  EXPECT_EQ(ExcelCellData("").RangeF(), std::nullopt);
}

// For a null cell, conversions with an optional result return nullopt, while those returning a
// plain value throw, so a missing column cannot pass for 0 or false.
TEST(ExcelCellDataTest, AbsentCells) {
  EXPECT_EQ(ExcelCellData::ToText(nullptr), std::nullopt);
  EXPECT_EQ(ExcelCellData::ToStringArray(nullptr), std::nullopt);
  EXPECT_EQ(ExcelCellData::ToRangeI(nullptr), std::nullopt);
  EXPECT_EQ(ExcelCellData::ToRangeF(nullptr), std::nullopt);
  EXPECT_THROW(ExcelCellData::ToInt32(nullptr), MissingCellError);
  EXPECT_THROW(ExcelCellData::ToFloat(nullptr), MissingCellError);
  EXPECT_THROW(ExcelCellData::ToBool(nullptr), MissingCellError);

  const ExcelCellData cell("7");
  EXPECT_EQ(ExcelCellData::ToText(&cell), "7");
  EXPECT_EQ(ExcelCellData::ToInt32(&cell), 7);
  const ExcelCellData mark("x");
  EXPECT_TRUE(ExcelCellData::ToBool(&mark));
}

// The gap between 1 and 4 provides a number, 3, that matches no member.
enum class Tint { None = 0, Red = 1, Blue = 4 };

// The unnamed parameter only selects the overload by type. The table is static, so the returned
// span stays valid after the call.
std::span<const EnumMember<Tint>> EnumMembers(Tint) {
  static constexpr std::array<EnumMember<Tint>, 3> kMembers{
      {{"None", Tint::None}, {"Red", Tint::Red}, {"Blue", Tint::Blue}}};
  return kMembers;
}

// Accepts an exact, case-sensitive member name or the number of an existing member; "blue" and "3"
// both fall back to None.
TEST(ExcelCellDataTest, Enum) {
  EXPECT_EQ(ExcelCellData("Blue").Enum<Tint>(), Tint::Blue);
  EXPECT_EQ(ExcelCellData("4").Enum<Tint>(), Tint::Blue);
  EXPECT_EQ(ExcelCellData("blue").Enum<Tint>(), Tint::None);
  EXPECT_EQ(ExcelCellData("3").Enum<Tint>(), Tint::None);
  EXPECT_EQ(ExcelCellData("").Enum<Tint>(), Tint::None);
}

}  // namespace
}  // namespace ashvale
