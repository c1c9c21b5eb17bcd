// The gem-pack catalogue: the kinds by product id, the store-tag filter with its fallback to the
// "default" packs, the sheet's columns and the premium-land lookups.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ShopTestSupport.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using Tags = std::optional<std::vector<std::string>>;

// --- Kinds

struct KindCase {
  const char* id;
  // One flag for each kind check, in the order of the table's columns. At most one is set in a
  // row, so the table also shows that the kinds do not overlap for these ids.
  bool land, land2, land3, starter, alarm, event, bundle, crm, crmLand, royal;
};

class GemPackKindTest : public testing::TestWithParam<KindCase> {};

// Small differences in an id decide the kind. "premium_land" is land one, while "premium_land_2"
// is none of the three lands and "premium_land_2b" is land two. Case counts, so "Starter_Pack" is
// not the starter pack. Other kinds go by their beginning, as "royal_pass_s3" shows.
// "crm_offer_premium_land" is a CRM offer and not a CRM land offer, and "crm_premium_land_offer1"
// is the reverse.
TEST_P(GemPackKindTest, FollowsFromTheProductIdByExactIdOrPrefix) {
  const KindCase& c = GetParam();
  // Nothing but the id is set, so no other field can have a part in the result.
  PremiumCurrencyPackDefinition pack;
  pack.UnityID = c.id;
  EXPECT_EQ(pack.IsPremiumLand(), c.land);
  EXPECT_EQ(pack.IsPremiumLand2(), c.land2);
  EXPECT_EQ(pack.IsPremiumLand3(), c.land3);
  EXPECT_EQ(pack.IsStarterPack(), c.starter);
  EXPECT_EQ(pack.IsAlarmBonus(), c.alarm);
  EXPECT_EQ(pack.IsEventOffer(), c.event);
  EXPECT_EQ(pack.IsTimedBundle(), c.bundle);
  EXPECT_EQ(pack.IsCRMOffer(), c.crm);
  EXPECT_EQ(pack.IsCRMPremiumLandOffer(), c.crmLand);
  EXPECT_EQ(pack.IsRoyalPass(), c.royal);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Ids, GemPackKindTest,
    testing::Values(
        //       id                         land   land2  land3  start  alarm  event  bundle crm    crmL   royal
        KindCase{"premium_land",            true,  false, false, false, false, false, false, false, false, false},
        KindCase{"premium_land_2",          false, false, false, false, false, false, false, false, false, false},
        KindCase{"premium_land_2b",         false, true,  false, false, false, false, false, false, false, false},
        KindCase{"premium_land_2a_sale",    false, false, false, false, false, false, false, false, false, false},
        KindCase{"premium_land_3",          false, false, true,  false, false, false, false, false, false, false},
        KindCase{"Starter_Pack",            false, false, false, false, false, false, false, false, false, false},
        KindCase{"starter_pack",            false, false, false, true,  false, false, false, false, false, false},
        KindCase{"alarm_bonus_1",           false, false, false, false, true,  false, false, false, false, false},
        KindCase{"event_offer_spring",      false, false, false, false, false, true,  false, false, false, false},
        KindCase{"timedbundlechest_gold",   false, false, false, false, false, false, true,  false, false, false},
        KindCase{"crm_offer_premium_land",  false, false, false, false, false, false, false, true,  false, false},
        KindCase{"crm_premium_land_offer1", false, false, false, false, false, false, false, false, true,  false},
        KindCase{"royal_pass_s3",           false, false, false, false, false, false, false, false, false, true}));
// clang-format on

TEST(GemPackKindTest, ASubscriptionNeedsItsDaysAndAValueStampItsText) {
  PremiumCurrencyPackDefinition pack;
  // The product type alone is not enough; the days make the subscription. The sheet test below has
  // the opposite case, a one time product with 7 days that does count as one.
  pack.ProductType = StoreProductType::Subscription;
  EXPECT_FALSE(pack.IsSubscription());
  pack.SubscriptionDays = 30;
  EXPECT_TRUE(pack.IsSubscription());
  EXPECT_FALSE(pack.HasValueStamp());
  pack.ValueStampText = "x2";
  EXPECT_TRUE(pack.HasValueStamp());
}

