// The tower scene's view states frame-stepped over a scripted HUD: the floor's reward path, the
// zomblin path, the jackpot upsell, the top floor's cage, leaving, the back button, the first-time
// help, anticipation and the earned list.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TreasureTowerTestSupport.h"
#include "features/treasure_tower/TreasureTowerSceneManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale::treasure_tower_test {
namespace {

using View = TreasureTowerViewState;
using Type = TreasureTowerAction::ActionType;
using Modal = TreasureTowerSceneServices::Modal;

// Keeps every call and holds each completion until the test finishes it.
struct ScriptedHUD final : ITreasureTowerHUD {
  void Init() override { calls.push_back("Init"); }
  // Counted apart from calls, so a refresh cannot push the last display call away from
  // calls.back(), which several tests read.
  void Refresh(const std::shared_ptr<TreasureTowerActionParams>&) override { ++refreshes; }
  // The completion is stored, not called, so a test can look at the state while the jars are still
  // fading in.
  void DisplayJars(const std::shared_ptr<TreasureTowerActionParams>&, bool doFade, Done done) override {
    calls.push_back(std::string("DisplayJars fade=") + (doFade ? "1" : "0"));
    waiting.push_back(std::move(done));
  }
  // Gets no completion: the scene stays on the upsell until the player answers it.
  void DisplayJackpotUpsell(std::int32_t index, bool isSuper) override {
    calls.push_back("DisplayJackpotUpsell " + std::to_string(index) + (isSuper ? " super" : ""));
  }
  void OnRevealReward(std::int32_t index, const SaveData_TreasureTowerReward& reward, TreasureTowerFloorType, Done done) override {
    calls.push_back("OnRevealReward " + std::to_string(index) + " " + reward.Prefab.value_or(""));
    waiting.push_back(std::move(done));
  }
  // Has no completion either. The scene times this step with a queued wait, which tests move
  // forward with Wait and not with Finish.
  void OnRevealZomblin(std::int32_t index, const std::string& prefab) override {
    calls.push_back("OnRevealZomblin " + std::to_string(index) + " " + prefab);
  }
  // Keeps just the number of missed rewards, since which ones are left depends on what the jar
  // gave.
  void OnRevealMissedRewards(const std::vector<SaveData_TreasureTowerReward>& others, std::int32_t, TreasureTowerFloorType,
                             const std::string&, Done done) override {
    calls.push_back("OnRevealMissedRewards " + std::to_string(others.size()));
    waiting.push_back(std::move(done));
  }
  void PlayAnticipationAnimation(std::int32_t index, Done done) override {
    calls.push_back("PlayAnticipationAnimation " + std::to_string(index));
    waiting.push_back(std::move(done));
  }
  void DooberRewardToRewardsList(const SaveData_TreasureTowerReward& reward, std::int32_t, bool, Done done) override {
    calls.push_back("Doober " + reward.Prefab.value_or(""));
    waiting.push_back(std::move(done));
  }
  void MarkRewardsListDirty() override { calls.push_back("MarkRewardsListDirty"); }
  void InitTopFloor(const SaveData_TreasureTowerTopFloor*, bool) override { calls.push_back("InitTopFloor"); }
  void OnTopFloorStateChange(std::int32_t taps) override { calls.push_back("OnTopFloorStateChange " + std::to_string(taps)); }
  void PlayTopFloorInteractionAnimation(std::int32_t taps) override {
    calls.push_back("PlayTopFloorInteractionAnimation " + std::to_string(taps));
  }
  void OnRarityHelpOpened() override { calls.push_back("OnRarityHelpOpened"); }
  void OnRarityHelpClosed() override { calls.push_back("OnRarityHelpClosed"); }
  void BT_OnRarityHelpButtonTapped() override { calls.push_back("BT_OnRarityHelpButtonTapped"); }
  void ShowThreeJars() override { calls.push_back("ShowThreeJars"); }
  void Cleanup() override { calls.push_back("Cleanup"); }
  // The one completion called at once. It never enters waiting, so tests need no extra Finish for
  // the HUD sliding in. It may be empty, hence the check.
  void TweenInHUD(bool top, bool, float, Done done) override {
    calls.push_back(std::string("TweenInHUD top=") + (top ? "1" : "0"));
    if (done) done();
  }
  void TweenOutHUD(bool, bool, float) override { calls.push_back("TweenOutHUD"); }
  void OnTransitionFloor(std::int32_t floor) override { calls.push_back("OnTransitionFloor " + std::to_string(floor)); }
  void InitTopFloorForIntro(const SaveData_TreasureTowerTopFloor*) override { calls.push_back("InitTopFloorForIntro"); }
  float PlayTopFloorIntroAnimation(float) override { return introLength; }

