// Beacon missions: task matching, counting board actions into the current missions (and saving once
// per counted action), the choice of the live-event and season missions, the in-level repair of
// older saves, the daily claim counter, the discard timers and the joined beacon records.

#include <gtest/gtest.h>

#include <cstdint>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/beacons/BeaconDataProvider.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/BeaconMissionRules.h"
#include "features/liveevents/QVEventArcadiaRewards.h"
#include "features/liveevents/QVEventDefinition.h"
#include "game/GameActionHandler.h"
#include "game/experiments/QVExperimentConfig.h"
#include "game/experiments/QVExperimentState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "services/QVAnalyticsHelper.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

// The task keeps its action as a plain number, so the enum is cast here. Progress is left at its
// default, and tests that need a half-done task set it afterwards.
BeaconMissionTask ActionTask(GameActionTypeID action, std::string target, std::int32_t amount) {
  BeaconMissionTask task;
  task.Type = BeaconTaskType::Action;
  task.Action = static_cast<std::int32_t>(action);
  task.Target = std::move(target);
  task.Amount = amount;
  return task;
}

// The levels are one text with commas between them, such as "0,1,12". With all set, every task has
// to be done; without it, one is enough. The fixed reward is what the season event falls back on
// when it is given none.
BeaconMission Mission(std::string id, std::string levels, std::vector<BeaconMissionTask> tasks, bool all = true) {
  BeaconMission mission;
  mission.Id = std::move(id);
  mission.Level = std::move(levels);
  mission.Tasks = std::move(tasks);
  mission.All = all;
  mission.RewardPrefab = "Chest_Red_1";
  mission.RewardAmount = 1;
  return mission;
}

// Each threshold becomes one row of the level table. With no thresholds the table stays unset
// rather than empty, which is how the tests get a beacon without levels.
FeatureBeaconExperiment Beacon(std::string prefab, std::int32_t dp, std::vector<std::int32_t> thresholds) {
  FeatureBeaconExperiment beacon;
  beacon.Prefab = std::move(prefab);
  beacon.DpThreshold = dp;
  if (!thresholds.empty()) {
    beacon.Levels.emplace();
    for (std::int32_t t : thresholds) beacon.Levels->push_back({dp, t, "Chest_Red_1", 3});
  }
  return beacon;
}

// A manager over an in-memory save, a fixed clock and a scripted random choice.
class BeaconMissionFixture : public ::testing::Test {
 protected:
  // The recorder is shared by the whole process, so events of earlier tests would otherwise turn
  // up in the checks on the last event.
  void SetUp() override { AnalyticsRecorder::Clear(); }
  // Managers count through this shared event, and a handler left behind would reach into a manager
  // that no longer exists.
  void TearDown() override { GameActionHandler::OnAction.RemoveAllListeners(); }

  // Can be called more than once in a test: a second manager starts from what the first one saved,
  // which is how a restart is played through.
  std::unique_ptr<BeaconMissionManager> Make() {
    BeaconMissionServices services;
    services.campDragonPower = [this] { return dragonPower; };
    services.nowSeconds = [this] { return now; };
    services.localDate = [this] { return date; };
    // Takes the scripted picks one by one and falls back to the first candidate when none are
    // left.
    services.randomIndex = [this](std::int32_t count) {
      const std::int32_t pick = picks.empty() ? 0 : picks.front();
      if (!picks.empty()) picks.erase(picks.begin());
      // A pick beyond the candidates becomes the last one: 4 out of 3 gives index 2.
      return pick < count ? pick : count - 1;
    };
    services.load = [this] {
      BeaconMissionLoad loaded(stored);
      loaded.unreadable = unreadable;
      return loaded;
    };
    services.save = [this](std::shared_ptr<SaveData_BeaconMissionProgress> record) {
      // Counts calls to the service, not changed records, so a save that writes the same content
      // twice is seen as well.
      ++saves;
      // What the file would hold: the record written and read back.
      stored = std::make_shared<SaveData_BeaconMissionProgress>(record->Export());
    };
    services.missions = [this] {
      // Counts how often the source is asked, which shows whether the manager used the list it
      // already held.
      ++missionTakes;
      return missions;
    };
    services.seasonMissions = [this] { return seasonMissions; };
    // The service exists only if a version was set before this call. The number behind it is read
    // on each ask, so changing it later is seen by the running manager.
    if (missionsVersion) services.missionsVersion = [this] { return *missionsVersion; };
    services.beaconsData = [this] { return beacons; };
    auto manager = std::make_unique<BeaconMissionManager>(std::move(services));
    manager->Init();
    return manager;
  }

  // Without categories the definition's list stays unset, so such an object can only be matched by
  // its template name.
  DrawnObject* Object(const std::string& prefab, std::vector<CategoryID> categories = {}) {
    auto definition = std::make_shared<MatchObjectDefinition>();
    definition->PrefabName = prefab;
    if (!categories.empty()) definition->Categories = categories;
    auto* object = engine.CreateGameObject(prefab)->AddComponent<DrawnObject>();
    object->SetDefinition(definition);
    return object;
  }

  platform::Engine engine;
  std::int32_t dragonPower = 100;
  std::int64_t now = 1'800'000'000;
  std::int32_t date = 20260113;
  std::vector<std::int32_t> picks;
  std::shared_ptr<SaveData_BeaconMissionProgress> stored;
  bool unreadable = false;
  int saves = 0;
  std::optional<std::vector<BeaconMission>> missions;
  std::optional<std::vector<BeaconMission>> seasonMissions;
  std::optional<std::uint64_t> missionsVersion;  // none: the missions are taken on every ask
  int missionTakes = 0;
  // The thresholds 3, 8 and 15 are what the repair of older saves is worked out with. Only these
  // two beacons have a record; the camp event has none, which several tests use.
  std::vector<FeatureBeaconExperiment> beacons{Beacon("Grinding_Event_Beacon", 10, {3, 8, 15}),
                                               Beacon("RoyalPass_Beacon", 10, {2, 4})};
  testing_support::LogCapture log;
};

