// The shop and building catalogues: prices (held to the int32 range), unlock states, the sheets read
// by header, the catalogue by tag, and the offer service's records.

#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ShopTestSupport.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using Levels = std::optional<std::vector<std::int32_t>>;

// One price case. The price is the base, plus categoryIncrement times what the levels are worth,
// plus permanentIncrease, held under the cap. A level L above zero is worth 3 to the power L-1, so
// levels 1, 2 and 3 are worth 1 + 3 + 9 = 13. With base 100, increment 10 and increase 20 that
// makes 250, which a cap of 200 brings down to 200.
struct PriceCase {
  const char* name;
  std::int32_t base;
  std::int32_t categoryIncrement;
  Levels levels;
  // Works as a switch for permanentIncrease; its own amount does not enter the sum. Base 100 with
  // 5 here and an increase of 20 gives 120, not 125, and with 0 here an increase of 50 leaves the
  // price at 100.
  std::int32_t permaIncrement;
  std::int32_t permanentIncrease;
  // -1 means no cap. A cap below the base is ignored: 150 against a base of 200 leaves the price
  // at 270. A cap equal to the base does apply and holds the same sum at 200.
  std::int32_t cap;
  std::int32_t expected;
};

class ShopItemPriceTest : public testing::TestWithParam<PriceCase> {};

// Levels and permanent increase are handed in as arguments, so the arithmetic is checked without a
// board or stored increases behind it.
TEST_P(ShopItemPriceTest, IsTheBaseWithTheBoardAndPermanentIncreasesUnderTheCap) {
  const PriceCase& c = GetParam();
  ShopMenu_ItemDefinition item;
  item.BaseCost = c.base;
  item.CategoryCostIncrement = c.categoryIncrement;
  item.PermaCostIncrement = c.permaIncrement;
  item.CostCap = c.cap;
  EXPECT_EQ(item.GetCurrentCost(c.levels, c.permanentIncrease), c.expected);
}

// A category the registry has no entry for. It is an optional without a value, not an empty list,
// and adds nothing to the price.
const Levels kNoEntry = std::nullopt;

// The level 30 cases guard the arithmetic: one such object is worth 3 to the power 29, about
// 6.9e13, far past int32, so the sum has to be held at the maximum instead of wrapping. A cap
// still works on such a sum, which is why three of them under a cap of 500 cost 500. The case
// names become test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Prices, ShopItemPriceTest,
    testing::Values(PriceCase{"LevelsOneTwoThreeAndIncreaseUnderCap200", 100, 10, Levels{{1, 2, 3}}, 5, 20, 200, 200},
                    PriceCase{"NoRegistryEntryGivesBasePlusIncrease", 100, 10, kNoEntry, 5, 20, -1, 120},
                    PriceCase{"ThreeLevelOneObjects", 100, 10, Levels{{1, 1, 1}}, 0, 0, -1, 130},
                    PriceCase{"OneLevelFourObject", 100, 10, Levels{{4}}, 0, 0, -1, 370},
                    PriceCase{"LevelZeroCountsOneNegativeCountsNothing", 100, 10, Levels{{0, -2}}, 0, 0, -1, 110},
                    PriceCase{"CapBelowBaseCapsNothing", 200, 10, Levels{{1, 2, 2}}, 0, 0, 150, 270},
                    PriceCase{"CapAtLeastBaseCaps", 200, 10, Levels{{1, 2, 2}}, 0, 0, 200, 200},
                    PriceCase{"IncreaseOfATagIsIgnoredWithoutAPermanentIncrement", 100, 0, Levels{{1}}, 0, 50, -1, 100},
                    PriceCase{"LevelThirtyObjectsHoldTheMaximum", 100, 10, Levels{{30, 30}}, 0, 0, -1, INT_MAX},
                    PriceCase{"LevelThirtyObjectsUnderACap", 100, 10, Levels{{30, 30, 30}}, 5, 40, 500, 500},
                    PriceCase{"ALargeIncreaseHoldsTheMaximum", INT_MAX - 5, 0, kNoEntry, 5, INT_MAX, -1, INT_MAX},
                    PriceCase{"ANegativeIncreaseNeverMakesItNegative", 10, 0, kNoEntry, 5, -1000, -1, 0}),
    [](const testing::TestParamInfo<PriceCase>& info) { return std::string(info.param.name); });

