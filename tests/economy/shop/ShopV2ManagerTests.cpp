// The tabbed shop's model: the tab and variant tables, the experiment settings and their save, the
// lists per tab with their camp and level filters, rebuilt only when marked dirty and read, the
// comparers and overrides, the egg tab's two rows, the badges, the items seen and the baskets.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "ShopV2TestSupport.h"
#include "game/shop/Component_NGUI_ShopMenu.h"
#include "app/OfferItem.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using B = ShopV2_Tab_Behavior;
using Names = std::vector<std::string>;

// Turns names into a set for the filter tests, which check which items are shown and not their
// order. A name listed twice counts once here.
std::set<std::string> AsSet(const Names& names) {
  return {names.begin(), names.end()};
}

class ShopV2Test : public testing::Test, protected shop_test::ShopV2Fixture {};

// --- Tables

TEST_F(ShopV2Test, TheTabAndVariantSheetsKeepTheFirstOfAnIdAndSkipRowsThatDoNotRead) {
  // Columns are id, behaviour, comma-separated contexts and statistics name. Three of the seven
  // rows stay: the first Tab_Eggs, Tab_Vavu and Tab_Gems. "Eggs" in Tab_Bad differs from the
  // member name Egg, so that row is lost whole.
  const ExcelTextDataObject tabs = shop_test::Sheet({
      {"Tab_Eggs", "Egg", "Camp,Level,Nowhere", "eggs"},
      {"Tab_Eggs", "Treasure", "Camp", "second"},
      {"Tab_Bad", "Eggs", "Camp", "bad"},
      {"Tab_NoStats", "Gems", "Camp", ""},
      {"", "Gems", "Camp", "noid"},
      {"Tab_Vavu", "Vavu", "camp", "vavu"},
      {"Tab_Gems", "Gems", "WorldMap,Event", "gems"},
  });
  // Columns are name, comma-separated item tags, the shop's order column and the build list's
  // order column. The second V2 row and the one without a name are skipped, which leaves a count
  // of 1.
  const ExcelTextDataObject variants = shop_test::Sheet({
      {"V2", "a,b,a", "OrderV2", "Order"},
      {"V2", "x", "", ""},
      {"", "y", "", ""},
  });
  ShopV2Manager& shop = Start(&tabs, &variants);

  EXPECT_EQ(shop.TabConfigs().Count(), 3);
  const ShopV2TabData* eggs = shop.TabConfigs().Find("Tab_Eggs");
  ASSERT_TRUE(eggs);
  EXPECT_EQ(eggs->Behavior, B::Egg) << "the first row of an id wins";
  EXPECT_EQ(eggs->Contexts, (std::vector<ShopV2_Context>{ShopV2_Context::Camp, ShopV2_Context::Level}))
      << "an unknown context is dropped, the others kept";
  EXPECT_EQ(eggs->StatsName, "eggs");
  EXPECT_FALSE(shop.TabConfigs().ContainsKey("Tab_Bad")) << "a behaviour that is no member name";
  EXPECT_FALSE(shop.TabConfigs().ContainsKey("Tab_NoStats")) << "an empty statistics name";
  ASSERT_TRUE(shop.TabConfigs().Find("Tab_Vavu"));
  // An unreadable context costs the row just that context, while an unreadable behaviour costs the
  // whole row. "camp" in lower case therefore leaves Tab_Vavu in the table with no contexts.
  EXPECT_TRUE(shop.TabConfigs().Find("Tab_Vavu")->Contexts.empty()) << "context names match exactly";
  EXPECT_EQ(shop.TabConfigs().Find("Tab_Gems")->Contexts,
            (std::vector<ShopV2_Context>{ShopV2_Context::WorldMap, ShopV2_Context::Event}));

  ASSERT_EQ(shop.VariantConfigs().Count(), 1);
  const ShopV2VariantData* v2 = shop.VariantConfigs().Find("V2");
  ASSERT_TRUE(v2);
  // A repeated tag is kept once, at its first place: "a,b,a" reads as a, b.
  EXPECT_EQ(v2->ShopItemTags.Members(), (Names{"a", "b"}));
  EXPECT_EQ(v2->ShopItemOrderColumn, "OrderV2");
  EXPECT_EQ(v2->BuildItemOrderColumn, "Order");

  // Missing sheets leave both tables empty.
  shop.LoadShopData(nullptr);
  // Loading a null sheet empties a table that was already filled; the counts fall from 3 and 1 to
  // 0 instead of keeping the earlier rows.
  shop.LoadVariantData(nullptr);
  EXPECT_EQ(shop.TabConfigs().Count(), 0);
  EXPECT_EQ(shop.VariantConfigs().Count(), 0);
}

// --- Experiment settings and the save

