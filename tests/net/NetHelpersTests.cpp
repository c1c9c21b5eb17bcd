/*
 * Checks two helpers by exact results: the growing delays of a back-off object and the query
 * string appended to a url. The back-off keeps state between calls, so each sequence starts from a
 * new object, while the url helper is called statically with its whole input.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "net/ExponentialBackOff.h"
#include "net/NetExtensions.h"

namespace {

using ashvale::ExponentialBackOff;
using ashvale::NetExtensions;
using ashvale::QueryParameters;

// Each Next() moves the back-off on, so a second Take on the same object would continue the
// sequence.
std::vector<std::int32_t> Take(ExponentialBackOff& backOff, int count) {
  std::vector<std::int32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(backOff.Next());
  return out;
}

TEST(ExponentialBackOffTest, GrowsByTheFactorUpToTheCap) {
  ExponentialBackOff custom(100, 1000, 2.5f);
  // 625 * 2.5 = 1562.5 exceeds the cap, so 1000 is returned from then on.
  EXPECT_EQ(Take(custom, 5), (std::vector<std::int32_t>{100, 250, 625, 1000, 1000}));

  ExponentialBackOff defaults;
  EXPECT_EQ(Take(defaults, 9),
            (std::vector<std::int32_t>{500, 2000, 8000, 32000, 128000, 512000, 2048000, 3600000, 3600000}));
}

TEST(ExponentialBackOffTest, ProductsPastTheIntegerRangeStopAtTheCap) {
  const std::int32_t max = std::numeric_limits<std::int32_t>::max();
  ExponentialBackOff wide(1'000'000'000, max, 1000.0f);
  // The second product, 10^12, does not fit in 32 bits and must end at the cap instead of
  // wrapping.
  EXPECT_EQ(Take(wide, 3), (std::vector<std::int32_t>{1'000'000'000, max, max}));
  ExponentialBackOff fractional(7, 1000, 1.5f);  // 7 * 1.5 = 10.5, floored
  EXPECT_EQ(Take(fractional, 3), (std::vector<std::int32_t>{7, 10, 15}));
}

TEST(AppendQueryParamsTest, WritesPairsInOrderAndEscapesThem) {
  const struct {
    const char* name;
    QueryParameters parameters;
    const char* expected;
  } cases[] = {
      {"none", {}, "https://h/p"},
      {"two", {{"a", "1"}, {"b", "2"}}, "https://h/p?a=1&b=2"},
      {"order_kept", {{"z", "1"}, {"a", "2"}}, "https://h/p?z=1&a=2"},
      {"empty_value", {{"k", ""}}, "https://h/p?k="},
      {"reserved_characters",
       {{"a&b", "1=2&c=3"}, {"q", "x y/#?"}},
       "https://h/p?a%26b=1%3D2%26c%3D3&q=x%20y%2F%23%3F"},
      {"unreserved_kept", {{"v", "1.2.3-beta_~"}}, "https://h/p?v=1.2.3-beta_~"},
      {"utf8_and_controls", {{"n", "\xc3\xa9\r\n%"}}, "https://h/p?n=%C3%A9%0D%0A%25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NetExtensions::AppendQueryParams("https://h/p", c.parameters), c.expected);
  }
  // Without parameters no "?" is added.
  EXPECT_EQ(NetExtensions::AppendQueryParams("https://h/p&", {}), "https://h/p&") << "the url's own text stays";
}

}  // namespace
