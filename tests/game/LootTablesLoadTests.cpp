// The loot load steps over the built-in content: the tables, lists, weighted-roll set and weighted
// tables load without errors, and every loot reference of the object sheet names a sheet table whose
// every possible drop is a known object.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"
#include "assets/PrefabDB.h"
#include "board/LootTableDrop.h"
#include "board/data/MatchObjectDefinition.h"
#include "economy/LootListDefinition.h"
#include "economy/LootTable.h"
#include "economy/LootTableRollLogicOverrideList.h"
#include "economy/WeightedLootTableManager.h"
#include "game/LootTablesScriptLoadModule.h"
#include "game/WeightedLootTableLoadModule.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

// The registries the load steps fill are static and outlive a test, so this fixture empties them
// on both sides of each test and gives every test its own engine rooted at the content directory.
// The tests then run the load steps directly and read the registries and the captured log to judge
// the result.
class LootTablesLoadTest : public testing::Test {
 protected:
  void SetUp() override {
    Reset();
    platform::EngineOptions options;
    options.contentDir = ASHVALE_CONTENT_DIR;
    m_engine = std::make_unique<platform::Engine>(options);
  }
  void TearDown() override {
    Reset();
    m_engine.reset();
  }
  // Any further static store that the load steps fill belongs in this list. Entries left by an
  // earlier test could otherwise satisfy checks such as the non-empty ones even if the current
  // load added nothing.
  static void Reset() {
    LootTable::ClearRegistry();
    LootListDefinition::Definitions.Clear();
    LootTableRollLogicOverrideList::RollLogicOverrideLootTables.clear();
    MatchObjectDefinition::ClearAllDefinitions();
    PrefabDB::ClearCache();
  }

  // The services the loot step installs.
  testing_support::OwnSlot<LootTableServices> lootServices;
  std::unique_ptr<platform::Engine> m_engine;
  testing_support::LogCapture log;
};

TEST_F(LootTablesLoadTest, TheContentLoadsAndEveryObjectLootReferenceIsASheetTableOfKnownObjects) {
  const LoadGameDataParameters parameters;
  LootTablesScriptLoadModule loot(parameters);
  // The state is read straight after Run with no engine frames in between, so the step has to
  // settle its promise before returning; a pending promise fails here.
  EXPECT_EQ(loot.Run().State(), platform::PromiseState::Resolved);
  WeightedLootTableLoadModule weighted(parameters);
  EXPECT_EQ(weighted.Run().State(), platform::PromiseState::Resolved);
  EXPECT_TRUE(WeightedLootTableManager::Instance().IsWeightedLootTablesReady());
  EXPECT_FALSE(LootListDefinition::Definitions.Count() == 0);
  EXPECT_FALSE(LootTableRollLogicOverrideList::RollLogicOverrideLootTables.empty());
  // The names are copied before the object definitions load and before any drops are resolved, so
  // a table registered later does not pass as a sheet table.
  const std::set<std::string> sheetTables = [] {
    std::set<std::string> names;
    for (const auto& [name, table] : LootTable::LootTables) names.insert(name);
    return names;
  }();
  ASSERT_TRUE(MatchObjectDefinition::LoadAllMatchObjectDefinitions().Ok());

  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>("_Data_Object_Definitions");
  ASSERT_NE(sheet, nullptr);
  const std::vector<std::string> lootColumns = {
      "On_Tap__Create",     "OT__Bonus_Loot",     "OT__BL2",           "Chain_Bonus_Loot_Drop",
      "Harvest_Loot",       "Break__Breaks_Into", "Loot_Spawn_Nearby", "Lifetime___Tap___Harvest__On_Die",
      "Level_End_Loot_Swap"};
  int references = 0;
  for (const ExcelRowData& row : sheet->Rows) {
    for (const std::string& column : lootColumns) {
      const auto header = std::find(sheet->Headers.begin(), sheet->Headers.end(), column);
      // A missing column ends the test, because skipping it would leave its references unchecked
      // without notice.
      ASSERT_NE(header, sheet->Headers.end()) << column;
      // A header's position doubles as the cell index in each row: a header found at position 4 is
      // read from row.Data[4].
      const auto index = static_cast<std::int32_t>(header - sheet->Headers.begin());
      if (!row.HasValue(index)) continue;
      const std::string name = row.Data[static_cast<std::size_t>(index)].Data;
      SCOPED_TRACE(column + " = " + name);
      // Such a cell needs no table and is left out of the reference count.
      if (MatchObjectDefinition::Definitions.ContainsKey(name)) continue;  // a single template
      ++references;
      EXPECT_TRUE(sheetTables.contains(name)) << "no sheet table of that name";
      for (const std::string& drop : LootTableDrop::LootTablePrefabNames(name)) {
        EXPECT_TRUE(MatchObjectDefinition::Definitions.ContainsKey(drop)) << "drops the unknown " << drop;
      }
    }
  }
  // Guards against a pass that checked nothing: if the cells were empty or all named objects, the
  // loops above would succeed without testing a table. At least four references must be found.
  EXPECT_GT(references, 3);
  // Every loot list names known objects too.
  for (const auto& [id, list] : LootListDefinition::Definitions) {
    for (const auto& item : list->Items) {
      EXPECT_TRUE(MatchObjectDefinition::Definitions.ContainsKey(item.ItemID)) << id << ": " << item.ItemID;
    }
  }
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(LootTablesLoadTest, AMissingLootSheetFailsTheStep) {
  // The root is changed after SetUp has built the engine, so only this test's engine loses its
  // content.
  m_engine->resources().SetRoot("/nonexistent/content");
  const LoadGameDataParameters parameters;
  LootTablesScriptLoadModule loot(parameters);
  EXPECT_EQ(loot.Run().State(), platform::PromiseState::Rejected);
  EXPECT_TRUE(log.Contains("The data sheet _Data_Loot_Tables is missing"));
  log.Clear();
}

}  // namespace
}  // namespace ashvale
