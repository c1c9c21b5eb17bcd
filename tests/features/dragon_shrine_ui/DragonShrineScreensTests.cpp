// The shrine's HUD button, promo dialog and screen in a test engine, over a manager of six tiers of
// nine rewards at 10, 20 ... 90 wishes.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "features/daily/DragonShrineManager.h"
#include "features/dragon_shrine_ui/DragonShrineHUD.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/dragon_shrine_ui/DragonShrineModal.h"
#include "features/dragon_shrine_ui/DragonShrineRewardPopup.h"
#include "features/dragon_shrine_ui/DragonShrineScreens.h"
#include "features/dragon_shrine_ui/DragonShrineUIServices.h"
#include "features/dragon_shrine_ui/ModalDialog_DragonShrinePromo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Texture.h"
#include "ui/HUD_ContainerItem.h"
#include "ui/widgets/ProgressBar.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using Json = nlohmann::ordered_json;
using Events = HUD_ContainerItem::Events;

// Both the manager and the screens get this same value as their clock, so engine time moves tweens
// but never the chest timer. A test that needs an expired timer has to change the saved time
// instead.
constexpr std::int64_t kNow = 1'700'000'000;

// Builds the key-value entry the manager reads. The tiers, the completion bonus and the external
// resources are JSON documents dumped to strings inside the entry, while the enabled flag and the
// price are plain values; a change to a nested part has to be dumped again.
Json Entry() {
  Json tiers = Json::array();
  for (int t = 0; t < 6; ++t) {
    Json rewards = Json::array();
    // For tier 0 and i = 3 this gives "Decision_Egg_1", amount 4, at 40 wishes; its neighbour i =
    // 2 gives "T0_R2", amount 3, at 30. Tests look rewards up by these names, amounts and
    // thresholds.
    for (int i = 0; i < 9; ++i)
      rewards.push_back({{"Name", i == 3 ? "Decision_Egg_" + std::to_string(t + 1) : "T" + std::to_string(t) + "_R" + std::to_string(i)},
                         {"Amount", i + 1},
                         {"UnlockThresholds", 10 * (i + 1)}});
    // Tier 0 needs no dragon power, tier 1 needs 100 and tier 5 needs 500; the upgrade tests lean
    // on the step from 0 to 100.
    tiers.push_back({{"RewardData", rewards}, {"RewardTierBonusLevel", 1}, {"RewardTierRequiredDp", t * 100}});
  }
  const Json bonuses = Json::array(
      {{{"Prefab", "Bonus"}, {"FirstPickWeight", 1}, {"OtherPickWeight", 1}, {"MinDrop", 1}, {"MaxDrop", 1}, {"Level", 1}}});
  return Json{{"enabled", true},
              {"rewards", Json{{"TierData", tiers}}.dump()},
              {"completion_bonus", Json{{"BonusData", bonuses}}.dump()},
              {"external_resources", Json{{"ProductionServerUrl", "https://art.example/"}, {"Teaser", "a.png"}}.dump()},
              {"chest_price", 120}};
}