TEST(FeatureBeaconTypeTest, TheTemplateMappingIsExactAndCaseSensitive) {
  const std::pair<const char*, FeatureBeaconType> cases[] = {
      {"Grinding_Event_Beacon", FeatureBeaconType::GrindingEvent}, {"RoyalPass_Beacon", FeatureBeaconType::Season},
      {"Camp_Event_Beacon", FeatureBeaconType::CampEvent},         {"DragonHome_Beacon", FeatureBeaconType::DragonHouse},
      {"DragonMissions_Beacon", FeatureBeaconType::DragonMissions}, {"CloudIsle_Beacon", FeatureBeaconType::CloudIsle},
      {"Arcadia_Beacon", FeatureBeaconType::Arcadia},              {"grinding_event_beacon", FeatureBeaconType::None},
      {"Grinding_Event_Beacon ", FeatureBeaconType::None},         {"", FeatureBeaconType::None}};
  // The two functions must agree on each name. Wrong case, a trailing space and an empty text all
  // end as None, with no trimming or folding.
  for (const auto& [name, type] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FeatureBeaconTypeFromPrefab(name), type);
    EXPECT_EQ(IsFeatureBeaconTypeFromPrefabNameValid(name), type != FeatureBeaconType::None);
  }
  EXPECT_EQ(FeatureBeaconTypeName(FeatureBeaconType::GrindingEvent), "GrindingEvent");
}

// A provider of one record, dirty until read.
class OneRecordProvider final : public IBeaconDataProvider {
 public:
  // The record is fixed at construction, so a changed threshold can only come from another
  // provider.
  explicit OneRecordProvider(std::string prefab, int threshold) {
    m_record.Prefab = std::move(prefab);
    m_record.DpThreshold = threshold;
  }
  bool isDirty() const override { return m_dirty; }
  std::optional<std::vector<FeatureBeaconExperiment>> GetData() override {
    return std::vector<FeatureBeaconExperiment>{m_record};
  }
  // Whoever reads the data has to call this; until then the provider keeps asking to be read
  // again.
  void SetDataConsumed() override { m_dirty = false; }

 private:
  FeatureBeaconExperiment m_record;
  bool m_dirty = true;
};

// The provider is held in state shared by all managers, so registering, replacing and removing it
// are seen through static calls without any manager.
TEST(BeaconDataProviderTest, TheRealmsProviderTakesArcadiasPlaceOnceAndCanBeReplaced) {
  OneRecordProvider first("Arcadia_Beacon", 800);
  OneRecordProvider second("Arcadia_Beacon", 900);
  // Gives -1 when no record is found, which no provider here uses as its threshold.
  const auto arcadiaThreshold = [] {
    const auto record = BeaconMissionManager::GetBeaconDataByType(FeatureBeaconType::Arcadia);
    return record ? record->DpThreshold : -1;
  };
  const auto arcadiaRecords = [] {
    int count = 0;
    for (const auto& record : BeaconMissionManager::GetBeaconsData())
      if (record.Prefab == "Arcadia_Beacon") ++count;
    return count;
  };
  BeaconMissionManager::SetArcadiaDataProvider(&first);
  // The same provider is set again on purpose: adding it without a check would put its record in
  // the joined list twice.
  BeaconMissionManager::SetArcadiaDataProvider(&first);
  EXPECT_EQ(arcadiaThreshold(), 800);
  EXPECT_EQ(arcadiaRecords(), 1) << "registered once";
  BeaconMissionManager::SetArcadiaDataProvider(&second);
  EXPECT_EQ(arcadiaThreshold(), 900);
  EXPECT_EQ(arcadiaRecords(), 1) << "the first one left its place";
  // Also needed as the clean-up: both providers are locals, and a pointer left in the shared state
  // would outlive them.
  BeaconMissionManager::SetArcadiaDataProvider(nullptr);
  EXPECT_EQ(arcadiaThreshold(), -1);
}

TEST(BeaconMissionRulesTest, TargetsMatchTheTemplateOrAnExactCategoryName) {
  MatchObjectDefinition dragon;
  dragon.PrefabName = "Dragon_Fire_1";
  dragon.Categories = std::vector<CategoryID>{CategoryID::Dragons};
  MatchObjectDefinition tree;
  // The tree has no category list at all, so the match has to cope with an unset list as well as
  // with one that lacks the name.
  tree.PrefabName = "Tree_1";
  const struct {
    const char* target;
    const MatchObjectDefinition* definition;
    bool relevant;
  } cases[] = {{"Dragons", &dragon, true},      {"dragons", &dragon, false}, {"Dragon_Fire_1", &dragon, true},
               {"Dragon_Fire_2", &dragon, false}, {"Dragons", &tree, false},  {"Tree_1", &tree, true},
               {"Grass", &dragon, false}};
  // Whole names are compared, with case: "dragons" misses the category Dragons, and Dragon_Fire_2
  // misses Dragon_Fire_1 although they share a beginning.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " on " + c.definition->PrefabName);
    EXPECT_EQ(BeaconMissionRules::IsTargetRelevant(ActionTask(GameActionTypeID::Match, c.target, 1), *c.definition),
              c.relevant);
  }
}

