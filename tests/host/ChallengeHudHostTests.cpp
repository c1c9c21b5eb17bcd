// The challenge level through the host's own start-up, played by the content's touch script: the
// intro's start button, the stage's tip, the countdown's three seconds, the shop's tip and tutorial,
// the clock falling under a quarter (the timer turns red with its buy-time button), and the free
// extra time bought from the timer's tap. The UI dumps show what the player sees at each step.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "game/ChallengeLevelDialogs.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/QVChallengeLevelController.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/Component_NGUI_LevelTimer.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace {

using ashvale::QVChallengeLevelController;
using Timer = ashvale::Component_NGUI_LevelTimer;

TEST(ChallengeHudHost, TheIntroAndCountdownStartTheClockWhoseRedTimerSellsTheFreeExtraTime) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-challenge-hud-host");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.25;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Challenge_1";
  options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "challenge_extra_time.touch";

  // The services of scripts/run: their A/B test gives the tabbed shop the shop tutorial opens.
  host_test::ShippedServices services(dir);
  ASSERT_TRUE(services.Started()) << services.Output();
  host_test::PointAtServices(options, services.GameArguments());

  options.frames = 1100;  // 275 s
  std::string introDump, countdownDump, redDump, buyTimeDump, afterDump;
  std::string limitText, addedText;
  bool redFill = false, yellowAfter = false;
  float leftAtOffer = 0.0f, leftAfter = 0.0f;
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    const auto& definition = ashvale::PopupManager::CurrentDefinition();
    const ashvale::IModalDialog* dialog = ashvale::PopupManager::CurrentDialog();
    const std::string shown = definition && dialog && dialog->IsShowing() ? definition->PrefabName : "";
    const QVChallengeLevelController* controller = QVChallengeLevelController::Instance();
    const ashvale::InLevel_UIEventHandler* hud = ashvale::InLevel_UIEventHandler::Instance();
    const Timer* timer = hud ? hud->LevelTimer.Get() : nullptr;
    if (!controller || !timer) return;
    if (shown == "ModalChallengeIntro" && introDump.empty()) {
      introDump = platform::UIDump::Text(*engine);
      limitText = Timer::FormatTimeSpan(controller->TotalTimeInSeconds());
    }
    if (shown == "ModalChallengeCountdown" && countdownDump.empty()) countdownDump = platform::UIDump::Text(*engine);
    const float share = controller->TimeLeftInSeconds() / controller->TotalTimeInSeconds();
    const bool running = shown.empty() && controller->State() == QVChallengeLevelController::LevelState::Running;
    if (running && share < 0.25f && redDump.empty()) {
      redDump = platform::UIDump::Text(*engine);
      redFill = timer->sliderFill.Get()->color() == Timer::k_red && timer->isBuyTimeActive;
    }
    if (shown == "ModalBuyTime" && buyTimeDump.empty()) {
      buyTimeDump = platform::UIDump::Text(*engine);
      leftAtOffer = controller->TimeLeftInSeconds();
      addedText = ashvale::ChallengeLevelDialogs::TimeAddedText(45);
    }
    if (running && !buyTimeDump.empty() && afterDump.empty()) {
      afterDump = platform::UIDump::Text(*engine);
      leftAfter = controller->TimeLeftInSeconds();
      yellowAfter = timer->sliderFill.Get()->color() == Timer::k_yellow && !timer->isBuyTimeActive;
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);

  // The intro: the target and the time limit, with its start button.
  EXPECT_NE(introDump.find("ModalChallengeIntro(Clone) UIPanel"), std::string::npos) << introDump;
  EXPECT_NE(introDump.find("TimeLimit UILabel \"" + limitText + "\""), std::string::npos) << introDump;
  EXPECT_NE(introDump.find("ItemTargetCount UILabel \"x1\""), std::string::npos) << introDump;
  EXPECT_NE(introDump.find("StartButton UISprite+UIButton+BoxCollider"), std::string::npos) << introDump;
  // The countdown opens at 3!, and closes by itself.
  EXPECT_NE(countdownDump.find("CountdownText UILabel \"3!\""), std::string::npos) << countdownDump;
  // Under a quarter: the red bar and the buy-time button.
  EXPECT_TRUE(redFill);
  EXPECT_NE(redDump.find("    PlusButton -"), std::string::npos) << redDump;
  // The timer's tap: the free extra time, the first paid price struck through.
  EXPECT_NE(buyTimeDump.find("ModalBuyTime(Clone)"), std::string::npos) << buyTimeDump;
  EXPECT_NE(buyTimeDump.find("SpecialFreeBadge"), std::string::npos) << buyTimeDump;
  EXPECT_NE(buyTimeDump.find("GemCostLabel TextLabel \"<s> 50 </s>\""), std::string::npos) << buyTimeDump;
  EXPECT_NE(buyTimeDump.find("TimeAddedLabel TextLabel \"" + addedText + "\""), std::string::npos) << buyTimeDump;
  // Confirmed: 45 s more, the bar out of the red and the button gone.
  EXPECT_NEAR(leftAfter, leftAtOffer + 45.0f, 0.6f);
  EXPECT_TRUE(yellowAfter);
  EXPECT_EQ(afterDump.find("    PlusButton -"), std::string::npos) << afterDump;
  EXPECT_EQ(afterDump.find("ModalBuyTime(Clone)"), std::string::npos) << afterDump;
  EXPECT_TRUE(log.Contains("UI: tip completed Tip_Challenge_Stage1"));
  EXPECT_TRUE(log.Contains("UI: tip completed Tip_Challenge_Levels_Shop"));
  EXPECT_TRUE(log.Contains("Challenge: bought 45.0 s for 0 gems"));
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
  std::filesystem::remove_all(dir);
}

}  // namespace
