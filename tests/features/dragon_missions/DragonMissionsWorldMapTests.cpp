// The dragon missions' world map scene and its HUD, built into a test engine over the test's manager
// and frame-stepped: which worlds get islands from which templates, the islands' looks and their
// seeded offsets, what a tap opens, the first-time prep on arrival, the reveal of a newly unlocked
// island, and the HUD's cards, Find a mission, claim and back.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DragonMissionsTestSupport.h"
#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "features/dragon_missions/ui/DragonMissionsMapServices.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"
#include "features/dragon_missions/ui/DragonMissionsWorldMapHUD.h"
#include "features/dragon_missions/ui/DragonMissionsWorldMapManager.h"
#include "features/dragon_missions/ui/DragonMissionsWorldMapScene.h"
#include "features/dragon_missions/ui/DragonMissionsWorldMap_Island.h"
#include "features/dragon_missions/ui/ModalDragonMissions_ActiveMissionCard.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIDump.h"
#include "ui/widgets/StateSwitch.h"
#include "support/OwnSlot.h"

namespace ashvale::dragon_missions_test {
namespace {

using Map = DragonMissionsWorldMapManager;
using Island = DragonMissionsWorldMap_Island;
using Hud = DragonMissionsWorldMapHUD;

// What the map and its HUD asked of the game.
struct MapRecord {
  // An input and not a record: the anyTutorialShowing hook reads it on each call, so a test can
  // switch a tip on and off between taps.
  bool tutorialShowing = false;
  std::vector<std::string> opened;  // "prep:<mission>", "hub:<world>", "home", "info", "gems"
  // The closers are kept and not run, so a test decides when a hub closes.
  std::vector<std::function<void()>> hubClosers;
  // Holds single sounds; sound bundles go to a hook that drops them.
  std::vector<SoundClipId> sounds;
  std::vector<std::string> uiEvents;
  // Filled through the entry services' showTip, not through the screen hooks.
  std::vector<GameTipTypeID> tips;
  std::vector<std::string> preloaded;
  std::vector<std::string> funnel;  // "beacon:<type>", "world:<step>:<world>:<required>:<progress>"
  std::vector<std::string> levels;  // "start", "end:<active>"
  // The values in the order they were passed, so that a hide followed by a show reads false, true.
  std::vector<bool> densOverlay;
};

// Builds the world map scene and its HUD over a manager made from in-memory sheets, with hooks
// that write what the screens ask for into one record. A test shapes the save data first, opens
// the map with OpenMap, acts on islands or the HUD, and compares the record, the save data and the
// widgets. CloseMap ends the visit, so that a loop can open a new map for its next case. Events
// raised on the bus need its Update before their effect can be seen.
class DragonMissionsWorldMapTest : public DragonMissionsFixture {
 protected:
  // The sheets come first because Unlocked() makes the manager from them, and the templates come
  // last because they are registered with the finished services.
  DragonMissionsWorldMapTest() {
    // Two levels a mission (0 and 5 points), so none is mastered before it scores 5. Four worlds: the first with a
    // template name that has no template (the default island), the second without one (no island), the third with the
    // content's own island, the fourth locked.
    sheets[DragonMissionsData::k_MissionsDataFileName] = SheetOf(
        DragonMissionsData::k_MissionsDataFileName, kMissionHeaders,
        {MissionRow("Mission_01", "5", "L_Two,L_Two_b", "10,20,30"),
         MissionRow("Mission_02", "5", "L_Two,L_Two_b", "10,20"), MissionRow("Mission_03", "1", "L_Two,L_Two_b", "10"),
         MissionRow("Mission_04", "1", "L_Two,L_Two_b", "10"), MissionRow("Mission_05", "1", "L_Two,L_Two_b", "10")});
    sheets[DragonMissionsData::k_WorldsDataFileName] =
        SheetOf(DragonMissionsData::k_WorldsDataFileName, kWorldHeaders,
                {{"World_01", "Mission_01, Mission_02", "0", "DM_NoSuchIsland", "DM/World_01", "Env_01"},
                 {"World_02", "Mission_03", "0", "", "DM/World_02", "Env_01"},
                 {"World_03", "Mission_04", "0", "DragonMissions_World_01", "DM/World_03", "Env_01"},
                 {"World_04", "Mission_05", "3", "DM_NoSuchIsland", "DM/World_04", "Env_01"}});
    manager = Unlocked();
    // The first-time flow starts out as finished, so tips, arrows and automatic prep stay away
    // unless a test sets another step.
    manager->SaveData()->FTUEState.FTUEState = FTUE::FTUEComplete;
    // The worlds' unlocks already shown, so no reveal waits.
    manager->SaveData()->WorldsSeenUnlock = {"World_01", "World_02", "World_03", "World_04"};

    DragonMissionsEntryServices entry;
    // Read through the member on each call: several tests replace the manager, and the screens
    // must then see the new one.
    entry.manager = [this] { return manager.get(); };
    // Giving the term back as its own text lets the tests compare labels with term names and needs
    // no loaded languages.
    entry.localise = [](std::string_view term) { return std::string(term); };
    entry.showTip = [this](GameTipTypeID tip) { ui.tips.push_back(tip); };
    *ownEntryServices = std::move(entry);
    DragonMissionsUIServices hooks;
    hooks.anyTutorialShowing = [this] { return ui.tutorialShowing; };
    // The prep's closing callback is dropped; the tests look only at which mission was opened.
    hooks.openPrep = [this](const std::string& missionId, std::function<void()>) {
      ui.opened.push_back("prep:" + missionId);
    };
    // The closing callback is stored beside the record of the opening, so hubClosers lines up with
    // the hub entries in opened.
    hooks.openHub = [this](const std::string& worldId, std::function<void()> onClosed) {
      ui.opened.push_back("hub:" + worldId);
      ui.hubClosers.push_back(std::move(onClosed));
    };
    hooks.playSound = [this](SoundClipId id) { ui.sounds.push_back(id); };
    hooks.playSoundBundle = [](SoundBundleId) {};
    hooks.sendUIEvent = [this](const std::string& button) { ui.uiEvents.push_back(button); };
    DragonMissionsMapServices map;
    // Asks the real engine, so DM_NoSuchIsland is truly absent and makes the map fall back to its
    // default island.
    map.templateExists = [this](const std::string& name) { return engine.HasTemplate(name); };
    map.instantiate = [this](const std::string& name, platform::Transform* parent) {
      return engine.HasTemplate(name) ? engine.InstantiateTemplate(name, parent) : nullptr;
    };
    // Exactly one name counts as undiscovered, whatever the save data says.
    map.isUndiscoveredDragon = [](const std::string& name) { return name == "Fire_Dragon"; };
    map.preloadTemplates = [this](const std::vector<std::string>& names) {
      ui.preloaded.insert(ui.preloaded.end(), names.begin(), names.end());
    };
    map.sendBeaconFunnel = [this](const std::string& type) { ui.funnel.push_back("beacon:" + type); };
    // The numbers go into one string in the order required, progress, so a click on a world that
    // needs 3 badges with none owned reads world:click:World_04:3:0.
    map.sendWorldFunnel = [this](const std::string& step, const std::string& worldId, int required, int progress) {
      ui.funnel.push_back("world:" + step + ":" + worldId + ":" + std::to_string(required) + ":" +
                          std::to_string(progress));
    };
    map.sendStartLevel = [this] { ui.levels.push_back("start"); };
    // Only the number of active missions is recorded; the other two arguments are ignored.
    map.sendEndLevel = [this](float, int active, int) { ui.levels.push_back("end:" + std::to_string(active)); };
    map.loadHome = [this] { ui.opened.push_back("home"); };
    map.showInfo = [this] { ui.opened.push_back("info"); };
    map.openGemShop = [this] { ui.opened.push_back("gems"); };
    map.setDensOverlayShown = [this](bool shown) { ui.densOverlay.push_back(shown); };
    // The map's hooks are complete before they are moved in, and hooks itself is moved into Make
    // next, so neither is touched afterwards.
    hooks.map = std::move(map);
    screenServices = DragonMissionsUIServices::Make(std::move(hooks));
    DragonMissionsWorldMapScene::RegisterTemplates(engine, screenServices);
  }

