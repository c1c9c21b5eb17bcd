// The missions beacon built from its template in a bare scene over the test's missions manager,
// frame-stepped: a locked tap, the countdown bar, badge and running effect across the mission
// states, and the first-time step that waits for the tap.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "support/OwnSlot.h"
#include "DragonMissionsTestSupport.h"
#include "board/Component_ProgressMeter.h"
#include "board/DrawnObject.h"
#include "core/Timer.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/FeatureBeacon.h"
#include "features/dragon_missions/Component_UGUI_DragonMissionHudButton.h"
#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UILabel.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/shell/FullscreenController.h"

namespace ashvale::dragon_missions_test {
namespace {

// Stands a beacon or HUD button from its template in an engine stepped by hand, and checks what it
// shows, which funnel events it sends and whether it asks for the map. The constructor fills the
// service slots with lambdas over the fixture's fields, so a change to the manager, camp power or
// camp flag is seen at the next call. Each test makes its manager first, then the object, then
// steps frames. Taps are made by calling the handlers directly, and their results are read from
// the recorder, the tip list and the map counter.
class DragonMissionsBeaconTest : public DragonMissionsFixture {
 protected:
  DragonMissionsBeaconTest() {
    BeaconMissionServices missionServices;
    missionServices.load = [] { return BeaconMissionLoad(); };
    missionServices.save = [](std::shared_ptr<SaveData_BeaconMissionProgress>) {};
    missionServices.beaconsData = [] { return std::vector<FeatureBeaconExperiment>(); };
    missionServices.missions = [] { return std::optional<std::vector<BeaconMission>>(); };
    // Made before the beacon services below, whose missions lambda dereferences this pointer when
    // it is called.
    missions = std::make_unique<BeaconMissionManager>(std::move(missionServices));
    FeatureBeaconServices beaconServices;
    beaconServices.campDragonPower = [this] { return campPower; };
    beaconServices.missions = [this]() -> BeaconMissionManager& { return *missions; };
    beaconServices.simulationPausedOrCinematic = [] { return false; };
    beaconServices.cameraFollowsTarget = [] { return false; };
    beaconServices.inLevelUIExists = [] { return true; };
    beaconServices.localise = [](std::string_view term) { return std::string(term); };
    beaconServices.showVictory = [](const std::string&) {};
    *ownBeaconServices = std::move(beaconServices);
    DragonMissionsEntryServices entry;
    // Looks the manager up at the call, so it gives null until a test makes one and follows the
    // member when the table test replaces it.
    entry.manager = [this] { return manager.get(); };
    entry.openMap = [this] { ++mapRequests; };
    entry.showTip = [this](GameTipTypeID id) { tips.push_back(id); };
    entry.localise = [](std::string_view term) { return std::string(term); };
    entry.inCamp = [this] { return inCamp; };
    // The energy limit of 5 is the second number of the HUD label, as in "3/5"; other currencies
    // get 0.
    entry.softMax = [](CurrencyID currency) -> std::int64_t {
      return currency == CurrencyID::DragonMission_Energy ? 5 : 0;
    };
    *ownEntryServices = std::move(entry);
    // The templates must be known to this engine before MakeBeacon asks for one by name.
    RegisterDragonMissionsBeaconTemplates(engine);
    // The recorder is shared by the whole process, so events of an earlier test are dropped here.
    AnalyticsRecorder::Clear();
    record.Prefab = DragonMissionsBeacon::k_templateName;
    record.InitialPosition = record.UnlockedPosition = {3.0f, 9.0f, 0.0f};
  }
  ~DragonMissionsBeaconTest() override {
    // The destructor's body runs before the members are destroyed, so the references are cleared
    // while the engine and the beacons in it still exist.
    FeatureBeaconReference::Clear();
  }

