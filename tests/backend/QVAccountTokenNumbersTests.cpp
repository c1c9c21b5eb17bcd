// The account token's time claims read only as the 64-bit integers they stand for.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "backend/QVAccountToken.h"
#include "core/Base64.h"

namespace ashvale {
namespace {

// A token whose claims are `claims` (the signature is not checked by the reader).
std::string TokenOf(const std::string& claims) {
  std::string payload = Base64::Encode(claims);
  while (!payload.empty() && payload.back() == '=') payload.pop_back();
  for (char& c : payload) c = c == '+' ? '-' : c == '/' ? '_' : c;
  return "eyJhbGciOiJIUzI1NiJ9." + payload + ".c2ln";
}

TEST(QVAccountTokenNumbersTest, TimeClaimsOutsideThe64BitRangeOrWithAFractionRefuseTheClaims) {
  struct Case {
    const char* exp;
    std::optional<std::int64_t> read;
  };
  const Case cases[] = {
      {"1900000000", 1900000000},
      {"1900000000.0", 1900000000},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"9223372036854775808", std::nullopt},
      {"18446744073709551615", std::nullopt},  // was read as -1: a token that never expires read as expired
      {"1e300", std::nullopt},
      {"1900000000.5", std::nullopt},
      {"\"1900000000\"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exp);
    const auto claims =
        QVAccountToken::JwtToClaims(TokenOf(std::string(R"({"sub":"acc-1","iat":1,"exp":)") + c.exp + "}"));
    ASSERT_EQ(claims.has_value(), c.read.has_value());
    if (claims) {
      EXPECT_EQ(claims->ExpiresAt, *c.read);
      EXPECT_EQ(claims->Subject, "acc-1");
    }
  }
}

}  // namespace
}  // namespace ashvale