  // The scene built into the engine and its first frames played.
  Map* OpenMap() {
    DragonMissionsWorldMapScene::Build(engine, screenServices);
    // Two frames let the new objects start and lay themselves out before a test looks at them.
    engine.Advance(0.1);
    engine.Advance(0.1);
    return Map::TryGetInstance();
  }
  // Destroys the scene's objects by name, skipping those not found, then plays a frame so that the
  // destruction happens. The end of the visit is reported on this path, and without it the next
  // OpenMap would build a second scene beside the first.
  void CloseMap() {
    for (const char* name : {"DragonMissionsWorldMap", DragonMissionsWorldMapScene::kCanvasName,
                             DragonMissionsWorldMapScene::kHudName, "Main Camera"})
      if (platform::GameObject* object = engine.Find(name)) engine.Destroy(object);
    engine.Advance(0.1);
  }
  // Null when the world has no island, as with World_02. Most callers use the result directly and
  // so must name a world that has one.
  Island* IslandOf(Map& map, const std::string& worldId) {
    for (Island* island : map.Islands())
      if (island->WorldId() == worldId) return island;
    return nullptr;
  }
  Hud* HudOf() { return engine.FindObjectOfType<Hud>(); }
  // Adds a running mission straight to the save data. The reference points into the vector, so it
  // is good only until the next mission is added.
  SaveData_DragonMissionInstance& Run(const std::string& missionId, std::int64_t secondsLeft) {
    SaveData_DragonMissionInstance running;
    running.MissionId = missionId;
    running.MasteryLevelConfig = "L_Two";  // an hour
    running.InstanceId = "bx_" + missionId;
    // The level lasts 3600 seconds, so with 600 left the start lies 3000 seconds back, and with 0
    // left the mission has just finished.
    running.StartTimeSeconds = now - 3600 + secondsLeft;
    manager->SaveData()->ActiveMissions.push_back(running);
    return manager->SaveData()->ActiveMissions.back();
  }
  // Lifts the score to the minimum of the mission's last level, 5 points in these sheets. The
  // assertion leaves only this helper and not the test that called it.
  void Master(const std::string& missionId) {
    const DragonMission* mission = manager->GetMissionById(missionId);
    ASSERT_NE(mission, nullptr);
    manager->GetOrCreateMissionProgression(missionId).MasteryScore = mission->InstanceConfigs.back()->MinMasteryScore;
  }
  // An empty handle counts as not shown, so a check that something is hidden also passes when the
  // object does not exist.
  static bool Shown(const platform::Handle<platform::GameObject>& object) {
    return object.Get() && object.Get()->activeSelf();
  }
  // A missing label gives a marker text, so it cannot be mistaken for a label that is present but
  // empty.
  static std::string TextOf(const platform::Handle<platform::TextLabel>& label) {
    return label.Get() ? label.Get()->text() : std::string("<none>");
  }
  std::string Dump() { return platform::UIDump::Text(engine); }
  // The queue's notice, delivered on the bus's next processing passes.
  void AllPopupsClosed() {
    events.RaiseEvent(SystemEventType::AllPopupsClosed);
    events.Update();
    events.Update();
  }

