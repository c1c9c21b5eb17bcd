// Chance loot tables: the sheet rules, the ordered and weighted rolls, lazy by-name references, tables
// made on demand, level loot, the weighted-roll set, loot lists and the test override of the settings.

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/Globals.h"
#include "economy/LootListDefinition.h"
#include "economy/LootTable.h"
#include "economy/LootTableRollLogicOverrideList.h"
#include "economy/LootTableTest.h"
#include "platform/engine/Random.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using Cells = std::vector<std::string>;

// Builds a sheet in memory. A row is padded with empty cells up to the column count, unless its
// last cell is the marker "<short>"; the marker is then removed, so the row ends at its last real
// cell. The loop copies each row because padding and popping change it.
ExcelTextDataObject MakeSheet(std::string name, const std::vector<Cells>& rows, std::size_t columns) {
  ExcelTextDataObject sheet;
  sheet.Name = std::move(name);
  sheet.NumColumns = static_cast<std::int32_t>(columns);
  for (Cells cells : rows) {
    // Rows hold one cell per column, as the import gives them, unless a test makes one shorter.
    if (cells.size() < columns && (cells.empty() || cells.back() != "<short>")) cells.resize(columns);
    if (!cells.empty() && cells.back() == "<short>") cells.pop_back();
    std::vector<ExcelCellData> data;
    for (std::string& text : cells) data.emplace_back(std::move(text));
    sheet.Rows.emplace_back(std::move(data));
  }
  return sheet;
}

// A loot-table row: name, default, default quantity, then (item, quantity, chance) triples.
Cells Row(std::string name, std::string defaultItem, std::vector<std::array<std::string, 3>> entries = {},
          std::string defaultQuantity = "") {
  // Cells 0 to 2 are name, default item and default quantity; entry i, counted from 0, starts at
  // cell 3 + 3i. Cells after the last entry are left to MakeSheet, which pads them as empty, and
  // an empty item cell is what ends a list.
  Cells cells{std::move(name), std::move(defaultItem), std::move(defaultQuantity)};
  for (auto& [item, quantity, chance] : entries) {
    cells.push_back(item);
    cells.push_back(quantity);
    cells.push_back(chance);
  }
  return cells;
}

// The suites below are aliases of this fixture, so each test starts from empty registries and
// fixed seeds and ends with a look at the log. Any error still captured at the end fails the test;
// a test that provokes one has to collect it with TakeErrors.
class LootTableTestBase : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override {
    Reset();
    // The message is evaluated only when the check fails, so front() is not read from an empty
    // list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  }
  // The tables, the weighted set and the loot lists are static and outlive a test, so leftovers
  // would change the next one. Both random sources get a fixed seed, which makes the share checks
  // repeat exactly from run to run.
  static void Reset() {
    LootTable::ClearRegistry();
    LootTableRollLogicOverrideList::RollLogicOverrideLootTables.clear();
    LootListDefinition::Definitions.Clear();
    Globals::SeedRandom(1234);
    platform::Random::InitState(1234);
  }
  void Load(const std::vector<Cells>& rows) {
    // 24 columns are the three leading cells and seven entries of three: 3 + 7 x 3.
    const ExcelTextDataObject sheet = MakeSheet("_Data_Loot_Tables", rows, 24);
    ASSERT_TRUE(LootTable::LoadLootTables(&sheet).Ok());
  }
  static LootTable& Table(const std::string& name) {
    const auto found = LootTable::LootTables.find(name);
    EXPECT_NE(found, LootTable::LootTables.end()) << name;
    return *found->second;
  }
  // How often each name (empty: none) comes out of n rolls.
  static std::map<std::string, int> Roll(LootTable& table, int n) {
    std::map<std::string, int> counts;
    for (int i = 0; i < n; ++i) ++counts[table.DropPrefab().value_or("")];
    return counts;
  }
  // Hands the errors over and clears the capture, so TearDown only finds those that no test has
  // asked for.
  std::vector<std::string> TakeErrors() {
    std::vector<std::string> errors = log.Errors();
    log.Clear();
    return errors;
  }

  testing_support::LogCapture log;
  // What the rolls ask of the game: the defaults unless a test sets its own.
  testing_support::OwnSlot<LootTableServices> lootServices;
};

using LootTableSheetTest = LootTableTestBase;

