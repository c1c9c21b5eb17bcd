// The realm's tips, HUD bar and fog dialog in the shipped game, from a fresh data folder beside
// every service scripts/run starts. The player unlocks the realm in the camp (its first hatch, then
// a visit) and enters it with --level Level_Arcadia: the introduction tip greets the first entry,
// and an orb's power fills the HUD's arcane power bar. On the second entry the next orb raises the
// arcane level, which makes arcane fog A unlockable: once the orb's trail lands, the camera moves
// onto the area and the arcane fog tip shows. The area's tap opens the fog-unlocked dialog, which
// ignores a tap during its entry and closes on a later one; the area opens and reveals the relic fog
// under it, whose tip follows its own camera move. The bar's tap opens the arcane level dialog.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ArcadiaPlayer.h"
#include "ContentCopy.h"
#include "HostAnalyticsCapture.h"
#include "SeasonIntro.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "board/BaseFogArea.h"
#include "board/Board.h"
#include "board/DrawnObject.h"
#include "board/FogMap.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using ashvale::FogGroupID;
using host_test::Argument;

constexpr const char* kTipContinue = host_test::kRealmTipContinue;
constexpr const char* kFogDialog = "UIPanelManager/UI Canvas/UGUI_Modal/Modal_Arcadia_Fog_Unlocked(Clone)";
constexpr const char* kBar = "InLevel_UI/Arcadia_HUD(Clone)/Contents/ArcanePowerBar";

// The text of the HUD bar's count label in the UI dump; empty while it is not shown.
std::string BarText(platform::Engine& engine) {
  const std::string dump = platform::UIDump::Text(engine);
  const std::size_t hud = dump.find("Arcadia_HUD(Clone)");
  const std::size_t bar = hud == std::string::npos ? hud : dump.find("ArcanePowerBar ", hud);
  if (bar == std::string::npos) return {};
  const std::size_t line = dump.find(" Label ", bar);
  if (line == std::string::npos) return {};
  const std::size_t open = dump.find('"', line);
  const std::size_t end = dump.find('\n', line);
  if (open == std::string::npos || open > end) return {};
  const std::size_t close = dump.find('"', open + 1);
  return dump.substr(open + 1, close - open - 1);
}