// Buildings weigh levels as shop items do: 1 + 3 + 9 = 13 objects at 10 each on a base of 40 give
// 170. Level 25 alone is worth 3 to the power 24, about 2.8e11, so that price ends at the maximum.
// An increment of 0 must bring even a level 30 object back to the plain base.
TEST(BuildingPriceTest, CountsTheBoardWithoutCapAndHoldsTheMaximum) {
  BuildMenu_ItemDefinition building;
  building.BaseCost = 40;
  building.CostIncrement = 10;
  EXPECT_EQ(building.GetCurrentCost(kNoEntry), 40);
  EXPECT_EQ(building.GetCurrentCost(Levels{{1, 2, 3}}), 170);
  EXPECT_EQ(building.GetCurrentCost(Levels{{30, 25}}), INT_MAX);
  building.CostIncrement = 0;
  EXPECT_EQ(building.GetCurrentCost(Levels{{30}}), 40);
}

// --- Unlocks

struct UnlockCase {
  const char* name;
  std::int32_t starsToUnlock;
  // The stars earned so far, then whether the player has activated the unlock.
  UnlockProgress progress;
  // The three states exclude each other: in each case exactly one is true. Enough stars alone give
  // ready; it takes the activation to turn ready into unlocked.
  bool unlocked, ready, locked;
  // The stars still missing, never below zero and whatever the activation says: 12 of 10 gives 0,
  // while 3 of 10 gives 7 even for an unlock that is already activated.
  std::int32_t unlockIn;
};

class UnlockTest : public testing::TestWithParam<UnlockCase> {};

// Runs one table against both classes, so a change to the unlock rule of the one that is not made
// in the other fails here.
TEST_P(UnlockTest, ShopItemsAndBuildingsAgree) {
  const UnlockCase& c = GetParam();
  ShopMenu_ItemDefinition item;
  item.StarsToUnlock = c.starsToUnlock;
  BuildMenu_ItemDefinition building;
  building.StarsToUnlock = c.starsToUnlock;
  EXPECT_EQ(item.ReadyToUnlock(c.progress), c.ready);
  EXPECT_EQ(item.Locked(c.progress), c.locked);
  EXPECT_EQ(item.UnlockIn(c.progress), c.unlockIn);
  EXPECT_EQ(building.Unlocked(c.progress), c.unlocked);
  EXPECT_EQ(building.ReadyToUnlock(c.progress), c.ready);
  EXPECT_EQ(building.Locked(c.progress), c.locked);
  EXPECT_EQ(building.UnlockIn(c.progress), c.unlockIn);
}

// A threshold of 0 counts as unlocked with no activation at all, so such an entry never passes
// through the ready state.
INSTANTIATE_TEST_SUITE_P(States, UnlockTest,
                         testing::Values(UnlockCase{"NoStarsNeeded", 0, {0, false}, true, false, false, 0},
                                         UnlockCase{"StarsMissing", 10, {4, false}, false, false, true, 6},
                                         UnlockCase{"StarsReachedNotActivated", 10, {10, false}, false, true, false, 0},
                                         UnlockCase{"Activated", 10, {12, true}, true, false, false, 0},
                                         UnlockCase{"ActivatedBeforeTheStars", 10, {3, true}, true, false, false, 7}),
                         [](const testing::TestParamInfo<UnlockCase>& info) { return std::string(info.param.name); });

// Uses the overloads without arguments, which take the stars from the hooks and the activation
// from ShopSaveManager under the item's SaveID.
TEST(ShopItemUnlockTest, ActivatingTheUnlockOfItsSaveIdUnlocksItWithTheGamesStars) {
  shop_test::OwnShops shops;
  shop_test::OwnShopHooks hooks;
  hooks->totalStarsEarned = [] { return 10; };
  // Differs from the star total on purpose: the dragon house checks measure the same StarsToUnlock
  // against these points, so 10 - 2 = 8 are missing there while the ordinary check is already
  // ready.
  hooks->activeMoodPoints = [] { return 2; };
  ShopMenu_ItemDefinition item;
  item.SaveID = "chest";
  item.StarsToUnlock = 10;
  EXPECT_TRUE(item.ReadyToUnlock());
  EXPECT_FALSE(item.Unlocked());
  EXPECT_TRUE(item.DragonHouseLocked());
  EXPECT_EQ(item.DragonHouseUnlockIn(), 8);
  // From here the activation decides. The item stops being ready although its stars still suffice,
  // and the dragon house lock opens although the points are still 2 of 10.
  ShopSaveManager::NewUnlockActivated("chest");
  EXPECT_TRUE(item.Unlocked());
  EXPECT_FALSE(item.ReadyToUnlock());
  EXPECT_FALSE(item.DragonHouseLocked());
}

