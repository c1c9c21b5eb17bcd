// The purchase records: unlocks and one-time purchases counted once, a load within a run that never
// takes back a purchase, the limit records, the permanent increases and the purchase counts, through
// the player record and the "PurchaseHistory" file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShopTestSupport.h"
#include "save/records/PlayerDataHooks.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/records/SaveData_Purchase.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

// Gives each test its own shop state and replaces the hooks by recorders, so a test can check how
// often a notice, an event or a save was asked for, and not just what was recorded.
class ShopRecordsTest : public testing::Test {
 protected:
  void SetUp() override {
    shopHooks->markItemSeen = [this](const std::string& id) { seen.push_back(id); };
    // The event's payload is dropped; the tests compare only the types and their number.
    shopHooks->raiseSystemEvent = [this](SystemEventType type, BoxedValue) { events.push_back(type); };
    shopHooks->savePlayerData = [this] { ++saves; };
  }

  // Both ids get the same text, so the tests do not depend on which of them is recorded.
  static std::shared_ptr<PremiumCurrencyPackDefinition> Pack(const std::string& id) {
    auto pack = std::make_shared<PremiumCurrencyPackDefinition>();
    pack->SaveID = id;
    pack->UnityID = id;
    return pack;
  }
  // ObjectDef is set by hand because the item does not come from a sheet. The limit is passed
  // through unchanged, and 0 stands for an item without a limit.
  static ShopMenu_ItemDefinition Limited(const std::string& saveId, const std::string& prefab, std::int32_t limit) {
    ShopMenu_ItemDefinition item;
    item.SaveID = saveId;
    item.Prefab = prefab;
    item.ObjectDef = MatchObjectDefinition::Definitions[prefab];
    item.Limit = limit;
    return item;
  }

  // The player record's hooks the test's shop parts install theirs on.
  testing_support::OwnSlot<PlayerDataHooks::State> playerData;
  // Where the shops' manager puts its purchase counts.
  testing_support::OwnSlot<PurchaseHistoryStore> purchaseHistory;
  shop_test::OwnShops shops{{"Egg", "Chest"}};
  shop_test::OwnShopHooks shopHooks;
  std::vector<std::string> seen;
  std::vector<SystemEventType> events;
  int saves = 0;
};

TEST_F(ShopRecordsTest, AnUnlockAndAGemPackAreRecordedOnceWithOneNotice) {
  ShopSaveManager::NewUnlockActivated("chest");
  // The repeat must change nothing: the list keeps one "chest" and the item is marked as seen
  // once.
  ShopSaveManager::NewUnlockActivated("chest");
  EXPECT_EQ(ShopSaveManager::Current().PlayerActivatedUnlocks, (std::vector<std::string>{"chest"}));
  EXPECT_EQ(seen, (std::vector<std::string>{"chest"}));

  const auto pack = Pack("gems_small");
  ShopSaveManager::HardCoinPurchaseMade(pack);
  // A second purchase of the same pack adds no id and raises no second event, so listeners hear of
  // the first purchase only.
  ShopSaveManager::HardCoinPurchaseMade(pack);
  EXPECT_EQ(ShopSaveManager::Current().HardCoinIDsPurchased, (std::vector<std::string>{"gems_small"}));
  EXPECT_EQ(events, (std::vector<SystemEventType>{SystemEventType::HardCoinPurchaseMade}));
  EXPECT_TRUE(ShopSaveManager::HardCoinEverPurchased(*pack));

  ShopSaveManager::PurchasedTimedBundleChest("tb");
  ShopSaveManager::PurchasedTimedBundleChest("tb");
  ShopSaveManager::PurchasedProgressionDupe("dupe");
  EXPECT_EQ(ShopSaveManager::Current().PurchasedTimedBundleChests.size(), 1u);
  EXPECT_TRUE(ShopSaveManager::HasPurchasedProgressionDupe("dupe"));
  // The progression record can be taken back, after which the same id counts as not purchased.
  ShopSaveManager::RemovePurchasedProgressionDupe("dupe");
  EXPECT_FALSE(ShopSaveManager::HasPurchasedProgressionDupe("dupe"));
  EXPECT_FALSE(ShopSaveManager::DidPurchaseEventTimedOffer("never"));
}