  // Before the engine: the map still reports the end of its visit here as the engine destroys it.
  MapRecord ui;
  // Declared before the services and the manager and so destroyed after them, while the record
  // above it is still there to be written to.
  platform::Engine engine;
  DragonMissionsUI screenServices;
  std::unique_ptr<DragonMissionsManager> manager;
  testing_support::OwnSlot<DragonMissionsEntryServices> ownEntryServices;  // what the missions ask, the test's
};

// Checks which worlds get an island and from which template, and then what the visit reports when
// it starts and ends.
TEST_F(DragonMissionsWorldMapTest, EachWorldWithAnIslandNameGetsItsTemplateOrTheDefaultAtItsPlaceInTheList) {
  Map* map = OpenMap();
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(Map::IsOpen);
  struct Expect {
    const char* world;
    int index;
    bool ownTemplate;
  };
  // World_02 has no island name and is skipped, but the places are not closed up: World_03 keeps
  // index 2. World_01 and World_04 name a template that does not exist and get the default
  // picture.
  const std::vector<Expect> expected = {{"World_01", 0, false}, {"World_03", 2, true}, {"World_04", 3, false}};
  // Stops the test when the number differs, since the loop below indexes the islands by the
  // expected list.
  ASSERT_EQ(map->Islands().size(), expected.size()) << "the world without an island name has none";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].world);
    const Island* island = map->Islands()[i];
    EXPECT_EQ(island->WorldId(), expected[i].world);
    EXPECT_EQ(island->Index(), expected[i].index) << "the world's place in the id list, gaps kept";
    ASSERT_FALSE(island->Images.empty());
    const platform::Image* picture = island->Images[0].Get();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->sprite(), expected[i].ownTemplate ? "DM_Island_World_01" : "DM_Island_Default");
  }
  const std::string dump = Dump();
  EXPECT_NE(dump.find("Island_World_01"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("Island_World_02"), std::string::npos) << dump;
  // The visit's start: the beacon's "success", the mastery statistics, the level start, the dens
  // overlay hidden; and the undiscovered dragon among the grand prizes preloaded once.
  EXPECT_EQ(ui.funnel, std::vector<std::string>{"beacon:success"});
  EXPECT_EQ(ui.levels, std::vector<std::string>{"start"});
  EXPECT_EQ(ui.densOverlay, std::vector<bool>{false});
  bool stats = false;
  // rfind with position 0 tests for a prefix, so the event is found whatever follows its name.
  for (const std::string& event : analytics) stats = stats || event.rfind("dm_mastery_stats", 0) == 0;
  EXPECT_TRUE(stats) << ::testing::PrintToString(analytics);

  // Closing reports the end of the level with 0 active missions and shows the overlay that opening
  // had hidden.
  CloseMap();
  EXPECT_FALSE(Map::IsOpen);
  EXPECT_EQ(ui.levels, (std::vector<std::string>{"start", "end:0"}));
  EXPECT_EQ(ui.densOverlay, (std::vector<bool>{false, true}));
}

TEST_F(DragonMissionsWorldMapTest, AnIslandShowsItsLockBadgesNeededMasteryNewBadgeAndRunningMissions) {
  // One badge is less than the 3 that World_04 needs, so it stays locked while the worlds at 0 are
  // open.
  manager->SaveData()->NumBadges = 1;
  // This list holds the worlds the player has already opened, not those whose badge count is
  // reached. World_01 is open to the player but absent from the list, and that makes it new.
  manager->SaveData()->UnlockedWorlds = {"World_03"};  // World_01 not opened yet: new
  // Mission_04 is the only mission of World_03, so mastering it masters the world.
  Master("Mission_04");
  // Both missions belong to World_01. The second has no time left but has not been claimed, so it
  // still counts and the label reads 2.
  Run("Mission_01", 600);
  Run("Mission_02", 0);
  Map* map = OpenMap();
  ASSERT_NE(map, nullptr);
  Island* first = IslandOf(*map, "World_01");
  Island* third = IslandOf(*map, "World_03");
  Island* locked = IslandOf(*map, "World_04");
  ASSERT_TRUE(first && third && locked);

  EXPECT_FALSE(Shown(first->LockedContainer));
  EXPECT_TRUE(Shown(locked->LockedContainer));
  EXPECT_TRUE(locked->LockedLabel.Get()->gameObject().activeSelf()) << "the next world to unlock";
  EXPECT_EQ(TextOf(locked->UnlockText), "Dialogs/DragonMissions_Map_UnlockText")
      << "the test's texts are the terms themselves, so the count has no token to replace";
  // A locked island's picture is tinted with the scrim colour, while an unlocked one keeps plain
  // white.
  EXPECT_EQ(locked->Images[0].Get()->color(), Island::kLockedScrimColor);
  EXPECT_EQ(first->Images[0].Get()->color(), platform::Color::White());
  EXPECT_EQ(TextOf(first->WorldNameLabel), "DM/World_01");
  EXPECT_TRUE(Shown(first->NewBadgeContainer));
  EXPECT_FALSE(Shown(third->NewBadgeContainer));
  EXPECT_TRUE(Shown(third->MasteredContainer));
  EXPECT_FALSE(Shown(first->MasteredContainer));
  EXPECT_TRUE(Shown(first->ActiveMissionContainer));
  EXPECT_EQ(TextOf(first->ActiveMissionsLabel), "2");
  EXPECT_FALSE(Shown(third->ActiveMissionContainer));
  EXPECT_EQ(first->StateSwitchRef.Get()->State(), "Active");
  EXPECT_EQ(third->StateSwitchRef.Get()->State(), "Inactive");
}

