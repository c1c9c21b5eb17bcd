// The season beacon: what the camp counts towards a task, the tooltip's states, the upgrade screen's
// claim, skip and upgrade over the beacon missions, and the dragon power line of its entry dialog.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/data/MatchRecipe.h"
#include "board/data/Data_Combos.h"
#include "board/data/DiscoveryChain.h"
#include "core/ExcelRowData.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/beacons/BeaconDialogPieces.h"
#include "features/beacons/BeaconMissionGrants.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/EventBeacons.h"
#include "features/beacons/FeatureBeacon.h"
#include "features/royal_pass/RoyalPassManager.h"
#include "features/royal_pass/beacon/ItemCounter.h"
#include "features/royal_pass/beacon/SeasonBeacon.h"
#include "features/royal_pass/beacon/SeasonBeaconCamp.h"
#include "features/royal_pass/beacon/SeasonBeaconEntryDialogs.h"
#include "features/royal_pass/beacon/SeasonBeaconFeedback.h"
#include "features/royal_pass/beacon/SeasonBeaconTemplates.h"
#include "features/royal_pass/beacon/SeasonBeaconUpgrade.h"
#include "features/royal_pass/SeasonBeaconManager.h"
#include "features/royal_pass/RoyalPassTestSupport.h"
#include "game/GameActionHandler.h"
#include "game/GameBoardContext.h"
#include "game/InnerMetrics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/AnalyticsRecorder.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale {
namespace {

using DefinitionPtr = std::shared_ptr<MatchObjectDefinition>;

// Render is set to the same string as Target, so a test names the counted object once. With the
// default progress of 0 the task is open; it is finished once progress reaches amount.
BeaconMissionTask Task(BeaconTaskType type, std::int32_t action, const std::string& target, std::int32_t amount,
                       std::int32_t progress = 0) {
  BeaconMissionTask task;
  task.Type = type;
  task.Action = action;
  task.Target = target;
  task.Render = target;
  task.Amount = amount;
  task.Progress = progress;
  return task;
}

// The fixed values show up again in the expectations: the skip price of 10 is what a paid skip
// charges, and the reward amount of 2 is why a claim pays "Chest_Red_1,Chest_Red_1" and previews
// as "x2". With all set, a single finished task leaves the mission open; without it, one is
// enough.
BeaconMission Mission(std::vector<BeaconMissionTask> tasks, bool all, const std::string& reward = "Chest_Red_1") {
  BeaconMission mission;
  mission.Id = "m";
  mission.Level = "0,1,2";
  mission.Tasks = std::move(tasks);
  mission.All = all;
  mission.SkipPrice = 10;
  mission.RewardPrefab = reward;
  mission.RewardAmount = 2;
  return mission;
}

// --- Counts of what the camp holds

class ItemCounterTest : public ::testing::Test {
 protected:
  // The definitions, the chain and the current registries are process-wide and outlive the
  // fixture, so whatever Define and Place added is taken out again here. Otherwise a later test
  // would find these names and counts already there.
  void TearDown() override {
    for (const auto& [name, definition] : made) {
      MatchObjectDefinition::Definitions.Remove(name);
      // The list holds raw pointers to objects made by this fixture's engine. TearDown runs before
      // the members are destroyed, so the list is gone before the engine is.
      registries.drawnObjectLists.Remove(definition);
    }
    DiscoveryChain::DiscoveryChains.Remove("Chain_Bloom");
  }

  // A position above 0 puts the definition in the shared test chain; the default of -1 leaves it
  // without one. The chain key and position are set before AddToChain, because the definition is
  // all that call is given.
  DefinitionPtr Define(const std::string& name, int chainPosition = -1) {
    auto definition = std::make_shared<MatchObjectDefinition>();
    definition->PrefabName = name;
    if (chainPosition > 0) {
      definition->m_locKey_Chain = "Chain_Bloom";
      definition->ChainPosition = chainPosition;
      definition->HasChain = true;
      definition->ChainObj = DiscoveryChain::AddToChain(definition);
    }
    MatchObjectDefinition::Definitions.Set(name, definition);
    // TearDown walks this list, so a definition registered without being noted here would stay
    // behind for the next test.
    made.emplace_back(name, definition);
    return definition;
  }
  // Live objects of the definition on the board: the first `icons` are icons, the next `flying`
  // reserved for a flight.
  std::vector<DrawnObject*> Place(const DefinitionPtr& definition, int count, int icons = 0, int flying = 0) {
    // The index decides the kind of object: those below icons are icons, the next flying ones are
    // reserved, and the rest are usable. With count 5, icons 1 and flying 2, object 0 is an icon,
    // 1 and 2 are reserved, and 3 and 4 are left, which gives the expected count of 2.
    BoardRegistries::ObjectList listed;
    std::vector<DrawnObject*> objects;
    for (int i = 0; i < count; ++i) {
      auto* object = engine.CreateGameObject(definition->PrefabName)->AddComponent<DrawnObject>();
      object->SetDefinition(definition);
      object->IsIcon = i < icons;
      if (i >= icons && i < icons + flying) object->SetMatchState(MatchStateID::ReservedForMatch);
      listed.push_back(object);
      objects.push_back(object);
    }
    // Filed under the shared definition pointer, not the name, so removing the list later needs
    // the same pointer that Define returned.
    registries.drawnObjectLists.Set(definition, listed);
    return objects;
  }

