// The tower scene with its real HUD and jars, frame-stepped over a fixture tower and read through the
// UI dump: the jars of two and three reward slots, the three places after a paid zomblin, the missed
// reveal's zomblin jar, taps outside the waiting state, the cool-down badge, the reward's flight on
// both kinds of floor, the earned list's appear animation, a treasure room's congratulation and the
// steps that still finish without their pieces.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TreasureTowerTestSupport.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TermTable.h"
#include "features/liveevents/ui/Modal_EventRewardDialog.h"
#include "features/treasure_tower/TreasureTowerSceneManager.h"
#include "features/treasure_tower/ui/TreasureTowerHUD.h"
#include "features/treasure_tower/ui/TreasureTowerJarSetView.h"
#include "features/treasure_tower/ui/TreasureTowerScreens.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TweenRecorder.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "support/DialogScene.h"
#include "support/FileText.h"
#include "support/TermsForTests.h"
#include "ui/scroll/QVScrollView.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale::treasure_tower_test {
namespace {

using View = TreasureTowerViewState;
using Type = TreasureTowerAction::ActionType;
using JarState = TreasureTowerJarState;

// The root path that the path checks below start from. Nearly all of them look objects up by their
// place in the dump, so renaming a node in the HUD's template breaks them even when the behaviour
// is unchanged.
constexpr const char* kHud = "UIPanelManager/UI Canvas/UGUI_HUD/TreasureTowerHUD(Clone)";
// One frame at 30 per second. Step runs whole frames, so a wait that is no multiple of this is
// rounded up: 0.05 s becomes two frames, about 0.067 s.
constexpr double kFrame = 1.0 / 30.0;

// The timed steps of the HUD, the jars and the scene, run as the frames pass.
struct Clock {
  // The delay counts from the clock's current time. While a step runs that is the step's own due
  // time, so chained delays do not pick up rounding from the frame length.
  void Add(double seconds, std::function<void()> step) { steps.push_back({now + seconds, std::move(step)}); }
  // Runs the steps due within the span in order of time; steps due at the same moment run in the
  // order they were added, as min_element returns the first smallest. A step added by a running
  // step still runs in this call if it falls due in time. A step that keeps adding itself with no
  // delay would never let the loop end.
  void Advance(double seconds) {
    const double until = now + seconds;
    for (;;) {
      auto due = std::min_element(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
      // The small slack lets a step run in the frame it falls on when sums of 1/30 s land just
      // short of its time.
      if (due == steps.end() || due->at > until + 1e-9) break;
      // Moves to the step's time but not backwards, so a step whose time has already passed runs
      // without turning the clock back.
      now = std::max(now, due->at);
      // The step is moved out and erased before it is called because it may call Add, which can
      // reallocate the vector and invalidate due.
      std::function<void()> step = std::move(due->step);
      steps.erase(due);
      step();
    }
    now = until;
  }
  struct Step {
    double at;
    std::function<void()> step;
  };
  double now = 0.0;
  std::vector<Step> steps;
};

// Wires the real scene manager and HUD to a fixture tower. The callbacks capture the fixture and
// read its members when called, so a manager, HUD or scene replaced later in a test is picked up
// without wiring the services again.
class TowerHUD : public ::testing::Test, public TowerWorld {
 protected:
  // Declared as the first member, so it is constructed before the constructor body loads the terms
  // and outlives the fixture's other members.
  testing_support::OwnTerms ownTerms;

