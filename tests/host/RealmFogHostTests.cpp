// The realm level of the built-in content, entered through the host's own start-up by a player who
// has unlocked the realm in the camp (a hatch, then a visit), beside every service scripts/run starts: its two arcane fog areas show their lock, and the relic area under the left one shows nothing (its fog hides
// under the arcane fog). A touch where an arcane area's indicator is drawn opens its tooltip for 5 s;
// a touch on the other arcane area moves the tooltip there. Each touch goes through the engine's
// touch input (a press, and its release on the next frame); what is asserted is which of the
// indicator's parts is drawn.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "SeasonIntro.h"
#include "TermsAccepted.h"
#include "board/BaseFogArea.h"
#include "board/Board.h"
#include "board/Component_ArcaneFogArea.h"
#include "board/Component_RelicFogArea.h"
#include "board/DrawnObject.h"
#include "board/FogMap.h"
#include "game/Game.h"
#include "game/Level.h"
#include "ArcadiaPlayer.h"
#include "ShippedServices.h"
#include "host/Host.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using ashvale::FogGroupID;

// The part of an area's indicator that is drawn: "Lock", "Open" or "Tooltip"; "none" when no part
// is, and the names joined by "+" when several are.
std::string Drawn(const ashvale::BaseFogArea* area) {
  if (!area) return "no area";
  std::string drawn;
  for (const char* part : {"Lock", "Open", "Tooltip"}) {
    const platform::Transform* found = area->transform().Find(std::string("Indicator/") + part);
    if (!found || !found->gameObject().activeInHierarchy()) continue;
    drawn += (drawn.empty() ? "" : "+") + std::string(part);
  }
  return drawn.empty() ? "none" : drawn;
}

// The value after an option in the services' game arguments ("--game-server http://...").
using host_test::Argument;

