// Who may see and play the live event and which event dialog is queued when: the hidden-event
// rule, the thresholds and the China override, the permission, the teaser's picture, the promotion,
// the end-of-event upsell and doubler (and nothing while the synced time is dirty), the queue's
// names and modes and the template names.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "app/FeaturesFlagService.h"
#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "core/DateTimeUtils.h"
#include "core/ITimerService.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventPopupDefinitions.h"
#include "game/GameRoot.h"
#include "game/experiments/QVExperimentState.h"
#include "platform/engine/Texture.h"
#include "save/records/SaveData_FeatureFlags.h"
#include "support/OwnSlot.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/PopupQueue.h"

namespace ashvale::liveevents_test {
namespace {

using Json = nlohmann::json;
using Status = QVEventManager::EventFetchStatus;

// Timer service with one piece of working state, the dirty flag. Timers and listeners are dropped
// on entry and every lookup answers empty, so no callback ever fires from here; UtcNow hands out
// the device clock.
class FakeTimerService final : public AbstractService, public ITimerService {
 public:
  // Answers both isDirty and IsRemoteTimeDirty. Tests flip it directly between two calls to close
  // and reopen the synced-time gate.
  bool dirty = false;
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  bool isDirty() const override { return dirty; }
  void AddTimer(TimerData, TimerStart) override {}
  std::optional<TimerData> GetTimer(const std::string&) override { return std::nullopt; }
  void RemoveTimer(const std::string&) override {}
  std::optional<std::vector<std::string>> GetTimerIDList() const override { return std::nullopt; }
  bool AddListener(const std::string&, TimerCallback) override { return false; }
  void RemoveListener(const std::string&) override {}
  void RemoveAllListeners() override {}
  bool HasListener(const std::string&) const override { return false; }
  void StartTimer(const std::string&) override {}
  void StopTimer(const std::string&) override {}
  void UpdateRemoteTime() override {}
  bool IsRemoteTimeDirty() const override { return dirty; }
  void MarkRemoteTimeDirty() override { dirty = true; }
  void MarkRemoteTimeClear() override { dirty = false; }
  double RemoteLastUpdatedTime() const override { return 0.0; }
  UtcDateTime RemoteLastUpdatedLocalTime() const override { return {}; }
  double RemoteLocalTimeDelta() const override { return 0.0; }
  UtcDateTime UtcNow() const override { return DateTimeUtils::DeviceUtcNow(); }
};

// Now in epoch seconds on the definitions' own clock, so the offsets used in the tests are
// seconds: 3600 is one hour and 86400 one day.
std::int64_t Now() { return DateTimeExtensions::ToEpochSeconds(QVEventDefinition::SyncedNow()); }

// The content's sample event; starts and ends relative to now, with custom changes.
std::shared_ptr<QVEventDefinition> Definition(const std::string& id, std::int64_t startFromNow, std::int64_t endFromNow,
                                              const Json& custom = Json::object()) {
  // The record starts from the real content file, so every field not overwritten below keeps the
  // content's value and a change to that file can reach these tests.
  Json record = Json::parse(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json"));
  record["ID"] = id;
  // The teaser opens two hours before the start. With startFromNow = 3600 it opened 3600 - 7200 =
  // -3600, an hour ago, while the start is still an hour ahead, which gives the Countdown state.
  record["TeaserStartDateTimestamp"] = Now() + startFromNow - 7200;
  record["StartDateTimestamp"] = Now() + startFromNow;
  record["EndDateTimestamp"] = Now() + endFromNow;
  // Keys are replaced one at a time, so the sample's other custom parameters survive. An empty
  // object changes nothing.
  for (const auto& [key, value] : custom.items()) record["CustomParameters"][key] = value;
  return std::make_shared<QVEventDefinition>(std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(record)));
}

// An ended event's record with six tiers (10 .. 60) and the given points.
SaveData_Event Ended(const std::string& id, std::int32_t points) {
  SaveData_Event record;
  record.m_eventId = id;
  record.m_eventProgress = points;
  // A minute in the past, so the event is already over when the first check runs.
  record.m_timeOfEventEnd = Now() - 60;
  // A tier counts once the points reach its threshold: 30 points make three tiers, 40 and 45 make
  // four, 59 makes five and 60 all six.
  record.m_rewardProgressThresholds = {10, 20, 30, 40, 50, 60};
  record.m_rewardMap = EventRewardList{{"Reward_A", 1}};
  return record;
}

// The shape handed to FeaturesFlagService::OnLoad. A null pointer in it leaves the service without
// a flag record, which is how TearDown drops the one a test has written to.
struct Flags {
  std::shared_ptr<SaveData_FeatureFlags> FeaturesUnlocked;
};

// Gives each test its own event manager, popup queue, experiment state and flag record. The
// manager's view of the player comes from the plain fields below, which a test sets before it
// asks.
class QVEventPopups : public ::testing::Test {
 protected:
  void SetUp() override {
    // A static that outlives the fixture, so it is cleared here and again in TearDown; otherwise
    // one test's promotion could influence the next.
    GameRoot::TriggeredEventEntryPopup = false;
    timer = std::make_shared<FakeTimerService>();
    ServiceBatch batch;
    batch.Add<ITimerService>(timer);
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    QVEventManager::Services services;
    // The callbacks capture the fixture and read its fields at each call. A test can therefore
    // change campPower between two checks without handing over the services again.
    services.savePlayerFile = [this] { ++saves; };
    services.campDragonPower = [this] { return campPower; };
    services.totalDragonPower = [this] { return totalPower; };
    services.beaconHasLevels = [this](FeatureBeaconType) { return beaconHasLevels; };
    eventManager.emplace(services);
    // A fresh record for each test, because an event type once unlocked is remembered in it and
    // would otherwise stay unlocked for later tests.
    FeaturesFlagService::Instance().OnLoad(Flags{std::make_shared<SaveData_FeatureFlags>()});
  }
  void TearDown() override {
    GameRoot::TriggeredEventEntryPopup = false;
    FeaturesFlagService::Instance().OnLoad(Flags{nullptr});
    ServiceLocator::Instance().Destroy();
  }

