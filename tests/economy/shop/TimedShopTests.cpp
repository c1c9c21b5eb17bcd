// The timed shop's offers: the sheet by tier and tag, the weighted pick, the restore of a saved slot,
// the price rising per purchase and the dragon house's deals under their own tag.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShopTestSupport.h"
#include "economy/LootTable.h"
#include "game/shop/TimedShopManager.h"
#include "save/records/SaveData_Shop.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using Tier = TimedShopPriceTier;
using testing_support::LogCapture;

// A row of "_Data_TimedShop": id, loot or template, tier, weight, base cost, currency, increment,
// sale limit range, tags, required discovery.
std::vector<std::string> Row(const std::string& id, const std::string& prefab, const std::string& tier,
                             const std::string& weight = "1", const std::string& tags = "home",
                             const std::string& range = "1", const std::string& discovery = "") {
  // The fixed cells give each row a base cost of 50 and an increment of 25, figures the price and
  // sheet tests rely on.
  return {id, prefab, tier, weight, "", "", "50", "Premium", "25", range, tags, discovery};
}

// Offers and loot tables both live in static registries, so both are cleared before and after each
// test. Otherwise an id reused by the next test could meet its earlier definition.
class TimedShopTest : public testing::Test {
 protected:
  void SetUp() override {
    TimedShopManager::Clear();
    LootTable::ClearRegistry();
  }
  void TearDown() override {
    TimedShopManager::Clear();
    LootTable::ClearRegistry();
  }
  // The object definitions the rows refer to. "Hidden" is not sold in any test; it serves as the
  // required discovery of a gated offer.
  shop_test::OwnShops shops{{"Flower", "Stone", "Egg", "Nest", "Hidden"}};
  static std::vector<std::string> Ids(Tier tier, const std::string& tag) {
    std::vector<std::string> ids;
    // A null list and an empty one both come back as no ids. Otherwise the ids keep the order of
    // the list, which lets the tests check sheet order as well.
    if (const auto* list = TimedShopManager::GetItemDefinitions(tier, tag))
      for (const auto& definition : *list) ids.push_back(definition->TimedShopId);
    return ids;
  }
};

TEST_F(TimedShopTest, TheSheetFillsTheTierMapsByTagAndSkipsDuplicatesAndUntaggedRows) {
  LogCapture log;
  const auto sheet = shop_test::Sheet({
      Row("a", "Flower", "1"),
      Row("b", "Stone", "2", "1", "home, dh"),
      Row("c", "Egg", "3"),
      Row("m", "Nest", "Mystery"),
      Row("four", "Flower", "4"),
      Row("empty", "Flower", ""),
      Row("a", "Stone", "2"),
      Row("untagged", "Stone", "2", "1", ""),
      Row("", "Stone", "2"),
  });
  const auto result = TimedShopManager::Init_LoadDefinitions(sheet);
  // Of nine rows, six register: a, b, c, m, four and empty. The repeated "a" and the untagged row
  // are the two skipped, and the row with a blank id is counted in neither figure. Row b counts
  // once although it is listed under two tags.
  EXPECT_EQ(result.registered, 6);
  EXPECT_EQ(result.skipped, 2);
  // An unknown tier "4" and a blank tier both fall back to tier One instead of being dropped.
  EXPECT_EQ(Ids(Tier::One, "home"), (std::vector<std::string>{"a", "four", "empty"}));
  EXPECT_EQ(Ids(Tier::Two, "home"), (std::vector<std::string>{"b"}));
  EXPECT_EQ(Ids(Tier::Two, "dh"), (std::vector<std::string>{"b"}));
  EXPECT_EQ(Ids(Tier::Three, "home"), (std::vector<std::string>{"c"}));
  EXPECT_EQ(Ids(Tier::Mystery, "home"), (std::vector<std::string>{"m"}));
  EXPECT_EQ(log.Count("Found multiple definitions with the same TimedShopID: a"), 1);
  EXPECT_EQ(log.Count("Tried to load a TimedShop definition without tags. This is not supported!"), 1);

  const auto definition = TimedShopManager::FindItemDefinition(Tier::Two, "home", "b");
  ASSERT_TRUE(definition);
  EXPECT_EQ(definition->BaseCost, 50);
  EXPECT_EQ(definition->CostIncrement, 25);
  EXPECT_EQ(definition->CurrencyType, CurrencyID::Premium);
  EXPECT_EQ(definition->PrefabId, "Stone");
  ASSERT_TRUE(definition->ObjectDef);
  EXPECT_EQ(definition->ObjectDef->PrefabName, "Stone");

  log.Clear();
  EXPECT_FALSE(TimedShopManager::GetItemDefinitions(Tier::Three, "dh"));
  EXPECT_TRUE(log.Contains("Failed to get TimedShop definitions for priceTier=Three, tag=dh"));
  // A value outside the enum is refused like a missing tag, and the message shows its number
  // because it has no name.
  EXPECT_FALSE(TimedShopManager::GetItemDefinitions(static_cast<Tier>(7), "home"));
  EXPECT_TRUE(log.Contains("Failed to get TimedShop definitions for priceTier=7, tag=home"));
}

