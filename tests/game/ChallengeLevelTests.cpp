// Challenge levels: the time-limit variants as a table; the content challenge level entered through
// the game root's level flow and played frame by frame: the countdown starts once the level's HUD is
// there, holds while a dialog shows, runs out into the time-up banner and the buy-time dialog, sells
// time (free once, then 50, 100 and 200 gems), sends a player without the gems to the not-enough-gems
// flow only, ends in a reset when time stays up, and goes quiet when the level is won.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "LevelFlowTestSupport.h"
#include "app/PromiseGameModuleLoader.h"
#include "economy/Currencies.h"
#include "economy/WalletServices.h"
#include "core/TermTable.h"
#include "ui/widgets/StateSwitch.h"
#include "game/ChallengeLevelData.h"
#include "game/ChallengeLevelDialogs.h"
#include "game/Component_UGUI_ModalChallengeVictory.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/PopupFactory.h"
#include "game/Game.h"
#include "game/GameActionHandler.h"
#include "game/GoalManager.h"
#include "game/Level.h"
#include "game/LevelDataManager.h"
#include "game/LevelHudScene.h"
#include "game/LevelSceneTemplates.h"
#include "game/QVChallengeLevelController.h"
#include "game/hud/Component_NGUI_UberShop.h"
#include "game/tips/TomeTipDialogs.h"
#include "game/tips/TomeTipTemplates.h"
#include "save/records/SaveData_PlayerData.h"
#include "services/QVAnalyticsHelper.h"
#include "support/ShopWindowDouble.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/NGUI_GenericPopupDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace ashvale::game_test {
namespace {

using Variant = ChallengeLevelV2VariantID;
using Difficulty = ChallengeLevelDifficultyID;
using ControllerState = QVChallengeLevelController::LevelState;

TEST(ChallengeTimeLimitTest, EachVariantGivesItsTimeLimit) {
  const struct {
    Variant variant;
    Difficulty difficulty;
    float base;
    float v1;
    float expected;
  } cases[] = {
      {Variant::Variant1_Easier, Difficulty::Level1, 61.0f, 0.0f, 76.0f},  // 76.25
      {Variant::Variant1_Easier, Difficulty::Level3, 60.4f, 0.0f, 76.0f},  // 75.5: half to even
      {Variant::Variant1_Easier, Difficulty::Level2, 61.2f, 0.0f, 76.0f},  // 76.5: half to even
      {Variant::Variant2_Normal, Difficulty::Level1, 61.0f, 0.0f, 61.0f},
      {Variant::Variant3_Harder, Difficulty::Level1, 100.0f, 0.0f, 75.0f},
      {Variant::Variant3_Harder, Difficulty::Level2, 100.0f, 0.0f, 85.0f},
      {Variant::Variant3_Harder, Difficulty::Level3, 100.0f, 0.0f, 90.0f},
      {Variant::Variant4_EasierFirstPartOnly, Difficulty::Level1, 100.0f, 0.0f, 125.0f},
      {Variant::Variant4_EasierFirstPartOnly, Difficulty::Level2, 100.0f, 0.0f, 100.0f},
      {Variant::Variant5_V1TimesPlus2Levels, Difficulty::Level1, 100.0f, 40.0f, 40.0f},
      {Variant::Variant5_V1TimesPlus2Levels, Difficulty::Level3, 100.0f, 40.0f, 100.0f},
      {static_cast<Variant>(9), Difficulty::Level1, 100.0f, 40.0f, 100.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.variant)) + "/" + std::to_string(static_cast<int>(c.difficulty)) +
                 " " + std::to_string(c.base));
    ChallengeLevelData::SetVariant(c.variant);
    ChallengeLevelData data;
    data.Init(c.base, "", 0, c.difficulty, c.v1);
    EXPECT_EQ(data.TimeLimit(), c.expected);
  }
  ChallengeLevelData::SetVariant(std::nullopt);
  EXPECT_EQ(ChallengeLevelData::Variant(), Variant::Variant1_Easier) << "the application config's variant";
}