// Holds a manager and a UI slot whose callbacks read and write the fields below. The callbacks
// look at those fields when called, so a test changes dragonPower or inCamp at any point and the
// next query sees it. Outgoing calls are only recorded in vectors: no dialog opens and no purchase
// or promo runs by itself.
class DragonShrineScreensTest : public testing::Test {
 protected:
  DragonShrineScreensTest() {
    DragonShrineServices s;
    s.kvData = [this] { return entry; };
    s.now = [] { return kNow; };
    // operator[] adds a missing key as false, so a preference that was never set reads as false.
    s.preference = [this](std::string_view key) { return preferences[std::string(key)]; };
    s.setPreference = [this](std::string_view key, bool value) { preferences[std::string(key)] = value; };
    s.campDragonPower = [this] { return dragonPower; };
    s.raiseEvent = [this](SystemEventType type) { events.RaiseEvent(type); };
    // Keeps just the event's type; at() throws if a funnel event comes without one, which fails
    // the test.
    s.funnel = [this](const std::map<std::string, std::string>& fields) { funnel.push_back(fields.at("type")); };
    // Randomness is fixed: half the bound here and the lowest value of a range below, so chest
    // contents come out the same on each run.
    s.randomBelow = [](float bound) { return bound / 2.0f; };
    s.randomRange = [](std::int32_t low, std::int32_t) { return low; };
    // Reports success for each purchase, so the manager goes on as if the chest had been paid for;
    // contents and price are kept at the same index in the two vectors.
    s.buyChest = [this](const DragonShrineChestContents& contents, std::int32_t price) {
      bought.push_back(contents);
      prices.push_back(price);
      return true;
    };
    s.queuePromo = [this](std::function<void()> onConfirm) { promos.push_back(std::move(onConfirm)); };
    manager = std::make_unique<DragonShrineManager>(std::move(s));
    manager->Init();
    manager->OnLoad(SaveData_DragonShrine().Export());
    // Drops whatever funnel events Init and OnLoad sent, so the tests count only what they cause
    // themselves.
    funnel.clear();

    DragonShrineUI& ui = *ownUi;
    // Looks through the unique_ptr on each call instead of keeping the raw pointer, so a test can
    // replace the manager and the screens will find the new one.
    ui.manager = [this] { return manager.get(); };
    // This and inHomeCamp share one flag, so the tests do not tell the home camp from another
    // camp.
    ui.inCamp = [this] { return inCamp; };
    ui.inHomeCamp = [this] { return inCamp; };
    ui.campDragonPower = [this] { return dragonPower; };
    ui.uiEvent = [this](const std::string& screen, const std::string& button) { uiEvents.push_back(screen + " " + button); };
    // Stores the delay and the step without running them; engine time has no effect on them, and
    // they wait for RunLater.
    ui.later = [this](double seconds, std::function<void()> step) { later.emplace_back(seconds, std::move(step)); };
    // Wraps the term in angle brackets, so an expected text such as "<Dialogs/SB_SR_Fulfilled>"
    // shows both which term was used and that it went through localisation.
    ui.localise = [](const std::string& term) { return "<" + term + ">"; };
    ui.now = [] { return kNow; };
    ui.showDialog = [this](std::shared_ptr<ModalDialogDefinition> definition) { dialogs.push_back(definition->PrefabName); };
    ui.logError = [this](const std::string& line) { errors.push_back(line); };
    // This hook is static and its lambda captures the fixture, so it has to be cleared in the
    // destructor; otherwise it would keep a dangling pointer into the next test.
    HUD_ContainerItem::EventQueue = [this] { return &events; };
    // The templates must be registered before any test instantiates one by name.
    DragonShrineScreens::RegisterTemplates(engine);
  }
  ~DragonShrineScreensTest() override {
    HUD_ContainerItem::EventQueue = nullptr;
  }

  // Advances the engine in steps of 0.05 s and updates the event queue after each, so tweens and
  // events progress together. A length between steps rounds up: 0.03 s still runs one step. The
  // 1e-9 keeps rounding in the summed t from adding a step, so 0.1 s is two steps and 1.05 s is
  // 21.
  void Seconds(double seconds) {
    for (double t = 0.0; t < seconds - 1e-9; t += 0.05) {
      engine.Advance(0.05);
      events.Update();
    }
  }
  // Runs the queued steps at once, in the order they were queued, whatever their delay. The list
  // is moved out and cleared first, so a step that queues another does not disturb the loop; the
  // new one waits for the next call.
  void RunLater() {
    auto steps = std::move(later);
    later.clear();
    for (auto& [seconds, step] : steps) step();
  }
  // Lets one step pass before handing the HUD back, so callers see it after an engine update.
  // OpenScreen, in contrast, returns with no time passed.
  DragonShrineHUD* MakeHud() {
    platform::GameObject* object = engine.InstantiateTemplate(DragonShrineHUD::kTemplateName, nullptr);
    Seconds(0.05);
    return object->GetComponent<DragonShrineHUD>();
  }
  DragonShrineModal* OpenScreen() {
    platform::GameObject* object = engine.InstantiateTemplate(DragonShrineManager::MODAL_PREFAB_NAME, nullptr);
    auto* screen = object->GetComponent<DragonShrineModal>();
    // The timings are pinned before InitFromDefinition so that the waits in the tests can be
    // worked out: the n-th animated slot starts at 0.5 + n x 0.4 s and lands 0.5 s later.
    screen->Rewards_RewardTweenStartDelay = 0.5f;
    screen->Rewards_RewardTweenSequenceDelay = 0.4f;
    screen->Rewards_RewardTweenDuration = 0.5f;
    screen->Rewards_ScrollTweenDelay = 0.3f;
    screen->Rewards_ScrollTweenSpeed = 0.3f;
    screen->InitFromDefinition(ModalDialogDefinition::Create(DragonShrineManager::MODAL_PREFAB_NAME));
    return screen;
  }
  // One animator state per slot in list order, so an index into the result is also the slot's
  // index on the track.
  static std::vector<std::string> States(const DragonShrineModal& screen) {
    std::vector<std::string> states;
    for (const auto& slot : screen.Rewards_RewardList) states.push_back(slot.Get()->AnimatorState());
    return states;
  }

