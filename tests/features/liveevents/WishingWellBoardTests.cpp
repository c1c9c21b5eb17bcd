// The wishing well on the board, frame by frame: the give button's coins, a dragged coin, the
// chooser pulled during a boon, the rejected throws and the end-of-boon banner.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "app/FeaturesFlagService.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventWishingWell.h"
#include "features/liveevents/ui/Component_WishingWell.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "save/records/SaveData_FeatureFlags.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale::liveevents_test {
namespace {

using Json = nlohmann::json;
using Well = Component_WishingWell;
using State = Component_WishingWell::WWState;

// Runs the real well component against a board made of plain named objects. The fixture fills the
// well's scene hooks: some answer its questions, such as which coins are live, and others record
// what it asks for in consumed, banners and choosersOpened. The saved event record is the shared
// state, holding the coins paid, the running boon with its end, and the wishes made. A test sets
// that record and places objects, calls Refresh so the well takes them in, acts, steps the engine
// and then reads the record, the lists and the well's state.
std::int64_t Now() { return DateTimeExtensions::ToEpochSeconds(QVEventDefinition::SyncedNow()); }

struct Flags {
  std::shared_ptr<SaveData_FeatureFlags> FeaturesUnlocked;
};

// The hooks capture the fixture, so they must not outlive it; the wellScene slot is a member for
// that reason. The slots and the event manager are declared before the engine and so are destroyed
// after it, which leaves them in place while the engine's objects go.
class WishingWellBoard : public ::testing::Test {
 protected:
  // A test may call this again by hand, so the recorded lists are emptied first and the manager is
  // replaced. Clearing objects also takes an earlier case's leftover coins off the board.
  void SetUp() override {
    objects.clear();
    consumed.clear();
    banners.clear();
    choosersOpened = 0;
    QVEventManager::Services services;
    services.campDragonPower = [] { return 1000; };
    services.totalDragonPower = [] { return 1000; };
    services.userId = []() -> std::optional<std::string> { return std::string("player-1"); };
    services.currentLevelId = []() -> std::optional<std::string> { return std::string("Level_Event_Harvest_1"); };
    eventManager.emplace(services);
    QVEventManager::SetTemplateExists([](std::string_view) { return true; });
    FeaturesFlagService::Instance().OnLoad(Flags{std::make_shared<SaveData_FeatureFlags>()});
    QVEventWishingWell::Install();
    // Every draw comes out as 0, so what the well picks is the same on each run.
    ownWell->SetDrawForTests([](std::int32_t) { return 0; });

    Json record = Json::parse(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json"));
    record["ID"] = "evt_well";
    record["TeaserStartDateTimestamp"] = Now() - 7200;
    record["StartDateTimestamp"] = Now() - 3600;
    record["EndDateTimestamp"] = Now() + 86400;
    record["CustomParameters"]["eventType"] = 4;
    record["CustomParameters"]["competition"] = Json{{"pt", 3}, {"rwl", 100000}, {"rwu", 0}};
    // A wish costs five coins, or 25 gems; the Frog is the item that opens the goal chooser. Both
    // goals run for 60 s and allow up to 1000 points.
    record["CustomParameters"]["wishingWell"] = Json{
        {"WishCostGems", 25},
        {"WishCostItemId", "Coin"},
        {"WishChooseItemId", "Frog"},
        {"WishCostItemCount", 5},
        {"PointsLookupTable", Json::array({Json::array({1, 2, 3, 4})})},
        {"Goals", Json::array({Json{{"GoalId", "g1"}, {"Weight", 1}, {"MaxEventPoints", 1000}, {"Duration", 60}},
                               Json{{"GoalId", "g2"}, {"Weight", 1}, {"MaxEventPoints", 1000}, {"Duration", 60}}})}};
    const auto definition = std::make_shared<QVEventDefinition>(
        std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(record)));
    QVEventManager::FinalizeEventResponse(definition, QVEventManager::EventFetchStatus::Success);
    eventManager->Manager().SetCurrentEventForTests(definition);
    // A failure here leaves SetUp before the well exists, which is one reason TearDown tests the
    // pointer.
    ASSERT_NE(Record(), nullptr);
    Record()->m_denEventCustomInt = 2;  // 2 of 5 coins paid

    Well::Scene& scene = Well::Hooks();
    // Starts from empty hooks, so nothing set earlier stays behind. They are filled before the
    // component is added, since the well may use them from its first frame.
    scene = {};
    scene.playableWishingWellLevel = [] { return true; };
    // The handle of a destroyed object gives null, so a consumed coin drops out of the answer
    // without being removed from the list.
    scene.liveObjectsOf = [this](const std::string& name) {
      std::vector<platform::GameObject*> live;
      for (const auto& object : objects)
        if (platform::GameObject* go = object.Get(); go && go->Name() == name) live.push_back(go);
      return live;
    };
    scene.templateOf = [](platform::GameObject& object) { return object.Name(); };
    // The name is noted before Destroy, after which the object must not be read.
    scene.consume = [this](platform::GameObject& object) {
      consumed.push_back(object.Name());
      engine.Destroy(&object);
    };
    // The callback is ignored and the opening just counted; the test makes the player's choice
    // itself through ActivateWishingWell.
    scene.openGoalChooser = [this](std::function<void()>) { ++choosersOpened; };
    scene.showBoonPointsBanner = [this](std::int32_t points) { banners.push_back(points); };

    platform::GameObject* root = engine.CreateGameObject("Event_WishingWell");
    well = root->AddComponent<Well>();
    well->_owner = platform::Handle<platform::GameObject>(root);
    platform::GameObject* target = engine.CreateGameObject("CoinTarget", &root->transform());
    target->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    well->_coinFxTarget = platform::Handle<platform::GameObject>(target);
    engine.Advance(0.01);  // the well starts
  }
  // May run twice, once by hand and once by the test framework. Setting well to null makes the
  // second run skip the destroy. The frame after the destroy runs while the hooks and the manager
  // are still there.
  void TearDown() override {
    if (well && well->_owner.Get()) engine.Destroy(well->_owner.Get());
    engine.Advance(0.01);
    well = nullptr;
    FeaturesFlagService::Instance().OnLoad(Flags{nullptr});
  }
  // Looked up anew on each call, because a second SetUp replaces the manager and a kept pointer
  // could be stale.
  static SaveData_Event* Record() { return QVEventManager::GetEventSaveDataForCurrentEvent(); }

