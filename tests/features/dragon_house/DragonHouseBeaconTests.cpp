// The dragon house's beacon and entry dialog built from their templates in a bare scene, clock- and
// frame-stepped: the beacon binds locked until its unlock is recorded, its notice board across a
// mayhem's end and before the house tutorial, its taps, and the entry dialog's states, stamp rows
// and animations, countdown and funnel.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/QVAnalyticsHelperState.h"
#include "support/AnalyticsRecorder.h"
#include "board/Component_ProgressMeter.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/beacons/BeaconDialogDefinitions.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/FeatureBeacon.h"
#include "features/dragon_house/DragonHouseBeacon.h"
#include "features/dragon_house/DragonHouseFeature.h"
#include "features/dragon_house/Modal_DragonHouseEntry.h"
#include "game/DragonHouseEntryDefinition.h"
#include "game/GameActionHandler.h"
#include "game/creatures/DragonHouseConfig.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "game/creatures/DustBunny.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UILabel.h"
#include "services/QVAnalyticsHelper.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/PopupQueue.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

// The reference instant for the tests: SetUp puts the engine's UTC clock here, and HouseOpen and
// the crate day are counted from it, so the ages in the case tables are exact seconds.
constexpr std::int64_t kStart = 1'800'000'000;  // 2027-01-15 08:00:00 UTC
// Must stay equal to DragonHouseId in kDocument, since it is the one level that HouseServices says
// exists and the one that entering the house is expected to load.
constexpr const char* kHouse = "Level_MonsterHouse_1";

// Stands in for the surrounding game: it answers the questions the house asks and records level
// loads, error dialogs and data reports. One instance is shared by all cases of a test, so the
// counts add up unless a test resets them.
class HouseServices final : public DragonHouseServices {
 public:
  bool IsInCamp() const override { return true; }
  bool LevelExists(const std::string& id) const override { return id == kHouse; }
  void LoadLevel(const std::string& id) override { loaded.push_back(id); }
  void ShowGenericErrorPopup() override { ++errorDialogs; }
  void ReportDataProblem() override { ++dataProblems; }
  std::vector<std::string> loaded;
  int errorDialogs = 0;
  int dataProblems = 0;
};

// A house with an hour between batches and a half-hour mayhem of three camp bunnies.
constexpr const char* kDocument = R"({"active": true, "DragonHouseId": "Level_MonsterHouse_1",
    "DailyDeals": {"Items": [{"TimedShopId": "d"}]}, "GachaData": {"GachaTierMap": [{"PrefabName": "g"}]},
    "UsedBunnies": ["DustBunny_Small"],
    "MPRangeData": {"MPRangeMap": {"Bare": {"RangeLabel": "Bare", "Min": 0, "Max": 49}}},
    "DustData": {"DustEntries": [{"MPRange": "Bare", "DailyDustMin": 6, "DailyDustMax": 10}]},
    "DragonDustTimeDelta": 3600,
    "MayhemConfig": {"Enabled": true, "MayhemDuration": 1800, "BunnySpawnAmount": 3,
                     "DefaultCrateId": "Chest_Red_1", "SpecialCrateID": "Chest_Victory_T3", "SpecialCrateInterval": 4}})";