TEST_F(LootTableSheetTest, RowsBecomeTablesByTheSheetRules) {
  Load({
      Row("", "Ignored"),
      Row("Single", "Stone_1", {}, "3"),
      Row("Gap", "Stone_1", {{"A", "2", "0.5"}, {"B", "", "0.25"}, {"", "", ""}, {"D", "1", "1"}}),
      Row("Ref", "Single", {{"Later", "1", "1"}, {"Gap", "2", "0.5"}}),
      Row("Later", "Stone_2"),
      Row("Single", "Other_Default"),
  });
  // Six rows give four tables: the row without a name is skipped and the second Single is ignored.
  EXPECT_EQ(LootTable::LootTables.size(), 4u);

  LootTable& single = Table("Single");
  EXPECT_TRUE(single.IsSingetonLoot());
  EXPECT_EQ(single.m_defaultDrop->m_objectDefinitionID, "Stone_1") << "the first row of a name wins";
  EXPECT_EQ(single.m_defaultDrop->GetDropQuantity(), 3);
  EXPECT_EQ(Roll(single, 20), (std::map<std::string, int>{{"Stone_1", 20}}));

  LootTable& gap = Table("Gap");
  ASSERT_TRUE(gap.m_lootTable.has_value());
  ASSERT_EQ(gap.m_lootTable->size(), 2u) << "the first empty item cell ends the list";
  EXPECT_EQ((*gap.m_lootTable)[0]->GetDropQuantity(), 2);
  EXPECT_FLOAT_EQ((*gap.m_lootTable)[0]->m_dropChance, 0.5f);
  EXPECT_EQ((*gap.m_lootTable)[1]->GetDropQuantity(), 1) << "an empty quantity is 1";

  LootTable& ref = Table("Ref");
  // Rows are linked as they are read. Single and Gap stand above Ref and are already registered,
  // so their names become sub-tables; Later stands below and stays a plain name.
  EXPECT_TRUE(ref.m_defaultDrop->_subLootTableRef.has_value()) << "an earlier table is a sub-table";
  EXPECT_FALSE((*ref.m_lootTable)[0]->_subLootTableRef.has_value()) << "a later table is only a name";
  EXPECT_EQ((*ref.m_lootTable)[0]->m_objectDefinitionID, "Later");
  EXPECT_TRUE((*ref.m_lootTable)[1]->_subLootTableRef.has_value());
  // The entry Later has chance 1 and comes first, so the ordered roll takes it. A link to the
  // table would have given Stone_2.
  EXPECT_EQ(ref.DropPrefab(), "Later") << "rolling the later table's name yields the name itself";
}

TEST_F(LootTableSheetTest, EntriesSixAndSevenAreReadOnlyFromRowsThatHaveTheirColumns) {
  // Seven entries fill the row exactly to 24 cells. The short row has 3 + 5 x 3 = 18 cells once
  // its marker is gone, so cells 18 to 23, those of entries six and seven, do not exist and must
  // not be read.
  Cells full = Row(
      "Full", "X",
      {{"A", "", "0"}, {"B", "", "0"}, {"C", "", "0"}, {"D", "", "0"}, {"E", "", "0"}, {"F", "", "0"}, {"G", "", "0"}});
  Cells shortRow = Row("Short", "X", {{"A", "", "0"}, {"B", "", "0"}, {"C", "", "0"}, {"D", "", "0"}, {"E", "", "0"}});
  shortRow.push_back("<short>");
  Load({full, shortRow});
  EXPECT_EQ(Table("Full").m_lootTable->size(), 7u);
  EXPECT_EQ(Table("Short").m_lootTable->size(), 5u);
}

TEST_F(LootTableSheetTest, MalformedCellsAreReportedWithSheetAndLineAndReadSafely) {
  Load({
      Row("Fine", "X"),
      Row("Bad", "X", {{"A", "lots", "0.5"}, {"B", "1", "often"}, {"C", "1", "-0.5"}}, "2.5"),
  });
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 4u);
  for (const std::string& error : errors) {
    SCOPED_TRACE(error);
    EXPECT_NE(error.find("Sheet '_Data_Loot_Tables' line 2 table [Bad]"), std::string::npos);
  }
  EXPECT_NE(errors[0].find("Quantity_Default"), std::string::npos);
  EXPECT_NE(errors[1].find("Quantity_1"), std::string::npos);
  EXPECT_NE(errors[2].find("Chance_2"), std::string::npos);
  EXPECT_NE(errors[3].find("Chance_3"), std::string::npos);

  LootTable& bad = Table("Bad");
  // 2.5 is refused as a whole number and falls back to 1; it is not cut to 2.
  EXPECT_EQ(bad.m_defaultDrop->GetDropQuantity(), 1);
  EXPECT_EQ((*bad.m_lootTable)[0]->GetDropQuantity(), 1) << "a quantity that is no number reads as 1";
  EXPECT_FLOAT_EQ((*bad.m_lootTable)[1]->m_dropChance, 0.0f);
  EXPECT_FLOAT_EQ((*bad.m_lootTable)[2]->m_dropChance, 0.0f) << "a negative chance never drops";
  // Only the first entry can drop.
  for (const auto& [name, count] : Roll(bad, 200)) EXPECT_TRUE(name == "A" || name == "X") << name;
}