  // Gives the beacon its definition and record before the first frame, because that frame runs
  // Start and Start needs them in place. Tests that change the record, the manager or the running
  // missions therefore do so before this call. A null result is left to the caller, since ASSERT
  // macros work only in functions that return void.
  DragonMissionsBeacon* MakeBeacon() {
    platform::GameObject* go = engine.InstantiateTemplate(DragonMissionsBeacon::k_templateName, nullptr);
    auto* beacon = go ? go->GetComponent<DragonMissionsBeacon>() : nullptr;
    if (!beacon) return nullptr;
    auto definition = std::make_shared<MatchObjectDefinition>();
    definition->PrefabName = DragonMissionsBeacon::k_templateName;
    go->GetComponent<DrawnObject>()->SetDefinition(definition);
    beacon->SetData(record);
    engine.Advance(0.1);  // Start
    return beacon;
  }
  // A running instance of Mission_01 (an hour long) with that many seconds left.
  void Running(std::int64_t secondsLeft) {
    // The start is set back so that the hour ends the wanted number of seconds from now: with 90
    // left it lies 3510 seconds ago, with 0 a full hour ago, which makes the mission ready. The
    // instance goes straight into the active list, without the manager's own start. Its id is
    // built from the seconds left, so two instances in one case need different values.
    SaveData_DragonMissionInstance instance;
    instance.MissionId = "Mission_01";
    instance.MasteryLevelConfig = "L_Two";
    instance.InstanceId = "bx42_" + std::to_string(secondsLeft);
    instance.StartTimeSeconds = now - 3600 + secondsLeft;
    manager->GetActiveMissions().push_back(instance);
  }
  // Keeps the order of sending, so a comparison checks the sequence as well as the types. Events
  // of other names are passed over.
  static std::vector<std::string> Funnel() {
    std::vector<std::string> types;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
      if (event.name == "dm_beacon_funnel") types.push_back(event.data.at("type"));
    return types;
  }
  // An empty handle counts as not shown, so false stands for a missing object as well as an
  // inactive one.
  static bool Shown(const platform::Handle<platform::GameObject>& object) {
    return object.Get() && object.Get()->activeSelf();
  }

