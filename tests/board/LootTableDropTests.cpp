// Rolls of the economy's loot tables reaching the board through the default hooks: a chest tap drops
// what its sheet table rolls, merge outputs and tap scrapes read the same tables, and a roll becomes an
// object unplaced, after a free-cell check or near its originator.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TapTestSupport.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardServices.h"
#include "board/LootTableDrop.h"
#include "board/TapServices.h"
#include "board/data/MatchOutput.h"
#include "economy/LootListDefinition.h"
#include "economy/LootTable.h"

namespace ashvale::board_test {
namespace {

// The recording services of the tap tests, except that loot rolls take the board's default: the
// economy's tables.
class EconomyLootServices : public TapGameServices {
 public:
  // Calling the BoardServices version by name steps over any roll that TapGameServices defines, so
  // the tables registered in LootTable decide the result.
  std::optional<std::string> DropPrefabFromLootTable(std::string_view table) override {
    return BoardServices::DropPrefabFromLootTable(table);
  }
};

// The tap services of the scene's board, which the fixture fills.
struct TapServices {
  // This struct hides the ashvale type of the same name inside the test namespace, so the return
  // type has to be qualified.
  static ashvale::TapServices& Current(const Board& board) { return board.Context().Taps(); }
};

// Loot tables and loot lists live in static registries that outlast a test, so the fixture empties
// them around each run. Without that, a table left by one test could answer another test's roll.
class LootTableDropTest : public TapFixture {
 protected:
  void SetUp() override {
    TapFixture::SetUp();
    economyGame = std::make_shared<EconomyLootServices>();
    // All the handles inherited from the fixture are pointed at one object before it is installed,
    // so the services a test inspects are the ones the board calls.
    tapGame = economyGame;
    game = economyGame;
    services = economyGame;
    InstallServices(economyGame);
    LootTable::ClearRegistry();
  }
  // The registries are emptied before the base class takes the scene down. Lists are cleared here
  // only, since SetUp clears just the tables.
  void TearDown() override {
    LootTable::ClearRegistry();
    LootListDefinition::Definitions.Clear();
    TapFixture::TearDown();
  }

  // A registered table: a default template and entries of (template, chance).
  static std::shared_ptr<LootTable> AddTable(const std::string& name, const std::string& defaultItem,
                                             const std::vector<std::pair<std::string, float>>& entries = {}) {
    // Returns the shared table as well as registering it, so a caller can pass it straight to a
    // drop function. The handle stays valid even after another call replaces the entry of that
    // name.
    auto table = std::make_shared<LootTable>();
    table->m_name = name;
    table->m_defaultDrop = LootItemChancePair::CreateGuaranteedDrop(defaultItem);
    // The entry list is optional. With no entries it stays unset, and the table can only give its
    // default.
    if (!entries.empty()) {
      table->m_lootTable.emplace();
      for (const auto& [item, chance] : entries)
        table->m_lootTable->push_back(LootItemChancePair::Create(item, chance));
    }
    // Assignment through the index replaces an earlier table of the same name instead of failing.
    LootTable::LootTables[name] = table;
    return table;
  }

