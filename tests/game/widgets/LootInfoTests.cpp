// The loot odds the information buttons show: a table walked in roll order (sub-tables within
// their share), the text of the odds, the gacha chance of at least one draw and its sort, and the
// points texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/data/MatchObjectDefinition.h"
#include "economy/LootTable.h"
#include "game/widgets/LootInfo.h"

namespace ashvale {
namespace {

// Runs the loot odds code against small tables whose shares can be worked out by hand. The names a
// table holds are looked up in two static registries, one of templates and one of tables, so the
// fixture fills both and empties them again around each test. Tests build tables with AddTable,
// let LootInfo append its items to a vector, and use Odds to cut the result down to names and
// probabilities.
class LootInfoTest : public testing::Test {
 protected:
  void SetUp() override {
    LootTable::ClearRegistry();
    for (const char* name : {"LootA", "LootB", "LootC", "LootD", "LootE"}) Kind(name);
  }
  // Takes out just the templates that Kind recorded, so definitions put there by other code stay.
  void TearDown() override {
    LootTable::ClearRegistry();
    for (const std::string& name : m_kinds) MatchObjectDefinition::Definitions.Remove(name);
  }
  std::shared_ptr<MatchObjectDefinition> Kind(const std::string& prefab) {
    auto definition = std::make_shared<MatchObjectDefinition>();
    definition->PrefabName = prefab;
    MatchObjectDefinition::Definitions.Set(prefab, definition);
    m_kinds.push_back(prefab);
    return definition;
  }
  // A registered table: its entries of (template or table, chance) in order, then its default.
  static std::shared_ptr<LootTable> AddTable(const std::string& name, const std::string& defaultItem,
                                             const std::vector<std::pair<std::string, float>>& entries) {
    auto table = std::make_shared<LootTable>();
    table->m_name = name;
    table->m_defaultDrop = LootItemChancePair::CreateGuaranteedDrop(defaultItem);
    // The entry list is an optional and has to be engaged before the pushes below dereference it.
    table->m_lootTable.emplace();
    for (const auto& [item, chance] : entries) table->m_lootTable->push_back(LootItemChancePair::Create(item, chance));
    // Registering under the name is what lets another table give this one as an entry or as its
    // default.
    LootTable::LootTables[name] = table;
    return table;
  }
  static std::vector<std::pair<std::string, float>> Odds(const std::vector<LootInfoItem>& items) {
    std::vector<std::pair<std::string, float>> odds;
    for (const LootInfoItem& item : items) odds.emplace_back(item.Reward->PrefabName, item.Probability);
    return odds;
  }