TEST_F(LootTableSheetTest, AMissingSheetFailsTheLoad) {
  const LootDataLoadResult result = LootTable::LoadLootTables(nullptr);
  EXPECT_EQ(result.code, LootDataLoadResult::Code::MissingSheet);
  EXPECT_NE(result.message.find("_Data_Loot_Tables"), std::string::npos);
  EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(LootTableSheetTest, TheSheetOverrideRewritesARowBeforeItIsRead) {
  const ExcelTextDataObject sheet = MakeSheet("_Data_Loot_Tables", {Row("T", "X"), Row("U", "Y")}, 24);
  // Cell 1 is the default item and cell 0 the name. The callback receives the id read beforehand
  // together with a row it may change, so rewriting cell 0 does not rename the table.
  const LootDataLoadResult result = LootTable::LoadLootTables(&sheet, [](std::string_view rowId, ExcelRowData& row) {
    if (rowId == "T") row.Data[1].Data = "Z";
    if (rowId == "U") row.Data[0].Data = "Renamed";
  });
  ASSERT_TRUE(result.Ok());
  EXPECT_EQ(Table("T").DropPrefab(), "Z");
  EXPECT_EQ(Table("U").m_name, "U") << "the table keeps the name read before the override";
  EXPECT_EQ(sheet.Rows[0].Data[1].Data, "X") << "the shared sheet itself is unchanged";
}

TEST_F(LootTableSheetTest, TheContentSheetsLoadWithoutErrors) {
  const auto read = [](const std::string& name) {
    std::ifstream file(std::string(ASHVALE_CONTENT_DIR) + "/Data/" + name + ".txt");
    std::stringstream text;
    text << file.rdbuf();
    return platform::TextAsset{name, text.str()};
  };
  const auto load = [&read](const std::string& name, ExcelTextDataObject& sheet) {
    // The asset needs a name of its own: texts holds its address, which must stay valid until the
    // load is done.
    const platform::TextAsset asset = read(name);
    const platform::TextAsset* texts[] = {&asset};
    ASSERT_TRUE(sheet.LoadFromTextAssets(name, texts)) << name;
    sheet.Name = name;
  };
  ExcelTextDataObject tables, lists, weighted;
  load("_Data_Loot_Tables", tables);
  load("_Data_Loot_Lists", lists);
  load("_Data_Loot_Logic_Override_List", weighted);
  // Ok alone does not show that every cell could be read: the malformed cells of an earlier test
  // were logged while the load still answered Ok. Here TearDown's log check catches them.
  ASSERT_TRUE(LootTable::LoadLootTables(&tables).Ok());
  ASSERT_TRUE(LootListDefinition::LoadPredefinedBundles(&lists).Ok());
  LootTableRollLogicOverrideList::LoadRollLogicOverrideList(&weighted);
  for (const char* name : {"Loot_Chest_Red_1", "Loot_Stone_Pieces", "Loot_Dead_Bramble", "Loot_Dreamflower_Harvest",
                           "Loot_HomeEggProxyBelowMinDP"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(LootTable::LootTables.contains(name));
    EXPECT_TRUE(Table(name).DropPrefab().has_value());
  }
  EXPECT_GT(LootListDefinition::Definitions.Count(), 0);
}

using LootTableRollTest = LootTableTestBase;

TEST_F(LootTableRollTest, TheOrderedRollTakesTheFirstEntryThatSucceeds) {
  struct Case {
    const char* name;
    Cells row;
    std::map<std::string, double> expected;  // share of each name
  };
  // Each entry is tried only if those before it failed. A takes 0.5; B with chance 1 takes the
  // rest and C is not reached. With 0.5 twice, B gets 0.5 x 0.5 = 0.25 and the default the
  // remaining 0.25. An empty chance counts as 0.
  const Case cases[] = {
      {"certain entry hides the rest",
       Row("T", "Def", {{"A", "", "0.5"}, {"B", "", "1.0"}, {"C", "", "0.3"}}),
       {{"A", 0.5}, {"B", 0.5}}},
      {"independent chances in order",
       Row("T", "Def", {{"A", "", "0.5"}, {"B", "", "0.5"}}),
       {{"A", 0.5}, {"B", 0.25}, {"Def", 0.25}}},
      {"nothing drops: the default", Row("T", "Def", {{"A", "", "0"}, {"B", "", ""}}), {{"Def", 1.0}}},
  };
  // The standard deviation of a share of 0.5 over 4000 rolls is about 0.008, so the tolerance of
  // 0.03 leaves nearly four of them.
  constexpr int kRolls = 4000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LootTable::ClearRegistry();
    Load({c.row});
    const std::map<std::string, int> counts = Roll(Table("T"), kRolls);
    for (const auto& [name, count] : counts) EXPECT_TRUE(c.expected.contains(name)) << name;
    for (const auto& [name, share] : c.expected) {
      const auto found = counts.find(name);
      const int count = found != counts.end() ? found->second : 0;
      EXPECT_NEAR(static_cast<double>(count) / kRolls, share, 0.03) << name;
    }
  }
}

TEST_F(LootTableRollTest, TablesInTheWeightedSetRollByWeightUnderASeededRandom) {
  struct Case {
    const char* name;
    Cells row;
    std::map<std::string, double> expected;
  };
  // A single draw is split among the entries. 0.2 and 0.3 leave 0.5 to the default. With 0.8 and
  // 0.5 only 0.2 is left for B, and the default gets nothing; the chances are not scaled down to
  // 0.62 and 0.38.
  const Case cases[] = {
      {"chances share one draw",
       Row("W", "Def", {{"A", "", "0.2"}, {"B", "", "0.3"}}),
       {{"A", 0.2}, {"B", 0.3}, {"Def", 0.5}}},
      {"over 1: the later entry gets the rest",
       Row("W", "Def", {{"A", "", "0.8"}, {"B", "", "0.5"}}),
       {{"A", 0.8}, {"B", 0.2}}},
  };
  constexpr int kRolls = 4000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LootTable::ClearRegistry();
    Load({c.row});
    // Set after the load and still in force: the rule is looked up by table name when rolling and
    // is not stored in the table.
    LootTableRollLogicOverrideList::RollLogicOverrideLootTables = {"W"};
    platform::Random::InitState(99);
    const std::map<std::string, int> first = Roll(Table("W"), kRolls);
    for (const auto& [name, count] : first) EXPECT_TRUE(c.expected.contains(name)) << name;
    for (const auto& [name, share] : c.expected) {
      const auto found = first.find(name);
      EXPECT_NEAR(static_cast<double>(found != first.end() ? found->second : 0) / kRolls, share, 0.03) << name;
    }
    // Only platform::Random is set back. Equal counts therefore mean that weighted rolls take
    // their numbers from it and not from another source.
    platform::Random::InitState(99);
    EXPECT_EQ(Roll(Table("W"), kRolls), first) << "the same seed gives the same rolls";
  }
}