// --- The shop sheet and the catalogue by tag

class ShopCatalogTest : public testing::Test {
 protected:
  // The names the tests can resolve to object definitions. "Unknown" is left out of them, which
  // the sheet test relies on for its unresolved requirement.
  shop_test::OwnShops shops{{"Egg", "Chest", "Gem"}};

  // Gives the save ids in list order, so a comparison checks order as well as content. A tag
  // without a list gives an empty result, the same as an empty list.
  static std::vector<std::string> Ids(const std::string& tag) {
    std::vector<std::string> ids;
    if (const auto* list = ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag().Find(tag))
      for (const auto& item : *list) ids.push_back(item->SaveID);
    return ids;
  }
  // Null when the tag has no list or an empty one, so callers assert the result before they read
  // through it.
  static std::shared_ptr<ShopMenu_ItemDefinition> First(const std::string& tag) {
    const auto* list = ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag().Find(tag);
    return list && !list->empty() ? list->front() : nullptr;
  }
};

// Columns: Save_ID, Prefab, Stars, Cost, Cap, CatInc, CatId, PermInc, PermTag, Currency, Chest, Egg,
// Tag, Required, Icon, Limit, Order, OrderV2.
TEST_F(ShopCatalogTest, TheSheetIsReadByColumnAndFillsTheListOfEachTagOncePerSaveId) {
  testing_support::LogCapture log;
  // Each row is there for a rule: a full row with two tags, a repeated save id with another cost,
  // a chest whose category and permanent tag lack their increments, a row without id and template,
  // and a row whose Tag cell is empty.
  const ExcelTextDataObject sheet = shop_test::Sheet({
      {"egg", "Egg", "0", "20", "120", "2", "Eggs", "5", "eggs", "Premium", "", "x", "home, level", "", "1.5", "", "1",
       ""},
      {"egg", "Egg", "0", "99", "", "", "", "", "", "Premium", "", "", "home", "", "", "", "9", ""},
      {"chest", "Chest", "3", "30", "", "", "Eggs", "", "tagless", "Emblems", "TRUE", "", "level", "Unknown", "", "3",
       "2", "7"},
      {"", "", "0", "1", "", "", "", "", "", "", "", "", "home", "", "", "", "", ""},
      {"gem", "Gem", "0", "5", "", "", "", "", "", "Stone", "", "", "", "", "", "", "", ""},
  });
  // The row count is not the number of items listed. The repeated egg and the untagged gem are
  // both counted, though neither adds anything to a list.
  const auto result = ShopMenu_ItemDefinition::Init_LoadDefinitions(sheet);
  EXPECT_EQ(result.rows, 4) << "the row without a template is skipped";
  EXPECT_EQ(Ids("home"), (std::vector<std::string>{"egg"})) << "the second egg row is dropped";
  EXPECT_EQ(Ids("level"), (std::vector<std::string>{"egg", "chest"}));
  // The message ends with the template name "Gem", not the save id "gem".
  EXPECT_EQ(log.Count(std::string(ShopMenu_ItemDefinition::k_noTagsError) + "Gem"), 1) << "an empty Tag cell";

  const auto egg = First("home");
  ASSERT_TRUE(egg);
  EXPECT_EQ(egg.get(), First("level").get()) << "one object in every list of its tags";
  EXPECT_EQ(egg->CurrencyType, CurrencyID::Premium);
  EXPECT_EQ(egg->CostCap, 120);
  EXPECT_EQ(egg->CostIncrementCategory, CategoryID::Eggs);
  // Kept because the row also gives a permanent increment of 5; the chest row below names a tag
  // without one and loses it.
  EXPECT_EQ(egg->PermaIncrementTag, "eggs");
  // The Egg cell holds "x" and the chest's Chest cell holds "TRUE"; both spellings set their flag.
  EXPECT_TRUE(egg->ShowInShopMenu_Eggs);
  EXPECT_FLOAT_EQ(egg->IconScaleFactor, 1.5f);
  // An empty Limit or OrderV2 cell reads as -1, which stands for not set.
  EXPECT_EQ(egg->Limit, -1);
  EXPECT_EQ(egg->orderV2, -1);
  ASSERT_TRUE(egg->ObjectDef);
  EXPECT_EQ(egg->ObjectDef->PrefabName, "Egg");

  // The chest row was read after the egg, so it sits at the end of the "level" list.
  const auto chest = ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag().Find("level")->back();
  EXPECT_EQ(chest->CostCap, -1);
  EXPECT_EQ(chest->CostIncrementCategory, CategoryID::NONE) << "no category without an increment";
  EXPECT_FALSE(chest->PermaIncrementTag) << "no tag without a permanent increment";
  EXPECT_TRUE(chest->ShowInShopMenu_Chest);
  EXPECT_FALSE(chest->RequireDiscoveryOf) << "an unknown object is no requirement";
  // Follows from the dropped requirement: with nothing left to discover, the item is shown.
  EXPECT_TRUE(chest->CanShowInShop());
  EXPECT_EQ(chest->Limit, 3);
  EXPECT_TRUE(chest->HasLimit());
  EXPECT_EQ(chest->orderV2, 7);

  // A second load adds nothing under a tag that already lists the ids.
  (void)ShopMenu_ItemDefinition::Init_LoadDefinitions(sheet);
  EXPECT_EQ(Ids("home"), (std::vector<std::string>{"egg"}));
  EXPECT_EQ(Ids("level"), (std::vector<std::string>{"egg", "chest"}));
  // Counts objects, not list entries: egg is listed under two tags but counts once, and the
  // untagged gem is not counted.
  EXPECT_EQ(ShopMenu_ItemDefinition::DistinctItemCount(), 2);
}