// --- Store tags

struct TagCase {
  const char* name;
  std::optional<std::string> active;  // the A/B test's "iap_tags" text
  // No list and an empty list are separate values here, and both must pass the filter.
  Tags tags;
  bool valid;
};

class StoreTagTest : public testing::TestWithParam<TagCase> {
 protected:
  // The tag source is shared by the whole process, so it must not stay behind for the next test.
  // Setting a source also has to drop the tags already read, or a case would see those of the case
  // before it.
  void TearDown() override { QVIAPStoreHelper::SetTagSource(nullptr); }
};

TEST_P(StoreTagTest, APackIsValidByTheActiveTagsOrDefaultWithoutThem) {
  const TagCase& c = GetParam();
  // The lambda takes its own copy of the text, so it does not depend on the parameter.
  QVIAPStoreHelper::SetTagSource([active = c.active] { return active; });
  EXPECT_EQ(QVIAPStoreHelper::IsValidTag(c.tags), c.valid);
}

// One matching tag is enough, and "default" matches only while there are no active tags at all.
// The active text is split at each comma and nothing is trimmed: "a," gives "a" and an empty tag,
// and "a, b" gives "a" and " b", which is not the same as "b".
INSTANTIATE_TEST_SUITE_P(Tags, StoreTagTest,
                         testing::Values(TagCase{"NoListIsValid", "a,b", std::nullopt, true},
                                         TagCase{"AnEmptyListIsValid", "a,b", Tags{{}}, true},
                                         TagCase{"AnActiveTag", "a,b", Tags{{"b"}}, true},
                                         TagCase{"AnInactiveTag", "a,b", Tags{{"c"}}, false},
                                         TagCase{"DefaultAloneWhileTagsAreActive", "a,b", Tags{{"default"}}, false},
                                         TagCase{"DefaultWithAnActiveTag", "a,b", Tags{{"default", "a"}}, true},
                                         TagCase{"DefaultWithoutActiveTags", std::nullopt, Tags{{"default"}}, true},
                                         TagCase{"AnyOtherTagWithoutActiveTags", std::nullopt, Tags{{"a"}}, false},
                                         TagCase{"ATrailingCommaMakesAnEmptyTag", "a,", Tags{{""}}, true},
                                         TagCase{"TagsAreNotTrimmed", "a, b", Tags{{"b"}}, false}),
                         [](const testing::TestParamInfo<TagCase>& info) { return std::string(info.param.name); });

TEST(StoreTagTest, TheTagsAreReadOnceAndKept) {
  std::string value = "a";
  // The source refers to the local variable, so the change to "b" below would be seen if the tags
  // were read again.
  QVIAPStoreHelper::SetTagSource([&value] { return std::optional(value); });
  EXPECT_EQ(QVIAPStoreHelper::GetIapTags(), (std::vector<std::string>{"a"}));
  value = "b";
  EXPECT_EQ(QVIAPStoreHelper::GetIapTags(), (std::vector<std::string>{"a"}));
  // Must happen before the test ends, because the source still refers to a local variable. There
  // is no fixture here to do it.
  QVIAPStoreHelper::SetTagSource(nullptr);
}

// --- The sheet

// Columns: Save_ID, Unity_ID, Tag, Type, GooglePlayID, AppleID, Amount, Subscription_Days, Limit,
// Sizzle, Icon, Particle, Cost, Analytics, Currency_Pack, Item1, Count1, Item2, Count2, Item3, Count3,
// Value sticker.
std::vector<std::string> Row(const std::string& id, const std::string& tags) {
  // A valid row of 22 cells, with 10 gems, a cost of 1.99 and no bundle items. The tests overwrite
  // cells by index counted from 0 in the column order above: 2 is the tag, 5 the Apple id, 6 the
  // amount, 7 the days and 15 the first item.
  return {id, id, tags, "", "g." + id, id, "10", "", "", "", "", "", "1.99", id, "x", "", "", "", "", "", "", ""};
}