// Holds a bare engine, a house manager and the beacon services, all owned by the test. Dialogs and
// beacons are built straight from their registered templates, and time moves only when a test
// steps frames or sets the clock.
class DragonHouseBeaconFixture : public ::testing::Test {
 protected:
  // The clock is set first, so that nothing below reads another time. The manager's slot has to
  // exist before SetConfig, and the templates have to be registered before MakeBeacon or OpenEntry
  // can instantiate them.
  void SetUp() override {
    engine.clock().SetUtcNowSeconds(static_cast<double>(kStart));
    services = std::make_shared<HouseServices>();
    ownHouse.emplace(services);
    DragonHouseManager::SetConfig(DragonHouseConfig::Import(kDocument));
    ASSERT_TRUE(DragonHouseManager::IsLoaded());
    // The mission manager gets a complete but empty world: nothing to load, saves discarded, no
    // beacon experiments and no mission list. Missions therefore add nothing to what these tests
    // observe.
    BeaconMissionServices missionServices;
    missionServices.load = [] { return BeaconMissionLoad(); };
    missionServices.save = [](std::shared_ptr<SaveData_BeaconMissionProgress>) {};
    missionServices.beaconsData = [] { return std::vector<FeatureBeaconExperiment>(); };
    missionServices.missions = [] { return std::optional<std::vector<BeaconMission>>(); };
    missions = std::make_unique<BeaconMissionManager>(std::move(missionServices));
    FeatureBeaconServices beaconServices;
    // The lambda reads the fixture's field at each call, so a test can change dragonPower at any
    // time and the next question gets the new value.
    beaconServices.campDragonPower = [this] { return dragonPower; };
    beaconServices.missions = [this]() -> BeaconMissionManager& { return *missions; };
    beaconServices.simulationPausedOrCinematic = [] { return false; };
    beaconServices.cameraFollowsTarget = [] { return false; };
    beaconServices.inLevelUIExists = [] { return true; };
    beaconServices.localise = [](std::string_view term) { return std::string(term); };
    beaconServices.showVictory = [this](const std::string& text) { banners.push_back(text); };
    *ownBeaconServices = std::move(beaconServices);
    DragonHouseFeature::RegisterTemplates(engine, PlayedBoard());
    AnalyticsRecorder::Clear();
    record.Prefab = DragonHouseBeacon::k_templateName;
    // The default power of 80 is above this threshold and the 10 used by the locked tap case is
    // below it. The unlock dialog's DP is expected to carry the same 50.
    record.DpThreshold = 50;
    record.InitialPosition = {3.0f, 9.0f, 0.0f};
    record.UnlockedPosition = {3.0f, 9.0f, 0.0f};
  }
  // Beacon references and action listeners are static and would outlive the test, so they are
  // cleared by hand. This runs before the fixture's members are destroyed, so the engine and
  // services still exist while the manager goes.
  void TearDown() override {
    FeatureBeaconReference::Clear();
    GameActionHandler::OnAction.RemoveAllListeners();
    ownHouse.reset();
  }

  // Builds a beacon from its template and gives its drawn object a definition before SetData runs.
  // Returns null if the template cannot be built. With bind false the caller calls SetData itself
  // and can look at the beacon beforehand.
  DragonHouseBeacon* MakeBeacon(bool bind = true) {
    platform::GameObject* go = engine.InstantiateTemplate(DragonHouseBeacon::k_templateName, nullptr);
    auto* beacon = go ? go->GetComponent<DragonHouseBeacon>() : nullptr;
    if (!beacon) return nullptr;
    auto definition = std::make_shared<MatchObjectDefinition>();
    definition->PrefabName = DragonHouseBeacon::k_templateName;
    go->GetComponent<DrawnObject>()->SetDefinition(definition);
    if (bind) beacon->SetData(record);
    return beacon;
  }
  // Creates the dialog directly and initialises it from a definition, bypassing the popup queue.
  // The stamp index and reward are thus the only things passed in; everything else the dialog
  // shows comes from the manager's state. Null when the template yields no dialog.
  Modal_DragonHouseEntry* OpenEntry(std::int32_t stamp, std::string reward = {}) {
    auto definition = std::make_shared<DragonHouseEntryDefinition>(stamp, std::move(reward));
    platform::GameObject* go = engine.InstantiateTemplate(definition->PrefabName, nullptr);
    auto* dialog = go ? go->GetComponent<Modal_DragonHouseEntry>() : nullptr;
    if (dialog) dialog->InitFromDefinition(definition);
    return dialog;
  }
  // Runs frames of a tenth of a second. The tolerance absorbs rounding: ten additions of 0.1 give
  // slightly less than 1.0, so without it Seconds(1.0) would run an eleventh frame.
  void Seconds(double seconds) {
    for (double t = 0.0; t < seconds - 1e-9; t += 0.1) engine.Advance(0.1);
  }
  // Sets the UTC time without running a frame, so components notice the jump only once Seconds or
  // Advance follows.
  void AdvanceClock(double seconds) { engine.clock().SetUtcNowSeconds(engine.clock().UtcNowSeconds() + seconds); }
  // The house tutorial done (its timer started), the beacon's unlock saved.
  static void HouseOpen(std::int64_t timerStartedAgo = 100) {
    // The unlock is written straight into the save, so a beacon made afterwards binds unlocked
    // without the celebration.
    DragonHouseManager::SaveData().BeaconUnlocked = true;
    // The age is measured back from kStart, not from the current clock. The default of 100 seconds
    // lies well inside the hour between batches, so no batch is due; a negative age puts the start
    // after kStart.
    DragonHouseManager::GetHouseBunniesSave().m_timestamp = static_cast<std::uint64_t>(kStart - timerStartedAgo);
  }
  // Lists the type of each dh_funnel event in the order sent. Events accumulate, so a test that
  // wants only a later dialog's steps clears the recorder first.
  static std::vector<std::string> HouseFunnel() {
    std::vector<std::string> types;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
      if (event.name == "dh_funnel") types.push_back(event.data.at("type"));
    return types;
  }
  static std::string ShownState(const DragonHouseBeacon& beacon) { return beacon.NotificationStates.Get()->State(); }