TEST(RealmFogHost, TheRealmsArcaneAreasShowTheirLockAndATouchOpensTheTooltipForFiveSeconds) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-realm-fog");
  const std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(data);
  host_test::ShippedServices services(data);
  ASSERT_TRUE(services.Started()) << services.Output();
  const std::string arguments = services.GameArguments();
  ASSERT_TRUE(host_test::UnlockArcadiaInTheCamp(data, arguments, dir / "camp.log"))
      << testing_support::ReadFileText(dir / "camp.log.visit");

  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.frames = 500;
  options.dataDir = data;
  options.gameServer = Argument(arguments, "--game-server");
  options.abTestServer = Argument(arguments, "--ab-test-server");
  options.eventServer = Argument(arguments, "--event-server");
  options.timeEndpoint = Argument(arguments, "--time-endpoint");
  options.kvStoreServer = Argument(arguments, "--kv-store-server");
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Arcadia";

  enum class Step { Waiting, PressedA, Watching, PressedAAgain, WaitingForB, PressedB, Done };
  Step step = Step::Waiting;
  std::string aAtStart, bAtStart, relicAtStart;
  bool relicFogShown = true;
  bool indicatorsVisible = false;
  int releasedAt = -1;
  int tooltipFrames = 0;
  int againReleasedAt = -1;
  // What A and B draw on each frame after the touch on B.
  std::vector<std::string> aAfterB, bAfterB;
  host_test::SeasonIntroCloser intro;
  host_test::DialogCloser tip(host_test::kRealmTipContinue);
  options.beforeFrame = [&](int frame) {
    ashvale::Game* game = ashvale::Game::Instance();
    if (!game || !ashvale::Game::IsLoaded() || !game->CurrentLevel()) return;
    const ashvale::Level& level = *game->CurrentLevel();
    if (level.State() != ashvale::LevelStateID::Playing || !level.GetBoard()) return;
    const ashvale::Board& board = *level.GetBoard();
    ASSERT_NE(board.GetFogMap(), nullptr);
    ASSERT_NE(board.GetRelicFogMap(), nullptr) << "the realm level has its relic fog";
    auto* a = dynamic_cast<ashvale::Component_ArcaneFogArea*>(board.GetFogMap()->GetFogArea(FogGroupID::Arcane_Fog_A));
    auto* b = dynamic_cast<ashvale::Component_ArcaneFogArea*>(board.GetFogMap()->GetFogArea(FogGroupID::Arcane_Fog_B));
    auto* relic =
        dynamic_cast<ashvale::Component_RelicFogArea*>(board.GetRelicFogMap()->GetFogArea(FogGroupID::Relic_Fog_A));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(relic, nullptr);
    platform::Input& input = platform::Engine::Current()->input();
    const auto press = [&](const ashvale::BaseFogArea& area) {
      const platform::Camera* camera = platform::Camera::Main();
      ASSERT_NE(camera, nullptr);
      ASSERT_NE(area.AreaObject(), nullptr);
      const platform::Vector3 world = area.AreaObject()->DrawnObjectPosition();
      const platform::Vector3 screen = camera->WorldToScreenPoint({world.x, world.y, 0.0f});
      input.PressAt(0, {screen.x, screen.y});
    };
    // The realm's first entry greets the player with its introduction tip, then brings the season's
    // intro with the HUD's season button: the player closes both before touching the fog.
    if (step == Step::Waiting && (tip.Holding(*platform::Engine::Current()) || tip.Closed() == 0)) return;
    if (step == Step::Waiting && (intro.Holding(*platform::Engine::Current()) || intro.Closed() == 0)) return;
    switch (step) {
      case Step::Waiting:
        aAtStart = Drawn(a);
        bAtStart = Drawn(b);
        relicAtStart = Drawn(relic);
        indicatorsVisible = a->IndicatorVisible() && b->IndicatorVisible();
        relicFogShown = false;
        for (const auto& piece : relic->Fog())
          if (const ashvale::DrawnObject* drawn = piece.drawnObject.Get())
            relicFogShown = relicFogShown || drawn->Root().activeInHierarchy();
        press(*a);
        step = Step::PressedA;
        return;
      case Step::PressedA:
        input.Release(0);
        releasedAt = frame;
        step = Step::Watching;
        return;
      case Step::Watching:
        if (Drawn(a) == "Tooltip") {
          ++tooltipFrames;
          return;
        }
        // The tooltip closed by itself; a few frames on, the player touches A, and then B.
        if (frame < releasedAt + tooltipFrames + 5) return;
        press(*a);
        step = Step::PressedAAgain;
        return;
      case Step::PressedAAgain:
        input.Release(0);
        againReleasedAt = frame;
        step = Step::WaitingForB;
        return;
      case Step::WaitingForB:
        if (frame < againReleasedAt + 10) return;
        press(*b);
        step = Step::PressedB;
        return;
      case Step::PressedB:
        input.Release(0);
        step = Step::Done;
        return;
      case Step::Done:
        aAfterB.push_back(Drawn(a));
        bAfterB.push_back(Drawn(b));
        return;
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);

  ASSERT_GE(releasedAt, 0) << "the realm level was played";
  EXPECT_TRUE(log.Contains("Level Level_Arcadia: built fresh from its map"));
  EXPECT_EQ(aAtStart, "Lock");
  EXPECT_EQ(bAtStart, "Lock");
  EXPECT_TRUE(indicatorsVisible) << "both arcane areas lie next to open land";
  EXPECT_EQ(relicAtStart, "none") << "the relic area hides under the arcane fog";
  EXPECT_FALSE(relicFogShown) << "its fog pieces are not drawn while the arcane fog covers them";
  // 5 s in frames of 0.1 s, and up to two frames more: the frame the release is read on and the
  // wait's first step.
  EXPECT_GE(tooltipFrames, 50);
  EXPECT_LE(tooltipFrames, 52);
  ASSERT_GE(againReleasedAt, 0) << "the tooltip closed by itself";
  ASSERT_GE(aAfterB.size(), 5u) << "B was touched";
  // A few frames after the release (the tap, and the event queue's pass that A hears it on).
  EXPECT_EQ(aAfterB[4], "Lock");
  EXPECT_EQ(bAfterB[4], "Tooltip");
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
