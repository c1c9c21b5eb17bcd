/*
 * Pins the results of the small stateless text, bit, language and enum helpers, mostly as tables
 * of input and expected output. The weight lies on the edges: empty text, non-ASCII letters,
 * extreme integers, negative padding and values outside an enum. SCOPED_TRACE names the table row
 * in a failure, since the rows share one assertion.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/BitsExtensionMethods.h"
#include "core/EnumUtils.h"
#include "core/IntToString.h"
#include "core/Language.h"
#include "core/StringExtensions.h"

namespace ashvale {
namespace {

enum class StorePlatform { Android = 1, GooglePlay = 4 };
// The parameter is unnamed because its type alone picks this overload; the value passed is not
// read. The table supplies the names that EnumUtils is tested with below.
constexpr auto EnumMembers(StorePlatform) {
  return std::array{EnumMember<StorePlatform>{"Android", StorePlatform::Android},
                    EnumMember<StorePlatform>{"GooglePlay", StorePlatform::GooglePlay}};
}

TEST(IntToStringTest, SmallNumbersFromTheTableOthersComputed) {
  // The smallest value is written as a subtraction because 2147483648 does not fit a 32-bit int,
  // so a plain -2147483648 would be the negation of a wider literal.
  const std::pair<std::int32_t, const char*> cases[] = {{0, "0"},
                                                        {7, "7"},
                                                        {99, "99"},
                                                        {100, "100"},
                                                        {-1, "-1"},
                                                        {-2147483647 - 1, "-2147483648"},
                                                        {2147483647, "2147483647"}};
  for (const auto& [n, text] : cases) {
    SCOPED_TRACE(n);
    EXPECT_EQ(IntToString::Get(n), text);
  }
}

TEST(StringExtensionsTest, CharacterClassesCoverTheWholeText) {
  struct Case {
    const char* text;
    bool alpha, alphaNumeric, withUnderscore;
  };
  // Empty text belongs to no class, a trailing newline spoils the match, and letters outside ASCII
  // do not count as letters.
  const Case cases[] = {
      {"abcXYZ", true, true, true},   {"abc123", false, true, true},  {"a_1", false, false, true},
      {"", false, false, false},      {"abc\n", false, false, false}, {"ab c", false, false, false},
      {"Grüße", false, false, false}, {"__", false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StringExtensions::IsAlpha(c.text), c.alpha);
    EXPECT_EQ(StringExtensions::IsAlphaNumeric(c.text), c.alphaNumeric);
    EXPECT_EQ(StringExtensions::IsAlphaNumericWithUnderscore(c.text), c.withUnderscore);
  }
}

TEST(StringExtensionsTest, Base64AndUrlForm) {
  // In UTF-8 the text is the four bytes C3 BC 3F 3E. The first three give "w7w/", and the lone
  // last byte gives "Pg" plus two padding signs.
  EXPECT_EQ(StringExtensions::ToBase64("ü?>"), "w7w/Pg==");
  // The URL form turns "/" into "_" and "+" into "-", and drops the "=" padding.
  EXPECT_EQ(StringExtensions::Base64ToUrl("w7w/Pg+="), "w7w_Pg-");
  EXPECT_EQ(StringExtensions::Base64ToUrl("plainText09"), "plainText09");
}

TEST(BitsExtensionMethodsTest, BinaryDigitsWithOptionalPadding) {
  struct Case {
    std::uint32_t number;
    int padding;
    const char* text;
  };
  // Padding is a minimum width and does not cut digits: 5 is "101" at width 2 and "00000101" at
  // width 8. Zero has no digits of its own, so without padding it gives empty text, and a negative
  // width acts like none.
  const Case cases[] = {{5, 8, "00000101"}, {5, 2, "101"}, {5, 0, "101"},
                        {0, 0, ""},         {0, 3, "000"}, {0xFFFFFFFFu, 0, "11111111111111111111111111111111"},
                        {1, -4, "1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BitsExtensionMethods::ToBinaryString(c.number, c.padding), c.text);
  }
  // Bits are merged, not summed: 1010 and 0110 give 1110, where addition would give 10000.
  EXPECT_EQ(BitsExtensionMethods::AddBit(0b1010u, 0b0110u), 0b1110u);
}

TEST(LanguageExtensionsTest, NamesAndSystemLanguages) {
  EXPECT_EQ(LanguageExtensions::GetName(Language::PT_BR), "Português (BR)");
  EXPECT_EQ(LanguageExtensions::GetName(Language::RU), "русский язык");
  EXPECT_EQ(LanguageExtensions::GetName(Language::None), "English");
  // A number outside the enum falls back to English, just as None does.
  EXPECT_EQ(LanguageExtensions::GetName(static_cast<Language>(42)), "English");
  EXPECT_EQ(LanguageExtensions::ToLanguage("German"), Language::DE);
  EXPECT_EQ(LanguageExtensions::ToLanguage("Portuguese"), Language::PT_BR);
  EXPECT_EQ(LanguageExtensions::ToLanguage("Turkish"), Language::TR);
  EXPECT_EQ(LanguageExtensions::ToLanguage("ChineseSimplified"), Language::EN);
}

TEST(EnumUtilsTest, NamesBothWays) {
  EXPECT_EQ(EnumUtils::ToString<StorePlatform>(StorePlatform::Android, LetterCase::Lower), "android");
  EXPECT_EQ(EnumUtils::ToString<StorePlatform>(StorePlatform::GooglePlay), "GooglePlay");
  EXPECT_EQ(EnumUtils::ToString<StorePlatform>(std::nullopt), std::nullopt);  // none, not ""
  // A value without a member comes out as its number, but Parse does not take numbers back: "1" is
  // refused below although Android has that value.
  EXPECT_EQ(EnumUtils::ToString<StorePlatform>(static_cast<StorePlatform>(9)), "9");
  EXPECT_EQ(EnumUtils::Parse<StorePlatform>("googleplay"), StorePlatform::GooglePlay);
  EXPECT_EQ(EnumUtils::Parse<StorePlatform>(" ANDROID "), StorePlatform::Android);
  EXPECT_EQ(EnumUtils::Parse<StorePlatform>("Ios"), std::nullopt);
  EXPECT_EQ(EnumUtils::Parse<StorePlatform>("1"), std::nullopt);
}

}  // namespace
}  // namespace ashvale
