// The live-event beacon's one-time level migrations: the V3 variants' level from the two bound
// tables, and the control group's default level; each written once with its flag.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/BeaconMissionMigrator.h"
#include "game/GameActionHandler.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using V3V4Migrator = BeaconMissionMigrator::V3V4Migrator;

// Each level is the lower of what dragon power and completed missions give, then held to the range
// 2 to 9. The row with 4000 and 21 sits exactly on a bound in both tables, so a lookup that left
// the bound itself out would give 4 instead of 5.
TEST(BeaconV3Migration, TheLevelIsTheLowerOfTheTwoTablesHeldToTwoToNine) {
  struct Case {
    std::int32_t dp;
    std::int32_t missions;
    std::int32_t level;
  };
  const Case cases[] = {
      {5000, 5, 2},      // min(2, 5)
      {50000, 100, 9},   // min(10, 11), held to 9
      {150, 0, 2},       // 0, raised to 2
      {4000, 21, 5},     // both exactly on a bound: min(5, 5)
      {1000, 200, 3},    // dragon power decides
      {140000, 239, 9},  // at the last bounds: 15, held to 9
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dp) + " dp, " + std::to_string(c.missions) + " missions");
    EXPECT_EQ(V3V4Migrator::GetMigratedBeaconLevel(c.dp, c.missions), c.level);
  }
  // The tables themselves: the first bound is never compared, a value at the last is level 15.
  EXPECT_EQ(V3V4Migrator::GetBeaconLevelForMissionsCompleted(-5), 0);
  // The plain lookups are not held to 2 to 9, so they run from 0 to 15. A value equal to a bound
  // already has the higher level: 238 missions give 14 and 239 give 15.
  EXPECT_EQ(V3V4Migrator::GetBeaconLevelForMissionsCompleted(1), 1);
  EXPECT_EQ(V3V4Migrator::GetBeaconLevelForMissionsCompleted(238), 14);
  EXPECT_EQ(V3V4Migrator::GetBeaconLevelForMissionsCompleted(239), 15);
  EXPECT_EQ(V3V4Migrator::GetBeaconLevelForDP(0), 0);
  // 209 and 210 stand on the two sides of one bound. Any power below 210 gives 0 here, and only
  // the later hold turns that into level 2.
  EXPECT_EQ(V3V4Migrator::GetBeaconLevelForDP(209), 0);
  EXPECT_EQ(V3V4Migrator::GetBeaconLevelForDP(210), 1);
  EXPECT_EQ(V3V4Migrator::GetBeaconLevelForDP(1'000'000), 15);
}

// A save of one file "BeaconMission" and the runs of the migrator over it.
class V3MigrationFixture : public ::testing::Test {
 protected:
  // Runs before each test and is also called by hand between table rows, so it has to put back
  // everything a migration changes: the record, its flags and the listeners.
  void SetUp() override {
    beacon.Prefab = "Grinding_Event_Beacon";
    beacon.MigrateIfV3 = true;
    // The entry below holds the mission total, the level and the missions within the level: 30
    // missions, still level 0, 4 of them counted in that level.
    stored = std::make_shared<SaveData_BeaconMissionProgress>();
    (*stored->Progress)[FeatureBeaconType::GrindingEvent] = {30, 0, 4};
    // The event is shared by every migrator in the process. A listener left from an earlier test
    // or row would call a lambda whose captured counter is gone.
    V3V4Migrator::OnMigrate.RemoveAllListeners();
  }
  void TearDown() override { V3V4Migrator::OnMigrate.RemoveAllListeners(); }

  // Builds a new migrator over the fixture's state and gives back its answer. True means that a
  // record was written, even when it was only flagged; false means that nothing was saved and a
  // later update may try again.
  bool Run(const nlohmann::json& attributes) {
    BeaconMigrationServices services;
    services.load = [this] {
      BeaconMissionLoad read;
      // The migrator works on a copy, as a file read gives it.
      if (stored) read.record = std::make_shared<SaveData_BeaconMissionProgress>(*stored);
      // The record is handed over even when the file is marked unreadable, so the migrator has to
      // look at the mark and cannot rely on a null record.
      read.unreadable = unreadable;
      return read;
    };
    services.save = [this](std::shared_ptr<SaveData_BeaconMissionProgress> record) {
      // The copy is taken before the pointer is moved away; after the next line the record
      // parameter is empty.
      saves.push_back(*record);
      stored = std::move(record);
    };
    services.grindingBeaconData = [this] { return hasBeacon ? std::optional(beacon) : std::nullopt; };
    services.savedHomeDragonPower = [this] { return homeDragonPower; };
    VireqManager::VireqUpdateEventData data;
    // The group is put only into the state before the update, so that is where the migrator has to
    // find it.
    data.PreviousState.Attributes = attributes;
    return V3V4Migrator(std::move(services)).TryMigrate(data);
  }
  // nlohmann::json turns a list of pairs that begin with a text into an object, so the double
  // braces give one key with its value.
  static nlohmann::json Variant(const char* name) { return {{V3V4Migrator::AttributeName, name}}; }
  // Throws when the entry is missing instead of creating one. The reference points into the
  // current record, which a save replaces, so it is asked for again after each run.
  const BeaconLevelProgress& Grinding() const { return stored->Progress->at(FeatureBeaconType::GrindingEvent); }