TEST_F(DragonMissionsWorldMapTest, TheUnlockTextCountsTheBadgesStillNeededEvenBelowZero) {
  // Replaces the fixture's localiser with one that gives the unlock term a real token, which is
  // what shows the number.
  ownEntryServices->localise = [](std::string_view term) {
    return term == Island::kUnlockTextTerm ? std::string("{# Scrolls} scrolls to go") : std::string(term);
  };
  struct Case {
    int badges;
    const char* text;
  };
  // The count is the 3 badges needed minus those owned: 3 - 0 = 3, 3 - 2 = 1 and 3 - 5 = -2. In
  // the last case the world is already unlocked and the text is still written.
  for (const Case& c : std::vector<Case>{{0, "3 scrolls to go"}, {2, "1 scrolls to go"}, {5, "-2 scrolls to go"}}) {
    SCOPED_TRACE(c.badges);
    // Set before the map opens, because the text is filled in while the islands are rendered.
    manager->SaveData()->NumBadges = c.badges;
    Map* map = OpenMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(TextOf(IslandOf(*map, "World_04")->UnlockText), c.text);
    CloseMap();
  }
}

// Opens the map twice and compares the islands' heights exactly, which holds only if both visits
// make the same draws in the same order.
TEST_F(DragonMissionsWorldMapTest, TheSeededOffsetsGiveTheStripTheSameShapeOnEveryVisit) {
  std::vector<std::vector<float>> visits;
  for (int visit = 0; visit < 2; ++visit) {
    Map* map = OpenMap();
    ASSERT_NE(map, nullptr);
    std::vector<float> offsets;
    for (const Island* island : map->Islands()) {
      // The offset is optional, so its presence is asserted before it is read.
      ASSERT_TRUE(island->YOffset());
      offsets.push_back(*island->YOffset());
      // An island may lie up to Amplitude above or below the map's YOffset; the small addition
      // allows for rounding.
      EXPECT_LE(std::fabs(*island->YOffset() - map->YOffset), map->Amplitude + 1e-3f);
    }
    visits.push_back(offsets);
    CloseMap();
  }
  ASSERT_EQ(visits[0].size(), 3u);
  EXPECT_EQ(visits[0], visits[1]);
  EXPECT_NE(visits[0][0], visits[0][1]) << "the islands bob at different heights";

  // An island keeps its offset when it renders again; a fresh generator repeats the draws.
  Map* map = OpenMap();
  Island* island = IslandOf(*map, "World_03");
  const float kept = *island->YOffset();
  // Rendering again happens after taps and events, and the island must not jump to a new height
  // when it does.
  island->Render();
  EXPECT_EQ(*island->YOffset(), kept);
}

TEST_F(DragonMissionsWorldMapTest, TheRevealTargetPlacesIslandIAtItsShareOfTheStrip) {
  struct Case {
    int index, count;
    float target;
  };
  // With islands 250 wide and gaps of 40, four of them make a strip of 4 * 250 + 3 * 40 = 1120.
  // Island 2 has two islands and one gap counted before it, 2 * 250 + 40 = 540, so its target is
  // 540 / 1120. Index 0 gives 0, even for a single island, and two islands make a strip of 540.
  for (const Case& c : std::vector<Case>{{0, 1, 0.0f},
                                         {0, 4, 0.0f},
                                         {1, 4, 250.0f / 1120.0f},
                                         {2, 4, 540.0f / 1120.0f},
                                         {3, 4, 830.0f / 1120.0f},
                                         {1, 2, 250.0f / 540.0f}}) {
    SCOPED_TRACE(std::to_string(c.index) + " of " + std::to_string(c.count));
    EXPECT_FLOAT_EQ(Map::RevealTarget(c.index, c.count, 250.0f, 40.0f), c.target);
  }
}

// Two worlds wait to be revealed, and each closing of the dialogs may show one of them.
TEST_F(DragonMissionsWorldMapTest, OnceAllDialogsCloseTheFirstNewlyUnlockedIslandIsRevealedOnce) {
  manager->SaveData()->WorldsSeenUnlock = {"World_01", "World_02"};
  manager->SaveData()->NumBadges = 3;  // World_04 is unlocked too
  Map* map = OpenMap();
  ASSERT_NE(map, nullptr);
  // A narrow screen, so the strip of three islands scrolls.
  map->IslandsScrollRect.Get()->gameObject().GetComponent<platform::RectTransform>()->SetSizeDelta({400.0f, 1100.0f});
  // A frame for the layout to take in the new size before the scroll is worked out.
  engine.Advance(0.1);
  EXPECT_TRUE(ui.sounds.empty()) << "nothing before the dialogs close";
  AllPopupsClosed();
  // The sound comes with the event, before any scrolling frame has been played.
  EXPECT_EQ(ui.sounds, std::vector<SoundClipId>{SoundClipId::SFX_VictoryChest_UnlockNow});
  EXPECT_EQ(manager->SaveData()->WorldsSeenUnlock, (std::vector<std::string>{"World_01", "World_02", "World_03"}))
      << "one world per check, in order";
  // 0.8 seconds for the strip to scroll to its target.
  for (int i = 0; i < 8; ++i) engine.Advance(0.1);
  platform::ScrollRect* strip = map->IslandsScrollRect.Get();
  ASSERT_NE(strip, nullptr);
  // The count is the 4 worlds, not the 3 islands shown, and the index is the world's place in the
  // list: 540 / 1120, about 0.48.
  EXPECT_NEAR(strip->horizontalNormalizedPosition(), Map::RevealTarget(2, 4, 250.0f, 40.0f), 0.02f);

  AllPopupsClosed();
  EXPECT_EQ(manager->SaveData()->WorldsSeenUnlock.back(), "World_04");
  // With every world seen, a third closing adds no sound, so the total stays at 2.
  AllPopupsClosed();
  EXPECT_EQ(ui.sounds.size(), 2u) << "nothing left to reveal";
}

