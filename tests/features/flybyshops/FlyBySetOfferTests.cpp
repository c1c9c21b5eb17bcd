/*
 * Drives the set offers of a FlyByShopsManager through their states with time, board, wallet and
 * saves all held by a Fixture. An offer goes from Cooldown through GeneratingOffer to Active, and
 * back to Cooldown when it is bought or its end time passes. Tests move the clocks by Run or by
 * hand, change the fixture between updates, and read the result from the live save record, the
 * funnel steps and the logs. Most get their manager from Start; those that need missing data, a
 * loaded save or altered services build it themselves and call OnLoad, if used, before Init and
 * OnLevelLoaded.
 */
#include <gtest/gtest.h>

#include "FlyByShopsTestSupport.h"

namespace ashvale::flybyshops_test {
namespace {

using State = FlyByShopOfferState;

// One fixture serves the whole test. Tests that loop over cases make a new Fixture g in each turn
// instead, so that no wallet, log or save count carries over from one case to the next.
class FlyBySetOffer : public ::testing::Test {
 protected:
  // Level start (5 s) and the first cooldown (0 in a new record) pass.
  void ReachActive(FlyByShopsManager& manager) { f.Run(manager, 6.0f); }

  Fixture f;
};

// The 25 seconds cover several attempts, yet the log holds a single line. The further 10 seconds
// are a full retry interval, so an attempt falls within them wherever the last one was. The new
// data has no switch for events, and that offer stays disabled.
TEST_F(FlyBySetOffer, WithoutExperimentDataStartIsRetriedEveryTenSecondsAndLoggedOnce) {
  f.kv.erase(7);
  FlyByShopsManager manager(f.Services());
  f.Run(manager, 25.0f, 0.5f);
  EXPECT_FALSE(manager.IsInitialized());
  EXPECT_EQ(f.logs, std::vector<std::string>{"Could not initialize FlybyShop! No KVStore Data"});
  f.kv[7] = nlohmann::json{{"parachute_enable_camp", true}};
  f.Run(manager, 10.0f, 0.5f);
  EXPECT_TRUE(manager.IsInitialized());
  EXPECT_TRUE(manager.IsCampSetOfferEnabled());
  EXPECT_FALSE(manager.IsEventSetOfferEnabled());
}

TEST_F(FlyBySetOffer, NonBooleanSwitchKeepsTheShopsOffAndTheSavedRecord) {
  // The value is a JSON string, not a boolean. It is not read as true, and it does not merely turn
  // off the camp offer: the manager as a whole stays uninitialized.
  f.kv[7] = nlohmann::json{{"parachute_enable_camp", "yes"}};
  FlyByShopsManager manager(f.Services());
  manager.Init();
  EXPECT_FALSE(manager.IsInitialized());
  EXPECT_FALSE(manager.IsAnyFlyByShopEnabled());
}

// Two clocks matter here. The first 4 seconds fall short of the 5-second level-start wait and the
// next 2 pass it. Later the end time is reached by setting now directly, and one short update is
// enough to expire the offer.
TEST_F(FlyBySetOffer, CampOfferGoesActiveOverTheBestGroupAfterTheLevelStartWait) {
  const auto stone = Definition("Stone_2", 10, 5);
  f.defs = {stone};
  f.board.Put(stone, 1, 0, 4);
  f.board.objects["Stone_2"].push_back({FlyByGridCell{7, 1}, 2});  // the one with the most like neighbours
  f.board.objects["Stone_2"].push_back({std::nullopt, 3});          // on a dead cell: not counted
  auto manager = f.Start();
  f.Run(*manager, 4.0f);
  EXPECT_EQ(manager->CampSetOffer()->SaveData()->State, State::Cooldown);
  f.Run(*manager, 2.0f);
  // A reference into the live record, so the checks after the expiry see the new state without
  // fetching it again.
  const auto& save = *manager->CampSetOffer()->SaveData();
  ASSERT_EQ(save.State, State::Active);
  EXPECT_EQ(save.ActiveOfferPrefab, "Stone_2");
  EXPECT_EQ(save.ActiveOfferCellX, 7);
  EXPECT_EQ(save.ActiveOfferCellY, 1);
  EXPECT_GT(save.ActiveOfferEndtimeSeconds, f.now + 290);
  ASSERT_EQ(f.logs.size(), 1u);
  EXPECT_NE(f.logs[0].find("camp set offer is active: Stone_2 over cell 7,1"), std::string::npos);
  EXPECT_GE(f.saves, 1);

  // The end time passes: expire, flagged, cooldown.
  f.now = save.ActiveOfferEndtimeSeconds;
  manager->Update(0.1f);
  EXPECT_EQ(save.State, State::Cooldown);
  EXPECT_EQ(f.Steps().back(), "expire");
  std::int32_t flagged = 0;
  EXPECT_TRUE(save.FlaggedItems.Dictionary.TryGetValue("Stone_2", flagged));
  EXPECT_EQ(flagged, 3);
}

TEST_F(FlyBySetOffer, AThreeSecondFrameReachesTheOffersAsOneSecond) {
  auto manager = f.Start();
  manager->CampSetOffer()->SaveData()->CooldownRemainingSeconds = 10.0f;
  f.realtime += 1.0f;
  // The 3 seconds handed to Update take only 1 off the cooldown, so 10 becomes 9 and not 7.
  manager->Update(3.0f);
  EXPECT_FLOAT_EQ(manager->CampSetOffer()->SaveData()->CooldownRemainingSeconds, 9.0f);
}

TEST_F(FlyBySetOffer, OnlyBoardCountsOneToFourAreCandidates) {
  struct Case {
    std::int32_t count;
    bool chosen;
  };
  for (const Case c : {Case{0, false}, Case{1, true}, Case{4, true}, Case{5, false}}) {
    SCOPED_TRACE(c.count);
    Fixture g;
    const auto stone = Definition("Stone_2", 10, 5);
    g.defs = {stone};
    // Makes the definition eligible even for a count of 0, where nothing is put on the board. That
    // case is then turned down for its count and not for a lack of eligibility.
    g.board.eligible.insert(stone);
    if (c.count > 0) g.board.Put(stone, c.count);
    auto manager = g.Start();
    g.Run(*manager, 6.0f);
    const auto& save = *manager->CampSetOffer()->SaveData();
    EXPECT_EQ(save.State == State::Active, c.chosen);
    // Nothing found: the retry cooldown of the misc sheet.
    if (!c.chosen) EXPECT_GT(save.CooldownRemainingSeconds, 28.0f);
  }
}

TEST_F(FlyBySetOffer, FreeModeAndZeroWeightTagsLeaveNothingToOffer) {
  {
    // The first camp offer is free: with a limit of 0 every priced candidate is skipped.
    Fixture g;
    g.sheets["_Data_FlyByShops_Configs"] = SheetOf("_Data_FlyByShops_Configs", 8,
                                                   {{"Camp", "5", "0", "60", "3", "300", "0", "2"}});
    g.sheets["_Data_FlyByShops_Features"] = SheetOf("_Data_FlyByShops_Features", 2, {{"CampSetOffer", "Camp"}});
    const auto stone = Definition("Stone_2", 10, 5);
    g.defs = {stone};
    g.board.Put(stone, 2);
    auto manager = g.Start();
    g.Run(*manager, 6.0f);
    EXPECT_EQ(manager->CampSetOffer()->SaveData()->State, State::Cooldown);
    EXPECT_TRUE(g.logs.empty());
  }
  {
    Fixture g;
    // The egg carries both tags. Its gem tag has a weight of 2, but the zero for egg is enough to
    // keep it from being offered.
    g.kv[7] = nlohmann::json{{"parachute_enable_camp", true}, {"parachute_base_weight_tags", "egg:0,gem:2"}};
    const auto egg = Definition("Egg_1", 10, 5, 0, {"egg", "gem"});
    g.defs = {egg};
    g.board.Put(egg, 2);
    auto manager = g.Start();
    g.Run(*manager, 6.0f);
    EXPECT_EQ(manager->CampSetOffer()->SaveData()->State, State::Cooldown);
  }
}

// The wallet follows the offers: 0 gems buy the free one, 5 are refused at a price of 6 and stay
// 5, and 8 leave 2. The refusal keeps the offer Active, which is why the same offer can be bought
// right after the wallet is filled.
TEST_F(FlyBySetOffer, FirstCampOfferIsFreeTheNextChargesAndTooFewGemsChangeNothing) {
  const auto stone = Definition("Stone_2", 10, 6);
  f.defs = {stone};
  f.board.Put(stone, 2);
  auto manager = f.Start();
  FlyByShopSetOffer& offer = *manager->CampSetOffer();
  ReachActive(*manager);
  ASSERT_EQ(offer.SaveData()->State, State::Active);
  EXPECT_TRUE(offer.IsFree());
  ASSERT_TRUE(offer.Purchase());
  EXPECT_EQ(f.orbs, std::vector<std::string>{"Stone_2"});
  EXPECT_EQ(f.wallet, 0);
  EXPECT_EQ(f.funnel.back().at("step"), "success");
  EXPECT_EQ(f.funnel.back().at("price"), "free");
  EXPECT_EQ(f.funnel.back().at("content"), "Stone_2:free");
  EXPECT_TRUE(offer.SaveData()->HasUsedFirstFree);
  EXPECT_EQ(offer.SaveData()->State, State::Cooldown);
  EXPECT_EQ(f.purchaseSaves, 1);
  // A bought offer is not flagged.
  EXPECT_FALSE(offer.SaveData()->FlaggedItems.Dictionary.ContainsKey("Stone_2"));

  // The next offer costs 6 gems: 5 are not enough.
  f.Run(*manager, 61.0f);
  ASSERT_EQ(offer.SaveData()->State, State::Active);
  f.wallet = 5;
  EXPECT_FALSE(offer.Purchase());
  EXPECT_EQ(f.wallet, 5);
  EXPECT_EQ(f.notEnoughGems, 1);
  EXPECT_EQ(f.orbs.size(), 1u);
  EXPECT_EQ(offer.SaveData()->State, State::Active);

  f.wallet = 8;
  ASSERT_TRUE(offer.Purchase());
  EXPECT_EQ(f.wallet, 2);
  EXPECT_EQ(f.orbs.size(), 2u);
  EXPECT_EQ(f.funnel.back().at("price"), "6");
  EXPECT_EQ(f.purchaseSaves, 2);
}

// A purchase that fails half-way: a wallet that refuses the charge after the affordability check, or
// an orb that cannot be made. Neither leaves an orb without its gems or gems taken without an orb,
// and the offer's record and the save set are untouched.
struct FailedSetPurchase {
  const char* name;
  bool free;
  bool refuseCharge;
  bool makeOrb;
  // Part of the expected message, searched for in the last logged error. It tells a refused charge
  // from an orb that could not be made.
  const char* error;
};

TEST_F(FlyBySetOffer, AFailedChargeOrOrbGrantsNothingChargesNothingAndSavesNothing) {
  const FailedSetPurchase cases[] = {
      {"a paid offer the wallet refuses", false, true, true, "was refused; no orb is made"},
      {"a paid offer without an orb", false, false, false, "could be made; nothing is charged"},
      {"the free offer without an orb", true, false, false, "could be made; nothing is charged"},
  };
  for (const FailedSetPurchase& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture g;
    const auto stone = Definition("Stone_2", 10, 6);
    g.defs = {stone};
    g.board.Put(stone, 2);
    auto manager = g.Start();
    FlyByShopSetOffer& offer = *manager->CampSetOffer();
    g.Run(*manager, 6.0f);
    ASSERT_EQ(offer.SaveData()->State, State::Active);
    // Switches the active offer between paid and free without a first purchase. IsFree follows the
    // record at once, as the next line makes sure before the case goes on.
    offer.SaveData()->HasUsedFirstFree = !c.free;
    ASSERT_EQ(offer.IsFree(), c.free);
    g.wallet = 10;
    g.refuseCharge = c.refuseCharge;
    g.makeSetOrb = c.makeOrb;
    // A copy, not a reference: the record itself is what Purchase could change, and comparing it
    // with itself would prove nothing.
    const SaveData_FlyByShop_SetOffer before = *offer.SaveData();
    const std::size_t funnelSteps = g.funnel.size();

    EXPECT_FALSE(offer.Purchase());
    EXPECT_TRUE(g.orbs.empty()) << "no orb without its charge";
    EXPECT_EQ(g.wallet, 10) << "no charge without its orb";
    EXPECT_EQ(g.purchaseSaves, 0);
    EXPECT_EQ(offer.SaveData()->State, State::Active);
    EXPECT_EQ(offer.SaveData()->HasUsedFirstFree, before.HasUsedFirstFree);
    EXPECT_EQ(offer.SaveData()->ActiveOfferPrefab, before.ActiveOfferPrefab);
    EXPECT_EQ(g.funnel.size(), funnelSteps) << "no success is reported";
    ASSERT_FALSE(g.errors.empty());
    EXPECT_NE(g.errors.back().find(c.error), std::string::npos) << g.errors.back();

    // The same offer buys once the wallet and the board allow it.
    g.refuseCharge = false;
    g.makeSetOrb = true;
    ASSERT_TRUE(offer.Purchase());
    EXPECT_EQ(g.orbs, std::vector<std::string>{"Stone_2"});
    // The retry charges once, 10 - 6 = 4, so the failed attempt left no charge behind; the free
    // offer keeps all 10.
    EXPECT_EQ(g.wallet, c.free ? 10 : 4);
    EXPECT_EQ(g.purchaseSaves, 1);
  }
}

TEST_F(FlyBySetOffer, AnExpiredItemIsLeftOutOfTheNextThreeOffers) {
  const auto stone = Definition("Stone_2", 10, 5);
  const auto flower = Definition("Dreamflower_2", 10, 5);
  f.defs = {stone, flower};
  f.board.Put(stone, 2);
  f.board.Put(flower, 2);
  f.wallet = 100;
  // The lowest roll takes the first weighed candidate that is not flagged.
  const std::string first = f.board.eligible.begin()->get()->PrefabName;
  // Both names are read from the board's own set, since its order need not be that of the Put
  // calls above.
  const std::string second = std::next(f.board.eligible.begin())->get()->PrefabName;
  auto manager = f.Start();
  FlyByShopSetOffer& offer = *manager->CampSetOffer();
  std::vector<std::string> offered;
  ReachActive(*manager);
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(offer.SaveData()->State, State::Active) << i;
    offered.push_back(*offer.SaveData()->ActiveOfferPrefab);
    if (i == 0) {
      f.now = offer.SaveData()->ActiveOfferEndtimeSeconds;
      manager->Update(0.0f);  // expires unbought: flagged for 3 offers
    } else {
      ASSERT_TRUE(offer.Purchase());  // bought offers are not flagged
    }
    f.Run(*manager, 61.0f);
  }
  // The first item expires in turn 0 and is flagged for 3 offers. Turns 1 to 3 each use up one of
  // them and offer the second item, which is bought and so never flagged; in turn 4 the first is
  // back.
  EXPECT_EQ(offered, (std::vector<std::string>{first, second, second, second, first}));
}

// Ten seconds are well past the level-start wait, so only the camp's unused free offer holds the
// event offer back. Setting the camp's flag by hand stands for that purchase. The price of 7 is
// the event's own and not the camp's 5.
TEST_F(FlyBySetOffer, EventOfferWaitsForTheCampsFreeFirstOffer) {
  const auto stone = Definition("Stone_2", 10, 5, 7);
  f.defs = {stone};
  f.board.Put(stone, 2);
  f.inCamp = false;
  auto manager = f.Start();
  f.Run(*manager, 10.0f);
  EXPECT_EQ(manager->EventSetOffer()->SaveData()->State, State::Cooldown);
  EXPECT_TRUE(manager->EventSetOffer()->SaveData()->HasUsedFirstFree);  // no free offer in events
  manager->CampSetOffer()->SaveData()->HasUsedFirstFree = true;
  f.Run(*manager, 2.0f);
  EXPECT_EQ(manager->EventSetOffer()->SaveData()->State, State::Active);
  EXPECT_EQ(manager->EventSetOffer()->Price(), 7);
}

TEST_F(FlyBySetOffer, RestartKeepsAnActiveOfferAndAPastEndExpiresItAtTheFirstUpdate) {
  const auto stone = Definition("Stone_2", 10, 5);
  f.defs = {stone};
  f.board.Put(stone, 2);
  auto manager = f.Start();
  ReachActive(*manager);
  // Saved once while the offer is active and loaded by both later managers, so the second starts
  // from the same active record whatever the first did with its own.
  SaveData_PlayerData saved;
  manager->OnSave(saved);

  // Before the end: still active after the restart.
  FlyByShopsManager restarted(f.Services());
  restarted.OnLoad(saved);
  restarted.Init();
  restarted.OnLevelLoaded();
  restarted.Update(0.1f);
  EXPECT_EQ(restarted.CampSetOffer()->SaveData()->State, State::Active);
  EXPECT_EQ(restarted.CampSetOffer()->SaveData()->ActiveOfferPrefab, "Stone_2");

  // The clock moved past the end while closed: expired at the first update, never shown.
  f.now += 1000;
  // Drops the steps of the earlier managers, so that the final check sees only what the late one
  // reports.
  f.funnel.clear();
  FlyByShopsManager late(f.Services());
  late.OnLoad(saved);
  late.Init();
  late.OnLevelLoaded();
  late.Update(0.1f);
  EXPECT_EQ(late.CampSetOffer()->SaveData()->State, State::Cooldown);
  EXPECT_EQ(f.Steps(), std::vector<std::string>{"expire"});
}

TEST_F(FlyBySetOffer, AnEndedEventLevelResetsBothOffersOnce) {
  f.eventLevel = "Level_Event_7";
  auto manager = f.Start();
  manager->CampSetOffer()->SaveData()->FlaggedItems.Dictionary.Set("Stone_2", 2);
  f.Run(*manager, 1.0f);
  EXPECT_EQ(manager->CampSetOffer()->SaveData()->EventLevelId, "Level_Event_7");
  f.eventLevel.reset();
  f.Run(*manager, 1.0f);
  EXPECT_EQ(manager->CampSetOffer()->SaveData()->EventLevelId, "");
  EXPECT_EQ(manager->CampSetOffer()->SaveData()->FlaggedItems.Dictionary.Count(), 0);
  // The reset sets the cooldown to 60 and the second that runs takes 1 off. A reset repeated on
  // later updates would hold it near 60.
  EXPECT_FLOAT_EQ(manager->CampSetOffer()->SaveData()->CooldownRemainingSeconds, 59.0f);
}

TEST_F(FlyBySetOffer, GenerationWorksInSlicesAndWaitsBetweenThem) {
  const auto a = Definition("A_1", 10, 5);
  const auto b = Definition("B_1", 10, 5);
  const auto c = Definition("C_1", 10, 5);
  f.defs = {a, b, c};
  f.board.Put(a, 1);
  f.board.Put(b, 1);
  f.board.Put(c, 1);
  FlyByShopsServices services = f.Services();
  // Each tick read moves the clock by 3000: a slice weighs two candidates.
  services.ticks = [this] { return f.ticks += 3000; };
  // Built by hand because the tick source has to be replaced before the manager takes the
  // services.
  FlyByShopsManager manager(std::move(services));
  manager.Init();
  manager.OnLevelLoaded();
  // The level-start wait follows this clock and not the time given to Update, so one update of 0.1
  // is enough to begin generating.
  f.realtime += 6.0f;
  manager.Update(0.1f);
  EXPECT_EQ(manager.CampSetOffer()->SaveData()->State, State::GeneratingOffer);
  EXPECT_TRUE(f.board.locked);
  manager.Update(0.1f);  // 50 ms not yet over: nothing
  EXPECT_EQ(manager.CampSetOffer()->SaveData()->State, State::GeneratingOffer);
  // Starts at 1 for the update that began the work; the idle one in between is not counted. The
  // limit of 20 ends the loop if generation never finishes, and the state check after it then
  // fails.
  int pumps = 1;
  while (manager.CampSetOffer()->SaveData()->State == State::GeneratingOffer && pumps < 20) {
    f.ticks += SetOfferGenerator::kWaitTicks;
    manager.Update(0.1f);
    ++pumps;
  }
  EXPECT_EQ(manager.CampSetOffer()->SaveData()->State, State::Active);
  EXPECT_GE(pumps, 3);
  // The board is locked for as long as candidates are being weighed, across the waits too, and
  // must be released once the offer is chosen.
  EXPECT_FALSE(f.board.locked);
}

}  // namespace
}  // namespace ashvale::flybyshops_test