TEST_F(ShopV2Test, TheExperimentChoosesTheVariantAndStaysInTheSaveWhenTheConfigurationHasNone) {
  const ExcelTextDataObject variants = shop_test::Sheet({{"V2", "extra", "OrderV2", "OrderV2"}});
  ShopV2Manager& shop = Start(nullptr, &variants);
  EXPECT_FALSE(shop.IsEnabled()) << "a new record's experiment data is inactive";

  // The A/B service names the members by their field names, flags also as texts.
  shop.InitExperimentData(nlohmann::json{{"Active", "True"}, {"VariantName", "V2"}});
  // Holds only if "Active" and "VariantName" are matched to the same members as the snake_case
  // names used below, and if the text "True" reads as a boolean.
  EXPECT_TRUE(shop.IsEnabled());
  ASSERT_TRUE(shop.VariantData());

  shop.InitExperimentData(nlohmann::json{{"active", true},
                                         {"variant_name", "V2"},
                                         {"egg_tab_whitelist", "a,b,a"},
                                         {"treasure_tab_blacklist", "c"},
                                         {"build_tab_blacklist", "d, e"},
                                         {"video_booth_disabled", true}});
  EXPECT_TRUE(shop.IsEnabled());
  ASSERT_TRUE(shop.VariantData());
  EXPECT_EQ(shop.VariantData()->Name, "V2");
  ASSERT_TRUE(shop.ExperimentData());
  EXPECT_EQ(shop.ExperimentData()->EggTabWhitelist.Members(), (Names{"a", "b"}));
  // The list is split at commas without trimming, so the blank in "d, e" becomes part of the
  // second id.
  EXPECT_EQ(shop.ExperimentData()->BuildTabBlacklist.Members(), (Names{"d", " e"})) << "parts as they stand";

  // No member in the configuration: the saved settings stay in force, no variant applies.
  shop.InitExperimentData(std::nullopt);
  // The active flag comes from the saved settings, so it outlives a configuration without the
  // member. The variant is chosen anew by each call and is gone after this one.
  EXPECT_TRUE(shop.IsEnabled());
  EXPECT_FALSE(shop.VariantData());

  // The record survives a save and a load into a new manager, lists parsed again.
  SaveData_PlayerData record;
  shop.OnSave(record);
  ASSERT_TRUE(record.ShopV2SaveData);
  ShopV2Manager second(Services());
  // The second manager gets no InitExperimentData call, so what it reports below can come from the
  // loaded record alone.
  second.OnLoad(record);
  EXPECT_TRUE(second.IsEnabled());
  EXPECT_EQ(second.ExperimentData()->TreasureTabBlacklist.Members(), (Names{"c"}));
  EXPECT_TRUE(second.ExperimentData()->VideoBoothDisabled);

  // The record for the save holds a copy of the experiment data.
  SaveData_ShopV2 copy = shop.GetSaveDataObject();
  // Writes through the copy's own experiment data. If the copy shared that object with the
  // manager, the shop would turn off here.
  copy.ExperimentData->Active = false;
  EXPECT_TRUE(shop.IsEnabled());

  // A member that does not read is reported and leaves the saved settings and no variant.
  testing_support::LogCapture log;
  // "yes" is refused although "True" was accepted above. One unreadable member rejects the whole
  // object: the well-formed variant name beside it is not applied either.
  shop.InitExperimentData(nlohmann::json{{"active", "yes"}, {"variant_name", "V2"}});
  EXPECT_EQ(log.Count("\"active\" is not a boolean"), 1);
  EXPECT_FALSE(shop.VariantData());
  EXPECT_TRUE(shop.IsEnabled());
}

TEST_F(ShopV2Test, WithoutARecordTheShopIsOffAndGivesNoSeasonalOffers) {
  // Built directly instead of through Start, and without OnLoad, so the manager holds no record.
  // Each query below has to answer false in that state.
  ShopV2Manager shop(Services());
  // The seasonal service says yes, so the false from AreSeasonalOffersEnabled comes from the
  // missing record and not from the service.
  seasonalEnabled = true;
  EXPECT_FALSE(shop.IsEnabled());
  EXPECT_FALSE(shop.AreSeasonalOffersEnabled());
  EXPECT_FALSE(shop.HasSeenItem("egg"));
}

// --- The lists and their filters

struct FilterCase {
  // Becomes the last part of the generated test name, so it has to be unique in the list and made
  // of letters and digits.
  const char* name;
  // True runs the case in the camp with the place tag "home", false in another level with the
  // place tag "level".
  bool camp;
  // Expected prefab names, not save ids, as VisibleNames returns prefab names.
  std::set<std::string> eggs;
  std::set<std::string> treasure;
};

class ShopV2FilterTest : public testing::TestWithParam<FilterCase>, protected shop_test::ShopV2Fixture {};

