// Leaving the tower with the rewards, runs left open, the loot orb of the next camp visit, and the
// funnel's events and reward texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TreasureTowerTestSupport.h"

namespace ashvale::treasure_tower_test {
namespace {

using Steps = TreasureTowerFunnelEventSteps;

// Sets just the name, the amount and the rarity; every other field keeps its default. The rarity
// falls back to Common, so the grand prizes below pass Event explicitly.
SaveData_TreasureTowerReward Reward(const std::string& name, std::int32_t amount,
                                    TreasureTowerRarity rarity = TreasureTowerRarity::Common) {
  SaveData_TreasureTowerReward reward;
  reward.Prefab = name;
  reward.Amount = amount;
  reward.Rarity = rarity;
  return reward;
}

// Confirmed rewards are what the player has won on the floor; the second list is what its jars
// offer. With one argument both lists are equal. Floor({}, {Reward("Egg_Blue_1", 1)}) is a floor
// still being played: an egg on offer and nothing won yet.
SaveData_TreasureTowerFloorInstance Floor(std::vector<SaveData_TreasureTowerReward> confirmed,
                                          std::vector<SaveData_TreasureTowerReward> rewards = {}) {
  SaveData_TreasureTowerFloorInstance floor;
  floor.ConfigID = "F_Plain";
  floor.ConfirmedRewards = std::move(confirmed);
  // Has to follow the line above: confirmed has been moved from by now, so the copy is taken from
  // the floor's own field.
  floor.Rewards = rewards.empty() ? floor.ConfirmedRewards : std::move(rewards);
  return floor;
}

// Compares whole lines, so an expected error text has to match to the last character.
bool Contains(const std::vector<std::string>& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// A started tower whose active run the test writes.
struct GrantWorld : TowerWorld {
  GrantWorld() {
    // A name left out here is unknown to the tower. The cases use that on purpose with Nowhere_8
    // and Nowhere_9.
    definitions.insert({"Chalice_Currency", "TreasureTower_Token_Currency", "Egg_Blue_1", "Shop_Bakery", "Sofa_1"});
    houseItems = {"Sofa_1"};
    buildings = {"Shop_Bakery"};
  }
  // Takes the run by value, so a table's case stays unchanged while the manager alters its own
  // copy. The ID is overwritten here; the funnel test expects to read run-1 back.
  std::unique_ptr<TreasureTowerManager> WithRun(SaveData_TreasureTowerRunInstance run) {
    auto manager = Started();
    run.InstanceID = "run-1";
    manager->SaveData()->ActiveRunInstance = std::move(run);
    return manager;
  }
  // Dereferences the optional unchecked, so it may be called just while the save holds an active
  // run.
  SaveData_TreasureTowerRunInstance& Run(TreasureTowerManager& manager) { return *manager.SaveData()->ActiveRunInstance; }
};

// Each case gets a fresh world and sends one finished run through OnExitWithRewards. The wallet,
// the house items and the run's record are then read from the same recorded save set, so a reward
// and the flag that marks it as granted cannot be stored separately unnoticed.
TEST(TowerGrant, EachKindOfRewardLandsWhereItBelongsInOneSaveSet) {
  struct Case {
    const char* title;
    std::vector<SaveData_TreasureTowerFloorInstance> floors;
    std::optional<SaveData_TreasureTowerTopFloor> top;
    std::int64_t chalices;
    std::vector<std::string> orb;
    std::vector<std::string> house;
    std::vector<std::string> errors;
  };
  // A house item won as the grand prize goes into the orb, not into the house. The chalices of
  // both sources add up: 1 from the floor and 2 from the other rewards make the 3 expected below.
  SaveData_TreasureTowerTopFloor houseGrandPrize;
  houseGrandPrize.GrandPrize = Reward("Sofa_1", 1, TreasureTowerRarity::Event);
  houseGrandPrize.OtherRewards = {Reward("Chalice_Currency", 2)};
  houseGrandPrize.DidClaim = true;
  SaveData_TreasureTowerTopFloor unclaimed = houseGrandPrize;
  // The prizes are the same and just the claim is missing, so the drop from 3 chalices to the
  // floor's own 1 can come from nothing but this flag.
  unclaimed.DidClaim = false;
  // One known egg stands behind two unknown names. It shows that a bad grand prize or a bad other
  // reward does not stop the rest, and that the two have different error lines.
  SaveData_TreasureTowerTopFloor badTop;
  badTop.GrandPrize = Reward("Nowhere_9", 1, TreasureTowerRarity::Event);
  badTop.OtherRewards = {Reward("Nowhere_8", 1), Reward("Egg_Blue_1", 1)};
  badTop.DidClaim = true;
  // The orb and house lists hold one entry per unit, so an amount of 2 gives the name twice and an
  // amount of 0 gives no entry. A building enters the orb under its BuildSite_ name.
  // Chalice_Currency is counted in the wallet under CurrencyID::Energy.
  const std::vector<Case> cases = {
      {"chalices and two eggs", {Floor({Reward("Chalice_Currency", 5)}), Floor({Reward("Egg_Blue_1", 2)})}, {}, 5,
       {"Egg_Blue_1", "Egg_Blue_1"}, {}, {}},
      {"a building", {Floor({Reward("Shop_Bakery", 1)})}, {}, 0, {"BuildSite_Shop_Bakery"}, {}, {}},
      {"a house item", {Floor({Reward("Sofa_1", 2)})}, {}, 0, {}, {"Sofa_1", "Sofa_1"}, {}},
      {"amount 0", {Floor({Reward("Egg_Blue_1", 0), Reward("Sofa_1", 0), Reward("Shop_Bakery", 0)})}, {}, 0, {}, {}, {}},
      {"a grand prize house item rides in the orb", {Floor({Reward("Chalice_Currency", 1)})}, houseGrandPrize, 3, {"Sofa_1"}, {}, {}},
      {"an unclaimed top floor grants nothing of it", {Floor({Reward("Chalice_Currency", 1)})}, unclaimed, 1, {}, {}, {}},
      {"an unknown name is skipped, the rest granted",
       {Floor({Reward("Nowhere_9", 1), Reward("Chalice_Currency", 3)})}, {}, 3, {}, {},
       {"Trying to grant invalid reward Nowhere_9!"}},
      {"a refused house item is lost after its line", {Floor({Reward("Sofa_1", 1)})}, {}, 0, {}, {}, {}},
      {"unknown top floor prizes are skipped",
       {Floor({})}, badTop, 0, {"Egg_Blue_1"}, {},
       {"Trying to grant invalid Grand Prize reward Nowhere_9!", "Trying to grant invalid Top Floor reward Nowhere_8!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    GrantWorld world;
    // The refusal is switched on by the start of the title. Rewording that title would run the
    // case with a house that accepts the sofa.
    const bool refuse = std::string(c.title).starts_with("a refused");
    if (refuse) world.refusedHouseItems = {"Sofa_1"};
    SaveData_TreasureTowerRunInstance run;
    run.FloorInstances = c.floors;
    // Marks each floor of the case as finished, so none of them counts as still being played.
    run.CompletedFloors = static_cast<std::int32_t>(c.floors.size());
    run.TopFloorInstance = c.top;
    auto manager = world.WithRun(run);
    manager->OnExitWithRewards(nullptr);

    // Stops here on a mismatch, because front() on an empty list is undefined behaviour.
    ASSERT_EQ(world.grantSets.size(), 1u);
    const auto& set = world.grantSets.front();
    // A run without chalices may leave no Energy entry in the wallet, and at() would throw on it.
    // A missing entry therefore counts as 0.
    EXPECT_EQ(set.wallet.count(CurrencyID::Energy) ? set.wallet.at(CurrencyID::Energy) : 0, c.chalices);
    EXPECT_EQ(set.houseItems, c.house);
    const SaveData_TreasureTowerRunInstance& saved = *set.record.ActiveRunInstance;
    EXPECT_TRUE(saved.RewardsGranted);
    // Granting sets the floor count back to 0 in the same record that marks the rewards as
    // granted. The orphaned-run test below builds its already granted run in this shape.
    EXPECT_EQ(saved.CompletedFloors, 0);
    // The flag announces an orb for the next camp visit, so it has to stay off when the run gave
    // nothing that travels in one.
    EXPECT_EQ(saved.ReadyToBubbleLoot, !c.orb.empty());
    std::vector<std::string> bubbled;
    for (const QVSyncObject& record : saved.BubbledLoot) bubbled.push_back(TowerWorld::NameOf(record));
    EXPECT_EQ(bubbled, c.orb);
    for (const std::string& line : c.errors) EXPECT_TRUE(Contains(world.errors, line)) << line;
    if (refuse) EXPECT_TRUE(Contains(world.errors, "Failed to add reward Sofa_1 to Dragon House! InvalidItem"));
    // The opposite check: a case that lists no errors must log none. The refused case is left out
    // because its one line is tested just above and is not in the table. The text after << is
    // evaluated only on failure, so front() is not reached on an empty list.
    if (c.errors.empty() && !refuse) EXPECT_TRUE(world.errors.empty()) << world.errors.front();
    EXPECT_EQ(world.funnelEvents.back().step, Steps::finish);

    // Asked again (a reopened run), nothing more is granted.
    manager->OnExitWithRewards(nullptr);
    EXPECT_EQ(world.grantSets.size(), 1u);
    // Reads the balance itself, which would show a second payment even if it went around the
    // recorded save sets.
    EXPECT_EQ(world.held[CurrencyID::Energy], c.chalices);
  }
}

// The manager is started but no run is written into its save, so leaving with rewards has to end
// in an error line and must not dereference the empty optional.
TEST(TowerGrant, WithoutARunNothingIsGrantedAndTheLineSaysSo) {
  GrantWorld world;
  auto manager = world.Started();
  manager->OnExitWithRewards(nullptr);
  EXPECT_TRUE(world.grantSets.empty());
  EXPECT_TRUE(Contains(world.errors, "No active run instance found! This seems bad."));
}

// Puts runs in different stages of play into the save and calls the check that a camp load makes.
// Paying out and closing are separate results: a run can be closed without a grant, and outside
// the camp neither happens.
TEST(TowerOrphanedRun, ARunLeftOpenIsGrantedByItsRulesAndClosedAtTheCampLoad) {
  struct Case {
    const char* title;
    SaveData_TreasureTowerRunInstance run;
    bool inCamp;
    std::size_t grants;
    std::int64_t chalices;
    bool closed;
  };
  // The floor offers two rewards and has none confirmed, and just the payment differs. When paid,
  // the first offer counts as won: its 4 chalices join the 2 of the floor before, giving 6.
  const auto zomblinFloor = [](bool paid) {
    SaveData_TreasureTowerFloorInstance floor = Floor({}, {Reward("Chalice_Currency", 4), Reward("Egg_Blue_1", 1)});
    floor.IsZomblin = true;
    floor.DidSeeZomblin = true;
    floor.DidPayToContinue = paid;
    return floor;
  };
  // The first floor's 2 chalices are confirmed, yet the case expects 0: an unanswered zomblin
  // costs the player the whole run, not just the current floor.
  SaveData_TreasureTowerRunInstance unpaid;
  unpaid.FloorInstances = {Floor({Reward("Chalice_Currency", 2)}), zomblinFloor(false)};
  unpaid.CompletedFloors = 1;
  SaveData_TreasureTowerRunInstance paid = unpaid;
  paid.FloorInstances[1] = zomblinFloor(true);
  // The second floor's egg is on offer but not confirmed, so just the 2 chalices of the finished
  // floor are paid.
  SaveData_TreasureTowerRunInstance plain;
  plain.FloorInstances = {Floor({Reward("Chalice_Currency", 2)}), Floor({}, {Reward("Egg_Blue_1", 1)})};
  plain.CompletedFloors = 1;
  // The state left by a game that stopped between the grant and the closing. Paying again here
  // would double the rewards.
  SaveData_TreasureTowerRunInstance granted = plain;
  granted.RewardsGranted = true;
  granted.CompletedFloors = 0;
  SaveData_TreasureTowerRunInstance closedRun = plain;
  closedRun.DidComplete = true;
  const std::vector<Case> cases = {
      {"an unpaid zomblin grants nothing", unpaid, true, 0, 0, true},
      {"a paid zomblin grants its floor's first reward", paid, true, 1, 2 + 4, true},
      {"an open run grants its confirmed rewards", plain, true, 1, 2, true},
      {"a run granted before a kill is only closed", granted, true, 0, 0, true},
      {"outside the camp nothing happens", plain, false, 0, 0, false},
      {"a closed run is left alone", closedRun, true, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    GrantWorld world;
    world.inHomeCamp = c.inCamp;
    auto manager = world.WithRun(c.run);
    manager->CheckForOrphanedRun();
    EXPECT_EQ(world.grantSets.size(), c.grants);
    EXPECT_EQ(world.held[CurrencyID::Energy], c.chalices);
    EXPECT_EQ(world.Run(*manager).DidComplete, c.closed);
    // Looks into the store just for runs this call had to close. A run that was complete
    // beforehand gives no reason to save, so the store is not consulted for it.
    if (c.closed && !c.run.DidComplete) {
      ASSERT_TRUE(world.stored && world.stored->ActiveRunInstance);
      EXPECT_TRUE(world.stored->ActiveRunInstance->DidComplete) << "the closing is saved";
    }
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
  }
}

TEST(TowerBubbleLoot, TheOrbLandsAtTheBeaconOnceAndWaitsWhenItCannotBeMade) {
  GrantWorld world;
  // The orb is expected at the first two numbers of UnlockedPosition, 4 and 5.
  world.values["beacon"] = {{"DpThreshold", 10}, {"UnlockedPosition", {4.0, 5.0, 0.0}}};
  SaveData_TreasureTowerRunInstance run;
  run.FloorInstances = {Floor({Reward("Egg_Blue_1", 2)})};
  run.CompletedFloors = 1;
  auto manager = world.WithRun(run);
  // The grant puts the two eggs into the record and raises ReadyToBubbleLoot; no orb is made until
  // CheckBubbleRewards is called.
  manager->OnExitWithRewards(nullptr);
  manager->OnExitFeature();

  // A failed attempt must leave the flag up both in memory and in the save. Clearing it before the
  // orb exists would lose the loot.
  world.orbPossible = false;
  manager->CheckBubbleRewards();
  EXPECT_TRUE(world.orbs.empty());
  EXPECT_TRUE(world.Run(*manager).ReadyToBubbleLoot);
  EXPECT_TRUE(world.stored->ActiveRunInstance->ReadyToBubbleLoot) << "the loot keeps waiting in the save";

  world.orbPossible = true;
  // The orphan check comes first, as at a camp load, and must leave the waiting loot of this
  // granted run alone.
  manager->CheckForOrphanedRun();
  manager->CheckBubbleRewards();
  ASSERT_EQ(world.orbs.size(), 1u);
  EXPECT_EQ(world.orbs[0].loot, (std::vector<std::string>{"Egg_Blue_1", "Egg_Blue_1"}));
  ASSERT_TRUE(world.orbs[0].at);
  EXPECT_FLOAT_EQ((*world.orbs[0].at)[0], 4.0f);
  EXPECT_FLOAT_EQ((*world.orbs[0].at)[1], 5.0f);
  // The flag alone decides whether an orb is due. The loot list keeps its two entries, so the
  // repeated call below would make a second orb if it went by the list.
  EXPECT_FALSE(world.stored->ActiveRunInstance->ReadyToBubbleLoot);
  EXPECT_EQ(world.stored->ActiveRunInstance->BubbledLoot.size(), 2u) << "the loot stays in the record";
  manager->CheckBubbleRewards();
  EXPECT_EQ(world.orbs.size(), 1u);
}

TEST(TowerBubbleLoot, TheHomeCampLoadGrantsTheOpenRunAndLandsItsOrbInTheSameVisit) {
  GrantWorld world;
  SaveData_TreasureTowerRunInstance run;
  // Two floors are finished and the third is open with an egg on offer. The orb should hold the 2
  // confirmed eggs, not 3.
  run.FloorInstances = {Floor({Reward("Chalice_Currency", 5)}), Floor({Reward("Egg_Blue_1", 2)}), Floor({}, {Reward("Egg_Blue_1", 1)})};
  run.CompletedFloors = 2;
  auto manager = world.WithRun(run);
  manager->OnLevelLoaded(false);
  EXPECT_TRUE(world.grantSets.empty()) << "another level than the camp checks nothing";
  // One call has to grant the run first and make the orb afterwards. In the opposite order the orb
  // would have to wait for another visit, as there is no loot before the grant.
  manager->OnLevelLoaded(true);
  EXPECT_EQ(world.grantSets.size(), 1u);
  EXPECT_EQ(world.held[CurrencyID::Energy], 5);
  ASSERT_EQ(world.orbs.size(), 1u);
  EXPECT_EQ(world.orbs[0].loot, (std::vector<std::string>{"Egg_Blue_1", "Egg_Blue_1"}));
  EXPECT_FALSE(world.orbs[0].at) << "without a beacon record the orb starts at the screen's centre";
  EXPECT_TRUE(world.stored->ActiveRunInstance->DidComplete);
  // Loading the camp again finds the run closed and the orb delivered, so both counts stay at 1.
  manager->OnLevelLoaded(true);
  EXPECT_EQ(world.grantSets.size(), 1u);
  EXPECT_EQ(world.orbs.size(), 1u);
}

// --- The funnel

TEST(TowerFunnel, TheEdgeCasesReportTheirValues) {
  GrantWorld world;
  world.held[CurrencyID::Premium] = 500;
  SaveData_TreasureTowerRunInstance run;
  run.FloorInstances = {Floor({Reward("Chalice_Currency", 1)}), Floor({}, {Reward("Egg_Blue_1", 1)})};
  // With no floor completed the player stands on the first one, which the events report as floorId
  // "1": the count starts at 1, not at 0.
  run.CompletedFloors = 0;
  run.ThemeID = "Theme_A";
  run.BucketID = "B0";
  auto manager = world.WithRun(run);

  {
    SCOPED_TRACE("start paid with 20 gems");
    TreasureTowerManager::CostToPlay cost;
    cost.CurrencyType = CurrencyID::Premium;
    cost.AmountToPay = 20;
    // Passing a cost makes this a paid start, reported as a replay with the cost's currency and
    // amount. The run's ID, theme and bucket are taken from the active run, not from the
    // arguments.
    manager->FunnelEvent(Steps::start, nullptr, false, false, TreasureTowerFunnelEventVisibleStatus::unset, false, false, &cost);
    const auto& v = world.funnelEvents.back();
    EXPECT_EQ(v.playStatus, TreasureTowerFunnelEventPlayStatus::replay);
    EXPECT_EQ(v.currencyType, CurrencyID::Premium);
    EXPECT_EQ(v.currencyAmount, 20);
    EXPECT_EQ(v.type, TreasureTowerFunnelEventTypes::hub);
    EXPECT_EQ(v.floorId, "1");
    EXPECT_EQ(v.instanceId, "run-1");
    EXPECT_EQ(v.theme, "Theme_A");
    EXPECT_EQ(v.bucketName, "B0");
  }
  {
    SCOPED_TRACE("a click on the third jar");
    auto params = std::make_shared<TreasureTowerActionParams>();
    // Jars are indexed from 0 in the action and numbered from 1 in the event, so index 2 is
    // reported as jar 3.
    params->SelectedJarIndex = 2;
    const TreasureTowerAction action(TreasureTowerAction::ActionType::SelectJar, params);
    const SaveData_TreasureTowerReward won = Reward("Egg_Blue_1", 3);
    manager->FunnelEvent(Steps::click_jar, &action, false, true, TreasureTowerFunnelEventVisibleStatus::unset, false, false,
                         nullptr, &won);
    const auto& v = world.funnelEvents.back();
    EXPECT_EQ(v.jarNumberClicked, 3);
    EXPECT_EQ(v.rewardWon, "Egg_Blue_1");
    EXPECT_EQ(v.rewardAmountWon, 3);
    EXPECT_EQ(v.type, TreasureTowerFunnelEventTypes::floor);
    EXPECT_EQ(v.floorType, TreasureTowerFunnelFloorType::Default);
  }
  {
    SCOPED_TRACE("a watch-to-earn continue");
    // This action carries no parameters, so the event must be built without reading them.
    const TreasureTowerAction action(TreasureTowerAction::ActionType::W2EToContinue, nullptr);
    manager->FunnelEvent(Steps::zomblins_continue, &action);
    const auto& v = world.funnelEvents.back();
    EXPECT_EQ(v.zomblinsContinueType, TreasureTowerFunnelEventZomblinsContinueType::w2e);
    EXPECT_EQ(v.currencyType, CurrencyID::Premium);
    EXPECT_EQ(v.currencyAmount, manager->GetPayToContinueGemCost());
    // Guards the line above, which would also pass if the cost and the reported amount were both
    // 0.
    EXPECT_GT(v.currencyAmount, 0);
  }
  {
    SCOPED_TRACE("a beacon sight with five tokens");
    // Sending the event also records the sight. The checks that follow show it is kept per status
    // and separately for beacon and icon: five tokens at the beacon says nothing about free play
    // or about the icon.
    manager->FunnelEvent(Steps::visible, nullptr, false, false, TreasureTowerFunnelEventVisibleStatus::fiveTokens, true, false);
    EXPECT_EQ(world.funnelEvents.back().source, TreasureTowerFunnelEventSource::beacon);
    using VS = TreasureTowerFunnelEventVisibleStatus;
    EXPECT_TRUE(manager->GetUserHasSeenTTBeacon(VS::fiveTokens));
    EXPECT_FALSE(manager->GetUserHasSeenTTBeacon(VS::freeplay));
    EXPECT_FALSE(manager->GetUserHasSeenTTBeacon(VS::other));
    EXPECT_FALSE(manager->GetUserHasSeenTTIcon(VS::fiveTokens));
    EXPECT_FALSE(manager->GetUserHasSeenTTIcon(VS::unset));
  }
}

// The list starts with the floor's rewards, and each top floor prize adds one entry and sends one
// event. One grand prize and two others make three events, and finish then repeats the full list.
// Entries of the same name are not merged: Chalice_Currency appears with 1 and again with 2.
TEST(TowerFunnel, ATopFloorClaimSendsGrowingGrandPrizeTextsThenFinish) {
  GrantWorld world;
  SaveData_TreasureTowerTopFloor top;
  top.GrandPrize = Reward("Egg_Blue_1", 1, TreasureTowerRarity::Event);
  top.OtherRewards = {Reward("Chalice_Currency", 2), Reward("TreasureTower_Token_Currency", 3)};
  top.DidClaim = true;
  SaveData_TreasureTowerRunInstance run;
  run.FloorInstances = {Floor({Reward("Chalice_Currency", 1)})};
  run.CompletedFloors = 1;
  run.TopFloorInstance = top;
  auto manager = world.WithRun(run);
  manager->OnExitWithRewards(nullptr);
  std::vector<std::string> texts;
  // Joins step and rewards into one line, so a single comparison covers order, number and content
  // of the events.
  for (const auto& v : world.funnelEvents) texts.push_back(TreasureTowerFunnelText(v.step) + " " + v.rewards);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       R"(grand_rewards_granted [{"Chalice_Currency":1},{"Egg_Blue_1":1}])",
                       R"(grand_rewards_granted [{"Chalice_Currency":1},{"Egg_Blue_1":1},{"Chalice_Currency":2}])",
                       R"(grand_rewards_granted [{"Chalice_Currency":1},{"Egg_Blue_1":1},{"Chalice_Currency":2},{"TreasureTower_Token_Currency":3}])",
                       R"(finish [{"Chalice_Currency":1},{"Egg_Blue_1":1},{"Chalice_Currency":2},{"TreasureTower_Token_Currency":3}])",
                   }));
}

TEST(TowerFunnel, RewardTextsAreWrittenAsJsonAndTheEnumerationsAsTheirTexts) {
  // The text is an array with one object per reward, not one object for all, so repeated names can
  // stand side by side.
  EXPECT_EQ(TreasureTowerManager::RewardsStringBuilder({Reward("A", 2), Reward("B", 1)}), R"([{"A":2},{"B":1}])");
  // A quote and a backslash inside a name have to be escaped, or the text would stop being valid
  // JSON.
  EXPECT_EQ(TreasureTowerManager::RewardsStringBuilder({Reward(R"(Odd"Name\)", 1)}), R"([{"Odd\"Name\\":1}])");
  // The enumerator ends in an underscore because continue is a C++ keyword, and 5tokens could not
  // be an identifier at all. The texts therefore cannot be taken from the enumerator names.
  EXPECT_EQ(TreasureTowerFunnelText(TreasureTowerFunnelEventSteps::continue_), "continue");
  EXPECT_EQ(TreasureTowerFunnelText(TreasureTowerFunnelEventVisibleStatus::fiveTokens), "5tokens");
  EXPECT_EQ(TreasureTowerFunnelText(TreasureTowerFunnelEventVisibleStatus::unset), "");
  EXPECT_EQ(TreasureTowerFunnelText(TreasureTowerFunnelFloorType::Jackpot), "treasure_room");
  EXPECT_EQ(TreasureTowerFunnelText(TreasureTowerFunnelEventPlayStatus::none), "");
  EXPECT_EQ(TreasureTowerFunnelCurrencyText(CurrencyID::TreasureTower_Token), "tokens");
  // A currency without a funnel text gives an empty string, not an error.
  EXPECT_EQ(TreasureTowerFunnelCurrencyText(CurrencyID::Energy), "");
}

TEST(TowerFunnel, TutorialStepsNameTheirFloorAndTheAppearStepSendsNothing) {
  GrantWorld world;
  auto manager = world.Started();
  // Six calls give five events: step 0 is silent and steps 1 to 5 each name the floor of their own
  // number.
  for (std::int32_t step = 0; step <= 5; ++step) manager->TreasureTowerFTUEFunnel(step);
  EXPECT_EQ(world.tutorialEvents, (std::vector<std::pair<std::string, std::int32_t>>{
                                      {"floor_01", 1}, {"floor_02", 2}, {"floor_03", 3}, {"floor_04", 4}, {"floor_05", 5}}));
}

}  // namespace
}  // namespace ashvale::treasure_tower_test
