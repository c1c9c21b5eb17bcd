// The reward roll of a start (the rising mastery-point chance, free and premium rewards, the roll
// budget, bad loot data, the uncommon quota), rarity by threshold, quantity scaling, durations, the
// skip price and the skip itself with its one paid save.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "DragonMissionRewardsFixture.h"
#include "core/TestKillPoint.h"
#include "features/dragon_missions/ui/DragonMissionsWorldMapHUD.h"
#include "game/hud/UGUI_CurrencyWidget.h"
#include "platform/engine/Engine.h"
#include "support/TempDir.h"

namespace ashvale::dragon_missions_test {
namespace {

using Strings = std::vector<std::string>;
using Ints = std::vector<int>;

// Builds a missions manager from configured sheets, scripts the random source and checks what a
// roll, a timer or a skip leaves behind. Columns come before Ready(), which builds the manager
// from them, while draws, picks and the experiment's fields can still change afterwards. Roll()
// hands back an instance that is not yet active, so the timer and skip tests put it into
// GetActiveMissions() themselves and set StartTimeSeconds against the shared clock now. The
// wallet, saves, log and analyticsData collect what the manager did; tests clear them just before
// the step they measure.
class DragonMissionRewards : public DragonMissionRewardsFixture {};

// The chance is 20% plus the step for each attempt since the last point, so with a step of 0.2 the
// rolls run at 0.2, 0.4, 0.6 and 0.8. A draw below the chance hits and puts the count back to
// zero.
TEST_F(DragonMissionRewards, TheMasteryChanceRisesByItsStepUntilAPointAndStartsAgain) {
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  // Three misses, a hit at 0.8, then a miss at the base chance again.
  draws = {0.9f, 0.9f, 0.9f, 0.5f, 0.9f};
  const SaveData_DragonMissionInstance rolled = Roll(*manager, 5);
  // A mastery point takes the place of the loot roll for its reward instead of being added to it,
  // so five rewards stay five.
  EXPECT_EQ(Prefabs(rolled.FreeRewards),
            (Strings{"Stonex3", "Stonex3", "Stonex3", "DragonMission_Mastery_Pointx2", "Stonex3"}));
  EXPECT_EQ(Chances(rolled.FreeRewards), (Ints{20, 40, 60, 80, 20}));
  // The hit cleared the counter and the miss after it counted one. The counter sits in the
  // mission's progression, which is how it carries over to the next start.
  EXPECT_EQ(manager->GetOrCreateMissionProgression("M").MasteryRollAttempts, 1);

  // Four earlier attempts carried over: the first roll is certain to be a mastery point.
  manager->GetOrCreateMissionProgression("M").MasteryRollAttempts = 4;
  // 0.2 + 4 x 0.2 makes 1.0, and there even a draw of 1.0 has to hit.
  draws = {1.0f, 0.9f};
  const SaveData_DragonMissionInstance carried = Roll(*manager, 5);
  EXPECT_EQ(carried.FreeRewards.front().PrefabName, "DragonMission_Mastery_Point");
  EXPECT_EQ(carried.FreeRewards.front().MasteryDropChance, 100);
  EXPECT_EQ(carried.FreeRewards[1].MasteryDropChance, 20);
  EXPECT_TRUE(log.Errors().empty());
}

// The level gives five rewards and the tier is the number of them that are free. Tier 2 splits
// them 2 and 3; tier 0 moves all five to the premium side instead of dropping them.
TEST_F(DragonMissionRewards, TheSuccessTierSaysHowManyRewardsAreFree) {
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  const SaveData_DragonMissionInstance two = Roll(*manager, 2);
  EXPECT_EQ(two.FreeRewards.size(), 2u);
  EXPECT_EQ(two.PremiumRewards.size(), 3u);
  const SaveData_DragonMissionInstance none = Roll(*manager, 0);
  EXPECT_TRUE(none.FreeRewards.empty());
  EXPECT_EQ(none.PremiumRewards.size(), 5u);
}

// The level asks for 25 rewards, more than the budget allows. A tier of 25 puts whatever is rolled
// on the free side, so the size of FreeRewards is the number of good rolls.
TEST_F(DragonMissionRewards, TheRollBudgetEndsAtNineteenAndBadTemplatesSpendIt) {
  MissionColumns({}, {{"L_A", "0", "3600", "1", "1", "Any", "Easy", "0.25", "25"}});
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  // A step of zero holds the chance at 20% however many misses pile up. With 0.2 the fifth roll
  // would already be certain.
  experiment->MasteryPointDropChanceStep = 0.0f;  // never a mastery point at the draws of 0.99
  const SaveData_DragonMissionInstance rolled = Roll(*manager, 25);
  EXPECT_EQ(rolled.FreeRewards.size(), 19u);
  // Running out keeps what was rolled so far, and the shortfall is logged once, not once per
  // missing reward.
  EXPECT_EQ(log.Count("Failed to roll rewards for loot table Loot_M, check config data!"), 1);

  // A template that is no object definition is logged and rolled again for the same reward, out
  // of the same budget: one bad roll leaves room for 18.
  log.Clear();
  // The scripted results are used in order and the last one repeats: Nope once, then Stone for the
  // rest of the start.
  rolls["Loot_M"] = {{"Nope", 1}, {"Stone", 3}};
  const SaveData_DragonMissionInstance retried = Roll(*manager, 25);
  EXPECT_EQ(retried.FreeRewards.size(), 18u);
  EXPECT_EQ(retried.FreeRewards.front().PrefabName, "Stone");
  EXPECT_EQ(log.Count("Found bad data in loot table Loot_M: invalid MatchObjectDefinition Nope"), 1);

  // A table of nothing but bad templates uses the budget up and stops, never loops.
  log.Clear();
  rolls["Loot_M"] = {{"Nope", 1}};
  const SaveData_DragonMissionInstance bad = Roll(*manager, 5);
  EXPECT_TRUE(bad.FreeRewards.empty());
  // Nineteen lines for five wanted rewards: the budget bounds the loop, not the number of rewards
  // still to find.
  EXPECT_EQ(log.Count("Found bad data in loot table Loot_M"), 19);
}

// Positions count across free and premium rewards together: 0 and 1 are free, 2 to 4 premium.
// Position 3 is therefore PremiumRewards[1] and position 0 is FreeRewards[0]. A picked position
// leaves the pool, so one reward cannot fill the quota twice.
TEST_F(DragonMissionRewards, TheUncommonQuotaReplacesCommonRewardsAtPickedPositions) {
  MissionColumns({{"Min_Uncommon_Rewards", "2"}});
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  experiment->MasteryPointDropChanceStep = 0.05f;
  // Five commons; the quota picks position 3 of [0..4], then position 0 of what is left.
  picks = {3, 0};
  const SaveData_DragonMissionInstance rolled = Roll(*manager, 2);
  EXPECT_EQ(Prefabs(rolled.FreeRewards), (Strings{"Gem_Bigx1", "Stonex3"}));
  EXPECT_EQ(Prefabs(rolled.PremiumRewards), (Strings{"Stonex3", "Gem_Bigx1", "Stonex3"}));
  // The replacements carry the chance after the last roll (20 + 5 x 5), the others their own.
  EXPECT_EQ(rolled.FreeRewards[0].MasteryDropChance, 45);
  EXPECT_EQ(rolled.PremiumRewards[1].MasteryDropChance, 45);
  // Position 4 was rolled fifth, after four misses: 20 + 4 x 5 = 40.
  EXPECT_EQ(rolled.PremiumRewards[2].MasteryDropChance, 40);
  // Drawn from the two entries better than common.
  EXPECT_EQ(listRolls, (std::vector<std::size_t>{2, 2}));
}

// In the MissionPrep step, a roll that ends with no mastery point among the free rewards has one
// of them replaced; picks decides which.
TEST_F(DragonMissionRewards, TheFirstMissionFindsAMasteryPointAmongItsFreeRewards) {
  std::unique_ptr<DragonMissionsManager> manager = Unlocked();
  manager->SaveData()->FTUEState.FTUEState = FTUE::MissionPrep;
  experiment->MasteryPointDropChanceStep = 0.1f;  // five misses at the draws of 0.99
  picks = {1};
  const SaveData_DragonMissionInstance rolled = Roll(*manager, 3);
  EXPECT_EQ(Prefabs(rolled.FreeRewards), (Strings{"Stonex3", "DragonMission_Mastery_Pointx2", "Stonex3"}));
  // Five misses raised the chance to 20 + 5 x 10 = 70. The replacement records that value, not the
  // chance of the roll it overwrites.
  EXPECT_EQ(rolled.FreeRewards[1].MasteryDropChance, 70);
  // The replacement counts as a hit, so the misses are forgotten; otherwise the next start would
  // begin at 70%.
  EXPECT_EQ(manager->GetOrCreateMissionProgression("M").MasteryRollAttempts, 0);

  // A point rolled last among the paid rewards leaves the free ones without: one of them is still
  // replaced (picked: the first).
  manager->GetOrCreateMissionProgression("M").MasteryRollAttempts = 0;
  // The chances are 0.2, 0.3, 0.4, 0.5 and 0.6, so the last draw is the one that hits, past the
  // three free rewards.
  draws = {0.9f, 0.9f, 0.9f, 0.9f, 0.1f};
  picks = {0};
  const SaveData_DragonMissionInstance paid = Roll(*manager, 3);
  EXPECT_EQ(Prefabs(paid.FreeRewards), (Strings{"DragonMission_Mastery_Pointx2", "Stonex3", "Stonex3"}));
  EXPECT_EQ(paid.PremiumRewards.back().PrefabName, "DragonMission_Mastery_Point");

  // A free reward that is a point already: nothing is replaced.
  manager->GetOrCreateMissionProgression("M").MasteryRollAttempts = 0;
  // The first draw hits at 0.2 and the other four miss at 0.2, 0.3, 0.4 and 0.5.
  draws = {0.1f, 0.9f, 0.9f, 0.9f, 0.9f};
  const SaveData_DragonMissionInstance found = Roll(*manager, 3);
  EXPECT_EQ(Prefabs(found.FreeRewards), (Strings{"DragonMission_Mastery_Pointx2", "Stonex3", "Stonex3"}));
  EXPECT_EQ(Prefabs(found.PremiumRewards), (Strings{"Stonex3", "Stonex3"}));
}

// Grindable_Reward names a loot table and the quantity is the number of entries in the list. The
// x2 of each entry is the table's own amount and is not multiplied by the 3.
TEST_F(DragonMissionRewards, RepeatableRewardsAreRolledOnceAndCopied) {
  Table("Loot_Grind", {{"Relic", 1.0f, 2}});
  MissionColumns({{"Grindable_Reward", "Loot_Grind"}, {"Grindable_Reward_Quantity", "3"}});
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  const SaveData_DragonMissionInstance rolled = Roll(*manager, 5);
  EXPECT_EQ(Prefabs(rolled.GrindableRewards), (Strings{"Relicx2", "Relicx2", "Relicx2"}));
}

// Rarity is worked out from the item's chance in the mission's loot table. An item missing from
// the table, or no mission to take a table from, falls back to Common.
TEST_F(DragonMissionRewards, RarityIsTheSmallestThresholdTheChanceIsStillBelow) {
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  const DragonMission* mission = manager->GetMissionById("M");
  // The optional last argument receives the chance behind the answer, 5% for Gem_Rare.
  float chance = 0.0f;
  EXPECT_EQ(manager->GetRarityForMissionReward("Gem_Rare", 1, mission, chance), RarityID::Rare);
  EXPECT_FLOAT_EQ(chance, 0.05f);
  EXPECT_EQ(manager->GetRarityForMissionReward("Gem_Big", 1, mission), RarityID::Uncommon);
  EXPECT_EQ(manager->GetRarityForMissionReward("Stone", 3, mission), RarityID::Common);
  EXPECT_EQ(manager->GetRarityForMissionReward("Unknown", 1, mission), RarityID::Common);
  EXPECT_EQ(manager->GetRarityForMissionReward("Stone", 3, nullptr), RarityID::Common);
  // The unrolled table is kept once looked up: a changed registry does not change the answer.
  Table("Loot_M", {{"Gem_Rare", 0.9f, 1}});
  EXPECT_EQ(manager->GetRarityForMissionReward("Gem_Rare", 1, mission), RarityID::Rare);
}

// Amounts grow by the scaling factor per badge until the final mastery reward is granted; from
// then on the discount applies in place of the badges. GetUnmodifiedLootAmount goes the other way,
// from a scaled amount back to the table's.
TEST_F(DragonMissionRewards, QuantitiesScaleWithBadgesAndTheDiscountOnceMastered) {
  MissionColumns({{"Loot_Scaling_Factor", "0.5"}, {"Grindable_Loot_Discount_Factor", "0.5"}});
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  DragonMission* mission = manager->GetMissionById("M");
  SaveData_DragonMissionProgression& progression = manager->GetOrCreateMissionProgression("M");
  progression.EarnedMasteryBadges = 2;
  // L_A is the mission's only level, so it counts as mastered from the start: two levels here.
  EXPECT_EQ(manager->GetModifiedLootAmount(3, nullptr), 3);
  // Mastery points are exempt by name, so 6 stays 6 despite the badges and the discount.
  EXPECT_EQ(manager->GetUnmodifiedLootAmount("DragonMission_Mastery_Point", 6, mission), 6);

  MissionColumns(
      {{"Mastery_Levels", "L_A,L_B"}, {"Loot_Scaling_Factor", "0.5"}, {"Grindable_Loot_Discount_Factor", "0.5"}},
      {{"L_A", "0", "3600", "1", "1", "Any", "Easy", "0.25", "5"},
       {"L_B", "10", "3600", "1", "1", "Any", "Hard", "0.25", "5"}});
  // New columns need a new manager. The mission pointer and the progression reference came from
  // the one replaced here, so both are looked up again.
  manager = Ready();
  mission = manager->GetMissionById("M");
  manager->GetOrCreateMissionProgression("M").EarnedMasteryBadges = 2;
  // 3 x (1 + 2 x 0.5) = 6, and the inverse below divides by the same 2.
  EXPECT_EQ(manager->GetModifiedLootAmount(3, mission), 6);
  EXPECT_EQ(manager->GetUnmodifiedLootAmount("Stone", 6, mission), 3);
  manager->GetOrCreateMissionProgression("M").DidGrantFinalMasteryReward = true;
  // With the badges still applied the result would be 3 x 2 x 0.5 = 3, so the 2 shows that they no
  // longer count.
  EXPECT_EQ(manager->GetModifiedLootAmount(3, mission), 2);  // round(1.5)
  // 2 / 0.5 = 4, not the 3 it came from: rounding makes the inverse approximate.
  EXPECT_EQ(manager->GetUnmodifiedLootAmount("Stone", 2, mission), 4);

  // A discount of 1 keeps nothing: the modified amount is at least 1, the inverse keeps the amount.
  mission->GrindableLootDiscountFactor = 1.0f;
  EXPECT_EQ(manager->GetModifiedLootAmount(3, mission), 1);
  // The inverse would divide by 1 - 1 = 0, so a full discount needs a case of its own.
  EXPECT_EQ(manager->GetUnmodifiedLootAmount("Stone", 4, mission), 4);
}

// The world's modifier is applied to 3600 s and rounded to whole minutes before the supercharge
// takes its quarter off. The third case depends on that order: 0.75 x 3636 = 2727 rounded
// afterwards would give 2700, not 2745.
TEST_F(DragonMissionRewards, DurationsRoundToTheMinuteAndSuperchargeComesLast) {
  struct Case {
    const char* modifiers;
    bool supercharged;
    std::int64_t seconds;
  };
  const Case cases[] = {
      {"W1:1.01", false, 3660},                          // 3636 rounds up
      {"W1:1.005", false, 3600},                         // 3618 rounds down
      {"W1:1.01", true, 2745},                           // ceil(0.75 x 3660), not rounded
      {"W1:1.005", true, 2700},  {"W2:2", false, 3600},  // another world's modifier
      {"", false, 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.modifiers) + (c.supercharged ? " supercharged" : ""));
    std::unique_ptr<DragonMissionsManager> manager = Ready();
    experiment->_timerModifierRaw = c.modifiers;
    // The raw text takes effect through UpdateExperiments(), so this call has to stand between
    // setting it and asking for a duration.
    manager->UpdateExperiments();
    EXPECT_EQ(manager->GetModifiedDurationSeconds(manager->GetMasteryLevelConfigById("L_A", "M"), c.supercharged),
              c.seconds);
  }
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  EXPECT_EQ(manager->GetModifiedDurationSeconds(nullptr, false), 0);
  EXPECT_EQ(manager->GetSuperchargeDurationDeductionPercentage(manager->GetMasteryLevelConfigById("L_A", "M")), 25);
}

TEST_F(DragonMissionRewards, TimersCountDownOnTheSyncedClock) {
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  manager->SaveData()->UnlockedWorlds = {"W1"};  // no world waits to be opened
  // -1 means that no mission is running, which keeps it apart from 0, a mission that is done.
  EXPECT_EQ(manager->GetSecondsToClosestMissionComplete(), -1);
  SaveData_DragonMissionInstance a = Roll(*manager, 2);
  SaveData_DragonMissionInstance b = a;
  // Runs last 3600 s: a, started now, has all of it left, and b, started 3000 s ago, has 600.
  b.StartTimeSeconds = now - 3000;
  manager->GetActiveMissions() = {a, b};
  EXPECT_EQ(manager->GetSecondsToClosestMissionComplete(), 600);
  EXPECT_FALSE(manager->HasReadyToClaimMission());
  EXPECT_FALSE(manager->ShouldBadgeHUDAndBeacon());
  now += 600;
  EXPECT_EQ(manager->GetSecondsRemaining(&manager->GetActiveMissions()[1]), 0);
  // b is complete and no longer competes for the closest one, or this would be 0. a has 3600 - 600
  // = 3000 left.
  EXPECT_EQ(manager->GetSecondsToClosestMissionComplete(), 3000);
  EXPECT_TRUE(manager->HasReadyToClaimMission());
  EXPECT_TRUE(manager->ShouldBadgeHUDAndBeacon());
}

// A unit is 60 seconds and a started one is paid in full, so 61 s cost 2. With nothing left the
// price is still 1; refusing such a skip is up to TrySkipMissionTimer.
TEST_F(DragonMissionRewards, TheSkipPriceIsPerStartedUnitAndFreeDuringItsTutorialStep) {
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  SaveData_DragonMissionInstance instance = Roll(*manager, 2);
  const std::pair<std::int64_t, int> cases[] = {{1, 1}, {60, 1}, {61, 2}, {3600, 60}, {0, 1}, {-50, 1}};
  for (const auto& [remaining, price] : cases) {
    // Puts the end of the run exactly remaining seconds after now; a negative value is a run
    // already over.
    instance.StartTimeSeconds = now - 3600 + remaining;
    EXPECT_EQ(manager->GetGemCostForMissionTimerSkip(&instance), price) << remaining;
  }
  manager->SaveData()->FTUEState.FTUEState = FTUE::SkipMissionTimer;
  // The instance still stands at -50 s, priced at 1 a moment ago, so the tutorial step overrides
  // the minimum too.
  EXPECT_EQ(manager->GetGemCostForMissionTimerSkip(&instance), 0);
}

TEST_F(DragonMissionRewards, ASkipChargesOnceAndMovesTheStartInOneSaveWithTheWallet) {
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  manager->GetActiveMissions().push_back(Roll(*manager, 2));
  // This points into the vector of active missions, so nothing may be added to or removed from it
  // while running is in use.
  SaveData_DragonMissionInstance* running = &manager->GetActiveMissions().back();
  running->StartTimeSeconds = now - 3000;  // 600 s left: 10 gems
  saves.clear();
  int succeeded = 0;
  std::vector<std::int64_t> countDown;
  ASSERT_TRUE(manager->TrySkipMissionTimer(
      running, [&] { ++succeeded; }, {}, [&](std::int64_t left) { countDown.push_back(left); }));
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 90);
  // The callback is given the balance after the charge, 100 - 10 = 90, and is called once.
  EXPECT_EQ(countDown, (std::vector<std::int64_t>{90}));
  EXPECT_EQ(succeeded, 1);
  EXPECT_EQ(manager->GetSecondsRemaining(running), 0);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].withPlayer, WithPlayerFile::Yes);
  // The skip ends the run by moving its start back a full 3600 s, and the one saved record already
  // holds the move.
  EXPECT_EQ(saves[0].record->ActiveMissions.back().StartTimeSeconds, now - 3600);
  // No time left: no second skip.
  EXPECT_FALSE(manager->TrySkipMissionTimer(running, {}));
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 90);
  EXPECT_FALSE(manager->TrySkipMissionTimer(nullptr, {}));
}

