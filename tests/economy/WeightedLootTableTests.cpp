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

// The constructor is not explicit, so a braced list such as {"A", 3} turns into an Item inside the
// nested table lists. The defaults give a plain item: weight 1, no limit, quantity 1, no tags. In
// max, 0 means no limit, a positive number caps the wins per request and -1 bars the item.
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

// Pastes name and tags into the text unescaped, so neither may hold a quote or a backslash.
std::string ItemJson(const Item& item) {
  return R"({"$type": "Ashvale.LootItem", "ItemName": ")" + item.name + R"(", "Quantity": )" +
         std::to_string(item.quantity) + R"(, "Weight": )" + std::to_string(item.weight) + R"(, "MetaTags": ")" +
         item.tags + R"(", "MaxNumEarned": )" + std::to_string(item.max) + "}";
}

// The "tableRef" tag is what makes an entry a link: its name is then read as the table to roll
// next, not as a prize. The weight competes with the plain items beside it.
Item Link(const std::string& table, int weight = 1) {
  return Item{table, weight, 0, 1, "tableRef"};
}

// The root annotation comes first, so each table can start with a comma; the items inside a list
// have nothing before them and need the i > 0 test.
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
  // A fixed seed before each test makes the picks repeatable, so the share checks and the tests
  // that lean on heavy weights give the same result on each run.
  void SetUp() override { platform::Random::InitState(4321); }
  // An error still in the log fails the test, so a test that provokes one must take or clear it
  // first. The message is built only on failure, so front() is not called on an empty list.
  void TearDown() override { EXPECT_TRUE(log.Errors().empty()) << log.Errors().front(); }

  // An ASSERT here leaves only Load, not the calling test. Loading again replaces the tables,
  // which the case loops rely on when they reuse the name "T".
  void Load(const std::vector<std::pair<std::string, std::vector<Item>>>& tables) {
    ASSERT_TRUE(manager.Init(TablesJson(tables)).ok);
    ASSERT_TRUE(manager.IsWeightedLootTablesReady());
  }
  // Runs one request of the given number of rolls and keeps the names in the order won. Limits
  // apply across those rolls, so one call with 3 rolls differs from three calls with 1. The false
  // argument keeps the statistics event off.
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
  // Copies before clearing, so the errors are handed over once: a second call shows just what was
  // logged since, and TearDown finds nothing left.
  std::vector<std::string> TakeErrors() {
    std::vector<std::string> errors = log.Errors();
    log.Clear();
    return errors;
  }

  // Declared before the manager, so it is capturing when the manager is built and is destroyed
  // after it.
  testing_support::LogCapture log;
  WeightedLootTableManager manager;
};

// Each item wins in proportion to its weight: 100,000 seeded rolls of one request, every share within
// 0.01 of its weight's share (over six standard deviations of a share near 0.5).
TEST_F(WeightedLootTableTest, EachItemWinsInProportionToItsWeight) {
  struct Case {
    const char* name;
    std::vector<Item> items;
    std::map<std::string, double> shares;
  };
  // A share is the weight over the sum: 3, 0 and 1 sum to 4, giving A 0.75 and C 0.25. The last
  // case sums to 5368709117, more than an unsigned 32-bit total can hold, so a narrower sum would
  // shift the shares.
  const Case cases[] = {
      {"two equal weights", {{"A", 1}, {"B", 1}}, {{"A", 0.5}, {"B", 0.5}}},
      {"a weight-0 item between", {{"A", 3}, {"B", 0}, {"C", 1}}, {{"A", 0.75}, {"C", 0.25}}},
      {"a weight-0 item first", {{"Z", 0}, {"A", 1}}, {{"A", 1.0}}},
      {"three weights", {{"A", 2}, {"B", 3}, {"C", 5}}, {{"A", 0.2}, {"B", 0.3}, {"C", 0.5}}},
      {"weights summing past 32 bits",
       {{"A", 2147483647}, {"B", 2147483647}, {"C", 1073741823}},
       {{"A", 0.4}, {"B", 0.4}, {"C", 0.2}}},
  };
  constexpr int kRolls = 100000;
  constexpr double kTolerance = 0.01;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load({{"T", c.items}});
    std::map<std::string, int> counts;
    for (const std::string& name : Names("T", kRolls)) ++counts[name];
    int total = 0;
    // A name without an expected share fails on its first win, which is how a single win by a
    // weight-0 item is caught. The total then proves that each roll gave exactly one item.
    for (const auto& [name, count] : counts) {
      EXPECT_TRUE(c.shares.contains(name)) << name << " won " << count << " times";
      total += count;
    }
    EXPECT_EQ(total, kRolls);
    for (const auto& [name, share] : c.shares) {
      EXPECT_NEAR(static_cast<double>(counts[name]) / kRolls, share, kTolerance) << name;
    }
  }
}