  // Declared before the engine and therefore destroyed after it, so the queue is still there while
  // the engine takes its objects down.
  testing_support::OwnSlot<PopupQueue> popups;
  platform::Engine engine;
  std::shared_ptr<HouseServices> services;
  // Optional so that a table-driven test can emplace it again: each case then starts with a new
  // manager and none of the previous case's save data. The configuration has to be set again after
  // that.
  std::optional<testing_support::OwnSlot<DragonHouseManager>> ownHouse;
  std::unique_ptr<BeaconMissionManager> missions;
  std::int32_t dragonPower = 80;
  FeatureBeaconExperiment record;
  std::vector<std::string> banners;
  testing_support::LogCapture log;
  testing_support::OwnSlot<FeatureBeaconServices> ownBeaconServices;  // what the beacons ask, the test's
};

TEST_F(DragonHouseBeaconFixture, EnoughPowerWithoutTheSavedUnlockBindsLockedThenCelebratesAndRecordsIt) {
  // Left unbound so that the lock can be checked before SetData: the power of 80 exceeds the
  // threshold of 50, yet the feature must still count as locked.
  DragonHouseBeacon* beacon = MakeBeacon(false);
  ASSERT_NE(beacon, nullptr);
  EXPECT_FALSE(beacon->IsFeatureUnlocked()) << "dragon power alone does not unlock";
  beacon->SetData(record);
  EXPECT_TRUE(beacon->_lockedParent.Get()->activeSelf()) << "bound locked";
  EXPECT_FALSE(beacon->_unlockedParent.Get()->activeSelf());
  EXPECT_EQ(DragonHouseBeacon::BeaconInstance(), &beacon->gameObject());
  Seconds(1.0);
  EXPECT_TRUE(DragonHouseManager::IsBeaconUnlocked()) << "the celebration starts within a second and records the unlock";
  EXPECT_TRUE(beacon->IsFeatureUnlocked());
  // Leaves the celebration time to finish. The banner list is compared as a whole, so a second
  // banner would fail the test as well as a missing one.
  Seconds(12.0);
  EXPECT_TRUE(beacon->_unlockedParent.Get()->activeSelf());
  EXPECT_EQ(banners, std::vector<std::string>{"Dialogs/DH_Unlocked_Celebration"});
  ASSERT_NE(beacon->MoodPointMeter(), nullptr) << "the mood-point meter comes with the unlock";
  ASSERT_NE(beacon->MoodPointMeter()->OptionalLabel(), nullptr);
  EXPECT_EQ(beacon->MoodPointMeter()->OptionalLabel()->text(), "0");
  bool unlockedStep = false;
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
    unlockedStep = unlockedStep || (event.name == "beacon_funnel" && event.data.at("step") == "unlocked" &&
                                    event.data.at("beacon") == "dragon_home");
  EXPECT_TRUE(unlockedStep);
  EXPECT_EQ(HouseFunnel(), std::vector<std::string>{"visible"});
}