  // Finishes the oldest animation still running.
  void Finish() {
    ASSERT_FALSE(waiting.empty()) << "no animation is running";
    Done done = std::move(waiting.front());
    waiting.erase(waiting.begin());
    done();
    if (settle) settle();
  }
  // Searches the whole history, so it proves that a call happened but not when or how often. Tests
  // that need the order look at calls.front() or calls.back().
  bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
  // For calls whose ending depends on the reward drawn, such as Dreamflower_1 or Dreamflower_2.
  bool CalledStartingWith(const std::string& start) const {
    return std::any_of(calls.begin(), calls.end(), [&start](const std::string& call) { return call.starts_with(start); });
  }

  std::vector<std::string> calls;
  // Oldest first; Finish takes from the front.
  std::vector<Done> waiting;
  int refreshes = 0;
  float introLength = 0.0f;
  // Plays out a floor change or the intro that an animation's end started.
  std::function<void()> settle;
};

// A run of a plain floor, a jackpot floor and a zomblin floor under the top floor; the scene over a
// scripted HUD, a clock of queued waits and recorded dialogs.
struct SceneWorld : TowerWorld {
  SceneWorld() {
    definitions.insert({"Gem_Chest_1", "Dreamflower_1"});
    Row zomblin = FloorRow("F_Zomblin", "Default", {{"Common", "Dreamflower_1", "1"}, {"Common", "Dreamflower_2", "1"}}, "0", {}, "1");
    Row jackpot = FloorRow("F_Jackpot", "Jackpot", {{"Common", "Dreamflower_1", "1"}, {"Rare", "Gem_Chest_1", "1"}});
    // Index 19 is the last of the 20 columns given to Sheet below, so the row has to be filled
    // that far before this assignment.
    jackpot[19] = "30";
    sheets[TreasureTowerData::kDataSheetFloors] = Sheet(TreasureTowerData::kDataSheetFloors,
        {FloorRow("F_Ftue", "Default", {{"Common", "Dreamflower_2", "1"}}),
         FloorRow("F_Plain", "Default", {{"Common", "Dreamflower_1", "2"}, {"Common", "Dreamflower_2", "1"}}), zomblin, jackpot},
        20);
    // The order of the floors in this run is what the tests rely on: with CompletedFloors at 0 the
    // plain floor is next, at 1 the jackpot, at 2 the zomblin, and at 3 the top floor.
    sheets[TreasureTowerData::kDataSheetRuns] = Sheet(TreasureTowerData::kDataSheetRuns,
        {{"Run_Ftue", "F_Ftue", "x", "Top", "Generic"}, {"Run_Main", "F_Plain,F_Jackpot,F_Zomblin", "", "Top", "Generic"}}, 5);
    values["data"] = nlohmann::json::object();
    values["continueRun"] = nlohmann::json::object();
    values["jackpotFloor"] = nlohmann::json::object();
    held[CurrencyID::Premium] = 500;
    // The sheets, values and balance above are in place before the manager starts and generates
    // its run from them.
    manager = Started();
    // EXPECT and not ASSERT, because the ASSERT macros return with a value-less statement that a
    // constructor does not allow.
    EXPECT_TRUE(manager->TryGenerateTreasureTowerRunInstance(false, std::nullopt));
    // The first-time help was seen, so only the tests that ask for it see it.
    manager->SaveData()->FTUEState->LastViewed = SaveData_TreasureTowerFTUEState::FTUE_States::Rarities;
    scene = engine.CreateGameObject("TreasureTowerScene")->AddComponent<TreasureTowerSceneManager>();
    TreasureTowerSceneServices s;
    // The services capture this world by pointer and read its fields at the time of the call. A
    // test can therefore still change withHUD, draw or inTowerScene after construction, but the
    // world must not be moved and must outlive the scene.
    s.manager = [this] { return manager.get(); };
    s.findHUD = [this]() -> ITreasureTowerHUD* { return withHUD ? &hud : nullptr; };
    // Queues the step with its delay and runs nothing. Time passes in these tests just through
    // Wait.
    s.later = [this](double seconds, std::function<void()> step) { waits.emplace_back(seconds, std::move(step)); };
    s.random01 = [this] { return draw; };
    // A fixed index keeps the scene's random picks the same in each run of the tests.
    s.randomIndex = [](int) { return 1; };
    s.inTowerScene = [this] { return inTowerScene; };
    s.requestLoadHome = [this] { ++homeRequests; };
    s.sendEndStats = [this](float seconds) { endStats.push_back(seconds); };
    // Records which dialog was asked for and its help step, and keeps the closing callback
    // uncalled, so a dialog counts as open until the test moves on. The callback of a later dialog
    // replaces the earlier one.
    s.showModal = [this](Modal modal, std::shared_ptr<TreasureTowerActionParams>, std::int32_t ftue, std::function<void()> closed) {
      modals.emplace_back(modal, ftue);
      rarityClosed = std::move(closed);
      return modalsInBuild;
    };
    s.dialogShowing = [] { return false; };
    s.logError = [this](const std::string& line) { errors.push_back(line); };
    s.logInfo = [this](const std::string& line) { infos.push_back(line); };
    scene->SetServices(std::move(s));
    hud.settle = [this] { Settle(); };
  }
  // The scene has to go first. Members are destroyed in reverse order, so the engine, declared
  // before the manager and the HUD, would otherwise take the scene down after both are gone. The
  // pointer is null when a test has destroyed the scene itself.
  ~SceneWorld() {
    if (scene) engine.DestroyImmediate(&scene->gameObject());
  }

