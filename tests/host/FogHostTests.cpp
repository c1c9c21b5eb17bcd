// The fog of a content level reached through the host's own start-up: the level's board is built
// with its fog objects and fog areas from the map's Fog layer and the level's fog goals; once the
// fog goal completes in play, a touch where the area's object is drawn opens the fog one cell per
// 0.2 s of frame time (two frames of 0.1 s) until the area is gone and the land under it is loaded.
// Fog pieces carry their idle, and the ones the fog map animates drift once they have rested.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "board/BaseFogArea.h"
#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/Component_BaseAnimTween.h"
#include "board/Component_FogArea.h"
#include "board/DrawnObject.h"
#include "board/FogMap.h"
#include "board/ObjectTween.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/Goal.h"
#include "game/GoalManager.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/widgets/BouncingArrow.h"

namespace {

using ashvale::FogGroupID;

// The fogged cells of a group on the board.
int FoggedCells(const ashvale::FogMap& fog, FogGroupID group) {
  int count = 0;
  for (std::int32_t x = 0; x < fog.Width(); ++x)
    for (std::int32_t y = 0; y < fog.Height(); ++y) count += fog.GetFogGroupId(x, y) == group ? 1 : 0;
  return count;
}

// The help arrow that points at the screen-drag lock is asked for (its kind enabled).
bool ScrollLockArrowAskedFor() {
  return ashvale::BouncingArrow::IsShown(ashvale::HelpArrowTypeID::ScrollLock);
}

// The level HUD shows that arrow, beside the lock's button.
bool ScrollLockArrowOnScreen() {
  const ashvale::InLevel_UIEventHandler* hud = ashvale::InLevel_UIEventHandler::Instance();
  const platform::Transform* arrow =
      hud ? hud->transform().Find("ScrollLockContainer/HUD_Button_ScrollLock(Clone)/ScrollLockButton/HelpArrow_ScrollLock")
          : nullptr;
  return arrow && arrow->gameObject().activeInHierarchy();
}

// The first level's monument brings the dragon power that fog group A's goal asks for: the goal
// completes in the first frames of play, by itself. The player first touches a fogged cell far from
// the area's object, which opens nothing, and then the area's object where it is drawn; each touch
// goes through the engine's touch input (a press, and its release on the next frame).
TEST(FogHost, ACompletedFogGoalAndATapOpenTheFirstLevelsFogCellByCell) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-fog");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.frames = 400;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Start_1";

