// The dragon house's tuning document: the defaults of absent keys, the records and their lookups,
// enumerations by name or number, entries that cannot be right dropped, the round trip through
// Export, and the documents that leave the feature off.

#include <gtest/gtest.h>

#include <string>

#include "game/creatures/DragonHouseConfig.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale::game_test {
namespace {

// A complete document: deals, tiers, ranges whose keys differ from their labels, a beacon.
constexpr const char* kDocument = R"({
  "Version": "3", "active": true, "DragonHouseId": "Level_House_Test", "DailyResetSeconds": 86400,
  "Tags": ["dh", "dh_extra"],
  "DailyDeals": {"MoodPointsUnlock": [5, 15, 30, 60], "Items": [
    {"TimedShopId": "deal_a", "LootOrPrefabId": "DH_Chair", "PriceTier": "two", "Weight": 3, "BaseCost": 20,
     "Currency": "premium", "SaleLimitRangeMin": 1, "SaleLimitRangeMax": 3, "Tag": "dh"},
    {"TimedShopId": "deal_b", "PriceTier": "3", "Currency": "10", "BaseCost": 5, "SaleLimitRangeMax": 2},
    {"TimedShopId": "deal_odd", "PriceTier": "Eleven", "Currency": "Gold", "SaleLimitRangeMax": 1},
    {"TimedShopId": "negative", "BaseCost": -1},
    {"TimedShopId": "upside_down", "SaleLimitRangeMin": 4, "SaleLimitRangeMax": 2},
    {"TimedShopId": "too_many", "SaleLimitRangeMax": 100000}]},
  "GachaData": {"GachaTierMap": [
    {"GachaName": "LARGE", "PrefabName": "DH_Gacha_L", "Currency": "Dust", "MPRange": "Cosy", "Cost": 30,
     "MinRewards": 2, "MaxRewards": 4, "Items": [{"RewardId": "DH_Lamp", "Weight": 2, "Quantity": 1, "OWeight": 7},
                                                 {"RewardId": "DH_Bad", "Weight": -2, "Quantity": 1}]},
    {"GachaName": "1", "PrefabName": "DH_Gacha_M", "MinRewards": 1, "MaxRewards": 1},
    {"GachaName": "Huge", "PrefabName": "DH_Gacha_Bad", "MinRewards": 3, "MaxRewards": 1}]},
  "MPRangeData": {"MPRangeMap": {"r1": {"RangeLabel": "Bare", "Min": 0, "Max": 9},
                                 "r2": {"RangeLabel": "Cosy", "Min": 10, "Max": 99},
                                 "r3": {"RangeLabel": "Wrong", "Min": 50, "Max": 10}}},
  "PremiumDustShop": {"ShopEntries": [{"SaveId": "dh_rug", "Prefab": "DH_Rug", "MPRange": "Cosy", "Cost": 4,
                                       "Currency": "Dust", "Tag": "dh", "Order": 2},
                                      {"SaveId": "dh_free", "Cost": -4}]},
  "CCRewards": {"Enabled": true, "Items": [{"RewardID": "cc1", "Moodpoints": 20, "PrefabName": "Chest", "Amount": 2},
                                           {"RewardID": "cc_bad", "Amount": -1}]},
  "Tutorial": {"RiggedItemDusts": ["DustBunny_Small"],
               "RiggedGachaData": {"PrefabName": "DH_Gacha_L", "Items": [{"RewardId": "DH_Lamp", "Quantity": 2}]}},
  "Beacon": {"Prefab": "Beacon_DragonHouse", "DpThreshold": 40},
  "Inventory": {"TotalItemLimit": 12}
})";