TEST_F(WeightedLootTableTest, ATableOfOnlyWeightZeroItemsGivesNothing) {
  // The link outweighs Plain 5 to 1, so two Plain wins in a row would be unlikely (1 in 36) if the
  // link to the empty table could still use up a roll.
  Load({{"Zero", {{"Only", 0}}}, {"Top", {Link("Zero", 5), {"Plain", 1}}}});
  EXPECT_TRUE(Names("Zero", 3).empty()) << "an item of weight 0 never wins";
  EXPECT_EQ(Names("Top", 2), (std::vector<std::string>{"Plain", "Plain"})) << "the link to it is passed over";
}

TEST_F(WeightedLootTableTest, LimitsCountTheWinsOfTheSameRequest) {
  struct Case {
    const char* name;
    int ownLimit;
    std::optional<int> mapLimit;
    int expectedX;
  };
  // A limit in the map replaces the item's own: own 0 with map -1 bars X, own 1 with map 0 lets it
  // win all three rolls.
  const Case cases[] = {
      {"at most once", 1, std::nullopt, 1}, {"never", -1, std::nullopt, 0},       {"without limit", 0, std::nullopt, 3},
      {"the map makes it never", 0, -1, 0}, {"the map lifts the limit", 1, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // X outweighs Y 1000 to 1 and so takes nearly each roll it may. Y fills the rolls X is barred
    // from, which keeps the result at three items in all cases.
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
  // Each table links to the next with weight 1000 beside one plain item of weight 1. T6 names a T7
  // that is not loaded, which does no harm because links stop before it is reached.
  for (int i = 0; i <= 6; ++i) {
    const std::string name = "T" + std::to_string(i);
    tables.push_back({name, {Link("T" + std::to_string(i + 1), 1000), {"P" + std::to_string(i), 1}}});
  }
  Load(tables);
  // Only the deepest reachable plain item may win, so each roll has to go down as far as it can.
  const auto onlyP5 = [](const LootItem& item, const WeightedLootTableManager::ItemList&) {
    return item.ItemName.starts_with("T") || item.ItemName == "P5";
  };
  // T0 is depth 0, so five links lead to T5. There the link to T6 no longer counts and P5 is the
  // one item the veto admits. A shallower stop would leave nothing to win.
  EXPECT_EQ(Names("T0", 4, nullptr, onlyP5), (std::vector<std::string>{"P5", "P5", "P5", "P5"}))
      << "at depth 5 links are not eligible";
  const auto& won = manager.GetLoot("T0", 1, "Test", false, nullptr, onlyP5);
  ASSERT_EQ(won.size(), 1u);
}

TEST_F(WeightedLootTableTest, AnExhaustedLinkedTableRerollsItsCallerUnderTheVeto) {
  // L holds just an item with limit -1, so rolling it finds nothing and T is rolled again without
  // the link. Vetoed would then win about 1000 times in 1001 if the re-roll dropped the veto.
  Load({{"T", {Link("L", 1000), {"Vetoed", 1000}, {"A", 1}}}, {"L", {{"B", 1, -1}}}});
  std::unordered_map<std::string, int> limits{{"Other", 2}};
  const std::unordered_map<std::string, int> given = limits;
  const auto veto = [](const LootItem& item, const WeightedLootTableManager::ItemList&) {
    return item.ItemName != "Vetoed";
  };
  EXPECT_EQ(Names("T", 3, &limits, veto), (std::vector<std::string>{"A", "A", "A"}))
      << "the re-roll of the caller still refuses what the caller refuses";
  EXPECT_EQ(limits, given) << "the caller's limit map is only read";
  // The exhausted link is passed over for the rest of the request only.
  EXPECT_EQ(Names("T", 1, nullptr, veto), std::vector<std::string>{"A"});
  // At the top of a request an empty table wins nothing.
  EXPECT_TRUE(Names("L", 2).empty());
}

TEST_F(WeightedLootTableTest, AMissingTableRollsTheSampleTable) {
  Load({{"Sample", {{"S", 1}}}});
  // The fallback happens in the roll alone: GetLootTables below reports the same missing name with
  // another message and returns an empty list instead of the sample.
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
  // The services are asked at roll time, not at load: they are set after Load, and the second
  // request sees the features unlocked without a reload.
  manager.Services.isHouseItem = [](std::string_view name) { return name == "Sofa"; };
  EXPECT_EQ(Names("T", 2), (std::vector<std::string>{"Plain", "Plain"}));
  manager.Services.dragonMissionsUnlocked = [] { return true; };
  manager.Services.dragonHouseUnlocked = [] { return true; };
  // Once unlocked, the two heavy items leave Plain 1 chance in 2001 per roll, so no Plain is
  // expected among 20 seeded rolls.
  const std::vector<std::string> unlocked = Names("T", 20);
  EXPECT_EQ(std::count(unlocked.begin(), unlocked.end(), "Plain"), 0);
}

TEST_F(WeightedLootTableTest, StatisticsListTheWinsAndHowTheyWereRolled) {
  Load({{"Top", {Link("T1", 10), Link("T2", 5)}}, {"T1", {{"A", 10, 0, 2}}}, {"T2", {{"B", 5, 3, 1}}}});
  std::vector<std::string> sent;
  std::string level;
  manager.Services.currentLevelId = [] { return std::string("Level_7"); };
  manager.Services.sendLootItemWonEvent = [&sent, &level](std::string_view type, std::string_view levelId,
                                                          std::string_view ids, std::string_view details) {
    // The arguments are views that may end with the call, so they are copied into strings.
    sent = {std::string(type), std::string(ids), std::string(details)};
    level = std::string(levelId);
  };
  // The first roll may only link to T1, the second only to T2.
  const auto veto = [](const LootItem& item, const WeightedLootTableManager::ItemList& won) {
    if (item.ItemName == "T1") return won.empty();
    if (item.ItemName == "T2") return !won.empty();
    return true;
  };
  manager.GetLoot("Top", 2, "", true, nullptr, veto);
  // An empty request type is sent as "N/A". Each detail reads item, source table, quantity, weight
  // and limit: B came from T2 with quantity 1, weight 5 and limit 3, hence B:T2_1_5_3. A separator
  // follows the last entry too.
  EXPECT_EQ(sent, (std::vector<std::string>{"N/A", "A,B", "[A:T1_2_10_0, B:T2_1_5_3, ]"}));
  EXPECT_EQ(level, "Level_7");
}

TEST_F(WeightedLootTableTest, TheDeveloperCommandsLogWhatTheyWon) {
  Load({{"Sample", {{"S", 1, 0, 4}}}, {"T", {{"X", 1, 0, 2}}}});
  std::string sample = "Won Items: \n";
  for (int i = 0; i < 5; ++i) sample += "S with quantity 4 \n";
  EXPECT_EQ(WeightedLootTableManager::DebugCommands::RollLootSample(manager), sample);
  EXPECT_EQ(WeightedLootTableManager::DebugCommands::RollLootForTable(manager, "T", 1),
            "Won Items: \nX with quantity 2 \n");
}

TEST_F(WeightedLootTableTest, OnlyTheAnnotatedMapOfListsHoldsTables) {
  struct Case {
    const char* name;
    std::optional<std::string> json;
    bool ok;
    bool ready;
  };
  // ok and ready are separate answers: a missing asset or a foreign root is no failure but leaves
  // no tables, while broken JSON or an unexpected item type fails. Items without their own
  // annotation are accepted.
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
    // A new manager per case keeps the tables of the one accepted case from making a later case
    // look ready.
    WeightedLootTableManager fresh;
    const auto result = fresh.Init(c.json ? std::optional<std::string_view>(*c.json) : std::nullopt);
    EXPECT_EQ(result.ok, c.ok) << result.message;
    EXPECT_EQ(fresh.IsWeightedLootTablesReady(), c.ready);
    EXPECT_TRUE(fresh.GetLoot("T", 1, "Test", false, nullptr, {}).size() == (c.ready ? 1u : 0u));
    // Drops what the rejected inputs logged, which TearDown would otherwise count as a failure.
    log.Clear();
  }
}

}  // namespace
}  // namespace ashvale
