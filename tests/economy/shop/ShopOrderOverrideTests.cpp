// The shop order overrides: kept by priority in the preferences, the lists derived from them, a
// restart that restores them, and a stored text that does not read.

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/shop/QVShopOrderOverrideManager.h"
#include "support/LogCapture.h"
#include "support/PreferenceStoreDouble.h"

namespace ashvale {
namespace {

// Keeps the texts it is given.
class TextPreferences final : public testing_support::PreferenceStoreDouble {
 public:
  // The flush mode is ignored; a text is readable as soon as it is set. Keys are copied into a
  // std::string because this map cannot be searched by string_view.
  void SetString(std::string_view key, std::string_view value, PreferenceFlush) override {
    texts[std::string(key)] = std::string(value);
  }
  void Remove(std::string_view key) override { texts.erase(std::string(key)); }
  bool HasKey(std::string_view key) const override { return texts.count(std::string(key)) > 0; }
  // The fallback is for a missing key only; a key stored with an empty text gives that empty text.
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    const auto it = texts.find(std::string(key));
    return it == texts.end() ? std::string(fallback) : it->second;
  }
  // Public so that a test can put a text in place before the manager starts, as if an earlier run
  // had left it.
  std::map<std::string, std::string> texts;
};

// Without placements the optional list stays unset instead of being set to an empty one, so a
// plain override looks like a response that lacks the member.
QVShopOrderOverrideResponse Override(std::int32_t priority, std::vector<std::string> ids,
                                     std::vector<QVShopOrderOverrideExactPlacement> placements = {}) {
  QVShopOrderOverrideResponse response;
  response.priorityIndex = priority;
  response.orderIdList = std::move(ids);
  if (!placements.empty()) response.exactPlacementList = std::move(placements);
  return response;
}

// Keeps the manager's own order, so comparing the result also checks the sorting.
std::vector<std::int32_t> Priorities() {
  std::vector<std::int32_t> priorities;
  for (const auto& entry : QVShopOrderOverrideManager::GetOrderOverrideData())
    priorities.push_back(entry.priorityIndex);
  return priorities;
}

using Placements = std::vector<std::pair<std::string, std::int32_t>>;

TEST(ShopOrderOverrideTest, OverridesArePerPrioritySortedAndSurviveARestart) {
  TextPreferences preferences;
  QVShopOrderOverrideManager::Init(&preferences);
  // Replaced by the third call, which has the same priority. Egg_A and its Chest placement at 4
  // must then be gone, or Chest would have two positions to choose from.
  QVShopOrderOverrideManager::Add(Override(5, {"Egg_A"}, {{"Chest", 4}}));
  QVShopOrderOverrideManager::Add(Override(1, {"Egg_B", "eggs"}, {{"Chest", 6}, {"Tower", 0}}));
  // Tower is already placed at 0 by priority 1, so the 2 given here loses and only Hut is new. The
  // merged list reads 0, 6, 3: the placements of priority 1 in order, followed by what priority 5
  // adds.
  QVShopOrderOverrideManager::Add(Override(5, {"Egg_C"}, {{"Tower", 2}, {"Hut", 3}}));
  EXPECT_EQ(Priorities(), (std::vector<std::int32_t>{1, 5}));
  EXPECT_EQ(QVShopOrderOverrideManager::GetOrderOverrideList(), (std::vector<std::string>{"Egg_B", "eggs", "Egg_C"}));
  // The lower priority places a template, whichever position is smaller; placements sorted by order.
  const Placements expected{{"Tower", 0}, {"Chest", 6}, {"Hut", 3}};
  ASSERT_TRUE(QVShopOrderOverrideManager::GetExactPlacementList());
  EXPECT_EQ(*QVShopOrderOverrideManager::GetExactPlacementList(), expected);

  // A restart reads the same overrides back from "SHOP_OVERRIDE".
  ASSERT_TRUE(preferences.HasKey(QVShopOrderOverrideManager::shopOverrideKey));
  // Without a store the manager starts empty, which clears its static state while the text stays
  // in preferences. That makes the next Init read the overrides back instead of finding them still
  // in memory.
  QVShopOrderOverrideManager::Init(nullptr);
  EXPECT_TRUE(QVShopOrderOverrideManager::GetOrderOverrideList().empty());
  QVShopOrderOverrideManager::Init(&preferences);
  EXPECT_EQ(Priorities(), (std::vector<std::int32_t>{1, 5}));
  EXPECT_EQ(QVShopOrderOverrideManager::GetOrderOverrideList(), (std::vector<std::string>{"Egg_B", "eggs", "Egg_C"}));
  EXPECT_EQ(*QVShopOrderOverrideManager::GetExactPlacementList(), expected);
  // The manager is static and Add writes to the store given to Init, so it has to let go of
  // preferences before this local object is destroyed. The other tests end the same way.
  QVShopOrderOverrideManager::Init(nullptr);
}

TEST(ShopOrderOverrideTest, AnOverrideWithoutIdsIsIgnoredWithALine) {
  TextPreferences preferences;
  QVShopOrderOverrideManager::Init(&preferences);
  QVShopOrderOverrideResponse noIds;
  // Both forms of nothing are covered: a response whose id list is unset and no response at all.
  // Neither may create the stored key.
  QVShopOrderOverrideManager::Add(noIds);
  QVShopOrderOverrideManager::Add(std::nullopt);
  EXPECT_TRUE(QVShopOrderOverrideManager::GetOrderOverrideData().empty());
  EXPECT_FALSE(preferences.HasKey(QVShopOrderOverrideManager::shopOverrideKey));
  QVShopOrderOverrideManager::Init(nullptr);
}

class UnreadableOverrideTest : public testing::TestWithParam<const char*> {};

// The text is written straight into the store, so Init is the first to read it. Removing the key
// matters because the same text would otherwise fail again at each start.
TEST_P(UnreadableOverrideTest, IsDeletedAndReportedAndTheGameGoesOnWithoutOverrides) {
  TextPreferences preferences;
  preferences.texts[QVShopOrderOverrideManager::shopOverrideKey] = GetParam();
  testing_support::LogCapture log;
  QVShopOrderOverrideManager::Init(&preferences);
  EXPECT_TRUE(QVShopOrderOverrideManager::GetOrderOverrideData().empty());
  EXPECT_TRUE(QVShopOrderOverrideManager::GetOrderOverrideList().empty());
  EXPECT_FALSE(preferences.HasKey(QVShopOrderOverrideManager::shopOverrideKey));
  EXPECT_EQ(log.Errors().size(), 1u);
  QVShopOrderOverrideManager::Init(nullptr);
}

// The stored text must be an array of objects. The second text is a valid override but not inside
// an array, and "[1, 2]" is an array of the wrong things. The last text has a good priority and
// good ids, and one placement order of -3e9 is enough to discard everything. Its two literals join
// into one text.
INSTANTIATE_TEST_SUITE_P(Texts, UnreadableOverrideTest,
                         testing::Values("not json", R"({"priorityIndex":1,"orderIdList":["a"]})", "[1, 2]",
                                         R"([{"priorityIndex":"high","orderIdList":["a"]}])",
                                         R"([{"priorityIndex":1,"orderIdList":[3]}])",
                                         R"([{"priorityIndex":1e10,"orderIdList":["a"]}])",
                                         R"([{"priorityIndex":1.5,"orderIdList":["a"]}])",
                                         R"([{"priorityIndex":1,"orderIdList":["a"],)"
                                         R"("exactPlacementList":[{"prefab":"p","order":-3e9}]}])"));

// The override's numbers are read whole and in range, with the member named in the refusal.
TEST(ShopOrderOverrideTest, NumbersOutOfRangeOrWithAFractionAreRefusedByName) {
  struct Case {
    const char* text;
    const char* member;
  };
  const Case cases[] = {
      {R"({"priorityIndex":1e10})", "\"priorityIndex\" is outside the range"},
      {R"({"priorityIndex":-2147483649})", "\"priorityIndex\" is outside the range"},
      {R"({"priorityIndex":2.5})", "\"priorityIndex\" is not a whole number"},
      {R"({"exactPlacementList":[{"prefab":"p","order":3e9}]})", "\"order\" is outside the range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      (void)QVShopOrderOverrideResponse::FromJson(nlohmann::json::parse(c.text));
      // Reached when nothing was thrown. Without it, a number that is wrongly accepted would let
      // the case pass without any check.
      ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find(c.member), std::string::npos) << error.what();
    }
  }
  // The lowest int32 value and 4.0 are whole and in range, so their decimal point does no harm;
  // one less, -2147483649, is refused above. The missing orderIdList is no error at this stage
  // either.
  const auto read = QVShopOrderOverrideResponse::FromJson(nlohmann::json::parse(
      R"({"priorityIndex":-2147483648.0,"exactPlacementList":[{"prefab":"p","order":4.0}]})"));
  // Written as a subtraction because 2147483648 does not fit an int, so the lowest value cannot be
  // written as one int literal.
  EXPECT_EQ(read.priorityIndex, -2147483647 - 1);
  ASSERT_TRUE(read.exactPlacementList);
  EXPECT_EQ(read.exactPlacementList->front().order, 4);
}

}  // namespace
}  // namespace ashvale