  TowerHUD() {
    (void)TermTable::LoadFromJson(testing_support::ReadFileText(std::string(ASHVALE_CONTENT_DIR) + "/Localization/terms.json"), "content");
    (void)TermTable::SetLanguage("en");
    platform::LocalizationRuntime::MarkInitialized();
    // Definitions is shared beyond this fixture, so what is set here has to be removed again. The
    // destructor repeats the same four names; a name added to one list belongs in the other too.
    for (const char* name : {"Dreamflower_1", "Dreamflower_2", "Gem_Chest_1", "Magic_Coin_1_Root"}) {
      auto definition = std::make_shared<MatchObjectDefinition>();
      definition->PrefabName = name;
      MatchObjectDefinition::Definitions.Set(name, definition);
    }
    values["data"] = {{"zomblinCooldown", 3}, {"tokensPerPlay", 1}, {"gemCostToPlay", 20}, {"eventDurationSecondsOverride", 0}};
    values["continueRun"] = {{"baseGemCost", 10}, {"gemCostMultiplier", 2}, {"maxGemCost", 200}};
    values["jackpotFloor"] = nlohmann::json::object();
    // The balance that the paid zomblin's price is taken from; without enough gems the pay action
    // could not go through.
    held[CurrencyID::Premium] = 500;
    ui.manager = [this] { return manager.get(); };
    ui.later = [this](double seconds, std::function<void()> step) { clock.Add(seconds, std::move(step)); };
    ui.playSound = [this](const std::string& sound) { sounds.push_back(sound); };
    // Ignores the range it is given and returns what the test chose, so a test must pick an index
    // that fits the list being drawn from.
    ui.randomIndex = [this](int) { return drawnIndex; };
    ui.logError = [this](const std::string& line) { uiErrors.push_back(line); };
    RegisterEventRewardDialogTemplates(engine);
    TreasureTowerScreens::RegisterTemplates(engine, ui);
  }
  ~TowerHUD() override {
    for (const char* name : {"Dreamflower_1", "Dreamflower_2", "Gem_Chest_1", "Magic_Coin_1_Root"})
      MatchObjectDefinition::Definitions.Remove(name);
  }

  // A run of these floors (ids of the floor sheet below), the scene and its HUD on the HUD root, the
  // visit started and stepped until the first floor waits for a tap.
  void Begin(const std::string& floors) {
    // Floor ids double as case names in the tests. The reward entries give the number of jars, two
    // for F_Two and four for F_Four_Zomblin, and the trailing "1" on the latter marks the floor
    // with a zomblin.
    sheets[TreasureTowerData::kDataSheetFloors] = Sheet(TreasureTowerData::kDataSheetFloors,
        {FloorRow("F_Two", "Default", {{"Common", "Dreamflower_1", "2"}, {"Common", "Dreamflower_2", "1"}}),
         FloorRow("F_Three", "Default",
                  {{"Common", "Dreamflower_1", "2"}, {"Common", "Dreamflower_2", "1"}, {"Rare", "Gem_Chest_1", "1"}}),
         FloorRow("F_Four_Zomblin", "Default",
                  {{"Common", "Dreamflower_1", "1"}, {"Common", "Dreamflower_2", "1"}, {"Common", "Dreamflower_1", "1"},
                   {"Rare", "Gem_Chest_1", "1"}},
                  "0", {}, "1"),
         FloorRow("F_Jackpot", "Jackpot", {{"Rare", "Gem_Chest_1", "3"}, {"Rare", "Gem_Chest_1", "3"}})},
        20);
    // The floors argument goes into Run_Main as a comma-separated list of ids from the sheet
    // above, played in that order.
    sheets[TreasureTowerData::kDataSheetRuns] =
        Sheet(TreasureTowerData::kDataSheetRuns, {{"Run_Ftue", "F_Two", "x", "Top", "Generic"}, {"Run_Main", floors, "", "Top", "Generic"}}, 5);
    // Drops the saved data of an earlier Begin, so that each case of a looping test starts from a
    // new run and not in the middle of the last one.
    stored.reset();
    manager = Started();
    // A failed ASSERT here ends Begin only, not the test that called it; on a first call hud and
    // scene would then still be null.
    ASSERT_TRUE(manager->TryGenerateTreasureTowerRunInstance(false, std::nullopt));
    manager->SaveData()->FTUEState->LastViewed = SaveData_TreasureTowerFTUEState::FTUE_States::Rarities;
    // The HUD has to exist before OnSceneLoaded below, since the scene reaches it through findHUD,
    // which returns this pointer.
    platform::GameObject* object =
        engine.InstantiateTemplate(TreasureTowerHUD::kTemplateName, UIPanelManager::GetRootTransform(UIPanelType::UGUI_HUD));
    hud = object->GetComponent<TreasureTowerHUD>();
    scene = engine.CreateGameObject("TreasureTowerScene")->AddComponent<TreasureTowerSceneManager>();
    TreasureTowerSceneServices s;
    s.manager = [this] { return manager.get(); };
    s.findHUD = [this]() -> ITreasureTowerHUD* { return hud; };
    s.later = [this](double seconds, std::function<void()> step) { clock.Add(seconds, std::move(step)); };
    // Constant draws keep the scene's choices the same from run to run, so that the tests can name
    // exact jars and prefabs.
    s.random01 = [] { return 1.0; };
    s.randomIndex = [](int) { return 0; };
    s.inTowerScene = [] { return true; };
    s.requestLoadHome = [] {};
    // Reports the modal as shown but shows nothing and drops the callback, so a flow that waits
    // for a modal's callback would stay where it is.
    s.showModal = [](TreasureTowerSceneServices::Modal, std::shared_ptr<TreasureTowerActionParams>, std::int32_t,
                     std::function<void()>) { return true; };
    s.dialogShowing = [] { return false; };
    s.logError = [this](const std::string& line) { sceneErrors.push_back(line); };
    scene->SetServices(std::move(s));
    scene->OnSceneLoaded();
    StepUntil(View::WaitingForInput);
  }

