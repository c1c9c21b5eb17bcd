// Weighted loot tables: reading the annotated JSON, picks in proportion to weight, links down to five
// levels, per-request limits, exhausted tables re-rolling their caller, award rules and statistics.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "economy/WeightedLootTableManager.h"
#include "platform/engine/Random.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

struct Item {
  Item(std::string itemName, int itemWeight = 1, int maxEarned = 0, int itemQuantity = 1, std::string metaTags = "")
      : name(std::move(itemName)),
        weight(itemWeight),
        max(maxEarned),
        quantity(itemQuantity),
        tags(std::move(metaTags)) {}
  std::string name;
  int weight;
  int max;
  int quantity;
  std::string tags;
};

std::string ItemJson(const Item& item) {
  return R"({"$type": "Ashvale.LootItem", "ItemName": ")" + item.name + R"(", "Quantity": )" +
         std::to_string(item.quantity) + R"(, "Weight": )" + std::to_string(item.weight) + R"(, "MetaTags": ")" +
         item.tags + R"(", "MaxNumEarned": )" + std::to_string(item.max) + "}";
}

Item Link(const std::string& table, int weight = 1) {
  return Item{table, weight, 0, 1, "tableRef"};
}

std::string TablesJson(const std::vector<std::pair<std::string, std::vector<Item>>>& tables) {
  std::string json = R"({"$type": "Ashvale.WeightedLootTables")";
  for (const auto& [name, items] : tables) {
    json += R"(, ")" + name + R"(": {"$type": "Ashvale.LootItemList", "$values": [)";
    for (std::size_t i = 0; i < items.size(); ++i) json += (i > 0 ? ", " : "") + ItemJson(items[i]);
    json += "]}";
  }
  return json + "}";
}

class WeightedLootTableTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::Random::InitState(4321); }
  void TearDown() override { EXPECT_TRUE(log.Errors().empty()) << log.Errors().front(); }

  void Load(const std::vector<std::pair<std::string, std::vector<Item>>>& tables) {
    ASSERT_TRUE(manager.Init(TablesJson(tables)).ok);
    ASSERT_TRUE(manager.IsWeightedLootTablesReady());
  }
  std::vector<std::string> Names(const std::string& table, int rolls,
                                 std::unordered_map<std::string, int>* limits = nullptr,
                                 const WeightedLootTableManager::CustomCanAwardLootFunction& veto = {}) {
    std::vector<std::string> names;
    for (const auto& item : manager.GetLoot(table, rolls, "Test", false, limits, veto)) names.push_back(item->ItemName);
    return names;
  }
  std::map<std::string, int> Counts(const std::string& table, int requests) {
    std::map<std::string, int> counts;
    for (int i = 0; i < requests; ++i) {
      for (const std::string& name : Names(table, 1)) ++counts[name];
    }
    return counts;
  }
  std::vector<std::string> TakeErrors() {
    std::vector<std::string> errors = log.Errors();
    log.Clear();
    return errors;
  }

  testing_support::LogCapture log;
  WeightedLootTableManager manager;
};

TEST_F(WeightedLootTableTest, ThePickPointFavoursTheFirstItemThatReachesIt) {
  Load({{"T", {{"A", 3}, {"B", 0}, {"C", 1}}}, {"Zero", {{"Only", 0}}}});
  const std::map<std::string, int> counts = Counts("T", 2000);
  EXPECT_EQ(counts.count("B"), 0u) << "a weight-0 item after a positive one never wins";
  EXPECT_GE(counts.at("A"), 1990) << "pick points 0 to 3 all land on the first item";
  EXPECT_EQ(Names("Zero", 3), (std::vector<std::string>{"Only", "Only", "Only"}))
      << "a table whose only item weighs 0 still gives it";
}