class ChallengeFlowTest : public LevelFlowFixture {
 protected:
  // Runs the countdown out and waits for the buy-time dialog.
  void RunOutOfTime() {
    const float left = controller->TimeLeftInSeconds();
    Seconds(std::ceil(left) + 0.25f);
    ASSERT_EQ(controller->State(), ControllerState::Finished);
    Seconds(1.5f);  // the banner's second
    ASSERT_EQ(TopDialog(), "ModalBuyTime");
  }
  static bool ShopButtonShows() {
    const HUD_Button_UberShop* button = HUD_Button_UberShop::Instance();
    return button && button->gameObject().activeInHierarchy();
  }
};

TEST_F(ChallengeFlowTest, TheCountdownStartsWithTheHudHoldsBehindDialogsAndStopsWhenTheLevelIsWon) {
  Enter("Level_Challenge_1");
  const LevelData* data = game->CurrentLevel()->Data();
  ASSERT_TRUE(data->IsChallenge);
  const float limit = data->GetChallengeV2Data()->TimeLimit();
  // The first challenge: 4 minutes, a quarter more under the config's variant.
  EXPECT_EQ(limit, 300.0f);
  EXPECT_EQ(controller->TotalTimeInSeconds(), limit);
  EXPECT_TRUE(Timer()->gameObject().activeSelf()) << "the timer shows";
  EXPECT_TRUE(ShopButtonShows()) << "a challenge level offers its shop";
  // The intro dialog holds the level, and with it the clock. It comes up at the queue's next step,
  // so the clock may have run for the one frame in which the level started.
  EXPECT_EQ(TopDialog(), "ModalChallengeIntro");
  const float atTheIntro = controller->TimeLeftInSeconds();
  EXPECT_NEAR(atTheIntro, limit, 1.0f / 60.0f + 1e-4f);
  Seconds(5.0f);
  EXPECT_EQ(controller->State(), ControllerState::Paused);
  EXPECT_EQ(controller->TimeLeftInSeconds(), atTheIntro);
  EXPECT_TRUE(Timer()->IsPaused());
  ConfirmTopDialog();  // the intro
  ASSERT_EQ(TopDialog(), "ModalChallengeCountdown");
  ConfirmTopDialog();  // the countdown

  Seconds(10.0f);
  EXPECT_EQ(controller->State(), ControllerState::Running);
  EXPECT_NEAR(controller->TimeLeftInSeconds(), atTheIntro - 10.0f, 0.26f);
  EXPECT_FLOAT_EQ(Timer()->TimeLeft(), controller->TimeLeftInSeconds());
  EXPECT_EQ(Timer()->TotalTime(), limit);
  EXPECT_FALSE(Timer()->IsPaused());
  // The level's save carries the clock.
  const SaveData_Level saved = game->CurrentLevel()->GetSaveDataObject();
  EXPECT_FLOAT_EQ(saved.m_timeRemaining, controller->TimeLeftInSeconds());
  EXPECT_EQ(saved.m_numTimePurchases, 0);

  // The level's completion object arrives on living land: the level is won, the clock goes.
  Board* levelBoard = game->CurrentLevel()->GetBoard();
  ASSERT_NE(levelBoard, nullptr);
  ASSERT_NE(DrawnObject::CreateInFreeCell(*levelBoard, data->LevelCompletion_PrefabName, ItemSource::FromGoal("test")),
            nullptr);
  Frames(1);
  EXPECT_EQ(game->CurrentLevel()->State(), LevelStateID::Complete);
  EXPECT_EQ(controller->State(), ControllerState::Disabled);
  EXPECT_FALSE(Timer()->gameObject().activeSelf()) << "the timer is hidden";
  EXPECT_FALSE(ShopButtonShows()) << "the won level's HUD hides the shop button";
  const float leftAtWin = controller->TimeLeftInSeconds();
  Seconds(5.0f);
  EXPECT_EQ(controller->TimeLeftInSeconds(), leftAtWin);
  EXPECT_NEAR(controller->TotalTimeTaken(), 10.0f, 0.6f);
}

