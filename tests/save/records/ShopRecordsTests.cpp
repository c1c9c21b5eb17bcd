/*
 * Checks how the shop, tabbed shop, daily pass and daily quest records are read from old data and
 * whether they come back unchanged. Legacy fixture files go through TryReadLegacySaveRecord, while
 * ThroughSync and ThroughBinary send a record out and in again through JSON text and through its
 * binary form. Round trips are mostly judged by comparing the exported sync objects, so such a
 * check covers what Export writes and nothing else. Where a test depends on the clock, the zone or
 * captured reports, the engine or capture object has to be alive before the record is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordTestSupport.h"
#include "platform/engine/Engine.h"
#include "save/QVSyncUtils.h"
#include "save/records/SaveData_DailyQuest.h"
#include "save/records/SaveData_FlyByShops.h"
#include "save/records/SaveData_Purchase.h"
#include "save/records/SaveData_Shop.h"
#include "save/records/SaveRecordReading.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using namespace record_test;
using testing_support::LogCapture;
using Strings = std::vector<std::string>;

// --- Shop

// What a legacy shop file of each version holds (make_feature_records.py writes the same values).
struct ShopVersionCase {
  // Decides both the fixture that is read and, through the v >= n checks, which parts are expected
  // in it.
  int version;
};

class LegacyShopTest : public testing::TestWithParam<ShopVersionCase> {};

TEST_P(LegacyShopTest, ReadsThePartsOfItsVersionAndKeepsTheRestFresh) {
  const int v = GetParam().version;
  // Version 9, for instance, reads shop_v9.bin and must show everything introduced by versions 1
  // to 9 and nothing from 10 or 11.
  const std::optional<SaveData_Shop> shop =
      TryReadLegacySaveRecord<SaveData_Shop>(Fixture("shop_v" + std::to_string(v) + ".bin"), "SaveData_Shop");
  ASSERT_TRUE(shop.has_value());

  // The two first lists exist whatever the version (empty when it has none), as after an import.
  EXPECT_EQ(shop->UnlocksActivatedByPlayer, (v >= 1 ? Strings{"unlock_a", "unlock_b"} : Strings{}));
  EXPECT_EQ(shop->HardCoinIDsPurchased, v >= 2 ? Strings{"gems_small"} : Strings{});
  EXPECT_EQ(shop->m_dailyPass != nullptr, v >= 3);
  // The pass is a pointer that stays null below version 3, so its fields may only be read behind
  // this check.
  if (shop->m_dailyPass) {
    EXPECT_EQ(shop->m_dailyPass->GemsPerDay, 25);
    EXPECT_EQ(shop->m_dailyPass->DaysLeftToCollect, 26);
    EXPECT_EQ(shop->m_dailyPass->LastUpdatedTime, 638400960000000000LL);
  }
  EXPECT_EQ(shop->DidPurchasePremiumLand, v >= 4);
  EXPECT_EQ(shop->DidPurchaseStarterPack, v >= 5);
  EXPECT_EQ(shop->EventTimedOffersPurchased, v >= 6 ? Strings{"event_offer"} : Strings{});
  EXPECT_EQ(shop->PurchasedTimedBundleChests, v >= 7 ? Strings{"bundle_chest"} : Strings{});
  EXPECT_EQ(shop->PurchasedProgressionDupes, v >= 8 ? Strings{"dupe_offer"} : Strings{});
  // An ASSERT, not an EXPECT: it leaves the test on a wrong size, before the indexing below could
  // run past the end.
  ASSERT_EQ(shop->SmartTimedShopEntries.size(), v >= 9 ? 2u : 0u);
  if (v >= 9) {
    EXPECT_EQ(shop->SmartTimedShopEntries[0].m_prefabId, "Egg_Blue");
    EXPECT_EQ(shop->SmartTimedShopEntries[0].m_saleLimit, 3);
    EXPECT_EQ(shop->SmartTimedShopEntries[1].m_timedShopId, "slot_2");
  }
  EXPECT_EQ(shop->DidPurchasePremiumLand2, v >= 10);
  // No version up to 11 sets this flag, so it has to keep its fresh value in all twelve cases.
  EXPECT_FALSE(shop->DidPurchasePremiumLand3);
  ASSERT_EQ(shop->ShopLimitedItems.size(), v >= 11 ? 1u : 0u);
  if (v >= 11) EXPECT_EQ(shop->ShopLimitedItems[0].m_totalPurchased, 4);

  // Whatever it was read from, the record survives both forms unchanged.
  const QVSyncObject exported = shop->Export();
  EXPECT_EQ(ThroughSync(*shop).Export(), exported);
  // The sync form is compared for every version, the binary form only for a shop read from version
  // 11.
  if (v >= 11) {
    const std::optional<SaveData_Shop> again = ThroughBinary(*shop);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->Export(), exported);
  }
}

// The generator names the cases V0 to V11, so a failure shows the file version at once.
INSTANTIATE_TEST_SUITE_P(Versions, LegacyShopTest,
                         testing::Values(ShopVersionCase{0}, ShopVersionCase{1}, ShopVersionCase{2}, ShopVersionCase{3},
                                         ShopVersionCase{4}, ShopVersionCase{5}, ShopVersionCase{6}, ShopVersionCase{7},
                                         ShopVersionCase{8}, ShopVersionCase{9}, ShopVersionCase{10},
                                         ShopVersionCase{11}),
                         [](const auto& info) { return "V" + std::to_string(info.param.version); });

TEST(ShopRecordTest, AnEmptyObjectImportsAsAnEmptyShop) {
  const SaveData_Shop shop{QVSyncObject()};
  EXPECT_EQ(shop.UnlocksActivatedByPlayer, Strings{});
  EXPECT_EQ(shop.HardCoinIDsPurchased, Strings{});
  EXPECT_TRUE(shop.EventTimedOffersPurchased.empty());
  EXPECT_TRUE(shop.SmartTimedShopEntries.empty());
  EXPECT_TRUE(shop.ShopLimitedItems.empty());
  EXPECT_EQ(shop.m_dailyPass, nullptr);
  // The flags are joined with ||, so a single one that is set fails the check.
  EXPECT_FALSE(shop.DidPurchasePremiumLand || shop.DidPurchaseStarterPack || shop.DidPurchasePremiumLand2 ||
               shop.DidPurchasePremiumLand3);
  // A fresh shop writes neither the pass nor the empty keyed lists.
  const QVSyncObject data = SaveData_Shop().Export();
  EXPECT_FALSE(data.ContainsKey(SyncData_Shop::DailyPass));
  EXPECT_FALSE(data.ContainsKey(SyncData_Shop::SmartTimedShopEntries));
  EXPECT_FALSE(data.ContainsKey(SyncData_Shop::ShopLimitedItems));
  EXPECT_FALSE(data.ContainsKey(SyncData_Shop::UnlocksActivatedByPlayer));
}

// The list turns into an object keyed by m_timedShopId on export. Both entries have the id "slot",
// so the second overwrites the first and two entries come back as one, with prefab "Tree" and
// limit 2. Limited items are keyed by m_prefabId instead.
TEST(ShopRecordTest, TimedEntriesAreKeyedByIdSoARepeatedIdKeepsTheLaterEntry) {
  SaveData_Shop shop;
  SaveData_TimedShopEntry first;
  first.m_timedShopId = "slot";
  first.m_prefabId = "Egg";
  SaveData_TimedShopEntry second = first;
  second.m_prefabId = "Tree";
  second.m_saleLimit = 2;
  shop.SmartTimedShopEntries = {first, second};
  SaveData_ShopLimitedItem item;
  item.m_prefabId = "Statue";
  item.m_totalPurchased = 3;
  shop.ShopLimitedItems = {item};

  const QVSyncObject data = shop.Export();
  EXPECT_EQ(data.GetSyncObject(SyncData_Shop::SmartTimedShopEntries).GetKeys(), Strings{"slot"});
  EXPECT_EQ(data.GetSyncObject(SyncData_Shop::ShopLimitedItems).GetKeys(), Strings{"Statue"});
  const SaveData_Shop back = ThroughSync(shop);
  ASSERT_EQ(back.SmartTimedShopEntries.size(), 1u);
  EXPECT_EQ(back.SmartTimedShopEntries[0].m_prefabId, "Tree");
  EXPECT_EQ(back.SmartTimedShopEntries[0].m_saleLimit, 2);
  ASSERT_EQ(back.ShopLimitedItems.size(), 1u);
  EXPECT_EQ(back.ShopLimitedItems[0].m_totalPurchased, 3);
}

TEST(ShopRecordTest, AKeyedValueThatIsNoObjectIsSkipped) {
  QVSyncObject entries;
  // The number 5 stands where an entry object belongs. The import has to pass over it and still
  // reach "ok", so one bad value does not cost the rest of the list.
  entries.SetValue("bad", QVSyncValue(5));
  SaveData_TimedShopEntry good;
  good.m_timedShopId = "ok";
  entries.SetValue("ok", good.Export());
  QVSyncObject data;
  data.SetValue(SyncData_Shop::SmartTimedShopEntries, entries);
  LogCapture log;
  const SaveData_Shop shop{data};
  ASSERT_EQ(shop.SmartTimedShopEntries.size(), 1u);
  EXPECT_EQ(shop.SmartTimedShopEntries[0].m_timedShopId, "ok");
}

TEST(ShopRecordTest, AnEntryIsSoldOutOnceItsLimitIsBought) {
  struct Case {
    int limit, bought;
    bool soldOut;
  };
  // The cases fit bought >= limit: 3 of 3 is sold out, 2 of 3 is not, and 5 of 1 still counts as
  // sold out. A limit of 0 is sold out before anything is bought, so it does not mean "unlimited".
  for (const Case c : {Case{3, 3, true}, Case{3, 2, false}, Case{0, 0, true}, Case{1, 5, true}}) {
    SCOPED_TRACE(std::to_string(c.limit) + "/" + std::to_string(c.bought));
    SaveData_TimedShopEntry entry;
    entry.m_saleLimit = c.limit;
    entry.m_timesPurchased = c.bought;
    EXPECT_EQ(entry.HasPurchasedAll(), c.soldOut);
  }
}

// --- Tabbed shop

TEST(TabbedShopRecordTest, SeenItemsCollapseAndAMissingExperimentIsAnInactiveOne) {
  // Only the seen items are set, so the import itself must supply the experiment object; callers
  // can then read Active without a null check.
  QVSyncObject data;
  // The repeated "a" is dropped and the first occurrences keep their order, which gives a, b.
  data.SetValue(SyncData_ShopV2::SeenShopItems, QVSyncUtils::SerializeList(Strings{"a", "b", "a"}));
  const SaveData_ShopV2 shop{data};
  EXPECT_EQ(shop.PlayerSeenShopItems.Members(), (Strings{"a", "b"}));
  ASSERT_NE(shop.ExperimentData, nullptr);
  EXPECT_FALSE(shop.ExperimentData->Active);
  // Baskets first, then the seen items, then the experiment data.
  EXPECT_EQ(shop.Export().GetKeys(), (Strings{"1", "0", "2"}));
}

TEST(TabbedShopRecordTest, BasketsRoundTripAndAreFoundOrMadePerLevel) {
  SaveData_ShopV2 shop;
  // With false the call is a pure lookup: it returns null and adds no basket. With true it adds
  // one on the first call and hands out the same pointer on the next, so the shop still has one
  // basket after all four calls.
  EXPECT_EQ(shop.GetBasketForLevel("Level_3", false), nullptr);
  EXPECT_TRUE(shop.Baskets.empty());
  const auto basket = shop.GetBasketForLevel("Level_3", true);
  ASSERT_NE(basket, nullptr);
  EXPECT_EQ(shop.GetBasketForLevel("Level_3", true), basket);
  // Level ids are matched with their case, so "level_3" does not find "Level_3".
  EXPECT_EQ(shop.GetBasketForLevel("level_3", false), nullptr);
  EXPECT_EQ(shop.Baskets.size(), 1u);
  basket->Items->push_back(std::make_shared<SaveData_ShopV2_BasketItem>("Hut", true));
  // The null sits between two real items to show that the export closes the gap: three entries
  // become two and "Egg" moves to index 1.
  basket->Items->push_back(nullptr);
  basket->Items->push_back(std::make_shared<SaveData_ShopV2_BasketItem>("Egg", false));

  // This has to run before the size check below, because Export changes the live item list as a
  // side effect.
  const SaveData_ShopV2 back = ThroughSync(shop);
  EXPECT_EQ(basket->Items->size(), 2u);  // the export dropped the missing entry from the live list
  ASSERT_EQ(back.Baskets.size(), 1u);
  EXPECT_EQ(back.Baskets[0]->LevelId, "Level_3");
  ASSERT_EQ(back.Baskets[0]->Items->size(), 2u);
  EXPECT_TRUE((*back.Baskets[0]->Items)[0]->IsConstruction);
  EXPECT_EQ((*back.Baskets[0]->Items)[1]->ItemId, "Egg");
  // The save copy shares the live items.
  EXPECT_EQ(basket->GetSaveDataObject().Items, basket->Items);
}

TEST(TabbedShopRecordTest, ExperimentListsSplitAtEveryCommaAsTheyStand) {
  ShopV2ExperimentData experiment;
  experiment.Active = true;
  experiment.VariantName = "B";
  // Cutting at the commas gives five pieces. The empty one and the blank before Egg_C are kept,
  // and the second Egg_A collapses into the first, which leaves four members.
  experiment.EggTab_Whitelist = "Egg_A,,Egg_B, Egg_C,Egg_A";
  // An empty text gives an empty set, not a set with one empty name.
  experiment.BuildTab_Blacklist = "";
  QVSyncObject data = experiment.Export();
  // The count includes the lists that were never set, so an export has eight keys even when little
  // is filled in.
  EXPECT_EQ(data.GetCount(), 8);
  ShopV2ExperimentData back;
  back.Import(ThroughJson(data));
  EXPECT_TRUE(back.Active);
  EXPECT_EQ(back.EggTabWhitelist.Members(), (Strings{"Egg_A", "", "Egg_B", " Egg_C"}));
  EXPECT_EQ(back.BuildTabBlacklist.Count(), 0u);
  EXPECT_EQ(back.TreasureTabWhitelist.Count(), 0u);
  // The second export equals the first although the set has lost the repeated Egg_A.
  EXPECT_EQ(back.Export(), data);
}

// --- Daily pass

class DailyPassTest : public testing::Test {
 protected:
  // The times end in 1, 2 and 3 ticks of 100 ns, so any rounding on the way shows up. A double
  // would not do: at this size its neighbouring values lie 128 ticks apart.
  static SaveData_DailyPass Pass() {
    SaveData_DailyPass pass;
    pass.GemsPerDay = 40;
    pass.TotalDaysStartedWith = 30;
    pass.DaysCollected = 2;
    pass.DaysLeftToCollect = 28;
    pass.CreationTime = 638396640000000001LL;
    pass.LastCollectedTime = 638400096000000002LL;
    pass.LastUpdatedTime = 638400960000000003LL;
    return pass;
  }
};

TEST_F(DailyPassTest, KeepsItsTimesToTheTickInBothForms) {
  const SaveData_DailyPass pass = Pass();
  const QVSyncObject data = pass.Export();
  // The key "-1" is the form marker and is written first, with the value 2. An import without it
  // treats the times as local.
  EXPECT_EQ(data.GetKeys().front(), "-1");
  EXPECT_EQ(data.GetInt(-1), 2);
  EXPECT_EQ(ThroughSync(pass).Export(), data);
  const auto binary = ThroughBinary(pass);
  ASSERT_TRUE(binary.has_value());
  EXPECT_EQ(binary->Export(), data);
}

TEST_F(DailyPassTest, AFormWithoutTheMarkerHadLocalTimes) {
  // The zone is one hour ahead of UTC, so local times read as UTC must move back by 3600 s, or
  // 36,000,000,000 ticks. With an offset of zero both forms would give the same result.
  platform::Engine engine(platform::EngineOptions{.utcOffsetSeconds = 3600});
  QVSyncObject data = Pass().Export();
  QVSyncObject older;
  // Copies everything but the marker, which turns the current form into the older one.
  for (const std::string& key : data.GetKeys())
    if (key != "-1") older.SetValue(key, data.GetValue(key));
  const SaveData_DailyPass pass{older};
  EXPECT_EQ(pass.CreationTime, Pass().CreationTime - 3600LL * 10'000'000);
  EXPECT_EQ(pass.LastUpdatedTime, Pass().LastUpdatedTime - 3600LL * 10'000'000);
  // The same data with its marker is left alone, even in the shifted zone.
  EXPECT_EQ(SaveData_DailyPass{data}.CreationTime, Pass().CreationTime);
}

TEST_F(DailyPassTest, OlderLocalTimesAreConvertedWithTheOffsetInForceAtEachTime) {
  // A zone one hour ahead in winter and two in summer, read in summer: each time keeps its own
  // offset, not the one in force now.
  constexpr std::int64_t kTicksPerSecond = 10'000'000;
  // Ticks from the start of year 1 to 1970-01-01, the distance between the record's time scale and
  // Unix seconds.
  constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
  constexpr std::int64_t kSummerStart = 1'711'846'800;  // 2024-03-31 01:00 UTC
  constexpr std::int64_t kSummerEnd = 1'729'990'800;    // 2024-10-27 01:00 UTC
  // This is the offset in force now. Used for every time, it would put both winter times one hour
  // off.
  platform::Engine engine(platform::EngineOptions{.utcOffsetSeconds = 7200});
  // The rule gets local seconds and returns the offset, testing the start against winter time and
  // the end against summer time. The July time gives 1,719,831,600 and 1,719,828,000, both within
  // summer, so 7200; the January 2024 time lies before the start and gives 3600. The hour that
  // occurs twice in autumn counts as summer.
  engine.clock().SetZoneRule([](std::int64_t local) -> std::int64_t {
    return local - 3600 >= kSummerStart && local - 7200 < kSummerEnd ? 7200 : 3600;
  });
  const auto localTicks = [](std::int64_t localSeconds) { return kUnixEpochTicks + localSeconds * kTicksPerSecond; };
  SaveData_DailyPass pass = Pass();
  pass.CreationTime = localTicks(1'704'110'400);       // 2024-01-01 12:00 local (winter)
  pass.LastCollectedTime = localTicks(1'719'835'200);  // 2024-07-01 12:00 local (summer)
  pass.LastUpdatedTime = localTicks(1'735'732'800);    // 2025-01-01 12:00 local (winter)
  QVSyncObject older;
  const QVSyncObject data = pass.Export();
  for (const std::string& key : data.GetKeys())
    if (key != "-1") older.SetValue(key, data.GetValue(key));
  const SaveData_DailyPass read{older};
  // Winter times lose one hour and the summer time two, each by its own date.
  EXPECT_EQ(read.CreationTime, pass.CreationTime - 3600 * kTicksPerSecond);
  EXPECT_EQ(read.LastCollectedTime, pass.LastCollectedTime - 7200 * kTicksPerSecond);
  EXPECT_EQ(read.LastUpdatedTime, pass.LastUpdatedTime - 3600 * kTicksPerSecond);
}

TEST_F(DailyPassTest, LegacyFormsOfEachVersionAndACutOneFallBackToANewPass) {
  const auto v1 = TryReadLegacySaveRecord<SaveData_DailyPass>(Fixture("daily_pass_v1.bin"), "SaveData_DailyPass");
  ASSERT_TRUE(v1.has_value());
  // Version 1 yields the collection time as the update time, while version 2 below has a value of
  // its own.
  EXPECT_EQ(v1->LastUpdatedTime, v1->LastCollectedTime);
  EXPECT_EQ(v1->DaysCollected, 4);
  const auto v2 = TryReadLegacySaveRecord<SaveData_DailyPass>(Fixture("daily_pass_v2.bin"), "SaveData_DailyPass");
  ASSERT_TRUE(v2.has_value());
  EXPECT_EQ(v2->LastUpdatedTime, 638400960000000000LL);
  // The pass inside a version 3 shop of the older pass form.
  const auto shop = TryReadLegacySaveRecord<SaveData_Shop>(Fixture("shop_v3_pass_v1.bin"), "SaveData_Shop");
  ASSERT_TRUE(shop.has_value() && shop->m_dailyPass);
  EXPECT_EQ(shop->m_dailyPass->LastUpdatedTime, shop->m_dailyPass->LastCollectedTime);

  // Both captures must be in place before the truncated file is read, or its report and log line
  // would be missed.
  ReportCapture reports;
  LogCapture log;
  // Taken before the read, as the lower bound for the creation time of the replacement pass.
  const std::int64_t before = SaveData_DailyPass::NowTicks();
  const auto cut = TryReadLegacySaveRecord<SaveData_DailyPass>(Fixture("daily_pass_truncated.bin"), "SaveData_DailyPass");
  // A cut file still gives a record: the reader falls back to a new pass with 30 days left and
  // none collected, and makes one report.
  ASSERT_TRUE(cut.has_value());
  EXPECT_EQ(reports.Reports().size(), 1u);
  EXPECT_EQ(log.Count("Failed to load Daily Pass data. Filling with defaults."), 1);
  EXPECT_EQ(cut->GemsPerDay, 25);
  EXPECT_EQ(cut->TotalDaysStartedWith, 30);
  EXPECT_EQ(cut->DaysCollected, 0);
  EXPECT_EQ(cut->DaysLeftToCollect, 30);
  EXPECT_GE(cut->CreationTime, before);
  EXPECT_EQ(cut->CreationTime, cut->LastUpdatedTime);
}

// --- Daily quest

TEST(DailyQuestTest, AQuestThatIsNotRunningWritesAndReadsOnlyTheGiversState) {
  // hasActiveQuest stays at its default here, so the quest id set below must not reach the export.
  SaveData_DailyQuest quest;
  quest.numOfTimesPlayerEnteredCamp = 4;
  quest.lastRefreshTime = 116444736000000000LL;  // 1970-01-01 as a file time
  quest.questId = "kept";
  const QVSyncObject data = quest.Export();
  EXPECT_EQ(data.GetKeys(), (Strings{"-1", "0", "1", "2", "3", "4", "5", "6", "7", "18"}));
  // The 64-bit time is held as decimal text.
  EXPECT_EQ(data.GetString(5), "116444736000000000");

  QVSyncObject withQuest = data;
  // A quest id put into the data of an idle quest is ignored on import, so leftovers of an old
  // quest cannot come back.
  withQuest.SetValue(SyncData_DailyQuest::QuestId, QVSyncValue("ignored"));
  const SaveData_DailyQuest back{withQuest};
  EXPECT_FALSE(back.questId.has_value());
  EXPECT_TRUE(back.hasDPUnlocked);

  // A stored false has to be taken over as false.
  QVSyncObject locked;
  locked.SetValue(SyncData_DailyQuest::HasDPUnlocked, QVSyncValue(false));
  EXPECT_FALSE(SaveData_DailyQuest{locked}.hasDPUnlocked);
}

TEST(DailyQuestTest, LegacyFormsReadInBothStatesAndSurviveBothForms) {
  struct Case {
    const char* file;
    bool active;
  };
  // Both files hold the same giver state, 14 visits and quest_5 before; the requested item and the
  // bonus are checked only where a quest is running.
  for (const Case c : {Case{"daily_quest_active.bin", true}, Case{"daily_quest_idle.bin", false}}) {
    SCOPED_TRACE(c.file);
    const auto quest = TryReadLegacySaveRecord<SaveData_DailyQuest>(Fixture(c.file), "SaveData_DailyQuest");
    ASSERT_TRUE(quest.has_value());
    EXPECT_EQ(quest->numOfTimesPlayerEnteredCamp, 14);
    EXPECT_EQ(quest->previousQuestId, "quest_5");
    EXPECT_EQ(quest->hasActiveQuest, c.active);
    EXPECT_TRUE(quest->hasDPUnlocked);
    if (c.active) {
      EXPECT_EQ(quest->requestedItemId, "Flower_Red");
      EXPECT_FLOAT_EQ(quest->bonusChance, 0.25f);
      EXPECT_EQ(quest->bonusItemCount, 3);
    }
    // Run for the idle quest too, so both layouts must survive JSON and binary.
    EXPECT_EQ(ThroughSync(*quest).Export(), quest->Export());
    const auto binary = ThroughBinary(*quest);
    ASSERT_TRUE(binary.has_value());
    EXPECT_EQ(binary->Export(), quest->Export());
  }
}

}  // namespace
}  // namespace ashvale
