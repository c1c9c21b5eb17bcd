/*
 * Runs ParseJsonBody over nested brackets, cut-off text and an empty body, checking the discarded
 * value and the tooDeep flag separately, so that a body past the cap can be told from one that is
 * not JSON.
 */
#include "JsonBody.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using loopback::kMaxJsonNesting;
using loopback::ParseJsonBody;

TEST(JsonBody, ABodyTooDeepOrNotJsonReadsAsDiscardedAndOneWithinTheCapAsItsValue) {
  // Every bracket is closed, so depth alone can get this text refused; atCap is one level
  // shallower.
  const std::string deep = std::string(kMaxJsonNesting + 1, '[') + std::string(kMaxJsonNesting + 1, ']');
  const std::string atCap = std::string(kMaxJsonNesting, '[') + std::string(kMaxJsonNesting, ']');
  // Brackets inside a string do not count.
  const std::string quoted = "{\"a\":\"" + std::string(500, '[') + "\"}";
  struct Case {
    const char* name;
    std::string text;
    bool discarded;
    bool tooDeep;
  };
  for (const Case& c : {Case{"too deep", deep, true, true}, Case{"not JSON", "{\"a\":", true, false},
                        Case{"empty", "", true, false}, Case{"at the cap", atCap, false, false},
                        Case{"brackets in a string", quoted, false, false}}) {
    SCOPED_TRACE(c.name);
    const loopback::JsonBody body = ParseJsonBody(c.text);
    EXPECT_EQ(body.value.is_discarded(), c.discarded);
    EXPECT_EQ(body.tooDeep, c.tooDeep);
  }
  EXPECT_TRUE(ParseJsonBody("", nlohmann::json::object()).value.is_object()) << "an empty body as the caller says";
}

}  // namespace