// Each row isolates one rule. "extra" is a tag of the variant alone, "elsewhere" belongs to no
// place, so just the whitelist can admit egg_white, and egg_black carries both place tags, so just
// the blacklist can hide it. chest_home also carries both tags but is on no list, so it shows in
// both places.
TEST_P(ShopV2FilterTest, TheCampAppliesTheVariantTagsAndTheExperimentListsAndOtherLevelsDoNot) {
  const FilterCase& c = GetParam();
  AddItem({.saveId = "egg_home", .prefab = "Egg_Home", .egg = true, .tags = {"home"}});
  AddItem({.saveId = "egg_level", .prefab = "Egg_Level", .egg = true, .tags = {"level"}});
  AddItem({.saveId = "egg_variant", .prefab = "Egg_Variant", .egg = true, .tags = {"extra"}});
  AddItem({.saveId = "egg_white", .prefab = "Egg_White", .egg = true, .tags = {"elsewhere"}});
  AddItem({.saveId = "egg_black", .prefab = "Egg_Black", .egg = true, .tags = {"home", "level"}});
  AddItem({.saveId = "chest_home", .prefab = "Chest_Home", .chest = true, .tags = {"home", "level"}});
  AddItem({.saveId = "chest_black", .prefab = "Chest_Black", .chest = true, .tags = {"home", "level"}});
  const ExcelTextDataObject variants = shop_test::Sheet({{"V2", "extra", "", ""}});
  ShopV2Manager& shop = Start(nullptr, &variants);
  // The settings are given before the first read of the tabs, because new settings by themselves
  // do not rebuild a list that has already been built.
  shop.InitExperimentData(nlohmann::json{{"active", true},
                                         {"variant_name", "V2"},
                                         {"egg_tab_whitelist", "egg_white"},
                                         {"egg_tab_blacklist", "egg_black"},
                                         {"treasure_tab_blacklist", "chest_black"}});
  if (c.camp) {
    Camp();
    place->shopTags = std::vector<std::string>{"home"};
  } else {
    AwayLevel();
    place->shopTags = std::vector<std::string>{"level"};
  }
  EXPECT_EQ(AsSet(VisibleNames(B::Egg)), c.eggs);
  EXPECT_EQ(AsSet(VisibleNames(B::Treasure)), c.treasure);
}

