// The HUD's currency bar punches when the player gains that currency: through the host's own
// start-up a new player enters the camp, a touch taps the camp's coin, the coin bar counts up and
// its icon punches (the tweening library is asked for "Punch Emblems" on the bar's icon, and the
// icon grows and comes back to its size).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "TermsAccepted.h"
#include "economy/Currencies.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/widgets/Component_CurrencyBar.h"
#include "host/Host.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenRecorder.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/InLevel_UIEventHandler.h"

namespace {

using ashvale::Component_CurrencyBar;
using ashvale::Currencies;
using ashvale::CurrencyID;
using platform::TweenRecorder;

// The run is sampled from a callback before each frame, and the expectations are checked on the
// collected values once the host has returned.
TEST(HudPunchHost, ACoinTappedInTheCampPunchesTheHudsCoinBar) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-hud-punch");
  std::filesystem::create_directories(dir);
  const std::filesystem::path script = dir / "coin.touch";
  // Finger 0 goes down on cell 7,3 at 0.50 s and lifts 0.10 s later without moving, which makes it
  // a tap, not a drag.
  std::ofstream(script) << "0.50 press 0 7 3\n0.60 release 0\n";

  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 1.0 / 30.0;
  // 300 frames of 1/30 s give 10 s of game time, leaving over 9 s after the release for the gain
  // and the whole punch.
  options.frames = 300;
  options.dataDir = dir / "data";
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Home";
  options.touchScript = script;

  // The recorder is shared by the whole process, so punches left by an earlier test would
  // otherwise be counted here.
  TweenRecorder::Clear();
  // -1 means not sampled yet; 0 could not serve, since a new wallet may hold 0 coins.
  std::int64_t coinsAtStart = -1, coinsAtEnd = -1;
  int punchesBeforeGain = -1;
  std::string iconName;
  float restingIconScale = 0.0f, largestIconScale = 0.0f, lastIconScale = 0.0f;
  options.beforeFrame = [&](int) {
    const ashvale::Game* game = ashvale::Game::Instance();
    const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
    const ashvale::InLevel_UIEventHandler* hud = ashvale::InLevel_UIEventHandler::Instance();
    if (!level || level->State() != ashvale::LevelStateID::Playing || !hud) return;
    const auto* bar = dynamic_cast<const Component_CurrencyBar*>(hud->Bar_Emblems.Get());
    const platform::GameObject* icon = bar ? bar->widgets().m_iconSprite.Get() : nullptr;
    if (!icon) return;
    iconName = icon->Name();
    const std::int64_t coins = Currencies::GetCurrencyAmount(CurrencyID::Emblems);
    if (coinsAtStart < 0) {
      coinsAtStart = coins;
      restingIconScale = icon->transform().localScale().x;
    }
    // Rewritten on each sampled frame until the amount changes, so it keeps the count from the
    // last frame before the gain.
    if (coins == coinsAtStart) punchesBeforeGain = TweenRecorder::StartedCount("Punch Emblems");
    coinsAtEnd = coins;
    lastIconScale = icon->transform().localScale().x;
    largestIconScale = std::max(largestIconScale, lastIconScale);
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  // Removed before the assertions below, as a failing ASSERT returns from the test at once.
  std::filesystem::remove_all(dir);

  ASSERT_GE(coinsAtStart, 0) << "the camp played with its HUD";
  EXPECT_EQ(coinsAtEnd, coinsAtStart + 1) << "the tapped coin reached the wallet";
  EXPECT_EQ(punchesBeforeGain, 0) << "no punch while the amount rests";
  // The prefix takes in punches of other names too, so the first entry also shows that none of
  // those came before this one.
  const auto punches = TweenRecorder::WithNamePrefix("Punch ");
  ASSERT_FALSE(punches.empty());
  EXPECT_EQ(punches.front().name, "Punch Emblems");
  EXPECT_EQ(punches.front().target, iconName);
  EXPECT_EQ(punches.front().kind, "PunchScale");
  EXPECT_FLOAT_EQ(punches.front().duration, Component_CurrencyBar::k_punchTime);
  // From a resting scale of 1.0 the peak must pass 1.05, so rounding noise cannot count as growth.
  EXPECT_GT(largestIconScale, restingIconScale * 1.05f) << "the icon grew";
  EXPECT_NEAR(lastIconScale, restingIconScale, 1e-4f) << "and came back";
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

}  // namespace