  // Advances the engine before the clock in each frame. A step added while the engine advances is
  // therefore timed from the frame's start and, with a short enough delay, runs in that same
  // frame. The small slack keeps a rounding error in t from adding a frame: 0.3 s gives nine.
  void Step(double seconds) {
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) {
      engine.Advance(kFrame);
      clock.Advance(kFrame);
    }
  }
  // Checks the state before each frame, so it returns without stepping if the state is already
  // reached. On a timeout the ASSERT records the failure but leaves only this method; the calling
  // test carries on.
  void StepUntil(View state, double limit = 10.0) {
    for (double t = 0.0; t < limit && scene->State() != state; t += kFrame) Step(kFrame);
    ASSERT_EQ(scene->State(), state);
  }

  static std::string JarPath(int index) {
    return std::string(kHud) + "/JarSetView/JarSlot_" + std::to_string(index) + "/Jar_" + std::to_string(index);
  }
  // The jar's look the dump shows: the active state under its state switch.
  std::string Look(int index) {
    for (int s = 0; s <= static_cast<int>(JarState::Hidden); ++s) {
      const std::string name(ToString(static_cast<JarState>(s)));
      if (platform::UIDump::FindObject(engine, JarPath(index) + "/StateSwitch/" + name)) return name;
    }
    return "<none>";
  }
  std::vector<std::string> Looks() {
    // One entry per jar of the set; the expected lists in the tests have four, so they depend on
    // kJarCount being 4.
    std::vector<std::string> looks;
    for (int i = 0; i < TreasureTowerJarSetView::kJarCount; ++i) looks.push_back(Look(i));
    return looks;
  }
  // The dump's entry of that name lets touches through (its canvas group blocks no raycasts) and is
  // drawn invisible.
  bool PassesTouches(const std::string& name) {
    bool passes = false;
    platform::UIDump::Walk(engine, [&](const platform::UIDumpEntry& entry) {
      // If several entries share the name the last one decides. An entry without an alpha counts
      // as not passing touches, and so does a name that is not in the dump at all.
      if (entry.name == name) passes = entry.blocksRaycastsNo && entry.alpha && *entry.alpha < 0.01f;
    });
    return passes;
  }
  bool Shown(const std::string& path) { return platform::UIDump::FindObject(engine, path) != nullptr; }
  TreasureTowerJarView* Jar(int index) { return hud->JarSetView.Get()->Jar(index); }
  // Gives an empty string both for a jar without an icon widget and for an icon that has been
  // given no prefab.
  std::string IconOf(int index) {
    const Component_UGUI_DrawnObjectIcon* icon = Jar(index)->RewardDrawnObject.Get();
    return icon ? icon->CachedPrefab() : std::string();
  }
  // Calls the jar's handler directly, past canvas groups and raycasts, so it would also reach a
  // jar that a finger could not.
  void Tap(int index) { Jar(index)->BT_OnTap(); }