// A running mayhem shows with its time; within a second of its end the board shows what the house
// is then: due for cleaning, waiting for bunnies, or nothing.
TEST_F(DragonHouseBeaconFixture, TheNoticeBoardLeavesTheMayhemWithinASecondOfItsEnd) {
  struct Case {
    const char* name;
    std::int64_t houseTimerAgeAtEnd;  // seconds since the house timer started, when the mayhem ends
    bool bunnyOut;
    const char* after;
  };
  // The batch interval is 3600 seconds. At the mayhem's end an age of 4000 is past it and the
  // house is due, while 2000 is short of it and the board waits. An age of 200 is short too, but a
  // bunny already out makes it time to clean.
  for (const Case& c : {Case{"bunnies out", 200, true, "TimeToClean"}, Case{"batch due", 4000, false, "TimeToClean"},
                        Case{"waiting", 2000, false, "WaitingForBunnies"}}) {
    SCOPED_TRACE(c.name);
    engine.clock().SetUtcNowSeconds(static_cast<double>(kStart));
    // A new manager for each case, since the previous one still holds its mayhem, its timer and
    // perhaps its bunny.
    ownHouse.emplace(services);
    DragonHouseManager::SetConfig(DragonHouseConfig::Import(kDocument));
    // Converts the age at the mayhem's end to an age at its start by taking off the 1800 seconds
    // it lasts. For 4000 the timer started 2200 seconds before kStart; for 200 the result is
    // -1600, a start 1600 seconds after kStart, which is 200 seconds old at the end.
    HouseOpen(c.houseTimerAgeAtEnd - 1800);
    if (c.bunnyOut) DragonHouseManager::GetHouseBunniesSave().AddBunnyData(5, "DustBunny_Small", 2, false, kHouse);
    ASSERT_TRUE(DragonHouseManager::TryStartMayhem());
    DragonHouseBeacon* beacon = MakeBeacon();
    ASSERT_NE(beacon, nullptr);
    Seconds(0.2);
    EXPECT_EQ(ShownState(*beacon), "MayhemActive");
    EXPECT_TRUE(beacon->IsFeatureLive());
    ASSERT_NE(beacon->TextTimeRemaining.Get(), nullptr);
    EXPECT_FALSE(beacon->TextTimeRemaining.Get()->text().empty()) << "the time shows";
    AdvanceClock(60);
    Seconds(1.1);
    EXPECT_EQ(ShownState(*beacon), "MayhemActive");
    // Together with the 60 seconds above this makes exactly the 1800 of the mayhem. The 1.1
    // seconds of frames that follow are just over one second, enough for a board that refreshes
    // once a second.
    AdvanceClock(1740);
    Seconds(1.1);
    EXPECT_EQ(ShownState(*beacon), c.after);
    engine.Destroy(&beacon->gameObject());
    // A frame after Destroy lets the engine finish removing the beacon before the next case makes
    // its own.
    engine.Advance(0.1);
  }
}

TEST_F(DragonHouseBeaconFixture, BeforeTheHouseTutorialTheBoardNeverWaitsForBunnies) {
  DragonHouseManager::SaveData().BeaconUnlocked = true;
  DragonHouseBeacon* beacon = MakeBeacon();
  ASSERT_NE(beacon, nullptr);
  // Five steps of 900 seconds make 4500, more than the hour between batches. The board must still
  // show nothing, because the house timer was never started.
  for (int i = 0; i < 5; ++i) {
    AdvanceClock(900);
    Seconds(1.0);
    EXPECT_EQ(ShownState(*beacon), "None");
  }
  // Its first start: the hour runs.
  DragonHouseManager::GetHouseBunniesSave().m_timestamp = static_cast<std::uint64_t>(engine.clock().UtcNowSeconds());
  Seconds(1.1);
  EXPECT_EQ(ShownState(*beacon), "WaitingForBunnies");
  // The log line belongs to the change of state, so it appears once although the board has been
  // refreshed many times.
  EXPECT_EQ(log.Count("notice shows WaitingForBunnies"), 1);
}

