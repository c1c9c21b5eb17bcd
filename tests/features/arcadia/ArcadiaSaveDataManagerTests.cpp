// The realm's save record: a fresh player, the level read as 1, the unlock date repaired on load
// and kept by a second unlock, the date compared with a moment, and a stored record that does not
// read (the start-up stops and nothing is written over it).

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "ArcadiaFixture.h"
#include "save/facade/QVUnreadableRow.h"

namespace ashvale::arcadia_test {
namespace {

using std::chrono::seconds;
using std::chrono::sys_seconds;

// Follows the realm's save record from loading through unlocking to the beacon flags. A test sets
// the stored record, starts the systems, and compares the manager's state with the list of saves
// the fixture collected. The record has to be set before Start, which is when it is loaded and, if
// needed, repaired.
class ArcadiaSaveTest : public ArcadiaFixture {};

TEST_F(ArcadiaSaveTest, AFreshPlayerStartsAtLevelOneWithNothingSaved) {
  Start();
  EXPECT_EQ(Save().CurrentArcaneLevel(), 1);
  EXPECT_EQ(Save().CurrentArcanePower(), 0);
  EXPECT_FALSE(Save().GetFeatureUnlocked());
  EXPECT_FALSE(Save().TryGetFeatureUnlockDateUtc());
  EXPECT_TRUE(saves.empty()) << "a new record is first written by a save that includes it";
  Deliver();
  EXPECT_EQ(Types(), std::vector<SystemEventType>{SystemEventType::OnArcadiaSaveDataLoaded});
}

// Only a record that is unlocked and has date 0 is repaired. A date of 1 is ancient but counts as
// set, and a locked record keeps its 0, so neither of them causes a save.
TEST_F(ArcadiaSaveTest, AnUnlockedRecordWithoutADateGetsTodayAndIsSaved) {
  struct Case {
    const char* name;
    bool unlocked;
    std::int64_t date;
    std::int64_t dateAfter;
    bool saved;
  };
  const Case cases[] = {
      {"unlocked without a date", true, 0, 1'800'000'000, true},
      {"unlocked with a date", true, 1, 1, false},
      {"locked without a date", false, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    saves.clear();
    SaveData_Arcadia record;
    record.IsFeatureUnlocked = c.unlocked;
    record.FeatureUnlockDateUtc = c.date;
    stored = record;
    Start();
    EXPECT_EQ(Save().SaveData().FeatureUnlockDateUtc, c.dateAfter);
    ASSERT_EQ(saves.size(), c.saved ? 1u : 0u);
    if (c.saved) EXPECT_EQ(saves[0].FeatureUnlockDateUtc, c.dateAfter);
    QuorHandler::Destroy();
  }
}

TEST_F(ArcadiaSaveTest, TheFirstUnlockKeepsItsDate) {
  Start();
  Save().SetFeatureUnlocked();
  // An hour passes, so a second unlock that wrote the date again would show as 1'800'003'600.
  now += 3600;
  Save().SetFeatureUnlocked();
  EXPECT_EQ(Save().SaveData().FeatureUnlockDateUtc, 1'800'000'000);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_TRUE(saves[0].IsFeatureUnlocked);
  Save().SetSeenBeacon();
  Save().SetBeaconTapped();
  // One save for the unlock and one for each beacon flag. The last one holds both flags, as a save
  // carries the whole record.
  ASSERT_EQ(saves.size(), 3u);
  EXPECT_TRUE(saves[2].HasSeenBeacon && saves[2].HasTappedBeacon);
}

TEST_F(ArcadiaSaveTest, UnlockedBeforeAMomentCountsTheMomentItself) {
  SaveData_Arcadia record;
  record.IsFeatureUnlocked = true;
  record.FeatureUnlockDateUtc = 1'700'000'000;
  stored = record;
  EXPECT_FALSE(ArcadiaUtils::IsArcadiaUnlockedBefore(sys_seconds(seconds(1'900'000'000)))) << "no save manager";
  Start();
  const sys_seconds unlock(seconds(1'700'000'000));
  EXPECT_TRUE(ArcadiaUtils::IsArcadiaUnlockedBefore(unlock));
  // The comparison works in whole seconds, and one second before the unlock is already too early.
  EXPECT_FALSE(ArcadiaUtils::IsArcadiaUnlockedBefore(unlock - seconds(1)));
  EXPECT_TRUE(ArcadiaUtils::IsArcadiaUnlockedBefore(unlock + seconds(1)));
}

TEST_F(ArcadiaSaveTest, AStoredRecordThatDoesNotReadStopsTheStartAndIsNeverSavedOver) {
  unreadable = true;
  EXPECT_THROW(Start(), QVUnreadableRowError);
  // The manager can still be reached after the failed start, so it has to refuse saves by itself.
  // A write now would replace the player's stored row with an empty record.
  ArcadiaSaveDataManager* save = QuorHandler::GetSystem<ArcadiaSaveDataManager>();
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->StoredRecordUnreadable());
  save->SetFeatureUnlocked();
  save->SetSeenBeacon();
  EXPECT_TRUE(saves.empty());
  EXPECT_EQ(save->RecordForSave(), nullptr) << "the level saves leave the row alone too";
  // A later reload that reads clears it.
  unreadable = false;
  // Only a successful reload lifts the block and makes the record available to saves again.
  save->ReloadFromSave();
  EXPECT_NE(save->RecordForSave(), nullptr);
}

}  // namespace
}  // namespace ashvale::arcadia_test