TEST(BeaconMissionRulesTest, CompletionOfAllAndAnyMissionsAndTheLevelList) {
  BeaconMission mission = Mission("m", "0,1,12", {ActionTask(GameActionTypeID::Match, "a", 2),
                                                   ActionTask(GameActionTypeID::Match, "b", 4)});
  EXPECT_FALSE(BeaconMissionRules::Completed(mission));
  (*mission.Tasks)[0].Progress = 2;
  EXPECT_FALSE(BeaconMissionRules::Completed(mission)) << "All needs every task";
  mission.All = false;
  EXPECT_TRUE(BeaconMissionRules::Completed(mission)) << "any one task completes";
  // Each task's share is averaged: 2 of 2 is 1, 0 of 4 is 0, so the mission stands at 0.5.
  EXPECT_FLOAT_EQ(BeaconMissionRules::NormalisedAveCompletion(mission), 0.5f);
  BeaconMission empty = Mission("e", "0", {});
  // With no tasks, "every task is done" holds and "some task is done" does not, so the switch
  // alone decides the answer.
  EXPECT_TRUE(BeaconMissionRules::Completed(empty));
  empty.All = false;
  EXPECT_FALSE(BeaconMissionRules::Completed(empty));
  // Level 2 is the telling row: the text contains a 2 inside "12", so a plain text search would
  // offer the mission at a level it does not list.
  for (const auto& [level, offered] : std::vector<std::pair<int, bool>>{{0, true}, {1, true}, {2, false}, {12, true}})
    EXPECT_EQ(BeaconMissionRules::OffersLevel(mission, level), offered) << level;
  BeaconMissionRules::Reset(mission);
  EXPECT_EQ((*mission.Tasks)[0].Progress, 0);
}

// Both tasks have the same target, so one action moves both. The first starts at 9 of 10 and takes
// all 3, ending at 12, which makes the highest completion 12 / 10 = 1.2.
TEST_F(BeaconMissionFixture, AnActionCountsPastTheAmountAndSavesOncePerCountedAction) {
  missions = std::vector<BeaconMission>{Mission("A", "0", {ActionTask(GameActionTypeID::Match, "Dragons", 10),
                                                           ActionTask(GameActionTypeID::Match, "Dragons", 20)})};
  auto manager = Make();
  // The first ask is what chooses a mission. Actions count only into missions already chosen, so
  // without this call the rest of the test would have nothing to move.
  ASSERT_NE(manager->GetMission(FeatureBeaconType::GrindingEvent), nullptr);
  (*manager->GetMission(FeatureBeaconType::GrindingEvent)->Tasks)[0].Progress = 9;
  DrawnObject* dragon = Object("Dragon_Fire_1", {CategoryID::Dragons});
  // Taken after the mission was chosen, because the start and the choice may save too.
  const int before = saves;
  GameActionHandler::RegisterAction(GameActionTypeID::Match, dragon, 3);
  // This reference is read again after later actions, so it relies on the manager counting in
  // place and not swapping the mission for a new one.
  const BeaconMission& mission = manager->CurrentMissions().at(FeatureBeaconType::GrindingEvent);
  EXPECT_EQ((*mission.Tasks)[0].Progress, 12) << "not capped at the amount";
  EXPECT_EQ((*mission.Tasks)[1].Progress, 3);
  EXPECT_FLOAT_EQ(BeaconMissionRules::NormalisedMaxCompletion(mission), 1.2f);
  EXPECT_EQ(saves, before + 1) << "one save for the action, not one per task";

  GameActionHandler::RegisterAction(GameActionTypeID::Match, dragon, 1);
  // The first task is already past its 10 and stays at 12, while the second goes from 3 to 4. That
  // one change is enough for another save.
  EXPECT_EQ((*mission.Tasks)[0].Progress, 12) << "a complete task counts no more";
  EXPECT_EQ(saves, before + 2);
  GameActionHandler::RegisterAction(GameActionTypeID::Create, dragon, 1);
  GameActionHandler::RegisterAction(GameActionTypeID::Match, nullptr, 1);
  GameActionHandler::RegisterAction(GameActionTypeID::Match, Object("Tree_1"), 1);
  // Three ways to count nothing: an action the tasks do not ask for, no object, and an object that
  // fits no target.
  EXPECT_EQ(saves, before + 2) << "nothing counted, nothing saved";
  EXPECT_TRUE(log.Contains("Beacons: GrindingEvent task Dragons 4/20"));

  const auto events = AnalyticsRecorder::Events();
  ASSERT_FALSE(events.empty());
  // The second matching action sent this one. The three actions that counted nothing came later
  // and must not have sent any, or the last event would be another.
  const AnalyticsEvent& last = events.back();
  EXPECT_EQ(last.name, "beacon_mission");
  EXPECT_EQ(last.data.at("beacon"), "live_event");
  EXPECT_EQ(last.data.at("step"), "progress");
  EXPECT_EQ(last.data.at("slot_1"), "Dragons");
  EXPECT_EQ(last.data.at("amount_2"), "4");
  EXPECT_EQ(last.data.at("new_mission_id"), "A");

  // The counts survive a restart through the save.
  auto again = Make();
  EXPECT_EQ((*again->CurrentMissions().at(FeatureBeaconType::GrindingEvent).Tasks)[1].Progress, 4);
}

TEST_F(BeaconMissionFixture, BelowTheBeaconsDragonPowerOrWithoutItsRecordNothingCounts) {
  missions = std::vector<BeaconMission>{Mission("A", "0", {ActionTask(GameActionTypeID::Match, "Tree_1", 10)})};
  auto manager = Make();
  // Called for its effect: it makes the mission current, so the checks below find an entry.
  manager->GetMission(FeatureBeaconType::GrindingEvent);
  DrawnObject* tree = Object("Tree_1");
  // The beacon asks for 10. The power is read at each action, so 9 counts nothing and 10 is
  // already enough, without a new manager.
  dragonPower = 9;
  GameActionHandler::RegisterAction(GameActionTypeID::Match, tree, 1);
  EXPECT_EQ((*manager->CurrentMissions().at(FeatureBeaconType::GrindingEvent).Tasks)[0].Progress, 0);
  dragonPower = 10;
  GameActionHandler::RegisterAction(GameActionTypeID::Match, tree, 1);
  EXPECT_EQ((*manager->CurrentMissions().at(FeatureBeaconType::GrindingEvent).Tasks)[0].Progress, 1);
  // The mission stays current when its beacon's record goes away; only the counting stops, and the
  // 1 reached before is kept.
  beacons.clear();
  GameActionHandler::RegisterAction(GameActionTypeID::Match, tree, 1);
  EXPECT_EQ((*manager->CurrentMissions().at(FeatureBeaconType::GrindingEvent).Tasks)[0].Progress, 1);
}