TEST_F(ChallengeFlowTest, TimeRunsOutIntoTheBuyTimeDialogThatSellsBoostsUntilTheGemsAreShortAndTheLevelResets) {
  Enter("Level_Challenge_1");
  ConfirmTopDialog();  // the intro
  ASSERT_EQ(TopDialog(), "ModalChallengeCountdown");
  ConfirmTopDialog();  // the countdown
  AnalyticsRecorder::Clear();
  const float award = game->CurrentLevel()->Data()->ChallengeTimeLimitSecondsPurchase;
  EXPECT_EQ(award, 45.0f) << "the level's own increment";

  RunOutOfTime();
  EXPECT_TRUE(log.Contains("Showing time up banner"));
  const Component_NGUI_UITransition* banner = InLevel_UIEventHandler::Instance()->TimeUpBanner.Get();
  EXPECT_FALSE(banner->IsShowing()) << "hidden as the dialog opens";
  EXPECT_TRUE(controller->IsTimeUp());

  // The first boost of the player's life is free and is not a purchase.
  EXPECT_EQ(controller->GetTimeBoostCost(), 0);
  ConfirmTopDialog();
  EXPECT_TRUE(QVChallengeLevelController::hasReceivedFreeTimeBoost);
  EXPECT_EQ(controller->NumPurchasesMade(), 0);
  EXPECT_EQ(controller->State(), ControllerState::Running);
  EXPECT_NEAR(controller->TimeLeftInSeconds(), award, 0.05);
  EXPECT_EQ(Gems(), 120);
  EXPECT_EQ(TopDialog(), "") << "closing after a purchase leaves the level playing";
  EXPECT_EQ(game->CurrentLevel()->State(), LevelStateID::Playing);

  // The next one costs 50.
  RunOutOfTime();
  EXPECT_EQ(controller->GetTimeBoostCost(), 50);
  ConfirmTopDialog();
  EXPECT_EQ(controller->NumPurchasesMade(), 1);
  EXPECT_EQ(Gems(), 70);
  EXPECT_EQ(controller->TotalTimeInSeconds(), 300.0f + 2 * award) << "bought time is no time taken";

  // 100 is more than the 70 left: the not-enough-gems flow, nothing else. The level waits with
  // the time up; the red timer's tap offers the time again, and declining it resets the level.
  RunOutOfTime();
  EXPECT_EQ(controller->GetTimeBoostCost(), 100);
  ConfirmTopDialog();
  EXPECT_EQ(notEnoughGems, 1);
  EXPECT_FALSE(notEnoughGemsOpensShop);
  EXPECT_EQ(Gems(), 70);
  EXPECT_EQ(controller->NumPurchasesMade(), 1);
  EXPECT_LT(controller->TimeLeftInSeconds(), QVChallengeLevelController::k_timeUpSeconds);
  EXPECT_EQ(game->CurrentLevel()->State(), LevelStateID::Playing);
  ASSERT_TRUE(Timer()->isBuyTimeActive);
  Timer()->OnTimerClicked();
  ASSERT_EQ(TopDialog(), "ModalBuyTime");
  testing_support::ShownDialog<Component_UGUI_ModalBuyTime>()->OnCancel();
  EXPECT_EQ(game->CurrentLevel()->State(), LevelStateID::Resetting);
  for (int i = 0; i < 40 && Game::GameState() != GameStateID::WorldMap; ++i) Frames(1);
  EXPECT_EQ(Game::GameState(), GameStateID::WorldMap) << "the lost challenge leaves for the map";
  // The reset of a challenge whose time ran out is reported as lost, not restarted.
  std::vector<std::string> ends;
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
    if (event.name == "endgame" && event.data.contains("type")) ends.push_back(event.data.at("type"));
  EXPECT_EQ(ends, std::vector<std::string>{"lose"});
}