  // Must stay above dialogs, which is constructed with it: members are initialised in the order
  // they are declared.
  platform::Engine engine;
  testing_support::DialogScene dialogs{engine};
  Clock clock;
  TreasureTowerUI ui;
  std::unique_ptr<TreasureTowerManager> manager;
  // Neither pointer is owned here. They are null until Begin, and after a test destroys the
  // objects they are stale until the next Begin sets them.
  TreasureTowerHUD* hud = nullptr;
  TreasureTowerSceneManager* scene = nullptr;
  std::vector<std::string> sounds;
  std::vector<std::string> uiErrors;
  std::vector<std::string> sceneErrors;
  int drawnIndex = 0;
};

// Two cases share one engine, so each must clear away its HUD, scene, sounds and pending steps
// before the next Begin.
TEST_F(TowerHUD, AFloorShowsOneJarPerRewardSlotAndTheOthersTakeNoTaps) {
  struct Case {
    const char* floor;
    std::vector<std::string> looks;
  };
  const Case cases[] = {
      {"F_Two", {"Default", "Default", "Hidden", "Hidden"}},
      {"F_Three", {"Default", "Default", "Default", "Hidden"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.floor);
    Begin(c.floor);
    EXPECT_EQ(Looks(), c.looks);
    // In the dump a jar out of play lets touches through and is drawn at alpha 0.
    for (int i = 0; i < TreasureTowerJarSetView::kJarCount; ++i) {
      // The expected look also decides the touch check, so a jar that looks hidden but still
      // catches taps fails, as does a visible one that lets them through.
      const bool hidden = c.looks[static_cast<std::size_t>(i)] == "Hidden";
      EXPECT_EQ(PassesTouches("Jar_" + std::to_string(i)), hidden) << "jar " << i;
    }
    // The jars faded in one after another, each with its swoop.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SFX_Bundle_HarvestSwoop"),
              std::count(c.looks.begin(), c.looks.end(), "Default"));
    // Both objects have to go before the next Begin: a second HUD under the same root would have
    // the same path, and lookups could find the old one. The extra frame runs before the pending
    // steps are dropped.
    engine.Destroy(&hud->gameObject());
    engine.Destroy(&scene->gameObject());
    Step(kFrame);
    // Without this the second case would count the first one's swoops as well, 2 + 3 = 5 in place
    // of 3.
    sounds.clear();
    // Steps left over were added by the destroyed HUD and scene and must not run during the next
    // case.
    clock.steps.clear();
  }
}

TEST_F(TowerHUD, APaidZomblinDestroysItsJarAndTheOthersMoveToTheThreePlaces) {
  Begin("F_Four_Zomblin,F_Two");
  // The wait that follows is also the check that jar 1 holds the zomblin; if the draws placed it
  // elsewhere, the state would not be reached.
  Tap(1);
  StepUntil(View::WaitingForZomblinResponse);
  EXPECT_EQ(Look(1), "ZomblinRevealed");
  EXPECT_EQ(IconOf(1), TreasureTowerSceneManager::kZomblinPrefabs[0]);
  auto params = std::make_shared<TreasureTowerActionParams>();
  // Names the zomblin's jar, since the action is queued on the manager directly and not through
  // the panel's button.
  params->SelectedJarIndex = 1;
  manager->EnqueueTreasureTowerAction(Type::PayToContinue, params);
  Step(2.0);
  EXPECT_EQ(scene->State(), View::WaitingForInput);
  EXPECT_EQ(Looks(), (std::vector<std::string>{"Default", "Hidden", "Default", "Default"}));
  const auto& places = hud->JarSetView.Get()->ThreeJarPositions;
  // Counts places apart from jar indices, because the destroyed jar leaves no gap: jar 0 goes to
  // place 0, jar 2 to place 1 and jar 3 to place 2.
  int place = 0;
  for (int i : {0, 2, 3}) {
    const platform::Vector3 at = Jar(i)->transform().position();
    const platform::Vector3 want = places[static_cast<std::size_t>(place++)].Get()->transform().position();
    EXPECT_NEAR(at.x, want.x, 0.5f) << "jar " << i;
    EXPECT_NEAR(at.y, want.y, 0.5f) << "jar " << i;
  }
}

// The missed reveal over jars as a floor leaves them: which jar shows the zomblin, which the missed
// rewards, and what a number pointing at the opened jar does.
TEST_F(TowerHUD, TheMissedRevealPutsTheZomblinWhereTheNumberSaysOrInAClosedJar) {
  const auto reward = [](const char* name, std::int32_t amount) {
    SaveData_TreasureTowerReward r;
    r.Prefab = name;
    r.Amount = amount;
    r.Rarity = TreasureTowerRarity::Common;
    return r;
  };
  // The order matters: the expected icons take entries by a jar's position among the closed ones,
  // not by its index in the set.
  const std::vector<SaveData_TreasureTowerReward> missed{reward("Dreamflower_1", 1), reward("Dreamflower_2", 2),
                                                         reward("Gem_Chest_1", 1)};
  struct Case {
    const char* name;
    std::vector<JarState> before;
    // Counts jars from 1, so 3 means the jar at index 2; 0 and -1 mean that no zomblin is shown.
    std::int32_t zomblinNumber;
    // Position among the closed jars, used when the number points at an opened one. With jars 1, 2
    // and 3 closed, a draw of 2 picks jar 3.
    int drawn;
    std::vector<std::string> looks;
    std::vector<std::string> icons;
  };
  const std::string z = TreasureTowerSceneManager::kZomblinPrefabs[2];
  // In the first case jars 1, 2 and 3 are closed and number 3 puts the zomblin in jar 2. Jar 1
  // shows missed[0], but jar 3 shows missed[2], the chest, and not missed[1]: the zomblin's jar
  // uses up the reward at its position. An opened jar is expected to have no icon, as its state is
  // set without a reward.
  const Case cases[] = {
      {"the zomblin second of three closed jars",
       {JarState::RewardRevealed, JarState::Default, JarState::Default, JarState::Default},
       3,
       0,
       {"RewardRevealed", "MissedRewardRevealed", "MissedZomblinRevealed", "MissedRewardRevealed"},
       {"", "Dreamflower_1", z, "Gem_Chest_1"}},
      {"the number points at the opened jar: a drawn closed jar",
       {JarState::RewardRevealed, JarState::Default, JarState::Default, JarState::Default},
       1,
       2,
       {"RewardRevealed", "MissedRewardRevealed", "MissedRewardRevealed", "MissedZomblinRevealed"},
       {"", "Dreamflower_1", "Dreamflower_2", z}},
      {"number 0: no zomblin",
       {JarState::RewardRevealed, JarState::Default, JarState::Default, JarState::Hidden},
       0,
       0,
       {"RewardRevealed", "MissedRewardRevealed", "MissedRewardRevealed", "Hidden"},
       {"", "Dreamflower_1", "Dreamflower_2", ""}},
      {"number -1: no zomblin, a third missed reward only if there is one",
       {JarState::Default, JarState::RewardRevealed, JarState::Default, JarState::Default},
       -1,
       0,
       {"MissedRewardRevealed", "RewardRevealed", "MissedRewardRevealed", "MissedRewardRevealed"},
       {"Dreamflower_1", "", "Dreamflower_2", "Gem_Chest_1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Begin("F_Four_Zomblin");
    TreasureTowerJarSetView& set = *hud->JarSetView.Get();
    // Forces the looks directly, without playing the floor, so that each case starts from exactly
    // the jars it describes.
    for (int i = 0; i < 4; ++i) Jar(i)->Render(c.before[static_cast<std::size_t>(i)]);
    drawnIndex = c.drawn;
    bool done = false;
    set.RevealMissedJarContents(missed, c.zomblinNumber, TreasureTowerFloorType::Default, z, [&done] { done = true; });
    // Nine frames, too few for the last jar; together with the next wait 1.8 s have passed, by
    // when the callback must have run.
    Step(0.3);
    EXPECT_FALSE(done) << "the last missed jar opens after the others";
    Step(1.5);
    EXPECT_TRUE(done);
    EXPECT_EQ(Looks(), c.looks);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(IconOf(i), c.icons[static_cast<std::size_t>(i)]) << "jar " << i;
    engine.Destroy(&hud->gameObject());
    engine.Destroy(&scene->gameObject());
    Step(kFrame);
    // A pending step could still hold the callback, which refers to this iteration's done, so none
    // may survive into the next.
    clock.steps.clear();
  }
}

TEST_F(TowerHUD, AJarTapCountsOnlyWhileTheSceneWaitsAndTheBonusButtonInAnyState) {
  Begin("F_Two");
  // Stands in for the scene so that the test can set any state and see which changes a press asks
  // for, without a scene that reacts to them.
  struct Stub final : ITreasureTowerScene {
    View State() const override { return state; }
    void TryChangeState(View next, std::shared_ptr<TreasureTowerActionParams> params) override {
      // Written as the number of the requested state, then the jar index if parameters came with
      // it; "4 jar 1" is thus a request for state 4 with jar 1 selected.
      changes.push_back(std::to_string(static_cast<int>(next)) + (params ? " jar " + std::to_string(params->SelectedJarIndex) : ""));
    }
    void OnShopOpened() override {}
    void OnShopClosed() override {}
    void OnRarityInfoPopupOpened() override {}
    void ShowThreeJars() override {}
    View state = View::Idle;
    std::vector<std::string> changes;
  } stub;
  int confirms = 0;
  struct Case {
    View state;
    bool bonus;
    std::vector<std::string> changes;
    int confirms;
  };
  // Of these states a tap gets through only in WaitingForInput. The bonus button asks for a
  // confirmation in both waiting states and does nothing in RevealReward.
  const Case cases[] = {
      {View::WaitingForInput, false, {"4 jar 1"}, 0},
      {View::RevealReward, false, {}, 0},
      {View::RevealJars, false, {}, 0},
      {View::WaitingForJackpotInteraction, false, {}, 0},
      {View::WaitingForJackpotInteraction, true, {}, 1},
      {View::WaitingForInput, true, {}, 1},
      {View::RevealReward, true, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.state)) + (c.bonus ? " bonus" : " tap"));
    // A fresh manager, as the stub scene sees it, with its confirmation recorded.
    TreasureTowerServices s = Services();
    s.showConfirmPurchase = [&confirms](TreasureTowerServices::ConfirmPurchase) { ++confirms; };
    // Drops the manager's timed steps. No frame is stepped in this loop either, so whatever is
    // recorded happened within the press itself.
    s.later = [](double, std::function<void()>) {};
    stored = std::make_shared<SaveData_TreasureTower>();
    stored->FTUEState->IsComplete = true;
    // Replaces the manager Begin made. The jars reach the new one because ui.manager looks it up
    // on each call.
    manager = std::make_unique<TreasureTowerManager>(std::move(s));
    manager->Init();
    ASSERT_TRUE(manager->TryGenerateTreasureTowerRunInstance(false, std::nullopt));
    manager->SetSceneManager(&stub);
    stub.state = c.state;
    stub.changes.clear();
    confirms = 0;
    if (c.bonus)
      Jar(1)->BT_OnPurchaseJackpotUpsell();
    else
      Jar(1)->BT_OnTap();
    EXPECT_EQ(stub.changes, c.changes);
    EXPECT_EQ(confirms, c.confirms);
    // The stub is a local while the manager belongs to the fixture, so the manager must not keep a
    // pointer to it after the test.
    manager->SetSceneManager(nullptr);
  }
  // Puts the real scene back before the fixture is torn down.
  manager->SetSceneManager(scene);
}

TEST_F(TowerHUD, TheCooldownBadgeCountsTheFloorsAndHidesOnTreasureRooms) {
  struct Case {
    const char* floor;
    std::int32_t cooldown;
    bool shown;
    const char* label;
  };
  // The badge needs both a cool-down above 0 and an ordinary floor: 0 on F_Two and 2 on F_Jackpot
  // both hide it. The label is filled in even while hidden, with the singular for 1.
  const Case cases[] = {
      {"F_Two", 0, false, "Zomblins held off for 0 floors"},
      {"F_Two", 1, true, "Zomblins held off for 1 floor"},
      {"F_Two", 3, true, "Zomblins held off for 3 floors"},
      {"F_Jackpot", 2, false, "Zomblins held off for 2 floors"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.floor) + " " + std::to_string(c.cooldown));
    Begin(c.floor);
    // Written straight into the run, so RenderZomblinCooldown has to be called by hand to pick it
    // up.
    manager->GetActiveRunInstance()->ZomblinCooldown = c.cooldown;
    hud->RenderZomblinCooldown();
    EXPECT_EQ(Shown(std::string(kHud) + "/StateSwitch/Jars/ZomblinCooldownBadge"), c.shown);
    EXPECT_EQ(hud->ZomblinCooldownLabel.Get()->text(), c.label);
    engine.Destroy(&hud->gameObject());
    engine.Destroy(&scene->gameObject());
    Step(kFrame);
    clock.steps.clear();
  }
}