  // The engine and the event queue are declared first and therefore destroyed last, after the
  // manager and the UI slot.
  platform::Engine engine;
  Events events;
  // Tests may edit this after construction, but the manager takes the change up only when Init and
  // OnLoad run again.
  std::optional<Json> entry = Entry();
  std::map<std::string, bool> preferences;
  std::int32_t dragonPower = 0;
  bool inCamp = true;
  std::unique_ptr<DragonShrineManager> manager;
  std::vector<std::string> funnel;
  std::vector<std::string> uiEvents;
  std::vector<std::string> dialogs;
  std::vector<std::string> errors;
  std::vector<std::pair<double, std::function<void()>>> later;
  std::vector<std::function<void()>> promos;
  std::vector<DragonShrineChestContents> bought;
  std::vector<std::int32_t> prices;
  testing_support::OwnSlot<DragonShrineUI> ownUi;  // what the shrine's screens ask, the test's
};

// Checks both sides of the limit: a HUD made at 74 stays hidden, and at 75 the same HUD shows its
// button once the event arrives.
TEST_F(DragonShrineScreensTest, TheButtonUnlocksAt75DragonPowerAndQueuesThePromoOnceASecondLaterInTheCamp) {
  dragonPower = 74;
  DragonShrineHUD* hud = MakeHud();
  EXPECT_FALSE(hud->ButtonContainer.Get()->activeSelf());
  EXPECT_FALSE(manager->Unlocked());
  EXPECT_TRUE(later.empty());

  dragonPower = 75;
  events.RaiseEvent(SystemEventType::DragonPowerIncreased);
  // Two steps are needed, since an event raised now is not handed on in the first queue update.
  Seconds(0.1);
  EXPECT_TRUE(hud->ButtonContainer.Get()->activeSelf());
  EXPECT_TRUE(manager->Unlocked());
  ASSERT_EQ(later.size(), 1u);
  EXPECT_DOUBLE_EQ(later.front().first, 1.0);
  // Stands in for the second that passes; only then is the promo queued and the intro marked as
  // seen.
  RunLater();
  EXPECT_EQ(promos.size(), 1u);
  EXPECT_TRUE(manager->HasSeenDragonShrineIntroTutorial());

  // A later rise neither sends "unlocked" again nor queues a second promo.
  dragonPower = 90;
  events.RaiseEvent(SystemEventType::DragonPowerIncreased);
  Seconds(0.1);
  RunLater();
  EXPECT_EQ(promos.size(), 1u);
  EXPECT_EQ(std::count(funnel.begin(), funnel.end(), "unlocked"), 1);

  // Once unlocked the button shows at every start, whatever the dragon power, but only in a camp.
  dragonPower = 0;
  // A fresh HUD plays the part of a new start. With dragon power back at 0, the button can only
  // come from the stored unlock.
  DragonShrineHUD* next = MakeHud();
  EXPECT_TRUE(next->ButtonContainer.Get()->activeSelf());
  inCamp = false;
  DragonShrineHUD* away = MakeHud();
  EXPECT_FALSE(away->ButtonContainer.Get()->activeSelf());
}

TEST_F(DragonShrineScreensTest, TheCounterReadsTheUnlockedRewardsWithTenForTheFullTrackAndHidesAtNone) {
  manager->SetUnlocked(true);
  DragonShrineHUD* hud = MakeHud();
  struct Case {
    std::int32_t wishes;
    bool shown;
    std::string text;
  };
  // SetWishProgress sets the total and does not add to it. With a reward every ten wishes, 45
  // passes the thresholds 10 to 40 and reads 4. At 80 the counter reads 8, and 95, beyond the
  // ninth threshold of 90, still reads 8.
  const Case cases[] = {{0, false, ""}, {10, true, "1"}, {45, true, "4"}, {80, true, "8"}, {95, true, "8"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wishes);
    manager->SetWishProgress(c.wishes);
    // The queue hands events on in its second pass.
    Seconds(0.1);
    EXPECT_EQ(hud->AmountContainer.Get()->activeSelf(), c.shown);
    if (c.shown) EXPECT_EQ(hud->AmountText.Get()->text(), c.text);
  }
  // With the timer running the countdown shows (written once a second) and the badge turns on.
  Seconds(1.0);
  EXPECT_TRUE(manager->IsWaitingForChestToExpire());
  EXPECT_TRUE(hud->InfoContainer.Get()->activeSelf());
  EXPECT_TRUE(hud->NotificationObject.Get()->activeSelf());
  EXPECT_FALSE(hud->InfoText.Get()->text().empty());
}