class GemPackCatalogTest : public testing::Test {
 protected:
  shop_test::OwnShops shops;

  // Keeps the order of the list, so the tests check the order of the packs together with the
  // choice.
  static std::vector<std::string> Ids() {
    std::vector<std::string> ids;
    for (const auto& pack : PremiumCurrencyPackDefinition::Definitions()) ids.push_back(pack->UnityID);
    return ids;
  }
};

struct FilterCase {
  const char* name;
  std::optional<std::string> active;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> expected;
  // Expected both as the flag in the load result and as exactly one error line in the log.
  bool fellBack;
};

class GemPackFilterTest : public GemPackCatalogTest, public testing::WithParamInterface<FilterCase> {};

TEST_P(GemPackFilterTest, KeepsThePacksOfTheActiveTagsOrFallsBackToTheDefaultOnesWithAReport) {
  const FilterCase& c = GetParam();
  // Must come before the load, since the filter runs while the rows are read in.
  QVIAPStoreHelper::SetTagSource([active = c.active] { return active; });
  testing_support::LogCapture log;
  const auto result = PremiumCurrencyPackDefinition::LoadDefinitions(shop_test::Sheet(c.rows));
  EXPECT_EQ(Ids(), c.expected);
  EXPECT_EQ(result.fellBackToDefaults, c.fellBack);
  EXPECT_EQ(log.Errors().size(), c.fellBack ? 1u : 0u) << "the fallback is reported";
  // The list and the id map have to agree: a lookup returns the very same object, not an equal
  // one.
  for (const auto& pack : PremiumCurrencyPackDefinition::Definitions())
    EXPECT_EQ(PremiumCurrencyPackDefinition::GetDefinitionById(pack->UnityID), pack);
}