// A picked jar on each kind of floor: the reward's icon starts its flight at once in a treasure room
// and only after 0.75 s on a plain floor, and lands in the earned list.
TEST_F(TowerHUD, TheRewardFliesAtOnceInATreasureRoomAndAfterTheDelayElsewhere) {
  struct Case {
    const char* name;
    bool jackpot;
    double before;  // still waiting this long after the flight was asked for
    double after;   // flying by then
  };
  // The plain floor's two times bracket the 0.75 s delay: 21 frames reach 0.7 s and three more
  // reach 0.8 s. The room has no wait to check, so its 0.0 skips the first look.
  for (const Case& c : {Case{"plain floor", false, 0.7, 0.8}, Case{"treasure room", true, 0.0, 0.05}}) {
    SCOPED_TRACE(c.name);
    Begin("F_Two");
    SaveData_TreasureTowerReward reward;
    reward.Prefab = "Dreamflower_1";
    reward.Amount = 2;
    bool done = false;
    // The kind of floor is passed in as an argument, which is why the plain F_Two serves for both
    // cases.
    hud->DooberRewardToRewardsList(reward, 0, c.jackpot, [&done] { done = true; });
    const std::string doober = std::string(kHud) + "/DooberObject";
    if (c.before > 0.0) {
      Step(c.before);
      EXPECT_FALSE(Shown(doober)) << "not yet flying";
    }
    Step(c.after - c.before);
    EXPECT_TRUE(Shown(doober)) << "flying";
    EXPECT_FALSE(Shown(JarPath(0))) << "the picked jar gave its reward to the flight";
    EXPECT_FALSE(done);
    Step(0.8);
    EXPECT_TRUE(done);
    EXPECT_FALSE(Shown(doober));
    engine.Destroy(&hud->gameObject());
    engine.Destroy(&scene->gameObject());
    Step(kFrame);
    clock.steps.clear();
  }
}