// The skip in the mission funnel: the running mission's own dragons (their power from the owned
// records), its hired dragon, its boosters and instance, and the price paid; a free skip reports 0.
TEST_F(DragonMissionRewards, ASkipIsReportedInTheMissionFunnelWithWhatTheRunHolds) {
  // The lookup is static and so shared beyond this test. It turns a GUID into the owned dragon,
  // from which the reported charge gets its power.
  SaveData_DragonMissionInstance::SetDragonLookup([this](std::uint64_t guid) -> std::optional<QVSyncObject> {
    const SaveData_DrawnObject* record = owned.GetMonsterSaveDataWithGUID(guid);
    return record ? std::optional<QVSyncObject>(record->Export()) : std::nullopt;
  });
  for (const bool free : {false, true}) {
    SCOPED_TRACE(free ? "free" : "paid");
    std::unique_ptr<DragonMissionsManager> manager = Ready();
    if (free) manager->SaveData()->FTUEState.FTUEState = FTUE::SkipMissionTimer;
    manager->GetActiveMissions().push_back(Roll(*manager, 2));
    SaveData_DragonMissionInstance* running = &manager->GetActiveMissions().back();
    running->StartTimeSeconds = now - 3000;  // 600 s left: 10 gems
    running->InstanceId = "player_77";
    running->AssignedDragons = {"1"};
    running->HiredDragons = {"Plant_Dragon"};
    running->BoostersUsed = {"Boost_A", "Boost_B"};
    analyticsData.clear();
    ASSERT_TRUE(manager->TrySkipMissionTimer(running, {}));
    ASSERT_EQ(analyticsData.size(), 1u);
    const std::map<std::string, std::string>& funnel = analyticsData[0];
    EXPECT_EQ(funnel.at("step"), "skip");
    EXPECT_EQ(funnel.at("mission_id"), "M");
    EXPECT_EQ(funnel.at("mission_instance"), "player_77");
    EXPECT_EQ(funnel.at("skip_price"), free ? "0" : "10");
    EXPECT_EQ(funnel.at("charge"), "130") << "Fire_Dragon 100 and the hired Plant_Dragon 30";
    EXPECT_EQ(funnel.at("dragons"), R"({"dragon1":"1:Any"})") << "one slot, the own dragon first";
    EXPECT_EQ(funnel.at("stone_1"), "Boost_A");
    EXPECT_EQ(funnel.at("stone_2"), "Boost_B");
    // The third booster key is sent even when unused, as empty text.
    EXPECT_EQ(funnel.at("stone_3"), "");
    EXPECT_EQ(funnel.at("remaining_loot"),
              std::to_string(running->FreeRewards.size() + running->PremiumRewards.size()));
    EXPECT_EQ(funnel.at("duration"), "3600");
    EXPECT_EQ(funnel.at("total_badges"), "0");
    // A field added to or dropped from the event changes this count.
    EXPECT_EQ(funnel.size(), 23u);
  }
  // The lambda holds this fixture's pointer, so it has to be taken out before the fixture is
  // destroyed.
  SaveData_DragonMissionInstance::SetDragonLookup({});
}