TEST_F(BeaconMissionFixture, ABeaconWithoutALevelTableCountsAndReportsTheMissingLevels) {
  // The beacon has a record, so its actions count, but its level table is unset. The manager has
  // to survive that while it reports progress.
  beacons = {Beacon("Grinding_Event_Beacon", 0, {})};
  missions = std::vector<BeaconMission>{Mission("A", "0", {ActionTask(GameActionTypeID::Match, "Tree_1", 10)})};
  auto manager = Make();
  manager->GetMission(FeatureBeaconType::GrindingEvent);
  GameActionHandler::RegisterAction(GameActionTypeID::Match, Object("Tree_1"), 2);
  EXPECT_EQ((*manager->CurrentMissions().at(FeatureBeaconType::GrindingEvent).Tasks)[0].Progress, 2);
  EXPECT_TRUE(log.Contains("No beacon level defined for mission"));
}

// With a missions version the missions are taken again only once it moved on: asked every second
// by each beacon, an unchanged configuration is not read again, and a changed one is seen at once.
TEST_F(BeaconMissionFixture, TheMissionsAreTakenAgainOnlyWhenTheirVersionMovedOn) {
  // Has to be set before the manager is made, since the version service is only passed on when a
  // number is there.
  missionsVersion = 7;
  missions = std::vector<BeaconMission>{Mission("A", "1", {})};
  auto manager = Make();
  const int takesAtStart = missionTakes;
  EXPECT_TRUE(manager->MissionsLoaded());
  EXPECT_TRUE(manager->MissionsLoaded());
  // At most one, because the start may or may not have taken the list already; two asks must not
  // take it twice.
  EXPECT_LE(missionTakes - takesAtStart, 1);

  // The source is empty now while the version stands still, so a true answer can only come from
  // the list the manager kept.
  missions.reset();
  EXPECT_TRUE(manager->MissionsLoaded()) << "the same version keeps what was taken";
  missionsVersion = 8;
  EXPECT_FALSE(manager->MissionsLoaded()) << "a new version is taken at once";
  const int takesAtEight = missionTakes;
  // Having no missions is an answer that is kept too: a second ask at version 8 does not go back
  // to the source.
  EXPECT_FALSE(manager->MissionsLoaded());
  EXPECT_EQ(missionTakes, takesAtEight);
}

// A beacon's record by type, without a copy and as a copy, read afresh from the caller's records on
// every ask.
TEST_F(BeaconMissionFixture, ABeaconsRecordIsFoundByTypeAndReadAfreshFromTheCallersRecords) {
  auto manager = Make();
  // The pointer leads into the manager's records and is not used once the caller's list changes
  // below; after that each check asks again.
  const FeatureBeaconExperiment* record = manager->BeaconRecordOf(FeatureBeaconType::Season);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Prefab, "RoyalPass_Beacon");
  EXPECT_EQ(manager->BeaconDataOf(FeatureBeaconType::Season)->Prefab, "RoyalPass_Beacon");
  // The two forms report a missing record differently: a null pointer here, an empty optional for
  // the copy.
  EXPECT_EQ(manager->BeaconRecordOf(FeatureBeaconType::Arcadia), nullptr);
  EXPECT_FALSE(manager->BeaconDataOf(FeatureBeaconType::Arcadia).has_value());

  // The season beacon leaves the list and the other gets a new threshold, so a record remembered
  // from the first ask would fail both ways.
  beacons = {Beacon("Grinding_Event_Beacon", 25, {3})};
  EXPECT_EQ(manager->BeaconRecordOf(FeatureBeaconType::Season), nullptr);
  ASSERT_NE(manager->BeaconRecordOf(FeatureBeaconType::GrindingEvent), nullptr);
  EXPECT_EQ(manager->BeaconRecordOf(FeatureBeaconType::GrindingEvent)->DpThreshold, 25);
}

// A and B belong to level 1 and C to level 2. The cursor holds the place of the last mission
// given, and that one is left out of the next choice, so A and B take turns as long as both are
// there.
TEST_F(BeaconMissionFixture, TheLiveEventChoiceSkipsTheCursorAndFallsBackWithAnError) {
  missions = std::vector<BeaconMission>{Mission("A", "1", {}), Mission("B", "1", {}), Mission("C", "2", {})};
  stored = std::make_shared<SaveData_BeaconMissionProgress>();
  (*stored->Progress)[FeatureBeaconType::GrindingEvent] = {0, 1, 0};
  // Points at no mission, so the first choice may take any mission of the level.
  stored->MissionCursor = -1;
  auto manager = Make();
  EXPECT_EQ(manager->GetMission(FeatureBeaconType::GrindingEvent)->Id, "A");
  // Drops the current mission; otherwise the next ask would hand back the same one without
  // choosing.
  manager->ResetMission(FeatureBeaconType::GrindingEvent);
  EXPECT_EQ(manager->GetMission(FeatureBeaconType::GrindingEvent)->Id, "B") << "the cursor is skipped";
  manager->ResetMission(FeatureBeaconType::GrindingEvent);
  EXPECT_EQ(manager->GetMission(FeatureBeaconType::GrindingEvent)->Id, "A");
  EXPECT_FALSE(log.Contains("Cant find mission"));

  // The cursor is still on A at place 0. Skipping it leaves nothing for level 1, as C is offered
  // only at level 2.
  missions = std::vector<BeaconMission>{Mission("A", "1", {}), Mission("C", "2", {})};
  manager->ResetMission(FeatureBeaconType::GrindingEvent);
  picks = {0};
  EXPECT_EQ(manager->GetMission(FeatureBeaconType::GrindingEvent)->Id, "A")
      << "the only mission of the level is the cursor: any mission, with the error";
  EXPECT_TRUE(log.Contains("Something went terribly wrong!!. Cant find mission for type GrindingEvent level 1"));
  log.Clear();
}