  // Loaded as a finished fetch makes it (its saved record written).
  static void Load(const std::shared_ptr<QVEventDefinition>& definition, Status status = Status::Success) {
    QVEventManager::FinalizeEventResponse(definition, status);
  }
  // Prefab names in queue order. Nothing is taken out, so a test can call this and then still look
  // at the queued definitions.
  static std::vector<std::string> QueuedNames() {
    std::vector<std::string> names;
    for (const auto& definition : PopupManager::Queue()) names.push_back(definition->PrefabName);
    return names;
  }

  testing_support::OwnSlot<PopupQueue> popups;
  testing_support::OwnSlot<QVExperimentStateData> experiments;  // the experiment state of the test
  std::shared_ptr<FakeTimerService> timer;
  int saves = 0;
  std::int32_t campPower = 0;
  std::int32_t totalPower = 0;
  bool beaconHasLevels = false;
  // Declared last and so destroyed first: the callbacks it holds point into the fields above,
  // which must still exist at that moment.
  std::optional<OwnEventManager> eventManager;
};

TEST_F(QVEventPopups, AMillionThresholdHidesTheEventBelowAMillionWhateverItsTeaserThreshold) {
  struct Row {
    std::int32_t threshold, teaser, camp, total;
    bool visible;
  };
  // At a threshold of 1000000 either power is enough: camp 10 with total 1000000 is visible,
  // 999999 in both is not. One below, at 999999, that rule is off and the teaser threshold 0 lets
  // camp 10 through. The teaser threshold looks at camp power alone, so camp 99 misses 100 even
  // with a total of 5000.
  for (const Row& row : {Row{1000000, 0, 999999, 999999, false}, Row{1000000, 0, 10, 1000000, true},
                         Row{1000000, 0, 1000000, 0, true}, Row{999999, 0, 10, 10, true},
                         Row{25, 100, 99, 5000, false}, Row{25, 100, 100, 0, true}}) {
    eventManager->Manager().SetCurrentEventForTests(
        Definition("evt", -3600, 86400, {{"dragonPowerThreshold", row.threshold}, {"teaserDragonPowerThreshold", row.teaser}}));
    campPower = row.camp;
    totalPower = row.total;
    EXPECT_EQ(QVEventManager::CanSeeEventPopup(), row.visible)
        << row.threshold << " teaser " << row.teaser << " camp " << row.camp << " total " << row.total;
  }
  // With no current event there is nothing to see, although the powers of the last row are still
  // set.
  eventManager->Manager().SetCurrentEventForTests(nullptr);
  EXPECT_FALSE(QVEventManager::CanSeeEventPopup());
}

TEST_F(QVEventPopups, TheChinaOverrideUnlocksAtItsValueOnlyForAQuickEvent) {
  QVExperimentConfig config = QVExperimentState::Data();
  config.ChinaEventOverrides = Json{{"dragonPowerThreshold", 500}};
  // Data() was copied into config, so the override counts only once the changed copy is put back.
  QVExperimentState::ReplaceData(config);
  eventManager->Manager().SetUseBeaconV5ForTests(true);
  const auto main = Definition("evt_main", -3600, 86400, {{"dragonPowerThreshold", 25}});
  const auto quick = Definition("evt_quick", -3600, 86400, {{"dragonPowerThreshold", 25}});
  struct Row {
    bool withQuick;
    std::int32_t camp;
    bool reached;
  };
  // Without a quick event the event's own 25 decides, so 25 passes and 24 fails. With one, the
  // override's 500 takes over: 25 and 499 fail and 500 passes, although both definitions carry 25.
  for (const Row& row : {Row{false, 25, true}, Row{false, 24, false}, Row{true, 25, false}, Row{true, 499, false},
                         Row{true, 500, true}}) {
    // The main event stays current in every row; only the third argument decides whether a quick
    // event runs beside it.
    eventManager->Manager().SetCurrentEventForTests(main, Status::Success, row.withQuick ? quick : nullptr);
    campPower = row.camp;
    EXPECT_EQ(QVEventManager::CheckIfReachedDragonPowerEventThreshold(), row.reached)
        << (row.withQuick ? "quick " : "main ") << row.camp;
    // The main-event check compares with the event's own threshold either way.
    EXPECT_EQ(QVEventManager::CheckIfReachedMainEventThreshold(), row.camp >= 25);
  }
}

TEST_F(QVEventPopups, PermissionStartsRefusedAndTheUnlockedTypeStaysOn) {
  eventManager->Manager().SetCurrentEventForTests(Definition("evt", -3600, 86400, {{"dragonPowerThreshold", 25}}));
  EXPECT_FALSE(QVEventManager::HasPermission()) << "no registration has answered yet";
  // The sample event has no competition here, so a success answer alone is enough to grant
  // permission. The refusal two lines on shows that a later answer replaces an earlier one.
  QVEventManager::SetUserPermissionLevel(QVEventManager::kRpcSuccess);
  EXPECT_TRUE(QVEventManager::HasPermission()) << "no competition";
  QVEventManager::SetUserPermissionLevel(QVEventManager::kRpcPermissionDenied);
  EXPECT_FALSE(QVEventManager::HasPermission());

  campPower = 24;
  EXPECT_FALSE(QVEventManager::AreEventsUnlockedForPlayer());
  // Exactly the threshold is enough; 24 just before was one short.
  campPower = 25;
  EXPECT_TRUE(QVEventManager::AreEventsUnlockedForPlayer());
  // A later event of the type with a higher threshold is unlocked already.
  eventManager->Manager().SetCurrentEventForTests(Definition("evt_2", -3600, 86400, {{"dragonPowerThreshold", 9000}}));
  // Camp power is still 25, far below 9000, so this can pass only through the type remembered from
  // the first event.
  EXPECT_TRUE(QVEventManager::AreEventsUnlockedForPlayer());
  EXPECT_FALSE(QVEventManager::AreEventsUnlockedForPlayer(QVEventType::CampAndChill)) << "another type";
  // Without the record the remembered type is gone too, and 25 does not reach 9000 by itself.
  FeaturesFlagService::Instance().OnLoad(Flags{nullptr});
  EXPECT_FALSE(QVEventManager::AreEventsUnlockedForPlayer()) << "no flag record";
}

TEST_F(QVEventPopups, TheTeaserWaitsForItsPictureAndIsQueuedOnceWithOutsideTapOff) {
  const auto event = Definition("evt", 3600, 86400);
  Load(event);
  ASSERT_EQ(event->GetEventState(), QVEventDefinition::EventState::Countdown);
  EXPECT_FALSE(QVEventManager::TryEnqueueEventTeaserPopup()) << "no picture yet";
  // A refused attempt must leave the event unmarked. If it were marked now, the once-per-event
  // rule would swallow the teaser when the picture arrives.
  EXPECT_FALSE(QVEventManager::HasEventBeenTeased(event.get())) << "the flag waits for the picture";
  // Set on the same object that was loaded, so the manager's next attempt finds it. Only its
  // presence matters here, hence the tiny size.
  event->SetEventTeaserTexture(std::make_shared<platform::Texture2D>(4, 4, platform::TextureFormat::RGBA32, false));
  // The picture is there by now, so the dirty time is the one thing left that can refuse.
  timer->dirty = true;
  EXPECT_FALSE(QVEventManager::TryEnqueueEventTeaserPopup()) << "synced time dirty";
  timer->dirty = false;
  EXPECT_TRUE(QVEventManager::TryEnqueueEventTeaserPopup());
  EXPECT_TRUE(QVEventManager::HasEventBeenTeased(event.get()));
  EXPECT_FALSE(QVEventManager::TryEnqueueEventTeaserPopup()) << "once per event";
  // One entry after four attempts: neither the refused ones nor the repeat left anything in the
  // queue.
  ASSERT_EQ(QueuedNames(), std::vector<std::string>{"ModalEventPortal_UGUI"});
  EXPECT_FALSE(PopupManager::Queue()[0]->CloseWithExternalTap);
}

TEST_F(QVEventPopups, ThePromoComesOnceAndNeverForAnEnteredOrOutdatedEvent) {
  struct Row {
    const char* name;
    bool entered;
    Status status;
    bool promo;
  };
  for (const Row& row : {Row{"fresh", false, Status::Success, true}, Row{"entered", true, Status::Success, false},
                         Row{"outdated", false, Status::ClientNeedsUpdate, false}}) {
    // Cleared for each row, so that a promotion queued by the row before cannot decide this one.
    GameRoot::TriggeredEventEntryPopup = false;
    // Each row queues into a queue of its own.
    testing_support::OwnSlot<PopupQueue> rowQueue;
    // The id carries the row's name because the per-event marks are kept by event; a shared id
    // would let the first row's promotion silence the others. The event began an hour ago and runs
    // for another day.
    const auto event = Definition(std::string("evt_") + row.name, -3600, 86400);
    Load(event, row.status);
    if (row.entered) QVEventManager::AddLevelToStartedList(event.get());
    EXPECT_EQ(QVEventManager::TryEnqueueEventPromoPopup(), row.promo) << row.name;
    EXPECT_EQ(QueuedNames(), row.promo ? std::vector<std::string>{"ModalDialog_LiveEvent"} : std::vector<std::string>{})
        << row.name;
    // Cleared once more so that this flag cannot be what refuses the second call. For the fresh
    // row the refusal then has to come from the event's own mark.
    GameRoot::TriggeredEventEntryPopup = false;
    EXPECT_FALSE(QVEventManager::TryEnqueueEventPromoPopup()) << row.name << ": once per event";
  }
}

TEST_F(QVEventPopups, EndedEventsGetTheUpsellFromFourTiersAndTheDoublerFromFour) {
  struct Row {
    std::int32_t points;  // six tiers at 10 .. 60
    bool upsell, doubler;
  };
  // At 60 all six tiers are reached, so the upsell is left out and only the doubler comes. 40 is
  // exactly four tiers and 59 is five, and both get both dialogs. 30 is three tiers and gets
  // neither.
  for (const Row& row : {Row{60, false, true}, Row{40, true, true}, Row{59, true, true}, Row{30, false, false}}) {
    testing_support::OwnSlot<PopupQueue> rowQueue;
    eventManager->Manager().SetEventRecordsForTests({Ended("evt_end", row.points)});
    // The once-a-second order: the upsell first, then the doubler; each dialog marks its record
    // seen once it is filled.
    std::vector<std::string> shown;
    // At most two dialogs can come, so the third round shows that neither returns once its record
    // is marked.
    for (int round = 0; round < 3; ++round) {
      // Each round queues into an empty queue of its own.
      testing_support::OwnSlot<PopupQueue> roundQueue;
      // The doubler is asked only when the upsell has refused, so a round queues at most one
      // dialog, which the size check below relies on.
      if (!QVEventManager::TryEnqueueEndEventRewardUpsellPopup() && !QVEventManager::TryEnqueueEndEventRewardDoublerPopup())
        continue;
      ASSERT_EQ(PopupManager::Queue().size(), 1u);
      const auto definition = PopupManager::Queue()[0];
      EXPECT_FALSE(definition->CloseWithExternalTap);
      shown.push_back(definition->PrefabName);
      // A reference into the manager's own records. The flag set through it stands for the dialog
      // having been filled; without it the next round would queue the same dialog again.
      SaveData_Event& live = QVEventManager::MutableEventRecords()[0];
      if (definition->PrefabName == EventUpsellPopupDefinition::kTemplate)
        live.m_hasUserSeenEventUpSellPopup = true;
      else
        live.m_hasUserSeenDoubleOffer = true;
    }
    std::vector<std::string> expected;
    if (row.upsell) expected.push_back(EventUpsellPopupDefinition::kTemplate);
    if (row.doubler) expected.push_back(Event_DoubleItemsPopupDefinition::kTemplate);
    EXPECT_EQ(shown, expected) << row.points;
    const SaveData_Event& record = QVEventManager::UserEventData()[0];
    // Both flags end up set even where no dialog came. For 30 points nothing in this test sets
    // them, so the refusal itself marks the record and the question is not asked again.
    EXPECT_TRUE(record.m_hasUserSeenEventUpSellPopup) << row.points;
    EXPECT_TRUE(record.m_hasUserSeenDoubleOffer) << row.points;
  }
}

TEST_F(QVEventPopups, PaidSpinsNotCollectedBringTheDoublerBackWithThem) {
  SaveData_Event spun = Ended("evt_spun", 45);
  // The offer counts as seen in both records, so the two unused spins are the only thing that can
  // bring this one back.
  spun.m_hasUserSeenDoubleOffer = true;
  spun.m_doubleSpinCount = 2;
  spun.m_doublingVector = {true, false, true, true};
  SaveData_Event collected = Ended("evt_collected", 45);
  collected.m_hasUserSeenDoubleOffer = true;
  // The collected record stands first, so the search has to pass over it instead of taking the
  // first ended event.
  eventManager->Manager().SetEventRecordsForTests({collected, spun});
  ASSERT_TRUE(QVEventManager::TryEnqueueEndEventRewardDoublerPopup());
  // The cast gives null when another kind of dialog was queued, which the next line turns into a
  // clean failure. The saved spin count and vector must then arrive in the dialog unchanged.
  const auto definition = std::dynamic_pointer_cast<Event_DoubleItemsPopupDefinition>(PopupManager::Queue().at(0));
  ASSERT_TRUE(definition);
  EXPECT_EQ(definition->EventSave.m_eventId, std::optional<std::string>("evt_spun"));
  EXPECT_EQ(definition->SpinCount, 2);
  EXPECT_EQ(definition->DoublingVector, (std::vector<bool>{true, false, true, true}));
}

TEST_F(QVEventPopups, NothingIsDecidedWhileTheSyncedTimeIsDirtyOrBeforeTheEnd) {
  SaveData_Event running = Ended("evt_running", 30);
  // Same points as the ended record, so the end time alone separates the two.
  running.m_timeOfEventEnd = Now() + 3600;
  eventManager->Manager().SetEventRecordsForTests({Ended("evt_end", 30), running});
  timer->dirty = true;
  EXPECT_EQ(QVEventManager::ShouldShowUpSellPopup(), nullptr);
  EXPECT_EQ(QVEventManager::ShouldShowEventDoublePopup(), nullptr);
  std::shared_ptr<const QVNakamaCompetitionApi::CompetitionEndNotificationModel> result;
  EXPECT_EQ(QVEventManager::ShouldShowEndOfCompetitionPopup(result), nullptr);
  // The checks return null both while the time is dirty and when the answer is no; only the flags
  // tell these apart. Unset flags and zero saves mean that the decision was put off, not made.
  EXPECT_FALSE(QVEventManager::UserEventData()[0].m_hasUserSeenEventUpSellPopup);
  EXPECT_FALSE(QVEventManager::UserEventData()[0].m_hasUserSeenDoubleOffer);
  EXPECT_EQ(saves, 0);
  // Same records and same calls as above, now with a usable time: the results are still null, but
  // the ended record is marked.
  timer->dirty = false;
  EXPECT_EQ(QVEventManager::ShouldShowUpSellPopup(), nullptr);
  EXPECT_EQ(QVEventManager::ShouldShowEventDoublePopup(), nullptr);
  EXPECT_TRUE(QVEventManager::UserEventData()[0].m_hasUserSeenEventUpSellPopup) << "three tiers: decided";
  EXPECT_FALSE(QVEventManager::UserEventData()[1].m_hasUserSeenEventUpSellPopup) << "not over yet";
}

TEST_F(QVEventPopups, TemplateNamesFollowTheCompetitionThePortalSwitchAndTheBeaconLevels) {
  EXPECT_EQ(QVEventManager::GetCurrentTeaserPopupName(), std::nullopt);
  EXPECT_EQ(QVEventManager::GetCurrentLiveEventPopupName(), std::nullopt);
  eventManager->Manager().SetCurrentEventForTests(Definition("evt", -3600, 86400));
  EXPECT_EQ(QVEventManager::GetCurrentTeaserPopupName(), "ModalEventPortal_UGUI");
  EXPECT_EQ(QVEventManager::GetCurrentLiveEventPopupName(), "ModalDialog_LiveEvent");
  beaconHasLevels = true;
  const std::string live = *QVEventManager::GetCurrentLiveEventPopupName();
  // The beacon's levels matter only for an event with several rewards. Whether the sample is one
  // depends on the content file, so the event itself is asked instead of fixing one name.
  EXPECT_EQ(live, QVEventManager::GetCurrentEvent()->IsMultiReward() ? "ModalEventPortal_UGUI" : "ModalDialog_LiveEvent");
  QVExperimentConfig config = QVExperimentState::Data();
  config.BasicCampExperimentData->EventPortalUXRevampEnabled_AVRG14326 = false;
  QVExperimentState::ReplaceData(config);
  EXPECT_EQ(QVEventManager::GetCurrentTeaserPopupName(), "ModalEventEntry");
  // The competition parameter picks the den templates for both dialogs. The portal switch is still
  // off and the beacon still has levels at this point, and neither changes the live dialog's name.
  eventManager->Manager().SetCurrentEventForTests(Definition("evt_den", -3600, 86400, {{"competition", {{"pt", 3}}}}));
  EXPECT_EQ(QVEventManager::GetCurrentTeaserPopupName(), "ModalEventEntry_DenEvent");
  EXPECT_EQ(QVEventManager::GetCurrentLiveEventPopupName(), "ModalDialog_LiveEvent_DenEvent");
}

TEST_F(QVEventPopups, RemoveAllPopupsFromQueueTakesOnlyTheLiveAndEntryDialogs) {
  // Wanted and unwanted names are mixed so that removal from the front, middle and near the end is
  // covered. The portal template stays although the manager also uses it for teasers, and the
  // survivors keep their order.
  for (const char* name : {"ModalDialog_LiveEvent", "ModalGeneric1Button", "ModalEventEntry_DenEvent", "ModalEventEntry",
                           "ModalDialog_LiveEvent_DenEvent", "ModalEventPortal_UGUI"})
    PopupManager::Show(ModalDialogDefinition::Create(name), PopupAdditionMode::ENQUEUE);
  QVEventManager::RemoveAllPopupsFromQueue();
  EXPECT_EQ(QueuedNames(), (std::vector<std::string>{"ModalGeneric1Button", "ModalEventPortal_UGUI"}));
}

}  // namespace
}  // namespace ashvale::liveevents_test