TEST_F(WeightedLootTableTest, LimitsCountTheWinsOfTheSameRequest) {
  struct Case {
    const char* name;
    int ownLimit;
    std::optional<int> mapLimit;
    int expectedX;
  };
  const Case cases[] = {
      {"at most once", 1, std::nullopt, 1}, {"never", -1, std::nullopt, 0},       {"without limit", 0, std::nullopt, 3},
      {"the map makes it never", 0, -1, 0}, {"the map lifts the limit", 1, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load({{"T", {{"X", 1000, c.ownLimit}, {"Y", 1}}}});
    std::unordered_map<std::string, int> limits;
    if (c.mapLimit) limits["X"] = *c.mapLimit;
    const std::vector<std::string> names = Names("T", 3, c.mapLimit ? &limits : nullptr);
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(std::count(names.begin(), names.end(), "X"), c.expectedX);
  }
}

TEST_F(WeightedLootTableTest, LinksAreFollowedDownToTheFifthLevel) {
  std::vector<std::pair<std::string, std::vector<Item>>> tables;
  for (int i = 0; i <= 6; ++i) {
    const std::string name = "T" + std::to_string(i);
    tables.push_back({name, {Link("T" + std::to_string(i + 1), 1000), {"P" + std::to_string(i), 0}}});
  }
  Load(tables);
  EXPECT_EQ(Names("T0", 4), (std::vector<std::string>{"P5", "P5", "P5", "P5"})) << "at depth 5 links are not eligible";
  const auto& won = manager.GetLoot("T0", 1, "Test", false, nullptr, {});
  ASSERT_EQ(won.size(), 1u);
}

TEST_F(WeightedLootTableTest, AnExhaustedLinkedTableRerollsItsCallerWithoutTheVeto) {
  Load({{"T", {Link("L", 1000), {"A", 1}}}, {"L", {{"B", 1, -1}}}});
  std::unordered_map<std::string, int> limits;
  const auto vetoA = [](const LootItem& item, const WeightedLootTableManager::ItemList&) {
    return item.ItemName != "A";
  };
  EXPECT_EQ(Names("T", 1, &limits, vetoA), std::vector<std::string>{"A"});
  EXPECT_EQ(limits.at("L"), -1) << "the caller's map keeps the exhausted mark";
  // At the top of a request an empty table wins nothing.
  EXPECT_TRUE(Names("L", 2).empty());
}

TEST_F(WeightedLootTableTest, AMissingTableRollsTheSampleTable) {
  Load({{"Sample", {{"S", 1}}}});
  EXPECT_EQ(Names("Nope", 1), std::vector<std::string>{"S"});
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Couldn't find the loot table with name \"Nope\", using the default table (This is not good)");
  EXPECT_TRUE(manager.GetLootTables("Nope").empty());
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Couldn't find loot table with name \"Nope\""});
  EXPECT_EQ(manager.GetLootTables("Sample").size(), 1u);
}

TEST_F(WeightedLootTableTest, CurrencyAndHouseItemsNeedTheirFeatures) {
  Load({{"T", {{"DragonMissions_Energy_5", 1000}, {"Sofa", 1000}, {"Plain", 1}}}});
  manager.Services.isHouseItem = [](std::string_view name) { return name == "Sofa"; };
  EXPECT_EQ(Names("T", 2), (std::vector<std::string>{"Plain", "Plain"}));
  manager.Services.dragonMissionsUnlocked = [] { return true; };
  manager.Services.dragonHouseUnlocked = [] { return true; };
  const std::vector<std::string> unlocked = Names("T", 20);
  EXPECT_EQ(std::count(unlocked.begin(), unlocked.end(), "Plain"), 0);
}

TEST_F(WeightedLootTableTest, StatisticsListTheWinsAndHowTheyWereRolled) {
  Load({{"Top", {Link("T1", 10), Link("T2", 5)}}, {"T1", {{"A", 10, 0, 2}}}, {"T2", {{"B", 5, 3, 1}}}});
  std::vector<std::string> sent;
  manager.Services.sendLootItemWonEvent = [&sent](std::string_view type, std::string_view ids,
                                                  std::string_view details) {
    sent = {std::string(type), std::string(ids), std::string(details)};
  };
  // The first roll may only link to T1, the second only to T2.
  const auto veto = [](const LootItem& item, const WeightedLootTableManager::ItemList& won) {
    if (item.ItemName == "T1") return won.empty();
    if (item.ItemName == "T2") return !won.empty();
    return true;
  };
  manager.GetLoot("Top", 2, "", true, nullptr, veto);
  EXPECT_EQ(sent, (std::vector<std::string>{"N/A", "A,B", "[A:T1_2_10_0, B:T2_1_5_3, ]"}));
}

TEST_F(WeightedLootTableTest, OnlyTheAnnotatedMapOfListsHoldsTables) {
  struct Case {
    const char* name;
    std::optional<std::string> json;
    bool ok;
    bool ready;
  };
  const Case cases[] = {
      {"no asset", std::nullopt, true, false},
      {"no annotation", R"({"T": []})", true, false},
      {"another root type", R"({"$type": "Other.Map", "T": []})", true, false},
      {"plain lists", R"({"$type": "Ashvale.WeightedLootTables", "T": [{"ItemName": "A", "Weight": 1}]})", true, true},
      {"an unexpected item type", R"({"$type": "Ashvale.WeightedLootTables", "T": [{"$type": "Evil.Type"}]})", false,
       false},
      {"not JSON", "{", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WeightedLootTableManager fresh;
    const auto result = fresh.Init(c.json ? std::optional<std::string_view>(*c.json) : std::nullopt);
    EXPECT_EQ(result.ok, c.ok) << result.message;
    EXPECT_EQ(fresh.IsWeightedLootTablesReady(), c.ready);
    EXPECT_TRUE(fresh.GetLoot("T", 1, "Test", false, nullptr, {}).size() == (c.ready ? 1u : 0u));
    log.Clear();
  }
}

}  // namespace
}  // namespace ashvale
