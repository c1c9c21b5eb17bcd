// The live-event and camp-event beacons' taps over a table of beacon states, the first-tap reward
// description, and the mission badge's available / in-progress state.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/beacons/BeaconDialogDefinitions.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/BeaconTutorialManager.h"
#include "features/beacons/EventBeacons.h"
#include "game/GameActionHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "save/records/SaveData_Event.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"

namespace ashvale {
namespace {

// The services handed out in SetUp are lambdas over the fixture's own fields, read at call time. A
// test therefore sets a field such as dragonPower or eventType and the next tap sees it, with no
// need to rebuild the services. Whatever a tap opens lands in opened as one line of text, which is
// what the tests compare.
class EventBeaconFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    record.Prefab = "Grinding_Event_Beacon";
    record.DpThreshold = 200;
    BeaconMissionServices services;
    // Load gives a default-constructed result and save drops its argument, so no mission progress
    // passes from one test to the next by this route.
    services.load = [] { return BeaconMissionLoad(); };
    services.save = [](std::shared_ptr<SaveData_BeaconMissionProgress>) {};
    services.nowSeconds = [this] { return now; };
    // The list is built from record on each call. Renaming record.Prefab is thus enough to make
    // the services offer no record for the grinding beacon.
    services.beaconsData = [this] { return std::vector<FeatureBeaconExperiment>{record}; };
    services.missions = [this] { return pool; };
    missions = std::make_unique<BeaconMissionManager>(std::move(services));
    FeatureBeaconServices beaconServices;
    beaconServices.campDragonPower = [this] { return dragonPower; };
    beaconServices.missions = [this]() -> BeaconMissionManager& { return *missions; };
    *ownBeaconServices = std::move(beaconServices);

    EventBeaconServices events;
    events.usingBeaconV5 = [this] { return v5; };
    events.eventsUnlockedForPlayer = [this](std::int32_t type) { return unlockedByFlag.contains(type); };
    // A negative eventType stands for no loaded event, which is why the field starts at -1.
    events.eventLoaded = [this] { return eventType >= 0; };
    events.currentEventType = [this] { return eventType; };
    events.currentEventLiveOrCountdown = [this] { return eventStarted; };
    events.quickEventDefined = [] { return false; };
    events.usingQuickEvent = [] { return false; };
    // The main and current thresholds differ so that an unlock line shows which one was asked: 200
    // for the main event, 300 for the current one.
    events.mainEventThreshold = [] { return 200; };
    events.currentEventThreshold = [] { return 300; };
    events.openLiveEvent = [this] { opened.push_back("live event"); };
    events.getFlag = [this](std::string_view key) { return flags.contains(std::string(key)); };
    events.setFlag = [this](std::string_view key) { flags.insert(std::string(key)); };
    // Each stacked dialog becomes its prefab name, followed by the dragon power for an unlock
    // dialog or the header for a one-button dialog. A locked grinding beacon gives
    // "Canvas-Grinding_Event_Unlock 200". The definition is moved into last only after the casts
    // have read it, and stays there so that a test can run its ConfirmCallback.
    events.stack = [this](std::shared_ptr<ModalDialogDefinition> definition) {
      std::string line = definition->PrefabName;
      if (auto* unlock = dynamic_cast<UnlockDPFeatureDefinition*>(definition.get()))
        line += " " + std::to_string(unlock->DP);
      if (auto* simple = dynamic_cast<ModalGeneric1ButtonDefinition*>(definition.get())) line += " " + simple->HeaderText;
      opened.push_back(line);
      last = std::move(definition);
    };
    events.localise = [](std::string_view term) { return std::string(term); };
    events.portalEnabled = [this] { return portal; };
    events.openEventPortal = [this] { opened.push_back("portal"); };
    *ownEventBeaconServices = std::move(events);
  }
  // The beacon registry and the action event are static and outlive the fixture, so they are
  // emptied here. TearDown runs before the members are destroyed, while the engine and its beacons
  // still exist.
  void TearDown() override {
    FeatureBeaconReference::Clear();
    GameActionHandler::OnAction.RemoveAllListeners();
  }