TEST_F(DragonMissionsWorldMapTest, ATapOpensOneHubALockedIslandOnlyPlaysItsSound) {
  Map* map = OpenMap();
  ASSERT_NE(map, nullptr);
  // Drops the entry that opening the map wrote, so that the record holds just the taps.
  ui.funnel.clear();
  // The locked island: its sound, nothing marked seen, no hub.
  IslandOf(*map, "World_04")->BT_OnTapIsland();
  EXPECT_EQ(ui.sounds, std::vector<SoundClipId>{SoundClipId::SFX_SelectObject1});
  // A tap on a locked world does not mark it as opened, so its badge as a new world is not used
  // up.
  EXPECT_TRUE(manager->SaveData()->UnlockedWorlds.empty());
  EXPECT_TRUE(ui.opened.empty());
  // The click is reported even though the island is locked: 3 badges required, 0 owned.
  EXPECT_EQ(ui.funnel, std::vector<std::string>{"world:click:World_04:3:0"});
  EXPECT_EQ(ui.uiEvents, std::vector<std::string>{"world_select"});

  // Two quick taps on unlocked islands: one hub, the first island's.
  IslandOf(*map, "World_01")->BT_OnTapIsland();
  // The first hub has not closed, so this tap opens none, yet it still marks World_03 as opened.
  IslandOf(*map, "World_03")->BT_OnTapIsland();
  EXPECT_EQ(ui.opened, std::vector<std::string>{"hub:World_01"});
  EXPECT_EQ(manager->SaveData()->UnlockedWorlds, (std::vector<std::string>{"World_01", "World_03"}))
      << "both marked seen";
  EXPECT_FALSE(Shown(IslandOf(*map, "World_01")->NewBadgeContainer)) << "re-rendered after its tap";
  // Once the hub has closed another tap opens one again.
  ui.hubClosers.front()();
  // Running the stored closer is what lets taps through again; without it this tap would be
  // ignored like the second one above.
  IslandOf(*map, "World_03")->BT_OnTapIsland();
  EXPECT_EQ(ui.opened, (std::vector<std::string>{"hub:World_01", "hub:World_03"}));

  // While a tip shows, or during the first-time steps of the skip and the completion, taps are ignored.
  ui.hubClosers.back()();
  // The previous hub was closed just before, so the tip is the only thing that can hold this tap
  // back.
  ui.tutorialShowing = true;
  IslandOf(*map, "World_01")->BT_OnTapIsland();
  ui.tutorialShowing = false;
  for (const FTUE step : {FTUE::SkipMissionTimer, FTUE::CompleteMission}) {
    manager->SaveData()->FTUEState.FTUEState = step;
    IslandOf(*map, "World_01")->BT_OnTapIsland();
  }
  // Two entries are left from the earlier taps, and none of the three ignored ones added to them.
  EXPECT_EQ(ui.opened.size(), 2u) << ::testing::PrintToString(ui.opened);
}

