// The dragon house's basket and inventory on the content house: the result code of every move and
// its checks in order, the inventory limit (which the basket's gacha objects and dust piles don't
// count against and moves out of the basket don't check), and the basket flushed onto the board in
// its order, keeping what a full board has no room for.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../InputSessionTestSupport.h"
#include "board/MetaCell.h"
#include "board/data/SaveData_DrawnObject.h"
#include "game/creatures/DragonHouseConfig.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "support/OwnSlot.h"

namespace ashvale::game_test {
namespace {

constexpr const char* kHouse = "Level_MonsterHouse_1";
using R = DropLootResult;

// Stands in for the game around the manager: the public flags steer its answers, and the counters
// and lists record what the manager asked for. It does not own the board, whose pointer stays null
// until SetUp copies the fixture's board in after the level is loaded.
class BasketServices : public DragonHouseServices {
 public:
  bool inHouse = true;
  Board* board = nullptr;
  int saves = 0;
  std::vector<std::string> inventoryEvents;
  // While this is false AddBringHomeReward records nothing and answers false, so the list and the
  // answer agree on whether a reward was stored.
  bool storesBringHome = true;
  std::vector<std::string> bringHome;  // "<level>:<template>"

  std::string CurrentLevelId() const override { return kHouse; }
  Board* CurrentBoard() const override { return board; }
  bool InADragonHouseArea() const override { return inHouse; }
  bool LevelExists(const std::string& id) const override { return id == kHouse; }
  void SaveLevel() override { ++saves; }
  bool AddBringHomeReward(const std::string& levelId, const SaveData_DrawnObject& object) override {
    if (storesBringHome) bringHome.push_back(levelId + ":" + object.m_prefabName.value_or(""));
    return storesBringHome;
  }
  void SendInventoryEvent(std::string_view action, std::string_view item, std::string_view) override {
    // The third argument is left out of the record, so a test can compare an entry as
    // "action:item", such as "send_item_to_inventory:Test_Chair".
    inventoryEvents.push_back(std::string(action) + ":" + std::string(item));
  }
};

// The services are shared between this fixture and the manager's slot, so a test can flip a flag
// or read a counter through `house` while the manager uses the same object.
class BasketTest : public InputSessionFixture {
 protected:
  void SetUp() override {
    InputSessionFixture::SetUp();
    house = std::make_shared<BasketServices>();
    ownHouse.emplace(house);
    // The order is a contract: the tests reach these definitions by index, defs[0] being the chair
    // and defs[3] the rug. The mood points are set on these four and not on Test_Pebble, which the
    // tests expect to be refused as no house item.
    for (const char* name : {"Test_Chair", "Test_Gacha_Small", "Test_PileOfDust_1", "Test_Rug"}) {
      auto definition = Define(name);
      definition->MoodPoints = 3;
      defs.push_back(definition);
    }
    plain = Define("Test_Pebble");
    LoadLevel(kHouse);
    house->board = board;
    // A limit of 4 makes a full inventory cheap.
    DragonHouseManager::SetConfig(DragonHouseConfig::Import(R"({"Inventory": {"TotalItemLimit": 4}})"));
  }
  void TearDown() override {
    // The slot is ended by hand because a member would otherwise live until the fixture's
    // destructor, which runs after the base TearDown.
    ownHouse.reset();
    InputSessionFixture::TearDown();
  }
  // Both accessors return references into the manager's save data, so a SetItemAmount through them
  // changes the real amounts and passes none of the checks the moves make.
  SaveData_DragonHouse_Inventory& Inventory() { return DragonHouseManager::SaveData().InventoryData; }
  SaveData_DragonHouse_Inventory& Basket() { return DragonHouseManager::SaveData().Basket; }
  // Fills every free cell but `leave`, and answers how many were filled.
  int FillBoard(int leave) {
    // The free cells are gathered before anything is placed, so placing cannot disturb the search.
    // They are filled row by row from y = 0, which leaves the last `leave` cells of that order
    // open.
    std::vector<std::pair<int, int>> free;
    for (int y = 0; y < board->HeightInCells(); ++y)
      for (int x = 0; x < board->WidthInCells(); ++x) {
        const MetaCell cell(*board, x, y, 1, 1);
        if (cell.HasCell() && !cell.Occupied()) free.emplace_back(x, y);
      }
    // The size is cast to int first so that the difference may go below zero. With 20 free cells
    // and leave 4 it is 16; with 3 free cells it is -1, the loop places nothing and -1 is
    // returned.
    const int fill = static_cast<int>(free.size()) - leave;
    for (int i = 0; i < fill; ++i) Place("Test_Pebble", free[i].first, free[i].second);
    return fill;
  }