// An id is noted when the mission is given and the noted ones are left out, until none of the
// level is left. Then the notes are cleared and a new cycle starts.
TEST_F(BeaconMissionFixture, SeasonMissionsAreEachGivenOnceBeforeANewCycle) {
  seasonMissions = std::vector<BeaconMission>{Mission("a", "2", {}), Mission("b", "2", {}), Mission("c", "2", {}),
                                              Mission("d", "0", {})};
  stored = std::make_shared<SaveData_BeaconMissionProgress>();
  (*stored->Progress)[FeatureBeaconType::Season] = {0, 2, 0};
  // An id noted at another level. It must neither use up a turn in this cycle nor stay in the list
  // afterwards.
  stored->SkippedCompletedSeasonMissions->Add("d");
  auto manager = Make();
  std::vector<std::string> given;
  for (int i = 0; i < 3; ++i) {
    given.push_back(manager->GetMission(FeatureBeaconType::Season)->Id.value_or(""));
    manager->ResetMission(FeatureBeaconType::Season);
  }
  // The order of the three is free; sorting leaves only the question whether each was given once.
  std::sort(given.begin(), given.end());
  EXPECT_EQ(given, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(stored->SkippedCompletedSeasonMissions->Contains("d")) << "an id of another level is cleared";
  picks = {1};
  const std::string fourth = manager->GetMission(FeatureBeaconType::Season)->Id.value_or("");
  // The fourth mission was not reset or completed, yet it is already noted, so the note belongs to
  // the giving.
  EXPECT_EQ(stored->SkippedCompletedSeasonMissions->Count(), 1u) << "a new cycle holds only the fourth";
  EXPECT_TRUE(stored->SkippedCompletedSeasonMissions->Contains(fourth));
  EXPECT_NE(fourth, "d");
  EXPECT_EQ(AnalyticsRecorder::Events().back().data.at("step"), "receive");
}

TEST_F(BeaconMissionFixture, AnOlderSaveGetsItsInLevelCountFromTheLevelTable) {
  // The expected count is the total less the highest threshold strictly below it, with thresholds
  // 3, 8 and 15. So 10 gives 10 - 8 = 2, and 8 gives 8 - 3 = 5 because it does not pass its own
  // threshold. For 3 nothing lies below and it stays 3, and 20 gives 20 - 15 = 5.
  const struct {
    std::int32_t missionProgress;
    std::int32_t inLevel;
  } cases[] = {{10, 2}, {8, 5}, {3, 3}, {0, 0}, {20, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missionProgress);
    stored = std::make_shared<SaveData_BeaconMissionProgress>();
    (*stored->Progress)[FeatureBeaconType::GrindingEvent] = {c.missionProgress, 1, -1};
    (*stored->Progress)[FeatureBeaconType::CampEvent] = {4, 0, -1};
    // Set back before the manager is made, so that the one save counted below is the repair at its
    // start.
    saves = 0;
    auto manager = Make();
    EXPECT_EQ(manager->BeaconLevels().at(FeatureBeaconType::GrindingEvent).MissionProgressInLevel, c.inLevel);
    // The -1 marks a count that is not known yet. Without a level table there is nothing to work
    // it out from, so the mark has to survive and not become 0.
    EXPECT_EQ(manager->BeaconLevels().at(FeatureBeaconType::CampEvent).MissionProgressInLevel, -1)
        << "a beacon without a record stays unrepaired";
    EXPECT_EQ(saves, 1) << "the repair is saved at once";
    EXPECT_EQ(stored->Progress->at(FeatureBeaconType::GrindingEvent).MissionProgressInLevel, c.inLevel);
  }
}

// Dates are numbers of year, month and day. The row from 20260105 to 20260205 has the same day of
// the month, so comparing that part alone would wrongly keep the 3 claims.
TEST_F(BeaconMissionFixture, TheClaimCountStartsAgainOnEveryNewLocalDate) {
  auto manager = Make();
  const struct {
    std::int32_t countedOn;
    std::int32_t readOn;
    std::int32_t claims;
  } cases[] = {{20260113, 20260113, 3}, {20260113, 20260114, 0}, {20260105, 20260205, 0}, {5, 20260205, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.countedOn) + " -> " + std::to_string(c.readOn));
    // A read on a new date drops the count, so each counter is read on its day before it is set.
    // Otherwise the drop could come after the 3 was written and lose it.
    date = c.countedOn;
    (void)manager->RewardsClaimed();
    manager->SetRewardsClaimed(3);
    (void)manager->SeasonBeaconRewardsClaimed();
    manager->SetSeasonBeaconRewardsClaimed(3);
    date = c.readOn;
    EXPECT_EQ(manager->RewardsClaimed(), c.claims);
    EXPECT_EQ(manager->SeasonBeaconRewardsClaimed(), c.claims);
  }
  // A count saved under an older file's day of the month reads as another day.
  stored = std::make_shared<SaveData_BeaconMissionProgress>();
  // The old value 14 is the day in 20260114, but the whole numbers are compared and differ, so the
  // 3 claims are not carried over.
  stored->LastClaimDay = 14;
  stored->RewardCount = 3;
  date = 20260114;
  EXPECT_EQ(Make()->RewardsClaimed(), 0);
}