  // Puts objects in a row and lists them in objects, which is what places them on the board: one
  // made directly on the engine is not found by the well.
  void Place(const std::string& name, int count) {
    for (int i = 0; i < count; ++i) {
      platform::GameObject* go = engine.CreateGameObject(name);
      go->transform().SetPosition({static_cast<float>(i), -3.0f, 0.0f});
      objects.emplace_back(go);
    }
  }
  // Runs whole frames of 0.05 s until the time is covered. Rounding in the sum can add one more,
  // so checks should not depend on the exact frame.
  void Step(double seconds) {
    for (double t = 0.0; t < seconds; t += 0.05) engine.Advance(0.05);
  }
  int Count(const std::string& name) const {
    return static_cast<int>(std::count(consumed.begin(), consumed.end(), name));
  }

  std::optional<OwnEventManager> eventManager;
  // The test's own well: its seams, draw and parsed settings go with it.
  testing_support::OwnSlot<QVEventWishingWell> ownWell;
  // The test's own scene hooks of the well.
  testing_support::OwnSlot<Well::Scene> wellScene;
  platform::Engine engine;
  Well* well = nullptr;
  std::vector<platform::Handle<platform::GameObject>> objects;
  std::vector<std::string> consumed;
  std::vector<std::int32_t> banners;
  int choosersOpened = 0;
};

// Two of five coins are paid, so three are owed. With four on the board three fly, the wish is
// made and the count returns to 0. With one it flies, the count becomes 3 and no wish follows.
TEST_F(WishingWellBoard, GiveButtonFliesTheCoinsStillOwed) {
  struct Case {
    int onBoard;
    int flown;
    bool wished;
  };
  for (const Case& c : {Case{4, 3, true}, Case{1, 1, false}}) {
    SCOPED_TRACE(c.onBoard);
    // Each case gets its own manager, record and well, so the first case's wish does not count in
    // the second. The TearDown at the end of the loop belongs to this call.
    SetUp();
    Place("Coin", c.onBoard);
    well->Refresh(true);
    EXPECT_EQ(well->State(), State::THROW);
    EXPECT_TRUE(well->GiveButtonInteractable());
    well->OnClick_GiveNow();
    Step(0.5);
    EXPECT_TRUE(well->WaitingForConsumable());  // still flying
    Step(3.0);
    EXPECT_EQ(Count("Coin"), c.flown);
    EXPECT_EQ(Record()->m_denEventSubscore, c.wished ? 1 : 0);
    EXPECT_EQ(Record()->m_denEventCustomInt, c.wished ? 0 : 3);
    EXPECT_EQ(well->State(), c.wished ? State::GOAL_ACTIVE : State::NO_COIN);  // no coin left on the board
    EXPECT_EQ(Record()->m_denEventCustomString.has_value(), c.wished);
    TearDown();
  }
}

TEST_F(WishingWellBoard, ADraggedCoinPaysOneCoin) {
  Place("Coin", 2);
  well->Refresh(true);
  platform::GameObject* coin = objects[0].Get();
  ASSERT_TRUE(well->CanThrowItemIntoWishingWell(*coin));
  // No boon is running, so the well expects coins and turns the chooser item down.
  EXPECT_FALSE(well->CanThrowItemIntoWishingWell(*engine.CreateGameObject("Frog")));
  EXPECT_TRUE(well->TryThrowItemIntoWishingWell(coin));
  // A dragged coin is taken within 0.2 s, while the give button's coins are still in the air after
  // 0.5 s.
  Step(0.2);
  EXPECT_EQ(Count("Coin"), 1);
  EXPECT_EQ(Record()->m_denEventCustomInt, 3);
  EXPECT_EQ(Record()->m_denEventSubscore, 0);
}

TEST_F(WishingWellBoard, DuringABoonTheGiveButtonPullsAChooserAndSendsNothing) {
  Record()->m_denEventCustomString = "g1";
  // A boon counts as running when it has both a goal id and an end still to come; both are set
  // before Refresh.
  Record()->m_denEventCustomLong = Now() + 60;
  Place("Coin", 3);
  Place("Frog", 1);
  well->Refresh(true);
  EXPECT_EQ(well->State(), State::GOAL_ACTIVE);
  EXPECT_EQ(well->GetExpectedThrownItemId(), "Frog");
  well->OnClick_GiveNow();
  Step(2.0);
  EXPECT_EQ(Count("Frog"), 1);
  EXPECT_EQ(Count("Coin"), 0);
  EXPECT_EQ(choosersOpened, 1);
  // The two coins already paid are neither used nor lost while the boon runs.
  EXPECT_EQ(Record()->m_denEventCustomInt, 2);
  // The chooser picks a goal: a wish without coins that sets it.
  well->ActivateWishingWell(0, 0, std::string("g2"), false);
  Step(2.0);
  EXPECT_EQ(Record()->m_denEventCustomString, std::optional<std::string>("g2"));
  EXPECT_EQ(well->State(), State::GOAL_ACTIVE);
  // The newly set goal raises the symbol, and a click on the well clears it.
  EXPECT_TRUE(well->DoShowExclamationSymbol());
  well->OnClick_WishingWell();
  EXPECT_FALSE(well->DoShowExclamationSymbol());
}

TEST_F(WishingWellBoard, RejectedThrowsAndTheRetryOfAPaidWish) {
  testing_support::LogCapture logs;
  // All paid but no boon: the give button sends the wish again in full, as a retry.
  Record()->m_denEventCustomInt = 5;
  well->Refresh(true);
  // A null item stands for a throw without a dragged object; here no coin is owed, so none has to
  // be found.
  EXPECT_TRUE(well->TryThrowItemIntoWishingWell(nullptr));
  Step(2.0);
  EXPECT_EQ(Record()->m_denEventSubscore, 0);  // a retry is not a new wish
  EXPECT_TRUE(Record()->m_denEventCustomString.has_value());
  EXPECT_EQ(Record()->m_denEventCustomInt, 0);
  // Without the player's record (signed out), throws are refused.
  QVEventManager::Services services = QVEventManager::GetServices();
  services.userId = [] { return std::optional<std::string>(); };
  // The services are a copy with just the user id changed, so they must be handed back to the
  // manager, and Refresh called, before the well sees the player as signed out.
  eventManager->Manager().SetServices(services);
  well->Refresh(true);
  EXPECT_FALSE(well->TryThrowItemIntoWishingWell(nullptr));
  EXPECT_TRUE(logs.Contains("Try throw rejected: no active score"));
}

TEST_F(WishingWellBoard, AWishAnsweredWithAnErrorLeavesTheWaitingStateAtTheNextRefresh) {
  testing_support::LogCapture logs;
  Place("Coin", 1);
  well->Refresh(true);
  well->ActivateWishingWell(25, 0, std::nullopt, false);  // the wallet holds no gems: an error
  // Read before any frame runs: the call itself puts the well into the waiting state.
  EXPECT_EQ(well->State(), State::WAITING_FOR_TRANSACTION);
  Step(1.5);
  // The unpaid coin is still on the board, so the well returns to THROW and not to NO_COIN.
  EXPECT_EQ(well->State(), State::THROW);
  EXPECT_FALSE(Record()->m_denEventCustomString.has_value());
  EXPECT_TRUE(well->TryThrowItemIntoWishingWell(nullptr));
}

TEST_F(WishingWellBoard, TheBoonPointsBannerShowsOnceWhenTheBoonEnds) {
  Record()->m_denEventCustomString = "g1";
  Record()->m_denEventCustomLong = Now() + 2;
  Record()->m_pointsThisBoon = 40;
  well->Refresh(true);
  Step(1.0);
  EXPECT_TRUE(banners.empty());
  // Moves the end into the past, so the boon is over however far the stepped frames moved the
  // clock.
  Record()->m_denEventCustomLong = Now() - 1;
  Step(3.0);
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0], 40);
  // The points are zeroed once shown, and the further three seconds bring no second banner.
  EXPECT_EQ(Record()->m_pointsThisBoon, 0);
  Step(3.0);
  EXPECT_EQ(banners.size(), 1u);
  EXPECT_EQ(well->State(), State::NO_COIN);
}

