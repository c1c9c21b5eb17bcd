/*
 * Turns the contents of a shop basket, a purchase bubble or a cloud isle lock into a list of
 * rewards, and checks what happens to entries that cannot be made. GetRewardsList only reports
 * what can be given, while HandOut also removes the delivered entries from the source and leaves
 * the rest there. The fixture supplies one item that can be made, Egg, and one building, Hut, that
 * is defined but has no build data. Zebra and Moose start out undefined.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DrawnObjectTestSupport.h"
#include "board/ShopBasketRewards.h"
#include "save/records/SaveData_Purchase.h"
#include "save/records/SaveData_Shop.h"

namespace ashvale::board_test {
namespace {

class ShopBasketRewardsTest : public DrawnObjectFixture {
 protected:
  void SetUp() override {
    DrawnObjectFixture::SetUp();
    BuildFullBoard(4, 4);
    auto egg = Define("Egg", 1, 1);
    egg->Saves = true;
    engine.RegisterTemplate("Egg", [](platform::GameObject& go) { go.AddComponent<DrawnObject>(); });
    Define("Hut", 1, 1);
  }
  void TearDown() override {
    // The data source is static, so one set by a test would otherwise reach the next test.
    ShopBasketRewards::SetBuildItemDataSource(nullptr);
    log.Clear();
    DrawnObjectFixture::TearDown();
  }

  static SaveData_ShopV2_Basket Basket(std::initializer_list<std::pair<const char*, bool>> items) {
    SaveData_ShopV2_Basket basket;
    for (const auto& [id, construction] : items)
      basket.Items->push_back(std::make_shared<SaveData_ShopV2_BasketItem>(id, construction));
    return basket;
  }
};

TEST_F(ShopBasketRewardsTest, UndefinedItemsAndBuildingsWithoutDataAreLoggedAndLeftOut) {
  const auto rewards = ShopBasketRewards::GetRewardsList(*board, Basket({{"Egg", false}, {"Zebra", false}, {"Hut", true}}));
  ASSERT_TRUE(rewards.has_value());
  ASSERT_EQ(rewards->size(), 1u);
  EXPECT_EQ((*rewards)[0].m_prefabName, "Egg");
  EXPECT_EQ((*rewards)[0].m_itemSource.Id, "shopv2_basket");
  // Count looks for the message as it is logged, so these strings must change together with the
  // logging code.
  EXPECT_EQ(log.Count("failde to get match obejct def for item Zebra"), 1);
  EXPECT_EQ(log.Count("failde to get build item data for Hut"), 1);
  log.Clear();
  Frames(1);
  // Asking for the list puts no Egg on the board, even after a frame has run.
  EXPECT_EQ(board->Registries().GetObjectCountOfType(MatchObjectDefinition::Definitions["Egg"]), 0);
}

TEST_F(ShopBasketRewardsTest, NoDefinedItemGivesNoListAndDefinedBuildingsAloneGiveAnEmptyOne) {
  // No value means that no entry had a definition, which also covers an empty basket. Hut is
  // defined and only lacks build data, so it gives a list that exists but is empty. Callers have
  // to tell the two apart.
  EXPECT_FALSE(ShopBasketRewards::GetRewardsList(*board, Basket({{"Zebra", false}})).has_value());
  EXPECT_FALSE(ShopBasketRewards::GetRewardsList(*board, Basket({})).has_value());
  const auto onlyBuilding = ShopBasketRewards::GetRewardsList(*board, Basket({{"Hut", true}}));
  ASSERT_TRUE(onlyBuilding.has_value());
  EXPECT_TRUE(onlyBuilding->empty());
  // The bubble of the fly-by items offer follows the same steps.
  SaveData_PurchaseBubble bubble;
  bubble.AddItem("Zebra", false);
  EXPECT_FALSE(ShopBasketRewards::GetRewardsList(*board, bubble).has_value());
  bubble.AddItem("Egg", false);
  const auto fromBubble = ShopBasketRewards::GetRewardsList(*board, bubble);
  ASSERT_TRUE(fromBubble.has_value());
  EXPECT_EQ(fromBubble->size(), 1u);
  log.Clear();
}

TEST_F(ShopBasketRewardsTest, ACloudIsleLockGivesItsDefinedRewardsAndNoneWithoutAny) {
  SaveData_CloudIsleLock lock;
  // Repeated ids count separately: both Eggs are given, and Zebra between them is dropped without
  // ending the walk.
  lock.RewardItems = {"Egg", "Zebra", "Egg"};
  const auto rewards = ShopBasketRewards::GetRewardsList(*board, lock);
  ASSERT_TRUE(rewards.has_value());
  ASSERT_EQ(rewards->size(), 2u);
  EXPECT_EQ((*rewards)[1].m_itemSource.Id, "shopv2_basket");
  EXPECT_EQ(log.Count("failde to get match obejct def for item Zebra"), 1);
  lock.RewardItems.clear();
  EXPECT_FALSE(ShopBasketRewards::GetRewardsList(*board, lock).has_value());
  log.Clear();
}

TEST_F(ShopBasketRewardsTest, HandingOutKeepsTheItemsThatCouldNotBeMadeAndNothingElse) {
  SaveData_ShopV2_Basket basket = Basket({{"Egg", false}, {"Zebra", false}, {"Hut", true}, {"Egg", false}});
  // The basket now holds Egg, null, Zebra, Hut, Egg. Handing out removes both Eggs and the null
  // entry, and keeps Zebra and Hut in their order.
  basket.Items->insert(basket.Items->begin() + 1, nullptr);
  const auto rewards = ShopBasketRewards::HandOut(*board, basket);
  ASSERT_TRUE(rewards.has_value());
  EXPECT_EQ(rewards->size(), 2u);
  ASSERT_EQ(basket.Items->size(), 2u) << "the undefined item and the building without data stay";
  EXPECT_EQ(*(*basket.Items)[0]->ItemId, "Zebra");
  EXPECT_EQ(*(*basket.Items)[1]->ItemId, "Hut");
  // Once the data is there, the kept items are handed out and the basket is empty.
  auto zebra = Define("Zebra", 1, 1);
  zebra->Saves = true;
  engine.RegisterTemplate("Zebra", [](platform::GameObject& go) { go.AddComponent<DrawnObject>(); });
  // The source is set but returns null for every id, which counts as having no data. Zebra, now
  // defined and with a template, is handed out, and Hut stays in the basket.
  ShopBasketRewards::SetBuildItemDataSource([](const std::string&) { return std::shared_ptr<const BuildMenu_ItemDefinition>(); });
  const auto second = ShopBasketRewards::HandOut(*board, basket);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->size(), 1u);
  ASSERT_EQ(basket.Items->size(), 1u);
  EXPECT_EQ(*(*basket.Items)[0]->ItemId, "Hut");

  // The fly-by bubble keeps its unmade entries the same way, in the list its copies share.
  SaveData_PurchaseBubble bubble;
  bubble.AddItem("Moose", false);
  bubble.AddItem("Egg", false);
  // The copy is taken before the hand-out and shares the bubble's list, so it shrinks from two
  // entries to one as well. Replacing the list instead of editing it in place would leave the copy
  // with the delivered Egg.
  const SaveData_PurchaseBubble copy = bubble.GetSaveDataObject();
  const auto fromBubble = ShopBasketRewards::HandOut(*board, bubble);
  ASSERT_TRUE(fromBubble.has_value());
  EXPECT_EQ(fromBubble->size(), 1u);
  ASSERT_EQ(copy.Items().size(), 1u);
  EXPECT_EQ(*copy.Items()[0]->ItemId, "Moose");
  EXPECT_EQ(log.Count("failde to get match obejct def for item Moose"), 1);
  log.Clear();
}

}  // namespace
}  // namespace ashvale::board_test