TEST_F(DragonHouseBeaconFixture, ATapOpensTheUnlockDialogTheEntryDialogOrTheErrorDialog) {
  struct Case {
    const char* name;
    bool unlocked;
    bool loaded;
    const char* dialog;  // the template stacked; empty: none
    int errors;
  };
  // The three outcomes of a tap: a locked beacon explains the unlock, an unlocked one opens the
  // entry dialog, and one without house data reports the problem and stacks nothing.
  for (const Case& c : {Case{"locked", false, true, DragonHouseBeacon::k_unlockTemplate, 0},
                        Case{"unlocked", true, true, DragonHouseEntryDefinition::kTemplate, 0},
                        Case{"no house data", true, false, "", 1}}) {
    SCOPED_TRACE(c.name);
    // Each case taps into an empty queue of its own.
    testing_support::OwnSlot<PopupQueue> caseQueue;
    // Replaces the manager so that an unlock saved by one case cannot carry over to the next. The
    // services object stays the same, which is why its counters are reset separately.
    ownHouse.emplace(services);
    services->errorDialogs = 0;
    DragonHouseManager::SetConfig(c.loaded ? DragonHouseConfig::Import(kDocument) : nullptr);
    DragonHouseManager::SaveData().BeaconUnlocked = c.unlocked;
    // Power and saved unlock are set to agree. With 80 and no saved unlock the beacon would be
    // ready to celebrate, which is not the locked case meant here; 10 keeps it below the
    // threshold.
    dragonPower = c.unlocked ? 80 : 10;
    DragonHouseBeacon* beacon = MakeBeacon();
    ASSERT_NE(beacon, nullptr);
    beacon->OnTap();
    EXPECT_EQ(services->errorDialogs, c.errors);
    EXPECT_EQ(services->dataProblems, c.errors);
    if (std::string(c.dialog).empty()) {
      EXPECT_TRUE(PopupManager::Queue().empty());
    } else {
      ASSERT_EQ(PopupManager::Queue().size(), 1u);
      EXPECT_EQ(PopupManager::Queue().front()->PrefabName, c.dialog);
    }
    // The cast gives null for any other kind of dialog, so these checks apply only to the case
    // that opened the entry dialog. The empty queue is tested first because front() on it would be
    // undefined.
    if (const auto* entry = PopupManager::Queue().empty()
                                ? nullptr
                                : dynamic_cast<const DragonHouseEntryDefinition*>(PopupManager::Queue().front().get())) {
      EXPECT_EQ(entry->PlayStampIndex, 0);
      EXPECT_EQ(entry->RewardId, "") << "no reward while the house tutorial is not done";
    }
    if (const auto* unlock = PopupManager::Queue().empty()
                                 ? nullptr
                                 : dynamic_cast<const UnlockDPFeatureDefinition*>(PopupManager::Queue().front().get()))
      EXPECT_EQ(unlock->DP, 50);
    services->dataProblems = 0;
    engine.Destroy(&beacon->gameObject());
    engine.Advance(0.1);
  }
  // Counted over all three cases: while the house tutorial is not done, a tap must not even ask
  // for a mayhem reward.
  EXPECT_EQ(log.Count("Tried to get Mayhem rewardID"), 0);
}

