// A run's action queue against a scripted scene: which view states let an action run, the in-run
// actions and their refusals, the continue and bonus prices, the gem charges saved with what they
// buy, and the older gem shop's watch over the scene's event system.

#include <gtest/gtest.h>

#include <algorithm>

#include "TreasureTowerTestSupport.h"

namespace ashvale::treasure_tower_test {
namespace {

using Type = TreasureTowerAction::ActionType;
using View = TreasureTowerViewState;

bool Contains(const std::vector<std::string>& lines, const std::string& fragment) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

// Records each requested change but never applies it: state stays what the test set,
// WaitingForInput by default. That is why several actions can be queued in a row and still run,
// and why a test sets state itself when it wants the scene to be elsewhere.
struct ScriptedScene final : ITreasureTowerScene {
  View State() const override { return state; }
  void TryChangeState(View next, std::shared_ptr<TreasureTowerActionParams> params) override {
    changes.emplace_back(next, std::move(params));
  }
  void OnShopOpened() override { ++shopOpened; }
  void OnShopClosed() override { ++shopClosed; }
  void OnRarityInfoPopupOpened() override { ++rarityInfo; }
  void ShowThreeJars() override { ++threeJars; }

  View state = View::WaitingForInput;
  std::vector<std::pair<View, std::shared_ptr<TreasureTowerActionParams>>> changes;
  int shopOpened = 0, shopClosed = 0, rarityInfo = 0, threeJars = 0;
};

// A run of a zomblin floor, a jackpot floor, a second jackpot floor and a plain one, with the
// continue and jackpot records given.
struct RunWorld : TowerWorld {
  RunWorld() {
    Row zomblin = FloorRow("F_Zomblin", "Default", {{"Common", "Dreamflower_1", "1"}}, "0", {}, "1");
    Row jackpot = FloorRow("F_Jackpot", "Jackpot", {{"Common", "Dreamflower_1", "1"}, {"Rare", "Gem_Chest_1", "1"}});
    // This cell holds the price that GetBonusRewardGemCost scales by the modifier; the bonus tests
    // count on the 30.
    jackpot[19] = "30";
    Row unknownBonus = FloorRow("F_OddJackpot", "SuperJackpot", {{"Common", "Dreamflower_1", "1"}, {"Common", "Nowhere_1", "1"}});
    sheets[TreasureTowerData::kDataSheetFloors] = Sheet(TreasureTowerData::kDataSheetFloors,
        {FloorRow("F_Ftue", "Default", {{"Common", "Dreamflower_2", "1"}}), FloorRow("F_Plain", "Default", {{"Common", "Dreamflower_1", "2"}}),
         zomblin, jackpot, unknownBonus},
        20);
    definitions.insert("Nowhere_1");  // known while the sheets load, gone when bought
    // Run_Main puts its floors at index 0 zomblin, 1 jackpot, 2 plain, 3 jackpot again and 4 the
    // odd jackpot. Tests pick a floor by setting CompletedFloors to its index, so reordering this
    // list breaks their expectations.
    sheets[TreasureTowerData::kDataSheetRuns] = Sheet(TreasureTowerData::kDataSheetRuns,
        {{"Run_Ftue", "F_Ftue", "x", "Top", "Generic"},
         {"Run_Main", "F_Zomblin,F_Jackpot,F_Plain,F_Jackpot,F_OddJackpot", "", "Top", "Generic"}},
        5);
    // The records exist but are empty, so the manager's own defaults apply, such as the continue
    // price of 10. A test that needs other values replaces them before it calls WithRun.
    values["data"] = nlohmann::json::object();
    values["continueRun"] = nlohmann::json::object();
    values["jackpotFloor"] = nlohmann::json::object();
    held[CurrencyID::Premium] = 500;
  }