  SaveData_TreasureTowerRunInstance& Run() { return *manager->SaveData()->ActiveRunInstance; }
  // Runs the waits queued so far whose time has come after the given seconds, in order.
  void Wait(double seconds) {
    std::vector<std::pair<double, std::function<void()>>> due;
    for (auto it = waits.begin(); it != waits.end();) {
      // The tolerance absorbs rounding: a wait of 0.3 less 0.29 leaves slightly more than 0.01 in
      // doubles, and Wait(0.01) would miss it without the margin.
      if (it->first <= seconds + 1e-9) {
        due.push_back(std::move(*it));
        it = waits.erase(it);
      } else {
        it->first -= seconds;
        ++it;
      }
    }
    for (auto& [at, step] : due) step();
  }
  // Runs the timed steps of the intro or a floor change, in time order, until it has ended.
  void Settle() {
    while ((scene->State() == View::Initializing || scene->State() == View::TransitionFloor) && !waits.empty()) {
      const auto next = std::min_element(waits.begin(), waits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      Wait(next->first);
    }
  }
  // Queues the action and runs one frame, since the scene picks actions up in Tick. The parameters
  // are left out when no jar is given, except for SelectJar, which gets them even with the index
  // -1.
  void Tap(Type type, std::int32_t jar = -1) {
    auto params = std::make_shared<TreasureTowerActionParams>();
    params->SelectedJarIndex = jar;
    manager->EnqueueTreasureTowerAction(type, jar < 0 && type != Type::SelectJar ? nullptr : params);
    scene->Tick(0.016f);
    Settle();
  }
  // Opens the scene, plays the intro through to its end and lets one frame pass, so a test begins
  // with the first floor's jars fading in or with the top floor ready.
  void Load() {
    scene->OnSceneLoaded();
    Settle();
    scene->Tick(0.016f);
  }

  platform::Engine engine{platform::EngineOptions{}};
  std::unique_ptr<TreasureTowerManager> manager;
  TreasureTowerSceneManager* scene = nullptr;
  ScriptedHUD hud;
  bool withHUD = true;
  double draw = 0.99;
  bool inTowerScene = true;
  bool modalsInBuild = true;
  int homeRequests = 0;
  std::vector<float> endStats;
  std::vector<std::pair<Modal, std::int32_t>> modals;
  std::function<void()> rarityClosed;
  // The first value is the time still to go, not a point in time; Wait lowers it for the steps
  // that are not yet due.
  std::vector<std::pair<double, std::function<void()>>> waits;
};

// Walks one floor from state to state, finishing one animation at a time. Between two Finish calls
// the scene must not move on by itself, which is why the state is checked before and after each.
TEST(TowerScene, AFloorsRewardPathReachesTheNextFloorsJars) {
  SceneWorld world;
  world.Load();
  EXPECT_EQ(world.hud.calls.front(), "Init");
  EXPECT_TRUE(world.hud.Called("TweenOutHUD"));
  EXPECT_TRUE(world.hud.Called("OnTransitionFloor 0"));
  EXPECT_TRUE(world.hud.Called("DisplayJars fade=1"));
  EXPECT_EQ(world.scene->State(), View::RevealJars) << "the jars are still fading in";
  EXPECT_EQ(world.funnelEvents.back().step, TreasureTowerFunnelEventSteps::visible);
  world.hud.Finish();
  EXPECT_EQ(world.scene->State(), View::WaitingForInput);

  world.Tap(Type::SelectJar, 1);
  EXPECT_EQ(world.scene->State(), View::RevealReward);
  // The plain floor holds two flower rewards and the draw decides between them, so just the common
  // start of the name is checked.
  EXPECT_TRUE(world.hud.CalledStartingWith("OnRevealReward 1 Dreamflower_"));
  world.hud.Finish();
  EXPECT_EQ(world.scene->State(), View::AddRewardToList);
  EXPECT_TRUE(world.hud.CalledStartingWith("Doober Dreamflower_"));
  EXPECT_TRUE(world.scene->GetEarnedRewards().empty()) << "the list grows once the reward has flown there";
  world.hud.Finish();
  EXPECT_EQ(world.scene->State(), View::RevealMissedRewards);
  ASSERT_EQ(world.scene->GetEarnedRewards().size(), 1u);
  // The floor has two rewards; one was won, so one is left to show as missed.
  EXPECT_TRUE(world.hud.Called("OnRevealMissedRewards 1"));
  world.hud.Finish();
  // The floor completes by itself: the transition finishes at once and the next floor's jars fade in.
  EXPECT_EQ(world.Run().CompletedFloors, 1);
  EXPECT_EQ(world.scene->State(), View::RevealJars);
  EXPECT_EQ(world.hud.calls.back(), "DisplayJars fade=1");
  // Exactly one animation is running. A leftover completion from the finished floor would make
  // this 2 and shift each later Finish.
  EXPECT_TRUE(world.hud.waiting.size() == 1);
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST(TowerScene, AZomblinWaitsASecondForTheAnswerAndPayingShowsTheJarsAgain) {
  SceneWorld world;
  // Set before Load, because the scene chooses what to show from the completed floors when it
  // opens.
  world.Run().CompletedFloors = 2;  // the zomblin floor
  world.Load();
  world.hud.Finish();
  world.Tap(Type::SelectJar, 0);
  EXPECT_EQ(world.scene->State(), View::RevealZomblin);
  EXPECT_TRUE(world.hud.Called("OnRevealZomblin 0 Zomblin_2_Root"));
  // The jar's index is left on the manager, where it is still found after the reveal's parameters
  // are gone.
  EXPECT_EQ(world.manager->ReturnZomblinIndex, 0);
  // The wait is one second: 0.9 is not enough, and the further 0.1 completes it.
  world.Wait(0.9);
  EXPECT_EQ(world.scene->State(), View::RevealZomblin);
  world.Wait(0.1);
  EXPECT_EQ(world.scene->State(), View::WaitingForZomblinResponse);
  world.Tap(Type::PayToContinue, 0);
  EXPECT_EQ(world.scene->State(), View::RevealJars);
  EXPECT_TRUE(world.hud.Called("ShowThreeJars"));
  EXPECT_EQ(world.hud.calls.back(), "DisplayJars fade=0") << "a paid continue does not fade the jars in again";
  world.hud.Finish();
  EXPECT_EQ(world.scene->State(), View::WaitingForInput);
  // The run goes on after the payment: another jar on the same floor gives a reward in place of a
  // second zomblin.
  world.Tap(Type::SelectJar, 1);
  EXPECT_EQ(world.scene->State(), View::RevealReward);
}

TEST(TowerScene, AJackpotFloorOffersTheUpsellAfterItsFirstReward) {
  SceneWorld world;
  world.Run().CompletedFloors = 1;  // the jackpot floor
  world.Load();
  world.hud.Finish();
  EXPECT_EQ(world.scene->State(), View::WaitingForInput) << "the first jar goes through the player's pick";
  world.Tap(Type::SelectJar, 2);
  // Two completions stand between the pick and the offer. The upsell must not appear while the
  // reward is still flying to the list.
  world.hud.Finish();  // the reveal
  world.hud.Finish();  // the flight to the list
  EXPECT_EQ(world.scene->State(), View::WaitingForJackpotInteraction);
  // Called compares whole strings, so this also shows that the upsell was not a super one, which
  // would have added a word to the line.
  EXPECT_TRUE(world.hud.Called("DisplayJackpotUpsell 2"));
  // Declining the upsell takes the floor back to the usual path, with the missed rewards shown
  // next.
  world.Tap(Type::ContinueJackpotFloor);
  EXPECT_EQ(world.scene->State(), View::RevealMissedRewards);
}

TEST(TowerScene, TheCageOpensOnTheThirdTap) {
  SceneWorld world;
  // As many floors completed as the run has, so no floor is left and the scene opens on the top
  // floor.
  world.Run().CompletedFloors = static_cast<std::int32_t>(world.Run().FloorInstances.size());
  world.Load();
  EXPECT_TRUE(world.hud.Called("InitTopFloor"));
  EXPECT_EQ(world.scene->State(), View::WaitingForTopFloorAction);
  EXPECT_EQ(world.scene->TopFloorTapsLeft(), 3);
  // Each round taps twice but lowers the count by one, from 3 to 2 and then to 1, because the
  // scene is already shaking at the second tap. The shake lasts 0.3 s: 0.29 keeps the state and
  // the last 0.01 ends it.
  for (int tap = 1; tap <= 2; ++tap) {
    SCOPED_TRACE(tap);
    world.Tap(Type::TopFloorInteraction);
    EXPECT_EQ(world.scene->State(), View::AnimateTopFloorInteraction);
    world.Tap(Type::TopFloorInteraction);  // during the shake: dropped
    EXPECT_EQ(world.scene->TopFloorTapsLeft(), 3 - tap);
    world.Wait(0.29);
    EXPECT_EQ(world.scene->State(), View::AnimateTopFloorInteraction);
    world.Wait(0.01);
    EXPECT_EQ(world.scene->State(), View::WaitingForTopFloorAction);
  }
  world.Tap(Type::TopFloorInteraction);
  world.Wait(0.3);
  EXPECT_EQ(world.scene->State(), View::AnimateTopFloorInteraction) << "the last tap waits 0.6 s";
  world.Wait(0.3);
  EXPECT_EQ(world.scene->State(), View::RevealTopFloorRewards);
  world.Wait(0.3);
  EXPECT_EQ(world.scene->State(), View::WaitingForClaimTopFloorRewards);

  world.Tap(Type::ClaimTopFloorRewards);
  EXPECT_EQ(world.scene->State(), View::AnimateTopFloorClaimRewards);
  // The rewards are granted at the claim, before the collect dialog appears, so they do not depend
  // on the player getting through that dialog.
  EXPECT_TRUE(world.Run().RewardsGranted);
  EXPECT_FALSE(world.scene->GetEarnedRewards().empty());
  world.Wait(0.3);
  EXPECT_EQ(world.scene->State(), View::CollectRewards);
  EXPECT_EQ(world.modals.back().first, Modal::CollectRewards);
  // Leaving from here closes the run, sends the end statistics once, asks for the home scene once
  // and cleans up the HUD.
  world.scene->TryChangeState(View::ExitFeature, nullptr);  // the dialog's continue
  EXPECT_TRUE(world.Run().DidComplete);
  EXPECT_EQ(world.homeRequests, 1);
  EXPECT_EQ(world.endStats.size(), 1u);
  EXPECT_TRUE(world.hud.Called("Cleanup"));
}

// Nothing has been earned on the first floor, so there is nothing to show in a collect dialog. The
// run is still marked as granted and completed, which keeps the next camp load from treating it as
// left open.
TEST(TowerScene, LeavingWithNoFloorDoneSkipsTheCollectStep) {
  SceneWorld world;
  world.Load();
  world.hud.Finish();
  world.Tap(Type::RequestLeaveWithRewards);
  EXPECT_EQ(world.scene->State(), View::WaitingForConfirmLeaveWithRewards);
  EXPECT_EQ(world.modals.back().first, Modal::ConfirmLeaveWithRewards);
  world.Tap(Type::ConfirmLeaveWithRewards);
  EXPECT_EQ(world.scene->State(), View::ExitFeature);
  // The list of dialogs still ends with the question that was confirmed, so none was opened after
  // it.
  EXPECT_EQ(world.modals.back().first, Modal::ConfirmLeaveWithRewards) << "no collect dialog";
  EXPECT_TRUE(world.Run().RewardsGranted);
  EXPECT_TRUE(world.Run().DidComplete);
  EXPECT_EQ(world.homeRequests, 1);
}

// Each state is entered directly in a fresh world and the button pressed once. A state waiting for
// the player asks for confirmation, with the zomblin's variant warning of leaving without rewards.
// A running animation ignores the press.
TEST(TowerScene, TheBackButtonAsksWhatItsStateAllows) {
  struct Case {
    View state;
    std::optional<View> next;  // none: the state stays
    int homeRequests;          // asked by the press itself
  };
  const std::vector<Case> cases = {
      {View::WaitingForInput, View::WaitingForConfirmLeaveWithRewards, 0},
      {View::WaitingForTopFloorAction, View::WaitingForConfirmLeaveWithRewards, 0},
      {View::WaitingForJackpotInteraction, View::WaitingForConfirmLeaveWithRewards, 0},
      {View::WaitingForZomblinResponse, View::WaitingForConfirmLeaveWithoutRewards, 0},
      {View::ExitFeature, std::nullopt, 1},
      {View::RevealReward, std::nullopt, 0},
      {View::AnimateTopFloorInteraction, std::nullopt, 0},
      {View::RevealTopFloorRewards, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    SceneWorld world;
    // Without a HUD there are no animations, so the state under test stays where it was put until
    // the press.
    world.withHUD = false;
    world.scene->Start();
    auto params = std::make_shared<TreasureTowerActionParams>();
    // An empty list that is present, not a missing one, so states that read the earned rewards
    // find something to read.
    params->EarnedRewards.emplace();
    world.scene->TryChangeState(c.state, params);
    world.waits.clear();
    // Entering ExitFeature asks for the home scene by itself, so the count is taken after that and
    // just the press's own request is compared.
    const int before = world.homeRequests;
    world.scene->OnBackButtonTapped();
    EXPECT_EQ(world.scene->State(), c.next.value_or(c.state));
    EXPECT_EQ(world.homeRequests - before, c.homeRequests);
  }
  // Back in ExitFeature once the game has left the tower's state asks nothing.
  SceneWorld world;
  world.scene->Start();
  world.scene->TryChangeState(View::ExitFeature, nullptr);
  world.inTowerScene = false;
  world.scene->OnBackButtonTapped();
  // The one request comes from entering the state; the press added none.
  EXPECT_EQ(world.homeRequests, 1);
}

// The state is changed even though its step cannot run: State() reports the new value, one line is
// logged, and neither the HUD nor the queue of waits is touched.
TEST(TowerScene, AStateWithoutItsParametersLogsAndDoesNothing) {
  struct Case {
    View state;
    const char* line;
  };
  const std::vector<Case> cases = {
      {View::RevealReward, "Reveal Reward state requires Action Params! Check your call to TryChangeState()"},
      {View::AddRewardToList, "AddRewardToList state requires Action Params! Check your call to TryChangeState()"},
      {View::RevealZomblin, "Reveal Zomblin state requires Action Params! Check your call to TryChangeState()"},
      {View::WaitingForJackpotInteraction, "Waiting For Jackpot Interaction requires Action Params!"},
      {View::Idle, "Undefined Treasure Tower View State 0"},
      {static_cast<View>(21), "Undefined Treasure Tower View State 21"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SceneWorld world;
    world.scene->Start();
    // Counted after Start, so calls made while starting are not mistaken for calls of the state.
    const std::size_t calls = world.hud.calls.size();
    world.scene->TryChangeState(c.state, nullptr);
    EXPECT_EQ(world.scene->State(), c.state);
    ASSERT_EQ(world.errors.size(), 1u);
    EXPECT_EQ(world.errors.front(), c.line);
    EXPECT_EQ(world.hud.calls.size(), calls) << "nothing is shown";
    EXPECT_TRUE(world.waits.empty());
  }
}

TEST(TowerScene, ACompletionCalledTwiceOrAfterTheSceneIsGoneDoesNothingMore) {
  SceneWorld world;
  world.Load();
  // A copy taken before Finish uses up the original. Calling it later is the second call of the
  // same completion.
  ITreasureTowerHUD::Done jars = world.hud.waiting.front();
  world.hud.Finish();
  const int refreshes = world.hud.refreshes;
  jars();
  EXPECT_EQ(world.hud.refreshes, refreshes);
  // A repeated completion is logged once and otherwise ignored; without that guard it would push
  // the scene through a step twice.
  EXPECT_EQ(world.errors.size(), 1u);
  world.Tap(Type::SelectJar, 0);
  ITreasureTowerHUD::Done reveal = world.hud.waiting.front();
  world.engine.DestroyImmediate(&world.scene->gameObject());
  // Cleared so that the world's destructor does not destroy the scene a second time. From here on
  // Finish cannot be used, since settling reads the scene, and the completion is called directly.
  world.scene = nullptr;
  reveal();
  EXPECT_EQ(world.manager->SceneManager(), nullptr);
  // Unlike the repeated call, one that arrives after the scene is gone adds no line: the count is
  // still the 1 from before.
  EXPECT_EQ(world.errors.size(), 1u);
}

TEST(TowerScene, TheFirstTimeHelpFollowsTheFloorsDone) {
  struct Case {
    std::int32_t completed;
    std::optional<std::int32_t> step;
  };
  // The step is the number of completed floors plus one, so 2 floors done show step 3. With all 3
  // done the top floor is next and has no help of its own.
  const std::vector<Case> cases = {{0, 1}, {1, 2}, {2, 3}, {3, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.completed);
    SceneWorld world;
    // Undoes the world's own setting, which marks the help as already seen.
    world.manager->SaveData()->FTUEState->LastViewed = SaveData_TreasureTowerFTUEState::FTUE_States::Appear;
    world.Run().CompletedFloors = c.completed;
    world.scene->Start();
    world.scene->TryShowFTUE();
    if (!c.step) {
      EXPECT_TRUE(world.modals.empty());
      continue;
    }
    ASSERT_EQ(world.modals.size(), 1u);
    EXPECT_EQ(world.modals[0], std::make_pair(Modal::FTUE, *c.step));
    EXPECT_EQ(world.tutorialEvents.back().second, *c.step);
    // The step shown is remembered in the save, and that is what keeps the second call below from
    // showing it again.
    EXPECT_EQ(static_cast<std::int32_t>(world.manager->SaveData()->FTUEState->LastViewed), *c.step);
    world.scene->TryShowFTUE();
    EXPECT_EQ(world.modals.size(), 1u) << "a step is shown once";
  }
}

TEST(TowerScene, AnticipationIsOffUnlessSetAndItsCooldownCountsFloors) {
  SceneWorld world;
  // A draw of 0 would win at any odds above zero, so the first refusal can come just from the
  // switch being off.
  world.draw = 0.0;
  const SaveData_TreasureTowerReward reward;
  EXPECT_FALSE(world.scene->ShouldShowAnticipation(&reward, true, false, false)) << "off unless the scene sets it";
  world.scene->DebugForceAnticipationAnimation();
  EXPECT_TRUE(world.scene->ShouldShowAnticipation(&reward, false, false, false));
  EXPECT_FALSE(world.scene->ShouldShowAnticipation(&reward, false, false, false)) << "the debug force works once";

  world.scene->AnticipationEnabled = true;
  // The same draw of 0.15 loses with the second argument false and wins with it true. That the win
  // is possible also shows that the forced showing above left no cooldown behind.
  world.draw = 0.15;  // above the default odds, within the zomblin odds
  EXPECT_FALSE(world.scene->ShouldShowAnticipation(&reward, false, false, false));
  EXPECT_TRUE(world.scene->ShouldShowAnticipation(&reward, true, false, false));
  // Showing the animation starts a cooldown of 5. The next call has the same draw and the same
  // odds and is refused for that reason alone.
  EXPECT_EQ(world.scene->AnticipationCooldown(), 5);
  EXPECT_FALSE(world.scene->ShouldShowAnticipation(&reward, true, false, false)) << "cooling down";
  world.scene->Start();
  // Reaching the end of a floor lowers the cooldown by one, from 5 to 4; neither time nor further
  // requests do.
  world.scene->TryChangeState(View::WaitingForCompleteFloorInteraction, nullptr);
  EXPECT_EQ(world.scene->AnticipationCooldown(), 4);
}

TEST(TowerScene, TheEarnedListMergesByTemplateAndSortsForDisplay) {
  SceneWorld world;
  world.scene->Start();
  auto params = std::make_shared<TreasureTowerActionParams>();
  const auto reward = [](const char* name, std::int32_t amount, TreasureTowerRarity rarity) {
    SaveData_TreasureTowerReward r;
    r.Prefab = name;
    r.Amount = amount;
    r.Rarity = rarity;
    return r;
  };
  // Egg_B comes twice, with 2 and 3, and merges into one entry of 5 at its first position. The
  // merged order is Egg_B, Egg_A, Egg_C with the indexes 0, 1 and 2.
  params->EarnedRewards = std::vector<SaveData_TreasureTowerReward>{
      reward("Egg_B", 2, TreasureTowerRarity::Common), reward("Egg_A", 1, TreasureTowerRarity::Rare),
      reward("Egg_B", 3, TreasureTowerRarity::Common), reward("Egg_C", 5, TreasureTowerRarity::Common)};
  // Entering the claim state is what hands the list over to the scene, where it is merged.
  world.scene->TryChangeState(View::AnimateTopFloorClaimRewards, params);
  std::vector<SaveData_TreasureTowerReward> merged = world.scene->GetEarnedRewards();
  ASSERT_EQ(merged.size(), 3u);
  EXPECT_EQ(merged[0].Amount, 5);
  EXPECT_EQ(merged[0].RewardIndex, 0);
  EXPECT_EQ(merged[2].RewardIndex, 2);
  std::sort(merged.begin(), merged.end(), TreasureTowerSceneManager::EarnedRewardsSort);
  std::vector<std::string> order;
  for (const auto& r : merged) order.push_back(*r.Prefab);
  EXPECT_EQ(order, (std::vector<std::string>{"Egg_A", "Egg_C", "Egg_B"})) << "rarity first; amounts 5 and 5: names descending";
  // std::sort needs a strict order, so an entry must not come before itself. An order that broke
  // this would be undefined behaviour.
  EXPECT_FALSE(TreasureTowerSceneManager::EarnedRewardsSort(merged[1], merged[1]));
}

TEST(TowerScene, WithoutAnActiveRunTheSceneStaysInitializing) {
  SceneWorld world;
  world.manager->SaveData()->ActiveRunInstance.reset();
  // With no run to show, the intro's waits run out and the state does not change, so Settle ends
  // on the empty queue and not on a new state.
  world.Load();
  EXPECT_EQ(world.scene->State(), View::Initializing);
  // Actions stay barred while the scene is initializing, so a tap cannot reach a run that does not
  // exist.
  EXPECT_FALSE(world.manager->CanExecuteActionInCurrentState());
  EXPECT_TRUE(world.hud.Called("TweenOutHUD"));
  EXPECT_FALSE(world.hud.Called("OnTransitionFloor 0"));
}

}  // namespace
}  // namespace ashvale::treasure_tower_test