// The entry dialog's state, stamp rows and animations by the stamp it was opened with and the
// mayhem's state.
TEST_F(DragonHouseBeaconFixture, TheEntryDialogShowsTheMayhemTheStampsAndTheirAnimations) {
  struct Case {
    const char* name;
    // 0 opens the dialog in its ordinary state. 1 to 3 announce a stamp just collected and select
    // the animation at that number less one, so 2 plays only the middle one.
    std::int32_t stampIndex;
    bool mayhem;
    bool houseDue;
    std::int32_t savedStamps;
    bool crateToday;
    const char* state;
    std::int32_t stampsShown;
    bool compact;
    std::vector<int> stampAnimations;  // plays of the three stamp animations
    int crateAnimation;
  };
  // The compact row shows when there are stamps to show and none was just collected. A crate
  // collected today counts as a full row: with 0 saved stamps the dialog still shows 3. The crate
  // animation plays only in the crate state.
  const std::vector<Case> cases{
      {"quiet house", 0, false, false, 0, false, "Default", 0, false, {0, 0, 0}, 0},
      {"one stamp earlier", 0, false, false, 1, false, "MayhemInactive", 1, true, {0, 0, 0}, 0},
      {"crate today", 0, false, false, 0, true, "Default", 3, true, {0, 0, 0}, 0},
      {"house to clean", 0, false, true, 0, false, "TimeToClean", 0, false, {0, 0, 0}, 0},
      {"mayhem running", 0, true, false, 1, false, "MayhemActive", 1, true, {0, 0, 0}, 0},
      {"second stamp", 2, false, false, 2, false, "StampCollected", 2, false, {0, 1, 0}, 0},
      {"third stamp and crate", 3, false, false, 0, true, "CrateCollected", 3, false, {0, 0, 1}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ownHouse.emplace(services);
    DragonHouseManager::SetConfig(DragonHouseConfig::Import(kDocument));
    // 4000 seconds is beyond the 3600 between batches, so the house is due for cleaning; 100 is
    // not.
    HouseOpen(c.houseDue ? 4000 : 100);
    DragonHouseManager::SaveData().MayhemStampCount = c.savedStamps;
    // The crate is remembered by its UTC day rather than by a flag, so the day has to be computed
    // from the same instant as the clock. 0 stands for no crate.
    DragonHouseManager::SaveData().MayhemCrateCollectedDay = c.crateToday ? DragonHouseManager::UtcDate(kStart) : 0;
    if (c.mayhem) {
      ASSERT_TRUE(DragonHouseManager::TryStartMayhem());
      // Leaves two of the configured three bunnies in the camp under separate holders. The dialog
      // derives the caught ones from that, 3 - 2 = 1, hence the "1/3" expected below.
      for (std::uint64_t holder : {1u, 2u}) DragonHouseManager::GetCampBunniesSave().AddBunnyData(holder, "DustBunny_Small", 2, false, "Level_Home");
    }
    // Each case passes a reward, including those opened with stamp index 0, so the table also
    // shows that a reward alone does not bring up the crate state.
    Modal_DragonHouseEntry* dialog = OpenEntry(c.stampIndex, "Chest_Red_1");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->_stateSwitch.Get()->State(), c.state);
    EXPECT_EQ(dialog->StampsShown(), c.stampsShown);
    EXPECT_EQ(dialog->_stateStampsFull.Get()->State(), Modal_DragonHouseEntry::StampStateName(c.stampsShown));
    EXPECT_EQ(dialog->_stateStampsCompact.Get()->gameObject().activeSelf(), c.compact);
    EXPECT_EQ(dialog->_stateStampsFull.Get()->gameObject().activeSelf(), c.stampIndex >= 1)
        << "the full row stands in the stamp and crate states";
    // All three are checked, not just the expected one, so that an animation played for the wrong
    // stamp is caught too.
    for (std::size_t i = 0; i < 3; ++i)
      EXPECT_EQ(dialog->_stampAnimation[i].Get()->playCount(), c.stampAnimations[i]) << "stamp animation " << i;
    EXPECT_EQ(dialog->_crateAnimation.Get()->playCount(), c.crateAnimation);
    if (c.mayhem) {
      EXPECT_EQ(dialog->_textBunniesRemaining.Get()->text(), "1/3") << "caught of the batch";
      EXPECT_NE(dialog->_textTimeRemaining.Get()->text(), "--");
    } else {
      EXPECT_EQ(dialog->_textTimeRemaining.Get()->text(), "--");
    }
    engine.Destroy(&dialog->gameObject());
    engine.Advance(0.1);
  }
  EXPECT_EQ(log.Count("Missing stamp animations!"), 0);
  EXPECT_EQ(log.Count("Tried to play invalid stamp collection animation"), 0);
}

TEST_F(DragonHouseBeaconFixture, TheCountdownShowsDashesInItsLastSecond) {
  HouseOpen();
  ASSERT_TRUE(DragonHouseManager::TryStartMayhem());
  Modal_DragonHouseEntry* dialog = OpenEntry(0);
  ASSERT_NE(dialog, nullptr);
  // 1798 of the mayhem's 1800 seconds, so a time is still shown. The further 1.5 brings the clock
  // steps to 1799.5, less than a whole second before the end.
  AdvanceClock(1798);
  Seconds(1.1);
  EXPECT_NE(dialog->_textTimeRemaining.Get()->text(), "--") << "two seconds left";
  AdvanceClock(1.5);
  Seconds(1.1);
  EXPECT_EQ(dialog->_textTimeRemaining.Get()->text(), "--");
}