  std::shared_ptr<BasketServices> house;
  std::optional<testing_support::OwnSlot<DragonHouseManager>> ownHouse;
  std::vector<std::shared_ptr<MatchObjectDefinition>> defs;  // chair, gacha, dust pile, rug
  std::shared_ptr<MatchObjectDefinition> plain;
};

TEST_F(BasketTest, EachMoveAnswersItsCodeInTheOrderOfItsChecks) {
  const MatchObjectDefinition& chair = *defs[0];
  // Not a house item; then the empty inventory and basket.
  EXPECT_EQ(DragonHouseManager::TryAddItemToInventory(plain.get(), 1), R::InvalidItem);
  // The basket is empty as well, so InvalidItem instead of LootUndefined shows that the kind of
  // item is checked before the stock.
  EXPECT_EQ(DragonHouseManager::TryMoveItemFromBasketToInventory(plain.get()), R::InvalidItem);
  EXPECT_EQ(DragonHouseManager::TryMoveItemFromInventoryToLevel(&chair), R::LootUndefined);
  EXPECT_EQ(DragonHouseManager::TryMoveItemFromInventoryToBasket(&chair), R::LootUndefined);
  EXPECT_EQ(DragonHouseManager::TryMoveItemFromBasketToLevel(&chair), R::LootUndefined);
  EXPECT_EQ(DragonHouseManager::TryMoveItemFromBasketToInventory(&chair), R::LootUndefined);
  EXPECT_EQ(DragonHouseManager::TryMoveItemFromInventoryToLevel(nullptr), R::UnknownError);
  EXPECT_TRUE(log.Contains("itemDefinition is null"));
  log.Clear();

  // An amount past the room left is added whole while the count is below the limit.
  EXPECT_EQ(DragonHouseManager::TryAddItemToInventory(&chair, 3), R::Success);
  // Traced from the three chairs just added: this move leaves 2 in the inventory and 1 in the
  // basket, placing one on the level leaves 1, and taking it back gives 2 again.
  EXPECT_EQ(DragonHouseManager::TryMoveItemFromInventoryToBasket(&chair), R::Success);
  EXPECT_EQ(Inventory().GetItemAmount("Test_Chair"), 2);
  EXPECT_EQ(Basket().GetItemAmount("Test_Chair"), 1);
  DrawnObject* placed = nullptr;
  EXPECT_EQ(DragonHouseManager::TryMoveItemFromInventoryToLevel(&chair, &placed), R::Success);
  ASSERT_NE(placed, nullptr);
  EXPECT_TRUE(placed->CreatedFromInventory);
  EXPECT_EQ(Inventory().GetItemAmount("Test_Chair"), 1);
  EXPECT_EQ(DragonHouseManager::TryMoveItemFromLevelToInventory(placed), R::Success);
  // The whole list is compared, so it also shows that the add, the move to the basket and the
  // placing on the level sent no event; only the return from the level did.
  EXPECT_EQ(house->inventoryEvents, (std::vector<std::string>{"send_item_to_inventory:Test_Chair"}));
  EXPECT_EQ(Inventory().GetItemAmount("Test_Chair"), 2);

  // Outside the house the moves that need the level refuse with 1 and change nothing.
  house->inHouse = false;
  // Two chairs are in stock and one is in the basket, so neither a lack of items nor an empty
  // basket can explain the refusals that follow.
  EXPECT_EQ(DragonHouseManager::TryMoveItemFromInventoryToLevel(&chair), R::UnknownError);
  EXPECT_EQ(DragonHouseManager::TryMoveItemFromInventoryToBasket(&chair), R::UnknownError);
  EXPECT_EQ(DragonHouseManager::FlushBasket(), R::UnknownError);
  EXPECT_EQ(Inventory().GetItemAmount("Test_Chair"), 2);
  EXPECT_EQ(Basket().GetItemAmount("Test_Chair"), 1);
  EXPECT_TRUE(log.Contains("Tried to flush the basket while not in a DH level!"));
  log.Clear();
}

TEST_F(BasketTest, AFullInventoryRefusesTheBoardButTakesTheBasketAndGachaAndDustDontCount) {
  DragonHouseManager::AddItemToBasket(*defs[1]);
  DragonHouseManager::AddItemToBasket(*defs[2]);
  DragonHouseManager::AddItemToBasket(*defs[2]);
  // Each AddItemToBasket call adds one object: one gacha and two dust piles make a basket count of
  // 3, while the count held against the limit stays 0.
  EXPECT_EQ(DragonHouseManager::TotalInventoryCount(), 0) << "gacha objects and dust piles are outside the limit";
  EXPECT_EQ(DragonHouseManager::GetBasketItemCount(), 3);
  DragonHouseManager::AddItemToBasket(*defs[3]);
  // The rug in the basket does count, so the total is 1 before this call and 1 + 3 = 4 after it,
  // exactly the limit. The next add finds the total no longer below 4 and is refused.
  EXPECT_EQ(DragonHouseManager::TryAddItemToInventory(defs[0].get(), 3), R::Success);
  EXPECT_EQ(DragonHouseManager::TotalInventoryCount(), 4);
  EXPECT_EQ(DragonHouseManager::TryAddItemToInventory(defs[0].get(), 1), R::InventoryFull);
  DrawnObject* rug = nullptr;
  // Both loop conditions test `rug`, so the first successful placement ends the inner and the
  // outer loop. If a placement gives null the search goes on to the next free cell.
  for (int y = 0; y < board->HeightInCells() && !rug; ++y)
    for (int x = 0; x < board->WidthInCells() && !rug; ++x) {
      const MetaCell cell(*board, x, y, 1, 1);
      if (cell.HasCell() && !cell.Occupied()) rug = Place("Test_Rug", x, y);
    }
  ASSERT_NE(rug, nullptr);
  // The refused rug has to stay on the board intact, because the same object is moved to the
  // basket further down.
  EXPECT_EQ(DragonHouseManager::TryMoveItemFromLevelToInventory(rug), R::InventoryFull);
  // This only shifts the rug between the two stores, so the total stays at 4: three chairs and one
  // rug, now all in the inventory.
  EXPECT_EQ(DragonHouseManager::TryMoveItemFromBasketToInventory(defs[3].get()), R::Success)
      << "out of the basket without a limit check";
  EXPECT_EQ(Inventory().GetItemAmount("Test_Rug"), 1);
  EXPECT_EQ(DragonHouseManager::TryMoveItemFromLevelToBasket(rug), R::Success) << "the basket takes it";
  EXPECT_EQ(Basket().GetItemAmount("Test_Rug"), 1);
}

TEST_F(BasketTest, TheFlushPlacesDustThenGachaThenTheRestAndKeepsWhatAFullBoardCannotTake) {
  // The groups are told by the names alone, and within a group the order is alphabetical:
  // Z_PileOfDust leads although it sorts last, and A_Chair comes before B_Rug although it was
  // given later.
  EXPECT_EQ(DragonHouseManager::FlushOrder({"B_Rug", "A_Gacha", "Z_PileOfDust", "A_Chair", "B_Gacha"}),
            (std::vector<std::string>{"Z_PileOfDust", "A_Gacha", "B_Gacha", "A_Chair", "B_Rug"}));
  EXPECT_EQ(DragonHouseManager::FlushBasket(), R::Success) << "an empty basket";
  Basket().SetItemAmount("Test_Chair", 2);
  Basket().SetItemAmount("Test_Gacha_Small", 1);
  Basket().SetItemAmount("Test_PileOfDust_1", 1);
  Basket().SetItemAmount("No_Such_Item", 1);
  // The board keeps a spare cell or two: four free cells take two objects.
  FillBoard(4);
  // By that order the flush meets the dust, the gacha, No_Such_Item and then the chairs. The
  // unknown item is logged and stays in the basket, and the answer still reports the lack of room
  // for the chairs.
  EXPECT_EQ(DragonHouseManager::FlushBasket(), R::BoardTooFull);
  EXPECT_TRUE(log.Contains("Found unknown item in the player's basket: No_Such_Item"));
  EXPECT_EQ(Basket().GetItemAmount("Test_PileOfDust_1"), 0) << "dust first";
  EXPECT_EQ(Basket().GetItemAmount("Test_Gacha_Small"), 0) << "then the gacha";
  EXPECT_EQ(Basket().GetItemAmount("Test_Chair"), 2) << "the rest kept";
  EXPECT_EQ(Basket().GetItemAmount("No_Such_Item"), 1);
  // The count spans both flushes of this test, so the one on the empty basket and the one on the
  // crowded board together save once.
  EXPECT_EQ(house->saves, 1);
  log.Clear();
}

// A house item given elsewhere (the treasure tower's rewards) goes to the house level's bring-home
// rewards; anything else is refused, and a reward that could not be stored is reported as such.
TEST_F(BasketTest, AHouseItemGoesToTheBringHomeRewardsOfTheConfiguredHouse) {
  // This replaces the document from SetUp, whose absent house id would fall back to a default
  // level that these services do not know.
  DragonHouseManager::SetConfig(DragonHouseConfig::Import(R"({"DragonHouseId": "Level_MonsterHouse_1"})"));
  // The category is set on the chair alone, which leaves the pebble as the item to refuse. The
  // other tests move chairs into the inventory without this line.
  defs[0]->Categories = std::vector<CategoryID>{CategoryID::HouseItems};
  const auto record = [](const std::string& prefab) {
    SaveData_DrawnObject saved;
    saved.m_prefabName = prefab;
    return saved;
  };
  const SaveData_DrawnObject chair = record("Test_Chair");
  const SaveData_DrawnObject pebble = record("Test_Pebble");
  const SaveData_DrawnObject unknown = record("No_Such_Item");
  EXPECT_EQ(DragonHouseManager::TryAddItemToBringHomeRewards(nullptr), R::InvalidItem);
  EXPECT_EQ(DragonHouseManager::TryAddItemToBringHomeRewards(&unknown), R::InvalidItem);
  EXPECT_TRUE(log.Contains("Couldn't find definition for No_Such_Item"));
  log.Clear();
  EXPECT_EQ(DragonHouseManager::TryAddItemToBringHomeRewards(&pebble), R::InvalidItem) << "not a house item";
  EXPECT_EQ(DragonHouseManager::TryAddItemToBringHomeRewards(&chair), R::Success);
  // Comparing the whole list also shows that the three refused calls before the chair stored
  // nothing.
  EXPECT_EQ(house->bringHome, (std::vector<std::string>{"Level_MonsterHouse_1:Test_Chair"}));
  house->storesBringHome = false;
  EXPECT_EQ(DragonHouseManager::TryAddItemToBringHomeRewards(&chair), R::UnknownError)
      << "nothing stored is no success";
  EXPECT_EQ(Inventory().GetItemAmount("Test_Chair"), 0) << "the inventory is not the bring-home rewards";
}

}  // namespace
}  // namespace ashvale::game_test