// The document mixes good and bad entries in nearly every list, so the sizes checked here show
// that a bad entry is dropped alone while its neighbours and the rest of the document are kept.
TEST(DragonHouseDocumentTest, ReadsEveryRecordDropsBadEntriesAndReadsEnumsByNameOrNumber) {
  // The capture has to exist before the import, since the dropped entries are logged while the
  // document is read.
  testing_support::LogCapture log;
  const auto config = DragonHouseConfig::Import(kDocument);
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->Version, "3");
  EXPECT_EQ(config->DragonHouseId, "Level_House_Test");
  EXPECT_EQ(config->DailyResetSeconds, 86400u);
  EXPECT_EQ(config->Tags, (std::vector<std::string>{"dh", "dh_extra"}));
  EXPECT_EQ(config->TotalItemLimit(), 12);
  ASSERT_TRUE(config->DailyDeals && config->DailyDeals->Items);
  EXPECT_EQ(config->DailyDeals->MoodPointsUnlock, (std::vector<std::int32_t>{5, 15, 30, 60}));
  const auto& deals = *config->DailyDeals->Items;
  // Six deals are written and deal_a, deal_b and deal_odd remain, in document order, which the
  // indexes below rely on.
  ASSERT_EQ(deals.size(), 3u) << "negative price, min above max and a limit above the bound dropped";
  // Slot names count from one but the ids from zero, so "two" gives 1. A number is taken as the id
  // itself, so the "3" of the next deal gives 3 and not 2.
  EXPECT_EQ(deals[0].PriceTierID(), 1);
  EXPECT_EQ(deals[0].CurrencyID(), CurrencyID::Premium);
  EXPECT_EQ(deals[1].PriceTierID(), 3);
  // This deal writes its currency as "10", and the first gacha tier writes "Dust"; both lead to
  // the same currency.
  EXPECT_EQ(deals[1].CurrencyID(), CurrencyID::Dust);
  // An unknown name does not drop the deal the way a bad price or limit does: the entry stays and
  // its slot falls back to 0.
  EXPECT_EQ(deals[2].PriceTierID(), 0) << "an unknown slot reads as One";
  EXPECT_EQ(static_cast<int>(deals[2].CurrencyID()), 0) << "an unknown currency reads as NONE";
  EXPECT_EQ(log.Count("Dropped a dragon house daily deal"), 3);

  ASSERT_TRUE(config->GachaData);
  const auto& tiers = config->GachaData->GachaTierMap;
  // The tier named "Huge" is gone because it asks for at least 3 and at most 1 rewards.
  ASSERT_EQ(tiers.size(), 2u);
  // Names are matched whatever their case, here "LARGE", and the tier below gives its level as the
  // number "1".
  EXPECT_EQ(tiers[0].GachaLevel(), DragonHouseGachaLevel::Large);
  EXPECT_EQ(tiers[0].CurrencyID(), CurrencyID::Dust);
  ASSERT_EQ(tiers[0].Items.size(), 1u) << "the negative weight dropped";
  EXPECT_EQ(tiers[0].Items[0].OWeight, 7);
  EXPECT_EQ(tiers[1].GachaLevel(), DragonHouseGachaLevel::Medium);
  // The lookup goes by PrefabName, not GachaName. Comparing addresses shows that it returns a
  // pointer into the config's own list, so the result must not be used after the config is gone.
  EXPECT_EQ(config->GachaData->TryGet("DH_Gacha_M"), &tiers[1]);
  EXPECT_EQ(config->GachaData->TryGet("DH_Gacha_Bad"), nullptr);

  // Ranges named by key for the dust and by label for the gacha and the shop.
  EXPECT_EQ(config->MPRangeMap.size(), 2u);
  EXPECT_EQ(config->GetMPRange("r2")->RangeLabel, "Cosy");
  EXPECT_EQ(config->GetMPRangeByLabel("Cosy")->Min, 10);
  // The label lookup does not fall back to the key, so code holding "r2" has to use GetMPRange and
  // code holding "Cosy" the label version.
  EXPECT_EQ(config->GetMPRangeByLabel("r2"), nullptr);
  // Given a number, GetMPRange looks for the range that contains it. The highest range kept ends
  // at 99, so 100 belongs to none and gives null.
  EXPECT_EQ(config->GetMPRange(100), nullptr);

  ASSERT_TRUE(config->PremiumDustShop);
  ASSERT_EQ(config->PremiumDustShop->size(), 1u);
  // A shop entry keeps its currency as plain text, so it is converted here by the free function.
  EXPECT_EQ(DragonHouseCurrencyFromText((*config->PremiumDustShop)[0].Currency), CurrencyID::Dust);
  EXPECT_EQ((*config->PremiumDustShop)[0].MPRange, "Cosy");
  ASSERT_TRUE(config->CCRewards);
  EXPECT_TRUE(config->CCRewards->Enabled);
  ASSERT_EQ(config->CCRewards->Items.size(), 1u);
  ASSERT_TRUE(config->Tutorial && config->Tutorial->RiggedGachaData);
  EXPECT_EQ(config->Tutorial->RiggedGachaData->Items[0].Quantity, 2);
  // The document nests this list under "Tutorial", but it is read into the config itself and not
  // into the Tutorial record.
  EXPECT_EQ(config->RiggedItemDusts, (std::vector<std::string>{"DustBunny_Small"}));
  ASSERT_TRUE(config->Beacon);
  // The beacon is kept as a keyed value, so its members are looked up by their names in the
  // document.
  EXPECT_EQ((*config->Beacon)["Prefab"], "Beacon_DragonHouse");

  // Export writes a document that reads back into the same records.
  const auto text = config->Export();
  ASSERT_TRUE(text);
  const auto again = DragonHouseConfig::Import(*text);
  ASSERT_NE(again, nullptr);
  // Comparing the two texts covers whatever Export writes, including members this test does not
  // check one by one.
  EXPECT_EQ(again->Export(), text);
  EXPECT_EQ(again->DailyDeals->Items->size(), 3u);
  // 50 lies between 10 and 99. The range labelled "Wrong", with Min 50 and Max 10, was dropped on
  // the first import and does not come back.
  EXPECT_EQ(again->GetMPRange(50)->RangeLabel, "Cosy");
}