TEST_F(TimedShopTest, SaleLimitRangesReadAsTwoValuesOneValueOrNone) {
  const auto sheet =
      shop_test::Sheet({Row("range", "Flower", "1", "1", "home", "2,4"), Row("single", "Stone", "1", "1", "home", "3"),
                        Row("none", "Egg", "1", "1", "home", "")});
  (void)TimedShopManager::Init_LoadDefinitions(sheet);
  const auto range = TimedShopManager::FindItemDefinition(Tier::One, "home", "range");
  const auto single = TimedShopManager::FindItemDefinition(Tier::One, "home", "single");
  const auto none = TimedShopManager::FindItemDefinition(Tier::One, "home", "none");
  ASSERT_TRUE(range && single && none);
  EXPECT_EQ(range->SaleLimitRange, RangeI(2, 4));
  // A single value becomes a range with equal ends, so a draw from it can give nothing but 3. A
  // blank cell leaves no range at all, which differs from a range of zero.
  EXPECT_EQ(single->SaleLimitRange, RangeI(3, 3));
  EXPECT_FALSE(none->SaleLimitRange);
}

// The weights 1, 0 and 3 give running totals 1, 1 and 4. A draw of 0.5 is below the first total
// and takes w1; 1.0 is not below 1, so it passes w1 and w0 and takes w3. A draw of 4.0 reaches the
// full sum, so no total is above it and nothing is picked.
TEST_F(TimedShopTest, TheWeightedPickTakesTheFirstRunningTotalAboveTheDraw) {
  const auto sheet =
      shop_test::Sheet({Row("w1", "Flower", "1", "1"), Row("w0", "Stone", "1", "0"), Row("w3", "Egg", "1", "3")});
  (void)TimedShopManager::Init_LoadDefinitions(sheet);
  struct Draw {
    float r;
    const char* expected;  // none: no pick
  };
  for (const Draw& draw :
       {Draw{0.0f, "w1"}, Draw{0.5f, "w1"}, Draw{1.0f, "w3"}, Draw{3.9f, "w3"}, Draw{4.0f, nullptr}}) {
    SCOPED_TRACE(draw.r);
    const auto chosen = TimedShopManager::GetRandomlyChosenItem(Tier::One, "home", draw.r);
    if (!draw.expected) {
      EXPECT_FALSE(chosen);
      continue;
    }
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->TimedShopId, draw.expected);
    EXPECT_EQ(chosen->PrefabName, chosen->ObjectDef->PrefabName);
  }
  // Random draws never give the weight-0 row.
  for (int i = 0; i < 200; ++i) {
    const auto chosen = TimedShopManager::GetRandomlyChosenItem(Tier::One, "home");
    // An empty pick is tolerated here, since this loop checks just that the weight-0 row is never
    // chosen.
    if (chosen) EXPECT_NE(chosen->TimedShopId, "w0");
  }
}

TEST_F(TimedShopTest, AnOfferWhoseRequiredObjectIsUndiscoveredIsNoCandidate) {
  const auto sheet =
      shop_test::Sheet({Row("gated", "Flower", "1", "5", "home", "1", "Hidden"), Row("open", "Stone", "1", "1")});
  (void)TimedShopManager::Init_LoadDefinitions(sheet);
  // The registry hands out pointers to const, so the cast is needed to change the discovery state
  // of the shared definition in place.
  auto hidden = std::const_pointer_cast<MatchObjectDefinition>(MatchObjectDefinition::Definitions["Hidden"]);
  hidden->SetDiscoveryState(DiscoveryItemStateID::Undiscovered);
  // Only "open" counts: its weight 1 is the whole sum.
  auto chosen = TimedShopManager::GetRandomlyChosenItem(Tier::One, "home", 0.5f);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->TimedShopId, "open");
  // With "gated" left out the sum is 1, so a draw of 1.0 finds nothing. Had its weight of 5 been
  // counted, the same draw would have picked it.
  EXPECT_FALSE(TimedShopManager::GetRandomlyChosenItem(Tier::One, "home", 1.0f));
  hidden->SetDiscoveryState(DiscoveryItemStateID::JustDiscoveredAndUnlockable);
  // The same 0.5 now lands on "gated", which comes first in the sheet and brings the running total
  // to 5.
  chosen = TimedShopManager::GetRandomlyChosenItem(Tier::One, "home", 0.5f);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->TimedShopId, "gated");
}

TEST_F(TimedShopTest, ALootTableOfferDrawsItsObjectFromTheTable) {
  // The table is registered before the sheet is loaded, so the row's second cell can be matched to
  // a loot table and not to an object.
  LootTable::LootTables["Loot_Garden"] = std::make_shared<LootTable>("Flower", "Loot_Garden");
  const auto sheet = shop_test::Sheet({Row("loot", "Loot_Garden", "2")});
  (void)TimedShopManager::Init_LoadDefinitions(sheet);
  const auto definition = TimedShopManager::FindItemDefinition(Tier::Two, "home", "loot");
  ASSERT_TRUE(definition);
  EXPECT_EQ(definition->LootId, "Loot_Garden");
  // The stored definition names no object of its own; the object is set on the chosen offer when
  // the pick is made.
  EXPECT_FALSE(definition->ObjectDef);
  const auto chosen = TimedShopManager::GetRandomlyChosenItem(Tier::Two, "home", 0.0f);
  ASSERT_TRUE(chosen);
  ASSERT_TRUE(chosen->ObjectDef);
  EXPECT_EQ(chosen->PrefabName, "Flower");
}