TEST_F(TowerHUD, TheSameTemplateWonTwiceAnimatesOnceAndTheListIsBuiltOnlyWhenDirty) {
  // Four floors for three wins: after the third there must still be a floor on which to return to
  // WaitingForInput.
  Begin("F_Two,F_Two,F_Two,F_Two");
  QVScrollView& list = *hud->EarnedRewardsScrollView.Get();
  const auto listed = [&list] {
    std::set<std::string> names;
    // The cast's result is used unchecked, so every item in the list has to be a reward card.
    for (const auto& item : *list.Data())
      names.insert(dynamic_cast<const TreasureTowerRewardCardData*>(item.get())->Reward.Prefab.value_or(""));
    return names;
  };
  // The cards' appear animations started since the last look: their content scales in.
  const auto appeared = [] {
    int count = 0;
    for (const auto& entry : platform::TweenRecorder::Entries())
      if (entry.event == platform::TweenRecorder::Event::Started && entry.target == "Content" &&
          std::abs(entry.duration - 0.35f) < 1e-3f)
        ++count;
    // Cleared after each count so that a call sees only the tweens started since the one before;
    // the call ahead of the loop discards those of the setup.
    platform::TweenRecorder::Clear();
    return count;
  };
  // Taken after Begin, so the loop below checks growth from here and not an absolute number of
  // builds.
  const std::size_t builds = hud->EarnedListBuilds();
  hud->Refresh(nullptr);
  hud->Refresh(nullptr);
  EXPECT_EQ(hud->EarnedListBuilds(), builds) << "nothing new: no rebuild";
  // Three floors of two templates: some template is won twice. Each build lists the merged rewards;
  // only a template that was in no earlier build animates in.
  std::set<std::string> listedBefore;
  bool repeated = false;
  (void)appeared();
  for (int floor = 0; floor < 3; ++floor) {
    SCOPED_TRACE(floor);
    Tap(0);
    // Relies on the tap having left WaitingForInput at once. Otherwise the wait would end without
    // a frame, and the rebuild count below would fail.
    StepUntil(View::WaitingForInput, 15.0);
    ASSERT_EQ(hud->EarnedListBuilds(), builds + static_cast<std::size_t>(floor) + 1) << "one rebuild per reward";
    const std::set<std::string> now = listed();
    int fresh = 0;
    // A template listed first on one floor counts as fresh there; if it is won again on the next,
    // its card is rebuilt but no new animation is expected.
    for (const std::string& name : now) {
      if (listedBefore.contains(name))
        repeated = true;
      else
        ++fresh;
    }
    EXPECT_EQ(appeared(), fresh);
    listedBefore.insert(now.begin(), now.end());
  }
  EXPECT_TRUE(repeated) << "three wins of two templates list one twice";
  // The sounds are not cleared in this test, so the total covers the builds made during Begin too.
  EXPECT_EQ(static_cast<std::size_t>(std::count(sounds.begin(), sounds.end(), "SFX_LockInFreeRewards")), hud->EarnedListBuilds());
}

