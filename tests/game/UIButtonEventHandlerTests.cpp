// The level screen's button handlers: the second premium land's dialog offers the purchase only
// above a total dragon power of 4, stacked on what is open; the egg bank and gacha buttons reach the
// level HUD's openers; the boosters only report that they are gone.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/BoardRegistries.h"
#include "game/Component_UIButtonEventHandler.h"
#include "game/GameBoardContext.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/PopupQueue.h"

namespace ashvale::game_test {
namespace {

class UIButtonEventHandlerTest : public testing::Test {
 protected:
  void TearDown() override { GameBoardContext::CurrentRegistries().TotalDragonPower = 0; }
  testing_support::OwnSlot<PopupQueue> popups;
  platform::Engine engine;
  Component_UIButtonEventHandler* buttons =
      engine.CreateGameObject("Buttons")->AddComponent<Component_UIButtonEventHandler>();
};

TEST_F(UIButtonEventHandlerTest, TheSecondPremiumLandIsCompleteAboveADragonPowerOf4) {
  for (const int power : {4, 5}) {
    SCOPED_TRACE(power);
    // Each case starts with an empty queue of its own.
    testing_support::OwnSlot<PopupQueue> caseQueue;
    GameBoardContext::CurrentRegistries().TotalDragonPower = power;
    buttons->Land2TimedOffer_Pressed();
    ASSERT_EQ(PopupManager::Queue().size(), 1u);
    const auto* land = dynamic_cast<const PremiumLandPopupDefinition*>(PopupManager::Queue().front().get());
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(land->PrefabName, "ModalPremiumLand");
    EXPECT_EQ(land->Id, "premium_land_2");
    EXPECT_EQ(land->IsComplete, power == 5);
  }
}

TEST_F(UIButtonEventHandlerTest, EggBankAndGachaStackTheirDialogsAndBoostersOnlyReport) {
  auto* hud = engine.CreateGameObject("InLevel_UI")->AddComponent<InLevel_UIEventHandler>();
  testing_support::LogCapture log;
  // The egg bank opens only while its feature is active.
  buttons->EggBankButton_Pressed();
  EXPECT_TRUE(PopupManager::Queue().empty());
  hud->Services.eggBankActive = [] { return true; };
  buttons->EggBankButton_Pressed();
  buttons->GachaButton_Pressed();
  ASSERT_EQ(PopupManager::Queue().size(), 2u);
  EXPECT_EQ(PopupManager::Queue()[0]->PrefabName, "ModalGachaShop");
  EXPECT_EQ(PopupManager::Queue()[1]->PrefabName, "ModalEggBank");
  // The boosters press on an empty queue.
  testing_support::OwnSlot<PopupQueue> boosterQueue;
  EXPECT_TRUE(log.Contains("Gacha button pressed"));
  EXPECT_TRUE(log.Errors().empty());
  buttons->BoosterShovel_Pressed();
  buttons->BoosterBomb_Pressed();
  buttons->BoosterSwapper_Pressed();
  EXPECT_EQ(log.Count("Competition events are deprecated!"), 3);
  EXPECT_EQ(log.Errors().size(), 3u);
  EXPECT_TRUE(PopupManager::Queue().empty());
}

}  // namespace
}  // namespace ashvale::game_test