  // The drawn object gets its definition before the beacon component is added, and both look
  // parents are in place before SetData is called. The bound record is a copy that carries the
  // prefab asked for, so a beacon can hold valid data even when record names another prefab.
  template <class Beacon>
  Beacon* Make(const std::string& prefab) {
    platform::GameObject* go = engine.CreateGameObject(prefab);
    auto definition = std::make_shared<MatchObjectDefinition>();
    definition->PrefabName = prefab;
    go->AddComponent<DrawnObject>()->SetDefinition(definition);
    auto* beacon = go->AddComponent<Beacon>();
    beacon->_lockedParent = engine.CreateGameObject("Locked", &go->transform());
    beacon->_unlockedParent = engine.CreateGameObject("Unlocked", &go->transform());
    FeatureBeaconExperiment bound = record;
    bound.Prefab = prefab;
    beacon->SetData(bound);
    return beacon;
  }
  // Builds a new beacon for each tap and returns the last thing opened, or an empty string when
  // nothing was. Clearing opened first keeps an earlier tap's line from being taken for this
  // one's.
  std::string TapGrinding() {
    opened.clear();
    Make<GrindingEventBeacon>("Grinding_Event_Beacon")->OnTap();
    return opened.empty() ? std::string() : opened.back();
  }

  // Members are destroyed in reverse order, so the engine goes last. The service slots at the end
  // go first, before the fields their lambdas capture.
  platform::Engine engine;
  FeatureBeaconExperiment record;
  // One mission with a single task, built by a lambda called on the spot. An empty optional here
  // means that there are no missions at all.
  std::optional<std::vector<BeaconMission>> pool = std::vector<BeaconMission>{[] {
    BeaconMission mission;
    mission.Level = "0";
    mission.Tasks = std::vector<BeaconMissionTask>{{BeaconTaskType::Action, 2, "Tree_1", 4, 0, "Tree_1"}};
    return mission;
  }()};
  std::unique_ptr<BeaconMissionManager> missions;
  std::int32_t dragonPower = 30;
  std::int64_t now = 1'000'000;
  bool v5 = false;
  bool portal = false;
  std::int32_t eventType = -1;
  bool eventStarted = false;
  std::set<std::int32_t> unlockedByFlag;
  // The first-tap flag is already set, so taps go straight past the reward description. The
  // first-tap test clears it.
  std::set<std::string> flags{std::string(GrindingEventBeacon::DB_FLAG_KEY)};
  std::vector<std::string> opened;
  std::shared_ptr<ModalDialogDefinition> last;
  testing_support::LogCapture log;
  testing_support::OwnSlot<FeatureBeaconServices> ownBeaconServices;  // what the beacons ask, the test's
  testing_support::OwnSlot<EventBeaconServices> ownEventBeaconServices;  // what the event beacons ask, the test's
  testing_support::OwnSlot<BeaconTutorialManager> ownTutorial;  // the tutorial a grinding beacon reaches, the test's
};