TEST_F(BeaconMissionFixture, MissionEventsReportTheTasksTheReadinessAndTheCappedReward) {
  auto manager = Make();
  BeaconMissionTask give;
  give.Type = BeaconTaskType::Give;
  give.Target = "Flower_3";
  give.Amount = 2;
  give.Progress = 1;
  BeaconMission mission = Mission("m_7", "0", {give, ActionTask(GameActionTypeID::HarvestFrom, "Tree_2", 5)});
  mission.Tasks->back().Progress = 5;
  mission.All = false;  // one task done completes it
  // A reference to the manager's own entry, so the values set here are also what the manager
  // itself holds.
  BeaconLevelProgress& progress = manager->GetProgress(FeatureBeaconType::GrindingEvent);
  progress.Level = 2;
  progress.MissionProgress = 8;
  progress.MissionProgressInLevel = 3;
  // Gives empty data when no event was sent, so a missing event shows up as a failed check and not
  // as a read past the end.
  const auto last = [] {
    const auto events = AnalyticsRecorder::Events();
    return events.empty() ? AnalyticsEventData{} : events.back().data;
  };

  const struct {
    const char* what;
    std::int32_t claimedToday;
    std::int32_t dpThreshold;
    const char* ready;
    const char* reward;
  } cases[] = {{"below the cap, both thresholds met", 2, 100, "True", "Chest_Red_1"},
               {"the day's cap reached", 3, 100, "True", BeaconMissionManager::MaxRewardReachedPrefabName},
               {"the dragon power short of its threshold", 0, 101, "False", "Chest_Red_1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    manager->SetRewardsClaimed(c.claimedToday);
    AnalyticsRecorder::Clear();
    // The numbers are the mission threshold 8, the dragon power threshold, the day's cap 3 and the
    // gems 4. Ready compares the total of 8 missions, since the 3 in the level would not reach 8,
    // and a value equal to its threshold is enough: power 100 meets 100 but not 101. Two claims
    // are below the cap of 3, while three reach it and replace the reward's name.
    manager->SendBeaconMissionEvent("live_event", "completed", mission, progress, 8, c.dpThreshold, 3, 4);
    const AnalyticsEventData::Entry expected[] = {
        {"gems_spent", "4"}, {"beacon", "live_event"}, {"step", "completed"}, {"level", "2"},
        {"mission_id", std::to_string(manager->MissionIndex())}, {"action_1", "Give"}, {"slot_1", "Flower_3"},
        {"goal_1", "2"}, {"amount_1", "1"}, {"action_2", "HarvestFrom"}, {"slot_2", "Tree_2"}, {"goal_2", "5"},
        {"amount_2", "5"}, {"new_mission_id", "m_7"}, {"completed", "True"}, {"beacon_progress", "8"},
        {"beacon_progress_in_level", "3"}, {"ready_to_upgrade", c.ready}, {"reward", c.reward}};
    const AnalyticsEventData data = last();
    // Later entries are allowed, but those listed must come first and in this order, since they
    // are compared by place. The check also keeps the loop within the data.
    ASSERT_GE(data.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(data.Entries()[i], expected[i]) << i;
  }

  // The season beacon: its own name, level and readiness test, the mission's reward when none is given.
  BeaconLevelProgress& season = manager->GetProgress(FeatureBeaconType::Season);
  season.Level = 5;
  // The season's readiness comes from this shared test function and not from the thresholds used
  // above.
  BeaconMissionManager::SetSeasonReadinessTest([] { return true; });
  AnalyticsRecorder::Clear();
  // An empty reward falls back to the mission's own; a name that is given wins, as the next call
  // shows.
  manager->SendSeasonBeaconMissionEvent("collect", mission, "");
  EXPECT_FALSE(last().Contains("gems_spent"));
  EXPECT_EQ(last().at("beacon"), "season_beacon");
  EXPECT_EQ(last().at("level"), "5");
  EXPECT_EQ(last().at("ready_to_upgrade"), "True");
  EXPECT_EQ(last().at("reward"), "Chest_Red_1");
  manager->SendSeasonBeaconMissionEvent("collect", mission, "Season_Chest");
  EXPECT_EQ(last().at("reward"), "Season_Chest");
  // Taking the function away shows the answer without it, and also leaves the shared state clear
  // for later tests.
  BeaconMissionManager::SetSeasonReadinessTest({});
  manager->SendSeasonBeaconMissionEvent("collect", mission, "");
  EXPECT_EQ(last().at("ready_to_upgrade"), "False") << "no season pass: never ready";
}

TEST_F(BeaconMissionFixture, TheDiscardTimersRunOnSixtyFourBitSecondsAndSurviveTheSave) {
  auto manager = Make();
  // A 32-bit field could not hold 5,000,000,000, so a narrowing in the manager or in the saved
  // form would show in the comparison after the restart.
  now = 5'000'000'000;  // past the 32-bit range
  manager->SetMissionBeaconDiscardUseTimer(FeatureBeaconType::GrindingEvent);
  manager->SkippingGrindingBeaconMission = true;
  EXPECT_TRUE(manager->IsWaitingForGrindingMissionSkipToProcess());
  EXPECT_FALSE(manager->IsNewGrindingBeaconMissionReadyAfterWait(FeatureBeaconType::GrindingEvent));
  manager->Save();
  // Moves the clock by exactly the wait, so the check below holds only if the last second counts
  // as waited out.
  now += BeaconMissionManager::WAIT_FOR_SKIP_TO_PROCESS_SECONDS;
  auto again = Make();
  EXPECT_EQ(again->LastTimeDiscardChosen, 5'000'000'000);
  EXPECT_TRUE(again->IsNewGrindingBeaconMissionReadyAfterWait(FeatureBeaconType::GrindingEvent));
  EXPECT_FALSE(again->IsNewGrindingBeaconMissionReadyAfterWait(FeatureBeaconType::Season));
  // Ends the discard: the time it was chosen goes back to 0, which means none is pending, and the
  // current time is noted as its completion.
  again->SetMissionBeaconDiscardUsedAndProcessedTimer(FeatureBeaconType::GrindingEvent);
  EXPECT_EQ(again->LastTimeDiscardChosen, 0);
  EXPECT_EQ(again->LastTimeDiscardFollowedThrough, now);
}

// The place in the list is the beacon's level plus the last argument. Level 7 lies beyond five
// entries and takes the last, Reward_5; the camp event has no entry, counts as level 0, and 0 + 1
// gives the second, Reward_2.
TEST_F(BeaconMissionFixture, FeatureRewardsFollowTheBeaconLevelWithinTheList) {
  stored = std::make_shared<SaveData_BeaconMissionProgress>();
  (*stored->Progress)[FeatureBeaconType::GrindingEvent] = {0, 7, 0};
  auto manager = Make();
  QVEventRewardTier tier;
  tier.rewardId = "Fallback_1";
  tier.rewardIdPerLevel.emplace();
  for (int i = 1; i <= 5; ++i) tier.rewardIdPerLevel->push_back({{"Reward_" + std::to_string(i), i}});
  EXPECT_EQ(manager->GetFeatureRewards(tier, FeatureBeaconType::GrindingEvent, 0).front().first, "Reward_5");
  EXPECT_EQ(manager->GetFeatureRewards(tier, FeatureBeaconType::CampEvent, 1).front().first, "Reward_2");
  // Without a list by level the tier's single reward is used, as one entry with the amount 1, so
  // callers still get a list they can read from.
  tier.rewardIdPerLevel.reset();
  const auto fallback = manager->GetFeatureRewards(tier, FeatureBeaconType::GrindingEvent, 0);
  ASSERT_EQ(fallback.size(), 1u);
  EXPECT_EQ(fallback.front(), (std::pair<std::string, std::int32_t>{"Fallback_1", 1}));
}

// The replacement has its own list by level, and the beacon's level 1 picks its second entry,
// Arcane_Orb_2. The camp event keeps the tier's own first reward although the hook is still in
// place.
TEST_F(BeaconMissionFixture, TheRealmReplacesAGrindingTiersRewardsOnlyForTheGrindingBeacon) {
  stored = std::make_shared<SaveData_BeaconMissionProgress>();
  (*stored->Progress)[FeatureBeaconType::GrindingEvent] = {0, 1, 0};
  auto manager = Make();
  QVEventRewardTier tier;
  tier.level = 2;
  tier.rewardIdPerLevel.emplace();
  for (int i = 1; i <= 3; ++i) tier.rewardIdPerLevel->push_back({{"Reward_" + std::to_string(i), i}});
  std::vector<std::pair<std::int32_t, std::int32_t>> asked;
  QVEventArcadiaRewards::Hooks hooks;
  // Notes each question, so the test can check what was passed in as well as which reward came
  // out.
  hooks.tierOverride = [&asked](std::int32_t index, std::int32_t level) -> std::optional<QVEventArcadiaRewards::TierOverride> {
    asked.emplace_back(index, level);
    return QVEventArcadiaRewards::TierOverride{"Arcane_Orb_1", {{{"Arcane_Orb_1", 1}}, {{"Arcane_Orb_2", 2}}}};
  };
  const testing_support::OwnSlot<QVEventArcadiaRewards::Hooks> ownRewardHooks(hooks);
  EXPECT_EQ(manager->GetFeatureRewards(tier, FeatureBeaconType::GrindingEvent, 0).front(),
            (std::pair<std::string, std::int32_t>{"Arcane_Orb_2", 2}));
  EXPECT_EQ(asked, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 1}})) << "the tier's index, the beacon's level";
  EXPECT_EQ(manager->GetFeatureRewards(tier, FeatureBeaconType::CampEvent, 0).front().first, "Reward_1");
}