// A record with every flag false and no purchases, loaded after this run bought things (the case of
// a save loaded within a run): nothing bought is taken back, the unlocks and slots are the record's.
TEST_F(ShopRecordsTest, ALoadedRecordWithTheFlagsFalseKeepsThisRunsLandsPacksAndOffers) {
  ShopSaveManager::Current().DidPurchasePremiumLand = true;
  ShopSaveManager::Current().DidPurchasePremiumLand3 = true;
  ShopSaveManager::Current().DidPurchaseStarterPack = true;
  ShopSaveManager::HardCoinPurchaseMade(Pack("gems_small"));
  ShopSaveManager::PurchasedTimedBundleChest("tb_run");
  ShopSaveManager::EventTimedOfferPurchased("offer_run");
  ShopSaveManager::NewUnlockActivated("unlock_run");

  SaveData_Shop loaded;
  loaded.UnlocksActivatedByPlayer = std::vector<std::string>{"unlock_saved"};
  loaded.HardCoinIDsPurchased = std::vector<std::string>{"gems_big", "gems_small"};
  loaded.PurchasedTimedBundleChests = {"tb_saved"};
  loaded.EventTimedOffersPurchased = {"offer_saved"};
  // The record is exported and read again before it is applied, so it goes through the stored form
  // instead of being handed over in memory.
  ShopSaveManager::InitFromSaveData(SaveData_Shop(loaded.Export()));

  EXPECT_TRUE(ShopSaveManager::Current().DidPurchasePremiumLand);
  // Neither the run nor the record bought this one, so it shows that merging does not simply
  // switch the flags on.
  EXPECT_FALSE(ShopSaveManager::Current().DidPurchasePremiumLand2);
  EXPECT_TRUE(ShopSaveManager::Current().DidPurchasePremiumLand3);
  EXPECT_TRUE(ShopSaveManager::Current().DidPurchaseStarterPack);
  // The run's ids come first and the record's new ones follow. gems_small is in both and stays
  // single.
  EXPECT_EQ(ShopSaveManager::Current().HardCoinIDsPurchased, (std::vector<std::string>{"gems_small", "gems_big"}));
  EXPECT_EQ(ShopSaveManager::Current().PurchasedTimedBundleChests, (std::vector<std::string>{"tb_run", "tb_saved"}));
  EXPECT_TRUE(ShopSaveManager::DidPurchaseEventTimedOffer("offer_run"));
  EXPECT_TRUE(ShopSaveManager::DidPurchaseEventTimedOffer("offer_saved"));
  // "unlock_run" is gone: unlike the purchases, the activated unlocks are taken from the record as
  // they are.
  EXPECT_EQ(ShopSaveManager::Current().PlayerActivatedUnlocks, (std::vector<std::string>{"unlock_saved"}));

  // A save replaced whole starts from nothing: only what the record holds.
  shops.RenewRecords();
  ShopSaveManager::InitFromSaveData(SaveData_Shop(loaded.Export()));
  EXPECT_FALSE(ShopSaveManager::Current().DidPurchasePremiumLand);
  EXPECT_FALSE(ShopSaveManager::Current().DidPurchaseStarterPack);
  // After the renewal there is nothing to merge with, so the ids stand in the record's own order,
  // with gems_big first.
  EXPECT_EQ(ShopSaveManager::Current().HardCoinIDsPurchased, (std::vector<std::string>{"gems_big", "gems_small"}));
}

