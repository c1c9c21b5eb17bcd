// The level HUD's set-up when a content level has loaded, through the game root's level load: the
// pool of heal meters is filled for the kind of area: 32 bars in a home area (the camp), 16 in any
// other level.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "LevelFlowTestSupport.h"
#include "game/Level.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/ProgressBarPool.h"

namespace ashvale::game_test {
namespace {

class LevelHudSetUpTest : public LevelFlowFixture {};

TEST_F(LevelHudSetUpTest, TheHealMeterPoolHoldsMoreBarsInAHomeArea) {
  const struct {
    const char* level;
    std::size_t bars;
  } cases[] = {{"Level_Home", 32}, {"Level_Start_1", 16}, {"Level_MonsterHouse_1", 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Enter(c.level);
    const InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->HealMeterBars, nullptr);
    EXPECT_EQ(game->CurrentLevel()->IsAHomeArea(), c.bars == 32);
    EXPECT_EQ(hud->HealMeterBars->FreeCount() + hud->HealMeterBars->TakenCount(), c.bars);
    EXPECT_EQ(hud->LevelReadyCount(), 1);
  }
}

}  // namespace
}  // namespace ashvale::game_test