TEST_F(BeaconMissionFixture, ProgressIsCreatedAndSavedOnFirstAsk) {
  auto manager = Make();
  // Saves made while starting are not meant here; from now on only the asks count.
  saves = 0;
  EXPECT_EQ(manager->GetProgress(FeatureBeaconType::CampEvent).Level, 0);
  EXPECT_EQ(saves, 1);
  (void)manager->GetProgress(FeatureBeaconType::CampEvent);
  // The second ask finds the entry made by the first and writes nothing, so asking often costs no
  // saves.
  EXPECT_EQ(saves, 1);
  manager->IncMissionProgress(FeatureBeaconType::CampEvent);
  EXPECT_EQ(manager->GetProgress(FeatureBeaconType::CampEvent).MissionProgressInLevel, 1);
}

// Choosing a mission and counting an action would each save otherwise. Here both go on in memory,
// and the file that could not be read is left as it is.
TEST_F(BeaconMissionFixture, AFileThatDoesNotReadIsNeverSavedOver) {
  unreadable = true;
  missions = std::vector<BeaconMission>{Mission("A", "0", {ActionTask(GameActionTypeID::Match, "Tree_1", 10)})};
  auto manager = Make();
  ASSERT_NE(manager->GetMission(FeatureBeaconType::GrindingEvent), nullptr);
  GameActionHandler::RegisterAction(GameActionTypeID::Match, Object("Tree_1"), 1);
  EXPECT_EQ((*manager->CurrentMissions().at(FeatureBeaconType::GrindingEvent).Tasks)[0].Progress, 1)
      << "the run goes on in memory";
  EXPECT_EQ(saves, 0);
  EXPECT_TRUE(log.Contains("The beacon missions' file does not read"));
}

// --- The joined beacon records