// A funnel step of a mission not yet started makes its next run's instance id, which the start
// then uses; without the caller's dragons every slot is "NULL".
TEST_F(DragonMissionRewards, AFunnelStepBeforeTheStartCarriesTheInstanceIdTheStartWillUse) {
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  DragonMission* mission = manager->GetMissionById("M");
  ASSERT_NE(mission, nullptr);
  // The id is made on demand, not on import; the first funnel step below creates it.
  EXPECT_FALSE(mission->InstanceId.has_value());
  analyticsData.clear();
  manager->SendMissionFunnelEvent("choose", mission, {}, {}, {}, 0, 0, 0, 25);
  ASSERT_EQ(analyticsData.size(), 1u);
  ASSERT_TRUE(mission->InstanceId.has_value());
  EXPECT_EQ(analyticsData[0].at("mission_instance"), *mission->InstanceId);
  EXPECT_EQ(analyticsData[0].at("dragons"), R"({"dragon1":"NULL"})");
  EXPECT_EQ(analyticsData[0].at("charge"), "25") << "the caller's";
  EXPECT_EQ(analyticsData[0].at("charge_status"), "charged") << "below the supercharge of 40";
  // The caller's dragon text comes without its closing brace, which the event adds. A charge of 40
  // equals the supercharge value and already counts as one.
  manager->SendMissionFunnelEvent("start", mission, "Boost_A", {}, {}, 0, 0, 0, 40, std::string(R"({"dragon1":"X")"));
  EXPECT_EQ(analyticsData[1].at("dragons"), R"({"dragon1":"X"})");
  EXPECT_EQ(analyticsData[1].at("charge_status"), "supercharge");
  EXPECT_EQ(analyticsData[1].at("stone_1"), "Boost_A");
  // The second step finds the id in place and reuses it, which ties the steps of one run together.
  EXPECT_EQ(analyticsData[1].at("mission_instance"), analyticsData[0].at("mission_instance"));
}