TEST_F(EventBeaconFixture, TheLiveEventBeaconsTapFollowsItsState) {
  constexpr std::int32_t kGrinding = static_cast<std::int32_t>(QVEventType::Grinding);
  constexpr std::int32_t kMerge5 = static_cast<std::int32_t>(QVEventType::Merge5);
  struct Case {
    const char* name;
    bool v5;
    std::int32_t power;
    std::int32_t event;
    bool started;
    bool flagUnlocked;
    bool missions;
    const char* opens;
  };
  // The rows pair a power with a threshold. Under V5, power 30 passes the quick threshold of 25
  // but not the main 200, while 10 fails both. Without V5, 30 is locked against 200, and 300
  // clears it, leaving the event's type and start to decide.
  const Case cases[] = {
      {"V5 quick look, main not reached", true, 30, -1, false, false, true,
       "ModalDialog_QuickBeaconRewardDescription 200"},
      {"V5 below the quick threshold", true, 10, -1, false, false, true, "Canvas-Grinding_Quick_Event_Unlock 25"},
      {"locked", false, 30, -1, false, false, true, "Canvas-Grinding_Event_Unlock 200"},
      {"unlocked by the feature flag", false, 10, -1, false, true, true, "ModalDialog_BeaconUpgrade"},
      {"a grinding event in countdown is live", false, 300, kGrinding, true, false, true, "live event"},
      {"a pending grinding event is not", false, 300, kGrinding, false, false, true, "ModalDialog_BeaconUpgrade"},
      {"another event type is not", false, 300, kMerge5, true, false, true, "ModalDialog_BeaconUpgrade"},
      {"no missions", false, 300, -1, false, false, false,
       "ModalDialogGeneric1Button Dialogs/Beacon_Grinding_Event_Title"},
  };
  for (const Case& c : cases) {
    v5 = c.v5;
    dragonPower = c.power;
    eventType = c.event;
    eventStarted = c.started;
    unlockedByFlag.clear();
    if (c.flagUnlocked) unlockedByFlag.insert(kGrinding);
    // Only the row without missions empties the pool. It is refilled at the end of each pass, so
    // the order of the rows does not matter.
    if (!c.missions) pool.reset();
    const std::string opens = TapGrinding();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // An empty result fails it.
    EXPECT_EQ(opens.rfind(c.opens, 0), 0u) << c.name << ": " << opens;
    pool = std::vector<BeaconMission>{BeaconMission{}};
  }
}

TEST_F(EventBeaconFixture, TheFirstTapShowsTheRewardDescriptionOnceThenTheMissions) {
  flags.clear();
  dragonPower = 300;
  EXPECT_EQ(TapGrinding(), "ModalDialog_BeaconRewardDescription");
  ASSERT_TRUE(last && last->ConfirmCallback);
  // Emptied before the callback runs, so the comparison below proves that confirming opens exactly
  // one thing.
  opened.clear();
  last->ConfirmCallback();
  EXPECT_EQ(opened, std::vector<std::string>{"ModalDialog_BeaconUpgrade"});
  // This tap is made on a new beacon, so the memory of the first tap has to live outside the
  // component.
  EXPECT_EQ(TapGrinding(), "ModalDialog_BeaconUpgrade");
  // With the portal enabled, the same unlocked beacon opens the portal in place of the missions.
  portal = true;
  EXPECT_EQ(TapGrinding(), "portal");
}

TEST_F(EventBeaconFixture, WithoutItsRecordTheMissionsAreNotOpened) {
  dragonPower = 300;
  // The services now list only another beacon, while Make still binds the right prefab to the
  // component. That is why the log reports missing data and also says that the cached data is not
  // null.
  record.Prefab = "Some_Other_Beacon";
  GrindingEventBeacon* beacon = Make<GrindingEventBeacon>("Grinding_Event_Beacon");
  opened.clear();
  // Called directly, so the lock and event checks of a tap play no part.
  beacon->ShowMissionsPopup();
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(log.Count("Grinding event beacon data is null"), 1);
  EXPECT_EQ(log.Count("Grinding event cached data is null? False"), 1);
}

TEST_F(EventBeaconFixture, TheCampEventBeaconOpensOnlyItsOwnLiveEvent) {
  dragonPower = 300;
  eventType = static_cast<std::int32_t>(QVEventType::Merge5);
  Make<CampEventBeacon>("Camp_Event_Beacon")->OnTap();
  EXPECT_EQ(opened.back(), "ModalDialogGeneric1Button Dialogs/Beacon_CampChill_Event_Title");
  // eventStarted is still false here. A loaded camp event opens without it, whereas the grinding
  // beacon treats a pending event as not live.
  eventType = static_cast<std::int32_t>(QVEventType::CampAndChill);
  Make<CampEventBeacon>("Camp_Event_Beacon")->OnTap();
  EXPECT_EQ(opened.back(), "live event");
  // The live camp event's own threshold locks the beacon.
  dragonPower = 250;
  // Power 250 would pass the main threshold of 200 but falls short of the current event's 300.
  Make<CampEventBeacon>("Camp_Event_Beacon")->OnTap();
  EXPECT_EQ(opened.back(), "Canvas-Camp_Event_Unlock 300");
}