  // Members are destroyed in reverse order, so the engine, declared first, outlives the managers
  // and the service slots.
  platform::Engine engine;
  std::unique_ptr<BeaconMissionManager> missions;
  std::unique_ptr<DragonMissionsManager> manager;
  // MakeBeacon hands this to the beacon; the copy in the experiment's BeaconConfig is a separate
  // one for the manager.
  FeatureBeaconExperiment record;
  // Counts up over a whole test, so a test with several taps compares the difference.
  int mapRequests = 0;
  std::vector<GameTipTypeID> tips;
  bool inCamp = true;
  testing_support::OwnSlot<FeatureBeaconServices> ownBeaconServices;  // what the beacons ask, the test's
  testing_support::OwnSlot<DragonMissionsEntryServices> ownEntryServices;  // what the missions ask, the test's
};

TEST_F(DragonMissionsBeaconTest, ALockedTapSendsOnlyPreEnterAndOpensNothing) {
  experiment = DragonMissionsExperimentData();
  experiment->Active = true;
  record.DpThreshold = 50;  // the camp has none of it
  // The manager and the beacon get the same threshold of 50, so both sides see the feature as
  // locked.
  experiment->BeaconConfig = record;
  manager = std::make_unique<DragonMissionsManager>(services);
  manager->Init();
  DragonMissionsBeacon* beacon = MakeBeacon();
  ASSERT_NE(beacon, nullptr);
  EXPECT_FALSE(beacon->IsFeatureUnlocked());
  EXPECT_EQ(beacon->TimerMeter(), nullptr) << "a locked beacon has no timer bar";
  // Drops what was sent while the beacon was being built, so the funnel below holds the tap's
  // events alone.
  AnalyticsRecorder::Clear();
  beacon->OnTap();
  EXPECT_EQ(Funnel(), std::vector<std::string>{"pre_enter"});
  EXPECT_EQ(mapRequests, 0);
  EXPECT_EQ(manager->GetActiveFTUEStep(), FTUE::Locked) << "the first-time flow is untouched";
}

// The bar, badge and running effect as the camp shows them for each state of the missions.
TEST_F(DragonMissionsBeaconTest, TheTimerBadgeAndEffectFollowTheNearestMission) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> missionsLeft;  // seconds left of each running mission (0: ready)
    bool barShown;
    // With no mission this is -1: the label is compared with the display text for -1, and the
    // one-second step further down is skipped.
    std::int64_t label;  // the seconds the label shows
    bool badge;
    bool effect;
  };
  // With 90 and 2000 seconds left the label takes the nearer end, 90. With 0 and 400 the ready
  // mission lights the badge, while the label counts down the one still running, so it shows 400
  // and not 0.
  for (const Case& c :
       {Case{"no mission", {}, false, -1, false, false}, Case{"90 s to go", {90, 2000}, true, 90, false, true},
        Case{"one ready, one running", {0, 400}, true, 400, true, true}}) {
    SCOPED_TRACE(c.name);
    // A fresh manager for each case, so no instance of the case before is left in the active list.
    manager = Unlocked();
    manager->SaveData()->FTUEState.FTUEState = FTUE::FTUEComplete;
    manager->SaveData()->UnlockedWorlds = {"World_01"};  // no world waits to be opened
    for (std::int64_t left : c.missionsLeft) Running(left);
    DragonMissionsBeacon* beacon = MakeBeacon();
    ASSERT_NE(beacon, nullptr);
    ASSERT_NE(beacon->TimerMeter(), nullptr) << "an unlocked beacon gets its bar when it first stands";
    ASSERT_NE(beacon->TimerLabel(), nullptr);
    EXPECT_EQ(Shown(beacon->TimerMeterObject()), c.barShown);
    EXPECT_EQ(beacon->TimerLabel()->text(), Timer::GetDisplayString(static_cast<double>(c.label), LeadingZeros::No));
    EXPECT_EQ(Shown(beacon->BadgeContainer), c.badge);
    EXPECT_EQ(Shown(beacon->ActiveVFXContainer), c.effect);
    EXPECT_FALSE(Shown(beacon->TapArrow)) << "the first-time flow is over";
    if (c.label > 0) {
      // One second later the label has moved on by a second.
      now += 1;
      // The missions' clock and the engine's frame time are separate: the clock moves the
      // remaining time from 90 to 89, and the frame makes the beacon redraw its label.
      engine.Advance(1.0);
      EXPECT_EQ(beacon->TimerLabel()->text(),
                Timer::GetDisplayString(static_cast<double>(c.label - 1), LeadingZeros::No));
    }
    // The old beacon is removed and a frame stepped before the next case replaces the manager it
    // asks.
    engine.Destroy(&beacon->gameObject());
    engine.Advance(0.1);
  }
  EXPECT_EQ(mapRequests, 0);
}

TEST_F(DragonMissionsBeaconTest, TheTapStepShowsTheArrowAndTipAndTheTapOpensTheMapAndEndsTheStep) {
  manager = Unlocked();
  // Completing the locked step moves the flow on to the tap step, which must be active before the
  // beacon first renders.
  manager->MarkFTUEStateComplete(FTUE::Locked);
  ASSERT_TRUE(manager->IsFTUEStepActive(FTUE::TapBeacon));
  // Cleared before the beacon is built, unlike in the locked test, because its own "visible" event
  // is part of what is checked.
  AnalyticsRecorder::Clear();
  DragonMissionsBeacon* beacon = MakeBeacon();
  ASSERT_NE(beacon, nullptr);
  EXPECT_TRUE(Shown(beacon->TapArrow));
  EXPECT_EQ(tips, std::vector<GameTipTypeID>{GameTipTypeID::Tip_DragonMissions_Unlocked});
  EXPECT_EQ(Funnel(), std::vector<std::string>{"visible"});
  beacon->OnTap();
  EXPECT_EQ(mapRequests, 1);
  EXPECT_FALSE(manager->IsFTUEStepActive(FTUE::TapBeacon));
  EXPECT_EQ(Funnel(), (std::vector<std::string>{"visible", "click"}));
  // Hidden and shown again, the beacon renders again (no arrow now, no new tip) without a new bar.
  Component_ProgressMeter* bar = beacon->TimerMeter();
  beacon->gameObject().SetActive(false);
  beacon->gameObject().SetActive(true);
  EXPECT_FALSE(Shown(beacon->TapArrow));
  EXPECT_EQ(tips.size(), 1u);
  // Each showing sends its own "visible", so the second one follows the click.
  EXPECT_EQ(Funnel(), (std::vector<std::string>{"visible", "click", "visible"}));
  EXPECT_EQ(beacon->TimerMeter(), bar);
}