// With two purchases saved the price is 50 + 2 x 25 = 100. The definition finds its slot entry by
// the offer id, which is why the entry's id has to match the sheet's.
TEST_F(TimedShopTest, ThePriceIsTheBasePlusTheSlotsPurchasesTimesTheIncrement) {
  const auto sheet = shop_test::Sheet({Row("a", "Flower", "1")});
  (void)TimedShopManager::Init_LoadDefinitions(sheet);
  const auto definition = TimedShopManager::FindItemDefinition(Tier::One, "home", "a");
  ASSERT_TRUE(definition);
  EXPECT_EQ(definition->GetCurrentCost(), 50) << "no slot entry: the base";
  SaveData_TimedShopEntry entry;
  entry.m_timedShopId = "a";
  entry.m_prefabId = "Flower";
  entry.m_saleLimit = 3;
  entry.m_timesPurchased = 2;
  ShopSaveManager::Current().SmartTimedShopEntries = {entry};
  EXPECT_EQ(definition->GetCurrentCost(), 100);
  // Comparing addresses shows that the entry itself is returned, not a copy. Such a pointer stops
  // being valid once the entries vector is reassigned or grows.
  EXPECT_EQ(definition->GetSaveData(), &ShopSaveManager::Current().SmartTimedShopEntries[0]);
}

TEST_F(TimedShopTest, ASavedSlotRestoresItsDefinitionWithTheSavedObjectAndLimit) {
  const auto sheet = shop_test::Sheet({Row("a", "Flower", "1")});
  (void)TimedShopManager::Init_LoadDefinitions(sheet);
  SaveData_TimedShopEntry entry;
  entry.m_timedShopId = "a";
  // The saved object and limit differ on purpose from the sheet's Flower and range of 1, so the
  // checks show that the saved values win over the definition's.
  entry.m_prefabId = "Egg";
  entry.m_saleLimit = 4;
  const auto restored = TimedShopManager::LoadItemFromSave(Tier::One, "home", &entry);
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->PrefabName, "Egg");
  EXPECT_EQ(restored->PrefabId, "Egg");
  EXPECT_EQ(restored->SaleLimit, 4);
  EXPECT_FALSE(TimedShopManager::LoadItemFromSave(Tier::One, "home", nullptr));
  // An id that no longer exists in the sheet gives no offer, just as a null entry does, so a
  // caller has to handle an empty result.
  entry.m_timedShopId = "gone";
  EXPECT_FALSE(TimedShopManager::LoadItemFromSave(Tier::One, "home", &entry));
}

TEST_F(TimedShopTest, TheDragonHouseDealsReplaceTheirTagOnEveryLoad) {
  (void)TimedShopManager::Init_LoadDefinitions(shop_test::Sheet({Row("a", "Flower", "1")}));
  // Sets just the id, slot and tag, the parts that decide where a deal is filed.
  const auto deal = [](const std::string& id, Tier tier) {
    auto definition = std::make_shared<TimedShopMenu_ItemDefinition>();
    definition->TimedShopId = id;
    definition->Slot = tier;
    definition->Tags = {"dh"};
    return definition;
  };
  // The null in the middle must be counted as skipped without stopping the deal after it from
  // loading.
  const std::vector<std::shared_ptr<TimedShopMenu_ItemDefinition>> deals = {deal("d1", Tier::One), nullptr,
                                                                            deal("d4", Tier::Mystery)};
  LogCapture log;
  (void)TimedShopManager::Init_DH_LoadDefinitions(false, deals);
  EXPECT_TRUE(log.Contains("Dragon Homes not loaded"));
  // The map is asked directly, because Ids would give the same empty answer for a tag that is
  // absent and one with an empty list.
  EXPECT_FALSE(TimedShopManager::Current().SlotMysteryMenuItemDefinitions.ContainsKey("dh"));
  // The second load has to give the same counts and lists as the first. If it appended to the tag
  // instead of replacing it, d1 would appear twice or be skipped as a duplicate.
  for (int run = 0; run < 2; ++run) {
    const auto result = TimedShopManager::Init_DH_LoadDefinitions(true, deals);
    EXPECT_EQ(result.registered, 2);
    EXPECT_EQ(result.skipped, 1);
  }
  EXPECT_EQ(Ids(Tier::One, "dh"), (std::vector<std::string>{"d1"}));
  EXPECT_EQ(Ids(Tier::Mystery, "dh"), (std::vector<std::string>{"d4"}));
  EXPECT_EQ(Ids(Tier::One, "home"), (std::vector<std::string>{"a"})) << "the camp's offers stay";
}

}  // namespace
}  // namespace ashvale