TEST_F(WishingWellBoard, TheUnlockCelebrationWaitsForTheSimulationThenSwoopsZoomsAndCelebratesInItsOrder) {
  // What the celebration asks of the scene, with the well's clock at each call.
  std::vector<std::string> steps;
  bool paused = true;
  double clock = 0.0;
  // Stamps a step with the test clock in tenths of a second, rounded: at 1.0 s "text" becomes
  // "text@10".
  const auto at = [&clock](const std::string& step) {
    return step + "@" + std::to_string(static_cast<int>(clock * 10.0 + 0.5));
  };
  Well::Scene& scene = Well::Hooks();
  scene.isSimulationPaused = [&paused] { return paused; };
  scene.swoopCamera = [&](float x, float y) { steps.push_back(at("swoop " + std::to_string(x) + "," + std::to_string(y))); };
  scene.cinematicZoom = [&](float zoom) { steps.push_back(at("zoom " + std::to_string(zoom))); };
  scene.showVictoryAnimation = [&](const std::string& text) { steps.push_back(at("victory " + text)); };
  scene.showCelebrationText = [&](const platform::Vector3&) { steps.push_back(at("text")); };
  scene.createEffect = [&](const std::string& effect, const platform::Vector3& where) {
    steps.push_back(at(effect + " z" + std::to_string(where.z)));
  };
  well->_owner.Get()->transform().SetPosition({2.0f, 3.0f, 0.0f});

  well->OnUnlockRewards("someone-else", "player-1");  // another player's unlock: nothing
  well->OnUnlockRewards("player-1", "player-1");      // not asked to play it: nothing
  well->_playUnlockAnimation = true;
  well->OnUnlockRewards("player-1", "player-1");
  for (; clock < 1.0; clock += 0.05) engine.Advance(0.05);
  EXPECT_TRUE(steps.empty()) << "waits while the simulation is paused";
  paused = false;
  // Counts from the moment the simulation resumes; seven seconds are enough for the last step,
  // which comes after the text at 5.5 s.
  clock = 0.0;
  for (; clock < 7.0; clock += 0.05) engine.Advance(0.05);
  // Stops the test on a wrong count, because the lines below index all six steps.
  ASSERT_EQ(steps.size(), 6u);
  EXPECT_EQ(steps[0].substr(0, 5), "swoop");
  // The camera goes to 0.4 above the well, which stands at (2, 3).
  EXPECT_NE(steps[0].find("2.000000,3.400000"), std::string::npos) << steps[0];
  EXPECT_EQ(steps[1].substr(0, 13), "zoom 4.500000");
  const auto time = [](const std::string& step) { return std::stoi(step.substr(step.rfind('@') + 1)); };
  EXPECT_EQ(steps[2].rfind("victory Dialogs/Den_Event_Den_Rewards_Unlocked_Celebration@", 0), 0u) << steps[2];
  // Times are differences from the swoop: 10, 40 and 55 tenths, that is 1, 4 and 5.5 s. One tenth
  // of tolerance takes up the 0.05 s frames and the rounding.
  EXPECT_NEAR(time(steps[2]) - time(steps[0]), 10, 1);
  EXPECT_EQ(steps[3].substr(0, 4), "text");
  EXPECT_NEAR(time(steps[3]) - time(steps[0]), 40, 1);
  EXPECT_EQ(steps[4].substr(0, 4), "text");
  EXPECT_NEAR(time(steps[4]) - time(steps[0]), 55, 1);
  EXPECT_EQ(steps[5].rfind("ParticleRoot_ShopBuyImpact z1.500000@", 0), 0u) << steps[5];
}

}  // namespace
}  // namespace ashvale::liveevents_test
