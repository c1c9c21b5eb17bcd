// The items offer and the IAP offer driven frame by frame through the manager: what the generators
// choose, the purchases and their counters, the bubble across a restart, the store's pack choice and
// the rule that the two offers are never on the board together.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FlyByShopsTestSupport.h"
#include "board/data/DiscoveryChain.h"
#include "features/flybyshops/Component_BaseFlyByShopOrb.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"

namespace ashvale::flybyshops_test {
namespace {

// id, level start, dragon power, cooldown, flagged, duration, max free cost, free cooldown
const std::vector<Row> kOrbConfigs = {
    {"Camp", "5", "0", "60", "3", "300", "10", "2"},
    {"Items", "5", "0", "100", "2", "600", "10", "1"},
    {"Iap", "5", "0", "100", "2", "600", "0", "0"},
};

using Pack = std::shared_ptr<PremiumCurrencyPackDefinition>;

// Passing false for arrived gives a pack the store has not yet described, which the pack choice
// must leave out. A subscriptionDays above 0 makes it a subscription.
Pack MakePack(const std::string& id, std::vector<std::string> tags, bool arrived = true, int subscriptionDays = 0) {
  auto pack = std::make_shared<PremiumCurrencyPackDefinition>();
  pack->SaveID = id;
  pack->UnityID = id;
  pack->Tags = std::move(tags);
  pack->updatedWithRemote = arrived;
  pack->SubscriptionDays = subscriptionDays;
  pack->Cost = 4.99f;
  return pack;
}

// Gives the items and IAP offers their own configuration rows and fills f with a small catalogue
// of items. Everything is set in the constructor, so a test may still change f before it starts a
// manager.
struct OrbOffers : ::testing::Test {
  OrbOffers() {
    f.sheets["_Data_FlyByShops_Configs"] = SheetOf("_Data_FlyByShops_Configs", 8, kOrbConfigs);
    f.sheets["_Data_FlyByShops_Features"] = SheetOf("_Data_FlyByShops_Features", 2, {{"ItemsOffer", "Items"}, {"IAPOffer", "Iap"}});
    f.kv[7] = nlohmann::json{{"magic_enable", true}};
    f.kv[8] = nlohmann::json{{"enable", true}, {"iap_package_tags", "flybyshops"}};
    // Three chains of two (costs 5 and 20) and one of one; only chain C's second member is undiscovered.
    for (const char* chain : {"A", "B", "C", "D"}) {
      auto owner = std::make_shared<DiscoveryChain>(chain);
      chains.push_back(owner);
      for (int position = 1; position <= (std::string(chain) == "D" ? 1 : 2); ++position) {
        auto d = Definition(std::string(chain) + std::to_string(position), 0, 0);
        d->FlyBy_ItemOffer_Weight = 10;
        // The Items row lets a free item cost at most 10, so only the first member of a chain, at
        // 5, can be the free one. The second, at 20, can only be sold.
        d->m_flyBy_ItemOffer_GemCost = position == 1 ? 5 : 20;
        d->m_locKey_Chain = chain;
        d->ChainPosition = position;
        // The definition keeps a plain pointer to its chain; the chains vector holds the chain
        // itself for as long as the fixture lives.
        d->ChainObj = owner.get();
        d->m_discoveryState = std::string(chain) == "C" && position == 2 ? DiscoveryItemStateID::Undiscovered
                                                                          : DiscoveryItemStateID::Discovered;
        owner->Chain[static_cast<std::size_t>(position - 1)] = d;
        // Overwritten at each position, so it ends as 2 for A, B and C and as 1 for D.
        owner->ChainSize = position;
        f.defs.push_back(d);
      }
    }
  }

  // Eight steps are enough for the items offer to become active. The helper does not check this,
  // so callers assert the state themselves.
  std::unique_ptr<FlyByShopsManager> StartAndActivateItems() {
    auto manager = f.Start();
    f.Run(*manager, 8);
    return manager;
  }

