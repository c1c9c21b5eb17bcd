// Cinematics through the host's own start-up. In the dragon house the host opens, the background is
// the house's sky once the level's UI is ready, and the sheet's camp overview plays by itself: the
// HUD goes while it runs and comes back with pinch zoom when it ends. On the world map a cinematic of
// a level's location glides the map's camera there, with the HUD hidden until it ends.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "TermsAccepted.h"
#include "features/worldmap/WorldMapManager.h"
#include "features/worldmap/WorldMapLocation.h"
#include "game/CameraManager.h"
#include "game/CinematicsData.h"
#include "game/Game.h"
#include "game/InputManager.h"
#include "game/LevelBackground.h"
#include "game/QVCinematicController.h"
#include "host/Host.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SpriteRenderer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/shell/UIPanelManager.h"

namespace {

using ashvale::QVCinematicController;
using ashvale::UIPanelManager;

// What a cinematic looked like frame by frame.
struct Watch {
  bool started = false;
  int hiddenFrames = 0;
  bool hiddenAtStart = false;
  bool zoomOffWhileRunning = false;
  int completions = 0;
  bool endedShown = false;
  bool zoomBack = false;
  // Both stay at -1 until the event happens, which is how the tests tell "never started" and
  // "never ended" from a real frame number.
  int startFrame = -1;
  int endFrame = -1;

  // Runs first in each beforeFrame callback. On the start frame it returns early because started
  // is still false, so watching begins one frame later. Once endFrame is set nothing is recorded
  // again, which keeps a later cinematic out of the results.
  void Frame(int frame) {
    if (!started || endFrame >= 0) return;
    // Counted before the running check, so a HUD still hidden on the end frame would add one too
    // many and break the exact count the first test expects.
    if (!UIPanelManager::IsHUDShown()) ++hiddenFrames;
    if (QVCinematicController::IsInCinematic()) {
      // Overwritten on each running frame, so the value left is that of the last frame before the
      // end.
      zoomOffWhileRunning = ashvale::InputManager::Current().IsZoomDisabled;
      return;
    }
    endFrame = frame;
    // Read on the first frame that no longer reports a cinematic, so the HUD and the zoom must
    // already be back by then, with no frame of grace.
    endedShown = UIPanelManager::IsHUDShown();
    zoomBack = !ashvale::InputManager::Current().IsZoomDisabled;
  }
};

// At 0.05 s a frame, 400 frames give 20 s of game time for the load and the whole cinematic.
ashvale::host::HostOptions Options(const std::filesystem::path& dir, int frames) {
  ashvale::host::HostOptions options;
  options.dt = 0.05;
  options.frames = frames;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  return options;
}

TEST(CinematicHudHost, TheDragonHousesSkyAndTheCampOverviewHidingTheHudWhileItRuns) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-cinematic-level");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options = Options(dir, 400);
  options.level = "Level_MonsterHouse_1";

