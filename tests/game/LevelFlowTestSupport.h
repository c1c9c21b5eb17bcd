#pragma once
// A content level entered through the game root's level flow: the content level table and goals,
// the game root with its data loaded, the level scene with its HUD and challenge controller, the
// dialogs the level opens, a wallet with gems whose not-enough-gems flow is counted.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "InputSessionTestSupport.h"
#include "app/PromiseGameModuleLoader.h"
#include "core/ContextSlot.h"
#include "economy/Currencies.h"
#include "economy/WalletServices.h"
#include "game/ChallengeLevelDialogs.h"
#include "game/Game.h"
#include "game/GameActionHandler.h"
#include "game/GameContext.h"
#include "game/GoalManager.h"
#include "game/Level.h"
#include "game/LevelDataManager.h"
#include "game/LevelHudScene.h"
#include "game/LevelSceneTemplates.h"
#include "game/QVChallengeLevelController.h"
#include "game/creatures/MonsterDefinition.h"
#include "game/tips/table/TomeTipManager.h"
#include "support/DialogScene.h"
#include "support/OwnSlot.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/UberShop.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/NGUI_GenericPopupDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/UGUI_ModalDialog.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/shell/UISceneBuilder.h"

namespace ashvale::game_test {

// The content level table, its goals and the game root driving the level flow; the level scene
// carries the HUD and the challenge controller.
class LevelFlowFixture : public InputSessionFixture {
 protected:
  void SetUp() override {
    InputSessionFixture::SetUp();
    // The camp holds a dragon: its kind comes from the dragon sheet, read after the object sheet.
    ASSERT_TRUE(MonsterDefinition::LoadAllMonsterDefinitions().Ok());
    LevelDataManager::Clear();
    ASSERT_TRUE(LevelDataManager::LoadLevelData().Ok());
    LevelHudScene::RegisterDialogTemplates(engine);
    QVChallengeLevelController::hasReceivedFreeTimeBoost = false;
    Game::m_gameDataLoaded = false;
    Game::didFirstSceneLoad = false;
    // The loader scene's language selection, which the start-up runs before the game root loads.
    LanguageManager::SelectStartupLanguage(engine);
    Game::Boot boot;
    boot.startServices = [this](QVServices::ConfigurationFunction onReady) {
      onServicesReady = std::move(onReady);
      return false;
    };
    boot.startDataLoad = [this](const LoadGameDataParameters& p) {
      onGameDataLoaded = p.OnGameDataLoaded;
      return PromiseGameModuleLoader::Start(p, [](PromiseGameModuleLoader&, const LoadGameDataParameters&) {});
    };
    gameObject = engine.CreateGameObject("Game");
    engine.DontDestroyOnLoad(gameObject);
    game = gameObject->AddComponent<Game>(boot);
    // The level scene, built for this root.
    // The UI scene that the first scene change loads.
    UISceneBuilder::Register(engine);
    engine.RegisterScene("Scene_Level",
                         [root = game->Link()](platform::Engine& e) { LevelSceneTemplates::BuildLevelScene(e, root); });
    ASSERT_TRUE(onServicesReady());
    Frames(1);
    ASSERT_NE(onGameDataLoaded, nullptr);
    onGameDataLoaded(true);
    GoalManager::Init();
    ASSERT_TRUE(GoalManager::LoadGoals().Ok());

    // The wallet: gems, and the not-enough-gems flow counted.
    Currencies::Current().CurrencyCaps.Set(CurrencyID::Premium, 99999);
    Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 120);
    WalletServices wallet = Currencies::Services();
    wallet.showNotEnoughPremiumCurrency = [this](bool openShopAfter) {
      ++notEnoughGems;
      notEnoughGemsOpensShop = openShopAfter;
    };
    game->Context().Wallet().SetServices(std::move(wallet));
  }
  void TearDown() override {
    engine.DestroyImmediate(gameObject);
    GoalManager::Shutdown();
    GoalManager::ClearAllGoals();
    GoalManager::DisableGoalProgression();
    GameActionHandler::OnAction.RemoveAllListeners();
    // The game root's wallet, handed back to the process when the root went, goes with the test.
    (void)ContextSlot<Currencies>::TakeProcess();
    QVChallengeLevelController::hasReceivedFreeTimeBoost = false;
    Game::m_gameDataLoaded = false;
    Game::didFirstSceneLoad = false;
    Game::SetGameState(GameStateID::GameLoad);
    LevelDataManager::Clear();
    InputSessionFixture::TearDown();
  }

  // Enters the level through the game's level flow and runs its first frame of play.
  void Enter(const std::string& levelId) {
    game->LoadLevel(levelId);
    for (int i = 0; i < 16 && Game::GameState() != GameStateID::InLevel; ++i) Frames(1);
    ASSERT_EQ(Game::GameState(), GameStateID::InLevel);
    ASSERT_NE(game->CurrentLevel(), nullptr);
    Frames(1);
    controller = QVChallengeLevelController::Instance();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(InLevel_UIEventHandler::Exists());
  }
  // Steps the game by whole seconds, a quarter second a frame.
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 4.0f)); ++i) engine.Advance(0.25);
  }
  // The template of the top open dialog, or "" without one.
  static std::string TopDialog() { return testing_support::SettledDialogName(); }
  // Answers the dialog on screen as a player going on would: a generic dialog's confirm, the
  // challenge intro's start button, the countdown's three seconds, the buy-time offer's confirm.
  void ConfirmTopDialog() {
    if (auto* generic = testing_support::ShownDialog<NGUI_GenericPopupDialog>()) {
      generic->OnClick_Confirm();
    } else if (auto* intro = testing_support::ShownDialog<Component_NGUI_ModalChallengeIntro>()) {
      intro->Hide();
    } else if (testing_support::ShownDialog<Component_NGUI_ModalChallengeCountdown>()) {
      Seconds(3.05f);
      ASSERT_EQ(testing_support::ShownDialog<Component_NGUI_ModalChallengeCountdown>(), nullptr);
    } else if (auto* buyTime = testing_support::ShownDialog<Component_UGUI_ModalBuyTime>()) {
      buyTime->OnConfirm();
    } else {
      FAIL() << "no dialog to confirm: " << TopDialog();
    }
    Frames(2);  // the dialog's object goes at the end of the frame, the level plays on in the next
  }
  Component_NGUI_LevelTimer* Timer() const { return InLevel_UIEventHandler::Instance()->LevelTimer.Get(); }
  static std::int64_t Gems() { return Currencies::GetCurrencyAmount(CurrencyID::Premium); }

  testing_support::OwnSlot<UberShopHooks> uberShopHooks;  // the shop entry point's hooks of the test
  QVServices::ConfigurationFunction onServicesReady;
  std::function<void(bool)> onGameDataLoaded;
  platform::GameObject* gameObject = nullptr;
  Game* game = nullptr;
  QVChallengeLevelController* controller = nullptr;
  int notEnoughGems = 0;
  bool notEnoughGemsOpensShop = true;
};

}  // namespace ashvale::game_test