TEST_F(ChallengeFlowTest, BoostPricesCancelsAndPausesFollowTheirRules) {
  Enter("Level_Challenge_1");
  ConfirmTopDialog();  // the intro
  ASSERT_EQ(TopDialog(), "ModalChallengeCountdown");
  ConfirmTopDialog();  // the countdown
  QVChallengeLevelController::hasReceivedFreeTimeBoost = true;
  const struct {
    std::int32_t purchases;
    std::int32_t cost;
  } prices[] = {{0, 50}, {1, 100}, {2, 200}, {3, 200}, {7, 200}};
  for (const auto& p : prices) {
    SCOPED_TRACE(p.purchases);
    controller->SetSavedData(controller->TimeLeftInSeconds(), p.purchases);
    EXPECT_EQ(controller->GetTimeBoostCost(), p.cost);
  }
  controller->SetSavedData(5.0f, 0);
  controller->OnExtraTimeCancelled();
  EXPECT_EQ(game->CurrentLevel()->State(), LevelStateID::Playing) << "a cancel with time left changes nothing";
  controller->SetSavedData(0.15f, 0);
  EXPECT_TRUE(controller->IsTimeUp());

  // A finished or disabled controller is not woken by the level's pause calls.
  controller->SetSavedData(0.0f, 0);
  Seconds(0.5f);
  ASSERT_EQ(controller->State(), ControllerState::Finished);
  controller->SetPaused(false);
  EXPECT_EQ(controller->State(), ControllerState::Finished);
  controller->SetAsDisabled();
  controller->SetPaused(true);
  EXPECT_EQ(controller->State(), ControllerState::Disabled);

  // A restored time left survives the start; the player record carries the free boost.
  controller->SetSavedData(30.0f, 1);
  controller->Init(120.0f);
  EXPECT_EQ(controller->TimeLeftInSeconds(), 30.0f);
  EXPECT_EQ(controller->TotalTimeInSeconds(), 120.0f);
  SaveData_PlayerData record;
  QVChallengeLevelController::OnSave(record);
  EXPECT_TRUE(record.HasReceivedFreeTimeBoost);
  record.HasReceivedFreeTimeBoost = false;
  QVChallengeLevelController::OnLoad(record);
  EXPECT_FALSE(QVChallengeLevelController::hasReceivedFreeTimeBoost);
}

TEST_F(ChallengeFlowTest, TheShopTutorialHoldsTheClockOncePerPlayerAndNeverWhenItsTipDoesNotShow) {
  using Tutorial = QVChallengeLevelController::TutorialState;
  Enter("Level_Challenge_1");
  ConfirmTopDialog();  // the intro
  ASSERT_EQ(TopDialog(), "ModalChallengeCountdown");
  ConfirmTopDialog();  // the countdown
  const float total = controller->TotalTimeInSeconds();
  // Without the tip in the table nothing shows: the clock runs on past the low-time mark.
  Seconds(std::ceil(total * 0.7f) + 1.0f);
  EXPECT_EQ(controller->ShopTutorialState, Tutorial::Disabled);
  EXPECT_EQ(controller->State(), ControllerState::Running);

  // A tip that shows holds the level, and with it the clock, until it has been read.
  TomeTipTemplates::Register(engine);
  TomeTipManager::Tips().Add("Tip_Challenge_Levels_Shop",
                             std::make_shared<TomeTip>(&TomeTipManager::Current(), "Tip_Challenge_Levels_Shop",
                                                       TomeTipSettings{}, "", "", HelpArrowTypeID::NONE, "",
                                                       "Tips/ChallengeShop_Body"));
  Frames(2);
  EXPECT_TRUE(TomeTipManager::AnyTutorialShowing());
  EXPECT_EQ(controller->ShopTutorialState, Tutorial::ShowingGameTip);
  const float held = controller->TimeLeftInSeconds();
  Seconds(3.0f);
  EXPECT_EQ(controller->State(), ControllerState::Paused);
  EXPECT_EQ(controller->TimeLeftInSeconds(), held);
  // Read: the tip's one page confirmed, then the shop tutorial dialog, the shop opened and closed;
  // the clock runs again.
  auto* tip = testing_support::ShownDialog<NGUI_TomeTip>();
  ASSERT_NE(tip, nullptr);
  tip->Tapped();
  EXPECT_TRUE(TomeTipManager::EverShown(GameTipTypeID::Tip_Challenge_Levels_Shop));
  Frames(2);
  EXPECT_EQ(controller->ShopTutorialState, Tutorial::ShowShopButton);
  EXPECT_EQ(TopDialog(), "ModalChallengeLevelsShopTutorial");
  // Its button closes it and opens the shop from the tutorial, showing the tabbed shop's icon.
  auto* shopTip = testing_support::ShownDialog<Modal_ChallengeShopTutorial>();
  ASSERT_NE(shopTip, nullptr);
  EXPECT_EQ(shopTip->ShopIconSwitch.Get()->State(), "old");
  testing_support::ShopWindowDouble shop;
  shopTip->OnShopTutorialButtonPressed();
  Frames(2);
  EXPECT_EQ(shop.breadcrumbs, std::vector<std::string>{"challenge_tutorial"});
  EXPECT_EQ(TopDialog(), "");
  controller->ShopTutorialState = Tutorial::ShopIsOpen;  // as the shop sets it when it opens
  shop.tabVisible = true;
  Seconds(1.0f);
  EXPECT_EQ(controller->TimeLeftInSeconds(), held);
  shop.CloseShopClicked();
  Seconds(1.0f);
  EXPECT_EQ(controller->ShopTutorialState, Tutorial::Disabled);
  EXPECT_EQ(shop.gridClears, 2) << "the tutorial's opening and its end";
  EXPECT_LT(controller->TimeLeftInSeconds(), held);
  // Once per player.
  Seconds(2.0f);
  EXPECT_FALSE(TomeTipManager::AnyTutorialShowing());
}