  enum class Step { Waiting, FogPressed, FogReleased, AreaPressed, Clearing };
  Step step = Step::Waiting;
  int tappedAt = -1;
  int fogReleasedAt = -1;
  int fogBefore = -1;
  int fogAtTouch = -1;
  bool openAtStart = false;
  bool wasClearing = false;
  bool completeShown = false;
  bool clearingAfterTheFogTouch = true;
  bool arrowBeforeTheTap = true;
  bool arrowOnceOpen = false;
  bool arrowOnScreen = false;
  std::vector<platform::Vector2> touchedAt;
  // The fogged cells of group A on each frame from the tap on.
  std::vector<int> fogged;
  options.beforeFrame = [&](int frame) {
    ashvale::Game* game = ashvale::Game::Instance();
    if (!game || !ashvale::Game::IsLoaded() || !game->CurrentLevel()) return;
    const ashvale::Level& level = *game->CurrentLevel();
    if (level.State() != ashvale::LevelStateID::Playing || !level.GetBoard()) return;
    const ashvale::FogMap* fog = level.GetBoard()->GetFogMap();
    ASSERT_NE(fog, nullptr);
    platform::Input& input = platform::Engine::Current()->input();
    std::shared_ptr<ashvale::Goal> goal;
    for (const auto& candidate : ashvale::GoalManager::FogGoals())
      if (candidate->FogGroup == FogGroupID::A) goal = candidate;
    ASSERT_NE(goal, nullptr) << "the level's fog goal of group A";
    auto* area = dynamic_cast<ashvale::Component_FogArea*>(goal->FogArea());
    const auto press = [&](const platform::Vector2& world) {
      const platform::Camera* camera = platform::Camera::Main();
      ASSERT_NE(camera, nullptr);
      const platform::Vector3 screen = camera->WorldToScreenPoint({world.x, world.y, 0.0f});
      touchedAt.push_back({screen.x, screen.y});
      input.PressAt(0, touchedAt.back());
    };
    switch (step) {
      case Step::Waiting: {
        ASSERT_NE(area, nullptr) << "the board's fog area of group A shows the level's goal";
        ASSERT_NE(area->AreaObject(), nullptr);
        if (fogBefore < 0) {
          fogBefore = FoggedCells(*fog, FogGroupID::A);
          openAtStart = goal->Complete();
          EXPECT_EQ(static_cast<int>(area->Fog().size()), fogBefore) << "one fog object per fogged cell";
        }
        // The goal completes in play; the area shows it.
        if (!goal->Complete()) return;
        completeShown = area->ExclamationIconShown() && area->TapToUnlockShown() && area->IndicatorVisible();
        // The fogged cell farthest from where the area's object is drawn.
        const platform::Vector2 drawn = area->AreaObject()->DrawnObjectPosition().XY();
        platform::Vector2 farthest = drawn;
        for (const auto& piece : area->Fog())
          if (platform::Vector2::Distance(piece.Position2D(), drawn) > platform::Vector2::Distance(farthest, drawn))
            farthest = piece.Position2D();
        press(farthest);
        step = Step::FogPressed;
        return;
      }
      case Step::FogPressed:
        input.Release(0);
        fogReleasedAt = frame;
        step = Step::FogReleased;
        return;
      case Step::FogReleased:
        // A few frames on, the player touches the area's object.
        if (frame < fogReleasedAt + 3) return;
        ASSERT_NE(area, nullptr);
        clearingAfterTheFogTouch = area->InCompletionPhase();
        fogAtTouch = FoggedCells(*fog, FogGroupID::A);
        arrowBeforeTheTap = ScrollLockArrowAskedFor();
        press(area->AreaObject()->DrawnObjectPosition().XY());
        tappedAt = frame;
        step = Step::AreaPressed;
        return;
      case Step::AreaPressed:
        input.Release(0);
        step = Step::Clearing;
        return;
      case Step::Clearing:
        wasClearing = wasClearing || (area && area->InCompletionPhase());
        fogged.push_back(FoggedCells(*fog, FogGroupID::A));
        arrowOnceOpen = arrowOnceOpen || (fogged.back() == 0 && ScrollLockArrowAskedFor());
        arrowOnScreen = arrowOnScreen || ScrollLockArrowOnScreen();
        return;
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);

  ASSERT_GE(tappedAt, 0) << "the level was played and its fog goal completed";
  EXPECT_TRUE(log.Contains("Level Level_Start_1: built fresh from its map"));
  EXPECT_EQ(fogBefore, 12);
  EXPECT_FALSE(openAtStart) << "the goal completed in play, after the level started";
  EXPECT_FALSE(clearingAfterTheFogTouch) << "a touch on the fog away from the area's object opens nothing";
  EXPECT_EQ(fogAtTouch, fogBefore);
  // Both touches land on the screen, inside the part of it where a press selects (the default
  // screen of 1080 x 1920 pixels).
  ASSERT_EQ(touchedAt.size(), 2u);
  for (const platform::Vector2& point : touchedAt) {
    EXPECT_GT(point.x, 0.035f * 1080.0f);
    EXPECT_LT(point.x, 0.965f * 1080.0f);
    EXPECT_GT(point.y, 0.035f * 1920.0f);
    EXPECT_LT(point.y, 0.965f * 1920.0f);
  }
  EXPECT_TRUE(completeShown);
  EXPECT_TRUE(wasClearing) << "the tap reached the fog area through the object's tap behaviour";
  // One cell at a time, never two frames (0.2 s) apart or less, until the group is open.
  ASSERT_FALSE(fogged.empty());
  int last = fogBefore;
  int lastChange = -10;
  int steps = 0;
  for (int i = 0; i < static_cast<int>(fogged.size()); ++i) {
    if (fogged[static_cast<std::size_t>(i)] == last) continue;
    EXPECT_EQ(fogged[static_cast<std::size_t>(i)], last - 1) << "frame " << i;
    EXPECT_GE(i - lastChange, 2) << "frame " << i;
    last = fogged[static_cast<std::size_t>(i)];
    lastChange = i;
    ++steps;
  }
  EXPECT_EQ(steps, 12);
  EXPECT_EQ(fogged.back(), 0);
  // With the tutorial on and the drag-lock tip not yet seen, the opened area asks for the arrow that
  // points the player at the screen-drag lock; the arrow is the lock button's, and the first level
  // shows no lock before a level is won, so nothing stands over the board.
  EXPECT_FALSE(arrowBeforeTheTap);
  EXPECT_TRUE(arrowOnceOpen);
  EXPECT_FALSE(arrowOnScreen);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// A first start plays the first level a little and saves it. Built again from that save, the level
// animates each of its 12 fog pieces (30 animated pieces at most, drawn among the fogged cells
// alone): every piece's template carries its idle, and each piece drifts 3 s and five frames after
// the level starts.
TEST(FogHost, TheFogPiecesOfALevelBuiltFromItsSaveDriftOnceTheyHaveRested) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-fog-idle");
  std::filesystem::create_directories(dir);
  host_test::StoreTermsAccepted(dir / "data");
  const std::string first = std::string("'") + ASHVALE_EXECUTABLE + "' --dt 0.1 --frames 100 --data-dir '" +
                            (dir / "data").string() + "' --content '" + ASHVALE_CONTENT_DIR +
                            "' --level Level_Start_1 > '" + (dir / "first.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(first.c_str()), 0) << testing_support::ReadFileText(dir / "first.log");

  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.frames = 120;
  options.dataDir = dir / "data";
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Start_1";

  struct Piece {
    bool hasIdle = false;
    bool enabled = false;
    int firstFrame = -1;
    int driftFrame = -1;
  };
  std::map<const ashvale::DrawnObject*, Piece> pieces;
  options.beforeFrame = [&](int frame) {
    ashvale::Game* game = ashvale::Game::Instance();
    if (!platform::Engine::Current() || !game || !game->CurrentLevel()) return;
    if (game->CurrentLevel()->State() != ashvale::LevelStateID::Playing) return;
    for (const auto& handle : ashvale::GameBoardContext::CurrentRegistries().GetAllDrawnObjects()) {
      const ashvale::DrawnObject* object = handle.Get();
      if (!object || !object->Definition() || !object->Definition()->IsFog) continue;
      Piece& piece = pieces[object];
      if (piece.firstFrame < 0) piece.firstFrame = frame;
      const auto* idle = object->gameObject().GetComponent<ashvale::Component_BaseAnimTween>();
      piece.hasIdle = idle != nullptr;
      piece.enabled = idle && idle->m_enabled;
      const platform::GameObject* target = object->LocalPositionAnimTarget();
      if (piece.driftFrame < 0 && target &&
          ashvale::ObjectTween::IsPlaying(*target, ashvale::Component_BaseAnimTween::k_tweenName))
        piece.driftFrame = frame;
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);

  EXPECT_TRUE(log.Contains("Level Level_Start_1: built from its save"));
  ASSERT_EQ(pieces.size(), 12u) << "one fog piece per fogged cell";
  for (const auto& [object, piece] : pieces) {
    SCOPED_TRACE("a fog piece first seen on frame " + std::to_string(piece.firstFrame));
    EXPECT_TRUE(piece.hasIdle) << "the fog template carries its idle";
    EXPECT_TRUE(piece.enabled) << "the fog map animates it";
    ASSERT_GE(piece.driftFrame, 0) << "it drifts";
    // A 3 s pause at 0.1 s a frame, then five frames at rest; seen the frame after it starts.
    EXPECT_GE(piece.driftFrame - piece.firstFrame, 35);
    EXPECT_LE(piece.driftFrame - piece.firstFrame, 37);
  }
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