// The row has four cells, so there is no Tag cell at all. That differs from the gem row above,
// whose Tag cell exists but is empty and is reported. Either way nothing is listed.
TEST_F(ShopCatalogTest, ARowEndingBeforeTheTagColumnHasNoTagAndIsNoError) {
  testing_support::LogCapture log;
  (void)ShopMenu_ItemDefinition::Init_LoadDefinitions(shop_test::Sheet({{"egg", "Egg", "0", "20"}}));
  EXPECT_EQ(ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag().Count(), 0);
  EXPECT_FALSE(log.Contains(std::string(ShopMenu_ItemDefinition::k_noTagsError))) << "an empty list, not none";
}

TEST_F(ShopCatalogTest, ARequiredDiscoveryHidesTheItemUntilTheObjectIsDiscovered) {
  (void)ShopMenu_ItemDefinition::Init_LoadDefinitions(shop_test::Sheet(
      {{"egg", "Egg", "0", "20", "", "", "", "", "", "Premium", "", "", "home", "Chest", "", "", "1", ""}}));
  const auto egg = First("home");
  ASSERT_TRUE(egg && egg->RequireDiscoveryOf);
  // The same definition object that the item's requirement refers to, so a state set here is seen
  // by CanShowInShop without loading the sheet again.
  auto chest = MatchObjectDefinition::Definitions["Chest"];
  // The item shows as soon as the object is discovered, including the intermediate state in which
  // its unlock is still open.
  for (const auto& [state, shown] : {std::pair{DiscoveryItemStateID::Undiscovered, false},
                                     std::pair{DiscoveryItemStateID::JustDiscoveredAndUnlockable, true},
                                     std::pair{DiscoveryItemStateID::Discovered, true}}) {
    chest->SetDiscoveryState(state);
    EXPECT_EQ(egg->CanShowInShop(), shown) << static_cast<int>(state);
  }
}