TEST_F(DragonShrineScreensTest, TheBadgeShowsAnUpgradeTheTrailPunchesAndThePressOpensTheScreen) {
  manager->SetUnlocked(true);
  DragonShrineHUD* hud = MakeHud();
  EXPECT_FALSE(hud->NotificationObject.Get()->activeSelf());
  // One chest bought opens the upgrade; the next tier needs 100 dragon power.
  manager->SetWishProgress(10);
  ASSERT_TRUE(manager->RewardDragonShrineChest());
  dragonPower = 100;
  // Switches the other reason for the badge off, so that the badge seen below can only come from
  // the open upgrade.
  manager->SetShowHUDFullNotification(false);
  events.RaiseEvent(SystemEventType::DragonShrineUpgraded);
  Seconds(0.1);
  EXPECT_TRUE(hud->NotificationObject.Get()->activeSelf());

  events.RaiseEvent(SystemEventType::DragonShrineHudTweenFinished);
  Seconds(0.1);
  EXPECT_EQ(hud->Punches(), 1);
  hud->OnDragonShrineHUDPressed();
  // The press is checked by the dialog it asks for; the stub keeps the name and opens nothing.
  EXPECT_EQ(dialogs, std::vector<std::string>{"ModalDragonShrine"});
  EXPECT_EQ(uiEvents.back(), "HUD dragon_shrine_HUD_icon");
}

TEST_F(DragonShrineScreensTest, AChestTimerThatRanOutStartsANewTrackOnce) {
  manager->SetUnlocked(true);
  // The HUD's pointer is not needed, but the HUD has to exist while time passes for the expired
  // timer to be dealt with.
  MakeHud();
  manager->SetWishProgress(90);
  // Puts the chest's completion one second further back than the timer lasts, because the clock
  // itself stands still.
  manager->SaveData().m_timeOfChestComplete = kNow - DragonShrineManager::kChestSeconds - 1;
  ASSERT_TRUE(manager->HasChestExpire());
  Seconds(0.1);
  EXPECT_EQ(manager->WishCount(), 0);
  EXPECT_FALSE(manager->HasChestExpire());
  // Two steps have passed with the timer expired at the start, so a count of one shows that the
  // reset is not repeated on the following update.
  EXPECT_EQ(std::count(funnel.begin(), funnel.end(), "expired"), 1);
}

TEST_F(DragonShrineScreensTest, WithoutTheShrineTheButtonTakesItselfAway) {
  entry->at("enabled") = false;
  // The manager was already loaded with the shrine enabled, so it has to be initialised and loaded
  // again to see the edited entry.
  manager->Init();
  manager->OnLoad(SaveData_DragonShrine().Export());
  platform::GameObject* object = engine.InstantiateTemplate(DragonShrineHUD::kTemplateName, nullptr);
  Seconds(0.05);
  // The whole object goes inactive here, not just its button container as in the tests outside a
  // camp.
  EXPECT_FALSE(object->activeSelf());
}

// Marks 25 wishes (two rewards) as already seen, then raises the total to 55 (five). Slots 0 and 1
// therefore open in their end state and slots 2, 3 and 4 are left to animate, while the scroll
// travels from 2/9 to 5/9.
TEST_F(DragonShrineScreensTest, OpeningAnimatesTheRewardsUnlockedSinceTheLastLookAndScrollsAlong) {
  manager->SetWishProgress(25);
  manager->UpdateCurrentDragonShrineWishCountSinceLastChecked();
  manager->SetWishProgress(55);
  DragonShrineModal* screen = OpenScreen();
  EXPECT_FLOAT_EQ(screen->ScrollPosition(), 2.0f / 9.0f);
  std::vector<std::string> states = States(*screen);
  EXPECT_EQ(states[0], "RewardedEnd");
  EXPECT_EQ(states[1], "RewardedEnd");
  for (int i = 2; i < 9; ++i) EXPECT_EQ(states[static_cast<std::size_t>(i)], "") << i;
  // The unlocked flag is set as soon as the screen opens; only the animator state waits for the
  // slot's turn.
  EXPECT_TRUE(screen->Rewards_RewardList[4].Get()->Unlocked());
  EXPECT_FALSE(screen->Rewards_RewardList[5].Get()->Unlocked());
  // Slot 2 flies after the start delay (0.5 s) and lands 0.5 s later; slot 4 0.8 s after it.
  Seconds(1.05);
  EXPECT_EQ(States(*screen)[2], "Rewarded");
  EXPECT_EQ(States(*screen)[4], "");
  // Brings the total to 1.9 s. Slot 4 is the third to animate, starts at 0.5 + 2 x 0.4 = 1.3 s and
  // lands at 1.8 s.
  Seconds(0.85);
  EXPECT_EQ(States(*screen)[4], "Rewarded");
  EXPECT_FLOAT_EQ(screen->ScrollPosition(), 5.0f / 9.0f);
  // The chest swells past its new size and settles at 1 + 0.05 a reward.
  Seconds(0.6);
  EXPECT_NEAR(screen->ShrineScale(), 1.25f, 0.01f);
  // Opening stores the current total as the one last seen, which is why the second screen below
  // has nothing left to animate.
  EXPECT_EQ(manager->WishCountSinceLastChecked(), 55);
  EXPECT_EQ(funnel.back(), "open");
  // The bar goes from two and a half rewards to five and a half.
  EXPECT_EQ(screen->Rewards_EventPointsProgressBar.Get()->Text(), "<Dialogs/Shrine_WishesNeeded>5/10");
  // 55 wishes are five full rewards and 5 of the 10 wishes towards the sixth, hence 5.5 of 9 for
  // the fill and "5/10" in the text.
  EXPECT_FLOAT_EQ(screen->Rewards_EventPointsProgressBar.Get()->TargetFill(), 5.5f / 9.0f);

  // A second opening without new wishes animates nothing and does not scroll.
  DragonShrineModal* again = OpenScreen();
  EXPECT_EQ(States(*again)[4], "RewardedEnd");
  EXPECT_FLOAT_EQ(again->ScrollPosition(), 5.0f / 9.0f);
  EXPECT_EQ(again->PendingSteps(), 0u);
}