TEST_F(DragonMissionsWorldMapTest,
       ArrivingDuringTheMissionPrepStepOpensTheFirstMissionsPrepOnlyWhenItsWorldIsUnlocked) {
  struct Case {
    const char* name;
    FTUE step;
    const char* firstWorldBadges;
    std::vector<std::string> opened;
  };
  // The prep opens when both conditions hold: the flow is at MissionPrep and World_01 needs no
  // more badges than the player has. The second and third cases each break one of them.
  const std::vector<Case> cases = {
      {"the prep step, World_01 unlocked", FTUE::MissionPrep, "0", {"prep:Mission_01"}},
      {"the prep step, World_01 locked", FTUE::MissionPrep, "5", {}},
      {"another step", FTUE::SkipMissionTimer, "0", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the whole worlds sheet, so the manager has to be made again from it before its save
    // data is set up.
    sheets[DragonMissionsData::k_WorldsDataFileName] =
        SheetOf(DragonMissionsData::k_WorldsDataFileName, kWorldHeaders,
                {{"World_01", "Mission_01, Mission_02", c.firstWorldBadges, "DM_World_01", "DM/World_01", "Env_01"}});
    manager = Unlocked();
    manager->SaveData()->FTUEState.FTUEState = c.step;
    ui.opened.clear();
    ASSERT_NE(OpenMap(), nullptr);
    EXPECT_EQ(ui.opened, c.opened);
    // The sizes match because opening the prep marks one world, and not opening it marks none.
    EXPECT_EQ(manager->SaveData()->UnlockedWorlds.size(), c.opened.size()) << "World_01 marked seen with it";
    CloseMap();
  }
}

TEST_F(DragonMissionsWorldMapTest, TheIconScalesFollowTheDragonsLevelUnderTheScaleFactor) {
  Map* map = OpenMap();
  ASSERT_NE(map, nullptr);
  struct Case {
    int level;
    float icon, board;
  };
  MatchObjectDefinition definition;
  // The scales go by level in groups: 2 and 8, 3 and 9, and 4 and 10 share theirs, while 1 and 5
  // fall to the smallest pair, 0.6 and 0.5.
  for (const Case& c : std::vector<Case>{{1, 0.6f, 0.5f},
                                         {2, 0.7f, 0.6f},
                                         {8, 0.7f, 0.6f},
                                         {3, 0.85f, 0.9f},
                                         {9, 0.85f, 0.9f},
                                         {4, 1.0f, 1.0f},
                                         {10, 1.0f, 1.0f},
                                         {5, 0.6f, 0.5f}}) {
    SCOPED_TRACE(c.level);
    definition.VisibleLevel = c.level;
    EXPECT_FLOAT_EQ(map->CalculateDragonIconScale(&definition), c.icon);
    EXPECT_FLOAT_EQ(map->CalculateDragonDrawnObjectScale(&definition), c.board);
  }
  // This scale is the screen's factor alone, whatever the level, which is still 5 from the loop.
  EXPECT_FLOAT_EQ(map->CalculateDrawnObjectIconScale(&definition), map->IconScaleFactor());
  // The screens' scale functions ask the open map, and give 1 once it is gone.
  definition.VisibleLevel = 3;
  // These static functions return a callable, and each call looks up the open map. A screen can
  // therefore keep one beyond the map's life.
  EXPECT_FLOAT_EQ(Map::DragonIconScale()(definition), 0.85f);
  EXPECT_FLOAT_EQ(Map::DragonDrawnObjectScale()(definition), 0.9f);
  EXPECT_FLOAT_EQ(Map::DrawnObjectIconScale()(definition), 1.0f);
  CloseMap();
  // Level 3 gave 0.85 a moment ago; with the map gone the same call gives 1 and touches no
  // destroyed object.
  EXPECT_FLOAT_EQ(Map::DragonIconScale()(definition), 1.0f);
  // The factor of a screen scaler, kept within 0.75 and 1.
  EXPECT_FLOAT_EQ(Map::IconScaleFactorOf(0.5f, 1080.0f, 1920.0f, 1080.0f, 1920.0f), 1.0f);
  // Measured against 1080 by 1920, a screen 2160 high gives 0.9375, inside the limits. One 2880
  // high gives the lower limit, 0.75, and a wider one of 1440 by 1920 stays at 1.
  EXPECT_FLOAT_EQ(Map::IconScaleFactorOf(0.5f, 1080.0f, 1920.0f, 1080.0f, 2160.0f), 0.9375f);
  EXPECT_FLOAT_EQ(Map::IconScaleFactorOf(0.0f, 1080.0f, 1920.0f, 1080.0f, 2880.0f), 0.75f);
  EXPECT_FLOAT_EQ(Map::IconScaleFactorOf(0.0f, 1080.0f, 1920.0f, 1440.0f, 1920.0f), 1.0f);
}

TEST_F(DragonMissionsWorldMapTest, TheHudShowsTheRunningMissionsCardsAndDuringSelectWorldEmptyOnes) {
  struct Case {
    const char* name;
    FTUE step;
    int running;
    const char* state;
    int filledCards;
  };
  // The second case sets the state apart from the number of missions: during SelectWorld the cards
  // are on show although nothing is running.
  const std::vector<Case> cases = {
      {"nothing running, the first-time flow over", FTUE::FTUEComplete, 0, "NoActiveMissions", 0},
      {"nothing running during SelectWorld", FTUE::SelectWorld, 0, "HasActiveMissions", 0},
      {"two running", FTUE::FTUEComplete, 2, "HasActiveMissions", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one manager, so the missions of the case before are removed first.
    manager->SaveData()->ActiveMissions.clear();
    manager->SaveData()->FTUEState.FTUEState = c.step;
    if (c.running > 0) Run("Mission_01", 600);
    // A finished mission that has not been claimed still takes a card, so this case expects two.
    if (c.running > 1) Run("Mission_03", 0);
    ui.tips.clear();
    ASSERT_NE(OpenMap(), nullptr);
    Hud* hud = HudOf();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->ActiveMissionsStateSwitch.Get()->State(), c.state);
    // The HUD has three card slots however many missions run; a slot without a mission is an empty
    // card, which the count below leaves out.
    ASSERT_EQ(hud->ActiveMissions.size(), 3u);
    int filled = 0;
    for (const auto& card : hud->ActiveMissions)
      if (card.Get() && card.Get()->Mission()) ++filled;
    EXPECT_EQ(filled, c.filledCards);
    if (c.step == FTUE::SelectWorld)
      EXPECT_EQ(ui.tips, std::vector<GameTipTypeID>{GameTipTypeID::Tip_DragonMissions_WorldMap_SelectWorld});
    else
      EXPECT_TRUE(ui.tips.empty());
    CloseMap();
  }
}

TEST_F(DragonMissionsWorldMapTest, FindAMissionOpensTheLastUnlockedWorldNotYetMasteredElseTheLastWorld) {
  struct Case {
    const char* name;
    std::vector<std::string> mastered;
    int badges;
    const char* world;
  };
  // The search goes back from the last unlocked world to the first one not yet mastered. With no
  // badges, worlds 1 to 3 are unlocked, so the start is World_03; once Mission_04 is mastered it
  // moves to World_02, even though that world has no island. If none is left, the last world is
  // given although it is locked.
  const std::vector<Case> cases = {
      {"nothing mastered: the last unlocked world", {}, 0, "World_03"},
      {"the last unlocked world mastered: the one before", {"Mission_04"}, 0, "World_02"},
      {"every unlocked world mastered: the last world, locked",
       {"Mission_01", "Mission_02", "Mission_03", "Mission_04"},
       0,
       "World_04"},
      {"the locked world unlocked by badges", {}, 3, "World_04"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the scores of the case before, which would otherwise still count as mastered.
    manager->SaveData()->MissionProgression.Clear();
    manager->SaveData()->NumBadges = c.badges;
    for (const std::string& id : c.mastered) Master(id);
    // Works on the manager alone, so no map needs to be open here.
    EXPECT_EQ(Hud::FindAMissionWorld(*manager), c.world);
  }
  // The last case's state still holds, 3 badges and nothing mastered, so the button must lead to
  // World_04.
  ASSERT_NE(OpenMap(), nullptr);
  ui.opened.clear();
  HudOf()->BT_FindAMission();
  EXPECT_EQ(ui.opened, std::vector<std::string>{"hub:World_04"});
}

TEST_F(DragonMissionsWorldMapTest, TheHudsButtonsGoBackToTheCampAndKeepInfoAndGemsForAfterTheFirstTimeFlow) {
  ASSERT_NE(OpenMap(), nullptr);
  Hud* hud = HudOf();
  ASSERT_NE(hud, nullptr);
  // The step is changed while the HUD is open, so the buttons must read it at the press and not
  // keep the one from the build.
  manager->SaveData()->FTUEState.FTUEState = FTUE::SelectWorld;
  hud->BT_Info();
  hud->BT_GemWidgetTapped();
  EXPECT_TRUE(ui.opened.empty()) << "ignored during the first-time flow";
  manager->SaveData()->FTUEState.FTUEState = FTUE::FTUEComplete;
  hud->BT_Info();
  hud->BT_GemWidgetTapped();
  hud->BT_Back();
  EXPECT_EQ(ui.opened, (std::vector<std::string>{"info", "gems", "home"}));
  // One entry for each button: the two presses ignored earlier sent no event either.
  EXPECT_EQ(ui.uiEvents, (std::vector<std::string>{"info", "gems", "back"}));
}

TEST_F(DragonMissionsWorldMapTest, AClaimFromTheHudOpensTheMissionsHubOnCloseExceptDuringSelectWorld) {
  std::vector<std::function<void()>> completeClosers;
  // Keeps the closing callback so that the test can close the complete screen later. It refers to
  // the local list, which the claims below fill.
  services.showMissionComplete = [&completeClosers](const std::string&, std::function<void()> onClosed) {
    completeClosers.push_back(std::move(onClosed));
  };
  for (const bool selectWorld : {false, true}) {
    SCOPED_TRACE(selectWorld ? "during SelectWorld" : "after the first-time flow");
    // A new manager for each pass, so the mission claimed in the first does not carry over.
    manager = Unlocked();
    manager->SaveData()->FTUEState.FTUEState = FTUE::FTUEComplete;
    // Finished and therefore ready to claim. The mission belongs to World_02, whose hub must open
    // even though the map has no island for it.
    Run("Mission_03", 0);
    ui.opened.clear();
    ASSERT_NE(OpenMap(), nullptr);
    Hud* hud = HudOf();
    ModalDragonMissions_ActiveMissionCard* card = hud->ActiveMissions[0].Get();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->Mission(), nullptr);
    hud->OnClaimMission(card->Mission());
    // The list is not cleared between passes, so the second claim brings it to 2.
    ASSERT_EQ(completeClosers.size(), selectWorld ? 2u : 1u);
    // Changed after the claim and before the screen closes: the choice to open the hub is made at
    // closing time, not at the claim.
    if (selectWorld) manager->SaveData()->FTUEState.FTUEState = FTUE::SelectWorld;
    completeClosers.back()();
    EXPECT_EQ(ui.opened, selectWorld ? std::vector<std::string>{} : std::vector<std::string>{"hub:World_02"});
    CloseMap();
  }
}

// The HUD follows the missions dialogs that close over the map: a mission the first mission's prep
// started gets its card and the skip tip once the prep has gone; a claimed one loses its card as the
// complete screen closes, and the flow's next step (choosing a world) shows its tip with empty cards.
TEST_F(DragonMissionsWorldMapTest, TheHudShowsTheMissionsAsADialogOverTheMapLeavesThem) {
  std::vector<std::function<void()>> completeClosers;
  services.showMissionComplete = [&completeClosers](const std::string&, std::function<void()> onClosed) {
    completeClosers.push_back(std::move(onClosed));
  };
  manager = Unlocked();
  manager->SaveData()->WorldsSeenUnlock = {"World_01", "World_02", "World_03", "World_04"};
  // The flow already stands at the skip step while nothing runs, which is the state as the prep is
  // about to start its mission.
  manager->SaveData()->FTUEState.FTUEState = FTUE::SkipMissionTimer;
  ASSERT_NE(OpenMap(), nullptr);
  Hud* hud = HudOf();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->ActiveMissionsStateSwitch.Get()->State(), "NoActiveMissions");
  ui.tips.clear();
  // The prep started its mission and went.
  Run("Mission_01", 600);
  // Stands in for the dialog's notice that the missions have changed; the HUD fills its cards
  // again when the bus delivers it.
  events.RaiseEvent(SystemEventType::DragonMissionHubIslandRefresh);
  events.Update();
  events.Update();
  EXPECT_EQ(hud->ActiveMissionsStateSwitch.Get()->State(), "HasActiveMissions");
  ModalDragonMissions_ActiveMissionCard* card = hud->ActiveMissions[0].Get();
  ASSERT_NE(card, nullptr);
  ASSERT_NE(card->Mission(), nullptr);
  EXPECT_EQ(card->Mission()->MissionId, "Mission_01");
  EXPECT_EQ(ui.tips, std::vector<GameTipTypeID>{GameTipTypeID::Tip_DragonMissions_WorldMap_SkipTimer});

  // Its timer done, the card claims; the screen's claim ends the mission and moves the flow on.
  manager->SaveData()->ActiveMissions[0].StartTimeSeconds = now - 3600;
  // Moves the flow to the step at which the mission's reward is fetched; the frame that follows
  // lets the card see that its time is up.
  manager->SaveData()->FTUEState.FTUEState = FTUE::OpenRewardsScreen;
  engine.Advance(0.1);
  hud->OnClaimMission(card->Mission());
  ASSERT_EQ(completeClosers.size(), 1u);
  // The test makes the changes to the save data itself, since the complete screen here is only a
  // recorded callback.
  manager->SaveData()->ActiveMissions.clear();
  manager->SaveData()->FTUEState.FTUEState = FTUE::SelectWorld;
  ui.tips.clear();
  // No event is raised this time: the callback alone must bring the HUD up to date.
  completeClosers.back()();
  EXPECT_EQ(hud->ActiveMissionsStateSwitch.Get()->State(), "HasActiveMissions")
      << "empty cards while a world is chosen";
  for (const auto& shown : hud->ActiveMissions) EXPECT_EQ(shown.Get()->Mission(), nullptr);
  EXPECT_EQ(ui.tips, std::vector<GameTipTypeID>{GameTipTypeID::Tip_DragonMissions_WorldMap_SelectWorld});
  EXPECT_TRUE(ui.opened.empty()) << "no hub while a world is chosen";
}