TEST_F(ShopCatalogTest, AChangedCostReachesEveryListAndANegativeOneIsRefused) {
  (void)ShopMenu_ItemDefinition::Init_LoadDefinitions(shop_test::Sheet(
      {{"egg", "Egg", "0", "20", "", "", "", "", "", "Premium", "", "", "home, level", "", "", "", "1", ""}}));
  // The tag has to exist even though the save id does, under other tags; the failed call leaves
  // the cost at 20.
  EXPECT_FALSE(ShopMenu_ItemDefinition::TryChangeItemCost("arcadia", "egg", 5)) << "no list under the tag";
  EXPECT_EQ(First("home")->BaseCost, 20);
  EXPECT_TRUE(ShopMenu_ItemDefinition::TryChangeItemCost("home", "egg", 7));
  EXPECT_EQ(First("level")->BaseCost, 7) << "the same object";

  // Opened after the "arcadia" call, so the one error counted below belongs to the negative cost.
  testing_support::LogCapture log;
  EXPECT_FALSE(ShopMenu_ItemDefinition::TryChangeItemCost("home", "egg", -3));
  EXPECT_EQ(First("home")->BaseCost, 7);
  EXPECT_EQ(log.Errors().size(), 1u) << "the refusal is reported";
}

// --- The offer service's records

TEST_F(ShopCatalogTest, AnOfferRecordTakesItsDefaultsAndZerosMeanNone) {
  std::string problem;
  const auto record = ShopMenu_ItemDefinition_Vireq::FromJson(
      nlohmann::json::parse(R"({"save_id":"v1","prefab":"Egg","cost_base":15,"cost_cap":0,"limit":0,
        "icon_scale":0,"order_v2":-5,"perm_inc":3,"perm_tag":"","cat_inc":2,"cat_id":"Eggs","req_item":"Chest"})"),
      &problem);
  ASSERT_TRUE(record) << problem;
  EXPECT_EQ(record->CurrencyType, CurrencyID::Premium) << "the default currency";
  const auto item = ShopMenu_ItemDefinition::FromVireq(*record);
  // The record says 0 for no cap and the item says -1. Passing the zero on would make it look like
  // a real cap value.
  EXPECT_EQ(item->CostCap, -1);
  EXPECT_EQ(item->Limit, -1);
  // A scale of 0 would shrink the icon to nothing, so it becomes the neutral 1.
  EXPECT_FLOAT_EQ(item->IconScaleFactor, 1.0f);
  // A negative order_v2 is not refused: -5 becomes the unset value -1.
  EXPECT_EQ(item->orderV2, -1);
  // The permanent increment of 3 does not help here: without a tag there is no stored increase to
  // look up.
  EXPECT_FALSE(item->PermaIncrementTag) << "an empty tag";
  EXPECT_EQ(item->CostIncrementCategory, CategoryID::Eggs);
  ASSERT_TRUE(item->RequireDiscoveryOf);
  // The record has no tag member at all, yet the item carries a list that is present and empty,
  // the state that is no error for a sheet row either.
  ASSERT_TRUE(item->Tags);
  EXPECT_TRUE(item->Tags->empty());
  EXPECT_FALSE(item->ShowInShopMenu_Eggs || item->ShowInShopMenu_Chest);

  // A refusal is an empty optional with the reason in problem, not an exception. A value of the
  // wrong type and a document that is not an object are both refused this way.
  EXPECT_FALSE(ShopMenu_ItemDefinition_Vireq::FromJson(nlohmann::json::parse(R"({"cost_base":"ten"})"), &problem));
  EXPECT_NE(problem.find("cost_base"), std::string::npos) << problem;
  EXPECT_FALSE(ShopMenu_ItemDefinition_Vireq::FromJson(nlohmann::json::array(), &problem));
}