// The gem widget a paid skip is given counts down to the gems left; a widget already gone is left be.
TEST(DragonMissionSkipWidget, TheGemWidgetCountsDownToTheGemsLeftWhileItLives) {
  platform::Engine engine;
  platform::GameObject* holder = engine.CreateGameObject("GemWidget");
  auto* widget = holder->AddComponent<UGUI_CurrencyWidget>();
  widget->AutoUpdate = false;
  widget->SetValue(100);
  const auto countDown = DragonMissionsWorldMapHUD::SkipCountDownOn(*widget);
  countDown(90);
  // The amount moves over several frames instead of jumping; 12 frames of 0.1 s, 1.2 s in all, are
  // enough to arrive at 90.
  EXPECT_TRUE(widget->Tweening());
  engine.RunFrames(12, 0.1);
  EXPECT_EQ(widget->GetDisplayedAmount(), 90);
  // The callback outlives its widget here, so it has to notice that the object is gone. The test
  // passes if the next call simply returns.
  engine.DestroyImmediate(holder);
  countDown(80);  // nothing to count on
}

TEST_F(DragonMissionRewards, ARefusedSkipChangesNothing) {
  struct Case {
    const char* what;
    bool canPurchase;
    std::int64_t gems;
    bool givenDialog;
  };
  // The price is 10 in each case. 9 gems fail on the wallet; the child-mode cases hold 100, so the
  // permission alone stops them.
  const Case cases[] = {
      {"too few gems", true, 9, false},
      {"child mode, queued dialog", false, 100, false},
      {"child mode, the caller's dialog", false, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int notEnough = 0;
    std::vector<std::string> queued;
    std::vector<std::string> shown;
    services.canMakePurchase = [&c] { return c.canPurchase; };
    services.showNotEnoughGems = [&] { ++notEnough; };
    services.showOneButtonDialog = [&](const std::string& title, const std::string& body) {
      queued.push_back(title + "|" + body);
    };
    std::unique_ptr<DragonMissionsManager> manager = Ready();
    manager->GetActiveMissions().push_back(Roll(*manager, 2));
    SaveData_DragonMissionInstance* running = &manager->GetActiveMissions().back();
    running->StartTimeSeconds = now - 3000;
    Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, c.gems);
    saves.clear();
    const auto dialog = [&](const std::string& title, const std::string& body) { shown.push_back(title + "|" + body); };
    EXPECT_FALSE(
        manager->TrySkipMissionTimer(running, {}, c.givenDialog ? dialog : DragonMissionsManager::ShowInDialog{}));
    EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), c.gems);
    EXPECT_EQ(manager->GetSecondsRemaining(running), 600);
    EXPECT_TRUE(saves.empty());
    EXPECT_EQ(notEnough, c.canPurchase ? 1 : 0);
    const std::string child = "Script/Dialog_CannotSpendGemsChild_Title|Script/Dialog_CannotSpendGemsChild_Body";
    // A dialog given by the caller replaces the queued one, so the message appears once.
    EXPECT_EQ(queued, c.canPurchase || c.givenDialog ? Strings{} : Strings{child});
    EXPECT_EQ(shown, c.givenDialog ? Strings{child} : Strings{});
  }
}