  // Starts a manager, gives it a run and attaches the scene. The manager is handed a pointer to
  // this world's scene, so the world must outlive it; the tests declare the world first, which
  // ensures that. Answers collected while starting are dropped, so limitAnswers[0] is later the
  // one asked for by a test's own purchase.
  std::unique_ptr<TreasureTowerManager> WithRun() {
    auto manager = Started();
    EXPECT_TRUE(manager->TryGenerateTreasureTowerRunInstance(false, std::nullopt));
    manager->SetSceneManager(&scene);
    limitAnswers.clear();
    return manager;
  }
  // The manager's live run, as opposed to world.stored, which shows what was last saved. Tests
  // edit it to reach a situation directly. It needs an active run, as the instance is dereferenced
  // without a check.
  SaveData_TreasureTowerRunInstance& Run(TreasureTowerManager& manager) { return *manager.SaveData()->ActiveRunInstance; }

  ScriptedScene scene;
};

std::shared_ptr<TreasureTowerActionParams> Params() { return std::make_shared<TreasureTowerActionParams>(); }

TEST(TowerActionQueue, AnActionRunsOnlyWhileTheSceneWaitsForThePlayer) {
  const std::vector<View> waiting = {View::WaitingForInput,
                                     View::WaitingForZomblinResponse,
                                     View::WaitingForTopFloorAction,
                                     View::WaitingForConfirmLeaveWithRewards,
                                     View::WaitingForConfirmLeaveWithoutRewards,
                                     View::WaitingForClaimTopFloorRewards,
                                     View::WaitingForJackpotInteraction,
                                     View::WaitingForCompleteFloorInteraction};
  // Each value gets a world of its own, so one state's outcome cannot leak into the next. Going by
  // number also covers states outside the list, where the action has to be refused.
  for (int value = 0; value <= 20; ++value) {
    const auto state = static_cast<View>(value);
    SCOPED_TRACE(value);
    RunWorld world;
    auto manager = world.WithRun();
    world.scene.state = state;
    manager->EnqueueTreasureTowerAction(Type::TopFloorInteraction, nullptr);
    const bool runs = std::find(waiting.begin(), waiting.end(), state) != waiting.end();
    EXPECT_EQ(world.scene.changes.size(), runs ? 1u : 0u);
    EXPECT_EQ(manager->QueuedActions(), 0u) << "a refused action is dropped, not kept";
  }
  RunWorld noScene;
  auto manager = noScene.WithRun();
  manager->SetSceneManager(nullptr);
  EXPECT_FALSE(manager->CanExecuteActionInCurrentState());
}

TEST(TowerActionQueue, RefusedActionsLogTheirLinesAndChangeNothing) {
  struct Case {
    const char* name;
    Type type;
    std::function<std::shared_ptr<TreasureTowerActionParams>()> params;
    std::string line;
  };
  const auto earned = [] {
    auto p = Params();
    p->EarnedRewards.emplace(1);
    return p;
  };
  const std::vector<Case> cases = {
      {"a jar without params", Type::SelectJar, [] { return nullptr; }, "SelectJar TreasureTowerAction requires Action Params"},
      {"a jar twice", Type::SelectJar, earned, "Failed to execute SelectJar TreasureTowerAction! Already earned free reward for this floor!"},
      {"a bonus without params", Type::PurchaseBonusItem, [] { return nullptr; }, "PurchaseBonusItem Action requires ActionParams!"},
      {"a bonus that is no upsell", Type::PurchaseBonusItem, Params, "PurchaseBonusItem Action requires this to be Bonus Upsell"},
      {"a card without params", Type::TapRewardCard, [] { return nullptr; }, "TapRewardCard TreasureTowerAction requires Action Params"},
      {"a card without data", Type::TapRewardCard, Params, "Failed to execute TapRewardCard TreasureTowerAction! No reward card data!"},
      {"the debug skip", Type::DEBUG_SkipToFloor, Params, "Undefined TreasureTowerAction type DEBUG_SkipToFloor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunWorld world;
    auto manager = world.WithRun();
    // A full copy taken before the action. The two exports are compared at the end, so a refused
    // action that still touched an exported field is caught.
    const SaveData_TreasureTowerRunInstance before = world.Run(*manager);
    const int saves = world.saves + world.walletSaves;
    world.errors.clear();
    manager->EnqueueTreasureTowerAction(c.type, c.params());
    EXPECT_TRUE(Contains(world.errors, c.line)) << ::testing::PrintToString(world.errors);
    EXPECT_TRUE(world.scene.changes.empty());
    EXPECT_TRUE(world.charges.empty());
    EXPECT_EQ(world.saves + world.walletSaves, saves);
    EXPECT_EQ(world.Run(*manager).Export(), before.Export());
  }
  RunWorld withoutRun;
  auto manager = withoutRun.Started();
  manager->SetSceneManager(&withoutRun.scene);
  manager->EnqueueTreasureTowerAction(Type::SelectJar, Params());
  EXPECT_TRUE(Contains(withoutRun.errors, "Failed to execute SelectJar TreasureTowerAction! No active run!"));
}

// The zomblin floor is picked on twice. Without a cooldown the pick reveals the zomblin and earns
// nothing; with a cooldown of 2 the same pick gives the floor's reward.
TEST(TowerActions, AZomblinIsRevealedAndSavedUnlessTheCooldownOrAPaidContinueHoldsItBack) {
  RunWorld world;
  auto manager = world.WithRun();
  auto& run = world.Run(*manager);
  ASSERT_TRUE(run.FloorInstances[0].IsZomblin);
  manager->EnqueueTreasureTowerAction(Type::SelectJar, Params());
  ASSERT_EQ(world.scene.changes.size(), 1u);
  EXPECT_EQ(world.scene.changes[0].first, View::RevealZomblin);
  EXPECT_TRUE(world.stored->ActiveRunInstance->FloorInstances[0].DidSeeZomblin) << "saved at once";
  EXPECT_TRUE(run.FloorInstances[0].ConfirmedRewards.empty());

  // With a cooldown of 2 the zomblin floor gives its reward; completing it lowers the cooldown,
  // a jackpot floor completed next leaves it.
  run.ZomblinCooldown = 2;
  world.scene.changes.clear();
  // Kept in a variable because the manager writes EarnedRewards into the params it was given, and
  // the reward is read back from there below.
  auto pick = Params();
  manager->EnqueueTreasureTowerAction(Type::SelectJar, pick);
  ASSERT_EQ(world.scene.changes.size(), 1u);
  EXPECT_EQ(world.scene.changes[0].first, View::RevealReward);
  ASSERT_TRUE(pick->EarnedRewards.has_value());
  EXPECT_EQ(pick->EarnedRewards->at(0).Prefab, "Dreamflower_1");
  manager->EnqueueTreasureTowerAction(Type::CompleteFloor, nullptr);
  EXPECT_EQ(run.ZomblinCooldown, 1);
  EXPECT_EQ(run.CompletedFloors, 1);
  EXPECT_EQ(world.stored->ActiveRunInstance->FloorInstances[0].ConfirmedRewards.size(), 1u) << "stored by the completion";
  manager->EnqueueTreasureTowerAction(Type::CompleteFloor, nullptr);
  EXPECT_EQ(run.ZomblinCooldown, 1);
  EXPECT_EQ(run.CompletedFloors, 2);
  EXPECT_EQ(world.scene.changes.back().first, View::TransitionFloor);
}

TEST(TowerPrices, TheContinuePriceDoublesPerSkipUpToTheMaximumAndAReturnStartsFromItsBase) {
  // The base of 10 doubles once per skip, so four skips give 10 * 2 * 2 * 2 * 2 = 160. Five would
  // give 320 and are held at the maximum of 200, and six stay there.
  const std::vector<std::int32_t> expected = {10, 20, 40, 80, 160, 200, 200};
  RunWorld world;
  auto manager = world.WithRun();
  for (std::size_t skips = 0; skips < expected.size(); ++skips) {
    world.Run(*manager).NumZomblinSkips = static_cast<std::int32_t>(skips);
    EXPECT_EQ(manager->GetPayToContinueGemCost(), expected[skips]) << skips << " skips";
  }
  // Returned to floor 5 with the lowest return floor 3: 15, then 30 after one paid continue.
  auto& run = world.Run(*manager);
  // A return brings its own base of 15 in place of the 10, and the doubling works on that: one
  // skip gives 15 * 2 = 30.
  run.NumZomblinSkips = 0;
  run.ReturnedToFloor = 5;
  EXPECT_EQ(manager->GetPayToContinueGemCost(), 15);
  run.NumZomblinSkips = 1;
  EXPECT_EQ(manager->GetPayToContinueGemCost(), 30);

  struct Fallback {
    const char* name;
    std::optional<nlohmann::json> continueRun;
    std::int32_t price;
    std::string warning;
  };
  // nullopt removes the record, and then even a run that returned to floor 5 pays the plain
  // default of 10. An empty base list keeps the record but offers no base, so the default return
  // cost of 15 is used.
  for (const Fallback& c : std::vector<Fallback>{
           {"no continue record", std::nullopt, 10, "Pay to Continue cost data missing, using default value!"},
           {"an empty base list", nlohmann::json{{"returnThenContinueBaseGemCosts", nlohmann::json::array()}}, 15,
            "Return then Continue base costs are empty, using the default costs!"}}) {
    SCOPED_TRACE(c.name);
    RunWorld other;
    if (c.continueRun)
      other.values["continueRun"] = *c.continueRun;
    else
      other.values.erase("continueRun");
    auto tower = other.WithRun();
    other.Run(*tower).ReturnedToFloor = 5;
    EXPECT_EQ(tower->GetPayToContinueGemCost(), c.price);
    EXPECT_TRUE(Contains(other.warnings, c.warning)) << ::testing::PrintToString(other.warnings);
  }
}

TEST(TowerPrices, TheBonusPriceScalesTheFloorsOrTheOverridesPriceAndRoundsHalvesToEven) {
  struct Case {
    const char* name;
    nlohmann::json jackpot;
    std::int32_t completedFloors;
    std::int32_t price;
  };
  // The base price is the floor's own, or the override chosen by the jackpot floor's place in the
  // run. Floor 3 is the second jackpot floor and takes 80 * 1.5 = 120; floor 4 is the third,
  // beyond the two overrides, and stays on the 80. Exact halves go to the even neighbour: 25 * 0.5
  // = 12.5 gives 12 and 27 * 0.5 = 13.5 gives 14, where rounding halves up would give 13 for the
  // first.
  const std::vector<Case> cases = {
      {"the floor's 30 by 1.5", {{"secondDrawUpsellModifier", 1.5}}, 1, 45},
      {"the second jackpot floor's override 80 by 1.5",
       {{"secondDrawUpsellModifier", 1.5}, {"secondDrawUpsellCostOverrides", {50, 80}}}, 3, 120},
      {"a later jackpot floor keeps the last override",
       {{"secondDrawUpsellModifier", 1.5}, {"secondDrawUpsellCostOverrides", {50, 80}}}, 4, 120},
      {"12.5 rounds to 12", {{"secondDrawUpsellModifier", 0.5}, {"secondDrawUpsellCostOverrides", {25}}}, 1, 12},
      {"13.5 rounds to 14", {{"secondDrawUpsellModifier", 0.5}, {"secondDrawUpsellCostOverrides", {27}}}, 1, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunWorld world;
    world.values["jackpotFloor"] = c.jackpot;
    auto manager = world.WithRun();
    world.Run(*manager).CompletedFloors = c.completedFloors;
    EXPECT_EQ(manager->GetBonusRewardGemCost(), c.price);
  }
}

// The charge and what it buys have to reach the save together. With only the wallet saved, a crash
// would cost the gems without the continue; with only the run saved, the continue would be free.
// The checks therefore read savedWallet and stored, not just the live state.
TEST(TowerActions, APaidContinueIsChargedAndSavedWithTheContinueItBuys) {
  RunWorld world;
  auto manager = world.WithRun();
  // This pick reveals the zomblin. The scripted scene does not follow the request, so the next
  // line sets the state in which the player answers it.
  manager->EnqueueTreasureTowerAction(Type::SelectJar, Params());
  world.scene.state = View::WaitingForZomblinResponse;
  world.scene.changes.clear();
  manager->EnqueueTreasureTowerAction(Type::PayToContinue, Params());
  ASSERT_EQ(world.charges.size(), 1u);
  EXPECT_EQ(world.charges[0].type, TreasureTowerManager::kSpendPayToContinue);
  EXPECT_EQ(world.charges[0].amount, 10);
  EXPECT_EQ(world.savedWallet[CurrencyID::Premium], 490);
  const SaveData_TreasureTowerRunInstance& saved = *world.stored->ActiveRunInstance;
  EXPECT_TRUE(saved.FloorInstances[0].DidPayToContinue);
  // The paid continue counts as a skip, which is why the next price checked below is 10 * 2 = 20.
  EXPECT_EQ(saved.NumZomblinSkips, 1);
  EXPECT_EQ(saved.ZomblinCooldown, 3);
  EXPECT_EQ(world.scene.threeJars, 1);
  EXPECT_TRUE(manager->ShouldShowThreeJars());
  ASSERT_EQ(world.scene.changes.size(), 1u);
  EXPECT_EQ(world.scene.changes[0].first, View::RevealJars);
  EXPECT_EQ(manager->GetPayToContinueGemCost(), 20);

  // Barred purchases refuse the continue (the give-up leaves at once); short gems open the shop.
  RunWorld barred;
  auto tower = barred.WithRun();
  barred.purchasesAllowed = false;
  EXPECT_FALSE(tower->OnPayToSkipZomblin(10));
  EXPECT_TRUE(Contains(barred.errors, "Cannot pay to continue after Zomblin, purchases are disabled!"));
  tower->EnqueueTreasureTowerAction(Type::RequestLeaveWithoutRewards, nullptr);
  ASSERT_EQ(barred.scene.changes.size(), 1u);
  EXPECT_EQ(barred.scene.changes[0].first, View::ExitFeature);
  barred.purchasesAllowed = true;
  // One gem short of the price of 10. The action must then charge nothing and ask for no state
  // change, so the zomblin choice is still open once the shop has been used.
  barred.held[CurrencyID::Premium] = 9;
  barred.scene.changes.clear();
  tower->EnqueueTreasureTowerAction(Type::PayToContinue, Params());
  EXPECT_TRUE(barred.charges.empty());
  EXPECT_EQ(barred.scene.shopOpened, 1);
  EXPECT_TRUE(barred.scene.changes.empty());
  EXPECT_EQ(barred.dialogs, std::vector<std::string>{"Modal_Premium_Shop"});
}

// The purchase runs in two steps: the action asks for the increment, and the charge, the reward
// and the save follow only when the answer arrives. No gems move before that, so a refusal or a
// busy service leaves nothing to undo.
TEST(TowerActions, ABonusIsBoughtOnlyOnceThePartnerCountedIt) {
  struct Case {
    const char* name;
    bool busy;
    std::optional<std::string> status;  // the increment's answer
    bool bought;
  };
  const std::vector<Case> cases = {
      {"counted", false, "ok", true},
      {"refused", false, "failure", false},
      {"busy", true, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunWorld world;
    world.values["jackpotFloor"] = {{"secondDrawUpsellModifier", 1.5}};
    auto manager = world.WithRun();
    world.Run(*manager).CompletedFloors = 1;
    world.scene.state = View::WaitingForJackpotInteraction;
    manager->EnqueueTreasureTowerAction(Type::SelectJar, Params());
    ASSERT_TRUE(manager->CanPurchaseBonusReward());
    world.scene.changes.clear();
    world.limitBusy = c.busy;
    auto bonus = Params();
    bonus->IsBonusUpsell = true;
    manager->EnqueueTreasureTowerAction(Type::PurchaseBonusItem, bonus);
    EXPECT_TRUE(world.charges.empty()) << "nothing is charged before the answer";
    if (c.status) {
      ASSERT_EQ(world.limitAnswers.size(), 1u);
      // Plays the partner's reply by hand: 1, 5 and ok for a counted purchase, 0, 0 and failure
      // for a refused one. In the counted row this call is where the purchase completes.
      world.limitAnswers[0](c.bought ? 1 : 0, c.bought ? 5 : 0, *c.status);
    }
    const auto& floor = world.Run(*manager).FloorInstances[1];
    if (c.bought) {
      ASSERT_EQ(world.charges.size(), 1u);
      EXPECT_EQ(world.charges[0].type, TreasureTowerManager::kSpendBonusReward);
      // The floor's 30 times the modifier of 1.5 is 45, and 500 - 45 leaves the 455 found in the
      // saved wallet.
      EXPECT_EQ(world.charges[0].amount, 45);
      EXPECT_EQ(floor.ConfirmedRewards.size(), 2u);
      EXPECT_EQ(floor.BonusRewardsPurchased, 1);
      EXPECT_EQ(world.savedWallet[CurrencyID::Premium], 455);
      EXPECT_EQ(world.stored->ActiveRunInstance->FloorInstances[1].ConfirmedRewards.size(), 2u) << "saved with the charge";
      ASSERT_EQ(world.scene.changes.size(), 1u);
      EXPECT_EQ(world.scene.changes[0].first, View::RevealReward);
      EXPECT_FALSE(manager->CanPurchaseBonusReward()) << "one bonus per floor";
    } else {
      EXPECT_TRUE(world.charges.empty());
      EXPECT_EQ(floor.ConfirmedRewards.size(), 1u);
      EXPECT_EQ(world.held[CurrencyID::Premium], 500);
      EXPECT_TRUE(world.scene.changes.empty());
      EXPECT_TRUE(Contains(world.errors, "Cannot purchase bonus reward")) << ::testing::PrintToString(world.errors);
    }
  }
}

TEST(TowerActions, ABonusIsBarredAtTheDailyLimitAndAnUnknownBonusRewardTakesNoGems) {
  RunWorld world;
  auto manager = world.WithRun();
  world.Run(*manager).CompletedFloors = 1;
  (void)manager->OnFreeRewardClaimed();
  manager->dailyGachaLimit = 5;
  manager->dailyGachaCount = 5;
  EXPECT_FALSE(manager->CanPurchaseBonusReward());
  manager->dailyGachaCount = 4;
  EXPECT_TRUE(manager->CanPurchaseBonusReward());

  world.Run(*manager).CompletedFloors = 4;
  // The rolled order is shuffled; the bought second reward is the unknown one here.
  auto& rewards = world.Run(*manager).FloorInstances[4].Rewards;
  // Sorted by prefab, Dreamflower_1 takes index 0 and Nowhere_1 index 1, whatever order the roll
  // gave.
  std::sort(rewards.begin(), rewards.end(), [](const auto& a, const auto& b) { return a.Prefab < b.Prefab; });
  (void)manager->OnFreeRewardClaimed();
  // Removed only now, after the sheets were loaded and the run generated, so the unknown reward is
  // first met at the purchase. It must be refused before the charge, or the gems would buy
  // nothing.
  world.definitions.erase("Nowhere_1");
  EXPECT_FALSE(manager->OnPayForBonusReward(1).has_value());
  EXPECT_TRUE(Contains(world.errors, "Cannot purchase bonus reward Nowhere_1 for floor F_OddJackpot, invalid definition!"));
  EXPECT_FALSE(manager->OnPayForBonusReward(2).has_value());
  EXPECT_TRUE(Contains(world.errors, "Cannot purchase bonus reward 2 for floor F_OddJackpot! No reward definition found"));
  EXPECT_TRUE(world.charges.empty());
}

TEST(TowerActions, TheOlderGemShopSwitchesTheScenesEventSystemForTheDialogsOnTopAndGivesItBack) {
  RunWorld world;
  std::vector<bool> switches;
  std::optional<TreasureTowerServices::CurrentDialog> current;
  // The manager is built by hand here, not through WithRun, because these services have to be
  // changed before they are moved into it. The switches and the current dialog are captured by
  // reference and declared before the manager, so they outlive it.
  auto services = world.Services();
  services.setEventSystemActive = [&switches](bool active) {
    switches.push_back(active);
    return true;
  };
  services.currentDialog = [&current] { return current; };
  services.shopV2Enabled = [] { return false; };
  ASSERT_TRUE(world.loot.Init(TablesJson(world.tables)).ok);
  world.stored = std::make_shared<SaveData_TreasureTower>();
  world.stored->FTUEState->IsComplete = true;
  TreasureTowerManager manager(std::move(services));
  manager.Init();
  ASSERT_TRUE(manager.TryGenerateTreasureTowerRunInstance(false, std::nullopt));
  manager.SetSceneManager(&world.scene);

  manager.EnqueueTreasureTowerAction(Type::OpenGemShop, nullptr);
  EXPECT_EQ(world.scene.shopOpened, 1);
  EXPECT_EQ(switches, std::vector<bool>{false});
  EXPECT_EQ(world.dialogs, std::vector<std::string>{"Modal_Premium_Shop"});
  int shop = 0, tip = 0;
  current = TreasureTowerServices::CurrentDialog{"Modal_Premium_Shop", true, &shop};
  // Each run of the pending work looks at the current dialog once and leaves another check queued
  // while the shop is open. The shop on top keeps the scene's event system off; a tip above it
  // turns the system on.
  world.RunPending();
  EXPECT_EQ(switches, (std::vector<bool>{false, false}));
  current = TreasureTowerServices::CurrentDialog{"Component_UGUI_ModalTip", true, &tip};
  world.RunPending();
  EXPECT_EQ(switches, (std::vector<bool>{false, false, true}));
  world.RunPending();
  EXPECT_EQ(switches.size(), 3u) << "the same dialog switches nothing";
  // The same dialog with its flag now false ends the watch: the scene is told that the shop
  // closed, the event system is left on, and no further check is queued, or the polling would
  // never stop.
  current = TreasureTowerServices::CurrentDialog{"Component_UGUI_ModalTip", false, &tip};
  EXPECT_EQ(world.scene.shopClosed, 0);
  world.RunPending();
  EXPECT_EQ(switches.back(), true);
  EXPECT_EQ(world.scene.shopClosed, 1);
  EXPECT_TRUE(world.pending.empty());
}

TEST(TowerActions, LeavingAndTheTopFloorAskForTheirStatesAndTheExit) {
  RunWorld world;
  auto manager = world.WithRun();
  // Each leave grants the run (its granted mark set); the mark is cleared between to see each grant.
  manager->EnqueueTreasureTowerAction(Type::ConfirmLeaveWithRewards, Params());
  EXPECT_EQ(world.scene.changes.back().first, View::ExitFeature);
  EXPECT_TRUE(world.Run(*manager).RewardsGranted);
  world.Run(*manager).RewardsGranted = false;
  world.Run(*manager).CompletedFloors = 2;
  manager->EnqueueTreasureTowerAction(Type::ConfirmLeaveWithRewards, Params());
  EXPECT_EQ(world.scene.changes.back().first, View::CollectRewards);
  EXPECT_EQ(world.scene.changes.back().second, nullptr);
  EXPECT_TRUE(world.Run(*manager).RewardsGranted);
  world.Run(*manager).RewardsGranted = false;
  // The action comes with null params, so the rewards for the animation arrive in params the
  // manager supplies itself. Their number must match GetTopFloorRewards.
  manager->EnqueueTreasureTowerAction(Type::ClaimTopFloorRewards, nullptr);
  EXPECT_EQ(world.scene.changes.back().first, View::AnimateTopFloorClaimRewards);
  EXPECT_TRUE(world.Run(*manager).TopFloorInstance->DidClaim);
  EXPECT_TRUE(world.Run(*manager).RewardsGranted);
  ASSERT_NE(world.scene.changes.back().second, nullptr);
  ASSERT_TRUE(world.scene.changes.back().second->EarnedRewards);
  const std::size_t claimed = world.scene.changes.back().second->EarnedRewards->size();
  EXPECT_EQ(claimed, manager->GetTopFloorRewards().size());
  EXPECT_GE(claimed, 1u);
  manager->EnqueueTreasureTowerAction(Type::OpenHelpInfoPopup, nullptr);
  EXPECT_EQ(world.dialogs.back(), "ModalTreasureTower_HowToPlayInfo");
  // No rewarded video can be shown in this world, so the action logs the failure and sends the
  // scene back to the zomblin choice, where the player can still pay or give up.
  manager->EnqueueTreasureTowerAction(Type::W2EToContinue, nullptr);
  EXPECT_TRUE(Contains(world.errors, "Failed to show rewarded video for Treasure Tower Continue after Zomblin"));
  EXPECT_EQ(world.scene.changes.back().first, View::WaitingForZomblinResponse);
  EXPECT_FALSE(manager->CanWatchToEarnToContinue(true));
}

}  // namespace
}  // namespace ashvale::treasure_tower_test
