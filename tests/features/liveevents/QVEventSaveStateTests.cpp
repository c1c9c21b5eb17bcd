// The saved event state: records made and refreshed, earned rewards kept, the one-time flag
// migration, the filters, the data handlers and the per-event final-reward flag.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "app/IABTestService.h"
#include "app/IBXIDService.h"
#include "app/IPersistencyService.h"
#include "core/AbstractService.h"
#include "app/ServiceLocator.h"
#include "features/liveevents/EventDataHandler.h"
#include "features/liveevents/EventDataHandlers.h"
#include "features/liveevents/QVEventManager.h"
#include "save/PersistencyService.h"
#include "save/records/SaveData_FeatureFlags.h"
#include "save/records/SaveData_PlayerData.h"
#include "net/Logger.h"
#include "support/AnalyticsRecorder.h"
#include "support/LogCapture.h"

namespace ashvale::liveevents_test {
namespace {

using Json = nlohmann::json;
using Status = QVEventManager::EventFetchStatus;

// Reads the definition's own synced clock, so times built from it can be compared with what the
// event code takes as now.
std::int64_t Now() { return DateTimeExtensions::ToEpochSeconds(QVEventDefinition::SyncedNow()); }

// Builds a definition from the shipped harvest record with a window that is already open: teaser
// two hours ago, start one hour ago, end as given. The entries of extraCustom are written last, so
// they win over the record's own settings and over the type argument.
std::shared_ptr<QVEventDefinition> Definition(const std::string& id, std::int64_t end, QVEventType type = QVEventType::Grinding,
                                              const Json& extraCustom = Json::object()) {
  Json record = Json::parse(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json"));
  record["ID"] = id;
  record["TeaserStartDateTimestamp"] = Now() - 7200;
  record["StartDateTimestamp"] = Now() - 3600;
  record["EndDateTimestamp"] = end;
  record["CustomParameters"]["eventType"] = static_cast<int>(type);
  for (const auto& [key, value] : extraCustom.items()) record["CustomParameters"][key] = value;
  return std::make_shared<QVEventDefinition>(
      std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(record)));
}

// The three flags after the type are, in order, the end-of-competition notification, the double
// offer and the upsell popup. They are plain bools side by side, so a swapped pair compiles
// without a word.
SaveData_Event Record(const std::string& id, bool started, QVEventType type, bool endOfComp, bool doubler, bool upsell,
                      std::string level = "") {
  SaveData_Event record;
  record.m_eventId = id;
  record.m_hasUserStartedEvent = started;
  record.m_eventType = type;
  record.m_hasUserClaimedEndOfCompetitionNotification = endOfComp;
  record.m_hasUserSeenDoubleOffer = doubler;
  record.m_hasUserSeenEventUpSellPopup = upsell;
  record.m_eventLevelId = std::move(level);
  return record;
}

class QVEventSaveState : public ::testing::Test {
 protected:
  void SetUp() override {
    QVEventManager::Services services;
    // Counts the saves the manager asks for; no file is written.
    services.savePlayerFile = [this] { ++saves; };
    services.campDragonPower = [this] { return dragonPower; };
    eventManager.emplace(services);
  }

  // The definition becomes current as a finished load makes it.
  static void Load(const std::shared_ptr<QVEventDefinition>& definition) {
    // Enters at the finalize step with a success status, so a test needs no fetched answer to get
    // a current event and its saved record.
    QVEventManager::FinalizeEventResponse(definition, Status::Success);
  }