// Every roll rule over 100,000 seeded rolls: each share within 0.01 of its probability (over six
// standard deviations of a share near 0.5), names that cannot come out never do.
TEST_F(LootTableRollTest, RollFrequenciesOverAHundredThousandSeededRolls) {
  enum class Rule { Ordered, Weighted, FromList };
  struct Case {
    const char* name;
    Rule rule;
    Cells row;
    std::map<std::string, double> expected;
  };
  const Case cases[] = {
      {"ordered 0.5, 1.0, 0.3", Rule::Ordered,
       Row("T", "Def", {{"A", "", "0.5"}, {"B", "", "1.0"}, {"C", "", "0.3"}}), {{"A", 0.5}, {"B", 0.5}}},
      {"ordered 0.5, 0.5", Rule::Ordered, Row("T", "Def", {{"A", "", "0.5"}, {"B", "", "0.5"}}),
       {{"A", 0.5}, {"B", 0.25}, {"Def", 0.25}}},
      {"weighted 0.2, 0.3", Rule::Weighted, Row("T", "Def", {{"A", "", "0.2"}, {"B", "", "0.3"}}),
       {{"A", 0.2}, {"B", 0.3}, {"Def", 0.5}}},
      {"weighted 0.8, 0.5", Rule::Weighted, Row("T", "Def", {{"A", "", "0.8"}, {"B", "", "0.5"}}),
       {{"A", 0.8}, {"B", 0.2}}},
      {"a list normalised to its sum", Rule::FromList, Row("T", "Def", {{"A", "", "1"}, {"B", "", "3"}}),
       {{"A", 0.25}, {"B", 0.75}}},
  };
  constexpr int kRolls = 100000;
  constexpr double kTolerance = 0.01;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A full reset, since the weighted set would otherwise still name T in the rows after it, and
    // each row is to start from the same seeds.
    Reset();
    Load({c.row});
    if (c.rule == Rule::Weighted) LootTableRollLogicOverrideList::RollLogicOverrideLootTables = {"T"};
    LootTable& table = Table("T");
    std::map<std::string, int> counts;
    if (c.rule == Rule::FromList) {
      for (int i = 0; i < kRolls; ++i) {
        // The list is rolled without its table, so no default takes part and the chances are
        // divided by their sum: 1 / 4 and 3 / 4. An empty result would be counted under the empty
        // name and fail the check below.
        ++counts[LootTable::DropWeightedPrefabFromList(*table.m_lootTable).value_or(std::make_pair("", 0)).first];
      }
    } else {
      counts = Roll(table, kRolls);
    }
    for (const auto& [name, count] : counts) EXPECT_TRUE(c.expected.contains(name)) << name << " x" << count;
    for (const auto& [name, share] : c.expected) {
      const auto found = counts.find(name);
      EXPECT_NEAR(static_cast<double>(found != counts.end() ? found->second : 0) / kRolls, share, kTolerance) << name;
    }
  }
}

