#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "services/abtest/ABTestRecords.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;

// The stored instance: one JSON object of every member by its stored name, the variant document
// in place whatever the other members' texts hold, and it reads back as the instance it was.
TEST(ABTestRecords, AStoredInstanceIsTheObjectOfItsMembersAndReadsBack) {
  ABTestInstanceData plain;
  plain.testKey = "shop-v2";
  plain.variantKey = "B";
  plain.variantData = Json{{"shop", {{"rows", {1, 2, 3}}, {"title", "Caf\u00e9 \"sale\""}}}, {"on", true}};
  plain.testStatus = "ACTIVE";
  plain.registerTimestamp = "1799039939";
  plain.testStartTimestamp = "1798000000";
  plain.testEndTimestamp = "1800000000";
  plain.testInstanceStatus = "ACCEPTED";
  plain.registerAppVersion = "1.2.3";
  plain.registerBuildNumber = "45";
  plain.testSlug = "av-shop-v2-rollout";
  // Member texts that spell the variant document's key and its placeholder.
  ABTestInstanceData lookalike = plain;
  lookalike.testKey = "\"variantData\":null";
  lookalike.leaveTimestamp = "{\"variantData\":null}";
  lookalike.testSlug = "variantData";
  lookalike.variantData = Json::object();
  ABTestInstanceData noDocument = plain;
  noDocument.variantData = nullptr;

  for (const ABTestInstanceData& i : {plain, lookalike, noDocument}) {
    SCOPED_TRACE(i.testKey);
    const std::string text = InstanceToJson(i);
    // The text is the library's own writing of the object it holds.
    const Json stored = Json::parse(text);
    EXPECT_EQ(stored.dump(), text);
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored.size(), 12u);
    EXPECT_EQ(stored.at("variantData"), i.variantData);
    EXPECT_EQ(stored.at("testKey"), i.testKey);
    EXPECT_EQ(stored.at("leaveTimestamp"), i.leaveTimestamp);
    EXPECT_EQ(stored.at("startDate"), i.testStartTimestamp);
    EXPECT_EQ(stored.at("testSlug"), i.testSlug);
    if (!i.variantData.is_object()) continue;  // a stored instance without its document is not read back
    const auto read = InstanceFromJson(text);
    ASSERT_TRUE(read && *read);
    const ABTestInstanceData& back = **read;
    EXPECT_EQ(back.testKey, i.testKey);
    EXPECT_EQ(back.variantData, i.variantData);
    EXPECT_EQ(back.leaveTimestamp, i.leaveTimestamp);
    EXPECT_EQ(back.testStartTimestamp, i.testStartTimestamp);
    EXPECT_EQ(back.testSlug, i.testSlug);
  }
  EXPECT_EQ(InstanceToJson(std::nullopt), "null");
}

}  // namespace
}  // namespace ashvale