// An offer's integers are whole numbers of their range: a limit or order cast from 1e10 or 3.5 was
// kept as -2147483648 or cut to 3.
TEST_F(ShopCatalogTest, AnOfferRecordWithANumberOutOfRangeOrAFractionIsRefusedByName) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // 1e10 and -1e10 lie past the int32 limits of about 2.1e9, and 3.5 is in range but not whole.
  // cat_id may be a name or a number, so its refusal has a wording of its own.
  const Case cases[] = {
      {R"({"save_id":"v1","limit":1e10})", "\"limit\" is outside the range of a 32-bit integer"},
      {R"({"save_id":"v1","order":-1e10})", "\"order\" is outside the range of a 32-bit integer"},
      {R"({"save_id":"v1","cost_base":3.5})", "\"cost_base\" is not a whole number"},
      {R"({"save_id":"v1","cat_id":1e300})", "\"cat_id\" is neither a name nor a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new string for each case, so a text left over from the case before cannot satisfy the
    // comparison.
    std::string problem;
    EXPECT_FALSE(ShopMenu_ItemDefinition_Vireq::FromJson(nlohmann::json::parse(c.text), &problem));
    EXPECT_EQ(problem, c.problem);
  }
  std::string problem;
  // 3.0 is written as a fraction but is whole, so it reads as 3, and a negative order is allowed.
  // The record also has no save id or template: FromJson accepts that, and the load into the
  // catalogue is what sorts out incomplete records.
  const auto record =
      ShopMenu_ItemDefinition_Vireq::FromJson(nlohmann::json::parse(R"({"limit":3.0,"order":-2})"), &problem);
  ASSERT_TRUE(record) << problem;
  EXPECT_EQ(record->Limit, 3);
  EXPECT_EQ(record->Order, -2);
}

TEST_F(ShopCatalogTest, OfferRecordsJoinTheCatalogueExceptIncompleteOrNegativeOnesAndTheShopRebuilds) {
  // Declared before hooks, so it is destroyed after them; the lambda installed below holds a
  // reference to it.
  int rebuilds = 0;
  shop_test::OwnShopHooks hooks;
  hooks->reloadTabbedShopItems = [&rebuilds] { ++rebuilds; };
  // Returns an optional because the loader's list may contain empty entries, such as the first one
  // passed below.
  const auto make = [](const char* id, std::int32_t base, std::int32_t cap) {
    ShopMenu_ItemDefinition_Vireq r;
    r.SaveID = id;
    r.PrefabName = "Egg";
    r.BaseCost = base;
    r.CostCap = cap;
    r.Tags = std::vector<std::string>{"boutique"};
    return std::optional(r);
  };
  // Has a save id and a cost but no template, which makes it incomplete rather than wrong.
  auto noPrefab = make("v0", 1, 0);
  noPrefab->PrefabName.reset();
  testing_support::LogCapture log;
  const auto result = ShopMenu_ItemDefinition::LoadDefinitionsFromVireq(
      {std::nullopt, noPrefab, make("v1", 10, 50), make("v2", -1, 0), make("v3", 10, -4)});
  // The empty entry and v0 are skipped without being counted. v1, v2 and v3 count as rows, of
  // which v2 with its cost of -1 and v3 with its cap of -4 are refused, each with an error line.
  EXPECT_EQ(result.rows, 3);
  EXPECT_EQ(result.refused, 2);
  EXPECT_EQ(Ids("boutique"), (std::vector<std::string>{"v1"}));
  EXPECT_EQ(First("boutique")->CostCap, 50);
  EXPECT_EQ(log.Errors().size(), 2u);
  // One rebuild for the whole load, not one for each record.
  EXPECT_EQ(rebuilds, 1);
}

// The entry brings no cap and no limit, so both end at -1. Its currency is given as "premium" and
// still matches Premium, and its single tag becomes a list of one.
TEST_F(ShopCatalogTest, ADragonHouseEntryTakesItsOneTagAndCurrencyOfAnyCase) {
  const auto item = ShopMenu_ItemDefinition::FromDragonHouseEntry({"dh_gem", "Gem", "Cosy", 30, "premium", "dh", 4});
  EXPECT_EQ(item->CurrencyType, CurrencyID::Premium);
  EXPECT_EQ(item->Tags, (std::vector<std::string>{"dh"}));
  EXPECT_EQ(item->order, 4);
  EXPECT_EQ(item->BaseCost, 30);
  EXPECT_EQ(item->CostCap, -1);
  EXPECT_EQ(item->Limit, -1);
  ASSERT_TRUE(item->ObjectDef);
  EXPECT_EQ(ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag().Count(), 0) << "not put into the catalogue";
}

// --- The building sheet