  // The constructor stores the chain's id in this key, so it can stand for the chain when
  // comparing.
  static std::string ChainOf(const FlyByShopItemsOffer_Item& item) { return item.OfferItem->m_locKey_Chain; }

  Fixture f;
  std::vector<std::shared_ptr<DiscoveryChain>> chains;
};

TEST_F(OrbOffers, TheItemsOfferHoldsOneFreeAndTwoPaidItemsFromDistinctChainsAllFlaggedAtActivation) {
  auto manager = StartAndActivateItems();
  FlyByShopItemsOffer& offer = *manager->ItemsOffer();
  ASSERT_EQ(offer.ViewState, FlyByShopOfferState::Active);
  ASSERT_EQ(offer.Offers.size(), 3u);
  EXPECT_TRUE(offer.Offers[0].IsFree);
  EXPECT_LE(offer.Price(0), 10) << "a free item costs at most MaxGemCostFreeItem";
  EXPECT_FALSE(offer.Offers[1].IsFree);
  EXPECT_FALSE(offer.Offers[2].IsFree);
  std::set<std::string> chainsOffered;
  for (const auto& item : offer.Offers) {
    chainsOffered.insert(ChainOf(item));
    EXPECT_NE(item.OfferItem->PrefabName, "C2") << "an undiscovered item is never offered";
    // Being offered is enough to be flagged: none of the three has been bought at this point.
    EXPECT_EQ(offer.SaveData()->FlaggedItems.Dictionary.ContainsKey(item.OfferItem->PrefabName), true);
  }
  // Three different chains among three items means that no chain appears twice.
  EXPECT_EQ(chainsOffered.size(), 3u);
  EXPECT_EQ(offer.SaveData()->ActiveFreeOfferPrefab, offer.Offers[0].OfferItem->PrefabName);
  EXPECT_EQ(f.orbs, std::vector<std::string>{"FlyBy_ItemsOffer"});
  EXPECT_EQ(f.Steps().back(), "visible");
  // The content field is JSON text holding an object, hence the opening brace.
  EXPECT_EQ(f.funnel.back().at("content").front(), '{');
  EXPECT_NE(f.logs.back().find("FlyByShops: the items offer is active: "), std::string::npos);
}

TEST_F(OrbOffers, TheRememberedFreeItemIsOfferedAgainUntilTakenAndFewerChainsGiveFewerItems) {
  // Leaves chains A and B with two items each. Four items could fill three slots, but an offer
  // takes at most one per chain.
  f.defs.erase(std::remove_if(f.defs.begin(), f.defs.end(),
                              [](const auto& d) { return d->m_locKey_Chain == "C" || d->m_locKey_Chain == "D"; }),
               f.defs.end());
  auto manager = StartAndActivateItems();
  FlyByShopItemsOffer& offer = *manager->ItemsOffer();
  ASSERT_EQ(offer.Offers.size(), 2u) << "two chains: one free and one paid item";
  const std::string free = offer.Offers[0].OfferItem->PrefabName;
  // The orb leaving the screen ends the offer as expired and starts the cooldown, with the free
  // item not taken.
  offer.OnVisualOffScreen();
  EXPECT_EQ(f.Steps().back(), "expire");
  EXPECT_EQ(offer.ViewState, FlyByShopOfferState::Cooldown);
  // The flags of the first offer would exclude its items: clear them to see the free item kept.
  offer.SaveData()->FlaggedItems.Dictionary.Clear();
  // Just past the cooldown of 100 in the Items row.
  f.Run(*manager, 101);
  ASSERT_EQ(offer.ViewState, FlyByShopOfferState::Active);
  ASSERT_FALSE(offer.Offers.empty());
  EXPECT_TRUE(offer.Offers[0].IsFree);
  // The free item is remembered across offers until the player takes it, so letting an offer
  // expire does not draw a new one.
  EXPECT_EQ(offer.Offers[0].OfferItem->PrefabName, free);
}

TEST_F(OrbOffers, PurchasesChargeGemsCountOncePerOfferAndTheLastOneEndsTheOfferWithoutExpire) {
  auto manager = StartAndActivateItems();
  FlyByShopItemsOffer& offer = *manager->ItemsOffer();
  ASSERT_EQ(offer.Offers.size(), 3u);
  const std::int32_t price1 = offer.Price(1), price2 = offer.Price(2);
  // The generator may pick items at 5 or 20, so the wallet is set from the actual prices. With 5
  // and 20 it holds 24, and after the first purchase 19 are left, one short of the last price.
  f.wallet = price1 + price2 - 1;

  ASSERT_TRUE(offer.Purchase(0));
  EXPECT_EQ(f.wallet, price1 + price2 - 1) << "the free item charges nothing";
  EXPECT_EQ(f.funnel.back().at("price"), "free");
  EXPECT_TRUE(offer.SaveData()->HasUsedFirstFree);
  // The counter is for paid purchases, and a free one leaves it at 0.
  EXPECT_EQ(offer.SaveData()->PurchasesSinceLastFree, 0);
  EXPECT_FALSE(offer.Purchase(0)) << "a second press on a bought item is ignored";

  ASSERT_TRUE(offer.Purchase(1));
  EXPECT_EQ(f.funnel.back().at("price"), std::to_string(price1));
  EXPECT_EQ(offer.SaveData()->PurchasesSinceLastFree, 1);
  // One gem short of the third: nothing is bought, the not-enough-gems flow opens.
  const std::size_t saves = static_cast<std::size_t>(f.saves);
  // A refused purchase changes nothing: the bubble keeps its two items and no save is requested.
  EXPECT_FALSE(offer.Purchase(2));
  EXPECT_EQ(f.notEnoughGems, 1);
  EXPECT_EQ(offer.SaveData()->PurchaseBubble->Items().size(), 2u);
  EXPECT_EQ(static_cast<std::size_t>(f.saves), saves);

  f.wallet += 1;
  // The same slot can be bought after the refusal, so a failed attempt does not mark it as taken.
  ASSERT_TRUE(offer.Purchase(2));
  EXPECT_EQ(f.wallet, 0);
  EXPECT_EQ(offer.SaveData()->PurchasesSinceLastFree, 1) << "two paid items of one offer count once";
  EXPECT_EQ(offer.ViewState, FlyByShopOfferState::Cooldown);
  EXPECT_TRUE(f.liveOrbs.empty()) << "the orb is removed";
  // Each successful purchase raises one event with its slot number, and the end of the offer adds
  // one without a payload, written as -1. Neither the repeated press nor the refused purchase
  // raises one.
  const std::vector<std::pair<std::int32_t, std::int32_t>> events{{36, 0}, {36, 1}, {36, 2}, {38, -1}};
  EXPECT_EQ(f.events, events);
  const auto steps = f.Steps();
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "expire"), 0);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "success"), 3);

  // Paying out drops everything in the bubble and empties it, so the same items cannot be paid out
  // twice.
  offer.BubbleRewards();
  EXPECT_EQ(f.dropped.size(), 3u);
  EXPECT_TRUE(offer.SaveData()->PurchaseBubble->Items().empty());
}