// In the camp, Egg_Home enters by its tag, Egg_Variant by the variant's tag and Egg_White by the
// whitelist, while the blacklist removes Egg_Black and Chest_Black. In the other level the place
// tag alone decides, so the blacklisted rows appear and the variant and whitelist rows do not.
INSTANTIATE_TEST_SUITE_P(
    Places, ShopV2FilterTest,
    testing::Values(FilterCase{"Camp", true, {"Egg_Home", "Egg_Variant", "Egg_White"}, {"Chest_Home"}},
                    FilterCase{"AwayLevel", false, {"Egg_Level", "Egg_Black"}, {"Chest_Home", "Chest_Black"}}),
    [](const testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST_F(ShopV2Test, TheCandidatesOfTheRunningSeasonalOffersLeaveTheCataloguesListsAsTheyWere) {
  // Both rows carry the running offer's tag "fall" and so share one list in the catalogue,
  // although just one of them is an egg.
  AddItem({.saveId = "egg_fall", .prefab = "Egg_Fall", .egg = true, .tags = {"fall", "Seasonal_Offer"}});
  AddItem({.saveId = "chest_fall", .prefab = "Chest_Fall", .chest = true, .tags = {"fall", "Seasonal_Offer"}});
  Camp();
  seasonalEnabled = true;
  runningOfferTag = "fall";
  const auto candidates =
      Component_NGUI_ShopMenu::GetCandidateShopItemDefinitions(Services(), ShopButtonID::EggShop, nullptr, nullptr);
  // Stops the test on a wrong size, since front() on an empty list is undefined.
  ASSERT_EQ(candidates.size(), 1u);
  EXPECT_EQ(candidates.front()->SaveID, "egg_fall") << "only the rows shown in the egg button";
  // The query for the egg button has to filter a list of its own. Had it removed the chest from
  // the catalogue's list, the size here would be 1 and later readers would miss the chest.
  EXPECT_EQ(ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag().Find("fall")->size(), 2u) << "the shared list is whole";
  // Outside the camp the seasonal rows are no candidates.
  AwayLevel();
  // The offer is still running and its tag has not changed; the place is the one difference from
  // the query above.
  EXPECT_TRUE(Component_NGUI_ShopMenu::GetCandidateShopItemDefinitions(Services(), ShopButtonID::EggShop, nullptr, nullptr)
                  .empty());
}

TEST_F(ShopV2Test, ABlacklistedBuildingStaysInTheCampListHiddenAndTheBuildTabFollowsThePlace) {
  // The two flags put a building in the camp list and in the level list, and the last number is
  // its order. Hut is for the camp alone, Mill for levels alone and Tower for both.
  AddBuilding("build_hut", "Hut", true, false, 2);
  AddBuilding("build_tower", "Tower", true, true, 1);
  AddBuilding("build_mill", "Mill", false, true, 3);
  ShopV2Manager& shop = Start();
  shop.InitExperimentData(nlohmann::json{{"active", true}, {"build_tab_blacklist", "build_hut"}});
  Camp();
  EXPECT_EQ(VisibleNames(B::Build), (Names{"Tower"}));
  // The lookup by prefab name still finds a blacklisted building. Blacklisting sets a flag that
  // hides the entry and does not remove it.
  ASSERT_TRUE(shop.GetBuildItemData("Hut"));
  EXPECT_TRUE(shop.GetBuildItemData("Hut")->IsBlacklisted);
  EXPECT_FALSE(shop.GetBuildItemData("Hut")->Visible());

  // Off the blacklist it is visible again after the next rebuild (stars mark the list dirty).
  shop.InitExperimentData(nlohmann::json{{"active", true}});
  // InitExperimentData replaces the settings but does not mark the list, so the entry for Hut
  // keeps the blacklisted state of the last rebuild.
  EXPECT_EQ(VisibleNames(B::Build), (Names{"Tower"})) << "not rebuilt before an event marks it";
  // Raising the event queues it and Pump delivers it. Both are needed before the next read
  // rebuilds the list.
  bus.RaiseEvent(SystemEventType::TotalStarsChanged);
  Pump();
  EXPECT_EQ(VisibleNames(B::Build), (Names{"Tower", "Hut"})) << "by their order";

  AwayLevel();
  // The same tab now reads the level list, without an event in between: Tower with order 1, then
  // Mill with order 3. Hut is no level building and drops out.
  EXPECT_EQ(VisibleNames(B::Build), (Names{"Tower", "Mill"})) << "the level list outside the camp";
  EXPECT_EQ(shop.GetBuildItemData("Mill")->PrefabName(), "Mill");
  EXPECT_EQ(shop.GetBuildItemData("Tower"), shop.GetBuildItemData("Tower")) << "one object in both lists";
  EXPECT_FALSE(shop.GetBuildItemData("Nothing"));
}

TEST_F(ShopV2Test, TheLevelTabShowsNothingAndTheBoutiqueOnlyWhileActive) {
  AddItem({.saveId = "boutique_hat", .prefab = "Hat", .tags = {"boutique_1"}});
  boutiqueTags = {"boutique_1"};
  ShopV2Manager& shop = Start();
  Camp();
  EXPECT_FALSE(shop.HasVisibleItems(B::Level));
  EXPECT_TRUE(VisibleNames(B::Level).empty());
  // The hat is in the catalogue and its tag is among the boutique's tags, so the inactive state is
  // all that hides it.
  EXPECT_FALSE(shop.HasVisibleItems(B::Boutique)) << "inactive, whatever the list holds";
  boutiqueActive = true;
  // Turning the boutique on takes effect at the next query; no event or Pump is needed.
  EXPECT_TRUE(shop.HasVisibleItems(B::Boutique));
  EXPECT_EQ(VisibleNames(B::Boutique), (Names{"Hat"}));
}

TEST_F(ShopV2Test, FourTimedSlotsListTheMysterySlotFirstAndAreItsAnchor) {
  for (int i = 0; i < 4; ++i) {
    auto row = std::make_shared<TimedShopMenu_ItemDefinition>();
    row->TimedShopId = "timed_" + std::to_string(i);
    row->PrefabName = "Timed_" + std::to_string(i);
    slots.push_back(row);
  }
  ShopV2Manager& shop = Start();
  EXPECT_TRUE(shop.HasVisibleItems(B::Vavu));
  // With four slots the last one, index 3, is the mystery slot. It moves to the front and the
  // other three keep their order behind it.
  EXPECT_EQ(VisibleNames(B::Vavu), (Names{"Timed_3", "Timed_0", "Timed_1", "Timed_2"}));
  // Starts as null so that the assertion below can tell whether GetAnchoredItem set it.
  BaseShopItemData* anchor = nullptr;
  shop.GetAnchoredItem(B::Vavu, anchor);
  ASSERT_TRUE(anchor);
  EXPECT_EQ(anchor->PrefabName(), "Timed_3");
  // The mystery slot is locked: not revealed, not ready, no badge.
  const auto* mystery = dynamic_cast<ShopV2_TimedItemData*>(anchor);
  ASSERT_TRUE(mystery);
  EXPECT_FALSE(mystery->HasRevealed);
  EXPECT_FALSE(mystery->ReadyToUnlock);
  EXPECT_FALSE(mystery->Unlocked);
  EXPECT_FALSE(mystery->ShouldBadge());
  EXPECT_EQ(mystery->SaleLimit(), 1) << "no save entry";
}

// --- Events only mark; reads and a loaded level rebuild

TEST_F(ShopV2Test, AnEventOnlyMarksTheListAndTheNextReadRebuildsIt) {
  stars = 0;
  AddItem({.saveId = "chest_star", .prefab = "Chest_Star", .chest = true, .stars = 5});
  ShopV2Manager& shop = Start();
  Camp();
  // This read builds the list while the player has 0 of the 5 stars needed. The item keeps that
  // locked state until the next rebuild, whatever the star count does meanwhile.
  EXPECT_TRUE(shop.HasVisibleItems(B::Treasure));
  EXPECT_EQ(shop.GetBadgeCountForTab(B::Treasure), 0) << "hard-locked, no badge";
  stars = 5;
  bus.RaiseEvent(SystemEventType::TotalStarsChanged);
  EXPECT_EQ(shop.GetBadgeCountForTab(B::Treasure), 0) << "the event is not yet processed";
  Pump();
  EXPECT_EQ(shop.GetBadgeCountForTab(B::Treasure), 0) << "the event marks only";
  // HasVisibleItems is the read that rebuilds a marked list. GetBadgeCountForTab just returns the
  // stored count, which is why the same check gave 0 before this line and gives 1 after it.
  EXPECT_TRUE(shop.HasVisibleItems(B::Treasure));
  EXPECT_EQ(shop.GetBadgeCountForTab(B::Treasure), 1) << "ready to unlock after the rebuild";

  // A loaded level rebuilds every list at once.
  stars = 0;
  bus.RaiseEvent(SystemEventType::TotalStarsChanged);
  // The stars event alone would leave the old count of 1 in place, as no list is read after the
  // Pump. The loaded level rebuilds at once, so the count is 0 straight away.
  bus.RaiseEvent(SystemEventType::LevelLoaded);
  Pump();
  EXPECT_EQ(shop.GetBadgeCountForTab(B::Treasure), 0);
}

// --- Ordering

TEST_F(ShopV2Test, TheDefaultOrderPutsHardLockedItemsLastByStarsAndTheV2VariantFallsBackToOrder) {
  stars = 0;
  AddItem({.saveId = "a", .prefab = "A", .chest = true, .order = 1});
  AddItem({.saveId = "b", .prefab = "B", .chest = true, .order = 5, .orderV2 = 0});
  AddItem({.saveId = "c", .prefab = "C", .chest = true, .order = 3, .orderV2 = 2});
  // The order of -5 would put this item first if locked items were sorted like the rest. Its 10
  // stars place it behind Near, which needs 6.
  AddItem({.saveId = "far", .prefab = "Far", .chest = true, .stars = 10, .order = -5});
  AddItem({.saveId = "near", .prefab = "Near", .chest = true, .stars = 6, .order = 9});
  const ExcelTextDataObject variants = shop_test::Sheet({{"V2", "", "OrderV2", "OrderV2"}});
  ShopV2Manager& shop = Start(nullptr, &variants);
  Camp();
  // Unlocked items go by Order, 1, 3 and 5 for A, C and B. The locked ones follow by the stars
  // they need, 6 before 10.
  EXPECT_EQ(VisibleNames(B::Treasure), (Names{"A", "C", "B", "Near", "Far"}));

  shop.InitExperimentData(nlohmann::json{{"active", true}, {"variant_name", "V2"}});
  // The new variant does not reorder a list already built, so an event has to mark the list before
  // the next read.
  bus.RaiseEvent(SystemEventType::ItemDiscovered);
  Pump();
  // The keys are now 0 for B, 1 for A, taken from its Order, and 2 for C. The locked items stay at
  // the end by stars.
  EXPECT_EQ(VisibleNames(B::Treasure), (Names{"B", "A", "C", "Near", "Far"})) << "A has no OrderV2: its Order 1";
}

TEST_F(ShopV2Test, SeasonalRowsComeFirstOnlyWhileSeasonalOffersAreOn) {
  AddItem({.saveId = "plain", .prefab = "Plain", .chest = true, .tags = {"home"}, .order = 1});
  AddItem({.saveId = "cheap", .prefab = "Cheap", .chest = true, .tags = {"home", "Seasonal_Offer", "fall"}, .order = 2, .cost = 5});
  AddItem({.saveId = "dear", .prefab = "Dear", .chest = true, .tags = {"home", "Seasonal_Offer", "fall"}, .order = 3, .cost = 50});
  ShopV2Manager& shop = Start();
  Camp();
  place->shopTags = std::vector<std::string>{"home"};
  runningOfferTag = "fall";
  shop.InitExperimentData(nlohmann::json{{"active", true}});
  // Seasonal offers off: seasonal rows are hidden and sort by their order like any other.
  EXPECT_EQ(VisibleNames(B::Treasure), (Names{"Plain"}));
  EXPECT_FALSE(shop.HasSeasonalOfferChestItems());

  seasonalEnabled = true;
  bus.RaiseEvent(SystemEventType::ItemDiscovered);
  Pump();
  // Dear has the later order, 3 against 2, but costs 50 against 5. Among seasonal rows the cost
  // decides before the order does.
  EXPECT_EQ(VisibleNames(B::Treasure), (Names{"Dear", "Cheap", "Plain"})) << "seasonal first, dearest first";
  EXPECT_TRUE(shop.HasSeasonalOfferChestItems());
  EXPECT_EQ(ShopV2Manager::GetSeasonalOfferDiscountPercent(
                shop.GetActiveSeasonalOffer(ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag().Find("fall")->front().get())),
            25);
}

TEST_F(ShopV2Test, OrderOverridesPullUnlockedItemsForwardAndExactPlacementsMoveThem) {
  stars = 0;
  for (int i = 0; i < 5; ++i)
    AddItem({.saveId = "i" + std::to_string(i), .prefab = "I" + std::to_string(i), .chest = true, .order = i});
  AddItem({.saveId = "locked", .prefab = "Locked", .chest = true, .stars = 9, .order = 10});
  QVShopOrderOverrideResponse response;
  response.priorityIndex = 1;
  // Overrides name items by prefab ("I3"), not by save id ("i3"). Locked is listed too, to show
  // that a hard-locked item is not pulled forward.
  response.orderIdList = std::vector<std::string>{"I3", "I2", "Locked"};
  // Placements run one after another on the overridden list I3, I2, I0, I1, I4, Locked. I3 is
  // already at 0, I4 at 99 is clamped to the end, giving I3, I2, I0, I1, Locked, I4, and I0 then
  // moves to position 1.
  response.exactPlacementList = std::vector<QVShopOrderOverrideExactPlacement>{{"I3", 0}, {"I4", 99}, {"I0", 1}};
  QVShopOrderOverrideManager::Add(response);
  Start();
  Camp();
  // I3, I2 to the front in the list's order; the hard-locked item stays; I3 at 0 stays; I4 past the
  // end goes last; I0 to position 1.
  EXPECT_EQ(VisibleNames(B::Treasure), (Names{"I3", "I0", "I2", "I1", "Locked", "I4"}));
}

TEST_F(ShopV2Test, GemPacksOrderSubscriptionFirstThenDearestThenTheLimitedOneLast) {
  AddPack("small", 4.99f);
  AddPack("limited", 19.99f, true);
  AddPack("big", 19.99f);
  AddPack("sub", 2.99f, false, 30);
  ShopV2Manager& shop = Start();
  std::vector<BaseShopItemData*> items;
  shop.GetVisibleItems(B::Gems, &items);
  Names ids;
  for (auto* item : items) ids.push_back(dynamic_cast<ShopV2_PremiumCurrencyItemData*>(item)->ItemDefinition->SaveID);
  // The subscription leads although it is the cheapest at 2.99. Being limited matters just between
  // equal prices: it puts "limited" behind "big" at 19.99, but still ahead of "small" at 4.99.
  EXPECT_EQ(ids, (Names{"sub", "big", "limited", "small"}));
  BaseShopItemData* anchor = nullptr;
  shop.GetAnchoredItem(B::Gems, anchor);
  EXPECT_EQ(dynamic_cast<ShopV2_PremiumCurrencyItemData*>(anchor)->ItemDefinition->SaveID, "sub");
  EXPECT_TRUE(shop.IsTagForIAPItem("gems"));
  EXPECT_FALSE(shop.IsTagForIAPItem(""));
}

TEST(ShopV2PriceEqualityTest, PricesWithinTheRelativeOrSmallestToleranceAreEqual) {
  struct Case {
    float a, b;
    bool equal;
  } const cases[] = {
      {4.99f, 4.99f, true},         {19.99f, 19.99f + 1e-6f, true}, {19.99f, 19.98f, false},
      {0.0f, 0.0f, true},          {0.0f, 1e-45f, true},            {1e6f, 1e6f + 0.5f, true},
      {1e6f, 1e6f + 2.0f, false},   {-4.99f, 4.99f, false},
  };
  for (const Case& c : cases) {
    // std::to_string prints six decimals, so the 1e-45 case appears as 0.000000 in a failure
    // message.
    SCOPED_TRACE(std::to_string(c.a) + " vs " + std::to_string(c.b));
    EXPECT_EQ(ShopV2Manager::ApproximatelyEqual(c.a, c.b), c.equal);
  }
}

struct TwoRowCase {
  const char* name;
  // The position in this list becomes the item's order, so the default sort passes the items to
  // the two-row step in this sequence.
  std::vector<std::pair<std::string, CurrencyID>> items;  // in order
  Names expected;
};

class ShopV2TwoRowTest : public testing::TestWithParam<TwoRowCase>, protected shop_test::ShopV2Fixture {};

// Coin items and the others form two queues, each in its sorted order, and are dealt in turn
// starting with a coin. When one queue runs out, the rest of the other follows unchanged.
TEST_P(ShopV2TwoRowTest, TheEggTabAlternatesCoinAndGemItemsCoinFirst) {
  std::int32_t order = 0;
  for (const auto& [prefab, currency] : GetParam().items)
    AddItem({.saveId = prefab, .prefab = prefab, .currency = currency, .egg = true, .order = order++});
  Start();
  Camp();
  EXPECT_EQ(VisibleNames(B::Egg), GetParam().expected);
}

// In MoreGems the coin item C1 is third by order but opens the list, and the gems follow in their
// own order. In NoCoins the Stone item stays behind G1, so Stone does not count as a coin;
// otherwise S1 would come first.
INSTANTIATE_TEST_SUITE_P(
    Rows, ShopV2TwoRowTest,
    testing::Values(
        TwoRowCase{"ThreeCoinsOneGem",
                   {{"C1", CurrencyID::Emblems}, {"G1", CurrencyID::Premium}, {"C2", CurrencyID::Emblems}, {"C3", CurrencyID::Emblems}},
                   {"C1", "G1", "C2", "C3"}},
        TwoRowCase{"NoCoins", {{"G1", CurrencyID::Premium}, {"S1", CurrencyID::Stone}}, {"G1", "S1"}},
        TwoRowCase{"MoreGems",
                   {{"G1", CurrencyID::Premium}, {"G2", CurrencyID::Premium}, {"C1", CurrencyID::Emblems}, {"G3", CurrencyID::Premium}},
                   {"C1", "G1", "G2", "G3"}}),
    [](const testing::TestParamInfo<TwoRowCase>& info) { return std::string(info.param.name); });

TEST_F(ShopV2Test, TheTwoRowOrderDropsAnEntryThatIsNoCatalogueItemWithAnError) {
  for (int i = 0; i < 4; ++i) {
    auto row = std::make_shared<TimedShopMenu_ItemDefinition>();
    row->PrefabName = "Timed_" + std::to_string(i);
    slots.push_back(row);
  }
  AddItem({.saveId = "c1", .prefab = "C1", .egg = true});
  ShopV2Manager& shop = Start();
  std::vector<BaseShopItemData*> items;
  // The timed tab supplies entries that are shop items but not catalogue items, which is the kind
  // the two-row order cannot place.
  shop.GetVisibleItems(B::Vavu, &items);
  // Capturing starts after the setup, so the count below covers messages from the sort alone.
  testing_support::LogCapture log;
  shop.ShopItemGemVsCoinsTwoRowSort(items);
  // Rejected entries are removed from the caller's list itself; all four slots go, and Timed_3 is
  // named as one of them.
  EXPECT_TRUE(items.empty());
  EXPECT_EQ(log.Count("shop item sort base item was not shopItem Timed_3"), 1);
}

// --- Badges and seen items

TEST_F(ShopV2Test, ABadgeCountRaisesItsEventOnlyWhenItChanges) {
  AddItem({.saveId = "c1", .prefab = "C1", .chest = true});
  AddItem({.saveId = "c2", .prefab = "C2", .chest = true});
  ShopV2Manager& shop = Start();
  Camp();
  (void)TakeBadgeEvents();
  // Starting the shop and entering the camp can already raise badge events and refreshes. Both are
  // cleared so that the numbers below belong to the next read.
  shopRefreshes = 0;
  EXPECT_TRUE(shop.HasVisibleItems(B::Treasure));
  EXPECT_EQ(shop.GetBadgeCountForTab(B::Treasure), 2) << "unlocked and unseen";
  EXPECT_EQ(TakeBadgeEvents(), (std::vector<B>{B::Treasure}));
  EXPECT_EQ(shopRefreshes, 1);
  // Counts again and gets 2 as before, so neither the badge event nor the shop refresh is
  // repeated.
  shop.RecalculateBadgeCountForTab(B::Treasure);
  EXPECT_TRUE(TakeBadgeEvents().empty()) << "the same count";
  EXPECT_EQ(shopRefreshes, 1);

  // The boutique's count drops to 0 once, when it is no longer active.
  AddItem({.saveId = "hat", .prefab = "Hat", .tags = {"boutique_1"}});
  boutiqueTags = {"boutique_1"};
  boutiqueActive = true;
  // The hat joined the catalogue after Start, so the items have to be loaded again before the
  // boutique can list it.
  shop.LoadShopItems();
  EXPECT_TRUE(shop.HasVisibleItems(B::Boutique));
  EXPECT_EQ(shop.GetBadgeCountForTab(B::Boutique), 1);
  // Two unseen chests and one unseen hat.
  EXPECT_EQ(shop.GetTotalBadgeCount(), 3);
  (void)TakeBadgeEvents();
  boutiqueActive = false;
  // Turning the boutique off does not touch the stored count. The recount takes it from 1 to 0 and
  // raises the event, and the second recount below finds 0 again and stays silent.
  shop.RecalculateBadgeCountForTab(B::Boutique);
  EXPECT_EQ(shop.GetBadgeCountForTab(B::Boutique), 0);
  EXPECT_EQ(TakeBadgeEvents(), (std::vector<B>{B::Boutique}));
  shop.RecalculateBadgeCountForTab(B::Boutique);
  EXPECT_TRUE(TakeBadgeEvents().empty());
}

TEST_F(ShopV2Test, MarkingATabSeenRecordsItsVisibleUnlockedItemsAndRecountsIt) {
  stars = 0;
  AddItem({.saveId = "open", .prefab = "Open", .chest = true});
  AddItem({.saveId = "locked", .prefab = "Locked", .chest = true, .stars = 4});
  AddBuilding("build_mill", "Mill", false, true);
  for (int i = 0; i < 4; ++i) {
    auto row = std::make_shared<TimedShopMenu_ItemDefinition>();
    row->TimedShopId = "timed_" + std::to_string(i);
    row->PrefabName = "Timed_" + std::to_string(i);
    slots.push_back(row);
  }
  ShopV2Manager& shop = Start();
  Camp();
  // Four slots give three badges, as the locked mystery slot has none.
  EXPECT_EQ(shop.GetBadgeCountForTab(B::Vavu), 3) << "the three unseen ordinary slots";
  EXPECT_TRUE(shop.HasVisibleItems(B::Treasure)) << "the tab view reads its items before it is selected";
  EXPECT_EQ(shop.GetBadgeCountForTab(B::Treasure), 1);
  // Marks just the items that are visible and unlocked. An item that is locked now keeps its
  // unseen state, so it can still earn a badge once it is unlocked.
  shop.MarkTabSeen(B::Treasure);
  EXPECT_TRUE(shop.HasSeenItem("open"));
  EXPECT_FALSE(shop.HasSeenItem("locked")) << "locked items stay unseen";
  EXPECT_EQ(shop.GetBadgeCountForTab(B::Treasure), 0);

  // The level build tab outside the camp.
  AwayLevel();
  // Mill is a level building and not a camp building, so the place has to change before this call
  // can record it.
  shop.MarkTabSeen(B::Level);
  EXPECT_TRUE(shop.HasSeenItem("build_mill"));
  EXPECT_EQ(shop.GetBadgeCountForTab(B::Level), 0);

  // The timed shop's shared preference: no ordinary slot badges any more.
  shop.MarkTabSeen(B::Vavu);
  // Timed slots are not recorded by id like the others. One preference flag stands for all of
  // them, so a single mark clears all three badges.
  EXPECT_TRUE(preferences.bools[ShopV2_TimedItemData::k_seenPreference]);
  EXPECT_EQ(shop.GetBadgeCountForTab(B::Vavu), 0);

  // Seen ids are saved with the player.
  SaveData_PlayerData record;
  shop.OnSave(record);
  ShopV2Manager second(Services());
  second.OnLoad(record);
  // The second manager has marked nothing itself, so these ids can come from the saved record
  // alone.
  EXPECT_TRUE(second.HasSeenItem("open"));
  EXPECT_TRUE(second.HasSeenItem("build_mill"));
}

// --- Baskets

TEST_F(ShopV2Test, PurchasesGoIntoOneBasketPerLevelSavedAtOnceAndOneWithoutALevelIsRefused) {
  ShopV2Manager& shop = Start();
  auto egg = std::make_shared<MatchObjectDefinition>();
  egg->PrefabName = "Egg";
  auto hut = std::make_shared<MatchObjectDefinition>();
  hut->PrefabName = "Hut";
  int basketEvents = 0;
  // The listener binds to a member function of an object, so the counter sits in a small local
  // type that points at basketEvents.
  struct Sink {
    int* count;
    void On(SystemEventManager<SystemEventType>::SystemEvent event) {
      // Counts an event just when its payload really is a BasketUpdateInfo, so the total below
      // checks the type of the data as well as the number of events.
      if (event.Data.As<BasketUpdateInfo>()) ++*count;
    }
  } sink{&basketEvents};
  bus.Subscribe(SystemEventType::ShopV2BasketUpdated,
                SystemEventManager<SystemEventType>::SystemEventListener::Bind<&Sink::On>(&sink));

  EXPECT_TRUE(shop.AddPurchasedItemToBasket("Level_Home", egg, false));
  EXPECT_TRUE(shop.AddPurchasedItemToBasket("Level_Home", hut, true));
  EXPECT_TRUE(shop.AddPurchasedItemToBasket("Level_Grasslands_1", egg, false));
  EXPECT_EQ(playerSaves, 3) << "each purchase saved at once";
  Pump();
  EXPECT_EQ(basketEvents, 3);
  // Three purchases make two baskets, because the second one for Level_Home joins the basket that
  // the first one created.
  ASSERT_EQ(shop.SaveData()->Baskets.size(), 2u);
  const auto home = shop.SaveData()->GetBasketForLevel("Level_Home", false);
  ASSERT_TRUE(home);
  ASSERT_EQ(home->Items->size(), 2u);
  // Items stay in the order of purchase, so Hut is at index 1 behind Egg.
  EXPECT_EQ((*home->Items)[1]->ItemId, "Hut");
  EXPECT_TRUE((*home->Items)[1]->IsConstruction);

  testing_support::LogCapture log;
  // An empty level name is refused before anything changes: one error is logged, no basket is
  // added and the save count stays at 3.
  EXPECT_FALSE(shop.AddPurchasedItemToBasket("", egg, false));
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(shop.SaveData()->Baskets.size(), 2u);
  EXPECT_EQ(playerSaves, 3);

  // A flush without the level's board keeps the basket for a later one.
  shop.FlushPurchasedItemBasket("Level_Home");
  EXPECT_EQ(home->Items->size(), 2u);
}

TEST_F(ShopV2Test, OpeningTheShopNamesTheContextOfThePlace) {
  ShopV2Manager& shop = Start();
  std::vector<ShopV2_Context> opened;
  int closes = 0;
  // Works on a copy of the fixture's services with the two dialog callbacks replaced, so that
  // opening and closing are recorded here.
  ShopV2Services services = Services();
  services.showShopDialog = [&opened](ShopV2_Context context, ShopV2_Tab_Behavior, bool, std::optional<std::string>,
                                      std::function<void()>) { opened.push_back(context); };
  services.closeShopDialog = [&closes] { ++closes; };
  shop.SetServices(std::move(services));
  shop.OpenShopV2(B::NUM_BEHAVIORS, false, std::nullopt, nullptr);
  Camp();
  shop.OpenShopV2(B::Egg, false, std::nullopt, nullptr);
  AwayLevel();
  shop.OpenShopV2(B::Egg, false, std::nullopt, nullptr);
  // The place is still the level outside the camp. The event flag takes precedence, so the context
  // turns from Level to Event.
  place->isEventLevel = true;
  shop.OpenShopV2(B::Egg, false, std::nullopt, nullptr);
  EXPECT_EQ(opened, (std::vector<ShopV2_Context>{ShopV2_Context::WorldMap, ShopV2_Context::Camp, ShopV2_Context::Level,
                                                 ShopV2_Context::Event}));
  // Each of the four opens closes first, including the first one, when no shop had been opened
  // yet.
  EXPECT_EQ(closes, 4) << "an open or waiting shop is replaced";
}

// --- Offer items

TEST(OfferItemTest, AnOffersArrayReadsWithMemberNamesInAnyCase) {
  // The names "itemid" and "TYPE" differ from ItemId and Type in case alone and still match. The
  // second entry has no amount, which then reads as 0.
  const auto items = OfferItem::ListFromJson(R"([{"itemid":"Egg","TYPE":2,"Amount":3},{"ItemId":"Gems"}])");
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 2u);
  EXPECT_EQ((*items)[0].ItemId, "Egg");
  EXPECT_EQ((*items)[0].Type, 2);
  EXPECT_EQ((*items)[0].Amount, 3);
  EXPECT_EQ((*items)[1].Amount, 0);
  std::string problem;
  // A single object is refused even though it would be a valid entry, because the text has to be
  // an array.
  EXPECT_FALSE(OfferItem::ListFromJson(R"({"ItemId":"Egg"})", &problem));
  // One member of the wrong kind, text where Type needs a number, fails the whole list instead of
  // skipping the entry.
  EXPECT_FALSE(OfferItem::ListFromJson(R"([{"Type":"two"}])", &problem));
  EXPECT_FALSE(problem.empty());
}

}  // namespace
}  // namespace ashvale
