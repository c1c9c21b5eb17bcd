// The tower scene's floors frame-stepped with its real HUD, the scene's frame of anchors and the
// shipped floor templates: the intro from the top floor down to the first floor, the floor changes
// with and without a transition floor, the pool that hands its floors out again, a super room's way
// in and out, the zoom out of a short top-floor intro, and floors whose templates are missing. Then
// the top floor's and the zomblin's panels, read through the UI dump.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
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
#include "features/treasure_tower/ui/TreasureTowerTopFloorPopup.h"
#include "features/treasure_tower/ui/TreasureTowerZomblinPopup.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TweenRecorder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "support/DialogScene.h"
#include "support/FileText.h"
#include "support/TermsForTests.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale::treasure_tower_test {
namespace {

using View = TreasureTowerViewState;
using Type = TreasureTowerAction::ActionType;
using Scene = TreasureTowerSceneManager;

constexpr const char* kHud = "UIPanelManager/UI Canvas/UGUI_HUD/TreasureTowerHUD(Clone)";
constexpr double kFrame = 1.0 / 30.0;
constexpr const char* kFloor = "TT_Floor_Classic";
constexpr const char* kTransition = "TT_TransitionFloor_Classic";
constexpr const char* kIntroFloor = "TT_IntroTopFloor_Classic";
constexpr const char* kTopFloor = "TT_TopFloor_Classic";

// The timed steps of the HUD, the panels and the scene, run as the frames pass.
struct Clock {
  void Add(double seconds, std::function<void()> step) { steps.push_back({now + seconds, std::move(step)}); }
  void Advance(double seconds) {
    const double until = now + seconds;
    for (;;) {
      auto due = std::min_element(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
      if (due == steps.end() || due->at > until + 1e-9) break;
      now = std::max(now, due->at);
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

class TowerFloors : public ::testing::Test, public TowerWorld {
 protected:
  testing_support::OwnTerms ownTerms;

  TowerFloors() {
    (void)TermTable::LoadFromJson(testing_support::ReadFileText(std::string(ASHVALE_CONTENT_DIR) + "/Localization/terms.json"), "content");
    (void)TermTable::SetLanguage("en");
    platform::LocalizationRuntime::MarkInitialized();
    for (const char* name : {"Dreamflower_1", "Dreamflower_2", "Gem_Chest_1", "Magic_Coin_1_Root"}) {
      auto definition = std::make_shared<MatchObjectDefinition>();
      definition->PrefabName = name;
      MatchObjectDefinition::Definitions.Set(name, definition);
    }
    values["data"] = {{"zomblinCooldown", 3}, {"tokensPerPlay", 1}, {"gemCostToPlay", 20}, {"eventDurationSecondsOverride", 0}};
    values["continueRun"] = {{"baseGemCost", 10}, {"gemCostMultiplier", 2}, {"maxGemCost", 200}};
    values["jackpotFloor"] = nlohmann::json::object();
    held[CurrencyID::Premium] = 500;
    ui.manager = [this] { return manager.get(); };
    ui.later = [this](double seconds, std::function<void()> step) { clock.Add(seconds, std::move(step)); };
    ui.playSound = [this](const std::string& sound) { sounds.push_back(sound); };
    ui.randomIndex = [](int) { return 0; };
    ui.canMakePurchase = [this] { return purchasesAllowed; };
    ui.log = [this](const std::string& line) { uiLog.push_back(line); };
    ui.playSoundAt = [this](const std::string& bundle, platform::GameObject& at, std::int32_t level) {
      sounds.push_back(bundle + " at " + at.Name() + " level " + std::to_string(level));
    };
    ui.rewardedFunnel = [this](const std::string& type, const std::string& step, std::int32_t gems, bool, bool, bool) {
      rewardedClicks.push_back(type + " " + step + " " + std::to_string(gems));
    };
    ui.floatOverUI = [this](const std::string& text, const std::string&, platform::GameObject& over, float, float, float, float) {
      cries.push_back({clock.now, text + " over " + over.Name()});
    };
    RegisterEventRewardDialogTemplates(engine);
    TreasureTowerScreens::RegisterTemplates(engine, ui);
  }
  ~TowerFloors() override {
    for (const char* name : {"Dreamflower_1", "Dreamflower_2", "Gem_Chest_1", "Magic_Coin_1_Root"})
      MatchObjectDefinition::Definitions.Remove(name);
  }

  // A run of these floors under a theme of the shipped floor templates (transitionFloor its
  // transition floor, none when empty); the scene on its frame of anchors with its HUD; the visit
  // started. beforeLoad changes the scene or the HUD before the intro begins.
  void Begin(const std::string& floors, const std::string& transitionFloor = kTransition,
             const std::function<void()>& beforeLoad = nullptr) {
    sheets[TreasureTowerData::kDataSheetFloors] = Sheet(TreasureTowerData::kDataSheetFloors,
        {FloorRow("F_Two", "Default", {{"Common", "Dreamflower_1", "2"}, {"Common", "Dreamflower_2", "1"}}),
         FloorRow("F_Zomblin", "Default", {{"Common", "Dreamflower_1", "1"}, {"Common", "Dreamflower_2", "1"}}, "0", {}, "1"),
         FloorRow("F_Super", "SuperJackpot", {{"Rare", "Gem_Chest_1", "3"}, {"Rare", "Gem_Chest_1", "3"}})},
        20);
    Row top = TopFloorRow("Top", "Gem_Chest_1", {{"Rare", "Dreamflower_1", "2"}, {"Common", "Dreamflower_2", "1"}});
    top.back() = kTopFloor;
    sheets[TreasureTowerData::kDataSheetTopFloors] = Sheet(TreasureTowerData::kDataSheetTopFloors, {top}, 16);
    sheets[TreasureTowerData::kDataSheetRuns] =
        Sheet(TreasureTowerData::kDataSheetRuns, {{"Run_Ftue", "F_Two", "x", "Top", "Generic"}, {"Run_Main", floors, "", "Top", "Generic"}}, 5);
    Row theme = ThemeRow("Theme_A", "3600", "Run_Main", "1");
    theme[6] = kFloor;
    theme[7] = transitionFloor;
    theme[8] = "VFX_TT_Transition_Classic";
    theme[9] = kIntroFloor;
    theme[10] = "VFX_TT_IntroTopFloor_Classic";
    theme[11] = "TT_Background_Classic";
    sheets[TreasureTowerData::kDataSheetThemes] = Sheet(TreasureTowerData::kDataSheetThemes, {theme}, 25);
    stored.reset();
    manager = Started();
    ASSERT_TRUE(manager->TryGenerateTreasureTowerRunInstance(false, std::nullopt));
    manager->SaveData()->FTUEState->LastViewed = SaveData_TreasureTowerFTUEState::FTUE_States::Rarities;
    platform::GameObject* object =
        engine.InstantiateTemplate(TreasureTowerHUD::kTemplateName, UIPanelManager::GetRootTransform(UIPanelType::UGUI_HUD));
    hud = object->GetComponent<TreasureTowerHUD>();
    platform::GameObject* sceneObject = engine.CreateGameObject("TreasureTowerScene");
    scene = sceneObject->AddComponent<TreasureTowerSceneManager>();
    TreasureTowerScreens::BuildSceneLayout(*sceneObject, *scene);
    TreasureTowerSceneServices s;
    s.manager = [this] { return manager.get(); };
    s.findHUD = [this]() -> ITreasureTowerHUD* { return hud; };
    s.later = [this](double seconds, std::function<void()> step) { clock.Add(seconds, std::move(step)); };
    s.random01 = [] { return 1.0; };
    s.randomIndex = [](int) { return 0; };
    s.inTowerScene = [] { return true; };
    s.requestLoadHome = [this] { ++homeRequests; };
    s.showModal = [this](TreasureTowerSceneServices::Modal modal, std::shared_ptr<TreasureTowerActionParams>, std::int32_t,
                         std::function<void()>) {
      modals.push_back(modal);
      return true;
    };
    s.dialogShowing = [] { return false; };
    s.playSound = [this](const std::string& sound) { sounds.push_back(sound); };
    s.instantiate = [this](const std::string& name, platform::Transform* parent, std::function<void(platform::GameObject*)> made) {
      ++madeCount[name];
      made(engine.HasTemplate(name) && !missing.contains(name) ? engine.InstantiateTemplate(name, parent) : nullptr);
    };
    s.logError = [this](const std::string& line) { sceneErrors.push_back(line); };
    scene->SetServices(std::move(s));
    scene->Start();
    if (beforeLoad) beforeLoad();
    scene->OnSceneLoaded();
  }

  void Step(double seconds) {
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) {
      engine.Advance(kFrame);
      clock.Advance(kFrame);
      if (onFrame) onFrame();
    }
  }
  void StepUntil(View state, double limit = 15.0) {
    for (double t = 0.0; t < limit && scene->State() != state; t += kFrame) Step(kFrame);
    ASSERT_EQ(scene->State(), state);
  }
  // Plays the floor's first jar through to the floor change.
  void PlayFloor() {
    hud->JarSetView.Get()->Jar(0)->BT_OnTap();
    StepUntil(View::TransitionFloor);
  }

  // The times the floor on screen changed (to another object or to none) and what it became.
  struct Change {
    double at;
    std::string floor;
    const Scene::FloorPooledObject* object;
  };
  void RecordFloors() {
    last = scene->CurrentFloor().get();
    onFrame = [this] {
      const Scene::FloorPooledObject* now = scene->CurrentFloor().get();
      if (now == last) return;
      last = now;
      changes.push_back({clock.now, now ? now->PrefabName : std::string("<none>"), now});
    };
  }
  std::vector<std::string> ChangedTo() const {
    std::vector<std::string> names;
    for (const Change& c : changes) names.push_back(c.floor);
    return names;
  }
  std::size_t Pooled(const std::string& name) const {
    const auto found = scene->FloorPool().find(name);
    return found == scene->FloorPool().end() ? 0 : found->second.size();
  }
  int ActiveFloorObjects() const {
    int active = 0;
    for (const auto& [name, list] : scene->FloorPool())
      for (const Scene::Floor& floor : list) active += floor->PooledObject.Get() && floor->PooledObject.Get()->activeSelf() ? 1 : 0;
    return active;
  }
  bool Shown(const std::string& path) { return platform::UIDump::FindObject(engine, path) != nullptr; }

  platform::Engine engine;
  testing_support::DialogScene dialogs{engine};
  Clock clock;
  TreasureTowerUI ui;
  std::unique_ptr<TreasureTowerManager> manager;
  TreasureTowerHUD* hud = nullptr;
  TreasureTowerSceneManager* scene = nullptr;
  std::vector<std::string> sounds;
  std::vector<std::string> uiLog;
  std::vector<std::string> sceneErrors;
  std::vector<std::pair<double, std::string>> cries;
  std::vector<std::string> rewardedClicks;
  std::vector<TreasureTowerSceneServices::Modal> modals;
  std::map<std::string, int> madeCount;
  std::set<std::string> missing;
  std::function<void()> onFrame;
  const Scene::FloorPooledObject* last = nullptr;
  std::vector<Change> changes;
  bool purchasesAllowed = true;
  int homeRequests = 0;
};

// The intro with the defaults: the top floor at once after half a second, its prizes' show (3 s)
// less 0.3 s, the zoom out to the intro floor (its 1 s clip), a second's pause, then three scroll
// steps of 0.7 s and 0.1 s each through two transition floors to the first floor, and the jars
// 0.3 s later.
TEST_F(TowerFloors, TheIntroGoesFromTheTopFloorDownThroughTwoTransitionFloorsToTheFirstFloor) {
  Begin("F_Two,F_Two");
  RecordFloors();
  const auto takesTaps = [this] {
    const platform::CanvasGroup* group = hud->TopTweenAnchor.Get()->gameObject().GetComponent<platform::CanvasGroup>();
    return group->interactable() && group->blocksRaycasts();
  };
  // The floors above and below stand one frame's height from the one on screen.
  const float onScreen = scene->CurrentFloorAnchor.Get()->transform().position().y;
  EXPECT_NEAR(scene->NextFloorAnchor.Get()->transform().position().y - onScreen, 1100.0f, 0.5f);
  EXPECT_NEAR(scene->PreviousFloorAnchor.Get()->transform().position().y - onScreen, -1100.0f, 0.5f);
  Step(1.0);
  EXPECT_FALSE(takesTaps()) << "the HUD waits off the screen through the intro, taking no taps";
  StepUntil(View::RevealJars);
  EXPECT_TRUE(takesTaps());
  const double revealAt = clock.now;
  EXPECT_EQ(ChangedTo(), (std::vector<std::string>{kTopFloor, kIntroFloor, kTransition, kTransition, kFloor}));
  const double expected[] = {0.5, 4.2, 6.0, 6.8, 7.6};
  ASSERT_EQ(changes.size(), std::size(expected));
  for (std::size_t i = 0; i < changes.size(); ++i) EXPECT_NEAR(changes[i].at, expected[i], 0.05) << changes[i].floor;
  EXPECT_NEAR(revealAt, 7.9, 0.05);
  EXPECT_NE(changes[2].object, changes[3].object) << "the second transition floor is another instance";
  EXPECT_EQ(Pooled(kTransition), 2u);
  // Only the floor on screen is shown, where the frame's floor stands.
  EXPECT_EQ(ActiveFloorObjects(), 1);
  const platform::Vector3 at = scene->CurrentFloor()->PooledObject.Get()->transform().position();
  const platform::Vector3 want = scene->CurrentFloorAnchor.Get()->transform().position();
  EXPECT_NEAR(at.x, want.x, 0.5f);
  EXPECT_NEAR(at.y, want.y, 0.5f);
  // The theme's background stands once; the intro's effect played once.
  EXPECT_EQ(scene->BackgroundAnchor.Get()->transform().childCount(), 1);
  EXPECT_EQ(madeCount["TT_Background_Classic"], 1);
  EXPECT_EQ(madeCount["VFX_TT_IntroTopFloor_Classic"], 1);
  EXPECT_EQ(scene->JackpotTransitionAnimation.Get()->lastPlayed(), Scene::kTopFloorIntroTransitionExitAnimation);
  StepUntil(View::WaitingForInput);
  EXPECT_TRUE(sceneErrors.empty()) << sceneErrors.front();
}

// The zoom out starts 0.3 s before the top floor's show ends, and at once when the show is shorter.
TEST_F(TowerFloors, TheZoomOutStartsShortlyBeforeTheTopFloorsShowEndsAndAtOnceAfterAShortOne) {
  struct Case {
    const char* name;
    float clipLength;  // each of the panel's two clips
    float hideDelay;
    double zoomAt;
  };
  const Case cases[] = {
      {"the shipped clips and 2 s of prizes", TreasureTowerTopFloorPopup::kIntroEnterLength, 2.0f, 3.2},
      {"a show of 0.2 s", 0.05f, 0.1f, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Begin("F_Two,F_Two", kTransition, [&] {
      platform::Animation* clips = hud->TopFloorPopup.Get()->IntroAnimation.Get();
      clips->AddClip(TreasureTowerTopFloorPopup::kIntroAnimationEnter, c.clipLength);
      clips->AddClip(TreasureTowerTopFloorPopup::kIntroAnimationExit, c.clipLength);
      scene->IntroTopFloorHideRewardsDelay = c.hideDelay;
    });
    double zoomAt = -1.0;
    const double start = clock.now;
    onFrame = [&] {
      if (zoomAt < 0.0 && scene->JackpotTransitionAnimation.Get()->lastPlayed() == Scene::kTopFloorIntroTransitionExitAnimation)
        zoomAt = clock.now - start;
    };
    StepUntil(View::WaitingForInput);
    EXPECT_NEAR(zoomAt, c.zoomAt, 0.05);
    onFrame = nullptr;
    engine.Destroy(&hud->gameObject());
    engine.Destroy(&scene->gameObject());
    Step(kFrame);
    clock.steps.clear();
  }
}

// Without a transition floor the old floor scrolls out with nothing coming in; the new floor is
// loaded (the pool hands the one that left back), waits 0.6 s and scrolls in; the HUD slides back
// in (1 s) before the jars.
TEST_F(TowerFloors, WithoutATransitionFloorAFloorChangeScrollsOutLoadsWaitsAndScrollsIn) {
  Begin("F_Two,F_Two", "");
  StepUntil(View::WaitingForInput);
  const Scene::FloorPooledObject* first = scene->CurrentFloor().get();
  ASSERT_NE(first, nullptr);
  PlayFloor();
  const double start = clock.now;
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SFX_CloudIsleComplete"), sounds.end());
  RecordFloors();
  StepUntil(View::RevealJars);
  ASSERT_EQ(changes.size(), 2u) << "out to none, then the new floor";
  EXPECT_EQ(changes[0].floor, "<none>");
  EXPECT_NEAR(changes[0].at - start, 1.1, 0.07);
  EXPECT_EQ(changes[1].object, first) << "the pool handed the same floor out again";
  EXPECT_NEAR(changes[1].at - start, 2.8, 0.07);
  EXPECT_NEAR(clock.now - start, 3.8, 0.07);
  EXPECT_EQ(Pooled(kFloor), 1u);
  EXPECT_EQ(Pooled(kTransition), 0u);
  EXPECT_EQ(madeCount["VFX_TT_Transition_Classic"], 0) << "no transition floor, no effect";
}

// Floor after floor the pool's instances come back: the run's changes make no new floor objects.
TEST_F(TowerFloors, ConsecutiveFloorChangesReuseThePooledFloors) {
  Begin("F_Two,F_Two,F_Two,F_Two");
  StepUntil(View::WaitingForInput);
  const std::map<std::string, int> afterIntro = madeCount;
  for (int floor = 0; floor < 3; ++floor) {
    SCOPED_TRACE(floor);
    RecordFloors();
    PlayFloor();
    StepUntil(View::WaitingForInput);
    EXPECT_EQ(ChangedTo(), (std::vector<std::string>{kTransition, kFloor}));
    EXPECT_EQ(ActiveFloorObjects(), 1);
    changes.clear();
  }
  EXPECT_EQ(Pooled(kFloor), 1u);
  EXPECT_EQ(Pooled(kTransition), 2u);
  for (const char* name : {kFloor, kTransition, kIntroFloor, kTopFloor})
    EXPECT_EQ(madeCount[name], afterIntro.at(name)) << name;
  EXPECT_EQ(madeCount["VFX_TT_Transition_Classic"], 3) << "each change makes its effect anew";
  EXPECT_EQ(scene->VFXAnchor.Get()->transform().childCount(), 1) << "the last effect replaced the one before";
}

// A super room comes in through the zoom with its own template and leaves like a treasure room:
// the zoom back out, then the ordinary floor change through a transition floor.
TEST_F(TowerFloors, ASuperRoomEntersWithItsOwnTemplateAndLeavesLikeARoom) {
  Begin("F_Two,F_Super,F_Two,F_Two");
  StepUntil(View::WaitingForInput);
  platform::Animation* zoom = scene->JackpotTransitionAnimation.Get();
  RecordFloors();
  PlayFloor();
  const double start = clock.now;
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SFX_DiscoverNewObjectReveal"), sounds.end());
  platform::Animation* leaving = scene->CurrentFloor()->PooledObjectAnimation.Get();
  Step(kFrame);
  EXPECT_EQ(zoom->lastPlayed(), Scene::kJackpotTransitionEnterAnimation);
  EXPECT_EQ(leaving->lastPlayed(), Scene::kJackpotTransitionScaleTowerEnterAnimation);
  ASSERT_NE(scene->NextFloor(), nullptr);
  EXPECT_EQ(scene->NextFloor()->PooledObject.Get()->transform().parent(), &scene->JackpotRoomTransitionAnchor.Get()->transform())
      << "the room rides the zoom's anchor while the clip plays";
  Step(1.1);
  EXPECT_EQ(scene->NextFloor()->PooledObject.Get()->transform().parent(), &scene->FloorAnchorRoot.Get()->transform());
  StepUntil(View::RevealJars);
  ASSERT_EQ(ChangedTo(), (std::vector<std::string>{Scene::kSuperJackpotFloorPrefab}));
  EXPECT_NEAR(changes[0].at - start, 2.0, 0.07);

  // Out of the room: the next floor scales back in, the room rides the zoom out and is released.
  changes.clear();
  StepUntil(View::WaitingForInput);
  manager->SaveData()->ActiveRunInstance->CompletedFloors = 2;
  scene->TryChangeState(View::TransitionFloor, nullptr);
  Step(kFrame);
  EXPECT_EQ(zoom->lastPlayed(), Scene::kJackpotTransitionExitAnimation);
  ASSERT_NE(scene->NextFloor(), nullptr);
  EXPECT_EQ(scene->NextFloor()->PrefabName, kFloor);
  EXPECT_EQ(scene->NextFloor()->PooledObjectAnimation.Get()->lastPlayed(), Scene::kJackpotTransitionScaleTowerExitAnimation);
  StepUntil(View::RevealJars);
  EXPECT_EQ(ChangedTo(), (std::vector<std::string>{kFloor, kTransition, kFloor}));
  EXPECT_EQ(Pooled(Scene::kSuperJackpotFloorPrefab), 1u);
  EXPECT_EQ(Pooled(Scene::kJackpotFloorPrefab), 0u);
}

// Missing templates: the load finishes false with its error line and the routine goes on without
// that floor, to the jars; the floors that are there still show.
TEST_F(TowerFloors, AMissingFloorTemplateIsLoggedAndTheRoutineGoesOnWithoutIt) {
  missing = {kTopFloor, kTransition, "TT_Background_Classic"};
  Begin("F_Two,F_Two");
  RecordFloors();
  StepUntil(View::WaitingForInput);
  EXPECT_EQ(ChangedTo(), (std::vector<std::string>{kIntroFloor, "<none>", kFloor}));
  for (const char* line : {"The tower's floor TT_TopFloor_Classic could not be loaded",
                           "The tower's floor TT_TransitionFloor_Classic could not be loaded",
                           "The tower's background TT_Background_Classic could not be loaded"})
    EXPECT_NE(std::find(sceneErrors.begin(), sceneErrors.end(), line), sceneErrors.end()) << line;
  changes.clear();
  PlayFloor();
  StepUntil(View::WaitingForInput);
  EXPECT_EQ(ChangedTo(), (std::vector<std::string>{"<none>", kFloor}));

  // A scene without its frame of anchors shows no floor at all and still reaches the jars.
  bool result = true;
  scene->FloorAnchorRoot.Reset();
  scene->LoadNextFloorPrefab(TreasureTowerFloorType::Default, [&result](bool loaded) { result = loaded; });
  EXPECT_TRUE(result) << "no anchors: none is stored and the load still finishes true";
  scene->LoadNextFloorPrefab(TreasureTowerFloorType::Invalid, [&result](bool loaded) { result = loaded; });
  EXPECT_FALSE(result);
  scene->LoadTopFloorPrefab(nullptr, false, [&result](bool loaded) { result = loaded; });
  EXPECT_FALSE(result);
}

// --- The panels

constexpr const char* kTopFloorPanel = "/StateSwitch/TopFloorInteraction/TreasureTowerTopFloorPopup(Clone)";
constexpr const char* kZomblinPanel = "/StateSwitch/WaitingForZomblinResponse/TreasureTowerZomblinPopup(Clone)";

std::string TopFloorPath(const std::string& below) { return std::string(kHud) + kTopFloorPanel + below; }
std::string ZomblinPath(const std::string& below) { return std::string(kHud) + kZomblinPanel + below; }

// In the intro the top floor's panel shows the prizes, the grand prize cries for help over its three
// anchors half a second apart from half a second on, and the prizes fade out after 2 s.
TEST_F(TowerFloors, TheIntrosTopFloorCriesForHelpAndFadesItsPrizesOut) {
  platform::TweenRecorder::Clear();
  Begin("F_Two");
  Step(0.5 + kFrame);
  EXPECT_TRUE(Shown(TopFloorPath("/StateSwitch/Intro")));
  EXPECT_TRUE(Shown(TopFloorPath("/Content/OtherPrizesRoot/OtherPrize_0")));
  TreasureTowerTopFloorPopup& panel = *hud->TopFloorPopup.Get();
  EXPECT_EQ(panel.IntroAnimation.Get()->lastPlayed(), TreasureTowerTopFloorPopup::kIntroAnimationEnter);
  Step(2.2);
  ASSERT_EQ(cries.size(), 3u);
  for (std::size_t i = 0; i < cries.size(); ++i) {
    EXPECT_NEAR(cries[i].first, 0.5 + 0.5 * static_cast<double>(i + 1), 0.05);
    EXPECT_EQ(cries[i].second, "Help me! over HelpMeTextAnchor_" + std::to_string(i));
  }
  EXPECT_EQ(panel.IntroAnimation.Get()->lastPlayed(), TreasureTowerTopFloorPopup::kIntroAnimationExit);
  Step(0.6);
  // The grand prize and each other prize faded from 1 to 0 over half a second; the panel stayed.
  std::vector<std::string> faded;
  for (const auto& entry : platform::TweenRecorder::Entries())
    if (entry.kind == "Value" && entry.event == platform::TweenRecorder::Event::Started && entry.duration == 0.5f && entry.x == 1.0f && entry.y == 0.0f)
      faded.push_back(entry.target);
  EXPECT_EQ(faded, (std::vector<std::string>{"GrandPrizeDrawnObject", "OtherPrize_0", "OtherPrize_1", "OtherPrize_2", "OtherPrize_3"}));
  // The zoom out has taken the panel away: the header shows nothing until the jars.
  StepUntil(View::WaitingForInput);
  EXPECT_FALSE(Shown(TopFloorPath("")));
}

// The top floor: two other prizes fill two of the four views; the first two taps shake the cage and
// count down, the third opens it 0.1 s after its shake and the panel turns to the claim; the claim
// takes every prize into the visit's rewards and the collect step follows.
TEST_F(TowerFloors, TheThirdTapOpensTheCageAndTheClaimTakesThePrizes) {
  Begin("F_Two");
  StepUntil(View::WaitingForInput);
  PlayFloor();
  StepUntil(View::WaitingForTopFloorAction);
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SFX_LevelComplete_3"), sounds.end());
  ASSERT_NE(scene->CurrentFloor(), nullptr);
  EXPECT_EQ(scene->CurrentFloor()->PrefabName, kTopFloor);
  EXPECT_TRUE(Shown(TopFloorPath("/StateSwitch/Tap")));
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Shown(TopFloorPath("/Content/OtherPrizesRoot/OtherPrize_" + std::to_string(i))), i < 2) << "view " << i;
  EXPECT_TRUE(Shown(TopFloorPath("/Content/TapsLeftStateSwitch/Disabled")));
  TreasureTowerTopFloorPopup& panel = *hud->TopFloorPopup.Get();
  EXPECT_EQ(panel.CanvasGroup.Get()->alpha(), 0.0f) << "the panel fades in after its delay";
  Step(1.2);
  EXPECT_FLOAT_EQ(panel.CanvasGroup.Get()->alpha(), 1.0f);

  for (const char* left : {"2", "1"}) {
    SCOPED_TRACE(left);
    panel.BT_OnTap();
    Step(kFrame);
    EXPECT_EQ(scene->State(), View::AnimateTopFloorInteraction);
    panel.BT_OnTap();  // during the shake: not counted
    EXPECT_TRUE(Shown(TopFloorPath(std::string("/Content/TapsLeftStateSwitch/") + left)));
    StepUntil(View::WaitingForTopFloorAction);
    EXPECT_TRUE(Shown(TopFloorPath("/Content/CageContainer")));
    EXPECT_TRUE(Shown(TopFloorPath("/StateSwitch/Tap")));
  }
  EXPECT_EQ(scene->TopFloorTapsLeft(), 1);
  panel.BT_OnTap();
  Step(kFrame);
  EXPECT_TRUE(Shown(TopFloorPath("/Content/CageContainer"))) << "the cage opens 0.1 s after the shake";
  Step(0.1);
  EXPECT_FALSE(Shown(TopFloorPath("/Content/CageContainer")));
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SFX_PopHighLevelLootOrb"), sounds.end());
  StepUntil(View::WaitingForClaimTopFloorRewards);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SFX_Bundle_BuildSwoop at TreasureTowerTopFloorPopup(Clone) level 2"), 3)
      << "one swoop per counted tap";
  EXPECT_TRUE(Shown(TopFloorPath("/StateSwitch/ReadyToClaim/BT_ClaimTopFloorRewards")));
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SFX_RefillEnergy"), sounds.end());

  const std::size_t before = scene->GetEarnedRewards().size();
  panel.BT_ClaimTopFloorRewards();
  StepUntil(View::CollectRewards);
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SFX_GemAppear"), sounds.end());
  const auto earned = scene->GetEarnedRewards();
  EXPECT_EQ(earned.size(), before + 2u) << "the grand prize and the other prizes, merged by template";
  EXPECT_TRUE(std::any_of(earned.begin(), earned.end(), [](const auto& r) { return r.Prefab == "Gem_Chest_1"; }));
  EXPECT_EQ(modals.back(), TreasureTowerSceneServices::Modal::CollectRewards);
}

// The zomblin's panel: the price and the floors without zomblins, the pay button only while
// purchases are allowed, the watch button hidden as the manager allows no ad; paying goes on, and
// in the no-purchase mode a press is refused; the back button leaves through the panel.
TEST_F(TowerFloors, TheZomblinPanelOffersToPayOnlyWhilePurchasesAreAllowed) {
  struct Case {
    const char* name;
    bool purchases;
  };
  for (const Case c : {Case{"purchases allowed", true}, Case{"no-purchase mode", false}}) {
    SCOPED_TRACE(c.name);
    purchasesAllowed = c.purchases;
    Begin("F_Zomblin,F_Two");
    StepUntil(View::WaitingForInput);
    hud->JarSetView.Get()->Jar(0)->BT_OnTap();
    StepUntil(View::WaitingForZomblinResponse);
    TreasureTowerZomblinPopup& panel = *hud->ZomblinPopup.Get();
    EXPECT_TRUE(Shown(ZomblinPath("")));
    EXPECT_EQ(Shown(ZomblinPath("/PayToContinueButtonContainer/BT_PayToContinue")), c.purchases);
    EXPECT_FALSE(Shown(ZomblinPath("/W2EButtonContainer")));
    EXPECT_EQ(panel.ZomblinPayToContinueCostLabel.Get()->text(), std::to_string(manager->GetPayToContinueGemCost()));
    EXPECT_EQ(panel.NoZomblinsLabel.Get()->text(), "No zomblins for 3 floors");
    EXPECT_EQ(panel.ZomblinIcon.Get()->CachedPrefab(), TreasureTowerSceneManager::kZomblinPrefabs[0]);
    const std::int64_t gems = held[CurrencyID::Premium];
    panel.BT_PayToContinueAction();
    Step(0.5);
    if (c.purchases) {
      EXPECT_LT(held[CurrencyID::Premium], gems) << "the gems paid";
      EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SFX_TT_SpendGems"), sounds.end());
      StepUntil(View::WaitingForInput);
    } else {
      EXPECT_EQ(held[CurrencyID::Premium], gems);
      EXPECT_EQ(uiLog, std::vector<std::string>{"Failed to pay to continue Treasure Tower, purchases are disabled!"});
      EXPECT_EQ(scene->State(), View::WaitingForZomblinResponse);
      hud->BT_OnBackButtonTapped();
      Step(kFrame);
      EXPECT_EQ(scene->State(), View::WaitingForConfirmLeaveWithoutRewards);
      EXPECT_EQ(modals.back(), TreasureTowerSceneServices::Modal::ConfirmLeaveWithoutRewards);
    }
    // Shown without parameters the panel takes the first zomblin.
    panel.Show(nullptr);
    EXPECT_EQ(panel.ZomblinIcon.Get()->CachedPrefab(), TreasureTowerZomblinPopup::kDefaultZomblinPrefab);
    // The watch button's press (never shown here) reports its click and hides the button.
    panel.W2EButtonContainer.Get()->SetActive(true);
    panel.BT_W2EToContinueAction();
    EXPECT_EQ(rewardedClicks, std::vector<std::string>{"tt_avoid_zomblins click -1"});
    EXPECT_FALSE(panel.W2EButtonContainer.Get()->activeSelf());
    rewardedClicks.clear();
    engine.Destroy(&hud->gameObject());
    engine.Destroy(&scene->gameObject());
    Step(kFrame);
    clock.steps.clear();
    uiLog.clear();
    sounds.clear();
  }
}

}  // namespace
}  // namespace ashvale::treasure_tower_test