  FeatureBeaconExperiment beacon;
  bool hasBeacon = true;
  bool unreadable = false;
  std::optional<std::int32_t> homeDragonPower = 5000;
  std::shared_ptr<SaveData_BeaconMissionProgress> stored;
  std::vector<SaveData_BeaconMissionProgress> saves;
  testing_support::LogCapture log;
};

// The smallest power that migrates is 100, which is not a table bound: the table gives level 0 for
// it and the result is raised to 2, while 99 leaves the level alone.
TEST_F(V3MigrationFixture, AnAllowedVariantWithEnoughSavedPowerGetsItsLevelWithTheFlagInOneSave) {
  struct Case {
    const char* name;
    nlohmann::json attributes;
    std::optional<std::int32_t> power;
    // Zero can stand for "unchanged" because a migrated level is never below 2.
    std::int32_t level;  // 0: unchanged
  };
  const Case cases[] = {
      {"Variant_2 with 100", Variant("Variant_2"), 100, 2},
      {"Variant_1 with 5000 and 30 missions", Variant("Variant_1"), 5000, 5},
      {"Variant_2 with 99", Variant("Variant_2"), 99, 0},
      {"Variant_3 without home statistics", Variant("Variant_3"), std::nullopt, 0},
      {"a variant outside the three", Variant("Variant_4"), 5000, 0},
      {"the control group", Variant("Control"), 5000, 0},
      {"no attribute", nlohmann::json::object(), 5000, 0},
      {"an attribute that is not a text", {{V3V4Migrator::AttributeName, 2}}, 5000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework calls this once per test, but each row needs a record without the flag and an
    // event without the last row's listener.
    SetUp();
    saves.clear();
    homeDragonPower = c.power;
    int migrated = 0;
    V3V4Migrator::OnMigrate.AddListener(platform::SerialEvent<>::Listener([&migrated] { ++migrated; }));
    EXPECT_TRUE(Run(c.attributes));
    // Stops the test here on a wrong count, because the lines below index the first save.
    ASSERT_EQ(saves.size(), 1u) << "one save";
    EXPECT_TRUE(saves[0].DidMigrateGrindingEventV4FromV3) << "with its flag";
    const BeaconLevelProgress& progress = saves[0].Progress->at(FeatureBeaconType::GrindingEvent);
    EXPECT_EQ(progress.MissionProgress, 30) << "the missions stay";
    if (c.level > 0) {
      EXPECT_EQ(progress.Level, c.level);
      // The four missions counted in the old level do not carry over; the new level starts from
      // zero.
      EXPECT_EQ(progress.MissionProgressInLevel, 0);
      EXPECT_EQ(migrated, 1);
    } else {
      EXPECT_EQ(progress.Level, 0);
      EXPECT_EQ(progress.MissionProgressInLevel, 4);
      EXPECT_EQ(migrated, 0) << "only marked done";
    }
    // A later update finds the flag and changes nothing.
    EXPECT_FALSE(Run(Variant("Variant_2")));
    // A row that was only marked done stays that way. With 5000 power this second run would
    // otherwise reach level 5, so changing into an allowed variant later does not help.
    EXPECT_EQ(saves.size(), 1u);
  }
}

// One condition is taken away at a time and put back before the next, so each refusal has a single
// cause.
TEST_F(V3MigrationFixture, WithoutAFileARecordOrItsSwitchNothingIsWrittenAndItIsTriedAgain) {
  hasBeacon = false;
  EXPECT_FALSE(Run(Variant("Variant_1")));
  hasBeacon = true;
  beacon.MigrateIfV3 = false;
  EXPECT_FALSE(Run(Variant("Variant_1")));
  beacon.MigrateIfV3 = true;
  unreadable = true;
  EXPECT_FALSE(Run(Variant("Variant_1"))) << "a file that does not read is not written over";
  // The count covers all three refusals above, so only one of them may log an error.
  EXPECT_EQ(log.Errors().size(), 1u);
  log.Clear();
  unreadable = false;
  // Keeps the record alive while the fixture has none, so the load reports no file rather than an
  // empty one.
  auto kept = stored;
  stored = nullptr;
  EXPECT_FALSE(Run(Variant("Variant_1")));
  EXPECT_TRUE(saves.empty());
  stored = kept;
  // Succeeds only because none of the refusals set the flag on the kept record.
  EXPECT_TRUE(Run(Variant("Variant_1"))) << "the next update with everything in place migrates";
  EXPECT_EQ(Grinding().Level, 5);
}

TEST_F(V3MigrationFixture, AFileWithoutTheBeaconsEntryGetsOne) {
  // The record itself stays, which sets this apart from a missing file: that one is refused, this
  // one is migrated with a mission count of 0.
  stored->Progress->clear();
  EXPECT_TRUE(Run(Variant("Variant_3")));
  EXPECT_EQ(Grinding().Level, 2) << "no missions, 5000 power: min(0, 5) raised to 2";
  EXPECT_EQ(Grinding().MissionProgressInLevel, 0);
}

// The manager of the live-event beacon over a file held by the test.
class ControlMigrationFixture : public ::testing::Test {
 protected:
  // Also called by hand to bring the missions back in the middle of a test. It leaves the stored
  // record and the list of saves as they are.
  void SetUp() override {
    beacon.Prefab = "Grinding_Event_Beacon";
    beacon.MigrateIfControl = true;
    beacon.DefaultMigrationLevel = 3;
    BeaconMission mission;
    mission.Level = "0";
    mission.Tasks = std::vector<BeaconMissionTask>{{BeaconTaskType::Action, 2, "Tree_1", 4, 0, "Tree_1"}};
    pool = std::vector<BeaconMission>{mission};
  }
  void TearDown() override { GameActionHandler::OnAction.RemoveAllListeners(); }

  // The services read the fixture when they are called, so a test can change the beacon, the
  // missions or the unlock after the manager is built. The manager must not outlive the fixture.
  std::unique_ptr<BeaconMissionManager> Make() {
    BeaconMissionServices services;
    services.load = [this] {
      return stored ? BeaconMissionLoad(std::make_shared<SaveData_BeaconMissionProgress>(*stored)) : BeaconMissionLoad();
    };
    services.save = [this](std::shared_ptr<SaveData_BeaconMissionProgress> record) {
      saves.push_back(*record);
      stored = std::move(record);
    };
    services.beaconsData = [this] { return std::vector<FeatureBeaconExperiment>{beacon}; };
    services.missions = [this] { return pool; };
    services.grindingEventsUnlocked = [this] { return unlocked; };
    // Always the first candidate, so no result here depends on chance.
    services.randomIndex = [](std::int32_t) { return 0; };
    auto manager = std::make_unique<BeaconMissionManager>(std::move(services));
    manager->Init();
    return manager;
  }

  FeatureBeaconExperiment beacon;
  // None means that the missions have not arrived, which a test keeps apart from a list that
  // arrived empty.
  std::optional<std::vector<BeaconMission>> pool;
  bool unlocked = true;
  std::shared_ptr<SaveData_BeaconMissionProgress> stored;
  std::vector<SaveData_BeaconMissionProgress> saves;
  testing_support::LogCapture log;
};

TEST_F(ControlMigrationFixture, TheControlGroupGetsTheDefaultLevelOnceAndOnlyWhenItsConditionsHold) {
  struct Case {
    const char* name;
    std::int32_t savedLevel;  // -1: no entry saved
    bool migrateIfControl;
    bool unlocked;
    std::int32_t defaultLevel;
    std::int32_t level;
  };
  const Case cases[] = {
      {"a new player of the control group", -1, true, true, 3, 3},
      {"a level-0 player", 0, true, true, 3, 3},
      {"a player already at level 1 is only flagged", 1, true, true, 3, 1},
      {"grinding events not unlocked", 0, true, false, 3, 0},
      {"the record without the switch", 0, false, true, 3, 0},
      {"no default level", 0, true, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stored = std::make_shared<SaveData_BeaconMissionProgress>();
    if (c.savedLevel >= 0) (*stored->Progress)[FeatureBeaconType::GrindingEvent] = {12, c.savedLevel, 2};
    beacon.MigrateIfControl = c.migrateIfControl;
    beacon.DefaultMigrationLevel = c.defaultLevel;
    unlocked = c.unlocked;
    // Cleared before the manager is made, so the single save expected below covers both its start
    // and the first level query.
    saves.clear();
    auto manager = Make();
    EXPECT_EQ(manager->GetProgress(FeatureBeaconType::GrindingEvent).Level, c.level);
    ASSERT_EQ(saves.size(), 1u) << "the level and its flag in one save";
    // Checked for every row, also where the level stayed 0: locked events, a switch that is off or
    // a missing default settle the matter for good.
    EXPECT_TRUE(saves[0].DidMigrateGrindingEventV4FromControl);
    EXPECT_EQ(saves[0].Progress->at(FeatureBeaconType::GrindingEvent).Level, c.level);
    // Once flagged it never runs again, in this run or the next.
    beacon.DefaultMigrationLevel = 7;
    // The row without a default level shows why 7 is set: all its other conditions hold and its
    // level is still 0, so only the flag keeps it from rising to 7.
    EXPECT_FALSE(manager->TryMigrateGrindingEventBeaconData());
    // The first manager is gone before the second is made, so the second has only the stored
    // record to go by, as after a restart.
    manager.reset();
    auto next = Make();
    EXPECT_EQ(next->GetProgress(FeatureBeaconType::GrindingEvent).Level, c.level);
    EXPECT_EQ(saves.size(), 1u);
  }
}

// Missing missions are the one condition that postpones the migration instead of ending it: no
// flag is set, and each level query tries again.
TEST_F(ControlMigrationFixture, WithoutLiveEventMissionsTheMigrationWaitsForTheNextLevelQuery) {
  stored = std::make_shared<SaveData_BeaconMissionProgress>();
  (*stored->Progress)[FeatureBeaconType::GrindingEvent] = {0, 0, 0};
  pool = std::nullopt;
  auto manager = Make();
  EXPECT_EQ(manager->GetProgress(FeatureBeaconType::GrindingEvent).Level, 0);
  EXPECT_FALSE(manager->DidMigrateGrindingEventV4FromControl()) << "pending";
  EXPECT_TRUE(saves.empty());
  pool = std::vector<BeaconMission>{};
  EXPECT_EQ(manager->GetProgress(FeatureBeaconType::GrindingEvent).Level, 0) << "an empty list waits too";
  EXPECT_TRUE(saves.empty());
  SetUp();  // the camp experiment's missions arrive
  EXPECT_EQ(manager->GetProgress(FeatureBeaconType::GrindingEvent).Level, 3);
  EXPECT_TRUE(manager->DidMigrateGrindingEventV4FromControl());
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_TRUE(saves[0].DidMigrateGrindingEventV4FromControl);
}

TEST_F(ControlMigrationFixture, TheManagerTakesWhatTheV3MigrationWroteAndKeepsItInItsNextSave) {
  stored = std::make_shared<SaveData_BeaconMissionProgress>();
  (*stored->Progress)[FeatureBeaconType::GrindingEvent] = {30, 0, 4};
  // Set beforehand because this fixture's control switch is on and the level is 0; otherwise the
  // control migration would raise it to 3 first.
  stored->DidMigrateGrindingEventV4FromControl = true;
  auto manager = Make();
  // Runs the other migration against the same stored record that the manager saves to, while that
  // manager is alive and holds its own state.
  const auto migrate = [this](const char* variant, std::optional<std::int32_t> power) {
    BeaconMigrationServices services;
    services.load = [this] { return BeaconMissionLoad(std::make_shared<SaveData_BeaconMissionProgress>(*stored)); };
    services.save = [this](std::shared_ptr<SaveData_BeaconMissionProgress> record) { stored = std::move(record); };
    services.grindingBeaconData = [] {
      FeatureBeaconExperiment record;
      record.MigrateIfV3 = true;
      return std::optional(record);
    };
    services.savedHomeDragonPower = [power] { return power; };
    VireqManager::VireqUpdateEventData data;
    data.PreviousState.Attributes = {{V3V4Migrator::AttributeName, variant}};
    return V3V4Migrator(std::move(services)).TryMigrate(data);
  };
  // Only marked done: the manager takes the flag, so its next save does not drop it.
  ASSERT_TRUE(migrate("Variant_2", 99));
  EXPECT_TRUE(manager->DidMigrateGrindingEventV4FromV3());
  // The manager writes its own state over the whole record. Had it not taken the flag, this save
  // would put false back and the migration would run again.
  manager->Save();
  EXPECT_TRUE(stored->DidMigrateGrindingEventV4FromV3);

  // Migrated: the manager reads the file again and shows the level.
  stored->DidMigrateGrindingEventV4FromV3 = false;
  // Brings the manager's own flag back to false, so the true checked at the end can only come from
  // the second migration.
  manager->ReloadFromSave();
  ASSERT_TRUE(migrate("Variant_2", 5000));
  // Read from the levels directly, because GetProgress can itself create an entry or try a
  // migration and so hide a missed reload.
  EXPECT_EQ(manager->BeaconLevels().at(FeatureBeaconType::GrindingEvent).Level, 5);
  EXPECT_EQ(manager->BeaconLevels().at(FeatureBeaconType::GrindingEvent).MissionProgressInLevel, 0);
  EXPECT_TRUE(manager->DidMigrateGrindingEventV4FromV3());
}

}  // namespace
}  // namespace ashvale
