/*
 * Checks how a chest leaves its slot in the chest room and lands in the camp's bring-home rewards,
 * free or paid with gems. The fixture puts one chest into slot 0; a test then moves the clock or
 * the wallet, calls CollectChest and compares the slot, the gems, the reports and the recorded
 * saves. CarriedChests reads the delivered chests back out of the last save set. Tests that count
 * saves or reports clear these shared records first, since starting an unlock adds to them too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ChestsTestSupport.h"
#include "board/LootOrb.h"
#include "board/data/SaveData_BringHome.h"
#include "core/CurrencyID.h"
#include "economy/Currencies.h"
#include "game/chests/VictoryChestDelivery.h"
#include "support/LogCapture.h"

namespace ashvale::chests_test {
namespace {

class VictoryChestDeliveryTest : public ChestFixture {
 protected:
  void SetUp() override {
    ChestFixture::SetUp();
    DefineChest("Chest_Hour", 3600.0f, 30);
    Hold(CurrencyID::Premium, 100);
    VictoryChestManager::AddNewChestToInventory("Chest_Hour");
    // Adding the chest has already reported it as received, so the list is emptied to let tests
    // compare whole lists.
    reports.clear();
  }

  // The chests the last save set carries into the camp, each in its orb.
  std::vector<SaveData_DrawnObject> CarriedChests() const {
    std::vector<SaveData_DrawnObject> chests;
    for (const SaveSet::Entry& entry : lastSave.Entries()) {
      if (entry.first != "_BringHome") continue;
      const auto* bringHome = dynamic_cast<const SaveData_BringHome*>(entry.second.get());
      if (!bringHome || !bringHome->m_drawnObjectsData) continue;
      for (const SaveData_DrawnObject& orb : *bringHome->m_drawnObjectsData) {
        EXPECT_EQ(orb.m_prefabName, "Loot_Orb_1_Root");
        EXPECT_EQ(orb.m_lootOrbSource, LootOrbSourceID::VictoryChest);
        EXPECT_TRUE(orb.m_objectLabelComponent && orb.m_objectLabelComponent->m_labelText == "Victory chest");
        // An orb without instance loot adds nothing here, so a delivery that lost its contents
        // shows up in the callers' checks on the number of chests.
        if (!orb.m_customLootData || !orb.m_customLootData->m_instanceLoot) continue;
        for (const auto& carried : *orb.m_customLootData->m_instanceLoot) chests.push_back(*carried);
      }
    }
    return chests;
  }
};

TEST_F(VictoryChestDeliveryTest, AReadyChestCollectedAwayFromTheCampGoesIntoItsBringHomeRewardsInTheSameSaveSet) {
  VictoryChestManager::StartUnlocking(0);
  Step(3600);
  saves.clear();
  reports.clear();
  ASSERT_TRUE(VictoryChestDelivery::CollectChest(0, VictoryChestPayment::Free));
  EXPECT_FALSE(SlotAt(0).IsNotEmpty());
  ASSERT_EQ(saves.size(), 1u) << "one transaction";
  EXPECT_EQ(saves[0], (std::vector<std::string>{"_BringHome"})) << "with the player file the save builds";
  const auto chests = CarriedChests();
  ASSERT_EQ(chests.size(), 1u);
  EXPECT_EQ(chests[0].m_prefabName, "Chest_Hour");
  EXPECT_TRUE(chests[0].m_onTapCostPaid) << "opening it on the board costs nothing";
  EXPECT_EQ(Held(CurrencyID::Premium), 100);
  EXPECT_EQ(reports, (std::vector<ChestReport>{{"collected", "Chest_Hour", 1, 0}}));
  Frame();
  EXPECT_EQ(BoardContext::Defaults().Registries().GetAllDrawnObjects().size(), 0u) << "nothing is left in the scene";
}

TEST_F(VictoryChestDeliveryTest, OpeningAtOnceChargesTheGemPriceWithTheDeliveryAndReportsTheSkip) {
  VictoryChestManager::StartUnlocking(0);
  Step(600);
  saves.clear();
  reports.clear();
  ASSERT_TRUE(VictoryChestDelivery::CollectChest(0, VictoryChestPayment::Gems));
  // The price is the full 30 gems although 600 of the 3,600 s have passed, so 100 becomes 70; the
  // report below carries the 3,000 s that were skipped.
  EXPECT_EQ(Held(CurrencyID::Premium), 70);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(CarriedChests().size(), 1u);
  EXPECT_EQ(reports, (std::vector<ChestReport>{{"unlock_skipped", "Chest_Hour", 1, 3000}}));
  ASSERT_EQ(spent.size(), 1u);
  EXPECT_EQ(spent[0].spendType, EnumEconSpendType::SPEEDUP);
  EXPECT_EQ(spent[0].amount, 30);
}

TEST_F(VictoryChestDeliveryTest, WhatCannotBePaidOrMadeLeavesTheRoomAndTheWalletAsTheyWere) {
  struct Case {
    const char* what;
    std::int64_t gems;
    bool purchasesOn;
    bool defined;
    int notEnough;
  };
  // The price is 30, so 29 gems is one short. Barred purchases count as not enough gems even with
  // 100 held, while a missing definition fails without raising that count. A failed turn leaves
  // the chest in place, which lets the three cases share slot 0.
  for (const Case& c : {Case{"too few gems", 29, true, true, 1}, Case{"purchases barred", 100, false, true, 1},
                        Case{"no definition", 100, true, false, 0}}) {
    SCOPED_TRACE(c.what);
    testing_support::LogCapture log;
    Hold(CurrencyID::Premium, c.gems);
    purchasesAllowed = c.purchasesOn;
    notEnoughGems = 0;
    saves.clear();
    SlotAt(0).m_chestPrefabName = c.defined ? "Chest_Hour" : "Chest_Gone";
    EXPECT_FALSE(VictoryChestDelivery::CollectChest(0, VictoryChestPayment::Gems));
    EXPECT_TRUE(SlotAt(0).IsNotEmpty());
    EXPECT_EQ(Held(CurrencyID::Premium), c.gems);
    EXPECT_TRUE(saves.empty());
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(notEnoughGems, c.notEnough);
    if (!c.defined) EXPECT_TRUE(log.Contains("Victory chest Chest_Gone has no object definition; it stays in its slot"));
    Frame();
    EXPECT_EQ(BoardContext::Defaults().Registries().GetAllDrawnObjects().size(), 0u);
  }
}

TEST_F(VictoryChestDeliveryTest, AnEmptySlotDeliversNothing) {
  EXPECT_FALSE(VictoryChestDelivery::CollectChest(1, VictoryChestPayment::Free));
  // The room has three slots, so index 7 lies outside it and must be refused just like the empty
  // slot 1.
  EXPECT_FALSE(VictoryChestDelivery::CollectChest(7, VictoryChestPayment::Free));
  EXPECT_TRUE(saves.empty());
}

}  // namespace
}  // namespace ashvale::chests_test
