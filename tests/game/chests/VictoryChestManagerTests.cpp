/*
 * Checks the rules of the three-slot chest room: filling slots, unlocking against a clock,
 * collecting, shortening the wait with a video, and saving and loading. Tests drive the manager's
 * static calls, move the fixture's clock by hand and read the slots back through SlotAt. A chest
 * goes from Locked to Unlocking to Ready to Empty; Ready follows from the start time and the
 * clock, with no call that sets it. The reports, saves and updates pile up during a test, so later
 * checks count from what earlier steps left.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ChestsTestSupport.h"
#include "core/QVDate.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/records/SaveData_VictoryChest.h"

namespace ashvale::chests_test {
namespace {

using std::chrono::seconds;

class VictoryChestManagerTest : public ChestFixture {
 protected:
  void SetUp() override {
    ChestFixture::SetUp();
    DefineChest("Chest_Hour", 3600.0f, 30);
    DefineChest("Chest_Day", 86400.0f, 90);
    // An unlock time of zero gives the edge case in which starting and being ready fall on the
    // same moment.
    DefineChest("Chest_Instant", 0.0f, 5);
  }

  // The video place of the chest room: no cool-down, no limit, a 25 % speed-up at any time left.
  void LoadChestRoomVideos(const std::string& speedUpPercent) {
    const auto rates = rewards_test::Sheet({{"Rate", "0", "-1", "0", "0"}});
    const auto times = rewards_test::Sheet({{"Times", "0", speedUpPercent}});
    // The feature row refers to the two rows above by their first cells, Rate and Times, so these
    // names have to match.
    const auto features = rewards_test::Sheet({{"ChestRoom", "Rate", "", "Times", "chest_room", "Room"}});
    w2e.LoadRateConfigs(&rates);
    w2e.LoadTimeDiscountConfigs(&times);
    w2e.LoadFeatures(&features);
    w2e.Init();
  }
};

TEST_F(VictoryChestManagerTest, TimeSpansFormatWithTheirLargestUnits) {
  struct Case {
    std::int64_t seconds;
    std::string withUnits;
    std::string hours;
  };
  // Hours are the largest unit and do not roll over into days: 3 * 86400 + 1 s gives 72 h 0 min 1
  // s. Units below the largest one are written even when they are zero, and a negative span is
  // held to 0 s.
  const std::vector<Case> cases{
      {3725, "1 h 2 min 5 s", "1 h "},        {59, "59 s", "0 h "},     {60, "1 min 0 s", "0 h "},
      {26 * 3600, "26 h 0 min 0 s", "26 h "}, {-1, "0 s", "0 h "},      {0, "0 s", "0 h "},
      {3 * 86400 + 1, "72 h 0 min 1 s", "72 h "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(VictoryChestManager::FormatTimeSpanWithUnits(seconds(c.seconds)), c.withUnits);
    // FormatHours drops minutes and seconds and keeps a space after the unit, so 3,725 s gives "1
    // h ". It is not checked for the negative span.
    if (c.seconds >= 0) EXPECT_EQ(VictoryChestManager::FormatHours(seconds(c.seconds)), c.hours);
  }
}

TEST_F(VictoryChestManagerTest, TheTierIsReachedWhenHealedLandExceedsItsThreshold) {
  // The values sit on both sides of each step: 199 and 200 for tier 1, 374 and 375 for tier 2. An
  // unknown amount of land counts as tier 0, and a huge amount stays at the last tier.
  const std::vector<std::pair<std::optional<std::int32_t>, std::int32_t>> cases{
      {std::nullopt, 0}, {0, 0}, {199, 0}, {200, 1}, {374, 1}, {375, 2}, {100000, 2}};
  for (const auto& [healed, tier] : cases) {
    SCOPED_TRACE(healed.value_or(-1));
    healedLand = healed;
    EXPECT_EQ(VictoryChestManager::GetCurrentTierIndex(), tier);
  }
}

TEST_F(VictoryChestManagerTest, ChestsFillTheLowestFreeSlotAndAFullRoomTakesNoneAndReportsNothing) {
  // Writing the names straight into slots 1 and 2 leaves slot 0 as the one free place and records
  // no report or update, so the counts below belong to the single add.
  SlotAt(1).m_chestPrefabName = "Chest_Hour";
  SlotAt(2).m_chestPrefabName = "Chest_Day";
  VictoryChestManager::AddNewChestToInventory("Chest_Instant");
  EXPECT_EQ(SlotAt(0).m_chestPrefabName, "Chest_Instant");
  EXPECT_EQ(SlotAt(0).GetState(), VictoryChestState::Locked);
  EXPECT_EQ(SlotAt(0).m_timeUnlockStarted, clock);
  EXPECT_EQ(reports, (std::vector<ChestReport>{{"received", "Chest_Instant", 2, -1}})) << "occupied before adding";
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(saves.empty()) << "adding does not save";
  EXPECT_FALSE(VictoryChestManager::IsThereFreeSpace());

  // With the room full the fourth chest is dropped: the report and update counts stay at 1 and the
  // three slots stay occupied.
  VictoryChestManager::AddNewChestToInventory("Chest_Hour");
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(VictoryChestManager::NumberOfOccupiedSlots(), 3);
}

TEST_F(VictoryChestManagerTest, OneChestUnlocksAtATimeAndFreesTheRoomWhenReadyNotWhenCollected) {
  VictoryChestManager::AddNewChestToInventory("Chest_Hour");
  VictoryChestManager::AddNewChestToInventory("Chest_Day");
  ASSERT_TRUE(VictoryChestManager::CanStartUnlocking());
  // Adding a chest already stamps its slot with the current time, so the clock has to move before
  // the start to show that StartUnlocking writes a new stamp.
  Step(100);
  VictoryChestManager::StartUnlocking(0);
  EXPECT_EQ(SlotAt(0).m_timeUnlockStarted, clock) << "the start is the moment unlocking starts";
  EXPECT_EQ(saves.size(), 1u) << "the player file is saved";
  EXPECT_EQ(SlotAt(0).GetState(), VictoryChestState::Unlocking);
  EXPECT_FALSE(VictoryChestManager::CanStartUnlocking());
  EXPECT_EQ(VictoryChestManager::GetChestCurrentlyUnlocking(), 0);
  EXPECT_EQ(SlotAt(0).TimeToUnlockInSeconds(), 3600);
  // Despite its name, GetRemainingTimePercentage gives the share of the time that has passed: 0.0
  // at the start, 0.5 after 1,800 of 3,600 s.
  EXPECT_DOUBLE_EQ(SlotAt(0).GetRemainingTimePercentage(), 0.0);

  Step(1800);
  EXPECT_EQ(SlotAt(0).TimeToUnlockInSeconds(), 1800);
  EXPECT_DOUBLE_EQ(SlotAt(0).GetRemainingTimePercentage(), 0.5);
  // This brings the time passed to 3,599.5 s. The whole seconds left already read 0 while the
  // chest is still unlocking, so readiness must not be judged by TimeToUnlockInSeconds.
  clock += std::chrono::milliseconds(1799500);
  EXPECT_EQ(SlotAt(0).TimeToUnlockInSeconds(), 0) << "0.5 s left is cut to 0";
  EXPECT_FALSE(SlotAt(0).IsReady());
  EXPECT_FALSE(VictoryChestManager::CanStartUnlocking());
  clock += std::chrono::milliseconds(500);
  EXPECT_EQ(SlotAt(0).GetState(), VictoryChestState::Ready);
  EXPECT_TRUE(VictoryChestManager::CanStartUnlocking()) << "ready frees the room before it is collected";
  EXPECT_EQ(VictoryChestManager::GetChestCurrentlyUnlocking(), std::nullopt);
  Step(3600);
  // The share is not capped at 1: 7,200 s passed over 3,600 s gives 2.0. The seconds left, in
  // contrast, stop at 0.
  EXPECT_DOUBLE_EQ(SlotAt(0).GetRemainingTimePercentage(), 2.0);
  EXPECT_EQ(SlotAt(0).TimeToUnlockInSeconds(), 0);

  VictoryChestManager::CollectChest(0, false);
  EXPECT_EQ(SlotAt(0).GetState(), VictoryChestState::Empty);
  EXPECT_EQ(SlotAt(0).m_timeUnlockStarted, clock);
  EXPECT_EQ(Steps(), (std::vector<std::string>{"received", "received", "unlock_started", "collected"}));
  // The 2 counts the occupied slots before this one is emptied, so the collected chest is
  // included.
  EXPECT_EQ(reports.back(), (ChestReport{"collected", "Chest_Hour", 2, 0}));
  // One save came from the start and one from the collection; turning ready saves nothing.
  EXPECT_EQ(saves.size(), 2u);
}

TEST_F(VictoryChestManagerTest, AChestWithoutUnlockTimeIsReadyTheMomentItStarts) {
  VictoryChestManager::AddNewChestToInventory("Chest_Instant");
  EXPECT_EQ(SlotAt(0).GetState(), VictoryChestState::Locked);
  VictoryChestManager::StartUnlocking(0);
  EXPECT_EQ(SlotAt(0).GetState(), VictoryChestState::Ready);
  // With a zero unlock time the share must come out as 1.0, not as the result of dividing zero by
  // zero.
  EXPECT_DOUBLE_EQ(SlotAt(0).GetRemainingTimePercentage(), 1.0);
  EXPECT_TRUE(VictoryChestManager::CanStartUnlocking());
}

TEST_F(VictoryChestManagerTest, AGemSkipIsReportedWithTheSecondsItSkipped) {
  VictoryChestManager::AddNewChestToInventory("Chest_Day");
  VictoryChestManager::StartUnlocking(0);
  Step(400);
  VictoryChestManager::CollectChest(0, true);
  // Of 86,400 s, 400 have passed, which leaves 86,000 s skipped.
  EXPECT_EQ(reports.back(), (ChestReport{"unlock_skipped", "Chest_Day", 1, 86000}));
  EXPECT_FALSE(SlotAt(0).IsNotEmpty());
}

TEST_F(VictoryChestManagerTest, AVideoMovesTheStartBackByItsShareOfTheTimeLeft) {
  LoadChestRoomVideos("25");
  VictoryChestManager::AddNewChestToInventory("Chest_Day");
  VictoryChestManager::StartUnlocking(0);
  Step(86400 - 3600);  // 3,600 s left
  const UtcDateTime started = SlotAt(0).m_timeUnlockStarted;
  const int updatesBefore = updates;
  const std::size_t savesBefore = saves.size();
  VictoryChestManager::OnW2EForChestSlot(0);
  ASSERT_EQ(ads.pending.size(), 1u);
  ads.CompleteAll();
  // A quarter of the 3,600 s left is 900 s. Moving the start back by that much leaves 2,700 s,
  // with no separate field for the discount.
  EXPECT_EQ(started - SlotAt(0).m_timeUnlockStarted, seconds(900));
  EXPECT_EQ(SlotAt(0).TimeToUnlockInSeconds(), 2700);
  EXPECT_EQ(updates, updatesBefore + 1);
  EXPECT_EQ(saves.size(), savesBefore + 1);
  EXPECT_EQ(Steps(), (std::vector<std::string>{"received", "unlock_started", "rewarded_click", "rewarded_skip"}));
  // The report carries the time left before the cut, 3,600 s, not the 2,700 s after it.
  EXPECT_EQ(reports.back().cooldown, 3600);

  // One second left: a quarter of it rounds to nothing, and nothing changes.
  Step(2699);
  VictoryChestManager::OnW2EForChestSlot(0);
  ads.CompleteAll();
  EXPECT_EQ(SlotAt(0).TimeToUnlockInSeconds(), 1);
  EXPECT_EQ(updates, updatesBefore + 1) << "no update for a cut of 0 s";
  EXPECT_EQ(saves.size(), savesBefore + 1);
}

TEST_F(VictoryChestManagerTest, TheDeveloperShortcutLeavesThirtySecondsOnTheUnlockingChest) {
  VictoryChestManager::AddNewChestToInventory("Chest_Day");
  VictoryChestManager::AddNewChestToInventory("Chest_Hour");
  VictoryChestManager::StartUnlocking(0);
  VictoryChestManager::Debug_ReduceUnlockTimeInUnlockingChest();
  // For the day chest this means a start moved 86,370 s into the past.
  EXPECT_EQ(SlotAt(0).TimeToUnlockInSeconds(), 30);
  EXPECT_EQ(SlotAt(1).TimeToUnlockInSeconds(), 3600) << "a locked chest is left alone";
}

TEST_F(VictoryChestManagerTest, SlotsRoundTripThroughThePlayerRecordAsUtcFileTimes) {
  VictoryChestManager::AddNewChestToInventory("Chest_Hour");
  VictoryChestManager::AddNewChestToInventory("Chest_Day");
  VictoryChestManager::StartUnlocking(1);
  SaveData_PlayerData record;
  VictoryChestManager::OnSave(record);
  ASSERT_EQ(record.victoryChestsInventory.size(), 3u);
  const SaveData_VictoryChest second(record.victoryChestsInventory[1]);
  EXPECT_EQ(second.m_chestPrefabName, "Chest_Day");
  EXPECT_TRUE(second.m_hasStartedUnlocking);
  // File times count 100 ns ticks from 1601, so the Unix seconds are multiplied by 10,000,000 and
  // shifted by the ticks between 1601 and 1970.
  EXPECT_EQ(second.m_timeUnlockStarted, (kClockStart * 10'000'000) + 116'444'736'000'000'000);
  EXPECT_EQ(SaveData_VictoryChest(record.victoryChestsInventory[2]).m_chestPrefabName, "Empty");

  const SaveData_PlayerData loaded(SaveData_PlayerData(record).Export());
  // Emplacing destroys the old manager before the new one is built, so its services are copied
  // into a temporary first.
  chests.emplace(VictoryChestServices(VictoryChestManager::Services()));  // a fresh manager loads it
  VictoryChestManager::OnLoad(loaded);
  EXPECT_EQ(SlotAt(0).m_chestPrefabName, "Chest_Hour");
  EXPECT_EQ(SlotAt(1).GetState(), VictoryChestState::Unlocking);
  EXPECT_EQ(SlotAt(1).m_timeUnlockStarted, clock);
  EXPECT_FALSE(SlotAt(2).IsNotEmpty());
}

TEST_F(VictoryChestManagerTest, LoadingTakesThreeEntriesAtMostAndLeavesSlotsWithoutAnEntry) {
  VictoryChestManager::AddNewChestToInventory("Chest_Hour");
  VictoryChestManager::AddNewChestToInventory("Chest_Hour");
  VictoryChestManager::AddNewChestToInventory("Chest_Hour");
  const auto saved = [](const char* name, std::int64_t fileTime, bool started) {
    SaveData_VictoryChest chest;
    chest.m_chestPrefabName = name;
    chest.m_timeUnlockStarted = fileTime;
    chest.m_hasStartedUnlocking = started;
    return chest.Export();
  };
  SaveData_PlayerData one;
  one.victoryChestsInventory = {saved("Chest_Day", 0, true)};
  VictoryChestManager::OnLoad(one);
  EXPECT_EQ(SlotAt(0).GetState(), VictoryChestState::Ready) << "time 0 is 1601-01-01: long ready";
  EXPECT_EQ(SlotAt(0).m_timeUnlockStarted, UtcDateTime{} - seconds(11'644'473'600));
  EXPECT_EQ(SlotAt(1).m_chestPrefabName, "Chest_Hour") << "slots without an entry keep what they hold";

  SaveData_PlayerData many;
  // The second entry says "Empty" and clears its slot, unlike a missing entry. The fourth one has
  // no slot and is ignored. The first has time 0 and so serves as the 1601 mark for the check on
  // -5 below.
  many.victoryChestsInventory = {saved("Chest_Instant", 0, false), saved("Empty", 0, false),
                                 saved("Chest_Day", -5, true), saved("Chest_Hour", 0, true)};
  VictoryChestManager::OnLoad(many);
  EXPECT_EQ(SlotAt(0).m_chestPrefabName, "Chest_Instant");
  EXPECT_FALSE(SlotAt(1).IsNotEmpty());
  EXPECT_EQ(SlotAt(2).m_chestPrefabName, "Chest_Day");
  EXPECT_EQ(SlotAt(2).m_timeUnlockStarted, SlotAt(0).m_timeUnlockStarted) << "a time before 1601 is held to 1601";
}

TEST_F(VictoryChestManagerTest, TheChestClockPrefersTheSynchronisedTimeOnceItIsKnown) {
  VictoryChestServices services = VictoryChestManager::Services();
  // Without an injected clock, Now falls back to the time that QVDate and its timer service
  // provide.
  services.now = nullptr;
  Chests().SetServices(services);
  wallet_test::FakeTimerService timer;
  timer.delta = 7200.0;
  timer.dirty = true;
  QVDate::AttachTimerService(&timer);
  // The two times compared are read one after the other, so they differ slightly; 5 s of leeway is
  // still far below the 7,200 s offset under test.
  const auto near = [](UtcDateTime a, UtcDateTime b) { return std::chrono::abs(a - b) < seconds(5); };
  EXPECT_TRUE(near(VictoryChestManager::Services().Now(), QVDate::UtcNow())) << "the device clock until synced";
  timer.dirty = false;
  EXPECT_TRUE(near(VictoryChestManager::Services().Now(), QVDate::UtcNow() + seconds(7200)));
  // The timer is a local variable, so it has to be detached before it goes out of scope, or QVDate
  // would keep a dangling pointer.
  QVDate::DetachTimerService(&timer);
}

}  // namespace
}  // namespace ashvale::chests_test