// 85 wishes unlock eight rewards, and slot 8 opens with them although its own threshold is 90. No
// wishes were marked as seen, so the animation runs from slot 0.
TEST_F(DragonShrineScreensTest, AtLevelEightTheBonusSlotFollowsASecondLateAndTheBarReadsFulfilled) {
  manager->SetWishProgress(85);
  DragonShrineModal* screen = OpenScreen();
  EXPECT_TRUE(screen->Rewards_RewardList[8].Get()->Unlocked());
  EXPECT_EQ(screen->Rewards_EventPointsProgressBar.Get()->Text(), "<Dialogs/SB_SR_Fulfilled>");
  // Its turn after the eighth (0.5 + 8 x 0.4 s) and one second more, then its flight.
  Seconds(0.5 + 3.2 + 0.5 + 0.1);
  EXPECT_EQ(States(*screen)[8], "");
  EXPECT_FALSE(screen->Shrine_Ray.Get()->activeSelf());
  Seconds(1.0);
  EXPECT_EQ(States(*screen)[8], "Rewarded");
  EXPECT_TRUE(screen->Shrine_Ray.Get()->activeSelf());
  EXPECT_TRUE(screen->Shrine_Sparkle.Get()->activeSelf());
}

TEST_F(DragonShrineScreensTest, ThePayButtonWaitsForAnUnlockedRewardAndTheCamp) {
  struct Case {
    std::int32_t wishes;
    bool camp;
    bool interactable;
    bool description;
    std::string text;
  };
  // The last case has three unlocked rewards, so the camp alone keeps the button disabled, and the
  // description changes to say so. The price shows in each case, even when the button cannot be
  // pressed.
  const Case cases[] = {
      {0, true, false, false, ""},
      {10, true, true, true, "<Dialogs/Shrine_New_OpenCTA>"},
      {30, false, false, true, "<Script/Den_VisitCamp>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wishes);
    manager->SetWishProgress(c.wishes);
    // Has to be set before the screen opens, since the checks follow at once without any engine
    // step.
    inCamp = c.camp;
    DragonShrineModal* screen = OpenScreen();
    EXPECT_EQ(screen->Button_PayGems.Get()->interactable(), c.interactable);
    EXPECT_EQ(screen->Button_PayGemsTextDescription.Get()->gameObject().activeSelf(), c.description);
    if (c.description) EXPECT_EQ(screen->Button_PayGemsTextDescription.Get()->text(), c.text);
    EXPECT_EQ(screen->Button_GemsCostText.Get()->text(), "120");
  }
}

TEST_F(DragonShrineScreensTest, TooLittleDragonPowerForAnOpenUpgradeShowsTheBlueButtonAndThePreviewItsOk) {
  manager->SetWishProgress(10);
  // Buying a chest opens the upgrade to the next tier, which needs 100 dragon power; 40 leaves it
  // open but out of reach.
  ASSERT_TRUE(manager->RewardDragonShrineChest());
  dragonPower = 40;
  DragonShrineModal* screen = OpenScreen();
  EXPECT_TRUE(screen->Button_BlueUpgrade.Get()->activeSelf());
  EXPECT_FALSE(screen->Button_GreenUpgrade.Get()->activeSelf());
  EXPECT_EQ(screen->Header_CurrentInfoText.Get()->text(), "<Dialogs/Shrine_New_Upgrade_Blocked>");
  screen->OnUpgradePressed();
  EXPECT_TRUE(screen->Button_Ok.Get()->activeSelf());
  EXPECT_FALSE(screen->Button_Confirm.Get()->activeSelf());
  EXPECT_EQ(screen->Header_PreviewInfoText.Get()->text(), "<Dialogs/QuickEvents_ComingSoon_cta>");
  EXPECT_EQ(screen->Header_PreviewDragonPowerProgressBar.Get()->Text(), "40/100");
  // The slots flip one after another to the next tier's rewards.
  Seconds(1.0);
  EXPECT_EQ(States(*screen)[0], "Preview");
  EXPECT_EQ(screen->Rewards_RewardList[0].Get()->ViewState(), DragonShrineRewardSlot::RewardViewState::Preview);

  // With the dragon power there the upgrade is taken and the slots show the new track.
  dragonPower = 100;
  // A second screen is opened because the first was set up with 40 dragon power.
  DragonShrineModal* ready = OpenScreen();
  EXPECT_TRUE(ready->Button_GreenUpgrade.Get()->activeSelf());
  ready->OnUpgradePressed();
  EXPECT_TRUE(ready->Button_Confirm.Get()->activeSelf());
  ready->OnConfirmUpgradePressed();
  // Tiers count from 0 and the level text from 1, so tier 1 reads as "2" and its first reward is
  // "T1_R0". The slots change within the call, with no engine step between.
  EXPECT_EQ(manager->CurrentShrineTier(), 1);
  EXPECT_EQ(ready->Rewards_RewardList[0].Get()->CurrentTemplate(), "T1_R0");
  EXPECT_EQ(States(*ready)[0], "Upgrade");
  EXPECT_EQ(ready->Shrine_LevelText.Get()->text(), "2");
}

TEST_F(DragonShrineScreensTest, SlotsBeyondTheTrackAreLeftEmptyWithALogLineAndTheRestWork) {
  platform::GameObject* object = engine.InstantiateTemplate(DragonShrineManager::MODAL_PREFAB_NAME, nullptr);
  auto* screen = object->GetComponent<DragonShrineModal>();
  auto* extra = engine.CreateGameObject("Slot_9", &object->transform())->AddComponent<DragonShrineRewardSlot>();
  // The tenth slot must be in the list before InitFromDefinition fills it, so the screen is built
  // by hand here; OpenScreen would have initialised it already.
  screen->Rewards_RewardList.emplace_back(extra);
  manager->SetWishProgress(15);
  screen->InitFromDefinition(ModalDialogDefinition::Create(DragonShrineManager::MODAL_PREFAB_NAME));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find("10 reward slots but the track 9"), std::string::npos) << errors.front();
  EXPECT_EQ(extra->CurrentTemplate(), "");
  EXPECT_EQ(screen->Rewards_RewardList[0].Get()->CurrentTemplate(), "T0_R0");
  // Rewards without a definition leave their icons empty; amounts and flags are set all the same.
  EXPECT_FALSE(screen->Rewards_RewardList[0].Get()->HasCurrentDefinition());
  // Slot 2 has amount 3 and shows "x3"; slot 0 has amount 1, and a single item hides its amount
  // container.
  EXPECT_EQ(screen->Rewards_RewardList[2].Get()->CurrentAmount(), 3);
  EXPECT_TRUE(screen->Rewards_RewardList[2].Get()->RewardAmountContainer.Get()->activeSelf());
  EXPECT_EQ(screen->Rewards_RewardList[2].Get()->RewardAmountText.Get()->text(), "x3");
  EXPECT_FALSE(screen->Rewards_RewardList[0].Get()->RewardAmountContainer.Get()->activeSelf());
  EXPECT_TRUE(screen->Rewards_RewardList[0].Get()->Unlocked());
}

