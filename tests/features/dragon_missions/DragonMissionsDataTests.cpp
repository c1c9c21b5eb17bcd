// The dragon missions' sheets, experiment record, save and first-time flow: what a bad sheet row
// becomes, how the record reads from the experiment payload, the FTUE steps, the free booster and the
// booster inventory.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DragonMissionsTestSupport.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "game/experiments/QVExperimentConfig.h"

namespace ashvale::dragon_missions_test {
namespace {

// Runs the missions manager over the fixture's sheets, experiment record and stored save, and
// reads the outcome from its lookups, the log, the saves and the analytics list. Input is set
// before ImportConfig, OnLoad or Init, because those calls read it; a later change of the
// experiment is taken up through UpdateExperiments. The experiment tests need no manager and parse
// records directly. Small helpers flatten levels and slots into vectors, so that one comparison
// covers both content and order.
std::vector<Attribute> Slots(const DragonMissionMasteryLevelConfig& level) {
  std::vector<Attribute> slots;
  for (const DragonMissionDragonSlot& slot : level.DragonSlots) slots.push_back(slot.DragonAttribute);
  return slots;
}

// Gives the ids in the mission's own order, so a comparison shows a dropped level as well as a
// moved one. Each entry is dereferenced, so the list must hold no null level.
std::vector<std::string> LevelIds(const DragonMission& mission) {
  std::vector<std::string> ids;
  for (const auto& level : mission.InstanceConfigs) ids.push_back(level->ID);
  return ids;
}

// Adds nothing to the fixture; TEST_F takes the suite's name from the class, so the empty class
// gives these tests their own group.
class DragonMissionsSheets : public DragonMissionsFixture {};

// A level has three dragon slots, and those the cell does not fill become Any. "Fire" gives Fire,
// Any, Any, and "Fire, Lava" gives the same, since the unknown name is logged and its slot falls
// back to Any.
TEST_F(DragonMissionsSheets, MissingAttributesAreAnyAndAnUnknownNameIsLoggedOnce) {
  sheets[DragonMissionsData::k_MasteryLevelsDataFileName] =
      SheetOf(DragonMissionsData::k_MasteryLevelsDataFileName, kMasteryHeaders,
              {{"L_Fire", "0", "600", "1", "3", "Fire", "Easy", "0", "3"},
               {"L_Bad", "0", "600", "1", "3", "Fire, Lava", "Easy", "0", "3"},
               {"L_Fire", "9", "900", "2", "1", "Plant", "Hard", "0", "1"},  // a repeat: the first row wins
               {"", "0", "600", "1", "1", "Plant", "Easy", "0", "1"}});      // no id: not read
  // Without the missions sheet just the level rows can log, which the exact error count at the end
  // relies on.
  sheets.erase(DragonMissionsData::k_MissionsDataFileName);
  DragonMissionsManager manager(services);
  ASSERT_TRUE(manager.ImportConfig().Ok());

  const std::vector<Attribute> fireAnyAny = {Attribute::Fire, Attribute::Any, Attribute::Any};
  ASSERT_NE(manager.GetMasteryLevelConfigById("L_Fire", ""), nullptr);
  EXPECT_EQ(Slots(*manager.GetMasteryLevelConfigById("L_Fire", "")), fireAnyAny);
  // 600 comes from the first L_Fire row; the repeat would have given 900.
  EXPECT_EQ(manager.GetMasteryLevelConfigById("L_Fire", "")->DurationSeconds, 600);
  EXPECT_EQ(Slots(*manager.GetMasteryLevelConfigById("L_Bad", "")), fireAnyAny);
  EXPECT_EQ(log.Count("Found invalid DragonMissionDragonAttribute Lava on L_Bad!"), 1);
  EXPECT_EQ(log.Count("Duplicate mission id found: L_Fire"), 1);
  // One error for Lava and one for the repeated id; the row without an id is passed over silently.
  EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(DragonMissionsSheets, MissionsKeepTheirKnownLevelsInOrderAndTakeTheirWorld) {
  // The levels stand in the sheet as L1, L2, L3, while the mission below names them in another
  // order, so the result shows which order is kept.
  sheets[DragonMissionsData::k_MasteryLevelsDataFileName] =
      SheetOf(DragonMissionsData::k_MasteryLevelsDataFileName, kMasteryHeaders,
              {{"L1", "0", "60", "1", "1", "", "Easy", "0", "1"},
               {"L2", "5", "60", "1", "1", "", "Mid", "0", "1"},
               {"L3", "9", "60", "1", "1", "", "Hard", "0", "1"}});
  // The cells mix spaces, unknown ids and a tier that is no number. Names are trimmed, and a bad
  // entry is dropped alone, without losing the rest of its row.
  sheets[DragonMissionsData::k_MissionsDataFileName] =
      SheetOf(DragonMissionsData::k_MissionsDataFileName, kMissionHeaders,
              {MissionRow("Mission_01", "5", "L3, Nope, L1,L9, L2", "10, x ,30"),
               MissionRow("Mission_01", "9", "L1", "1"), MissionRow("Mission_02", "2", "L1", "5")});
  DragonMissionsManager manager(services);
  ASSERT_TRUE(manager.ImportConfig().Ok());

  const DragonMission* mission = manager.GetMissionById("Mission_01");
  ASSERT_NE(mission, nullptr);
  // The order of the mission's cell holds, not that of the levels sheet; Nope and L9 leave no gap.
  EXPECT_EQ(LevelIds(*mission), (std::vector<std::string>{"L3", "L1", "L2"}));
  EXPECT_EQ(mission->EnergyCost, 5);  // the first row of the id
  // From "10, x ,30" the x is logged and left out, so the tiers close up to 10 and 30.
  EXPECT_EQ(mission->SuccessMeterTierValues, (std::vector<std::int32_t>{10, 30}));
  EXPECT_FLOAT_EQ(mission->LootScalingFactor, 1.0f);  // an empty cell keeps the default
  EXPECT_EQ(mission->WorldId, "World_01");
  EXPECT_EQ(mission->EnvironmentId, "Env_01");
  // A level serving two missions names the last one in mission order.
  EXPECT_EQ(manager.GetMasteryLevelConfigById("L1", "")->MissionId, "Mission_02");
  EXPECT_EQ(log.Count("Failed to find Mastery Level Config Nope for Mission Mission_01"), 1);
  EXPECT_EQ(log.Count("Failed to find Mastery Level Config L9 for Mission Mission_01"), 1);
  EXPECT_EQ(log.Count("Found issue parsing Dragon Mission Attempts Meter Tier for mission Mission_01"), 1);
  EXPECT_EQ(log.Count("Duplicate mission id found: Mission_01"), 1);
  EXPECT_EQ(manager.GetAllWorldIds(), (std::vector<std::string>{"World_01", "World_02"}));
}

// An unknown booster type is stricter than an unknown attribute: it fails the whole import, even
// though the row before it is good.
TEST_F(DragonMissionsSheets, ABoosterTypeThatIsNoMemberFailsTheLoadStep) {
  sheets[DragonMissionsData::k_BoostersDataFileName] =
      SheetOf(DragonMissionsData::k_BoostersDataFileName, kBoosterHeaders,
              {{"Booster_01", "Success", "B", "S", "0.1", "5"}, {"Booster_02", "Speed", "B", "S", "0.1", "5"}});
  experiment = DragonMissionsExperimentData();
  // An active experiment makes the free booster due, so the empty save list below shows that the
  // failure held it back.
  experiment->Active = true;
  DragonMissionsManager manager(services);
  manager.Init();
  EXPECT_TRUE(manager.InitFailed());
  // The error text quotes the offending cell, so the bad row can be found from the message.
  EXPECT_NE(manager.ImportError().find("'Speed'"), std::string::npos);
  // A failed configuration grants and saves nothing.
  EXPECT_TRUE(saves.empty());
}

// An absent sheet is not an error: the import succeeds, nothing is logged, and each lookup answers
// null, which callers must check.
TEST_F(DragonMissionsSheets, MissingSheetsArePassedOverAndLookupsAnswerNone) {
  sheets.clear();
  DragonMissionsManager manager(services);
  ASSERT_TRUE(manager.ImportConfig().Ok());
  EXPECT_EQ(manager.GetMissionById("Mission_01"), nullptr);
  EXPECT_EQ(manager.GetWorldById("World_01"), nullptr);
  EXPECT_EQ(manager.GetCurrentMasteryMissionConfig("Mission_01"), nullptr);
  EXPECT_TRUE(log.Errors().empty());
}

TEST(DragonMissionsExperiment, TheRecordReadsItsFieldsAndKeepsTheDefaultsOfTheOthers) {
  const QVExperimentConfig empty = QVExperimentConfig::FromJson(nlohmann::json::object());
  // The record exists even when the payload has no entry for it, so a reader gets defaults and not
  // an empty optional.
  ASSERT_TRUE(empty.DragonMissionsExperimentData.has_value());
  const DragonMissionsExperimentData& defaults = *empty.DragonMissionsExperimentData;
  EXPECT_FALSE(defaults.Active);
  EXPECT_TRUE(defaults.HireADragonEnabled);
  EXPECT_FALSE(defaults.BeaconConfig.has_value());
  EXPECT_EQ(defaults.SkipTimerCostPerUnitTime, 1);
  EXPECT_EQ(defaults.SkipTimerCostUnitTimeS, 60);
  EXPECT_EQ(defaults.BonusRewardsBaseCost, 1);
  EXPECT_EQ(defaults.BonusRewardsCostStep, 1);
  EXPECT_FLOAT_EQ(defaults.MasteryPointBaseDropChance, 0.2f);
  EXPECT_FLOAT_EQ(defaults.MasteryPointDropChanceStep, 0.2f);
  EXPECT_EQ(defaults.MaxActiveMissions, 3);

  // The drop chance key is written in lower case on purpose of the check: field names match
  // without regard to case. The timer modifiers are compared here as raw text.
  const QVExperimentConfig read = QVExperimentConfig::FromJson(nlohmann::json::parse(R"({"av_dragon_missions": {
      "Active": true, "MaxActiveMissions": 2, "masterypointbasedropchance": 0.5,
      "BeaconConfig": {"Prefab": "DragonMissions_Beacon", "DpThreshold": 40},
      "_timerModifierRaw": "World_01:0.5,World_02:2"}})"));
  const DragonMissionsExperimentData& data = *read.DragonMissionsExperimentData;
  EXPECT_TRUE(data.Active);
  EXPECT_EQ(data.MaxActiveMissions, 2);
  EXPECT_FLOAT_EQ(data.MasteryPointBaseDropChance, 0.5f);
  ASSERT_TRUE(data.BeaconConfig.has_value());
  EXPECT_EQ(data.BeaconConfig->DpThreshold, 40);
  EXPECT_EQ(data._timerModifierRaw, "World_01:0.5,World_02:2");
  // A field of the wrong type throws and does not fall back to its default, unlike a field that is
  // absent.
  EXPECT_THROW(QVExperimentConfig::FromJson(nlohmann::json::parse(R"({"av_dragon_missions": {"Active": [1]}})")),
               ExperimentConfigError);
}

// Parsing adds to the map and does not clear it, so an entry that was there before stays unless
// the text names the same world.
TEST(DragonMissionsExperiment, WorldTimerModifiersParsePairsAndKeepEarlierEntries) {
  struct Case {
    const char* raw;
    std::map<std::string, float> expected;
  };
  // In the third text "World_01" has no value and "World_02:fast" no number, so both are dropped,
  // while "World_03:2:9" takes the 2 and ignores what follows the second colon. An empty text
  // leaves the map as it was.
  const Case cases[] = {
      {"World_01:0.5,World_02:1.25", {{"World_01", 0.5f}, {"World_02", 1.25f}, {"Old", 3.0f}}},
      {"World_01:0.5,World_01:0.75", {{"World_01", 0.75f}, {"Old", 3.0f}}},  // the later value replaces
      {"World_01,World_02:fast,World_03:2:9", {{"World_03", 2.0f}, {"Old", 3.0f}}},
      {"", {{"Old", 3.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    DragonMissionsExperimentData data;
    // Put in before parsing and expected in every case, which shows that earlier entries survive.
    data.WorldTimerModifiers["Old"] = 3.0f;
    data._timerModifierRaw = c.raw;
    data.ParseWorldTimerModifiers();
    EXPECT_EQ(data.WorldTimerModifiers, c.expected);
  }
}

class DragonMissionsFtue : public DragonMissionsFixture {};

// Completing a step moves the flow to the one after it, if the completed step is not behind the
// current one. Two events go out: success for the completed step and start for the new one.
TEST_F(DragonMissionsFtue, StepsMoveForwardOnlyAndSkipAhead) {
  struct Case {
    const char* what;
    FTUE saved;
    FTUE completed;
    bool tutorialOn;
    FTUE expected;
    std::vector<std::string> events;
  };
  // Skipping from TapBeacon by completing MissionPrep lands on SkipMissionTimer and sends success
  // for MissionPrep alone, none for the step jumped over. Completing Locked sends just the start
  // of the next step. An empty event list also means that no save is expected.
  const Case cases[] = {
      {"the next step",
       FTUE::TapBeacon,
       FTUE::TapBeacon,
       true,
       FTUE::MissionPrep,
       {"dm_ftue:tap_beacon:success", "dm_ftue:start_first_mission:start"}},
      {"a later step skips ahead",
       FTUE::TapBeacon,
       FTUE::MissionPrep,
       true,
       FTUE::SkipMissionTimer,
       {"dm_ftue:start_first_mission:success", "dm_ftue:skip_mission_timer:start"}},
      {"an earlier step changes nothing", FTUE::SelectWorld, FTUE::TapBeacon, true, FTUE::SelectWorld, {}},
      {"the last step completes it",
       FTUE::SelectMission,
       FTUE::SelectMission,
       true,
       FTUE::FTUEComplete,
       {"dm_ftue:choose_mission:success", "dm_ftue:ftue_complete:start"}},
      {"locked sends no success", FTUE::Locked, FTUE::Locked, true, FTUE::TapBeacon, {"dm_ftue:tap_beacon:start"}},
      {"complete stays complete", FTUE::FTUEComplete, FTUE::FTUEComplete, true, FTUE::FTUEComplete, {}},
      {"tutorial switch off", FTUE::TapBeacon, FTUE::MissionPrep, false, FTUE::TapBeacon, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new record for each case, since the manager's changes would otherwise carry over into the
    // next one.
    stored = std::make_shared<SaveData_DragonMissions>();
    stored->FTUEState.FTUEState = c.saved;
    tutorialOn = c.tutorialOn;
    DragonMissionsManager manager(services);
    manager.OnLoad();
    // Cleared after loading, so that whatever OnLoad saved or sent is not counted as the work of
    // the call under test.
    saves.clear();
    analytics.clear();
    manager.MarkFTUEStateComplete(c.completed);
    EXPECT_EQ(manager.GetActiveFTUEStep(), c.expected);
    EXPECT_EQ(analytics, c.events);
    // A change is saved at once, and only a change.
    ASSERT_EQ(saves.size(), c.events.empty() ? 0u : 1u);
    if (!saves.empty()) EXPECT_EQ(saves.back().record->FTUEState.FTUEState, c.expected);
  }
}

TEST_F(DragonMissionsFtue, EnteringTheCampCompletesTheLockedStepOnceUnlocked) {
  experiment = DragonMissionsExperimentData();
  experiment->Active = true;
  DragonMissionsManager manager(services);
  manager.Init();
  // Entering the camp is not enough while the feature is locked, so the step has to stay where it
  // is.
  manager.OnEnterCamp();
  EXPECT_EQ(manager.GetActiveFTUEStep(), FTUE::Locked);  // not unlocked yet

  // Without a beacon configuration the unlock power is 0: the first power event unlocks.
  EXPECT_EQ(manager.GetUnlockDP(), 0);
  // A threshold of 0 does not unlock by itself; the check is made when a power event arrives.
  manager.OnDragonPowerIncreased();
  EXPECT_TRUE(manager.IsFeatureUnlocked());
  ASSERT_FALSE(saves.empty());
  // The unlock is kept in the save as a flag of its own, apart from the first-time step.
  EXPECT_TRUE(saves.back().record->DidUnlockDP);
  // The same call as before now completes the locked step, because the unlock came in between.
  manager.OnEnterCamp();
  EXPECT_EQ(manager.GetActiveFTUEStep(), FTUE::TapBeacon);
}

// The threshold is inclusive: with 50 required, 49 leaves the feature locked and 50 opens it.
// Power is read at the event, so each change of campPower is followed by one.
TEST_F(DragonMissionsFtue, TheUnlockWaitsForTheBeaconsDragonPower) {
  experiment = DragonMissionsExperimentData();
  experiment->Active = true;
  experiment->BeaconConfig = FeatureBeaconExperiment{};
  experiment->BeaconConfig->DpThreshold = 50;
  DragonMissionsManager manager(services);
  manager.Init();
  campPower = 49;
  manager.OnDragonPowerIncreased();
  EXPECT_FALSE(manager.IsFeatureUnlocked());
  campPower = 50;
  manager.OnDragonPowerIncreased();
  EXPECT_TRUE(manager.IsFeatureUnlocked());
  campPower = 0;
  manager.OnDragonPowerIncreased();
  EXPECT_TRUE(manager.IsFeatureUnlocked());  // never goes back
}

class DragonMissionsBoosters : public DragonMissionsFixture {};

TEST_F(DragonMissionsBoosters, TheFreeBoosterComesOncePerSaveAndOnlyWhileEnabled) {
  DragonMissionsManager manager(services);
  manager.Init();  // no experiment record: disabled
  EXPECT_EQ(manager.GetBoosterInventoryCount(DragonMissionsManager::kMiniSuccessBoosterId), 0);

  experiment = DragonMissionsExperimentData();
  // The record alone is not enough; its Active flag decides whether the booster is granted.
  manager.UpdateExperiments();  // a record, still inactive
  EXPECT_EQ(manager.GetBoosterInventoryCount(DragonMissionsManager::kMiniSuccessBoosterId), 0);

  experiment->Active = true;
  // Repeated updates must leave the count at 1, since the grant is marked in the save the first
  // time.
  for (int update = 0; update < 3; ++update) manager.UpdateExperiments();
  EXPECT_EQ(manager.GetBoosterInventoryCount(DragonMissionsManager::kMiniSuccessBoosterId), 1);
  ASSERT_FALSE(saves.empty());
  EXPECT_TRUE(saves.back().record->DidReceiveBoosterGrant);

  // A reload of that save grants nothing more.
  stored = saves.back().record;
  manager.ReloadFromSave();
  // The 1 is the booster read back from the save; a second grant would make it 2.
  EXPECT_EQ(manager.GetBoosterInventoryCount(DragonMissionsManager::kMiniSuccessBoosterId), 1);
  EXPECT_TRUE(manager.IsBoosterOwned(DragonMissionsManager::kMiniSuccessBoosterId));
}

TEST_F(DragonMissionsBoosters, TheInventoryNeverGoesBelowZero) {
  DragonMissionsManager manager(services);
  // Loads the save record that the inventory changes below are written to.
  manager.OnLoad();
  EXPECT_TRUE(manager.UpdateBoosterInventory("Booster_02", 2));
  // Taking 3 from 2 is refused as a whole: the call returns false, the count stays 2 and the log
  // names the amount asked for.
  EXPECT_FALSE(manager.UpdateBoosterInventory("Booster_02", -3));
  EXPECT_EQ(manager.GetBoosterInventoryCount("Booster_02"), 2);
  EXPECT_EQ(log.Count("Cannot use 3 of booster Booster_02"), 1);
  EXPECT_TRUE(manager.UpdateBoosterInventory("Booster_02", -2));
  EXPECT_EQ(manager.GetBoosterInventoryCount("Booster_02"), 0);
  EXPECT_FALSE(manager.IsBoosterOwned("Booster_02"));
  ASSERT_FALSE(saves.empty());
  // The entry stays in the saved inventory with a count of 0, so ownership goes by the count and
  // not by the entry being there.
  EXPECT_EQ(saves.back().record->BoosterInventory.Find("Booster_02")->InventoryCount, 0);
}

// Both the free booster and the inventory change would normally lead to a save. With an unreadable
// file neither may write, or the player's existing data would be replaced.
TEST_F(DragonMissionsBoosters, AnUnreadableFileIsNeverSavedOver) {
  unreadable = true;
  experiment = DragonMissionsExperimentData();
  experiment->Active = true;
  DragonMissionsManager manager(services);
  manager.Init();
  (void)manager.UpdateBoosterInventory("Booster_02", 1);
  EXPECT_TRUE(saves.empty());
  EXPECT_EQ(log.Count("The dragon missions' file does not read"), 1);
}

TEST_F(DragonMissionsBoosters, TheBeaconRecordIsGivenOnlyWhileActiveAndLeavesTheRegistryWithTheManager) {
  experiment = DragonMissionsExperimentData();
  experiment->BeaconConfig = FeatureBeaconExperiment{};
  experiment->BeaconConfig->Prefab = "DragonMissions_Beacon";
  // Declared before the owner, because the lambdas hold it by reference and the manager's
  // destruction still uses it.
  std::vector<IBeaconDataProvider*> registered;
  // The second argument registers the provider and returns the function that takes it out again;
  // the manager keeps that function and runs it when it is destroyed.
  auto owner = std::make_unique<DragonMissionsManager>(
      services, [&registered](IBeaconDataProvider& provider) -> std::function<void()> {
        registered.push_back(&provider);
        return [&registered] { registered.clear(); };
      });
  DragonMissionsManager& manager = *owner;
  manager.Init();
  manager.Init();  // registered once
  ASSERT_EQ(registered.size(), 1u);
  // A beacon configuration is present, but the inactive experiment makes the provider answer with
  // no data.
  EXPECT_FALSE(registered[0]->GetData().has_value());
  experiment->Active = true;
  manager.UpdateExperiments();
  // Updating the experiments marks the data as changed, and the mark stays until the reader
  // reports it consumed.
  EXPECT_TRUE(registered[0]->isDirty());
  const auto data = registered[0]->GetData();
  ASSERT_TRUE(data.has_value());
  ASSERT_EQ(data->size(), 1u);
  EXPECT_EQ((*data)[0].Prefab, "DragonMissions_Beacon");
  registered[0]->SetDataConsumed();
  EXPECT_FALSE(registered[0]->isDirty());
  // Ends the manager while the list still exists; the reference taken from the owner must not be
  // used after this.
  owner.reset();
  EXPECT_TRUE(registered.empty()) << "no dangling provider once the manager is gone";
}

}  // namespace
}  // namespace ashvale::dragon_missions_test