// A treasure room's reveal, frame by frame: the shattered jar, its rarity's sound, the move to the
// reveal places, then the congratulation; the reward joins the list only once the dialog is closed.
TEST_F(TowerHUD, ATreasureRoomWaitsForTheRarityDialogBeforeTheRewardJoinsTheList) {
  // Both slots of F_Jackpot hold the same rare chest, so the sound, the title and the reward
  // expected below do not depend on which one jar 0 gets.
  Begin("F_Jackpot,F_Two");
  Tap(0);
  Step(kFrame);
  EXPECT_EQ(scene->State(), View::RevealReward);
  EXPECT_EQ(Look(0), "JackpotRewardRevealed");
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SFX_GotAllStarsOnWinScreen"), sounds.end()) << "a rare reward's sound";
  Step(2.5);
  EXPECT_EQ(testing_support::ShownDialogName(), "") << "the celebration waits its second";
  Step(0.5);
  auto* dialog = testing_support::SettledDialog<Modal_EventRewardRarityDialog>();
  ASSERT_NE(dialog, nullptr) << testing_support::ShownDialogName();
  EXPECT_EQ(dialog->TitleText.Get()->text(), "Rare Treasure");
  EXPECT_FALSE(Shown(JarPath(0) + "/Anticipation/RewardContainer")) << "the reward gives way to the dialog";
  // Long enough to show that the reveal does not time out: only closing the dialog moves the scene
  // on.
  Step(5.0);
  EXPECT_EQ(scene->State(), View::RevealReward) << "the scene waits for the dialog";
  EXPECT_TRUE(scene->GetEarnedRewards().empty());
  dialog->Hide();
  Step(kFrame);
  EXPECT_EQ(scene->State(), View::AddRewardToList);
  Step(1.0);
  ASSERT_EQ(scene->GetEarnedRewards().size(), 1u);
  EXPECT_EQ(scene->GetEarnedRewards()[0].Prefab, "Gem_Chest_1");
  // The front() in the message is evaluated only when the check fails, that is, when the list has
  // an entry.
  EXPECT_TRUE(sceneErrors.empty()) << sceneErrors.front();
}

