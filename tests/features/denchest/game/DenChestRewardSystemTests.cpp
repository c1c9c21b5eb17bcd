// A den chest's contents over a content level: one loot orb of the fixed reward and the drawn chain
// items, every object from the den chest, labelled and logged with the level and the gem cost; a
// level the set-up data has no entry for drops nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../game/InputSessionTestSupport.h"
#include "board/Component_ObjectLabel.h"
#include "board/LootOrb.h"
#include "board/data/ItemSource.h"
#include "core/GameSystem.h"
#include "core/QuorHandler.h"
#include "core/ReflectionUtils.h"
#include "features/denchest/game/DenChestRewardSystem.h"

namespace ashvale::denchest_test {
namespace {

DenChestData SetUpData() {
  DenChestData data;
  data.randomChainItemThresholds = std::vector<std::int32_t>{5, 10, 15};
  data.randomChainItems =
      OrderedJson::parse(R"([{"ChainID": "Chain/Undiscovered", "PossibleItems": ["Dreamflower_2"]}])");
  data.denChestContents = OrderedJson::parse(R"([
    {"RewardPrefabName": "Dreamflower_1", "RewardAmount": 1, "RandomPremiumEggCount": 0, "RandomChainItemCount": 0, "GemCost": 0},
    {"RewardPrefabName": "Dreamflower_1", "RewardAmount": 1, "RandomPremiumEggCount": 0, "RandomChainItemCount": 1, "GemCost": 0},
    {"RewardPrefabName": "Dreamflower_1", "RewardAmount": 2, "RandomPremiumEggCount": 1, "RandomChainItemCount": 2, "GemCost": 0}])");
  data.premiumDenChestContents = OrderedJson::parse(R"([
    {"RewardPrefabName": "Dreamflower_3", "RewardAmount": 1, "RandomPremiumEggCount": 0, "RandomChainItemCount": 0, "GemCost": 25}])");
  data.premiumEggWeightMap = OrderedJson::parse(R"({"0": 1})");
  return data;
}

class DenChestRewards : public game_test::InputSessionFixture {
 protected:
  void SetUp() override {
    InputSessionFixture::SetUp();
    ReflectionUtils::Register<DenChestRewardSystem, GameSystem>();
  }
  void TearDown() override {
    QuorHandler::Destroy();
    InputSessionFixture::TearDown();
  }
  DenChestRewardSystem& Rewards() { return *QuorHandler::GetSystem<DenChestRewardSystem>(); }
};

TEST_F(DenChestRewards, ALevelThreeChestDropsOneOrbOfItsFixedRewardTwiceAndTwoChainItemsAllFromTheDenChest) {
  LoadLevel("Level_Start_1");
  QuorHandler::Init();
  ASSERT_FALSE(Rewards().IsChestContentDataReady());
  Rewards().LoadDenChestContentData(SetUpData());
  ASSERT_TRUE(Rewards().IsChestContentDataReady());
  const std::size_t orbsBefore = engine.FindObjectsOfType<LootOrb>().size();

  // The shop of the test level offers no premium eggs: the chest's one random egg is not drawn.
  DrawnObject* orbObject =
      Rewards().SpawnDenChestContents("DenChest_3", 3, false, {board->CenterX(), board->CenterY(), 0.0f}, std::nullopt);
  ASSERT_NE(orbObject, nullptr);
  const std::vector<LootOrb*> orbs = engine.FindObjectsOfType<LootOrb>();
  ASSERT_EQ(orbs.size(), orbsBefore + 1) << "one orb";
  LootOrb* orb = orbObject->gameObject().GetComponent<LootOrb>();
  ASSERT_NE(orb, nullptr);
  std::vector<std::string> names;
  for (const LootOrb::Item& item : orb->Items()) {
    names.push_back(item.PrefabName);
    EXPECT_EQ(item.Source.Id, ItemSource::CustomSourceDenChest) << item.PrefabName;
  }
  EXPECT_THAT(names,
              ::testing::UnorderedElementsAre("Dreamflower_1", "Dreamflower_1", "Dreamflower_2", "Dreamflower_2"))
      << "nothing of the chain discovered: its first tier";
  EXPECT_TRUE(log.Contains("DEN CHEST LEVEL: 3 / GEM COST: 0"));
  // The label holds the term (what the save keeps and a reload shows again), not a text of it.
  const Component_ObjectLabel* label = orbObject->ObjectLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->LocaleKey(), "Script/Den_Chest_Rewards");

  EXPECT_EQ(Rewards().SpawnDenChestContents("DenChest_Premium_2", 2, true, {0.0f, 0.0f, 0.0f}, std::nullopt), nullptr)
      << "no premium entry for level 2";
  EXPECT_EQ(engine.FindObjectsOfType<LootOrb>().size(), orbsBefore + 1) << "nothing more dropped";
  EXPECT_TRUE(log.Contains("[DEN CHEST] The den chest set-up data has no premium chest of level 2"));
  log.Clear();
}

TEST_F(DenChestRewards, ASetUpThatDoesNotReadKeepsTheContentsHeld) {
  LoadLevel("Level_Start_1");
  QuorHandler::Init();
  Rewards().LoadDenChestContentData(SetUpData());
  DenChestData broken = SetUpData();
  broken.denChestContents.reset();
  Rewards().LoadDenChestContentData(broken);
  EXPECT_TRUE(log.Contains("DenChestContents is missing"));
  log.Clear();
  ASSERT_TRUE(Rewards().IsChestContentDataReady());
  ASSERT_NE(Rewards().Entry(1, true), nullptr);
  EXPECT_EQ(Rewards().Entry(1, true)->GemCost, 25) << "the premium price is the entry's gem cost";
}

}  // namespace
}  // namespace ashvale::denchest_test
