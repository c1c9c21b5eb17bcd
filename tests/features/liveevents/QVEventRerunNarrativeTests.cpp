// Reruns across a restart (the kept pairs, the rerun level made again right after the goals sheet,
// the refusal of game levels) and the narrative tips of the event's actions.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "app/FeaturesFlagService.h"
#include "app/IPersistencyService.h"
#include "app/ServiceLocator.h"
#include "assets/PrefabDB.h"
#include "core/ExcelTextDataObject.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventNarrativeManager.h"
#include "game/GameActionHandler.h"
#include "game/GoalManager.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/QVEventRerunManager.h"
#include "platform/engine/Engine.h"
#include "save/PersistencyService.h"
#include "save/records/SaveData_FeatureFlags.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale::liveevents_test {
namespace {

using Json = nlohmann::json;
// The pair used throughout: the rerun level is made from the base level, and the preference stores
// it as rerun id to base id.
constexpr const char* kBase = "Level_Event_Harvest_1";
constexpr const char* kRerun = "Level_Event_Harvest_7";

// Plays several program runs within one test. Levels and goals are static and rebuilt by LoadData,
// while the preferences object stays the same, so only what was stored there crosses a restart.
class QVEventRerun : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first because LoadData fetches the levels sheet through this root.
    engine.resources().SetRoot(ASHVALE_CONTENT_DIR);
    preferences = std::make_shared<PersistencyService>(std::vector<std::shared_ptr<IDataStoreAdapter>>{});
    ServiceBatch batch;
    batch.Add<IPersistencyService>(preferences);
    // The preferences must be registered before the rerun manager is made, since a new manager
    // reads its stored pairs from them.
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    reruns.emplace();
    LoadData();
  }
  void TearDown() override {
    // The manager goes while the services it uses are still registered.
    reruns.reset();
    GoalManager::ClearAllGoals();
    LevelDataManager::Clear();
    ServiceLocator::Instance().Destroy();
  }
  // The data load of a start: the levels sheet, then the goals sheet and the kept reruns, as the
  // goals' load step does.
  void LoadData() {
    LevelDataManager::Clear();
    GoalManager::ClearAllGoals();
    const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>("_Data_Levels");
    ASSERT_NE(sheet, nullptr);
    // Levels come before goals and reruns last, because a rerun is made from a base level that has
    // to be loaded already.
    ASSERT_TRUE(LevelDataManager::LoadSheet(sheet.get(), "").Ok());
    ASSERT_EQ(GoalManager::LoadGoals().code, GoalLoadResult::Code::Ok);
    QVEventRerunManager::LoadRerunEventData();
  }
  // A new run of the program over the same preferences.
  void Restart() {
    // emplace destroys the old manager before it makes the new one, so two runs never overlap and
    // no pairs held in memory are carried over.
    reruns.emplace();  // the new run's, which reads the preference again
    LoadData();
  }
  // A missing key gives the text "null", which parses to a JSON null. That differs from every
  // object, so a comparison fails plainly instead of the parse throwing.
  Json Stored() const {
    return Json::parse(preferences->GetString(QVEventRerunManager::RERUN_LEVEL_DATA_SAVE_KEY, "null"));
  }

  platform::Engine engine;
  std::shared_ptr<PersistencyService> preferences;
  testing_support::LogCapture log;
  // The rerun manager of the run: the test's, made at set-up and again at each restart.
  std::optional<testing_support::OwnSlot<QVEventRerunManager>> reruns;
};

TEST_F(QVEventRerun, TheRerunLevelExistsAgainAfterARestartBeforeAnySaveIsRead) {
  ASSERT_NE(LevelDataManager::AddRerunEventLevelDefinition(kBase, kRerun), nullptr);
  // The same rerun id is added twice with different bases; the second call replaces the first, so
  // the old base leaves no trace.
  QVEventRerunManager::AddRerunEventData("Level_Event_Old", kRerun);
  QVEventRerunManager::AddRerunEventData(kBase, kRerun);
  EXPECT_EQ(Stored(), (Json{{kRerun, kBase}})) << "one member per level id, the latest base";

  // This clears the level definition added at the top, so the level found below can only come from
  // the stored pair.
  Restart();
  const LevelData* rerun = LevelDataManager::Item(kRerun);
  ASSERT_NE(rerun, nullptr) << "made again right after the goals sheet";
  EXPECT_TRUE(rerun->IsEventLevel());
  EXPECT_EQ(QVEventRerunManager::Pairs().size(), 1u);
  // The streamed text is evaluated only when the expectation fails, so Errors()[0] is not touched
  // on an empty list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
}

