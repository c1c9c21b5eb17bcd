// The level HUD's set-up when a content level has loaded, through the game root's level load, read
// from the UI dump frame by frame: the bars of each kind of area (the dragon house's dust bar and
// inventory button; its chalice bar hidden by the area step and shown again by the forced event
// step), the heal-meter pool (32 bars in a home area, 16 elsewhere), the greeting banner, and a
// challenge level's intro followed by its countdown.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "LevelFlowTestSupport.h"
#include "game/Level.h"
#include "platform/ui/UIDump.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/ProgressBarPool.h"

namespace ashvale::game_test {
namespace {

class LevelHudSetUpTest : public LevelFlowFixture {
 protected:
  // The HUD's lines of the UI dump, from its root line to the end of its tree.
  std::string HudDump() {
    const std::string dump = platform::UIDump::Text(engine);
    const std::size_t at = dump.find("InLevel_UI UIRoot\n");
    if (at == std::string::npos) return {};
    std::istringstream lines(dump.substr(at));
    std::string line, out;
    std::getline(lines, line);
    out = line + "\n";
    while (std::getline(lines, line) && line.rfind("  ", 0) == 0) out += line + "\n";
    return out;
  }
  // The names of the HUD root's shown children, in order.
  std::vector<std::string> HudChildren() {
    std::istringstream lines(HudDump());
    std::vector<std::string> names;
    std::string line;
    while (std::getline(lines, line))
      if (line.rfind("  ", 0) == 0 && line[2] != ' ') names.push_back(line.substr(2, line.find(' ', 2) - 2));
    return names;
  }
  static bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }
};

TEST_F(LevelHudSetUpTest, EachKindOfAreaShowsItsBarsAndFillsItsHealMeterPool) {
  const struct {
    const char* level;
    std::size_t bars;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
  } cases[] = {
      {"Level_Home", 32, {"Bar_Emblems", "Bar_Stone", "Bar_Premium", "Bar_Energy", "HeadlineGeneric"},
       {"Bar_Dust", "DragonHouseInventoryButton", "LevelTimer", "EventProgressBar", "GachaButton"}},
      {"Level_Start_1", 16, {"Bar_Emblems", "Bar_Stone", "Bar_Premium", "Bar_Energy", "Obj_PointsArea"},
       {"Bar_Dust", "DragonHouseInventoryButton", "LevelTimer", "CountdownClock"}},
      // The area step hides the chalice bar; the forced event step (no playable event) shows it again.
      {"Level_MonsterHouse_1", 16, {"Bar_Dust", "DragonHouseInventoryButton", "Bar_Premium", "Bar_Energy"},
       {"Bar_Emblems", "Bar_Stone", "LevelTimer"}},
      {"Level_Challenge_1", 16, {"Bar_Emblems", "Bar_Stone", "Bar_Energy", "LevelTimer"}, {"Bar_Dust"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Enter(c.level);
    const InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->HealMeterBars, nullptr);
    EXPECT_EQ(game->CurrentLevel()->IsAHomeArea(), c.bars == 32);
    EXPECT_EQ(hud->HealMeterBars->FreeCount() + hud->HealMeterBars->TakenCount(), c.bars);
    EXPECT_EQ(hud->LevelReadyCount(), 1);
    // The same HUD a few seconds on: the once-a-second check and the event check change nothing here.
    for (const int seconds : {0, 3}) {
      SCOPED_TRACE(seconds);
      Seconds(static_cast<float>(seconds));
      const std::vector<std::string> children = HudChildren();
      for (const std::string& name : c.shown) EXPECT_TRUE(Has(children, name)) << name << "\n" << HudDump();
      for (const std::string& name : c.hidden) EXPECT_FALSE(Has(children, name)) << name << "\n" << HudDump();
    }
    PopupManager::CloseAll();
    Frames(2);
  }
}

TEST_F(LevelHudSetUpTest, TheBannerGreetsThePlayerWithTheLevelsBanner) {
  Enter("Level_Start_1");
  const LevelData* data = game->CurrentLevel()->Data();
  ASSERT_NE(data, nullptr);
  const InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance();
  ASSERT_NE(hud->HeadlineGeneric_Label.Get(), nullptr);
  EXPECT_EQ(hud->HeadlineGeneric_Label->text(), data->LevelBanner());
  EXPECT_NE(HudDump().find("  HeadlineGeneric UIWidget"), std::string::npos) << HudDump();
}

TEST_F(LevelHudSetUpTest, AChallengeLevelShowsItsIntroAndThenItsCountdownBeforeTheClockRuns) {
  Enter("Level_Challenge_1");
  EXPECT_EQ(TopDialog(), "ModalChallengeIntro");
  std::string dump = platform::UIDump::Text(engine);
  EXPECT_NE(dump.find("ModalChallengeIntro(Clone)"), std::string::npos) << dump;
  EXPECT_NE(HudDump().find("  LevelTimer"), std::string::npos) << HudDump();
  ConfirmTopDialog();
  EXPECT_EQ(TopDialog(), "ModalChallengeCountdown");
  dump = platform::UIDump::Text(engine);
  EXPECT_EQ(dump.find("ModalChallengeIntro(Clone)"), std::string::npos) << dump;
  EXPECT_NE(dump.find("ModalChallengeCountdown(Clone)"), std::string::npos) << dump;
  const float atTheCountdown = controller->TimeLeftInSeconds();
  Seconds(2.0f);
  EXPECT_EQ(controller->TimeLeftInSeconds(), atTheCountdown) << "the countdown dialog holds the clock";
  ConfirmTopDialog();
  Seconds(2.0f);
  EXPECT_LT(controller->TimeLeftInSeconds(), atTheCountdown);
}

}  // namespace
}  // namespace ashvale::game_test