TEST_F(ShopRecordsTest, ALimitRecordIsFoundByItsSaveIdOrAnOlderOnesTemplateAndMadeOnceWithASave) {
  // A limit of 0 means unlimited, so the lookup gives null and makes no record; a null item gives
  // null too. Callers must check the result before using it.
  ShopMenu_ItemDefinition unlimited = Limited("free", "Egg", 0);
  EXPECT_EQ(ShopSaveManager::TryGetItemPurchaseLimit(&unlimited), nullptr);
  EXPECT_EQ(ShopSaveManager::TryGetItemPurchaseLimit(nullptr), nullptr);

  // Two older records of one template (no save id): the later one counts.
  SaveData_ShopLimitedItem older;
  older.m_prefabId = "Egg";
  older.m_totalPurchased = 1;
  ShopSaveManager::Current().ShopLimitedItems.push_back(older);
  older.m_totalPurchased = 2;
  ShopSaveManager::Current().ShopLimitedItems.push_back(older);
  // No record carries the save id "egg", so the lookup falls back to the template and takes the
  // record with 2 purchases. Since an existing record was found, nothing is created or saved.
  ShopMenu_ItemDefinition egg = Limited("egg", "Egg", 3);
  SaveData_ShopLimitedItem* found = ShopSaveManager::TryGetItemPurchaseLimit(&egg);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->m_totalPurchased, 2);
  EXPECT_EQ(saves, 0);

  // Two items of one template: each new record carries its save id and counts apart.
  ShopMenu_ItemDefinition chest = Limited("chest_a", "Chest", 2);
  ShopMenu_ItemDefinition chestSale = Limited("chest_b", "Chest", 2);
  SaveData_ShopLimitedItem* a = ShopSaveManager::TryGetItemPurchaseLimit(&chest);
  ASSERT_NE(a, nullptr);
  // Written through the returned pointer, so it changes the stored record itself.
  a->m_totalPurchased = 2;
  // The same template as chest_a, whose record already has a save id, so it must not be taken for
  // an older one. A new record that starts at 0 is made instead.
  SaveData_ShopLimitedItem* b = ShopSaveManager::TryGetItemPurchaseLimit(&chestSale);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->m_totalPurchased, 0);
  EXPECT_EQ(saves, 2) << "each new record is saved at once";
  // Looked up again rather than read through a, because adding the record for chest_b may have
  // moved the others.
  EXPECT_EQ(ShopSaveManager::TryGetItemPurchaseLimit(&chest)->m_totalPurchased, 2);

  // Both survive the player record (keyed apart), with their save ids.
  const SaveData_Shop back(ShopSaveManager::GetSaveDataObject().Export());
  // Four records were held in the run: two older ones and one for each chest. Exported by key, the
  // older pair falls together, which leaves three.
  ASSERT_EQ(back.ShopLimitedItems.size(), 3u) << "the two older records share a key: the later stays";
  // Empties the run's records first, so the values checked below can only come from the loaded
  // record.
  shops.RenewRecords();
  ShopSaveManager::InitFromSaveData(back);
  EXPECT_EQ(ShopSaveManager::TryGetItemPurchaseLimit(&chest)->m_totalPurchased, 2);
  EXPECT_EQ(ShopSaveManager::TryGetItemPurchaseLimit(&chestSale)->m_totalPurchased, 0);
  EXPECT_EQ(ShopSaveManager::TryGetItemPurchaseLimit(&egg)->m_totalPurchased, 2);
}

TEST_F(ShopRecordsTest, ATimedShopPurchaseCountsOnItsSlotAndSavesEvenWithoutOne) {
  SaveData_TimedShopEntry entry;
  entry.m_timedShopId = "slot1";
  entry.m_saleLimit = 2;
  ShopSaveManager::Current().SmartTimedShopEntries.push_back(entry);
  ShopSaveManager::PurchaseSmartTimedShopItem("slot1");
  // An id without a slot creates no entry but still asks for a save, which is why two saves are
  // counted for one purchase that was recorded.
  ShopSaveManager::PurchaseSmartTimedShopItem("nothing");
  EXPECT_EQ(ShopSaveManager::GetSaveDataForTimedShopDefinition("slot1")->m_timesPurchased, 1);
  EXPECT_EQ(ShopSaveManager::GetSaveDataForTimedShopDefinition("nothing"), nullptr);
  EXPECT_EQ(saves, 2);
}