  platform::Engine engine;
  // A reference to the current registries and not a copy: what Place sets here is shared state,
  // which is why TearDown has to undo it.
  BoardRegistries& registries = GameBoardContext::CurrentRegistries();
  std::vector<std::pair<std::string, DefinitionPtr>> made;
};

// Merges are counted as a yes or no per definition. Three usable flowers give 1 and five still
// give 1, while three flowers with one of them an icon leave two usable and give 0.
TEST_F(ItemCounterTest, CountsOnlyUsableObjectsAndMergesAtMostOncePerDefinition) {
  const DefinitionPtr rock = Define("Rock_1");
  const DefinitionPtr flower = Define("Flower_1");
  // Having a recipe is what sets the flower apart from the rock in the merge cases. The row behind
  // it holds default cells, as many as the combos table has columns, so the recipe has a full row
  // to read from.
  flower->MatchRecipe = std::make_shared<MatchRecipe>(ExcelRowData(std::vector<ExcelCellData>(kDataCombosColumnCount)));
  struct Case {
    const char* what;
    int count, icons, flying;
    std::string id;
    CounterFilterOptions option;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"every usable rock", 4, 0, 0, "Rock_1", CounterFilterOptions::None, 4},
      {"icons and flying rocks left out", 5, 1, 2, "Rock_1", CounterFilterOptions::None, 2},
      {"a rock has no tap behaviour", 4, 0, 0, "Rock_1", CounterFilterOptions::Tapable, 0},
      {"a rock is never harvested", 4, 0, 0, "Rock_1", CounterFilterOptions::Harvestable, 0},
      {"rocks do not merge", 4, 0, 0, "Rock_1", CounterFilterOptions::Mergeable, 0},
      {"five flowers make one merge", 5, 0, 0, "Flower_1", CounterFilterOptions::Mergeable, 1},
      {"three flowers make one merge", 3, 0, 0, "Flower_1", CounterFilterOptions::Mergeable, 1},
      {"two usable flowers make none", 3, 1, 0, "Flower_1", CounterFilterOptions::Mergeable, 0},
      {"an unknown target counts nothing", 3, 0, 0, "No_Such_Thing", CounterFilterOptions::None, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both lists go before each case, so a case sees just the objects it places. The unknown
    // target falls to the rock branch below, so its 0 comes from a board that does hold three
    // rocks.
    registries.drawnObjectLists.Remove(rock);
    registries.drawnObjectLists.Remove(flower);
    (void)Place(c.id == "Flower_1" ? flower : rock, c.count, c.icons, c.flying);
    EXPECT_EQ(ItemCounter::Count(registries, c.id, c.option), c.expected);
  }
}

// The create count looks at the object one step below the target in its chain: what can be made of
// Bloom_2 depends on how many Bloom_1 lie on the board. Unlike the merge count, it takes icons in,
// so two plain objects and one icon make the three it needs.
TEST_F(ItemCounterTest, ACreateTaskForAChainsSecondObjectCountsOnceThreeOfTheFirstLieOnTheBoard) {
  const DefinitionPtr first = Define("Bloom_1", 1);
  (void)Define("Bloom_2", 2);
  (void)Place(first, 2);
  EXPECT_EQ(ItemCounter::Count(registries, "Bloom_2", CounterFilterOptions::Create), 0) << "two make nothing";
  // Three, one of them an icon: the create count takes every one of them.
  (void)Place(first, 3, 1);
  EXPECT_EQ(ItemCounter::Count(registries, "Bloom_2", CounterFilterOptions::Create), 1);
  // The three Bloom_1 are still on the board here. The first object of a chain has no predecessor
  // to be made from, so the count is 0 whatever lies there.
  EXPECT_EQ(ItemCounter::Count(registries, "Bloom_1", CounterFilterOptions::Create), 0) << "nothing below the first";
}

// --- Tooltip states

TEST(SeasonBeaconToolTipTest, TheStateFollowsTheMissionsTasksAndTheUpgrade) {
  // The need is fixed at 2, so in the table give(2) is a finished task, while give(0) and give(1)
  // are open ones.
  const auto give = [](std::int32_t progress) { return Task(BeaconTaskType::Give, 0, "Rock_1", 2, progress); };
  struct Case {
    const char* what;
    std::optional<BeaconMission> mission;
    bool ready;
    ToolTipState expected;
  };
  // The order of the checks matters. The mission in the ready case is also finished and would read
  // as Completed by itself, so the upgrade has to be looked at first. With two tasks and one done,
  // the result depends on whether all are needed: then it tells which one is done, otherwise the
  // mission is complete.
  const Case cases[] = {
      {"no mission keeps the state", std::nullopt, false, ToolTipState::NotStarted},
      {"ready to upgrade first", Mission({give(2)}, true), true, ToolTipState::ReadyToUpgrade},
      {"one open task", Mission({give(0)}, true), false, ToolTipState::SingleTask},
      {"two open tasks", Mission({give(0), give(1)}, true), false, ToolTipState::DoubleTask},
      {"all needed, the first done", Mission({give(2), give(0)}, true), false, ToolTipState::FirstCompleted},
      {"all needed, the second done", Mission({give(0), give(2)}, true), false, ToolTipState::SecondCompleted},
      {"any one needed, one done", Mission({give(2), give(0)}, false), false, ToolTipState::Completed},
      {"a finished single task", Mission({give(2)}, true), false, ToolTipState::Completed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The last argument is the state the tooltip is in now. It comes back unchanged when the
    // mission pointer is null, which is what the first case checks.
    EXPECT_EQ(SeasonBeaconToolTip::StateOf(c.mission ? &*c.mission : nullptr, c.ready, ToolTipState::NotStarted),
              c.expected);
  }
}

// --- The upgrade screen

class SeasonBeaconScreenTest : public ::testing::Test {
 protected:
  // Fills the services in the order they lean on each other: the mission manager first, since the
  // later lambdas reach through it, then the beacon's services before StartRoyalPass hands them to
  // the season. The templates come last, before a test opens a screen. Most lambdas read the
  // fixture's members when called, so a test can change power, wallet, date or pool after SetUp.
  void SetUp() override {
    record.Prefab = "RoyalPass_Beacon";
    // The fields are dragon power needed, missions needed, reward and paid rewards a day, as the
    // levels lambda below reads them. Level 0 asks for no power and two missions and pays
    // Chest_Level_1; level 1 asks for 50 power and pays Chest_Level_2. Both cap the full rewards
    // at three a day.
    record.Levels = std::vector<FeatureBeaconLevelExperiment>{{0, 2, "Chest_Level_1", 3}, {50, 4, "Chest_Level_2", 3}};
    // A reward without a definition is granted as an empty orb and logged, so each reward the
    // tests expect to be paid needs one here, the star paid past the cap included.
    for (const char* name : {"Chest_Red_1", "Chest_Level_1", "Chest_Level_2", "Fallen_Star_0", "Rock_1"}) {
      auto definition = std::make_shared<MatchObjectDefinition>();
      definition->PrefabName = name;
      MatchObjectDefinition::Definitions.Set(name, definition);
    }
    BeaconMissionServices services;
    services.load = [] { return BeaconMissionLoad(); };
    services.save = [](std::shared_ptr<SaveData_BeaconMissionProgress>) {};
    // Runs the callback before returning, so whatever a grant does after its save has happened by
    // the time the test checks it. An empty callback is skipped, since calling an empty
    // std::function throws. The counter shows how many save sets a flow took.
    services.saveWithPlayerFile = [this](std::shared_ptr<SaveData_BeaconMissionProgress>, std::function<void()> ended) {
      ++saveSets;
      if (ended) ended();
    };
    services.beaconsData = [this] { return std::vector<FeatureBeaconExperiment>{record}; };
    services.seasonMissions = [this] { return pool; };
    services.missions = [] { return std::optional<std::vector<BeaconMission>>(); };
    // Picking index 0 makes the draw predictable: the mission dealt is the first one in the pool.
    services.randomIndex = [](std::int32_t) { return 0; };
    services.localDate = [this] { return today; };
    missions = std::make_unique<BeaconMissionManager>(std::move(services));
    FeatureBeaconServices beaconServices;
    beaconServices.campDragonPower = [this] { return dragonPower; };
    // The manager is looked up when the lambda is called and handed out by reference, so the
    // beacon and the test change the same progress.
    beaconServices.missions = [this]() -> BeaconMissionManager& { return *missions; };
    *ownBeaconServices = std::move(beaconServices);
    BeaconGrantServices grants;
    grants.campDragonPower = [this] { return dragonPower; };
    grants.inAHomeArea = [this] { return home; };
    // A wallet that holds exactly the price can pay it. The amount compared here is the same one
    // chargeSkipGems takes from below.
    grants.canAffordGems = [this](std::int32_t gems) { return wallet >= gems; };
    grants.notEnoughGems = [this] { ++notEnough; };
    // Makes one record per rewarded piece with just the name filled in, which is all Names reads.
    // The count is cast to an unsigned size, so it must not be negative.
    grants.makeRecords = [](const std::string& name, std::int32_t count) {
      std::vector<SaveData_DrawnObject> records(static_cast<std::size_t>(count));
      for (auto& r : records) r.m_prefabName = name;
      return std::optional<std::vector<SaveData_DrawnObject>>(records);
    };
    // An orb on the board and a reward brought to the camp are written to separate lists, so a
    // test can tell which way a reward went and that the other way stayed unused.
    grants.dropOrb = [this](std::vector<SaveData_DrawnObject> records, const std::string&, FeatureBeaconType, bool) {
      orbs.push_back(Names(records));
    };
    grants.bringHome = [this](std::vector<SaveData_DrawnObject> records, const std::string&, FeatureBeaconType) {
      broughtHome.push_back(Names(records));
    };
    *ownGrantServices = std::move(grants);
    SeasonBeaconCampServices camp;
    camp.chargeSkipGems = [this](std::int32_t gems) {
      charges.push_back(gems);
      wallet -= gems;
      return true;
    };
    camp.getFlag = [](std::string_view) { return true; };
    *ownCampServices = std::move(camp);
    // This is a plain fixture member and not a slot. It has to be filled completely before
    // StartRoyalPass passes it to the season's setup.
    SeasonBeaconServices& beacon = seasonBeaconServices;
    beacon.isPlayerInTest = [] { return true; };
    // Level and progress are read from the mission manager, so the season and the beacon see one
    // set of numbers. A test that writes to GetProgress changes both at once.
    beacon.beaconLevel = [this] { return missions->GetProgress(FeatureBeaconType::Season).Level; };
    beacon.missionProgressInLevel = [this] {
      return missions->GetProgress(FeatureBeaconType::Season).MissionProgressInLevel;
    };
    beacon.levels = [this] {
      std::vector<SeasonBeaconLevelData> levels;
      for (const auto& l : *record.Levels) levels.push_back({l.DpThreshold, l.MissionThreshold, l.RewardPrefab, l.MaxRewardsPerDay});
      return levels;
    };
    beacon.campDragonPower = [this] { return dragonPower; };
    StartRoyalPass();
    EventBeaconServices events;
    // Returns the term itself as its translation, so the tests can compare a shown text with its
    // key, such as "Dialogs/SB_SR_Fulfilled".
    events.localise = [](std::string_view term) { return std::string(term); };
    *ownEventBeaconServices = std::move(events);
    missions->GetProgress(FeatureBeaconType::Season).MissionProgressInLevel = 0;
    RegisterSeasonBeaconUpgradeTemplates(engine, PlayedBoard());
  }
  // The action event and the definitions are static and outlive the fixture. A listener left on
  // the event would still be called in a later test, after the objects behind it are gone.
  void TearDown() override {
    GameActionHandler::OnAction.RemoveAllListeners();
    for (const char* name : {"Chest_Red_1", "Chest_Level_1", "Chest_Level_2", "Fallen_Star_0", "Rock_1"})
      MatchObjectDefinition::Definitions.Remove(name);
  }

  // A season of the test's own at a process start, set up on the world and the beacon's services.
  void StartRoyalPass() {
    // Emplacing again destroys the previous slot before making the new one, so a second call
    // starts a fresh season. The tutorial cases rely on this to begin from an untouched step.
    royalPass.emplace();
    RoyalPassManager::Setup(world.Services(), seasonBeaconServices);
  }

  // Joins the prefab names with commas so a whole grant compares as one string: two chests read
  // "Chest_Red_1,Chest_Red_1" and a grant without records reads "". A record without a name adds
  // an empty string.
  static std::string Names(const std::vector<SaveData_DrawnObject>& records) {
    std::string names;
    for (const auto& r : records) names += (names.empty() ? "" : ",") + r.m_prefabName.value_or("");
    return names;
  }
  // Builds the screen from its template, hands it the definition before the first engine step,
  // then advances a little so it can come up. Returns null when the template or its component is
  // missing, so callers assert on it first. The engine owns the screen.
  Modal_SeasonBeaconUpgrade* Open() {
    platform::GameObject* go = engine.InstantiateTemplate(SeasonBeaconUpgradeDefinition::kTemplate, nullptr);
    auto* screen = go ? go->GetComponent<Modal_SeasonBeaconUpgrade>() : nullptr;
    if (screen) screen->InitFromDefinition(std::make_shared<SeasonBeaconUpgradeDefinition>(FeatureBeaconType::Season, record));
    engine.Advance(0.05);
    return screen;
  }
  // Asking for the mission also deals one when there is none, so after a claim or a reset this
  // call is what brings the next one. It dereferences the result and needs a pool that has a
  // mission to deal.
  BeaconMission& Current() { return *missions->GetMission(FeatureBeaconType::Season); }
  // Writes the progress straight into the tasks without any game action. An open screen gets no
  // call about it and has to pick the change up as time passes.
  void FinishCurrent() {
    for (auto& task : *Current().Tasks) task.Progress = task.Amount;
  }
  const BeaconLevelProgress& Progress() { return missions->GetProgress(FeatureBeaconType::Season); }
  // An empty handle counts as not shown. Just the object's own active flag is read, so a hidden
  // parent does not make this false.
  static bool Shown(const platform::Handle<platform::GameObject>& object) {
    return object.Get() && object.Get()->activeSelf();
  }
  // Advances in steps of 0.1 s, so that timed work runs over many frames as in play. The small
  // tolerance absorbs rounding: ten additions of 0.1 give slightly less than 1.0, and without it
  // Pass(1.0) would take an eleventh step.
  void Pass(double seconds) {
    for (double t = 0.0; t < seconds - 1e-9; t += 0.1) engine.Advance(0.1);
  }

  platform::Engine engine;
  royal_pass_test::World world;
  FeatureBeaconExperiment record;
  // One mission that needs two Rock_1. Replacing or clearing the pool affects missions dealt
  // afterwards, so tests do it before they first ask for one.
  std::vector<BeaconMission> pool{Mission({Task(BeaconTaskType::Give, 0, "Rock_1", 2)}, true)};
  std::unique_ptr<BeaconMissionManager> missions;
  // Enough for level 0, which needs 0, and short of the 50 that level 1 needs.
  std::int32_t dragonPower = 10;
  std::int32_t wallet = 100;
  std::int32_t today = 20270101;
  bool home = true;
  int saveSets = 0;
  int notEnough = 0;
  std::vector<std::int32_t> charges;
  std::vector<std::string> orbs, broughtHome;
  testing_support::LogCapture log;
  // Members are destroyed in reverse order, so the slots from here on go before the mission
  // manager and the plain values above that their lambdas read. Keep them below those members.
  testing_support::OwnSlot<FeatureBeaconServices> ownBeaconServices;  // what the beacons ask, the test's
  testing_support::OwnSlot<EventBeaconServices> ownEventBeaconServices;  // what the event beacons ask, the test's
  testing_support::OwnSlot<BeaconGrantServices> ownGrantServices;  // what the paid and granted flows ask, the test's
  testing_support::OwnSlot<SeasonBeaconCampServices> ownCampServices;  // what the season beacon asks, the test's
  SeasonBeaconServices seasonBeaconServices;  // what the season asks of the beacon, the test's
  std::optional<testing_support::OwnSlot<RoyalPassEvents>> royalPass;  // the season, the test's
};

TEST_F(SeasonBeaconScreenTest, AClaimPaysTheMissionCountsItForTheLevelAndPastTheDaysCapPaysAStar) {
  Modal_SeasonBeaconUpgrade* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(Shown(screen->_claimButton));
  EXPECT_TRUE(Shown(screen->_skipButton));
  // The need of 2 comes from level 0 of the record, and not from the mission's task, whose amount
  // also happens to be 2.
  EXPECT_EQ(screen->_missionProgress.Get()->Text(), "0/2");
  screen->OnClaim();
  EXPECT_TRUE(log.Contains("!mission.Completed")) << "an unfinished mission only logs";
  EXPECT_TRUE(orbs.empty());

  FinishCurrent();
  // The screen is left open while the mission changes underneath it; 1.1 s is time enough for it
  // to read the new state and swap the skip button for the claim button.
  Pass(1.1);
  EXPECT_TRUE(Shown(screen->_claimButton));
  EXPECT_EQ(screen->_rewardAmount.Get()->text(), "x2");
  screen->OnClaim();
  ASSERT_EQ(orbs, std::vector<std::string>{"Chest_Red_1,Chest_Red_1"});
  EXPECT_EQ(saveSets, 1) << "the orb and the mission's end in one save set";
  EXPECT_EQ(Progress().MissionProgressInLevel, 1);
  EXPECT_EQ(missions->SeasonBeaconRewardsClaimed(), 1);
  EXPECT_TRUE(screen->CardShowing());
  // The reward card covers the claim for a while, and the progress text is checked once it has
  // gone.
  Pass(6.0);
  EXPECT_FALSE(screen->CardShowing());
  EXPECT_EQ(screen->_missionProgress.Get()->Text(), "1/2");

  // Three paid today: the preview and the paid reward are one star.
  missions->SetSeasonBeaconRewardsClaimed(3);
  // The claim ended the first mission, so this deals and finishes a second one. With three rewards
  // already counted, the record's cap of three a day is reached.
  FinishCurrent();
  Pass(1.1);
  EXPECT_EQ(screen->_rewardAmount.Get()->text(), "x1");
  screen->OnClaim();
  EXPECT_EQ(orbs.back(), "Fallen_Star_0");
  // The cap changes what is paid and not what counts: the starred claim still moves the level from
  // 1 to 2.
  EXPECT_EQ(Progress().MissionProgressInLevel, 2);
  // A new day starts the count again.
  today += 1;
  // The claimed count belongs to a date. Moving the date on makes it read 0 without anything
  // resetting it.
  EXPECT_EQ(missions->SeasonBeaconRewardsClaimed(), 0);
}

// Progress starts at 2, the need of level 0, so one more claim must pay its two chests and leave
// the number at 2. Being away from a home area sends the same reward through bringHome and drops
// no orb.
TEST_F(SeasonBeaconScreenTest, AMissionPastTheLevelsNeedPaysButDoesNotCountAndAwayFromHomeItWaitsInTheCamp) {
  missions->GetProgress(FeatureBeaconType::Season).MissionProgressInLevel = 2;
  home = false;
  FinishCurrent();
  ASSERT_TRUE(SeasonBeaconGrants::ClaimMission(*missions, record));
  EXPECT_EQ(Progress().MissionProgressInLevel, 2) << "held at the level's need";
  EXPECT_TRUE(orbs.empty());
  EXPECT_EQ(broughtHome, std::vector<std::string>{"Chest_Red_1,Chest_Red_1"});
}

TEST_F(SeasonBeaconScreenTest, TheUpgradeFromALevelGrantsItsRewardAndStartsTheNextLevelAtNoMissions) {
  Modal_SeasonBeaconUpgrade* screen = Open();
  ASSERT_NE(screen, nullptr);
  // At 0 of 2 missions the button is hidden, and the grant refuses as well when called directly,
  // so the rule does not rest on the screen alone.
  EXPECT_FALSE(Shown(screen->_enabledButton));
  EXPECT_FALSE(SeasonBeaconGrants::Upgrade(*missions, record)) << "two missions are needed";
  missions->GetProgress(FeatureBeaconType::Season).MissionProgressInLevel = 2;
  Pass(1.1);
  EXPECT_TRUE(Shown(screen->_enabledButton));
  EXPECT_EQ(screen->_missionProgress.Get()->Text(), "Dialogs/SB_SR_Fulfilled");
  screen->OnUpgrade();
  EXPECT_EQ(Progress().Level, 1);
  EXPECT_EQ(Progress().MissionProgressInLevel, 0);
  // The reward paid is that of the level being left: going from 0 to 1 pays the first entry of the
  // record.
  EXPECT_EQ(orbs, std::vector<std::string>{"Chest_Level_1"});
  EXPECT_FALSE(screen->IsShowing()) << "upgrading closes the screen";
  // Level 1 needs 50 dragon power: refused.
  missions->GetProgress(FeatureBeaconType::Season).MissionProgressInLevel = 2;
  EXPECT_FALSE(SeasonBeaconGrants::Upgrade(*missions, record));
  // Power goes from 10 to exactly the threshold of 50 while the mission progress stays at 2, so
  // power alone is what turned the refusal above into an upgrade.
  dragonPower = 50;
  EXPECT_TRUE(SeasonBeaconGrants::Upgrade(*missions, record));
  EXPECT_EQ(orbs.back(), "Chest_Level_2");
  // The record has two entries, for levels 0 and 1. At level 2 there is no entry left to upgrade
  // from.
  EXPECT_FALSE(SeasonBeaconGrants::Upgrade(*missions, record)) << "nothing past the top level";
}

TEST_F(SeasonBeaconScreenTest, ARewardThatIsNoObjectGrantsNothingAndIsReported) {
  // The pool is swapped before any mission is asked for, so the mission FinishCurrent deals
  // already carries the unknown reward.
  pool = {Mission({Task(BeaconTaskType::Give, 0, "Rock_1", 1)}, true, "No_Such_Reward")};
  FinishCurrent();
  // The claim still succeeds and ends the mission. The missing definition shows just in the empty
  // orb and in the log.
  ASSERT_TRUE(SeasonBeaconGrants::ClaimMission(*missions, record));
  ASSERT_EQ(orbs.size(), 1u);
  EXPECT_EQ(orbs[0], "") << "an empty orb";
  EXPECT_TRUE(log.Contains("Tried to grant beacon mission reward but definition does not exist: No_Such_Reward"));
}

TEST_F(SeasonBeaconScreenTest, ASkipChargesItsGemsWithTheDropOrOpensTheGemFlowAndAFinishedMissionIsNotSkipped) {
  struct Case {
    const char* what;
    std::int32_t wallet;
    bool finished;
    SeasonBeaconGrants::SkipOutcome outcome;
    std::vector<std::int32_t> charges;
    int notEnough, saveSets;
  };
  // The price is 10, so a wallet of 100 pays it and one of 5 opens the gem flow with nothing
  // charged. The finished mission is refused even though the wallet could pay: it is there to be
  // claimed.
  const Case cases[] = {
      {"paid", 100, false, SeasonBeaconGrants::SkipOutcome::Done, {10}, 0, 1},
      {"too few gems", 5, false, SeasonBeaconGrants::SkipOutcome::NotEnoughGems, {}, 1, 0},
      {"a finished mission", 100, true, SeasonBeaconGrants::SkipOutcome::Refused, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops what the case before left over, such as a finished mission, and the call to Current
    // further down deals a new one. Without that a skip would have no mission to act on.
    missions->ResetMission(FeatureBeaconType::Season);
    wallet = c.wallet;
    charges.clear();
    // Cleared after the reset, so the save count covers the skip alone.
    notEnough = saveSets = 0;
    if (c.finished) FinishCurrent();
    (void)Current();
    EXPECT_EQ(SeasonBeaconGrants::Skip(*missions, record), c.outcome);
    EXPECT_EQ(charges, c.charges);
    EXPECT_EQ(notEnough, c.notEnough);
    EXPECT_EQ(saveSets, c.saveSets) << "the charge and the dropped mission in one save set";
    // Asks HasMission and not Current, because Current would deal a new mission and hide that a
    // paid skip removed the old one.
    EXPECT_EQ(missions->HasMission(FeatureBeaconType::Season), c.outcome != SeasonBeaconGrants::SkipOutcome::Done);
    EXPECT_EQ(Progress().MissionProgressInLevel, 0) << "a skip never counts";
  }
  // The log gathers over all the cases; this line comes from the refused one.
  EXPECT_TRUE(log.Contains("mission completed"));
}

// The beacon's mission events carry the season beacon's own values (its level, progress and
// readiness), with the reward paid; each level reached is an attribution milestone sent once.
TEST_F(SeasonBeaconScreenTest, ClaimSkipAndUpgradeSendTheSeasonBeaconsEventsAndItsLevelMilestones) {
  InnerMetrics::Init(nullptr);
  // Drops whatever was recorded during SetUp, so the events below come from this test's own steps.
  AnalyticsRecorder::Clear();
  const auto sent = [](const std::string& name) {
    std::vector<AnalyticsEventData> found;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
      if (event.name == name) found.push_back(event.data);
    return found;
  };
  const auto field = [](const AnalyticsEventData& data, const std::string& key) {
    return data.contains(key) ? data.at(key) : std::string("<none>");
  };

  FinishCurrent();
  ASSERT_TRUE(SeasonBeaconGrants::ClaimMission(*missions, record));
  // Puts the day's count at the cap, so the first claim reports the chest and the second one the
  // star.
  missions->SetSeasonBeaconRewardsClaimed(3);
  FinishCurrent();
  ASSERT_TRUE(SeasonBeaconGrants::ClaimMission(*missions, record));
  (void)Current();
  ASSERT_EQ(SeasonBeaconGrants::Skip(*missions, record), SeasonBeaconGrants::SkipOutcome::Done);

  struct Step {
    const char* step;
    const char* reward;
    const char* progressInLevel;
  };
  // The progress sent is the one before the mission is counted: the first claim goes out with 0
  // and moves it to 1, the second goes out with 1 and moves it to 2, and the skip then reports 2.
  const Step steps[] = {{"completed", "Chest_Red_1", "0"}, {"completed", "Fallen_Star_0", "1"}, {"skip", "Chest_Red_1", "2"}};
  std::vector<AnalyticsEventData> events;
  // Dealing a mission sends a "receive" event of its own, and several are dealt here. They are
  // left out so that the remaining events line up with the steps one to one.
  for (const AnalyticsEventData& data : sent("beacon_mission"))
    if (field(data, "step") != "receive") events.push_back(data);
  // An assertion and not an expectation, since the loop below uses the same index for both lists.
  ASSERT_EQ(events.size(), std::size(steps));
  for (std::size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(steps[i].step);
    EXPECT_EQ(field(events[i], "beacon"), "season_beacon");
    EXPECT_EQ(field(events[i], "step"), steps[i].step);
    EXPECT_EQ(field(events[i], "reward"), steps[i].reward) << "the reward paid, a star past the day's cap";
    EXPECT_EQ(field(events[i], "beacon_progress_in_level"), steps[i].progressInLevel);
    EXPECT_EQ(field(events[i], "gems_spent"), "<none>") << "the regular beacons' gem field";
  }

  // The mission events are done with; from here the recorder holds what the two upgrades send.
  // Power of 50 satisfies both levels.
  AnalyticsRecorder::Clear();
  dragonPower = 50;
  missions->GetProgress(FeatureBeaconType::Season).MissionProgressInLevel = 2;
  ASSERT_TRUE(SeasonBeaconGrants::Upgrade(*missions, record));
  missions->GetProgress(FeatureBeaconType::Season).MissionProgressInLevel = 4;
  ASSERT_TRUE(SeasonBeaconGrants::Upgrade(*missions, record));
  // The number in the name is the level reached, so going from 0 to 1 sends 1 and going from 1 to
  // 2 sends 2. Looking for exactly one of each shows that the second upgrade does not send the
  // first milestone again.
  EXPECT_EQ(sent("season_beacon_1_completed").size(), 1u);
  EXPECT_EQ(sent("season_beacon_2_completed").size(), 1u);
  EXPECT_TRUE(sent("season_beacon_3_completed").empty());
  EXPECT_TRUE(sent("grinding_beacon_1_completed").empty());
  InnerMetrics::Reset();
}

// The beacon's panel in the royal pass screen reads the beacon: the upgrade when it is ready, the
// way in at the top level (with its own subtitle), the mission otherwise.
TEST_F(SeasonBeaconScreenTest, ThePortalPanelShowsTheUpgradeTheWayInOrTheMission) {
  // The fixture registers just the upgrade screen's templates, and the panel comes from the entry
  // ones.
  RegisterSeasonBeaconEntryTemplates(engine);
  struct Case {
    const char* what;
    std::int32_t level, inLevel;
    const char* button;
    const char* subtitle;
  };
  // Level 0 with two missions done is ready, since the fixture's power of 10 covers its need of 0.
  // Level 2 lies past both entries of the record, so it is the top.
  const Case cases[] = {
      {"a mission to play", 0, 0, "Secondary", "Dialogs/SB_Mission_Subtitle"},
      {"ready to upgrade", 0, 2, "CTA", "Dialogs/SB_Mission_Subtitle"},
      {"at the top level", 2, 0, "Portal", "Dialogs/SB_Mission_Subtitle_Max"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    missions->GetProgress(FeatureBeaconType::Season).Level = c.level;
    missions->GetProgress(FeatureBeaconType::Season).MissionProgressInLevel = c.inLevel;
    // Each case gets a parent of its own. Destroying it below takes the panel along, and the short
    // advance lets that finish before the next case.
    platform::GameObject* place = engine.CreateGameObject("PortalPanelParent");
    UI_SeasonPortalPanel* panel = UI_SeasonPortalPanel::ShowUnder(*place);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(&panel->transform().parent()->gameObject(), place);
    EXPECT_EQ(panel->_buttonState.Get()->State(), c.button);
    EXPECT_EQ(panel->_notReadyNotificationState.Get()->State(), "None") << "no reward waits";
    EXPECT_EQ(panel->_description.Get()->text(), beacon_dialog::Localise(c.subtitle));
    engine.Destroy(place);
    engine.Advance(0.05);
  }
}

// --- The beacon's tutorial

class SeasonBeaconTutorialTest : public SeasonBeaconScreenTest {
 protected:
  // The base SetUp has to run first: it moves a whole new set of camp services into the slot,
  // which would wipe a showTip set before it. Returning true tells the beacon that the tip was
  // shown.
  void SetUp() override {
    SeasonBeaconScreenTest::SetUp();
    auto definition = std::make_shared<MatchObjectDefinition>();
    definition->PrefabName = SeasonBeacon::k_templateName;
    MatchObjectDefinition::Definitions.Set(SeasonBeacon::k_templateName, definition);
    ownCampServices->showTip = [this](std::string_view tip) {
      tips.emplace_back(tip);
      return true;
    };
    RegisterSeasonBeaconTemplates(engine, PlayedBoard());
  }
  void TearDown() override {
    MatchObjectDefinition::Definitions.Remove(SeasonBeacon::k_templateName);
    SeasonBeaconScreenTest::TearDown();
  }
  // Places a beacon from its template, gives it the record and lets one second pass, in which the
  // start step and the introduction run. Level, tutorial step and services therefore have to be
  // set before this call.
  SeasonBeacon* Place() {
    platform::GameObject* go = engine.InstantiateTemplate(SeasonBeacon::k_templateName, nullptr);
    auto* beacon = go ? go->GetComponent<SeasonBeacon>() : nullptr;
    if (beacon) beacon->SetData(record);
    Pass(1.0);
    return beacon;
  }
  static bool ArrowShown(SeasonBeacon& beacon) { return beacon._tapArrow.Get()->activeSelf(); }
  std::vector<std::string> tips;
};

TEST_F(SeasonBeaconTutorialTest, TheStartStepSetsTheLevelAndTheTutorialByDragonPowerLevelAndStep) {
  struct Case {
    const char* what;
    std::int32_t power, level;
    SeasonBeaconTutorialSteps step;
    std::int32_t levelAfter;
    SeasonBeaconTutorialSteps stepAfter;
    bool tip, arrow;
  };
  const Case cases[] = {
      {"3000 dragon power starts at level 3 with both tutorial parts", 3000, 0, SeasonBeaconTutorialSteps::NOT_STARTED, 3,
       SeasonBeaconTutorialSteps::FIRST_TAP, true, true},
      {"a new player at level 0", 10, 0, SeasonBeaconTutorialSteps::NOT_STARTED, 0,
       SeasonBeaconTutorialSteps::FIRST_TAP, true, true},
      {"an older save at level 2 mid-tutorial rests", 10, 2, SeasonBeaconTutorialSteps::FIRST_TAP, 2,
       SeasonBeaconTutorialSteps::IDLE, false, false},
      // The start step rests it, and the introduction still ends by pointing at the first tap.
      {"an unlock at level 1", 10, 1, SeasonBeaconTutorialSteps::NOT_STARTED, 1, SeasonBeaconTutorialSteps::FIRST_TAP,
       true, true},
      // Killed after the unlock saved its step and before the first tip was read.
      {"a start on the first dialogue shows the introduction again", 10, 0, SeasonBeaconTutorialSteps::DIALOGUE_1, 0,
       SeasonBeaconTutorialSteps::FIRST_TAP, true, true},
      {"the same at level 3", 3000, 3, SeasonBeaconTutorialSteps::DIALOGUE_1, 3, SeasonBeaconTutorialSteps::FIRST_TAP,
       true, true},
      {"a tip read once is not shown again", 10, 0, SeasonBeaconTutorialSteps::FIRST_TAP, 0,
       SeasonBeaconTutorialSteps::FIRST_TAP, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new season for each case, so the tutorial step reached in one does not carry over into the
    // next.
    StartRoyalPass();
    tips.clear();
    dragonPower = c.power;
    missions->GetProgress(FeatureBeaconType::Season).Level = c.level;
    // A fresh season already stands at NOT_STARTED, so just the other steps have to be set by
    // hand.
    if (c.step != SeasonBeaconTutorialSteps::NOT_STARTED) SeasonBeaconManager::ChangeTutorialPhase(c.step);
    SeasonBeacon* beacon = Place();
    ASSERT_NE(beacon, nullptr);
    EXPECT_EQ(Progress().Level, c.levelAfter);
    EXPECT_EQ(SeasonBeaconManager::CurrentTutorialStep(), c.stepAfter);
    // Compares the whole list, so a tip shown twice fails as well as a missing or a different one.
    EXPECT_EQ(tips, c.tip ? std::vector<std::string>{"SBT_Part1"} : std::vector<std::string>{});
    EXPECT_EQ(ArrowShown(*beacon), c.arrow);
    engine.Destroy(&beacon->gameObject());
    engine.Advance(0.1);
  }
}

// The camp's own tips come up at the same moment as the beacon's unlock (the dragon missions' tip
// after a hatch): the beacon's first tip waits for the one up instead of being turned away.
TEST_F(SeasonBeaconTutorialTest, TheFirstTipWaitsForATipAlreadyUp) {
  bool otherTipUp = true;
  // Holds a reference to the local flag, so the test can drop the other tip later without setting
  // the service again.
  ownCampServices->anyTipShowing = [&otherTipUp] { return otherTipUp; };
  SeasonBeacon* beacon = Place();
  ASSERT_NE(beacon, nullptr);
  Pass(2.0);
  EXPECT_TRUE(tips.empty()) << "asked while another tip is up";
  // Waiting must hold the tutorial back too. Were the step to move on here, the tip would count as
  // read without having been shown.
  EXPECT_NE(SeasonBeaconManager::CurrentTutorialStep(), SeasonBeaconTutorialSteps::FIRST_TAP);
  otherTipUp = false;
  Pass(1.0);
  EXPECT_EQ(tips, std::vector<std::string>{"SBT_Part1"});
  EXPECT_EQ(SeasonBeaconManager::CurrentTutorialStep(), SeasonBeaconTutorialSteps::FIRST_TAP);
  EXPECT_TRUE(ArrowShown(*beacon));
  // The slot outlives this function while the flag does not, so the lambda that refers to it is
  // replaced before returning.
  ownCampServices->anyTipShowing = [] { return false; };
}

TEST_F(SeasonBeaconTutorialTest, TheFirstPointedTapMovesToTheSecondDialogueAndWithoutMissionsATapOpensNothing) {
  // Cleared before the beacon is placed, so no mission has been dealt by the time it is tapped.
  pool.clear();  // no season missions in the record
  SeasonBeacon* beacon = Place();
  ASSERT_NE(beacon, nullptr);
  ASSERT_EQ(SeasonBeaconManager::CurrentTutorialStep(), SeasonBeaconTutorialSteps::FIRST_TAP);
  // The tap still moves the tutorial on and takes the arrow away. With no mission to show, that is
  // all it does.
  beacon->OnTap();
  EXPECT_EQ(SeasonBeaconManager::CurrentTutorialStep(), SeasonBeaconTutorialSteps::DIALOGUE_2);
  EXPECT_FALSE(ArrowShown(*beacon));
  EXPECT_FALSE(log.Contains("mission_confirm_Season"));
  EXPECT_EQ(engine.FindObjectOfType<Modal_SeasonBeaconUpgrade>(), nullptr) << "no screen without missions";
}

// A level-up celebration shows the reward of the level just left on a card over the camp, which goes
// with the celebration's end.
TEST_F(SeasonBeaconTutorialTest, TheLevelUpCardShowsTheRewardOfTheLevelLeftWhileTheCelebrationRuns) {
  // Has to exist before the celebration starts, because the card is hung under the modal root
  // checked below.
  testing_support::DialogScene scene(engine);
  // The level has already been raised when the celebration runs, so the card has to look one level
  // back: at level 1 it shows the reward of entry 0.
  missions->GetProgress(FeatureBeaconType::Season).Level = 1;
  SeasonBeacon* beacon = Place();
  ASSERT_NE(beacon, nullptr);
  beacon->OnUpgradeStart();
  SeasonBeaconUpgradeBonus* card = beacon->_upgradeBonus.Get();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(&card->transform().parent()->gameObject(),
            &UIPanelManager::GetRootTransform(UIPanelType::UGUI_Modal)->gameObject());
  EXPECT_EQ(card->_visual.Get()->sprite(), "Chest_Level_1") << "level 0's reward, the level just left";
  EXPECT_FALSE(beacon->_toolTip.Get()->gameObject().activeSelf()) << "the tooltip steps aside";
  // A handle reads as null once its object is destroyed, while the raw pointer would dangle. That
  // makes it fit to check the card after the celebration has ended.
  const platform::Handle<SeasonBeaconUpgradeBonus> shown(card);
  beacon->OnUpgradeEnd();
  engine.Advance(0.1);
  EXPECT_EQ(shown.Get(), nullptr) << "the card goes with the celebration";
  EXPECT_EQ(beacon->_upgradeBonus.Get(), nullptr);
}

TEST(SeasonBeaconFeedbackTest, ACountedActionStepRisesAsAPlusAndIsGoneAfterTwoSeconds) {
  platform::Engine engine;
  SeasonBeaconFeedbackManager::RegisterTemplate(engine);
  auto* object = engine.CreateGameObject("Rock_1")->AddComponent<DrawnObject>();
  // Looks through the engine's root objects, so it finds feedback that stands on its own and not
  // under the object that caused it.
  const auto shown = [&engine] {
    std::vector<Component_SeasonBeaconFeedback*> found;
    for (platform::GameObject* root : engine.RootObjects())
      if (auto* feedback = root->GetComponent<Component_SeasonBeaconFeedback>()) found.push_back(feedback);
    return found;
  };
  SeasonBeaconFeedbackManager::OnGameAction(BeaconTaskType::Give, object, 2);
  EXPECT_TRUE(shown().empty()) << "a give task shows nothing";
  SeasonBeaconFeedbackManager::OnGameAction(BeaconTaskType::Action, object, 3);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0]->amountTextReference.Get()->text(), "+3");
  // Fifteen steps of 0.1 s make 1.5 s, at which point the rise has reached its full unit and the
  // text is still up.
  for (int i = 0; i < 15; ++i) engine.Advance(0.1);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_NEAR(shown()[0]->transform().position().y, 1.0f, 0.01f) << "one unit up after 1.5 s";
  // Seven more steps bring the total to 2.2 s, a little past the end at 2 s, so rounding in the
  // summed steps cannot decide the result.
  for (int i = 0; i < 7; ++i) engine.Advance(0.1);
  EXPECT_TRUE(shown().empty()) << "gone after 2 s";
}

// The one placeholder takes both numbers: 120 and 500 go in together as "120/500", and the text
// around it stays as it was.
TEST(SeasonNotEnoughDragonPowerTest, TheLineCarriesPowerAndThreshold) {
  EXPECT_EQ(Component_UGUI_ModalSeasonNotEnoughDragonPower::DragonPowerLine("Dragon power {DPCOUNT}!", 120, 500),
            "Dragon power 120/500!");
}

}  // namespace
}  // namespace ashvale