TEST_F(LootTableRollTest, SubTablesOnAWeightedPathRollByWeightAndMultiplyQuantities) {
  Load({
      Row("Sub", "SubDefault", {{"S", "3", "1"}}),
      Row("Top", "TopDefault", {{"Sub", "2", "1"}}),
  });
  const auto rolled = Table("Top").DropWeightedPrefabWithQuantities();
  ASSERT_TRUE(rolled.has_value());
  EXPECT_EQ(*rolled, std::make_pair(std::string("S"), 6));

  // Under the weighted rule Sub's chances share one draw and its default never drops; under the
  // ordered rule its default takes a quarter.
  LootTable::ClearRegistry();
  Load({
      Row("Sub", "SubDefault", {{"A", "", "0.5"}, {"B", "", "0.5"}}),
      Row("Top", "TopDefault", {{"Sub", "", "1"}}),
  });
  const std::map<std::string, int> ordered = Roll(Table("Top"), 2000);
  EXPECT_NEAR(ordered.at("SubDefault") / 2000.0, 0.25, 0.04) << "a sub-table of an ordered roll rolls in order";
  // Only Top is named. That Sub no longer drops its default shows that the rule is passed down to
  // sub-tables: 0.5 + 0.5 uses up the whole draw.
  LootTableRollLogicOverrideList::RollLogicOverrideLootTables = {"Top"};
  const std::map<std::string, int> weighted = Roll(Table("Top"), 2000);
  EXPECT_EQ(weighted.count("SubDefault"), 0u) << "a sub-table on a weighted path rolls by weight";
  EXPECT_NEAR(weighted.at("A") / 2000.0, 0.5, 0.04);
}

TEST_F(LootTableRollTest, TheUnrolledProbabilitiesMultiplySubTablesOut) {
  Load({
      Row("S", "Y", {{"C", "", "0.2"}}),
      Row("T", "X", {{"A", "", "0.25"}, {"B", "", "0.25"}}),
      Row("U", "X", {{"A", "", "0.25"}, {"S", "", "0.5"}}),
  });
  const auto text = [](const LootTable::Pairs& pairs) {
    std::vector<std::pair<std::string, float>> out;
    for (const auto& pair : pairs) out.emplace_back(pair->m_objectDefinitionID, pair->m_dropChance);
    return out;
  };
  const auto t = text(Table("T").GetUnrolledWeightedLootPairs());
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].first, "X");
  EXPECT_FLOAT_EQ(t[0].second, 0.5f);
  EXPECT_EQ(t[1].first, "A");
  EXPECT_FLOAT_EQ(t[1].second, 0.25f);
  const auto u = text(Table("U").GetUnrolledWeightedLootPairs());
  // The sub-table S is replaced in place by its own drops, default first, each multiplied by the
  // chance 0.5 of S: Y has 0.8 x 0.5 = 0.4 and C has 0.2 x 0.5 = 0.1. With X at 0.25 and A at 0.25
  // the four add up to 1.
  ASSERT_EQ(u.size(), 4u);
  EXPECT_EQ(u[0].first, "X");
  EXPECT_FLOAT_EQ(u[0].second, 0.25f);
  EXPECT_EQ(u[2].first, "Y");
  EXPECT_FLOAT_EQ(u[2].second, 0.4f);
  EXPECT_EQ(u[3].first, "C");
  EXPECT_FLOAT_EQ(u[3].second, 0.1f);
}

TEST_F(LootTableRollTest, ADropTestTemplateHasItsChanceScaledBySetting) {
  Load({Row("T", "X", {{"Locked_Chest", "", "0.3"}, {"Plain", "", "0.3"}})});
  LootTableServices services;
  services.isDropTestTemplate = [](std::string_view name) { return name == "Locked_Chest"; };
  services.lockedChestFrequencyMultiplier = [] { return 2.0f; };
  *lootServices = services;
  // The multiplier reaches only names that isDropTestTemplate accepts: 0.3 x 2 = 0.6 for
  // Locked_Chest, while Plain keeps 0.3.
  EXPECT_FLOAT_EQ((*Table("T").m_lootTable)[0]->DropChanceModifiedByABTest(), 0.6f);
  EXPECT_FLOAT_EQ((*Table("T").m_lootTable)[1]->DropChanceModifiedByABTest(), 0.3f);
}