  std::shared_ptr<EconomyLootServices> economyGame;
};

// Nest has chance 1.0 and stands first, so the default Egg can't be reached and the outcome
// doesn't depend on the random numbers. One tap must leave two Nests.
TEST_F(LootTableDropTest, AChestTapDropsWhatItsTableRollsThroughTheDefaultHook) {
  BuildFullBoard(5, 5);
  DefineItem("Egg");
  DefineItem("Nest");
  AddTable("Loot_Chest", "Egg", {{"Nest", 1.0f}});
  DrawnObject* chest = PutAt(DefineChest("Chest", 2, RangeI(2, 2)), 2, 2);

  chest->Tapped();
  Frames(1);

  EXPECT_EQ(Live("Nest").size(), 2u) << "the certain first entry drops on every roll";
  EXPECT_TRUE(Live("Egg").empty());
  // The source must name the chest that was tapped, not the table that was rolled.
  for (DrawnObject* dropped : Live("Nest")) EXPECT_EQ(dropped->Source(), ItemSource::FromLoot("Chest"));
  EXPECT_TRUE(log.Errors().empty());
}

// Loot_Out has an entry that names another table, Loot_Sub. A roll has to go on into that table
// and end in an item, so the name "Loot_Sub" itself would be a failure.
TEST_F(LootTableDropTest, MergeOutputsAndTapScrapesReadTheSameTables) {
  AddTable("Loot_Sub", "Sub_Default", {{"Sub_Item", 0.5f}});
  AddTable("Loot_Out", "Coin", {{"Loot_Sub", 0.5f}, {"Gem", 0.1f}});
  MatchOutput output("Loot_Out", RangeI(1, 1));
  ASSERT_TRUE(output.IsLootTableOutput());
  const std::optional<std::string> rolled = output.GetOutput("Loot_Out");
  ASSERT_TRUE(rolled.has_value());
  // The roll is random, so each of the four reachable leaves is accepted.
  EXPECT_TRUE(*rolled == "Coin" || *rolled == "Sub_Default" || *rolled == "Sub_Item" || *rolled == "Gem") << *rolled;
  // Listing is not random, and its order is checked: the default comes first, then the entries,
  // with a nested table expanded in place. So Coin is followed by Sub_Default and Sub_Item, and
  // then Gem.
  EXPECT_EQ(TapServices::Current(*board).LootTablePrefabNames("Loot_Out"),
            (std::vector<std::string>{"Coin", "Sub_Default", "Sub_Item", "Gem"}));
  // A name with no registered table stands for itself, so callers can pass item and table names
  // alike.
  EXPECT_EQ(TapServices::Current(*board).LootTablePrefabNames("Plain"), std::vector<std::string>{"Plain"});
}

TEST_F(LootTableDropTest, TapsReadLootListsFromTheirSheet) {
  InstallTaps(nullptr);  // the defaults, not the recording services
  auto list = std::make_shared<LootListDefinition>();
  list->Items = {{"Egg", 2}, {"Nest", 1}};
  LootListDefinition::Definitions.Add("List_Test", list);
  // The list comes back with its counts and in sheet order. An unknown name gives no list at all,
  // which differs from an empty one.
  EXPECT_EQ(TapServices::Current(*board).FindLootList("List_Test"), (TapLootList{{"Egg", 2}, {"Nest", 1}}));
  EXPECT_EQ(TapServices::Current(*board).FindLootList("None"), std::nullopt);
}

TEST_F(LootTableDropTest, ATableRollBecomesAnObjectOnlyWhenTheBoardHasRoom) {
  DefineItem("Egg");
  struct Case {
    const char* name;
    std::shared_ptr<LootTable> table;
    bool fullBoard;
    DropLootResult expected;
  };
  // The whole array is built before the first case runs. The second Loot_Egg replaces the first in
  // the registry, but each case holds its own table and passes it by reference, so both still roll
  // Egg. The last table has neither default nor entries and is never registered.
  const Case cases[] = {
      {"room", AddTable("Loot_Egg", "Egg"), false, DropLootResult::Success},
      {"full board", AddTable("Loot_Egg", "Egg"), true, DropLootResult::BoardTooFull},
      {"no definition", AddTable("Loot_Ghost", "Ghost"), false, DropLootResult::LootDefinitionNotFound},
      {"empty roll", std::make_shared<LootTable>(), false, DropLootResult::LootUndefined},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The board is rebuilt for each case, so nothing created earlier takes up room. It starts with
    // cells but without objects, which is why the first case finds space.
    BuildFullBoard(3, 3);
    // Nine rocks, one for each cell of the 3 x 3 board, leave no free cell. Each gets its own
    // name, from Rock_00 to Rock_22.
    if (c.fullBoard) {
      for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) PutAt(Define("Rock_" + std::to_string(x) + std::to_string(y)), x, y);
    }
    const LootTableDrop::Outcome outcome = LootTableDrop::TryDrop_CheckFreeCells(*board, *c.table, ItemSource::FromShop());
    EXPECT_EQ(outcome.result, c.expected) << ToString(outcome.result);
    // An object comes back exactly when the result is Success, so callers may test either one.
    EXPECT_EQ(outcome.dropped != nullptr, c.expected == DropLootResult::Success);
    if (outcome.dropped) {
      EXPECT_EQ(outcome.dropped->PrefabName(), "Egg");
      EXPECT_FALSE(outcome.dropped->GetMetaCell().has_value()) << "created, not placed";
    }
  }
  // Drop hands back the object itself instead of an outcome with a result code.
  EXPECT_EQ(LootTableDrop::Drop(*board, *AddTable("Loot_Egg", "Egg"), ItemSource::Untracked)->PrefabName(), "Egg");
}

// The originator stands in the middle of a 7 x 7 board, so the eight cells around it, x and y from
// 2 to 4, all lie on the board and leave room for both drops.
TEST_F(LootTableDropTest, ADropWithinARadiusTakesAFreeCellNearTheOriginator) {
  BuildFullBoard(7, 7);
  DefineItem("Egg");
  DrawnObject* originator = PutAt(DefineItem("Tree"), 3, 3);
  const std::shared_ptr<LootTable> table = AddTable("Loot_Egg", "Egg");
  for (const auto swoop : {LootTableDrop::UseSwoop::No, LootTableDrop::UseSwoop::Yes}) {
    DrawnObject* dropped = LootTableDrop::TryDropWithinRadius(*table, *originator, 1, swoop, ItemSource::FromShop());
    ASSERT_NE(dropped, nullptr);
    // A drop may still be on its way to its cell, so its target is read first and the occupied
    // cell only when there is no target.
    const std::optional<MetaCell> cell = dropped->TargetMetaCell() ? dropped->TargetMetaCell() : dropped->GetMetaCell();
    ASSERT_TRUE(cell.has_value());
    const int x = cell->XCellIndexLowerLeft();
    const int y = cell->YCellIndexLowerLeft();
    EXPECT_LE(std::abs(x - 3), 1);
    EXPECT_LE(std::abs(y - 3), 1);
    EXPECT_FALSE(x == 3 && y == 3) << "a radius of 1 keeps off the originator's own cell";
  }
  // An empty roll drops nothing.
  auto empty = std::make_shared<LootTable>();
  // The originator still has free neighbours here, so the null result comes from the empty roll
  // and not from a lack of room.
  EXPECT_EQ(
      LootTableDrop::TryDropWithinRadius(*empty, *originator, 1, LootTableDrop::UseSwoop::No, ItemSource::Untracked),
      nullptr);
  EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace ashvale::board_test