// The HUD button over the same manager: when it shows, its energy label and its tap.
TEST_F(DragonMissionsBeaconTest, TheHudButtonShowsOnlyInTheCampAfterTheFirstTimeFlowAndOutsideFullScreen) {
  Component_UGUI_DragonMissionHudButton::RegisterTemplate(engine);
  manager = Unlocked();
  // Set before the button's first frame, so the first text of the label already has the 3.
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::DragonMission_Energy, 3);
  platform::GameObject* go = engine.InstantiateTemplate(Component_UGUI_DragonMissionHudButton::k_templateName, nullptr);
  auto* button = go ? go->GetComponent<Component_UGUI_DragonMissionHudButton>() : nullptr;
  ASSERT_NE(button, nullptr);
  engine.Advance(0.1);
  EXPECT_EQ(Component_UGUI_DragonMissionHudButton::Instance(), button);
  ASSERT_NE(button->EnergyLabel.Get(), nullptr);
  EXPECT_EQ(button->EnergyLabel.Get()->text(), "3/5");
  // Reads the state of the content object, which the button switches, and not that of the button's
  // own object.
  const auto shown = [button] { return button->Content.Get()->activeSelf(); };

  struct Case {
    const char* name;
    FTUE step;
    bool camp;
    bool shown;
  };
  // The first two cases each break one condition and keep the other; the third meets both.
  for (const Case& c : {Case{"first-time flow", FTUE::TapBeacon, true, false},
                        Case{"outside the camp", FTUE::FTUEComplete, false, false},
                        Case{"in the camp, flow over", FTUE::FTUEComplete, true, true}}) {
    SCOPED_TRACE(c.name);
    // Written straight into the save, which sets the step without the manager's transition and its
    // events.
    manager->SaveData()->FTUEState.FTUEState = c.step;
    inCamp = c.camp;
    // Redraws at once, so the check needs no frame in between.
    Component_UGUI_DragonMissionHudButton::RenderHUD();
    EXPECT_EQ(shown(), c.shown);
    AnalyticsRecorder::Clear();
    const int before = mapRequests;
    // The handler is called even while the button is hidden, and must then neither open the map
    // nor send an event.
    button->BT_OnDragonMissionsButtonClicked();
    EXPECT_EQ(mapRequests - before, c.shown ? 1 : 0);
    EXPECT_EQ(Funnel(), c.shown ? std::vector<std::string>{"hud_click"} : std::vector<std::string>{});
  }

  // A full-screen view hides it; its end shows it again.
  platform::GameObject* cover = engine.CreateGameObject("Cover", nullptr);
  // The last case left the flow complete and the camp entered, so the cover alone can hide the
  // button here.
  cover->AddComponent<RequireFullScreen>();
  engine.Advance(0.1);
  ASSERT_TRUE(FullscreenController::IsFullscreenEnabled());
  EXPECT_FALSE(shown());
  engine.Destroy(cover);
  engine.Advance(0.1);
  EXPECT_FALSE(FullscreenController::IsFullscreenEnabled());
  EXPECT_TRUE(shown());

  // The energy is refreshed at most once a second.
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::DragonMission_Energy, 4);
  engine.Advance(0.3);
  // The two steps add up to 1.3 seconds, longer than the refresh interval, so the new amount must
  // have reached the label.
  engine.Advance(1.0);
  EXPECT_EQ(button->EnergyLabel.Get()->text(), "4/5");
  engine.Destroy(go);
  engine.Advance(0.1);
  // The static instance is emptied with the button, so later callers do not get a destroyed
  // object.
  EXPECT_EQ(Component_UGUI_DragonMissionHudButton::Instance(), nullptr);
}

}  // namespace
}  // namespace ashvale::dragon_missions_test