// The player record's two shop parts, written and read through their owners' hooks.
TEST_F(ShopRecordsTest, ThePermanentIncreasesAndTheShopPartTravelInThePlayerRecord) {
  // Both hooks have to be installed before PlayerDataHooks::Get is used below, since OnSave and
  // OnLoad run through them.
  ShopSaveManager::InstallPlayerDataHook();
  PermaCostIncManager::InstallPlayerDataHook();
  PermaCostIncManager::ItemPurchasedWithIncrementTag("eggs", 25);
  EXPECT_EQ(PermaCostIncManager::GetIncrementValue("eggs"), 25);
  // Purchases under one tag add up, 25 + 25 = 50, and a tag that was never used reads as 0.
  PermaCostIncManager::ItemPurchasedWithIncrementTag("eggs", 25);
  EXPECT_EQ(PermaCostIncManager::GetIncrementValue("eggs"), 50);
  EXPECT_EQ(PermaCostIncManager::GetIncrementValue("never"), 0);
  ShopSaveManager::Current().DidPurchasePremiumLand2 = true;
  ShopSaveManager::NewUnlockActivated("chest");

  SaveData_PlayerData record;
  PlayerDataHooks::Get(PlayerDataPart::PermanentCostIncreases).OnSave(record);
  PlayerDataHooks::Get(PlayerDataPart::ShopSaveManager).OnSave(record);
  const SaveData_PlayerData loaded(record.Export());
  // Records and increases are separate states and are both renewed, so what is read after OnLoad
  // must have travelled through the exported record.
  shops.RenewRecords();
  shops.RenewIncrements();
  PlayerDataHooks::Get(PlayerDataPart::PermanentCostIncreases).OnLoad(loaded);
  PlayerDataHooks::Get(PlayerDataPart::ShopSaveManager).OnLoad(loaded);
  EXPECT_EQ(PermaCostIncManager::GetIncrementValue("eggs"), 50);
  EXPECT_TRUE(ShopSaveManager::Current().DidPurchasePremiumLand2);
  EXPECT_TRUE(ShopSaveManager::DidPlayerActivateUnlock("chest"));

  // The price of an item of the tag carries the increase.
  ShopMenu_ItemDefinition egg;
  egg.BaseCost = 20;
  egg.PermaCostIncrement = 5;
  egg.PermaIncrementTag = "eggs";
  // 20 + 50 = 70, using the increase that was just restored. PermaCostIncrement only makes the tag
  // count; its 5 is not added.
  EXPECT_EQ(egg.GetCurrentCost(), 70);
}

// The file object holds no counts of its own. InstallStore ties it to the manager, so exporting
// reads the manager's counts, and constructing it from a file writes into them.
TEST_F(ShopRecordsTest, PurchaseCountsAreTheManagersAndTravelInThePurchaseHistoryFile) {
  PurchaseHistoryManager::InstallStore();
  EXPECT_TRUE(SaveData_PurchaseHistory::GetSaveDataObject().Export().IsEmpty()) << "no names, no map";
  PurchaseHistoryManager::IncPurchaseCount("Crimson Egg");
  PurchaseHistoryManager::IncPurchaseCount("Crimson Egg");
  PurchaseHistoryManager::IncPurchaseCount("Red Chest");
  const QVSyncObject file = SaveData_PurchaseHistory::GetSaveDataObject().Export();
  shops.RenewPurchaseCounts();
  // Set after the renewal and absent from the file, so it shows that loading adds to the counts
  // instead of replacing them all.
  PurchaseHistoryManager::SetPurchaseCount("Other", 4);
  (void)SaveData_PurchaseHistory(file);
  EXPECT_EQ(PurchaseHistoryManager::GetPurchaseCount("Crimson Egg"), 2);
  EXPECT_EQ(PurchaseHistoryManager::GetPurchaseCount("Red Chest"), 1);
  EXPECT_EQ(PurchaseHistoryManager::GetPurchaseCount("Other"), 4) << "a name the file lacks keeps its count";
  // The number of names, not of purchases: three names here, with 2 + 1 + 4 = 7 purchases between
  // them.
  EXPECT_EQ(PurchaseHistoryManager::Count(), 3);
  (void)SaveData_PurchaseHistory(QVSyncObject());
  EXPECT_EQ(PurchaseHistoryManager::Count(), 3) << "a file without the map changes nothing";
}

}  // namespace
}  // namespace ashvale