// Each event beacon stands unlocked below its threshold once its own kind of event is opened for the
// player by the saved feature flag: placed with the unlocked look, no unlock watch, and a tap that does
// not ask for dragon power. Another kind's flag leaves it locked.
TEST_F(EventBeaconFixture, AnEventBeaconOpenedByItsFeatureFlagStandsUnlockedBelowItsThreshold) {
  constexpr std::int32_t kGrinding = static_cast<std::int32_t>(QVEventType::Grinding);
  constexpr std::int32_t kCampAndChill = static_cast<std::int32_t>(QVEventType::CampAndChill);
  struct Case {
    const char* prefab;
    std::int32_t flag;
    bool unlocked;
  };
  const Case cases[] = {
      {"Grinding_Event_Beacon", kGrinding, true},
      {"Grinding_Event_Beacon", kCampAndChill, false},
      {"Camp_Event_Beacon", kCampAndChill, true},
      {"Camp_Event_Beacon", kGrinding, false},
  };
  // Ten is far below the threshold of 200, so only the feature flag can unlock a beacon in these
  // rows.
  dragonPower = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.prefab) + " with the flag of event type " + std::to_string(c.flag));
    unlockedByFlag = {c.flag};
    opened.clear();
    // The two branches give unrelated pointer types, so each is cast to the common base for the
    // conditional to compile.
    FeatureBeacon* beacon = std::string(c.prefab) == "Camp_Event_Beacon"
                                ? static_cast<FeatureBeacon*>(Make<CampEventBeacon>(c.prefab))
                                : static_cast<FeatureBeacon*>(Make<GrindingEventBeacon>(c.prefab));
    EXPECT_EQ(beacon->_unlockedParent.Get()->activeSelf(), c.unlocked);
    EXPECT_EQ(beacon->_lockedParent.Get()->activeSelf(), !c.unlocked);
    beacon->OnTap();
    // Stops the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE(opened.empty());
    if (c.unlocked)
      EXPECT_EQ(opened.back().find("_Unlock"), std::string::npos) << opened.back();
    else
      EXPECT_NE(opened.back().find("_Event_Unlock 200"), std::string::npos) << opened.back();
    // The beacon is destroyed and a frame stepped, so the next row does not start with this one
    // still standing.
    engine.Destroy(&beacon->gameObject());
    engine.Advance(0.1);
  }
}

TEST_F(EventBeaconFixture, TheBadgeShowsAPendingDiscardInProgressUntilItsWaitIsUp) {
  platform::GameObject* go = engine.CreateGameObject("Badge");
  auto* badge = go->AddComponent<BeaconMissionIndicator>();
  badge->MissionAvailable = engine.CreateGameObject("Available", &go->transform());
  badge->MissionInProgress = engine.CreateGameObject("InProgress", &go->transform());
  const auto available = [&] { return badge->MissionAvailable.Get()->activeSelf(); };
  badge->SetBeaconType(FeatureBeaconType::GrindingEvent);
  engine.Advance(0.1);
  EXPECT_TRUE(available()) << "no current mission";

  // Asking for the mission makes it the current one, and the badge leaves the available state at a
  // later refresh.
  BeaconMission* mission = missions->GetMission(FeatureBeaconType::GrindingEvent);
  ASSERT_NE(mission, nullptr);
  engine.Advance(1.0);
  EXPECT_FALSE(available());
  missions->SkippingGrindingBeaconMission = true;
  missions->LastTimeDiscardChosen = now;
  // The wait is 10800 seconds, three hours. At 10799 the badge still shows progress, and one
  // second more makes the mission available, so the limit itself counts as elapsed.
  now += 10799;
  engine.Advance(1.0);
  EXPECT_FALSE(available()) << "the discard is still waiting";
  now += 1;
  engine.Advance(1.0);
  EXPECT_TRUE(available());
  // The discard is switched off so that the last check can pass only through the completed tasks.
  missions->SkippingGrindingBeaconMission = false;
  for (BeaconMissionTask& task : *mission->Tasks) task.Progress = task.Amount;
  engine.Advance(1.0);
  EXPECT_TRUE(available()) << "a complete mission waits to be claimed";
}

}  // namespace
}  // namespace ashvale