TEST_F(LootTableRollTest, TheEventOverrideAppliesToEveryRolledName) {
  Load({Row("T", "X", {{"A", "", "1"}}), Row("D", "X")});
  LootTableServices services;
  services.lootOverride = [](std::string_view name) {
    return name == "A" || name == "X" ? "Event_" + std::string(name) : std::string(name);
  };
  *lootServices = services;
  EXPECT_EQ(Table("T").DropPrefab(), "Event_A");
  // D has no entries, so this is a default drop: the override also reaches defaults, not just
  // rolled entries.
  EXPECT_EQ(Table("D").DropPrefab(), "Event_X");
  EXPECT_EQ(Table("T").GetDefaultLootPrefab(), "Event_X");
  EXPECT_EQ(Table("T").ToString(),
            "Loot Table [T]:\n- Default: X -- 1 (override=Event_X\n- A -- 1 (override=Event_A\n");
}

TEST_F(LootTableRollTest, ASubTableCycleMadeLaterEndsInsteadOfRecursingForever) {
  Load({Row("A", "X"), Row("B", "A")});
  // Point A back at B, as an override could.
  Table("A").m_defaultDrop = LootItemChancePair::Create("B", 1.0f);
  // B's default is the sub-table A, whose default now leads back to B. The roll gives up with no
  // drop and an error, which the next line takes from the log.
  EXPECT_EQ(Table("B").DropPrefab(), std::nullopt);
  EXPECT_FALSE(TakeErrors().empty());
  Table("A").m_defaultDrop.reset();  // the two tables hold each other
}

using LootTableNameTest = LootTableTestBase;

TEST_F(LootTableNameTest, ByNameReferencesResolveOnFirstReadAndKeepTheirTable) {
  const LootTableRef early("Chest_Loot");
  const LootTableRef unknown("Plain_Template");
  const LootTableRef empty("");
  EXPECT_TRUE(LootTable::LootTables.empty()) << "making a reference resolves nothing";
  // Loaded after the references were made, which works because the name is looked up at the first
  // LootTable() call.
  Load({Row("Chest_Loot", "Gold")});

  const std::shared_ptr<LootTable> resolved = early.LootTable();
  ASSERT_NE(resolved, nullptr);
  EXPECT_EQ(resolved.get(), &Table("Chest_Loot"));
  EXPECT_EQ(empty.LootTable(), nullptr);

  // A name that is no table resolves to a single-template table of that name, registered.
  const std::shared_ptr<LootTable> plain = unknown.LootTable();
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(plain->IsSingetonLoot());
  EXPECT_EQ(plain->DropPrefab(), "Plain_Template");
  EXPECT_EQ(LootTable::LootTables.at("Plain_Template"), plain);

  // With the registry empty, a new lookup of Chest_Loot would make another table of that name.
  // Getting the same pointer shows that the reference holds the table it found and shares its
  // ownership.
  LootTable::ClearRegistry();
  EXPECT_EQ(early.LootTable(), resolved) << "a resolved reference keeps its table";
}

TEST_F(LootTableNameTest, UnknownNamesBecomeTablesOfThemselves) {
  EXPECT_EQ(LootTable::GetLoot_CreateIfNecessary(""), nullptr);
  EXPECT_TRUE(LootTable::LootTables.empty());
  const std::shared_ptr<LootTable> table = LootTable::GetLoot_CreateIfNecessary("Nope");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table, LootTable::GetLoot_CreateIfNecessary("Nope")) << "made once";
  EXPECT_EQ(table->DropPrefab(), "Nope");
  EXPECT_EQ(table->DropWeightedPrefabWithQuantities(), std::make_pair(std::string("Nope"), 1));
  EXPECT_EQ(table->GetAllLoots(), std::vector<std::string>{"Nope"});

  // A table that has no default (only an empty name makes one) yields nothing.
  const LootTable noDefault("", "Empty");
  EXPECT_EQ(TakeErrors(),
            std::vector<std::string>{"[LootTable] Tried to create loot table with null defaultDrop prefab!"});
  LootTable copy = noDefault;
  EXPECT_EQ(copy.DropPrefab(), std::nullopt);
}