TEST_F(QVEventRerun, AGameLevelIsNeverTakenForARerunAndAStoredOneIsDropped) {
  QVEventRerunManager::AddRerunEventData(kBase, "Level_Start_1");
  QVEventRerunManager::AddRerunEventData(kBase, "Level_Home");
  // The key is absent altogether: a refused pair does not even cause an empty object to be
  // written.
  EXPECT_FALSE(preferences->HasKey(QVEventRerunManager::RERUN_LEVEL_DATA_SAVE_KEY)) << "the preference stays clean";

  // An older build kept one: it is dropped with a report and the level stays the game's own.
  const LevelData* before = LevelDataManager::Item("Level_Start_1");
  ASSERT_NE(before, nullptr);
  // Kept as a value because the restart clears the levels, after which the pointer must not be
  // used. A rerun made over this level would turn it into an event level.
  const bool wasEvent = before->IsEventLevel();
  // One bad pair beside a good one: the bad one must go without taking the good one along, both
  // from memory and from the stored text.
  preferences->SetString(QVEventRerunManager::RERUN_LEVEL_DATA_SAVE_KEY,
                         Json{{"Level_Start_1", kBase}, {kRerun, kBase}}.dump(), PreferenceFlush::Now);
  Restart();
  ASSERT_NE(LevelDataManager::Item("Level_Start_1"), nullptr);
  EXPECT_EQ(LevelDataManager::Item("Level_Start_1")->IsEventLevel(), wasEvent);
  EXPECT_NE(LevelDataManager::Item(kRerun), nullptr);
  EXPECT_EQ(Stored(), (Json{{kRerun, kBase}}));
  EXPECT_FALSE(log.Errors().empty()) << "reported";

  // An unreadable preference counts as empty.
  preferences->SetString(QVEventRerunManager::RERUN_LEVEL_DATA_SAVE_KEY, "{not json", PreferenceFlush::Now);
  Restart();
  EXPECT_TRUE(QVEventRerunManager::Pairs().empty());
}

// --- Narratives

std::shared_ptr<QVEventDefinition> NarrativeEvent(const Json& narrative) {
  // The content's sample event, already an hour old and with a day to go, so it counts as running.
  // Only its narrative is replaced.
  Json record = Json::parse(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json"));
  const auto now = DateTimeExtensions::ToEpochSeconds(QVEventDefinition::SyncedNow());
  record["TeaserStartDateTimestamp"] = now - 7200;
  record["StartDateTimestamp"] = now - 3600;
  record["EndDateTimestamp"] = now + 86400;
  record["CustomParameters"]["narrative"] = narrative;
  return std::make_shared<QVEventDefinition>(std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(record)));
}

struct Flags {
  std::shared_ptr<SaveData_FeatureFlags> FeaturesUnlocked;
};

class QVEventNarrative : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each offer is recorded before it is answered, so refused tips show up as well. The answer
    // steers the manager: false makes it try the next tip, true ends the search.
    QVEventNarrativeManager::SetShowTip([this](std::string_view id) {
      offered.emplace_back(id);
      return accepted.count(std::string(id)) > 0;
    });
  }
  void TearDown() override {
    // The callback captures this fixture and is held statically, so it has to be taken out before
    // the fixture goes. The triggers are static as well.
    QVEventNarrativeManager::SetShowTip(nullptr);
    QVEventNarrativeManager::ClearTriggers();
    FeaturesFlagService::Instance().OnLoad(Flags{nullptr});
  }
  std::vector<std::string> offered;
  std::set<std::string> accepted;
  OwnEventManager eventManager;
};

