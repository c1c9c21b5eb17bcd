// The China back end's counter answer reads its numbers only as the 32-bit integers they stand for:
// a counter of 2^64 - 1 is refused, not read as -1.

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "services/ChinaRemoteService.h"

namespace ashvale {
namespace {

TEST(ChinaCounterAnswerTest, CountersOutsideThe32BitRangeOrWithAFractionRefuseTheAnswer) {
  struct Case {
    const char* value;
    std::optional<std::int32_t> read;
  };
  const Case cases[] = {
      {"3", 3},
      {"3.0", 3},
      {"-1", -1},
      {"2147483647", 2147483647},
      {"2147483648", std::nullopt},
      {"18446744073709551615", std::nullopt},
      {"-9223372036854775808", std::nullopt},
      {"1e30", std::nullopt},
      {"2.5", std::nullopt},
      {"\"3\"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    for (const char* member : {"value", "limit", "errorCode"}) {
      SCOPED_TRACE(member);
      nlohmann::json body = {{"status", "OK"}, {"value", 1}, {"limit", 5}};
      body[member] = nlohmann::json::parse(c.value);
      GameCounterResponse answer;
      ASSERT_EQ(answer.Read(body), c.read.has_value());
      if (!c.read) continue;
      const std::string name = member;
      EXPECT_EQ(name == "value" ? answer.value : name == "limit" ? answer.limit : answer.errorCode, *c.read);
    }
  }
}

}  // namespace
}  // namespace ashvale