  int saves = 0;
  std::int32_t dragonPower = 0;
  // Declared last so that it is destroyed first: the service callbacks given to it use saves and
  // dragonPower through the fixture.
  std::optional<OwnEventManager> eventManager;
};

TEST_F(QVEventSaveState, TheSameIdWithANewEndKeepsPointsAndFlagsAndTakesTheNewTimesAndLevel) {
  // Taken once and reused. Calling Now() again for the second load could land a second later, and
  // a changed end is just what triggers the refresh.
  const std::int64_t end = Now() + 86400;
  Load(Definition("evt_a", end));
  ASSERT_EQ(QVEventManager::UserEventData().size(), 1u);
  SaveData_Event* record = QVEventManager::GetEventSaveDataForCurrentEvent();
  ASSERT_NE(record, nullptr);
  record->m_eventProgress = 420;
  record->m_hasTeaserBeenShown = true;
  // A marker that no definition holds. If it is still there after a load the record was left
  // alone; if it has become the definition's level the record was refreshed.
  record->m_eventLevelId = "stale";
  // Fetched again with the same end: nothing is refreshed.
  Load(Definition("evt_a", end));
  EXPECT_EQ(QVEventManager::UserEventData().size(), 1u);
  EXPECT_EQ(QVEventManager::UserEventData()[0].m_eventLevelId, "stale");
  // Moved to a later end: one record, its points and flags kept, times and level refreshed.
  Load(Definition("evt_a", end + 3600));
  ASSERT_EQ(QVEventManager::UserEventData().size(), 1u);
  // This reference points into the manager's list, so it is read before the load of evt_b below
  // adds a second record to that list.
  const SaveData_Event& moved = QVEventManager::UserEventData()[0];
  EXPECT_EQ(moved.m_eventProgress, 420);
  EXPECT_TRUE(moved.m_hasTeaserBeenShown);
  EXPECT_EQ(moved.m_timeOfEventEnd, end + 3600);
  EXPECT_EQ(moved.m_eventLevelId, "Level_Event_Harvest_1");
  // Three loads so far: one that made the record, one that changed none of its checked fields and
  // one that moved the end.
  EXPECT_EQ(saves, 3);
  // Another event: a second record.
  Load(Definition("evt_b", end));
  EXPECT_EQ(QVEventManager::UserEventData().size(), 2u);
}

TEST_F(QVEventSaveState, EarnedRewardsKeepTheirFormAndTheRestFollowTheBeaconLevel) {
  Load(Definition("evt_a", Now() + 86400));
  SaveData_Event* record = QVEventManager::GetEventSaveDataForCurrentEvent();
  ASSERT_NE(record, nullptr);
  // Thresholds 50, 150, 200, ...: 160 points have earned the first two tiers.
  record->m_eventProgress = 160;
  // The saved names and counts differ from those the definition would give, so each entry shows
  // where it came from. The list is also shorter than the six tiers, so the missing ones have to
  // be filled in.
  record->m_rewardMap = EventRewardList{{"Earned_A", 2}, {"Earned_B", 3}, {"Old_C", 4}};
  ASSERT_TRUE(QVEventManager::SaveCurrentEventRewards());
  ASSERT_TRUE(record->m_rewardMap);
  const EventRewardList& rewards = *record->m_rewardMap;
  ASSERT_EQ(rewards.size(), 6u);
  EXPECT_EQ(rewards[0], (std::pair<std::optional<std::string>, std::int32_t>{"Earned_A", 2}));
  EXPECT_EQ(rewards[1], (std::pair<std::optional<std::string>, std::int32_t>{"Earned_B", 3}));
  // The third tier needs 200 points and the player has 160, so Old_C with its 4 is replaced by the
  // current reward. The first two, at 50 and 150, are earned and keep their saved form.
  EXPECT_EQ(rewards[2], (std::pair<std::optional<std::string>, std::int32_t>{"Magic_Coin_2_Root", 1})) << "not earned";
  EXPECT_EQ(record->m_nextTierRewardMap->size(), 6u);
  // Without a current event there is no record to write to, and the call says so by returning
  // false.
  QVEventManager::Clear();
  EXPECT_FALSE(QVEventManager::SaveCurrentEventRewards()) << "no current event";
}

TEST_F(QVEventSaveState, TheEventTypeMigrationRunsOnceAndTheListAndBeaconRecordRoundTrip) {
  SaveData_PlayerData player;
  // The migration writes into these two objects, so they must exist before OnLoad. One takes the
  // event type flags, the other the mark that the migration has run.
  player.FeaturesUnlocked = std::make_shared<SaveData_FeatureFlags>();
  player.MigrationFlags = std::make_shared<SaveData_MigrationFlags>();
  // One started event and one that was not, both in their exported form, to show that having a
  // record is not enough for the type's flag to be set.
  player.eventsData = {Record("evt_ww", true, QVEventType::WishingWell, false, false, false).Export(),
                       Record("evt_m5", false, QVEventType::Merge5, false, false, false).Export()};
  SaveData_BeaconV5 beacon;
  beacon.Enabled = true;
  beacon.TestEntryNimbrelId = "user-1";
  player.BeaconV5SaveData = beacon.Export();
  QVEventManager::OnLoad(player);
  bool value = false;
  // The call returns whether the flag is there and puts its state in value, so both are checked.
  // For Merge5 below the return alone is enough: the flag was not written at all.
  EXPECT_TRUE(player.FeaturesUnlocked->TryGetFlagValue(EventTypeFlag(QVEventType::WishingWell), value) && value);
  EXPECT_FALSE(player.FeaturesUnlocked->TryGetFlagValue(EventTypeFlag(QVEventType::Merge5), value)) << "not started";
  EXPECT_TRUE(player.MigrationFlags->HasFlag("LIVE_EVENT_EVENT_TYPES"));
  EXPECT_EQ(QVEventManager::UserEventData().size(), 2u);
  EXPECT_EQ(QVEventManager::BeaconV5SaveData().TestEntryNimbrelId, "user-1");

  // A second load does not run it again, even for a newly started type.
  player.eventsData.push_back(Record("evt_dc", true, QVEventType::DenChest, false, false, false).Export());
  QVEventManager::OnLoad(player);
  // The mark from the first load is still in this player's MigrationFlags, so the started DenChest
  // record sets no flag.
  EXPECT_FALSE(player.FeaturesUnlocked->TryGetFlagValue(EventTypeFlag(QVEventType::DenChest), value));

  SaveData_PlayerData saved;
  QVEventManager::OnSave(saved);
  // OnLoad replaces the list instead of adding to it. The first load brought two records and the
  // second three; adding them up would have saved five.
  EXPECT_EQ(saved.eventsData.size(), 3u);
  ASSERT_TRUE(saved.BeaconV5SaveData);
  EXPECT_TRUE(SaveData_BeaconV5(*saved.BeaconV5SaveData).Enabled);
  EXPECT_EQ(EventTypeFlag(static_cast<QVEventType>(9)).ToString(), "EVENT_TYPE_9");
}

// The A/B test the player is in, or none.
class RegisteredTest final : public AbstractService, public IABTestService {
 public:
  std::optional<ABTestInstanceData> test;
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void AddOnRegisterTestSuccess(const ABTestEventHandler&) override {}
  void RemoveOnRegisterTestSuccess(const ABTestEventHandler&) override {}
  void AddOnRegisterTestFail(const ABTestErrorEventHandler&) override {}
  void RemoveOnRegisterTestFail(const ABTestErrorEventHandler&) override {}
  void AddOnExitTest(const ABTestEventHandler&) override {}
  void RemoveOnExitTest(const ABTestEventHandler&) override {}
  void AddOnBootFlowCompleted(const ABTestBootFlowHandler&) override {}
  void RemoveOnBootFlowCompleted(const ABTestBootFlowHandler&) override {}
  const std::optional<ABTestInstanceData>& GetRegisteredTest() const override { return test; }
  bool IsInABTest() const override { return test.has_value(); }
  bool IsABTestLoading() const override { return false; }
  bool IsABTestLoaded() const override { return true; }
  bool ForceToExitCurrentTest() override { return true; }
};

// A player-id service that answers at once, or fails, or holds its answer.
class PlayerIds final : public AbstractService, public IBXIDService {
 public:
  enum class Answer { Now, Fail, Later } answer = Answer::Now;
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  // Now and Fail call back before this method returns. Later calls neither callback, which leaves
  // the caller without an id for the rest of the case.
  void GetBXID(SuccessCallback onSuccess, FailCallback onFail) override {
    if (answer == Answer::Now) onSuccess("bx-42");
    if (answer == Answer::Fail) onFail("offline");
  }
};

TEST_F(QVEventSaveState, TheBeaconTestMatchGoesOutOncePerRunWhileThePlayerIsInATest) {
  struct Case {
    const char* title;
    bool inTest;
    PlayerIds::Answer answer;
    std::optional<std::string> savedEntryId;  // the account that entered the test on this device
    std::vector<std::pair<std::string, std::string>> expected;  // none: no event
  };
  // In the expected rows the user is always user-1. The type is main_device_user when no entry was
  // saved and cloud_save_user when the saved one belongs to user-0, and main_nimbrel_ID names
  // whoever entered first. A failed id and an unanswered one give different BXID texts, so they
  // can be told apart in the data.
  const std::vector<Case> cases = {
      {"no test, no event", false, PlayerIds::Answer::Now, std::nullopt, {}},
      {"the first account on the device, with its player id", true, PlayerIds::Answer::Now, std::nullopt,
       {{"type", "main_device_user"}, {"AB_test_key", "variant_b"}, {"AB_test_variant", "beacon_test"},
        {"BXID", "bx-42"}, {"main_nimbrel_ID", "user-1"}, {"using_beacon_V5", "False"}}},
      {"another account keeps the first one's entry", true, PlayerIds::Answer::Now, std::string("user-0"),
       {{"type", "cloud_save_user"}, {"AB_test_key", "variant_b"}, {"AB_test_variant", "beacon_test"},
        {"BXID", "bx-42"}, {"main_nimbrel_ID", "user-0"}, {"using_beacon_V5", "False"}}},
      {"a failed player id is named", true, PlayerIds::Answer::Fail, std::nullopt,
       {{"type", "main_device_user"}, {"AB_test_key", "variant_b"}, {"AB_test_variant", "beacon_test"},
        {"BXID", "missing BXID"}, {"main_nimbrel_ID", "user-1"}, {"using_beacon_V5", "False"}}},
      {"a player id not yet known is empty", true, PlayerIds::Answer::Later, std::nullopt,
       {{"type", "main_device_user"}, {"AB_test_key", "variant_b"}, {"AB_test_variant", "beacon_test"},
        {"BXID", ""}, {"main_nimbrel_ID", "user-1"}, {"using_beacon_V5", "False"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The previous case's services must go before this case's own are loaded.
    ServiceLocator::Instance().Destroy();
    const auto tests = std::make_shared<RegisteredTest>();
    if (c.inTest) {
      ABTestInstanceData test;
      // The event names the test by its slug; the key is the service's own id of the instance.
      test.testKey = "instance_41";
      test.testSlug = "beacon_test";
      test.variantKey = "variant_b";
      tests->test = test;
    }
    const auto ids = std::make_shared<PlayerIds>();
    ids->answer = c.answer;
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(
        ServiceBatch().Add<IABTestService>(tests).Add<IBXIDService>(ids)));
    AnalyticsRecorder::Clear();
    QVEventManager::Services services;
    services.userId = [] { return std::optional<std::string>("user-1"); };
    // The event goes out once per run and a new manager stands for a new run. Keeping the old one
    // would leave the later cases without their event.
    eventManager.emplace(services);
    if (c.savedEntryId) {
      SaveData_BeaconV5 beacon;
      beacon.TestEntryNimbrelId = c.savedEntryId;
      SaveData_PlayerData player;
      player.FeaturesUnlocked = std::make_shared<SaveData_FeatureFlags>();
      player.MigrationFlags = std::make_shared<SaveData_MigrationFlags>();
      player.BeaconV5SaveData = beacon.Export();
      // The saved entry has to be loaded before the match is sent, since it decides both the type
      // and the main id. Without it user-1 would be taken as the first account.
      QVEventManager::OnLoad(player);
    }
    QVEventManager::SetABTestBeaconV5();
    // The second call is deliberate: the single event counted below is what is left of two calls.
    QVEventManager::SetABTestBeaconV5();
    std::vector<AnalyticsEvent> sent;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
      if (event.name == "quor_ab_vireq_match") sent.push_back(event);
    if (c.expected.empty()) {
      EXPECT_TRUE(sent.empty());
      continue;
    }
    ASSERT_EQ(sent.size(), 1u) << "once per run";
    std::vector<std::pair<std::string, std::string>> keys;
    // A missing value is written as <null> so that it cannot pass for the empty BXID of the
    // unanswered case. The pairs go into a vector, so the comparison covers their order as well.
    for (const auto& [key, value] : sent[0].data) keys.emplace_back(key, value.value_or("<null>"));
    EXPECT_EQ(keys, c.expected);
  }
  ServiceLocator::Instance().Destroy();
}

TEST_F(QVEventSaveState, TheUselessEventFilterRemovesHandledRecordsButClearsNoLevelOfTheGame) {
  testing_support::LogCapture log;
  // The messages checked below are wanted at Info, so the filter's own logger is opened to that
  // level for this test and set back to Warn at the end.
  Logger& filterLog = Logger::Factory::Create<UselessEventFilter>();
  filterLog.SetLevel(LogLevel::Info);
  // Three records have all three flags set and differ in their level: the home level, an ordinary
  // one and a blank one. The fourth lacks the upsell flag and has to stay.
  std::vector<SaveData_Event> events = {
      Record("camp", true, QVEventType::CampAndChill, true, true, true, "Level_Home"),
      Record("two_of_three", true, QVEventType::Grinding, true, true, false, "Level_Event_1"),
      Record("ordinary", true, QVEventType::Grinding, true, true, true, "Level_Grasslands_1"),
      Record("no_level", true, QVEventType::Grinding, true, true, true, "  "),
  };
  UselessEventFilter filter;
  // The list is changed in place and handed back by reference, so events itself is shorter after
  // the call.
  std::vector<SaveData_Event>& kept = filter.Filter(events, nullptr);
  EXPECT_EQ(&kept, &events) << "the same list";
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].m_eventId, "two_of_three");
  EXPECT_TRUE(log.Contains("Ignoring - two_of_three because: EndOfComp: [True] DoubleOffer: [True] Upsell: [False]"));
  EXPECT_TRUE(log.Contains("Deleting - camp But not deleting associated level data/stats because:  'levelid' is "
                           "null/empty/whitespace: [False] Is protected: [False] Is an event level: [False]"));
  // A level id of two spaces counts as blank. The text is matched as far as that first answer,
  // since a blank id already rules out deleting a level.
  EXPECT_TRUE(log.Contains("Deleting - no_level But not deleting associated level data/stats because:  'levelid' is "
                           "null/empty/whitespace: [True]"));
  EXPECT_TRUE(log.Contains("Deleting - ordinary But not deleting associated level data/stats because:  'levelid' is "
                           "null/empty/whitespace: [False] Is protected: [False] Is an event level: [False]"));
  filterLog.SetLevel(LogLevel::Warn);
}

TEST_F(QVEventSaveState, TheBeaconHandlerSharesTheMainIdAndTheHandlerIsChosenOnce) {
  eventManager->Manager().SetUseBeaconV5ForTests(false);
  // The first call to DataHandler picks the handler and keeps it. Setting the switch afterwards
  // has no effect until there is a new manager.
  EXPECT_FALSE(QVEventManager::DataHandler().CheckIfUsingBeaconV5());
  eventManager->Manager().SetUseBeaconV5ForTests(true);
  EXPECT_FALSE(QVEventManager::DataHandler().CheckIfUsingBeaconV5()) << "kept for the app run";

  eventManager.emplace();
  // Has to come before the first DataHandler call on the new manager, for the reason shown above.
  eventManager->Manager().SetUseBeaconV5ForTests(true);
  // The cast to a reference throws when the handler is of another type, so a wrong choice ends the
  // test here.
  BeaconV5EventDataHandler& handler = dynamic_cast<BeaconV5EventDataHandler&>(QVEventManager::DataHandler());
  // No definition is given and no main event is known yet, so the id is empty rather than an
  // error.
  EXPECT_EQ(handler.GetEventID(nullptr), "");
  // An answer without level: it becomes the current and the main definition.
  Json answer = Json::parse(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json"));
  answer["ID"] = "evt_main";
  answer["StartDateTimestamp"] = Now() - 60;
  answer["TeaserStartDateTimestamp"] = Now() - 120;
  answer["EndDateTimestamp"] = Now() + 86400;
  // Without a level name the answer ends in ClientNeedsUpdate. It still counts as the main event,
  // which the next checks rely on.
  answer["CustomParameters"].erase("levelName");
  QVEventManager::HandleEventResponse(std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(answer)));
  ASSERT_EQ(QVEventManager::Status(), Status::ClientNeedsUpdate);
  // The definition passed in has its own id, evt_quick, and the handler still answers with the
  // main event's. That is how the two share one id.
  EXPECT_EQ(handler.GetEventID(Definition("evt_quick", Now() + 86400).get()), "evt_main");
  EXPECT_EQ(handler.GetCurrentEventName(), "Event_Harvest");
}

TEST_F(QVEventSaveState, TheFinalRewardFlagIsKeptPerEventAndTheOldKeyCountsForTheEventUnderWay) {
  // With no store adapters the preferences live in memory and nothing reaches the disk.
  auto preferences = std::make_shared<PersistencyService>(std::vector<std::shared_ptr<IDataStoreAdapter>>{});
  ServiceBatch batch;
  batch.Add<IPersistencyService>(preferences);
  ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
  // The older build set the global key during the event the player has started.
  preferences->SetBool(QVEventManager::FINAL_REWARD_SHOWN, true, PreferenceFlush::Now);
  Load(Definition("evt_a", Now() + 86400));
  // The old key counts for an event the player has started, so evt_a must be on the started list
  // before the flag is asked for.
  QVEventManager::AddLevelToStartedList(QVEventManager::GetCurrentEvent().get());
  EXPECT_TRUE(QVEventManager::RewardPopupAutoShown()) << "the event under way keeps it";
  // The old key is gone once evt_a has taken it over. If it stayed, evt_b below could claim it
  // too.
  EXPECT_FALSE(preferences->HasKey(QVEventManager::FINAL_REWARD_SHOWN));

  Load(Definition("evt_b", Now() + 2 * 86400));
  EXPECT_FALSE(QVEventManager::RewardPopupAutoShown()) << "a later event starts without it";
  QVEventManager::SetRewardPopupAutoShown();
  EXPECT_TRUE(QVEventManager::RewardPopupAutoShown());
  // Going back to evt_a finds its flag still set after evt_b was loaded and given its own, so one
  // event's flag does not replace the other's.
  Load(Definition("evt_a", Now() + 86400));
  EXPECT_TRUE(QVEventManager::RewardPopupAutoShown());
  ServiceLocator::Instance().Destroy();
}

}  // namespace
}  // namespace ashvale::liveevents_test