  std::vector<std::string> m_kinds;
};

// Entries are rolled in order, so a chance applies to the rolls that got that far. In Table_Flat,
// LootA takes 0.5, LootB takes half of the remaining 0.5, and the default gets the last 0.25.
TEST_F(LootInfoTest, ATableGivesEachEntryTheShareOfRollsThatReachAndTakeItWithSubTablesWithinTheirShare) {
  const struct {
    const char* name;
    // The share of rolls that enters the table, multiplied into every entry: with 0.5, LootD gets
    // 0.5 * 0.5 = 0.25.
    float base;
    std::vector<std::pair<std::string, float>> expected;
  } cases[] = {
      {"Table_Flat", 1.0f, {{"LootA", 0.5f}, {"LootB", 0.25f}, {"LootC", 0.25f}}},
      {"Table_Sub", 0.5f, {{"LootD", 0.25f}, {"LootE", 0.125f}, {"LootC", 0.125f}}},
      {"Table_Outer", 1.0f, {{"LootA", 0.5f}, {"LootD", 0.25f}, {"LootE", 0.125f}, {"LootC", 0.125f}}},
  };
  AddTable("Table_Flat", "LootC", {{"LootA", 0.5f}, {"LootB", 0.5f}});
  AddTable("Table_Sub", "LootC", {{"LootD", 0.5f}, {"LootE", 0.5f}});
  // The default here is itself a table. The 0.5 that LootA leaves goes into Table_Sub, so the rows
  // after LootA match the Table_Sub case.
  AddTable("Table_Outer", "Table_Sub", {{"LootA", 0.5f}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<LootInfoItem> items;
    LootInfo::AddLootTable(c.name, items, c.base);
    const auto odds = Odds(items);
    ASSERT_EQ(odds.size(), c.expected.size());
    for (std::size_t i = 0; i < odds.size(); ++i) {
      EXPECT_EQ(odds[i].first, c.expected[i].first);
      EXPECT_FLOAT_EQ(odds[i].second, c.expected[i].second);
    }
  }
}

TEST_F(LootInfoTest, TheTextListsTheOddsHighestFirstWithOneDecimal) {
  std::vector<LootInfoItem> items;
  // LootB gets 0.75 * 0.6 = 0.45 and the default 0.75 * 0.4 = 0.30. Table order is therefore not
  // the order of the odds, and the text has to sort.
  AddTable("Table_Flat", "LootC", {{"LootA", 0.25f}, {"LootB", 0.6f}});
  LootInfo::AddLootTable("Table_Flat", items, 1.0f);  // 25, 45, 30
  const std::string text = LootInfo::FormatLootInfo(items);
  std::vector<std::string> percents;
  // Takes the text up to the first space of each line. A last line without a newline would not be
  // counted.
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    percents.push_back(text.substr(at, text.find(' ', at) - at));
  EXPECT_EQ(percents, (std::vector<std::string>{"45.0%", "30.0%", "25.0%"})) << text;
  EXPECT_EQ(LootInfo::FormatLootInfo({}), "");
}

TEST_F(LootInfoTest, GachaOddsAreTheChanceOfAtLeastOneDrawAndSortByWholePercentagePoints) {
  // The weights add up to 4, so one draw gives LootA with 0.25 and LootB with 0.75.
  const std::vector<LootInfo::GachaEntry> entries{{MatchObjectDefinition::Definitions["LootA"], 1},
                                                  {MatchObjectDefinition::Definitions["LootB"], 3}};
  // Two draws on average: 1 - 0.75^2 and 1 - 0.25^2.
  const auto odds = Odds(LootInfo::GetGachaLootInfo(entries, 1, 3));
  ASSERT_EQ(odds.size(), 2u);
  EXPECT_EQ(odds[0].first, "LootB");
  EXPECT_FLOAT_EQ(odds[0].second, 0.9375f);
  EXPECT_FLOAT_EQ(odds[1].second, 0.4375f);
  // A NaN from dividing zero by zero would fail this comparison as well, and at(0) needs the entry
  // to be listed despite its zero weight.
  EXPECT_TRUE(LootInfo::GetGachaLootInfo({{MatchObjectDefinition::Definitions["LootA"], 0}}, 0, 0).at(0).Probability ==
              0.0f)
      << "no weight, no draws: no chance and no division by zero";

  // Equal and near-equal odds: the comparator is a strict weak ordering (irreflexive, and its
  // "neither before the other" is transitive), and odds within one percentage point keep their order.
  const float probabilities[] = {0.312f, 0.305f, 0.3155f, 0.3005f, 0.2999f, 0.318f, 0.312f, 0.5f, 0.0f, 1.0f};
  std::vector<LootInfoItem> items;
  for (std::size_t i = 0; i < std::size(probabilities); ++i)
    items.push_back({probabilities[i], MatchObjectDefinition::Definitions[m_kinds[i % m_kinds.size()]]});
  // Higher keys come first. Comparing keys keeps "equal" transitive, which a tolerance would not:
  // 0.312 and 0.305 lie within 0.01, as do 0.305 and 0.2999, but 0.312 and 0.2999 do not.
  const auto before = [](const LootInfoItem& a, const LootInfoItem& b) {
    return LootInfo::GachaSortKey(a.Probability) > LootInfo::GachaSortKey(b.Probability);
  };
  for (const LootInfoItem& a : items) {
    EXPECT_FALSE(before(a, a));
    for (const LootInfoItem& b : items)
      for (const LootInfoItem& c : items) {
        const bool abEqual = !before(a, b) && !before(b, a);
        const bool bcEqual = !before(b, c) && !before(c, b);
        if (abEqual && bcEqual) EXPECT_TRUE(!before(a, c) && !before(c, a));
        if (before(a, b) && before(b, c)) EXPECT_TRUE(before(a, c));
      }
  }
  LootInfo::SortGachaOdds(items);
  std::vector<float> sorted;
  for (const LootInfoItem& item : items) sorted.push_back(item.Probability);
  // The points are cut, not rounded: 0.312, 0.3155, 0.318 and 0.312 all count as 31 and stay in
  // input order, 0.305 and 0.3005 count as 30, and 0.2999 falls to 29.
  EXPECT_EQ(sorted, (std::vector<float>{1.0f, 0.5f, 0.312f, 0.3155f, 0.318f, 0.312f, 0.305f, 0.3005f, 0.2999f, 0.0f}));
}

TEST(LootInfoPointsTest, SmallAndMediumTiersShowAMinimumTheOthersARange) {
  const struct {
    const char* tier;
    const char* text;
  } cases[] = {{"small", "40+"}, {"medium", "40+"}, {"large", "40-60"}, {"extra_large", "40-60"}};
  // All tiers get the same 40 and 60, so the tier name alone decides whether the upper bound is
  // shown.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tier);
    EXPECT_EQ(LootInfo::GachaPointsText(c.tier, 40, 60), c.text);
  }
}

}  // namespace
}  // namespace ashvale