  Watch watch;
  std::string background;
  options.beforeFrame = [&](int frame) {
    watch.Frame(frame);
    if (watch.started || ashvale::Game::GameState() != ashvale::GameStateID::InLevel) return;
    const ashvale::InLevel_UIEventHandler* hud = ashvale::InLevel_UIEventHandler::Instance();
    const ashvale::LevelBackgroundRenderer* renderer = ashvale::LevelBackgroundRenderer::Instance();
    if (!hud || hud->LevelReadyCount() == 0 || !renderer || !QVCinematicController::Instance()) return;
    // Copied on each frame that gets this far, until the cinematic is started.
    background = renderer->_backgroundRenderer->sprite();
    std::shared_ptr<ashvale::CinematicsData> overview;
    if (!ashvale::CinematicsData::CinematicsDefinitions().TryGetValue("CampOverview", overview) || !overview) return;
    // Set before the start is attempted, so a refused start is not retried: hiddenAtStart stays
    // false and the test fails on it.
    watch.started = true;
    watch.startFrame = frame;
    const bool started = QVCinematicController::TryStartCinematic(*overview, [&watch] { ++watch.completions; });
    watch.hiddenAtStart = started && !UIPanelManager::IsHUDShown();
  };
  // A non-fatal check, so the folder is still removed when the run returns an error.
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);

  EXPECT_EQ(background, ashvale::LevelBackgroundRenderer::k_dragonHouseSky);
  ASSERT_TRUE(watch.started) << "the level's UI came up";
  EXPECT_TRUE(watch.hiddenAtStart);
  EXPECT_TRUE(watch.zoomOffWhileRunning);
  // Fatal, because with endFrame at -1 the frame arithmetic below would mean nothing. At 0.05 s a
  // frame, 46 frames are the fewest that reach 2.3 s.
  ASSERT_GE(watch.endFrame, 0) << "the overview ended by itself";
  // The glide, then 2 s, then the bars' 0.3 s.
  EXPECT_GE((watch.endFrame - watch.startFrame) * 0.05, 2.3);
  // Both end points are left out: a start at frame 100 and an end at 150 leave frames 101 to 149,
  // which is 150 - 100 - 1 = 49.
  EXPECT_EQ(watch.hiddenFrames, watch.endFrame - watch.startFrame - 1) << "hidden on every frame between";
  EXPECT_TRUE(watch.endedShown);
  EXPECT_TRUE(watch.zoomBack);
  EXPECT_EQ(watch.completions, 1);
  // The message is only evaluated when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST(CinematicHudHost, AWorldMapCinematicGlidesToALevelsLocation) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-cinematic-map");
  testing_support::LogCapture log;
  // No level is set here; the callback waits until the game is in the world and the map takes
  // touches.
  ashvale::host::HostOptions options = Options(dir, 400);

  Watch watch;
  platform::Vector3 location;
  platform::Vector3 cameraAtEnd;
  bool targetInScene = false;
  options.beforeFrame = [&](int frame) {
    watch.Frame(frame);
    // True on one frame only, the one where the Frame call above has just recorded the end, so the
    // camera is read before later frames can move it.
    if (watch.endFrame == frame) {
      if (const platform::Camera* camera = ashvale::CameraManager::Camera()) cameraAtEnd = camera->transform().position();
    }
    if (watch.started || !ashvale::Game::InWorld() || !ashvale::WorldMapManager::ReadyForTouches()) return;
    const QVCinematicController* controller = QVCinematicController::Instance();
    if (!controller) return;
    for (const auto& target : controller->CinematicTargets)
      if (target && target->Name() == "MapOverview") targetInScene = true;
    const ashvale::WorldMapLocation* spot =
        ashvale::WorldMapManager::Instance()->GetLocationForLevelID("Level_Grasslands_2");
    // Returns with started still false, so the lookup is tried again on the next frame.
    if (!spot) return;
    location = spot->transform().position();
    ashvale::CinematicsData toLevel;
    toLevel.ID = "ToGrasslands";
    toLevel.LevelId = "Level_Grasslands_2";
    toLevel.TransitionDuration = 1.0f;
    toLevel.CinematicDuration = 0.5f;
    watch.started = true;
    watch.startFrame = frame;
    const bool started = QVCinematicController::TryStartCinematic(toLevel, [&watch] { ++watch.completions; });
    watch.hiddenAtStart = started && !UIPanelManager::IsHUDShown();
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);

  ASSERT_TRUE(watch.started) << "the world map came up";
  EXPECT_TRUE(targetInScene) << "the scene's named target is the controller's";
  EXPECT_TRUE(watch.hiddenAtStart);
  ASSERT_GE(watch.endFrame, 0) << "the cinematic ended by itself";
  EXPECT_TRUE(watch.endedShown);
  EXPECT_TRUE(watch.zoomBack);
  EXPECT_EQ(watch.completions, 1);
  // Compared with the place noted before the start, within one unit on x and y; z is not checked.
  EXPECT_NEAR(cameraAtEnd.x, location.x, 1.0f) << "the camera went to the level's location";
  EXPECT_NEAR(cameraAtEnd.y, location.y, 1.0f);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