TEST_F(QVEventNarrative, ACommaListFallsThroughToTheSecondTipAndOneTipIsShownPerAction) {
  const auto event = NarrativeEvent(Json::array(
      {{{"Action", static_cast<int>(GameActionTypeID::Match)},
        {"Triggers", {{{"NarrativeId", "tip_a,tip_b"}}, {{"NarrativeId", "tip_c"}}}}}}));
  QVEventNarrativeManager::SetupNarrative(event.get());
  // tip_a is refused, tip_b from the same list is accepted, and the search ends there, although
  // tip_c would have been accepted too.
  accepted = {"tip_b", "tip_c"};
  QVEventNarrativeManager::TryShowActionNarrative(GameActionTypeID::Match, nullptr, 1);
  EXPECT_EQ(offered, (std::vector<std::string>{"tip_a", "tip_b"})) << "tip_c is not offered after tip_b";
  offered.clear();
  QVEventNarrativeManager::TryShowActionNarrative(GameActionTypeID::Create, nullptr, 1);
  EXPECT_TRUE(offered.empty()) << "another action";
  accepted.clear();
  QVEventNarrativeManager::TryShowActionNarrative(GameActionTypeID::Match, nullptr, 1);
  EXPECT_EQ(offered, (std::vector<std::string>{"tip_a", "tip_b", "tip_c"})) << "all refused: every trigger tried";
}

TEST_F(QVEventNarrative, TheActionStepIsAMinimum) {
  // The event is a temporary that ends with this statement, so the pointer is good only during the
  // call.
  QVEventNarrativeManager::SetupNarrative(NarrativeEvent(Json::array(
      {{{"Action", static_cast<int>(GameActionTypeID::Match)}, {"Triggers", {{{"NarrativeId", "tip"}, {"ActionStep", 3}}}}}}))
      .get());
  accepted = {"tip"};
  // With a step of 3 the count 2 offers nothing, while 3 and 5 each offer the tip. That makes two
  // entries, and it shows that an accepted tip may come again.
  for (const int count : {2, 3, 5}) QVEventNarrativeManager::TryShowActionNarrative(GameActionTypeID::Match, nullptr, count);
  EXPECT_EQ(offered, (std::vector<std::string>{"tip", "tip"}));
}

TEST_F(QVEventNarrative, ASecondEventReplacesTheTriggersWithoutASecondListener) {
  FeaturesFlagService::Instance().OnLoad(Flags{std::make_shared<SaveData_FeatureFlags>()});
  QVEventManager::Services services;
  // Puts the player in the event's own level, which the playable check below needs.
  services.currentLevelId = []() -> std::optional<std::string> { return std::string(kBase); };
  eventManager.Manager().SetServices(services);
  const Json narrative = Json::array(
      {{{"Action", static_cast<int>(GameActionTypeID::Match)}, {"Triggers", {{{"NarrativeId", "first"}}}}}});
  eventManager.Manager().SetCurrentEventForTests(NarrativeEvent(narrative));
  QVEventNarrativeManager::SetupNarrative(QVEventManager::GetCurrentEvent().get());
  Json second = narrative;
  second[0]["Triggers"][0]["NarrativeId"] = "second";
  eventManager.Manager().SetCurrentEventForTests(NarrativeEvent(second));
  QVEventNarrativeManager::SetupNarrative(QVEventManager::GetCurrentEvent().get());
  EXPECT_TRUE(QVEventNarrativeManager::Subscribed());
  // Checked first, so that a missing offer further down points to the triggers or the listener and
  // not to a player outside the event.
  ASSERT_TRUE(QVEventManager::IsPlayerInEventLevelAndEventIsPlayable());
  // Goes through the action handler instead of calling the manager, so the subscription itself is
  // tested. Two listeners would record the tip twice, and leftover triggers would offer "first".
  GameActionHandler::RegisterAction(GameActionTypeID::Match, nullptr, 1);
  EXPECT_EQ(offered, std::vector<std::string>{"second"}) << "heard once, with the second event's triggers";

  offered.clear();
  testing_support::LogCapture log;
  QVEventNarrativeManager::SetupNarrative(nullptr);
  EXPECT_FALSE(log.Errors().empty()) << "a null definition is reported";
  // No tip is accepted in this test, yet the offer is still recorded, which is enough to show that
  // the second event's triggers and the listener survived the null call.
  GameActionHandler::RegisterAction(GameActionTypeID::Match, nullptr, 1);
  EXPECT_EQ(offered, std::vector<std::string>{"second"}) << "and changes nothing";
}

}  // namespace
}  // namespace ashvale::liveevents_test