TEST(RealmTipsHost, TheIntroGreetsTheRealmTheBarFillsAndTheArcaneFogTipFollowsTheOrbThatUnlocksAFog) {
  const fs::path dir = testing_support::UniqueTempPath("ashvale-realm-tips");
  const fs::path data = dir / "data";
  fs::create_directories(data);
  host_test::ShippedServices services(data);
  ASSERT_TRUE(services.Started()) << services.Output();
  const std::string arguments = services.GameArguments();
  ASSERT_TRUE(host_test::UnlockArcadiaInTheCamp(data, arguments, dir / "camp.log"))
      << testing_support::ReadFileText(dir / "camp.log.visit");

  // The first entry: the realm's introduction is closed, then the season's intro that follows it,
  // and the orb at 1,1 (50 arcane power) is tapped.
  const fs::path first = dir / "first.touch";
  {
    host_test::SeasonIntroClosingScript script(first, 1.5);
    script << "0.50 await " << kTipContinue << "\n"
           << "1.00 tap 0 " << kTipContinue << "\n"
           << "2.00 press 0 1 1\n"
           << "2.10 release 0\n";
  }
  int exitCode = -1;
  const std::string firstLog =
      host_test::RunShippedGame(data, arguments, "Level_Arcadia", 200, first.string(), dir / "first.log", &exitCode);
  EXPECT_EQ(exitCode, 0);
  std::string firstUI;
  {
    std::istringstream lines(firstLog);
    for (std::string line; std::getline(lines, line);)
      if (line.find("UI:") != std::string::npos || line.find("Arcadia:") != std::string::npos ||
          line.find("touch script") != std::string::npos)
        firstUI += line + "\n";
  }
  EXPECT_TRUE(host_test::InOrderIn(firstLog, {"UI: tip shown Arcadia_Intro (1 page)", "UI: tip completed Arcadia_Intro",
                                              "Arcadia: 50 arcane power earned (50 counted); power 50, level 1"}))
      << firstUI;
  EXPECT_EQ(host_test::Count(firstLog, "UI: tip shown Arcadia_ArcaneFog"), 0u) << "no area can be opened yet";

  // The second entry, in this process: the orb at 4,0 (75) and what the player sees after it.
  const fs::path second = dir / "second.touch";
  host_test::WriteText(second, "1.00 press 0 4 0\n1.10 release 0\n");
  testing_support::LogCapture log;
  ashvale::host_tests::HostAnalyticsCapture analytics;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.frames = 400;
  options.seed = 5;
  options.dataDir = data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Arcadia";
  options.touchScript = second;
  options.gameServer = Argument(arguments, "--game-server");
  options.abTestServer = Argument(arguments, "--ab-test-server");
  options.eventServer = Argument(arguments, "--event-server");
  options.timeEndpoint = Argument(arguments, "--time-endpoint");
  options.kvStoreServer = Argument(arguments, "--kv-store-server");

  enum class Step { Playing, TipClosed, FogTapped, DialogShown, EarlyTap, LateTap, RelicTipClosed, BarTapped, Done };
  Step step = Step::Playing;
  std::vector<std::string> barLabels;
  std::string labelAtStart;
  int frameOf = 0;
  bool openAfterEarlyTap = false;
  bool closedAfterLateTap = false;
  bool pressed = false;
  std::string barReach;
  options.beforeFrame = [&](int frame) {
    platform::Engine& engine = *platform::Engine::Current();
    ashvale::Game* game = ashvale::Game::Instance();
    if (!game || !ashvale::Game::IsLoaded() || !game->CurrentLevel()) return;
    const ashvale::Level& level = *game->CurrentLevel();
    if (level.State() != ashvale::LevelStateID::Playing || !level.GetBoard()) return;
    platform::Input& input = engine.input();
    if (pressed) {
      input.Release(0);
      pressed = false;
      return;
    }
    const std::string label = BarText(engine);
    if (labelAtStart.empty()) labelAtStart = label;
    if (!label.empty() && (barLabels.empty() || barLabels.back() != label)) barLabels.push_back(label);
    const auto tap = [&](const char* path) {
      const platform::UIDump::Reach reach = platform::UIDump::ReachOf(engine, path);
      if (reach.status != platform::UIDump::Reach::Status::Reached) return false;
      input.PressAt(0, reach.point);
      pressed = true;
      return true;
    };
    switch (step) {
      case Step::Playing:
        if (tap(kTipContinue)) step = Step::TipClosed;
        return;
      case Step::TipClosed: {
        if (platform::UIDump::ReachOf(engine, kTipContinue).status != platform::UIDump::Reach::Status::NoObject) return;
        // The player touches arcane fog A where it is drawn.
        const ashvale::BaseFogArea* a = level.GetBoard()->GetFogMap()->GetFogArea(FogGroupID::Arcane_Fog_A);
        const platform::Camera* camera = platform::Camera::Main();
        if (!a || !a->AreaObject() || !camera) return;
        const platform::Vector3 world = a->AreaObject()->DrawnObjectPosition();
        const platform::Vector3 screen = camera->WorldToScreenPoint({world.x, world.y, 0.0f});
        input.PressAt(0, {screen.x, screen.y});
        pressed = true;
        step = Step::FogTapped;
        return;
      }
      case Step::FogTapped:
        if (platform::UIDump::ReachOf(engine, kFogDialog).status != platform::UIDump::Reach::Status::Reached) return;
        frameOf = frame;
        step = Step::DialogShown;
        return;
      case Step::DialogShown:
        // A tap during the dialog's entry.
        if (frame < frameOf + 7 || !tap(kFogDialog)) return;
        frameOf = frame;
        step = Step::EarlyTap;
        return;
      case Step::EarlyTap:
        if (frame < frameOf + 3) return;
        openAfterEarlyTap = platform::UIDump::ReachOf(engine, kFogDialog).status == platform::UIDump::Reach::Status::Reached;
        if (frame < frameOf + 15 || !tap(kFogDialog)) return;
        frameOf = frame;
        step = Step::LateTap;
        return;
      case Step::LateTap:
        if (frame < frameOf + 5) return;
        closedAfterLateTap = platform::UIDump::ReachOf(engine, kFogDialog).status == platform::UIDump::Reach::Status::NoObject;
        // The opened area reveals the relic fog under it: its tip follows, and is closed.
        if (!tap(kTipContinue)) return;
        frameOf = frame;
        step = Step::RelicTipClosed;
        return;
      case Step::RelicTipClosed: {
        const platform::UIDump::Reach reach = platform::UIDump::ReachOf(engine, kBar);
        barReach = std::to_string(static_cast<int>(reach.status)) + " " + reach.coveredBy;
        if (frame < frameOf + 10 || !tap(kBar)) return;
        step = Step::BarTapped;
        return;
      }
      case Step::BarTapped:
      case Step::Done:
        step = Step::Done;
        return;
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::string secondLog, secondUI;
  for (const auto& entry : log.Entries()) {
    secondLog += entry.message + "\n";
    if (entry.message.starts_with("UI:") || entry.message.starts_with("Arcadia:")) secondUI += entry.message + "\n";
  }
  fs::remove_all(dir);

  EXPECT_EQ(labelAtStart, "50/100") << "the bar shows the saved power";
  // 50 + 75: the bar fills to the end of level 1, and on into level 2 (25 of its 150).
  EXPECT_NE(std::find(barLabels.begin(), barLabels.end(), "<size=46>100</size>/100"), barLabels.end());
  EXPECT_FALSE(barLabels.empty());
  if (!barLabels.empty()) EXPECT_EQ(barLabels.back(), "<size=46>25</size>/150");
  EXPECT_EQ(host_test::Count(secondLog, "UI: tip shown Arcadia_Intro"), 0u) << "the introduction shows once";
  EXPECT_TRUE(host_test::InOrderIn(secondLog, {"Arcadia: 75 arcane power earned (75 counted); power 125, level 2",
                                               "Arcadia: the camera moves onto the arcane fog area that can be opened",
                                               "UI: tip shown Arcadia_ArcaneFog (1 page)",
                                               "UI: dialog shown Modal_Arcadia_Fog_Unlocked (STACK)",
                                               "UI: dialog closed Modal_Arcadia_Fog_Unlocked",
                                               "Arcadia: the camera moves onto the locked relic fog area",
                                               "UI: tip shown Arcadia_RelicFog (1 page)", "UI: tip completed Arcadia_RelicFog",
                                               "UI: dialog shown Modal_Arcadia_Level_Info (STACK)"}))
      << secondUI;
  // The earning's analytics, and the common fields of the unlocked realm on every event; the bar's
  // tap is a UI event.
  bool progressSent = false, barTapSent = false;
  for (const ashvale::AnalyticsEvent& event : analytics.Events()) {
    if (event.name == "arcadia_level_progress") {
      progressSent = true;
      EXPECT_EQ(event.data.at("level_id"), "2");
      EXPECT_EQ(event.data.at("goal"), "125") << "250 for level 3, 125 held";
      EXPECT_EQ(event.data.at("arcane_level"), "2");
      EXPECT_EQ(event.data.at("arcane_power"), "125");
    }
    if (event.name == "ui" && event.data.Contains("type") && event.data.at("type") == "arcane_power_hud") barTapSent = true;
  }
  EXPECT_TRUE(progressSent);
  EXPECT_TRUE(barTapSent);
  EXPECT_TRUE(openAfterEarlyTap) << "a tap during the entry is ignored";
  EXPECT_TRUE(closedAfterLateTap);
  EXPECT_EQ(step, Step::Done) << "the bar: " << barReach;
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