TEST_F(OrbOffers, AfterARestartTheUnboughtItemsAreGoneAndTheBoughtOnesWaitInTheBubble) {
  auto manager = StartAndActivateItems();
  ASSERT_EQ(manager->ItemsOffer()->ViewState, FlyByShopOfferState::Active);
  ASSERT_TRUE(manager->ItemsOffer()->Purchase(0));
  const std::string bought = manager->ItemsOffer()->Offers[0].OfferItem->PrefabName;
  SaveData_PlayerData saved;
  manager->OnSave(saved);

  auto restarted = std::make_unique<FlyByShopsManager>(f.Services());
  // The saved data is loaded before Init, as a restart would do it.
  restarted->OnLoad(saved);
  restarted->Init();
  FlyByShopItemsOffer& offer = *restarted->ItemsOffer();
  EXPECT_EQ(offer.ViewState, FlyByShopOfferState::Cooldown);
  // The three offered items are not restored. An offer that was active when saved comes back in
  // its cooldown, and only the bubble survives.
  EXPECT_TRUE(offer.Offers.empty());
  ASSERT_EQ(offer.SaveData()->PurchaseBubble->Items().size(), 1u);
  EXPECT_EQ(offer.SaveData()->PurchaseBubble->Items()[0]->ItemId, bought);
  // The whole cooldown of the Items row remains, so a restart does not shorten the wait for the
  // next offer.
  EXPECT_FLOAT_EQ(offer.SaveData()->CooldownRemainingSeconds, 100.0f) << "the cooldown set at activation";
}