TEST_F(DragonShrineScreensTest, TheConfirmedPurchaseHidesTheScreenAndBuysTheChest) {
  manager->SetWishProgress(25);
  DragonShrineModal* screen = OpenScreen();
  // Calls the confirmed step directly. 25 wishes have passed the thresholds 10 and 20, so the
  // chest holds two rewards, costs the entry's 120, and the track goes back to 0 wishes.
  screen->PayGemConfirmed();
  EXPECT_FALSE(screen->gameObject().activeSelf());
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(bought.front().rewards.size(), 2u);
  EXPECT_EQ(prices, std::vector<std::int32_t>{120});
  EXPECT_EQ(manager->WishCount(), 0);
  EXPECT_EQ(uiEvents.back(), "dragon_shrine_screen pay_with_gems_confirmed");
}

TEST_F(DragonShrineScreensTest, AnUnlockedDecisionEggIsChosenForItsPlaceOnTheTrack) {
  std::string cacheId;
  std::function<void(const std::string&)> choose;
  // Keeps the callback instead of answering, so the test can check the request first and make the
  // choice later. The lambda refers to locals of this test, so it must not be called after the
  // test body ends.
  ownUi->chooseDecisionEgg = [&](const std::string& egg, const std::string& id,
                                 std::function<void(const std::string&)> onChosen) {
    EXPECT_EQ(egg, "Decision_Egg_1");
    cacheId = id;
    choose = std::move(onChosen);
  };
  // The egg sits at index 3 and needs 40 wishes, so 45 has it unlocked.
  manager->SetWishProgress(45);
  DragonShrineModal* screen = OpenScreen();
  DragonShrineRewardSlot* egg = screen->Rewards_RewardList[3].Get();
  EXPECT_TRUE(egg->IsDecisionEgg());
  screen->OnDecisionEggPicked(3);
  EXPECT_EQ(cacheId, "Dragon_Shrine 0, 3, 0");
  ASSERT_TRUE(choose);
  // Plays the player's choice: the chosen egg replaces the reward at index 3 for the current
  // track, and counts 1 although the entry gives that slot an amount of 4.
  choose("Egg_Fire_1");
  EXPECT_EQ((*manager->CurrentRewardList())[3].first, std::optional<std::string>("Egg_Fire_1"));
  EXPECT_EQ((*manager->CurrentRewardList())[3].second, 1);
}

