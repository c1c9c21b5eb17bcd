/*
 * Checks how save records for currencies, the daily streak, the dragon shrine and house, and the
 * royal pass and beacons are stored and read back. Most tests fill a record, export it to a keyed
 * QVSyncObject, assert on its keys or texts, then rebuild a record from that data and compare
 * fields. Others build the stored object by hand, to pin what happens with absent keys, other
 * value kinds and unreadable numbers. The experiment source and the season beacon's save hook are
 * static, so tests that set them also have to clear them before their captured locals go away.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordTestSupport.h"
#include "save/QVSyncUtils.h"
#include "save/records/SaveData_Currency.h"
#include "save/records/SaveData_DailyStreak.h"
#include "save/records/SaveData_DragonHouse.h"
#include "save/records/SaveData_RoyalPass.h"
#include "save/records/SaveRecordReading.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using namespace record_test;
using Strings = std::vector<std::string>;

// --- Watch-to-earn and renewable currencies

TEST(CurrencyRecordTest, WatchToEarnPlacesAreStoredByNumberAndReadByNumberOrName) {
  // The two features are stored under their numbers, 2 and 3. The times lie above the 32-bit
  // maximum of 2,147,483,647, so a narrowing anywhere on the way through the stored form would
  // show up in the values read back.
  SaveData_W2E record;
  SaveData_W2E_FeatureState skip;
  skip.FirstWatchTime = 5'000'000'000LL;
  skip.LastWatchTime = 5'000'000'100LL;
  skip.ActiveWatchCount = 2;
  record.FeatureStates.Set(W2EFeature::QuestSkip, skip);
  record.FeatureStates.Set(W2EFeature::ChestRoom, SaveData_W2E_FeatureState());
  const QVSyncObject data = record.Export();
  // The extra parentheses are needed because the preprocessor would otherwise split the macro
  // argument at the comma inside the braces.
  EXPECT_EQ(data.GetSyncObject(0).GetKeys(), (Strings{"2", "3"}));
  EXPECT_EQ(data.GetSyncObject(0).GetSyncObject(2).GetValue(0).Text(), "5000000000");
  const SaveData_W2E back = ThroughSync(record);
  EXPECT_EQ(back.FeatureStates[W2EFeature::QuestSkip].LastWatchTime, 5'000'000'100LL);
  EXPECT_EQ(back.FeatureStates[W2EFeature::QuestSkip].ActiveWatchCount, 2);

  // Names, unknown numbers, keys that name nothing, plain-number and oversized times.
  QVSyncObject named;
  named.SetValue(SyncData_W2E_LocationState::FirstWatchTime, QVSyncValue(1234));
  // Twenty nines exceed even the unsigned 64-bit maximum of about 1.8e19. Such a time reads as 0
  // and leaves the rest of the entry usable: the first watch time of 1234 next to it still
  // arrives.
  named.SetValue(SyncData_W2E_LocationState::LastWatchTime, QVSyncValue("99999999999999999999"));
  QVSyncObject states;
  states.SetValue("QuestSkip", named);
  states.SetValue("3", SaveData_W2E_FeatureState().Export());
  states.SetValue("abc", named);
  states.SetValue("9", named);
  // A plain number stands where a nested state belongs. The entry is kept with default contents
  // instead of failing the whole import.
  states.SetValue("1", QVSyncValue(7));
  QVSyncObject stored;
  stored.SetValue(SyncData_W2E::FeatureStates, states);
  const SaveData_W2E read{stored};
  // Five entries go in and four come out: "abc" is dropped, while the unknown number 9 keeps its
  // place and the name "QuestSkip" finds the same feature as its number would.
  EXPECT_EQ(read.FeatureStates.Count(), 4);
  EXPECT_EQ(read.FeatureStates[W2EFeature::QuestSkip].FirstWatchTime, 1234);
  EXPECT_EQ(read.FeatureStates[W2EFeature::QuestSkip].LastWatchTime, 0);
  EXPECT_TRUE(read.FeatureStates.ContainsKey(static_cast<W2EFeature>(9)));
  EXPECT_EQ(read.FeatureStates[W2EFeature::DuplicateItem].ActiveWatchCount, 0);
}

TEST(CurrencyRecordTest, RenewableCurrenciesKeepTheirOrderAndTheNoRefillMarker) {
  SaveData_RenewableCurrencies record;
  SaveData_RenewableCurrency energy;
  energy.CurrencyID = CurrencyID::DragonMission_Energy;
  energy.Amount = 7;
  energy.DidInitialize = true;
  SaveData_RenewableCurrency tokens;
  tokens.CurrencyID = CurrencyID::TreasureTower_Token;
  tokens.LastUpdateTimeS = 1'700'000'000;
  // The energy entry never sets its update time, so it carries the default of -1 through the
  // export, while the token entry carries a real time. Their positions in the list are the keys, 0
  // and 1.
  record.RenewableCurrencies = {energy, tokens};
  const QVSyncObject data = record.Export();
  EXPECT_EQ(data.GetSyncObject(0).GetSyncObject(0).GetValue(SyncData_RenewableCurrency::LastUpdateTimeS).Text(), "-1");
  const SaveData_RenewableCurrencies back = ThroughSync(record);
  ASSERT_EQ(back.RenewableCurrencies.size(), 2u);
  EXPECT_EQ(back.RenewableCurrencies[0].LastUpdateTimeS, -1);
  EXPECT_TRUE(back.RenewableCurrencies[0].DidInitialize);
  EXPECT_EQ(back.RenewableCurrencies[1].CurrencyID, CurrencyID::TreasureTower_Token);
  EXPECT_EQ(back.RenewableCurrencies[1].LastUpdateTimeS, 1'700'000'000);
  // Fresh: -1; imported without the key: 0.
  EXPECT_EQ(SaveData_RenewableCurrency().LastUpdateTimeS, -1);
  EXPECT_EQ(SaveData_RenewableCurrency{QVSyncObject()}.LastUpdateTimeS, 0);
}

// --- Daily streak and dragon shrine

class DailyStreakTest : public testing::Test {
 protected:
  // The source is static and outlives a test. Clearing it here, which also happens after a failed
  // ASSERT, keeps a later test from calling a lambda whose captured local no longer exists.
  void TearDown() override { DailyStreakExperimentData::SetSource(nullptr); }
};

TEST_F(DailyStreakTest, WithoutAnExperimentAnswerTheStreakTakesTheFallback) {
  // No source is set at this point, so the import settles on the fallback at once and the
  // experiment data is there right after construction.
  const SaveData_DailyStreak streak{QVSyncObject()};
  EXPECT_EQ(streak.LastLoginTime, 0);
  // A default-constructed streak marks "no login yet" with -1, whereas an import without the key
  // gives 0. Code that tests for a first login has to cope with both.
  EXPECT_EQ(SaveData_DailyStreak().LastLoginTime, -1);
  EXPECT_TRUE(streak.DayStates.empty());
  ASSERT_NE(streak.ExperimentData(), nullptr);
  EXPECT_FALSE(streak.ExperimentData()->Active);
  EXPECT_EQ(streak.ExperimentData()->FeatureUnlockDP, 10);
  EXPECT_EQ(streak.ExperimentData()->IntroGroupId, "Group_Intro_Conservative");
  EXPECT_FALSE(streak.ExperimentData()->GemCostConfig.has_value());
}

TEST_F(DailyStreakTest, TheStoredExperimentIsIgnoredAndALateAnswerArrivesInPlace) {
  // Holds the success callback so that the test decides when the answer arrives. A newer request
  // overwrites the older one, which matters for the order of the steps below.
  DailyStreakExperimentData::Success pending;
  // The source has to be in place before a record is imported, since the import is what asks for
  // the experiment.
  DailyStreakExperimentData::SetSource(
      [&pending](DailyStreakExperimentData::Success success, DailyStreakExperimentData::Failure) {
        pending = std::move(success);
      });
  SaveData_DailyStreak streak;
  streak.IsUnlockedDP = true;
  streak.GlobalStreak = 4;
  streak.LastLoginTime = 1'700'000'000;
  // The repeated "day_1" is deliberate: the list keeps three entries, and a lookup by id returns
  // the earlier one, which is achieved.
  streak.DayStates = {{"day_1", true}, {"day_2", false}, {"day_1", false}};
  auto stored = std::make_shared<DailyStreakExperimentData>();
  stored->FeatureUnlockDP = 3;
  // This experiment is exported under key 6 with an unlock value of 3, yet the import below does
  // not take it over. The record waits for the source instead.
  streak.ImportDailyStreakExperimentData(stored);
  const QVSyncObject data = streak.Export();
  // The comparison is sensitive to order: the keys come in the order in which the export writes
  // them, which is not numeric. Moving a write in the export breaks this line even if the content
  // stays the same.
  EXPECT_EQ(data.GetKeys(),
            (Strings{"0", "3", "4", "10", "7", "15", "16", "1", "5", "2", "8", "9", "11", "12", "13", "14", "6"}));
  EXPECT_EQ(data.GetSyncObject(6).GetKeys(), (Strings{"0", "2", "3", "7"}));

  SaveData_DailyStreak back{ThroughJson(data)};
  EXPECT_EQ(back.GlobalStreak, 4);
  EXPECT_EQ(back.LastLoginTime, 1'700'000'000);
  EXPECT_EQ(back.ExperimentData(), nullptr);  // the answer is still to come
  // While the answer is outstanding there is nothing to write, so the key is left out altogether.
  EXPECT_FALSE(back.Export().ContainsKey(SyncData_DailyStreak::ExperimentData));
  ASSERT_EQ(back.DayStates.size(), 3u);
  EXPECT_TRUE(back.GetDayState("day_1")->IsAchieved);  // the first of the two
  EXPECT_EQ(back.GetDayState("day_9"), nullptr);

  auto served = std::make_shared<DailyStreakExperimentData>();
  served->Active = true;
  served->FeatureUnlockDP = 25;
  ASSERT_TRUE(pending);
  // Calling the stored callback fills the existing record in place. No second import is needed,
  // and the value is now the served 25, not the stored 3.
  pending(served);
  ASSERT_NE(back.ExperimentData(), nullptr);
  EXPECT_EQ(back.ExperimentData()->FeatureUnlockDP, 25);

  // An answer for a record that is gone is dropped.
  {
    // Constructing this record asks the source again, so the callback held in pending now belongs
    // to it. The record is destroyed at the closing brace, before the answer is delivered.
    const SaveData_DailyStreak gone{QVSyncObject()};
  }
  pending(served);
}

TEST(DragonShrineTest, RewardListsAndTheChestSurviveTheJsonForm) {
  SaveData_DragonShrine shrine;
  // Keys 2 and 8 are missing for the fresh shrine. They appear at their own places in the write
  // order once the shrine is filled further down.
  EXPECT_EQ(shrine.Export().GetKeys(), (Strings{"0", "1", "3", "4", "5", "6", "7", "9"}));
  const SaveData_DragonShrine empty = ThroughSync(shrine);
  EXPECT_EQ(empty.m_currentRewardList, EventRewardList{});
  EXPECT_EQ(empty.m_previewRewardList, EventRewardList{});

  shrine.m_progress = 40;
  shrine.m_currentRewardList = EventRewardList{{"Chest_Gold", 1}, {"Gem_Pile", 20}};
  shrine.m_previewRewardList = EventRewardList{{"Egg_Rare", 2}};
  shrine.m_chestExpiring = true;
  shrine.m_timeOfChestComplete = 1'700'000'000;
  shrine.m_dragonShrineTier = 3;
  const QVSyncObject data = shrine.Export();
  EXPECT_EQ(data.GetKeys(), (Strings{"0", "1", "2", "8", "3", "4", "5", "6", "7", "9"}));
  const SaveData_DragonShrine back = ThroughSync(shrine);
  EXPECT_EQ(back.m_currentRewardList, shrine.m_currentRewardList);
  EXPECT_EQ(back.m_previewRewardList, shrine.m_previewRewardList);
  EXPECT_TRUE(back.m_chestExpiring);
  // The expiry is derived from the completion time: 1,700,000,000 plus 86,400 seconds, one day,
  // gives 1,700,086,400.
  EXPECT_EQ(back.ChestExpiryTime(), 1'700'086'400);

  // A count stored as a plain number reads the same as its text.
  QVSyncObject reward;
  reward.SetValue(SyncData_EventReward::Name, QVSyncValue("Gem_Pile"));
  reward.SetValue(SyncData_EventReward::Count, QVSyncValue(20));
  QVSyncObject list;
  list.SetValue(0, reward);
  QVSyncObject stored;
  stored.SetValue(SyncData_DragonShrine::CurrentRewardsList, list);
  EXPECT_EQ(SaveData_DragonShrine{stored}.m_currentRewardList, (EventRewardList{{"Gem_Pile", 20}}));
}

// --- Dragon house

TEST(DragonHouseRecordTest, AnEmptyObjectImportsAsAFreshHouse) {
  const SaveData_DragonHouse house{QVSyncObject()};
  EXPECT_EQ(house.InventoryData.Items().Count(), 0);
  EXPECT_EQ(house.Basket.Items().Count(), 0);
  // The four deals are optionals, so this one condition checks that none of them was created by
  // the import.
  EXPECT_FALSE(house.DailyDeals.Item1 || house.DailyDeals.Item2 || house.DailyDeals.Item3 || house.DailyDeals.ItemX);
  EXPECT_EQ(house.DailyDeals.LastRefreshTime, 0);
  // An absent key must leave this flag true, unlike flags elsewhere in these records that fall
  // back to false.
  EXPECT_TRUE(house.MergeRequiresOverlap);
  EXPECT_EQ(house.MaximumMoodPoints, 0);
  EXPECT_EQ(house.PlayerSeenShopItems.Count(), 0u);
  EXPECT_EQ(house.Export().GetCount(), 20);
}

TEST(DragonHouseRecordTest, EveryFieldSurvivesTheJsonFormAndTheMaximumFollowsTheTotal) {
  SaveData_DragonHouse house;
  house.InventoryData.SetItemAmount("Chair", 2);
  house.Basket.SetItemAmount("Lamp", 1);
  SaveData_TimedShopEntry deal;
  deal.m_timedShopId = "deal_b";
  deal.m_prefabId = "Sofa";
  house.DailyDeals.Item2 = deal;
  house.DailyDeals.LastRefreshTime = 1'700'000'000;
  house.PlayerSeenShopItems.Add("Sofa");
  house.MergeRequiresOverlap = false;
  house.TotalMoodPoints = 120;
  // The maximum is set below the total on purpose. It comes back as 120, not 80, because a maximum
  // under the current total is lifted to it.
  house.MaximumMoodPoints = 80;
  house.Tutorial.DidPurchaseRiggedGacha = true;
  // This value is above the signed 64-bit maximum of about 9.22e18 but fits an unsigned one, so
  // reading the text through a signed type would lose it.
  house.DustSpawnTimestamp = 18'000'000'000'000'000'000ULL;
  house.MayhemStartTimestamp = 1'700'000'500;
  house.MayhemCrateCollectedDay = 200;
  house.CCRewards.Add("cc_1");
  house.dustBunniesInCamp.m_timestamp = 3;
  house.dustBunniesInCamp.AddBunnyData(77, "Bunny_1", 2, true, "Level_Home");

  const QVSyncObject data = house.Export();
  // Empty deals write no key: the second deal is under 1 and the refresh time under 5, with
  // nothing in between.
  EXPECT_EQ(data.GetSyncObject(SyncData_DragonHouse::DailyDeals).GetKeys(), (Strings{"1", "5"}));
  EXPECT_EQ(data.GetValue(SyncData_DragonHouse::DustSpawnTimestamp).Text(), "18000000000000000000");
  const SaveData_DragonHouse back = ThroughSync(house);
  EXPECT_EQ(back.InventoryData.GetItemAmount("Chair"), 2);
  EXPECT_EQ(back.Basket.GetItemAmount("Lamp"), 1);
  EXPECT_FALSE(back.DailyDeals.Item1.has_value());
  ASSERT_TRUE(back.DailyDeals.Item2.has_value());
  EXPECT_EQ(back.DailyDeals.Item2->m_prefabId, "Sofa");
  EXPECT_EQ(back.DailyDeals.LastRefreshTime, 1'700'000'000);
  EXPECT_FALSE(back.MergeRequiresOverlap);
  EXPECT_EQ(back.MaximumMoodPoints, 120);
  EXPECT_TRUE(back.Tutorial.DidPurchaseRiggedGacha);
  EXPECT_EQ(back.DustSpawnTimestamp, house.DustSpawnTimestamp);
  EXPECT_EQ(back.MayhemStartTimestamp, 1'700'000'500u);
  EXPECT_TRUE(back.CCRewards.Contains("cc_1"));
  EXPECT_EQ(back.dustBunniesInCamp, house.dustBunniesInCamp);

  // No key 20: the maximum starts at the total. A refresh time under key 4 is not read.
  QVSyncObject older = data;
  QVSyncObject withoutMaximum;
  // The copy leaves out key 20 and takes over the other values unchanged, so the missing maximum
  // is the sole difference from the full export.
  for (const std::string& key : older.GetKeys())
    if (key != "20") withoutMaximum.SetValue(key, older.GetValue(key));
  EXPECT_EQ(SaveData_DragonHouse{withoutMaximum}.MaximumMoodPoints, 120);
  QVSyncObject deals;
  deals.SetValue(SyncData_DragonHouse_DailyDeals::LastRefreshTime, QVSyncValue("1700000000"));
  EXPECT_EQ(SaveData_DragonHouse_DailyDeals{deals}.LastRefreshTime, 0);
  QVSyncObject badStamp;
  badStamp.SetValue(SyncData_DragonHouse::MayhemStartTimestamp, QVSyncValue("later"));
  // The seen items form a set, so the repeated "a" in the stored list collapses to one entry. The
  // unreadable timestamp beside it becomes 0 without stopping the import.
  badStamp.SetValue(SyncData_DragonHouse::SeenShopItems, QVSyncUtils::SerializeList(Strings{"a", "a"}));
  const SaveData_DragonHouse bad{badStamp};
  EXPECT_EQ(bad.MayhemStartTimestamp, 0u);
  EXPECT_EQ(bad.PlayerSeenShopItems.Count(), 1u);
}

TEST(DragonHouseRecordTest, InventoryCountsNeverGoBelowZeroAndTotalsLeaveOutNamedParts) {
  SaveData_DragonHouse_Inventory inventory;
  inventory.SetItemAmount("Chair_Red", 3);
  inventory.SetItemAmount("Lamp_Blue", 2);
  inventory.SetItemAmount("Rug_Red", 4);
  // Three minus five would be -2. The item is removed instead, so neither a negative nor a zero
  // count stays in the map.
  inventory.AddItemAmount("Chair_Red", -5);
  EXPECT_FALSE(inventory.Items().ContainsKey("Chair_Red"));
  EXPECT_EQ(inventory.GetItemAmount("Never"), 0);
  inventory.SetItemAmount("Lamp_Blue", 0);
  EXPECT_FALSE(inventory.HasItem("Lamp_Blue"));
  inventory.AddItemAmount("Vase", 2);
  inventory.SetItemAmount("Stool_Green", 1);
  // What is left is Rug_Red 4, Vase 2 and Stool_Green 1, together 7. Leaving out names that
  // contain "Red" or "Green" keeps just the two vases.
  EXPECT_EQ(inventory.GetTotalItemCount(), 7);
  EXPECT_EQ(inventory.GetTotalItemCount({"Red", "Green"}), 2);
  EXPECT_EQ(inventory.GetTotalItemCount({"red"}), 7);  // case-sensitive
}

// --- Royal pass, season beacon, live-event beacon

TEST(RoyalPassRecordTest, ListsKeepTheirStoredOrderAndAnEmptyObjectIsAFreshSeason) {
  SaveData_RoyalPassProgress pass;
  pass.m_seasonId = "season_9";
  pass.m_completedQuests = {3, 1, 2};
  pass.m_claimedGoldRewards = {4};
  pass.m_seasonEnd = 4'000'000'000LL;
  const QVSyncObject data = pass.Export();
  EXPECT_EQ(data.GetSyncObject(SyncData_RoyalPassProgress::CompletedQuests).GetKeys(), (Strings{"0", "1", "2"}));
  const SaveData_RoyalPassProgress back = ThroughSync(pass);
  EXPECT_EQ(back.m_completedQuests, (std::vector<std::int32_t>{3, 1, 2}));
  EXPECT_EQ(back.m_seasonEnd, 4'000'000'000LL);

  QVSyncObject swapped;
  // Key 1 is inserted before key 0 on purpose. The reader follows the stored order and returns 7,
  // 8; sorting by key would return 8, 7.
  swapped.SetValue("1", QVSyncValue(7));
  swapped.SetValue("0", QVSyncValue(8));
  QVSyncObject stored;
  stored.SetValue(SyncData_RoyalPassProgress::ClaimedFreeRewards, swapped);
  const SaveData_RoyalPassProgress read{stored};
  EXPECT_EQ(read.m_claimedFreeRewards, (std::vector<std::int32_t>{7, 8}));

  const SaveData_RoyalPassProgress empty{QVSyncObject()};
  EXPECT_TRUE(empty.m_completedQuests.empty());
  EXPECT_FALSE(empty.m_seasonId.has_value());
  EXPECT_EQ(empty.m_seasonEnd, 0);
  // An older binary file of this id loads as an empty record.
  EXPECT_TRUE(TryReadLegacySaveRecord<SaveData_RoyalPassProgress>(Bytes{1, 2, 3}, "SaveData_RoyalPassProgress"));
}

TEST(RoyalPassRecordTest, SeasonBeaconClaimsAreMapsThatSaveOnEveryChange) {
  int saves = 0;
  // The hook is static and captures the local counter by reference, so it is reset before the test
  // ends.
  SaveData_RoyalPassBeaconProgress::SetSaveFile([&saves](const SaveData_RoyalPassBeaconProgress&) { ++saves; });
  SaveData_RoyalPassBeaconProgress beacon = SaveData_RoyalPassBeaconProgress::CreateInitialInstance();
  EXPECT_EQ(beacon.CurrentSeason, "");
  // The second claim for reward 12 replaces level 2 by level 3 rather than adding an entry, which
  // is why the export has one key. Both claims still count as saves.
  beacon.ClaimFreeRewardAtLevel(12, 2);
  beacon.ClaimFreeRewardAtLevel(12, 3);
  beacon.ClaimRoyalRewardAtLevel(5, 1);
  EXPECT_EQ(saves, 3);
  EXPECT_EQ(beacon.GetFreeRewardLevel(12), 3);
  // -1 means that the reward was never claimed, so it cannot be confused with a claim at level 0.
  EXPECT_EQ(beacon.GetFreeRewardLevel(13), -1);
  const QVSyncObject data = beacon.Export();
  EXPECT_EQ(data.GetSyncObject(SyncData_RoyalPassBeacon::FreeRewardLevels).GetKeys(), Strings{"12"});
  const SaveData_RoyalPassBeaconProgress back = ThroughSync(beacon);
  EXPECT_EQ(back.GetFreeRewardLevel(12), 3);
  EXPECT_EQ(back.GetRoyalRewardLevel(5), 1);
  // The reset triggers one save, taking the count from three to four, and a royal claim reads as
  // -1 again.
  beacon.ResetRewardLevels();
  EXPECT_EQ(saves, 4);
  EXPECT_EQ(beacon.GetRoyalRewardLevel(5), -1);
  SaveData_RoyalPassBeaconProgress::SetSaveFile(nullptr);

  const SaveData_RoyalPassBeaconProgress empty{QVSyncObject()};
  EXPECT_EQ(empty.TutorialStep, SeasonBeaconTutorialSteps::NOT_STARTED);
  // An import without the key leaves the season without a value, while a record from
  // CreateInitialInstance holds an empty text. Callers can tell the two apart.
  EXPECT_FALSE(empty.CurrentSeason.has_value());
  EXPECT_EQ(empty.GetFreeRewardLevel(12), -1);

  // A reward id that is no number fails the import as a whole, with a report.
  QVSyncObject levels;
  levels.SetValue("twelve", QVSyncValue(3));
  QVSyncObject bad;
  bad.SetValue(SyncData_RoyalPassBeacon::FreeRewardLevels, levels);
  // The captures are declared ahead of the import so that they are alive while it reports.
  ReportCapture reports;
  testing_support::LogCapture log;
  EXPECT_FALSE(TryImportSaveRecord<SaveData_RoyalPassBeaconProgress>(bad, "SaveData_RoyalPassBeaconProgress"));
}

TEST(RoyalPassRecordTest, TheLiveEventBeaconCarriesItsValues) {
  SaveData_BeaconV5 beacon;
  beacon.Enabled = true;
  beacon.TestEntryNimbrelId = "user_42";
  const SaveData_BeaconV5 back = ThroughSync(beacon);
  EXPECT_TRUE(back.Enabled);
  EXPECT_EQ(back.TestEntryNimbrelId, "user_42");
}

}  // namespace
}  // namespace ashvale