TEST_F(OrbOffers, TheItemsAndIAPOffersNeverActivateTogether) {
  f.storeReady = true;
  auto manager = f.Start();
  manager->TryRegisterPremiumCurrencyPackDefinition(MakePack("fbs_small", {"flybyshops"}));
  f.Run(*manager, 8);
  FlyByShopItemsOffer& items = *manager->ItemsOffer();
  FlyByShopIAPOffer& iap = *manager->IAPOffer();
  // The items offer is updated first and wins the first frame; the IAP offer waits while it is active.
  ASSERT_EQ(items.ViewState, FlyByShopOfferState::Active);
  // Longer than the IAP offer's cooldown of 100 but well inside the items offer's duration of 600,
  // so only the active items offer holds the other back.
  f.Run(*manager, 200);
  EXPECT_EQ(iap.ViewState, FlyByShopOfferState::Cooldown);
  EXPECT_LT(iap.SaveData()->IAPOfferCooldownRemaining, 0.0f) << "its cooldown keeps running below 0";

  items.OnVisualOffScreen();
  // One step is enough, because the IAP cooldown ran out long ago and the items offer has just
  // gone into its own.
  f.Run(*manager, 1);
  ASSERT_EQ(iap.ViewState, FlyByShopOfferState::Active);
  EXPECT_EQ(iap.PremiumCurrencyPackDefinition->SaveID, "fbs_small");
  EXPECT_EQ(iap.SaveData()->IAPLastOfferId, "fbs_small");
  // Past the items offer's cooldown of 100 and still inside the IAP offer's duration of 600.
  f.Run(*manager, 200);
  EXPECT_EQ(items.ViewState, FlyByShopOfferState::Cooldown) << "and the reverse";
}

TEST_F(OrbOffers, WithoutAReadyStoreTheIAPOfferNeverShows) {
  auto manager = f.Start();
  manager->TryRegisterPremiumCurrencyPackDefinition(MakePack("fbs_small", {"flybyshops"}));
  // A cooldown this long keeps the items offer away, so it cannot be the reason the IAP offer
  // stays hidden.
  manager->ItemsOffer()->SaveData()->CooldownRemainingSeconds = 1e6f;
  f.Run(*manager, 30);
  EXPECT_FALSE(manager->CanShowIAP());
  EXPECT_EQ(manager->IAPOffer()->ViewState, FlyByShopOfferState::Cooldown);
  manager->IAPOffer()->SetupOffer(MakePack("fbs_small", {"flybyshops"}));
  // Even with a pack set by hand, a purchase is not sent to a store that is not ready.
  manager->IAPOffer()->Purchase();
  EXPECT_TRUE(f.storePurchases.empty());
}