TEST_F(DragonShrineScreensTest, ThePromoShowsTheHowToPlayAndTheArtOnceItHasComeAndItsConfirmRunsTheFirstSpark) {
  platform::GameObject* object = engine.InstantiateTemplate(ModalDialog_DragonShrinePromo::kTemplateName, nullptr);
  auto* promo = object->GetComponent<ModalDialog_DragonShrinePromo>();
  int sparks = 0;
  auto definition = ModalDialogDefinition::Create(ModalDialog_DragonShrinePromo::kTemplateName);
  // Only the first callback is given; confirming has to run it once and then hide the dialog.
  definition->SetCallbacks([&sparks] { ++sparks; }, nullptr);
  promo->InitFromDefinition(definition);
  EXPECT_EQ(promo->Promo_TextBody.Get()->text(), "<Dialogs/Shrine_HowToPlay_1> <Dialogs/Shrine_HowToPlay_2>");
  EXPECT_FLOAT_EQ(promo->Promo_TeaserArt.Get()->color().a, 0.0f);
  // The fixture gives the manager no way to fetch images, so the art stays fully transparent
  // however long the promo is open.
  Seconds(0.5);
  EXPECT_FALSE(promo->ArtShown());
  promo->OnInfoPressed();
  EXPECT_EQ(dialogs, std::vector<std::string>{"Modal_DragonShrine_HowToPlayInfo"});
  promo->OnConfirm();
  EXPECT_EQ(sparks, 1);
  EXPECT_FALSE(object->activeSelf());
}

// Each definition gets visible level 3, so where the popup hides the level it is because of the
// kind of object, not because a level is missing.
std::shared_ptr<MatchObjectDefinition> Definition(const std::string& name, MatchObjectDefinitionTypeID type, int power) {
  auto definition = std::make_shared<MatchObjectDefinition>();
  definition->PrefabName = name;
  definition->Type = type;
  definition->DragonPower = power;
  definition->VisibleLevel = 3;
  return definition;
}