TEST_F(LootTableNameTest, LevelLootFollowsTheCurrentLevel) {
  Load({Row("L5_Eggs", "Egg_5"), Row("L6_Eggs", "Egg_6")});
  // The service reads this variable by reference on each call, so assigning it moves the existing
  // table to another level without any new lookup.
  std::optional<std::pair<std::string, std::string>> level;
  LootTableServices services;
  services.currentLevelLoot = [&level] { return level; };
  *lootServices = services;

  const std::shared_ptr<LootTable> eggs = LootTable::GetLoot_CreateIfNecessary("#LevelLoot_Eggs");
  ASSERT_NE(eggs, nullptr);
  EXPECT_TRUE(eggs->m_isLevelLoot);
  EXPECT_EQ(eggs->m_levelLootSuffix, "Eggs");
  EXPECT_EQ(eggs->DropPrefab(), std::nullopt) << "outside a level there is nothing to follow";

  level = std::make_pair(std::string("level_5"), std::string("L5_"));
  // The level's prefix and the table's suffix form the name: L5_ and Eggs give L5_Eggs, whose
  // default is Egg_5.
  EXPECT_EQ(eggs->DropPrefab(), "Egg_5");
  EXPECT_EQ(eggs->m_name, "L5_Eggs");
  level = std::make_pair(std::string("level_6"), std::string("L6_"));
  EXPECT_EQ(eggs->DropPrefab(), "Egg_6");

  // A level-loot name in a sheet cell makes a sub-table entry.
  EXPECT_TRUE(LootItemChancePair::Create("#LevelLoot_Eggs", 1.0f)->_subLootTableRef.has_value());

  level = std::make_pair(std::string("level_7"), std::string("L7_"));
  EXPECT_EQ(eggs->DropPrefab(), "Egg_6") << "a level without its table keeps the last one";
  // The message is not among the captured errors, or TearDown would fail the test; staying on the
  // old table is logged as something less than an error.
  EXPECT_TRUE(log.Contains("Level level_7 has no loot table L7_Eggs"));
}

using LootListTest = LootTableTestBase;

TEST_F(LootListTest, ListsReadTheirPairsUpToTheFirstEmptyItem) {
  // 11 columns are the name and five pairs of item and count. In Gap the third pair is empty, so D
  // behind it is not read; the row without a name makes no list.
  const ExcelTextDataObject sheet = MakeSheet("_Data_Loot_Lists",
                                              {{"", "Ignored", "1"},
                                               {"Gap", "A", "2", "B", "", "", "", "D", "4"},
                                               {"Five", "A", "1", "B", "1", "C", "1", "D", "1", "E", "1"}},
                                              11);
  ASSERT_TRUE(LootListDefinition::LoadPredefinedBundles(&sheet).Ok());
  EXPECT_EQ(LootListDefinition::Definitions.Count(), 2);
  const auto gap = LootListDefinition::Find("Gap");
  ASSERT_NE(gap, nullptr);
  ASSERT_EQ(gap->Items.size(), 2u);
  EXPECT_EQ(gap->Items[0].ItemID, "A");
  EXPECT_EQ(gap->Items[0].Count, 2);
  EXPECT_EQ(gap->Items[1].Count, 1) << "an empty count is 1";
  EXPECT_EQ(LootListDefinition::Find("Five")->Items.size(), 5u);
  EXPECT_EQ(LootListDefinition::Find("None"), nullptr);
}