class CountingProvider : public IBeaconDataProvider {
 public:
  // Data can be none, which differs from an empty list: it stands for a provider that has nothing
  // to offer yet.
  explicit CountingProvider(std::optional<std::vector<FeatureBeaconExperiment>> data) : m_data(std::move(data)) {}
  bool isDirty() const override { return dirty; }
  std::optional<std::vector<FeatureBeaconExperiment>> GetData() override {
    ++reads;
    return m_data;
  }
  void SetDataConsumed() override { dirty = false; }
  // Open to the test, which sets it again to act out a change at the source.
  bool dirty = true;
  int reads = 0;

 private:
  std::optional<std::vector<FeatureBeaconExperiment>> m_data;
};

TEST(BeaconDataProviderTest, TheJoinedListIsCachedUntilAProviderIsDirtyAndKeepsRegistrationOrder) {
  CountingProvider first({{Beacon("Camp_Event_Beacon", 1, {})}});
  CountingProvider none(std::nullopt);
  CountingProvider second({{Beacon("Camp_Event_Beacon", 2, {}), Beacon("DragonHome_Beacon", 3, {})}});
  BeaconDataProvider joined;
  // With no providers there is nothing to read, so the joined list starts out clean.
  EXPECT_FALSE(joined.isDirty());
  joined.AddProvider(first);
  joined.AddProvider(none);
  joined.AddProvider(second);
  auto data = joined.GetData();
  // One record from the first, nothing from the second and two from the third. Both camp records
  // stay in the list, so whoever takes the first match gets the earliest provider's.
  ASSERT_EQ(data->size(), 3u);
  EXPECT_EQ((*data)[0].DpThreshold, 1) << "the earliest provider comes first";
  EXPECT_FALSE(none.dirty) << "a provider with nothing is still consumed";
  (void)joined.GetData();
  EXPECT_EQ(first.reads, 1) << "the cache is used";
  // One changed provider makes the whole list be built again, so the first one is read a second
  // time although it did not change. The two reads that follow share that one rebuild.
  second.dirty = true;
  EXPECT_TRUE(joined.isDirty());
  (void)joined.GetData();
  (void)joined.GetData();
  EXPECT_EQ(first.reads, 2);
  // No provider is dirty at this point, so the removal itself has to drop the cached list, or the
  // removed record would still be in front.
  joined.RemoveProvider(first);
  EXPECT_EQ(joined.GetData()->front().DpThreshold, 2);
}

TEST(BeaconDataProviderTest, TheCampProviderLeavesTheSeasonBeaconToItsOwnProvider) {
  BasicCampExperimentData camp;
  camp.Beacons = {Beacon("RoyalPass_Beacon", 1, {}), Beacon("Grinding_Event_Beacon", 2, {})};
  // The experiment is reached through a function at the time of reading, and the pointer it gives
  // must stay good for as long as the provider is used.
  BasicCampExperimentDataProvider provider([&] { return &camp; });
  // Having data is not enough: the provider waits for the word that the data was made anew before
  // it asks to be read.
  EXPECT_FALSE(provider.isDirty());
  provider.OnDataRegen();
  EXPECT_TRUE(provider.isDirty());
  const auto data = provider.GetData();
  ASSERT_EQ(data->size(), 1u);
  EXPECT_EQ(data->front().Prefab, "Grinding_Event_Beacon");
}

TEST(BeaconDataProviderTest, NewRecordsHaveTheirDefaultsAndTheConfigurationReadsTheCampExperiment) {
  // The default matters for configurations that leave the field out, as the level parsed further
  // down does: it gets 3 as well.
  EXPECT_EQ(FeatureBeaconLevelExperiment().MaxRewardsPerDay, 3);
  const BasicCampExperimentData defaults;
  EXPECT_EQ(defaults.VavuDPThreshold, 10);
  EXPECT_EQ(defaults.DailyChestDPThreshold, 25);
  EXPECT_TRUE(defaults.EventPortalUXRevampEnabled_AVRG14326);
  EXPECT_FALSE(defaults.ProgressOptionsEnabled_AVRG13115);

  // The two positions are written differently on purpose, one with x, y and z and one as a list;
  // both must end as the same three numbers in order.
  const auto config = QVExperimentConfig::FromJson(nlohmann::json::parse(R"({"av_basic_camp":{
      "Beacons":[{"Prefab":"Grinding_Event_Beacon","InitialPosition":{"x":1,"y":2,"z":3},"UnlockedPosition":[4,5,6],
                  "DpThreshold":100,"Levels":[{"DpThreshold":5,"MissionThreshold":3}]}],
      "BeaconMissions":[{"Id":"m1","Level":"0,1","All":true,"Tasks":[{"Type":"Action","Action":2,"Target":"Dragons","Amount":10}]}]}})"));
  const auto& camp = *config.BasicCampExperimentData;
  ASSERT_EQ(camp.Beacons.size(), 1u);
  EXPECT_EQ(camp.Beacons[0].InitialPosition[2], 3.0f);
  EXPECT_EQ(camp.Beacons[0].UnlockedPosition[0], 4.0f);
  EXPECT_EQ(camp.Beacons[0].Levels->at(0).MaxRewardsPerDay, 3);
  EXPECT_EQ(camp.BeaconMissions->at(0).Tasks->at(0).Type, BeaconTaskType::Action);
  EXPECT_EQ(camp.BeaconMissions->at(0).Level, "0,1");
  // A value of the wrong kind fails the whole configuration with an error; it is not replaced by
  // the field's default.
  EXPECT_THROW((void)QVExperimentConfig::FromJson(
                   nlohmann::json::parse(R"({"av_basic_camp":{"Beacons":[{"DpThreshold":"many"}]}})")),
               ExperimentConfigError);
}

}  // namespace
}  // namespace ashvale