TEST_F(TowerHUD, StepsWithoutTheirPiecesStillFinishAndAMissingJarSetIsLogged) {
  Begin("F_Two");
  SaveData_TreasureTowerReward reward;
  reward.Prefab = "Dreamflower_1";
  // A jar without its wobble and an index the set does not hold: the anticipation still finishes.
  Jar(0)->AnticipationAnimation.Reset();
  // Counts up through the whole test. No frame is stepped after Begin, so each callback counted
  // here has run before its call returned.
  int finished = 0;
  hud->PlayAnticipationAnimation(0, [&finished] { ++finished; });
  hud->PlayAnticipationAnimation(7, [&finished] { ++finished; });
  EXPECT_EQ(finished, 2);
  // A reveal state without its reward logs and leaves the icon as it was.
  Jar(1)->Render(JarState::RewardRevealed, nullptr);
  // Compares the whole list, so any other error the HUD logged since the start would fail here
  // too.
  EXPECT_EQ(uiErrors, std::vector<std::string>{"Cannot render reward under jar 1, reward was null!"});
  EXPECT_EQ(IconOf(1), "");
  // Without the flying icon the reward reaches the list at once.
  hud->DooberObject.Reset();
  hud->DooberRewardToRewardsList(reward, 0, false, [&finished] { ++finished; });
  EXPECT_EQ(finished, 3);
  // Without its jar set the HUD says so when it starts, and its jar steps are skipped.
  uiErrors.clear();
  // From here on Jar, Tap and IconOf cannot be used, as they go through the jar set without a null
  // check.
  hud->JarSetView.Reset();
  hud->Init();
  EXPECT_EQ(uiErrors, std::vector<std::string>{"The tower's HUD has no jar set; the floors cannot show their jars"});
  hud->PlayAnticipationAnimation(0, [&finished] { ++finished; });
  hud->DooberRewardToRewardsList(reward, 0, true, [&finished] { ++finished; });
  EXPECT_EQ(finished, 5);
}

}  // namespace
}  // namespace ashvale::treasure_tower_test