TEST_F(ChallengeFlowTest, AnOrdinaryLevelTurnsTheCountdownOff) {
  Enter("Level_Start_1");
  EXPECT_EQ(controller->State(), ControllerState::Disabled);
  EXPECT_FALSE(Timer()->gameObject().activeSelf());
  EXPECT_EQ(TopDialog(), "");
  EXPECT_FALSE(ShopButtonShows()) << "an away level has no shop button";
}

}  // namespace
}  // namespace ashvale::game_test

namespace ashvale::game_test {
namespace {

// The terms in English for the test, the previous language back afterwards.
struct EnglishTerms {
  EnglishTerms() : previous(TermTable::CurrentLanguage()) { EXPECT_TRUE(TermTable::SetLanguage("en")); }
  ~EnglishTerms() { TermTable::SetLanguage(previous); }
  std::string previous;
};

// The extra-time offer as the player reads it: the seconds it adds in the unit that fits, and the
// price, the first one free with the first paid price struck through.
TEST_F(ChallengeFlowTest, TheBuyTimeOfferShowsTheSecondsItAddsAndItsPrice) {
  Enter("Level_Challenge_1");
  ConfirmTopDialog();  // the intro
  ConfirmTopDialog();  // the countdown
  const EnglishTerms english;
  LevelData* data = game->CurrentLevel()->Data();
  const struct {
    float award;
    bool freeTaken;
    std::int32_t purchases;
    const char* added;
    const char* price;
  } cases[] = {
      {45.0f, false, 0, "+45 seconds", "<s> 50 </s>"}, {60.0f, true, 0, "+1 minute", "50"},
      {90.0f, true, 1, "+1 min 30 s", "100"},          {120.0f, true, 2, "+2 minutes", "200"},
      {59.9f, true, 5, "+59 seconds", "200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.award);
    data->ChallengeTimeLimitSecondsPurchase = c.award;
    QVChallengeLevelController::hasReceivedFreeTimeBoost = c.freeTaken;
    controller->SetSavedData(controller->TimeLeftInSeconds(), c.purchases);
    PopupFactory::ShowBuyTimePopup();
    auto* offer = testing_support::SettledDialog<Component_UGUI_ModalBuyTime>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->TimeAddedLabel.Get()->text(), c.added);
    EXPECT_EQ(offer->GemCostLabel.Get()->text(), c.price);
    EXPECT_EQ(offer->SpecialFreeBadge.Get()->activeSelf(), !c.freeTaken);
    offer->OnCancel();  // time is left: nothing resets
    Frames(2);
    EXPECT_EQ(game->CurrentLevel()->State(), LevelStateID::Playing);
  }
}

// The countdown steps once a second of frame time: 3!, 2!, 1!, then the go text as it closes.
TEST_F(ChallengeFlowTest, TheCountdownCountsThreeSecondsAndClosesOnGo) {
  Enter("Level_Challenge_1");
  ConfirmTopDialog();  // the intro
  const EnglishTerms english;
  auto* countdown = testing_support::SettledDialog<Component_NGUI_ModalChallengeCountdown>();
  ASSERT_NE(countdown, nullptr);
  std::vector<std::string> texts{countdown->CountdownText.Get()->text()};
  for (int frame = 0; frame < 4 * 60 && countdown->IsShowing(); ++frame) {
    Frames(1);
    const std::string text = countdown->CountdownText.Get()->text();
    if (text != texts.back()) texts.push_back(text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"3!", "2!", "1!", "Go!"}));
  EXPECT_FALSE(countdown->IsShowing());
  Seconds(1.0f);
  EXPECT_EQ(controller->State(), ControllerState::Running) << "the clock runs once the countdown is gone";
}

}  // namespace
}  // namespace ashvale::game_test