TEST_F(DragonShrineScreensTest, ThePopupShowsOneColumnOrBothAndTheDragonsPowerInItsDescription) {
  platform::GameObject* object = engine.InstantiateTemplate(DragonShrineRewardPopup::kTemplateName, nullptr);
  auto* popup = object->GetComponent<DragonShrineRewardPopup>();
  const auto dragon = Definition("Dragon_1", MatchObjectDefinitionTypeID::Monster, 12);
  const auto egg = Definition("Decision_Egg_1", MatchObjectDefinitionTypeID::Base, 0);
  // The arguments are the current reward and its amount, the preview and its amount, and whether
  // the preview column shows. An amount of 1 hides its container, and the dragon's power of 12
  // ends up in the description.
  popup->Show(dragon, 1, egg, 5, false);
  EXPECT_FALSE(popup->PreviewReward.Get()->gameObject().activeSelf());
  EXPECT_FALSE(popup->CurrentReward.Get()->AmountConatiner.Get()->activeSelf());
  EXPECT_TRUE(popup->CurrentReward.Get()->LabelLevel.Get()->gameObject().activeSelf());
  EXPECT_EQ(popup->LabelDescription.Get()->text().find("<Script/DragonPower>: 12") != std::string::npos, true)
      << popup->LabelDescription.Get()->text();
  EXPECT_TRUE(popup->DeafultRewardInfoContainer.Get()->activeSelf());
  // The preview column is filled even while hidden; a decision egg's has no level.
  EXPECT_EQ(popup->PreviewReward.Get()->LabelAmount.Get()->text(), "x5");
  EXPECT_FALSE(popup->PreviewReward.Get()->LabelLevel.Get()->gameObject().activeSelf());

  // With both columns shown the description becomes the upgrade text in place of the reward's own.
  popup->Show(egg, 1, dragon, 2, true);
  EXPECT_TRUE(popup->PreviewReward.Get()->gameObject().activeSelf());
  EXPECT_TRUE(popup->PreviewReward.Get()->AmountConatiner.Get()->activeSelf());
  EXPECT_EQ(popup->LabelDescription.Get()->text(), "<Dialogs/Shrine_InfoPopop_UpgradeText>");
  const auto stone = Definition("Stone_1", MatchObjectDefinitionTypeID::Base, 0);
  // Dragon power 0 adds no power line to the description.
  EXPECT_EQ(DragonShrineRewardPopup::GetDefinitionDescription(*stone).find("DragonPower"), std::string::npos);
}

TEST_F(DragonShrineScreensTest, TheBonusViewFillsAsManyIconsAsItHasNamesAndLogsWhenThereAreMore) {
  platform::GameObject* object = engine.InstantiateTemplate(DragonShrineRewardPopup::kTemplateName, nullptr);
  auto* popup = object->GetComponent<DragonShrineRewardPopup>();
  const auto bonus = Definition("Bonus", MatchObjectDefinitionTypeID::Base, 0);
  popup->ShowCompletionBonus({"A", "B"}, bonus);
  EXPECT_EQ(popup->ShownBonusNames(), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(popup->CompletionBonusIfoContainer.Get()->activeSelf());
  EXPECT_FALSE(popup->DeafultRewardInfoContainer.Get()->activeSelf());
  EXPECT_TRUE(errors.empty());
  // The template has four icons, so the fifth name is dropped and logged once, while the first
  // four are still shown.
  popup->ShowCompletionBonus({"A", "B", "C", "D", "E"}, bonus);
  EXPECT_EQ(popup->ShownBonusNames(), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(errors, std::vector<std::string>{"[DragonShrine] Trying to show more rewards than icon objects"});
}

TEST_F(DragonShrineScreensTest, ThePromoArtShowsOnceTheShrineHasItsTexture) {
  std::function<void(std::shared_ptr<platform::Texture2D>)> deliver;
  // These services hold just the entry and the image fetch, which is all this test needs;
  // replacing the manager is enough, as the UI asks for it anew on each call.
  DragonShrineServices s;
  s.kvData = [this] { return entry; };
  s.fetchImage = [&deliver](const std::string&, std::function<void(std::shared_ptr<platform::Texture2D>)> onImage) {
    deliver = std::move(onImage);
  };
  manager = std::make_unique<DragonShrineManager>(std::move(s));
  manager->Init();
  manager->OnLoad(SaveData_DragonShrine().Export());
  // Starts the request for the teaser; the stub keeps the callback, so the test decides when the
  // image arrives.
  manager->GetTeaserImage();
  ASSERT_TRUE(deliver);
  platform::GameObject* object = engine.InstantiateTemplate(ModalDialog_DragonShrinePromo::kTemplateName, nullptr);
  auto* promo = object->GetComponent<ModalDialog_DragonShrinePromo>();
  promo->InitFromDefinition(ModalDialogDefinition::Create(ModalDialog_DragonShrinePromo::kTemplateName));
  Seconds(0.3);
  EXPECT_FALSE(promo->ArtShown());
  // The image arrives while the promo is already open, so the promo has to pick it up by itself
  // during the next steps. The sprite's width of 64 shows that it spans the full width of the 64 x
  // 32 texture.
  deliver(std::make_shared<platform::Texture2D>(64, 32, platform::TextureFormat::RGBA32, false));
  Seconds(0.15);
  EXPECT_TRUE(promo->ArtShown());
  EXPECT_FLOAT_EQ(promo->Promo_TeaserArt.Get()->color().a, 1.0f);
  ASSERT_TRUE(promo->Promo_TeaserArt.Get()->spriteObject());
  EXPECT_FLOAT_EQ(promo->Promo_TeaserArt.Get()->spriteObject()->rect().width, 64.0f);
}

}  // namespace
}  // namespace ashvale