// Follows the world-choosing step from the arrows on the islands to the tap that ends it, and
// checks that a finger could really make that tap.
TEST_F(DragonMissionsWorldMapTest, DuringSelectWorldTheUnlockedIslandsPointAtTheirTapWhichMovesTheFlowOn) {
  manager->SaveData()->FTUEState.FTUEState = FTUE::SelectWorld;
  Map* map = OpenMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(ui.tips, std::vector<GameTipTypeID>{GameTipTypeID::Tip_DragonMissions_WorldMap_SelectWorld});
  EXPECT_TRUE(Shown(IslandOf(*map, "World_01")->TapArrow));
  EXPECT_TRUE(Shown(IslandOf(*map, "World_03")->TapArrow));
  EXPECT_FALSE(Shown(IslandOf(*map, "World_04")->TapArrow)) << "locked";
  const std::string dump = Dump();
  EXPECT_NE(dump.find("TapArrow Image sprite=UI_TapArrow"), std::string::npos) << dump;
  // The first island lies clear of the HUD's (empty) cards: a finger on its middle reaches it.
  platform::GameObject* button = platform::UIDump::FindObject(
      engine, "DragonMissionsCanvas/IslandsScrollRect/Content/Island_World_01/Content/IslandButton");
  ASSERT_NE(button, nullptr) << dump;
  const std::optional<platform::Rect> rect = platform::UIDump::ScreenRectOf(*button);
  ASSERT_TRUE(rect.has_value());
  std::vector<platform::RaycastResult> hits;
  // Casts at the middle of the button, the point a finger would hit.
  platform::EventSystem::RaycastAll(engine, {rect->x + rect->width / 2, rect->y + rect->height / 2}, hits);
  ASSERT_FALSE(hits.empty());
  // The first hit is the one in front, so a HUD element lying over the island would turn up here
  // in its place.
  EXPECT_EQ(hits.front().gameObject.Get(), button) << hits.front().gameObject.Get()->Name() << "\n" << dump;
  // Leaves just the events that come from the tap.
  analytics.clear();
  IslandOf(*map, "World_01")->BT_OnTapIsland();
  // One tap both opens the hub and moves the flow from choosing a world to choosing a mission. The
  // events follow the same order: the old step's success, the new step's start, then the world's
  // unlock.
  EXPECT_EQ(manager->GetActiveFTUEStep(), FTUE::SelectMission);
  EXPECT_EQ(analytics, (std::vector<std::string>{"dm_ftue:choose_world:success", "dm_ftue:choose_mission:start",
                                                 "dm_world_funnel:unlock:World_01"}));
  EXPECT_EQ(ui.opened, std::vector<std::string>{"hub:World_01"});
  // The tip's end re-renders the arrows: none once the step is over.
  events.RaiseEvent(SystemEventType::TomeTipFinishedShowing);
  events.Update();
  events.Update();
  // World_03 was not tapped, so its arrow can only have gone through the re-render that the event
  // causes.
  EXPECT_FALSE(Shown(IslandOf(*map, "World_03")->TapArrow));
}

}  // namespace
}  // namespace ashvale::dragon_missions_test