namespace ashvale::game_test {
namespace {

// The back button in a playing challenge level offers its exit options; their buy-time button hides
// them and opens the extra-time offer, and the cancel button only hides them.
TEST_F(ChallengeFlowTest, TheBackButtonOffersTheChallengeExitOptions) {
  Enter("Level_Challenge_1");
  ConfirmTopDialog();  // the intro
  ConfirmTopDialog();  // the countdown
  input().ReleaseKey(platform::Input::Key::Escape);
  Frames(1);
  ASSERT_EQ(TopDialog(), "ModalChallengeExit");
  EXPECT_EQ(Game::GameState(), GameStateID::InLevel) << "the level is not left";
  testing_support::ShownDialog<Modal_ChallengeExit>()->OnBuyTimeClicked();
  EXPECT_EQ(TopDialog(), "ModalBuyTime");
  testing_support::ShownDialog<Component_UGUI_ModalBuyTime>()->OnCancel();
  Frames(2);
  EXPECT_EQ(TopDialog(), "");
  input().ReleaseKey(platform::Input::Key::Escape);
  Frames(1);
  ASSERT_EQ(TopDialog(), "ModalChallengeExit");
  testing_support::ShownDialog<Modal_ChallengeExit>()->OnCancelClicked();
  Frames(2);
  EXPECT_EQ(TopDialog(), "");
  EXPECT_EQ(game->CurrentLevel()->State(), LevelStateID::Playing);
}

// The engine-UI victory of a reward: its header, name, level and picture, the dragon and double
// states, and the continue button that runs its owner's action (or hides without one).
TEST_F(ChallengeFlowTest, TheEngineUIVictoryShowsTheRewardAndContinuesThroughItsOwnersAction) {
  Enter("Level_Challenge_1");
  ConfirmTopDialog();  // the intro
  ConfirmTopDialog();  // the countdown
  const LevelData* data = game->CurrentLevel()->Data();
  const std::shared_ptr<MatchObjectDefinition>* target =
      MatchObjectDefinition::Definitions.Find(data->LevelCompletion_PrefabName);
  ASSERT_TRUE(target && *target);
  int continued = 0;
  auto definition = std::make_shared<Component_UGUI_ModalChallengeVictory::ModalDefinition>();
  definition->Reward = *target;
  definition->HeaderText = "Well done";
  definition->DoubleRewards = true;
  definition->DoubleRewardsGemCost = 25;
  definition->OnContinueCallback = [&continued] { ++continued; };
  PopupManager::Show(definition, PopupAdditionMode::STACK);
  auto* victory = testing_support::SettledDialog<Component_UGUI_ModalChallengeVictory>();
  ASSERT_NE(victory, nullptr);
  EXPECT_EQ(victory->HeaderLabel.Get()->text(), "Well done");
  EXPECT_EQ(victory->RewardNameLabel.Get()->text(), (*target)->Name());
  EXPECT_EQ(victory->RewardLevelLabel.Get()->text().empty(), !(*target)->HasVisibleLevel());
  EXPECT_EQ(victory->DoubleRewardGemCost.Get()->text(), "25");
  EXPECT_EQ(victory->DoubleRewardsStateSwitch.Get()->State(), "DoubleReward");
  EXPECT_EQ(victory->DragonStateSwitch.Get()->State(), (*target)->IsADragon() ? "Dragon" : "NotADragon");
  victory->BT_OnDoubleRewardsClicked();
  EXPECT_EQ(continued, 0) << "the double offer does nothing in this generation";
  victory->BT_OnContinueClicked();
  EXPECT_EQ(continued, 1);
  EXPECT_TRUE(victory->IsShowing()) << "its owner closes it";
  // A definition of another kind is not kept, and without an action the button hides the screen.
  victory->InitFromDefinition(ModalDialogDefinition::Create(Component_UGUI_ModalChallengeVictory::kTemplateName));
  EXPECT_EQ(victory->StoredDefinition(), nullptr);
  victory->BT_OnContinueClicked();
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(victory->IsShowing());
}

}  // namespace
}  // namespace ashvale::game_test