// Columns: Save_ID, Prefab, Stars, Cost, CostInc, CostIncCategory, Currency, Hrs, Mins, Secs, Site,
// Home, Level, SpeedUp, ShopV2Only, Order, OrderV2.
TEST(BuildingCatalogTest, TheSheetIsReadInOrderAndALaterRowOfASaveIdIsDropped) {
  // Only Tower has an object definition. The hut is added all the same, with an empty ObjectDef,
  // so code that walks the building list has to allow for that.
  shop_test::OwnShops shops({"Tower"});
  const ExcelTextDataObject sheet = shop_test::Sheet({
      {"tower", "Tower", "2", "40", "10", "Riches", "Stone", "1", "2", "3", "Site", "x", "", "12", "x", "5", "9"},
      {"hut", "Hut", "0", "10", "", "Riches", "Emblems", "", "", "30", "Site", "", "x", "", "", "1", ""},
      {"tower", "Tower", "0", "1", "", "", "Emblems", "", "", "", "Site", "", "", "", "", "", ""},
      {"blank", "", "0", "1", "", "", "", "", "", "", "", "", "", "", "", "", ""},
  });
  const auto result = BuildMenu_ItemDefinition::Init_LoadDefinitions(sheet);
  // Four rows give two buildings: the second tower row is counted as a duplicate, and the row
  // without a template appears in neither number.
  EXPECT_EQ(result.added, 2);
  EXPECT_EQ(result.duplicates, 1);
  const auto& list = BuildMenu_ItemDefinition::MenuItemDefinitions();
  ASSERT_EQ(list.size(), 2u);
  const auto& tower = *list[0];
  EXPECT_EQ(tower.SaveID, "tower");
  // The first row's 40, not the 1 of the later row with the same save id.
  EXPECT_EQ(tower.BaseCost, 40);
  EXPECT_EQ(tower.CostIncrementCategory, CategoryID::Riches);
  EXPECT_EQ(tower.CurrencyType, CurrencyID::Stone);
  // 1 hour, 2 minutes and 3 seconds: 3600 + 120 + 3 = 3723.
  EXPECT_FLOAT_EQ(tower.BuildTimeInSeconds(), 3723.0f);
  EXPECT_EQ(tower.BuildSitePrefabName, "Site");
  EXPECT_TRUE(tower.ShowInHomeMenu);
  EXPECT_FALSE(tower.ShowInLevelMenu);
  EXPECT_EQ(tower.SpeedUpCost, 12);
  EXPECT_FALSE(tower.ShopV2Only) << "the column is not read";
  EXPECT_EQ(tower.orderV2, -1) << "the column is not read";
  EXPECT_EQ(tower.order, 5);
  EXPECT_TRUE(tower.ObjectDef);
  EXPECT_EQ(list[1]->CostIncrementCategory, CategoryID::NONE) << "no category without an increment";
  EXPECT_FALSE(list[1]->ObjectDef) << "no definition of that name";
}

}  // namespace
}  // namespace ashvale

namespace ashvale {
namespace {

// Without the sheets (no named asset of their names) each catalogue stays empty, with an error line.
TEST(MissingCatalogSheetTest, LeavesItsCatalogueEmptyWithAnErrorLine) {
  shop_test::OwnShops shops;
  testing_support::LogCapture log;
  EXPECT_FALSE(ShopMenu_ItemDefinition::Init_LoadDefinitions().sheetFound);
  EXPECT_FALSE(BuildMenu_ItemDefinition::Init_LoadDefinitions().sheetFound);
  EXPECT_FALSE(PremiumCurrencyPackDefinition::LoadDefinitions().sheetFound);
  EXPECT_EQ(ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag().Count(), 0);
  EXPECT_TRUE(BuildMenu_ItemDefinition::MenuItemDefinitions().empty());
  EXPECT_TRUE(PremiumCurrencyPackDefinition::Definitions().empty());
  for (const char* sheet : {"_Data_Catalog_Shop", "_Data_Catalog_Build", "_Data_Catalog_Gems"}) {
    // Counts the error lines that name this sheet, with either a capital or a small first letter,
    // since the message can stand alone or follow other words. Exactly one is expected, so a sheet
    // reported twice fails as well.
    int lines = 0;
    for (const std::string& error : log.Errors())
      if (error.find(std::string("The data sheet ") + sheet + " is missing") != std::string::npos ||
          error.find(std::string("the data sheet ") + sheet + " is missing") != std::string::npos)
        ++lines;
    EXPECT_EQ(lines, 1) << sheet;
  }
}

}  // namespace
}  // namespace ashvale