TEST_F(DragonMissionRewards, AFreeSkipChargesNothing) {
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  manager->GetActiveMissions().push_back(Roll(*manager, 2));
  SaveData_DragonMissionInstance* running = &manager->GetActiveMissions().back();
  manager->SaveData()->FTUEState.FTUEState = FTUE::SkipMissionTimer;
  saves.clear();
  // The whole 3600 s are left, which would cost 60 of the 100 gems outside the tutorial step. A
  // free skip still has to save the moved start.
  EXPECT_TRUE(manager->TrySkipMissionTimer(running, {}));
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 100);
  EXPECT_EQ(manager->GetSecondsRemaining(running), 0);
  EXPECT_EQ(saves.size(), 1u);
}

TEST_F(DragonMissionRewards, AKillAfterTheSkipsChargeSavesNeitherTheChargeNorTheMove) {
  const std::filesystem::path marker = testing_support::UniqueTempPath("ashvale-dm-skip-kill");
  // The child's memory is lost with it, so the fixture's list of saves could tell the parent
  // nothing; a file can. The lambda copies marker because services outlives this local.
  services.save = [marker](std::shared_ptr<const SaveData_DragonMissions>, WithPlayerFile) {
    std::ofstream(marker) << "saved";
  };
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  manager->GetActiveMissions().push_back(Roll(*manager, 2));
  SaveData_DragonMissionInstance* running = &manager->GetActiveMissions().back();
  // Clears a mark left by a save during setup, which would fail the check after the kill.
  std::filesystem::remove(marker);
  // EXPECT_EXIT runs the block in a child process. If the kill point is not reached, _Exit(0) ends
  // the child normally and the match on SIGKILL fails.
  EXPECT_EXIT(
      {
        setenv(TestKillPoint::kEnvironmentVariable, "DragonMissionSkip_Paid", 1);
        (void)manager->TrySkipMissionTimer(running, {});
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_FALSE(std::filesystem::exists(marker)) << "nothing was handed to the save before the kill";
  unsetenv(TestKillPoint::kEnvironmentVariable);
  // The child's charge did not touch this process, so the same skip can still be paid and saved
  // here.
  EXPECT_TRUE(manager->TrySkipMissionTimer(running, {}));
  EXPECT_TRUE(std::filesystem::exists(marker));
  std::filesystem::remove(marker);
}

// The chance is the duration over the base time, times the multiplier, in per cent: 3600 / 7200 x
// 0.5 gives 25.
TEST_F(DragonMissionRewards, TheBonusChestChanceComesFromTheNormalDuration) {
  MissionColumns({{"Bonus_Chest_Chance_Multiplier", "0.5"}, {"Bonus_Chest_Chance_Base_Time_S", "7200"}});
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  SaveData_DragonMissionInstance instance = Roll(*manager, 2);
  EXPECT_FLOAT_EQ(instance.PremiumChestChance, 25.0f);
  instance.DidSupercharge = true;
  // Taken from the supercharged 2700 s it would be 18.75, so the flag must not enter the sum.
  EXPECT_FLOAT_EQ(manager->GetPremiumChestChance(&instance), 25.0f);

  MissionColumns({{"Bonus_Chest_Chance_Multiplier", "0.5"}, {"Bonus_Chest_Chance_Base_Time_S", "0"}});
  manager = Ready();
  // A base time of 0 gives no chance at all instead of a division by zero.
  EXPECT_FLOAT_EQ(Roll(*manager, 2).PremiumChestChance, 0.0f);
  EXPECT_EQ(manager->GetGemCostForBonusReward(0), 1);
  EXPECT_EQ(manager->GetGemCostForBonusReward(3), 4);
}

}  // namespace
}  // namespace ashvale::dragon_missions_test