TEST(DragonHouseDocumentTest, AbsentKeysGiveTheDefaults) {
  // "DailyDeals" is present but empty, so its record exists with default thresholds and no Items,
  // while an absent section such as "GachaData" gives no record at all.
  const auto config = DragonHouseConfig::Import(R"({"DailyDeals": {}})");
  ASSERT_NE(config, nullptr);
  EXPECT_FALSE(config->Active);
  EXPECT_EQ(config->DragonHouseId, "Level_House_4_Rooms");
  EXPECT_EQ(config->Tags, (std::vector<std::string>{"dh"}));
  EXPECT_EQ(config->TotalItemLimit(), 42);
  EXPECT_EQ(config->DailyDeals->MoodPointsUnlock, (std::vector<std::int32_t>{10, 20, 50, 100}));
  EXPECT_FALSE(config->DailyDeals->Items);
  EXPECT_FALSE(config->GachaData);
  EXPECT_FALSE(config->Beacon);
  EXPECT_FALSE(config->CCRewards);
  EXPECT_EQ(config->DailyResetSeconds, 0u);
  // An "Inventory" section without a limit gives the same 42 as no section.
  EXPECT_EQ(DragonHouseConfig::Import(R"({"Inventory": {}})")->TotalItemLimit(), 42);
}

// The feature runs only on an active document with deal items, gacha tiers and a known house level.
class OffServices : public DragonHouseServices {
 public:
  // The one level known here is the default DragonHouseId, so documents that leave the id out pass
  // the level check and "Level_Unknown" fails it.
  bool LevelExists(const std::string& id) const override { return id == "Level_House_4_Rooms"; }
};

// A mood-point threshold that is no whole 32-bit number refuses the document (logged), instead of
// being cast from the double.
TEST(DragonHouseDocumentTest, AMoodPointThresholdOutOfRangeOrWithAFractionRefusesTheDocument) {
  // In turn: a number above 2147483647 after a valid one, a number below -2147483648, a fraction,
  // and text. One bad threshold is enough to refuse the whole document, unlike a bad deal, which
  // is dropped alone.
  for (const char* unlock : {"[5, 1e10]", "[-3e9]", "[2.5]", "[\"5\"]"}) {
    SCOPED_TRACE(unlock);
    // A new capture for each document ensures that the message found was logged for this one and
    // not for an earlier one.
    testing_support::LogCapture log;
    EXPECT_EQ(DragonHouseConfig::Import(std::string(R"({"DailyDeals": {"MoodPointsUnlock": )") + unlock + "}}"),
              nullptr);
    EXPECT_TRUE(log.Contains("\"MoodPointsUnlock\"")) << "the member is named";
  }
  // 5.0 is accepted because its value is whole, however it is written, and 2147483647 is the
  // largest value a threshold can hold.
  const auto config = DragonHouseConfig::Import(R"({"DailyDeals": {"MoodPointsUnlock": [5.0, 2147483647]}})");
  ASSERT_TRUE(config && config->DailyDeals);
  EXPECT_EQ(config->DailyDeals->MoodPointsUnlock, (std::vector<std::int32_t>{5, 2147483647}));
}

TEST(DragonHouseDocumentTest, TheFeatureStaysOffWithoutAnyOfItsParts) {
  testing_support::OwnSlot<DragonHouseManager> house(std::make_shared<OffServices>());
  // These are fragments without outer braces. The rows join them with commas and the loop adds the
  // braces, so a row can leave out a part and still be valid JSON.
  const std::string deals = R"("DailyDeals": {"Items": [{"TimedShopId": "a", "SaleLimitRangeMax": 1}]})";
  const std::string tiers = R"("GachaData": {"GachaTierMap": [{"PrefabName": "G"}]})";
  struct Case {
    std::string body;
    bool loaded;
  };
  // The first row is the complete document and the others change it. A deal with BaseCost -3 is
  // dropped on import, so that row ends up with no deals, just like the row with an empty list.
  const Case cases[] = {
      {R"("Active": true, )" + deals + ", " + tiers, true},
      {R"("Active": false, )" + deals + ", " + tiers, false},
      {R"("Active": true, )" + tiers, false},
      {R"("Active": true, "DailyDeals": {"Items": []}, )" + tiers, false},
      {R"("Active": true, "DailyDeals": {"Items": [{"BaseCost": -3}]}, )" + tiers, false},
      {R"("Active": true, )" + deals, false},
      {R"("Active": true, "GachaData": {}, )" + deals, false},
      {R"("Active": true, "DragonHouseId": "Level_Unknown", )" + deals + ", " + tiers, false},
      {R"("Active": true, "DragonHouseId": "", )" + deals + ", " + tiers, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // All rows go through the same manager, so IsLoaded has to follow the latest document: it must
    // turn false after the first row and true again at the last.
    DragonHouseManager::SetConfig(DragonHouseConfig::Import("{" + c.body + "}"));
    EXPECT_EQ(DragonHouseManager::IsLoaded(), c.loaded);
  }
  testing_support::LogCapture log;
  // The list where an object belongs makes the import fail. The row before left the feature
  // loaded, so the false below shows that a failed import does not keep the earlier document in
  // force.
  DragonHouseManager::SetConfig(DragonHouseConfig::Import(R"({"Active": true, "GachaData": [1]})"));
  EXPECT_FALSE(DragonHouseManager::IsLoaded());
  EXPECT_TRUE(log.Contains("Failed to deserialize dragon house experiment data: "));
}

}  // namespace
}  // namespace ashvale::game_test