// With "a,b" active the packs tagged "c" and "default" drop out, and without active tags "default"
// stays and "b" goes. A pack without tags and one tagged "flybyshops" are kept in both cases. In
// the last case no row fits "a" or "b", so the two default packs are taken instead. The second
// also carries "c", which does not keep it out.
INSTANTIATE_TEST_SUITE_P(Filter, GemPackFilterTest,
                         testing::Values(FilterCase{"ActiveTagsAB",
                                                    "a,b",
                                                    {Row("b", "b"), Row("c", "c"), Row("dflt", "default"),
                                                     Row("fly", "flybyshops"), Row("bare", "")},
                                                    {"b", "fly", "bare"},
                                                    false},
                                         FilterCase{"NoActiveTags",
                                                    std::nullopt,
                                                    {Row("b", "b"), Row("c", "c"), Row("dflt", "default"),
                                                     Row("fly", "flybyshops"), Row("bare", "")},
                                                    {"dflt", "fly", "bare"},
                                                    false},
                                         FilterCase{
                                             "OnlyDefaultPacksUnderActiveTags",
                                             "a,b",
                                             {Row("dflt1", "default"), Row("c", "c"), Row("dflt2", "default, c")},
                                             {"dflt1", "dflt2"},
                                             true}),
                         [](const testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST_F(GemPackCatalogTest, RowsAreReadByColumnAndTheFirstOfAnIdStays) {
  auto pack = Row("pack", "");
  pack[3] = "Subscription";
  pack[8] = "x";
  // The three item slots cover three cases: an id with an empty count, a count of 4 without an id,
  // and a complete pair. The middle one is dropped, so the chest from the third slot ends up at
  // index 1.
  pack[15] = "Egg";
  pack[16] = "";
  pack[17] = "";
  pack[18] = "4";
  pack[19] = "Chest";
  pack[20] = "3";
  // Repeats the id with 99 gems. The first row must win, so the amount stays 10 and the id is
  // listed once.
  auto again = Row("pack", "");
  again[6] = "99";
  auto once = Row("once", "");
  once[3] = "One Time";
  // Days on a one time product, to show that the type and the days are read independently.
  once[7] = "7";
  (void)PremiumCurrencyPackDefinition::LoadDefinitions(shop_test::Sheet({pack, again, once}));
  EXPECT_EQ(Ids(), (std::vector<std::string>{"pack", "once"}));
  const auto first = PremiumCurrencyPackDefinition::GetDefinitionById("pack");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->NumberOfGems, 10) << "the first row of the id";
  EXPECT_EQ(first->ProductType, StoreProductType::Subscription);
  EXPECT_FALSE(first->IsSubscription()) << "no days given";
  EXPECT_TRUE(first->LimitToOne);
  EXPECT_TRUE(first->IsCurrencyPack);
  EXPECT_FLOAT_EQ(first->Cost, 1.99f);
  ASSERT_EQ(first->BundleItems.size(), 2u) << "an item without its id is skipped";
  EXPECT_EQ(first->BundleItems[0].BundleItemID, "Egg");
  EXPECT_EQ(first->BundleItems[0].Amount, 1) << "an empty count counts 1";
  EXPECT_EQ(first->BundleItems[1].BundleItemID, "Chest");
  EXPECT_EQ(first->BundleItems[1].Amount, 3);
  // No store has priced the pack yet, so the placeholder stands here and not the cost from the
  // sheet.
  EXPECT_EQ(first->LocalizedCost, "???");
  // An empty cell gives a list without entries rather than no list.
  ASSERT_TRUE(first->Tags);
  EXPECT_TRUE(first->Tags->empty());
  const auto oneTime = PremiumCurrencyPackDefinition::GetDefinitionById("once");
  EXPECT_EQ(oneTime->ProductType, StoreProductType::NonConsumable);
  EXPECT_TRUE(oneTime->IsSubscription());
  // An unknown or empty id is answered with an empty pointer, which callers have to check.
  EXPECT_FALSE(PremiumCurrencyPackDefinition::GetDefinitionById("missing"));
  EXPECT_FALSE(PremiumCurrencyPackDefinition::GetBundlePackDefinition(""));
}

TEST_F(GemPackCatalogTest, ARowWithoutAnAppleIdIsSkipped) {
  auto row = Row("skipped", "");
  // The row still has a Google Play id, so the missing Apple id alone is what leaves it out.
  row[5] = "";
  (void)PremiumCurrencyPackDefinition::LoadDefinitions(shop_test::Sheet({row, Row("kept", "")}));
  EXPECT_EQ(Ids(), (std::vector<std::string>{"kept"}));
}

TEST_F(GemPackCatalogTest, TheSecondPremiumLandFollowsTheLandTwoState) {
  (void)PremiumCurrencyPackDefinition::LoadDefinitions(
      shop_test::Sheet({Row("premium_land_2a", ""), Row("premium_land_2b", ""), Row("premium_land_2c", "")}));
  // States 1, 2 and 3 stand for the variants a, b and c. State 0 names none of them and gets b.
  for (const auto& [state, id] : {std::pair{1, "premium_land_2a"}, std::pair{2, "premium_land_2b"},
                                  std::pair{3, "premium_land_2c"}, std::pair{0, "premium_land_2b"}}) {
    // Made anew in each round, so the state of one round does not carry over to the next.
    shop_test::OwnShopHooks hooks;
    // The copy gives the lambda a variable of its own, as a name from a structured binding cannot
    // be captured directly before C++20.
    hooks->premiumLand2State = [state = state] { return state; };
    const auto pack = PremiumCurrencyPackDefinition::GetPremiumLand2Definition();
    ASSERT_TRUE(pack) << state;
    EXPECT_EQ(pack->UnityID, id) << state;
  }
}

TEST(PremiumLandPopupTest, NamesItsLandAndWhetherItsGoalIsMet) {
  // No catalogue is loaded here: the definition just keeps the id and the flag it is given.
  const PremiumLandPopupDefinition popup(true, "premium_land_2");
  EXPECT_EQ(popup.PrefabName, "ModalPremiumLand");
  EXPECT_EQ(popup.Id, "premium_land_2");
  EXPECT_TRUE(popup.IsComplete);
}

}  // namespace
}  // namespace ashvale