TEST_F(DragonHouseBeaconFixture, EnteringLoadsTheHouseAndClosingOtherwiseCancels) {
  HouseOpen();
  testing_support::OwnSlot<QVAnalyticsHelperState> analyticsState;  // the mayhem's first-time steps start undefined
  // The start has to be registered first: a result for a step that never started is not sent, and
  // the fail expected below would be missing.
  QVAnalyticsHelper::TryRegisterMayhemFtueEvent(MayhemFtueStep::camp_dialogue, MayhemFtueType::start);
  ASSERT_TRUE(DragonHouseManager::TryStartMayhem());
  Modal_DragonHouseEntry* entered = OpenEntry(0);
  ASSERT_NE(entered, nullptr);
  entered->OnEnterClick();
  EXPECT_EQ(services->loaded, std::vector<std::string>{kHouse});
  // The whole list is compared, so entering must not also send the confirm_cancel that closing
  // sends.
  EXPECT_EQ(HouseFunnel(), (std::vector<std::string>{"confirm_ok", "success"}));
  std::vector<std::string> ftue;
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
    if (event.name == "bunny_mayhem_ftue") ftue.push_back(event.data.at("step") + " " + event.data.at("type"));
  EXPECT_EQ(ftue, (std::vector<std::string>{"camp_dialogue start", "camp_dialogue fail"}));

  AnalyticsRecorder::Clear();
  Modal_DragonHouseEntry* closed = OpenEntry(0);
  ASSERT_NE(closed, nullptr);
  // Closing without entering sends the cancel step, and the load count below stays at the one from
  // the first dialog.
  closed->Hide();
  EXPECT_EQ(HouseFunnel(), std::vector<std::string>{"confirm_cancel"});
  EXPECT_EQ(services->loaded.size(), 1u);

  // Without a configuration the dialog stays and the error dialog shows.
  AnalyticsRecorder::Clear();
  Modal_DragonHouseEntry* broken = OpenEntry(0);
  // Removed only after the dialog is open, so the failure occurs at the click and not while the
  // dialog is being built.
  DragonHouseManager::SetConfig(nullptr);
  broken->OnEnterClick();
  EXPECT_EQ(services->errorDialogs, 1);
  EXPECT_EQ(services->dataProblems, 1);
  EXPECT_TRUE(broken->gameObject().activeSelf());
  EXPECT_EQ(services->loaded.size(), 1u);
}

TEST(MayhemAnalytics, TheFtueStepsGoStartThenOneResultAndEachStepKeepsItsOwn) {
  testing_support::OwnSlot<QVAnalyticsHelperState> analyticsState;
  AnalyticsRecorder::Clear();
  using T = MayhemFtueType;
  // Of these six only the second and fourth are sent. The first success has no start before it,
  // the repeated start is dropped, and once fail has been recorded neither a success nor a new
  // start gets through.
  for (const T type : {T::success, T::start, T::start, T::fail, T::success, T::start})
    QVAnalyticsHelper::TryRegisterMayhemFtueEvent(MayhemFtueStep::dh_dialogue, type);
  // The other step is finished by now, yet this start is sent, which shows that progress is kept
  // per step.
  QVAnalyticsHelper::TryRegisterMayhemFtueEvent(MayhemFtueStep::camp_dialogue, T::start);
  std::vector<std::string> sent;
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
    if (event.name == "bunny_mayhem_ftue") sent.push_back(event.data.at("step") + " " + event.data.at("type"));
  EXPECT_EQ(sent, (std::vector<std::string>{"dh_dialogue start", "dh_dialogue fail", "camp_dialogue start"}));
}

TEST(MayhemAnalytics, AReleasedBunnySendsOnlyItsBunnyEventAndACollectedOneBoth) {
  AnalyticsRecorder::Clear();
  MayhemFunnelValues values{120, 1680, 2, 1, 3, 1};
  QVAnalyticsHelper::SendMayhemFunnelEvent(MayhemFunnelStep::start, "", values);
  QVAnalyticsHelper::SendMayhemFunnelEvent(MayhemFunnelStep::release_bunny, "Stone_2", values);
  QVAnalyticsHelper::SendMayhemFunnelEvent(MayhemFunnelStep::collect_bunny, "DustBunny_Small", values);
  const std::vector<AnalyticsEvent> events = AnalyticsRecorder::Events();
  // Three calls give four events: one for the start, one for the release and two for the
  // collection, whose bunny event comes before its funnel event.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].name, "bunny_mayhem_funnel");
  // The same values go into each call, so the step decides what is reported: the start gives 3
  // left and 0 collected, while the collection further down gives 2 left.
  EXPECT_EQ(events[0].data.at("bunnies_left"), "3") << "the configured batch at the start";
  EXPECT_EQ(events[0].data.at("bunnies_collected"), "0");
  EXPECT_EQ(events[1].name, "bunny_mayhem_bunny");
  EXPECT_EQ(events[1].data.at("amount"), "-1");
  EXPECT_EQ(events[2].name, "bunny_mayhem_bunny");
  EXPECT_EQ(events[2].data.at("step"), "collect");
  EXPECT_EQ(events[3].name, "bunny_mayhem_funnel");
  EXPECT_EQ(events[3].data.at("step"), "collect_bunny");
  // The bunny's name was passed to the call, but the funnel event must leave it out.
  EXPECT_FALSE(events[3].data.contains("item_id"));
  EXPECT_EQ(events[3].data.at("bunnies_left"), "2");
}

}  // namespace
}  // namespace ashvale