TEST_F(OrbOffers, ThePackChoiceSkipsTheLastOfferWhenAnotherExistsAndPacksWithoutStoreData) {
  struct Case {
    const char* name;
    std::vector<Pack> packs;
    const char* last;
    bool found;
    const char* offered;
  };
  // In the first case fbs_a was offered last, so fbs_b is chosen. In the second there is no other
  // pack and fbs_a comes again, since repeating beats offering nothing. In the third fbs_a has no
  // store data and is passed over.
  const Case cases[] = {
      {"last skipped", {MakePack("fbs_a", {"flybyshops"}), MakePack("fbs_b", {"flybyshops"})}, "fbs_a", true, "fbs_b"},
      {"only the last", {MakePack("fbs_a", {"flybyshops"})}, "fbs_a", true, "fbs_a"},
      {"no store data", {MakePack("fbs_a", {"flybyshops"}, false), MakePack("fbs_b", {"flybyshops"})}, "", true, "fbs_b"},
      {"other tag only", {MakePack("gems_a", {"store_a"})}, "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own fixture, so packs registered for one are not in the catalogue of the
    // next.
    Fixture local;
    local.sheets = f.sheets;
    local.kv = f.kv;
    auto manager = local.Start();
    for (const Pack& pack : c.packs) manager->TryRegisterPremiumCurrencyPackDefinition(pack);
    manager->SaveData()->IAPLastOfferId = std::string(c.last);
    FlyByShopIAPOffer& offer = *manager->IAPOffer();
    // Calls the generator directly, so cooldowns and the store's readiness, which this fixture
    // leaves unset, play no part.
    EXPECT_EQ(manager->IAPOfferGenerator().GenerateOffer(offer), c.found);
    if (c.found) EXPECT_EQ(offer.PremiumCurrencyPackDefinition->SaveID, c.offered);
  }
}

TEST_F(OrbOffers, TheCatalogueKeepsOnlyFlyByPacksAndASubscriptionAsksForConfirmationAndEndsTheOffer) {
  f.storeReady = true;
  auto manager = f.Start();
  manager->TryRegisterPremiumCurrencyPackDefinition(MakePack("gems_a", {"store_a"}));
  manager->TryRegisterPremiumCurrencyPackDefinition(MakePack("fbs_daily", {"flybyshops"}, true, 30));
  Pack found;
  // Its tag is not the configured one, so registering the pack had no effect on the catalogue.
  EXPECT_FALSE(manager->TryGetPremiumCurrencyPackDefinition("gems_a", found));
  ASSERT_TRUE(manager->TryGetPremiumCurrencyPackDefinition("fbs_daily", found));
  manager->ItemsOffer()->SaveData()->CooldownRemainingSeconds = 1e6f;
  f.Run(*manager, 8);
  FlyByShopIAPOffer& offer = *manager->IAPOffer();
  ASSERT_EQ(offer.ViewState, FlyByShopOfferState::Active);
  ASSERT_EQ(f.liveOrbs.count(&offer), 1u);
  offer.Purchase();
  // A subscription opens a confirmation and nothing goes to the store yet. The offer still ends at
  // once, without waiting for the answer.
  EXPECT_EQ(f.confirmations, std::vector<std::string>{"fbs_daily"});
  EXPECT_TRUE(f.storePurchases.empty());
  EXPECT_EQ(offer.ViewState, FlyByShopOfferState::Cooldown);
  EXPECT_EQ(f.liveOrbs.count(&offer), 0u);
}

TEST(FlyByOrbDrift, TheOrbDriftsRightAndSteersBackToTheCameraBeyondTwoUnits) {
  struct Case {
    float cameraY, orbY;
    platform::Vector2 direction;
  };
  // The vertical part is the camera's height minus the orb's, used only when the distance is more
  // than 2. A distance of exactly 2 still counts as within. The result is not scaled to length 1:
  // 3 units above gives (1, 3).
  const Case cases[] = {
      {3.0f, 0.0f, {1.0f, 3.0f}},   // camera 3 units above: along (1, 3)
      {-3.0f, 0.0f, {1.0f, -3.0f}},  // below: along (1, -3)
      {2.0f, 0.0f, {1.0f, 0.0f}},   // within 2 units: straight right
      {0.0f, 0.0f, {1.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cameraY);
    const platform::Vector2 d = Component_BaseFlyByShopOrb::DriftDirection(c.cameraY, c.orbY);
    EXPECT_FLOAT_EQ(d.x, c.direction.x);
    EXPECT_FLOAT_EQ(d.y, c.direction.y);
  }
}

}  // namespace
}  // namespace ashvale::flybyshops_test