TEST_F(LootListTest, ADuplicateIdOrAMissingSheetFailsTheLoad) {
  const ExcelTextDataObject sheet = MakeSheet("_Data_Loot_Lists", {{"L", "A"}, {"L", "B"}}, 11);
  const LootDataLoadResult duplicate = LootListDefinition::LoadPredefinedBundles(&sheet);
  EXPECT_EQ(duplicate.code, LootDataLoadResult::Code::DuplicateKey);
  EXPECT_NE(duplicate.message.find("line 2"), std::string::npos);
  // The load stops with an error code but is not undone: the first L stays registered with its own
  // item.
  EXPECT_EQ(LootListDefinition::Find("L")->Items[0].ItemID, "A");
  EXPECT_EQ(TakeErrors().size(), 1u);
  EXPECT_EQ(LootListDefinition::LoadPredefinedBundles(nullptr).code, LootDataLoadResult::Code::MissingSheet);
  EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(LootListTest, TheWeightedSetHoldsEachNamedTableOnce) {
  const ExcelTextDataObject sheet = MakeSheet("_Data_Loot_Logic_Override_List", {{"A"}, {""}, {"B"}, {"A"}}, 1);
  // Stale shows that a load replaces the set and does not add to it. Loading from null empties it
  // as well, and without an error, since TearDown finds none.
  LootTableRollLogicOverrideList::RollLogicOverrideLootTables = {"Stale"};
  LootTableRollLogicOverrideList::LoadRollLogicOverrideList(&sheet);
  EXPECT_EQ(LootTableRollLogicOverrideList::RollLogicOverrideLootTables, (std::unordered_set<std::string>{"A", "B"}));
  LootTableRollLogicOverrideList::LoadRollLogicOverrideList(nullptr);
  EXPECT_TRUE(LootTableRollLogicOverrideList::RollLogicOverrideLootTables.empty());
}

using LootTableOverrideTest = LootTableTestBase;

TEST_F(LootTableOverrideTest, ReplaceRulesChangeOnlyWhatTheyGive) {
  Load({Row("Sub", "S"), Row("T", "X", {{"A", "", "0.5"}}), Row("U", "Y", {{"B", "", "0.5"}})});
  // T gives only OtherItems and keeps its default X, while its list is replaced as a whole, so A
  // is gone. U gives only DefaultItem and keeps entry B.
  const LootTableTest test(R"({"Replaces": [
      {"Name": "T", "OtherItems": [{"Id": "C", "Chance": 0.25}, {"Id": "Sub", "Chance": 1}]},
      {"Name": "U", "DefaultItem": "Z"}]})");
  ASSERT_TRUE(test.TestData.has_value());
  LootTable::LootTables = test.Apply(LootTable::LootTables);
  LootTable& t = Table("T");
  EXPECT_EQ(t.m_defaultDrop->m_objectDefinitionID, "X");
  ASSERT_EQ(t.m_lootTable->size(), 2u);
  EXPECT_EQ((*t.m_lootTable)[0]->m_objectDefinitionID, "C");
  EXPECT_TRUE((*t.m_lootTable)[1]->_subLootTableRef.has_value()) << "a table name becomes a sub-table";
  LootTable& u = Table("U");
  EXPECT_EQ(u.m_defaultDrop->m_objectDefinitionID, "Z");
  EXPECT_EQ((*u.m_lootTable)[0]->m_objectDefinitionID, "B");
  EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(LootTableOverrideTest, AFailingRuleIsReportedAndStopsWithEarlierRulesApplied) {
  struct Case {
    const char* name;
    const char* json;
    const char* error;
  };
  // T has one entry, so index 0 is valid and index 1 is already past the end. In the second row
  // the first rule succeeds and the next names a table that does not exist. Either way the changes
  // made before the failure remain.
  const Case cases[] = {
      {"index equal to the entry count",
       R"({"Overwrites": [{"Name": "T", "DefaultItem": "D", "OtherItems": {"0": {"Id": "N", "Chance": 1}, "1": {"Id": "M", "Chance": 1}}}]})",
       "Invalid index for loot"},
      {"missing replace table",
       R"({"Overwrites": [{"Name": "T", "DefaultItem": "D", "OtherItems": {"0": {"Id": "N", "Chance": 1}}}, {"Name": "Nope"}]})",
       "Missing entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LootTable::ClearRegistry();
    Load({Row("T", "X", {{"A", "", "0.5"}})});
    // The copy holds the same table pointers, so the comparison is by identity: it holds although
    // T itself was changed in place, as the next checks show.
    const LootTable::Registry before = LootTable::LootTables;
    LootTable::LootTables = LootTableTest(c.json).Apply(LootTable::LootTables);
    EXPECT_EQ(LootTable::LootTables, before) << "the given registry comes back";
    EXPECT_EQ(Table("T").m_defaultDrop->m_objectDefinitionID, "D") << "earlier changes stay";
    EXPECT_EQ((*Table("T").m_lootTable)[0]->m_objectDefinitionID, "N");
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
  }
}

TEST_F(LootTableOverrideTest, TextThatIsNoOverrideLeavesTheTablesAsLoaded) {
  Load({Row("T", "X", {{"A", "", "0.5"}})});
  // Three kinds of failure: text that does not parse, a value of the wrong type and an index that
  // is no number. Each rejects the override as a whole, and parsing and applying together log a
  // single error.
  for (const char* text :
       {"not json", R"({"Replaces": 5})", R"({"Overwrites": [{"Name": "T", "OtherItems": {"x": {}}}]})"}) {
    SCOPED_TRACE(text);
    const LootTableTest test(text);
    EXPECT_FALSE(test.TestData.has_value());
    LootTable::LootTables = test.Apply(LootTable::LootTables);
    EXPECT_EQ(Table("T").m_defaultDrop->m_objectDefinitionID, "X");
    EXPECT_EQ(TakeErrors().size(), 1u);
  }
  // An empty text is no JSON either; absent text is no override at all.
  EXPECT_FALSE(LootTableTest(std::string_view()).TestData.has_value());
  EXPECT_EQ(TakeErrors().size(), 1u);
  EXPECT_FALSE(LootTableTest(std::nullopt).TestData.has_value());
  EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
}  // namespace ashvale
