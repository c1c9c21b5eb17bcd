/*
 * Compares hash, MAC and text encoding helpers with fixed expected strings. The output forms
 * differ and callers depend on them: MD5 is lower-case hex, HMAC-SHA1 is Base64, and ToHexString
 * writes upper-case hex.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CryptoExtensions.h"
#include "core/EncodeUtils.h"

namespace ashvale {
namespace {

// Gives a view of the text's bytes without copying, so the text must outlive the span; the callers
// pass string literals.
std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(CryptoExtensionsTest, Md5IsLowerCaseHexOfUtf8Bytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {"Grüße, 世界", "3f09d838cd485bfad6c29ac11286f1ac"},
  };
  for (const auto& [input, expected] : cases) {
    SCOPED_TRACE(input);
    EXPECT_EQ(CryptoExtensions::ToMD5(input), expected);
  }
}

TEST(CryptoExtensionsTest, HmacSha1IsBase64OfTheMac) {
  EXPECT_EQ(CryptoExtensions::ToHMACSHA1("The quick brown fox jumps over the lazy dog", "key"),
            "3nybhbi3iqa8ino29wqQcBydtNk=");
  EXPECT_EQ(CryptoExtensions::ToHMACSHA1("", ""), "+9sdGxiqbAgyS31ktx+3Y3BpDh0=");
}

TEST(EncodeUtilsTest, HmacSha256MatchesReferenceVectors) {
  EXPECT_EQ(EncodeUtils::ToHexString(
                EncodeUtils::ComputeHMACSHA256Hash(BytesOf("Jefe"), BytesOf("what do ya want for nothing?"))),
            "5BDCC146BF60754E6A042426089575C75A003F089D2739839DEC58B964EC3843");
  // An empty key and an empty message are valid input and still yield a full 32-byte MAC.
  const auto emptyKeyMac = EncodeUtils::ComputeHMACSHA256Hash({}, {});
  EXPECT_EQ(emptyKeyMac.size(), 32u);
  EXPECT_EQ(EncodeUtils::ToHexString(emptyKeyMac), "B613679A0814D9EC772F95D778C35FC5FF1697C493715653C6C712144292C5AD");
}

TEST(EncodeUtilsTest, HexIsUpperCaseTwoDigitsPerByteAndBase64IsOfUtf8) {
  const std::uint8_t bytes[] = {0x0A, 0xFF, 0x00};
  // The span covers the first two of the three bytes; 0x0A must keep its leading zero.
  EXPECT_EQ(EncodeUtils::ToHexString(std::span(bytes, 2)), "0AFF");
  EXPECT_EQ(EncodeUtils::ToHexString(bytes), "0AFF00");
  EXPECT_EQ(EncodeUtils::ToHexString({}), "");
  // "ü" is the two UTF-8 bytes C3 BC, hence three digits and one "=".
  EXPECT_EQ(EncodeUtils::Base64Encode("ü"), "w7w=");
}

}  // namespace
}  // namespace ashvale
