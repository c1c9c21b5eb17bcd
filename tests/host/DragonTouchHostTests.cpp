// A dragon touched where it is drawn, in the camp the host starts: the camp's crimson dragon walks
// off the grid, on no cell that could answer for it. A touch on it picks it up on its way to a
// harvest: it stops and waits, selected, for the player's order; a touch on free land then sends it
// there.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "TermsAccepted.h"
#include "board/Board.h"
#include "board/Cell.h"
#include "board/CellList.h"
#include "core/GlobalsSceneUtils.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/creatures/Monster.h"
#include "host/Host.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using ashvale::Monster;
using ashvale::MonsterStateID;

// Where the camera draws the world point, when that lies in the part of the default screen (1080 x
// 1920 pixels) where a press selects (3.5 % in from each edge) and no interface is over it.
std::optional<platform::Vector2> SelectableScreenPoint(const platform::Vector2& world) {
  const platform::Camera* camera = platform::Camera::Main();
  if (!camera) return std::nullopt;
  const platform::Vector3 screen = camera->WorldToScreenPoint({world.x, world.y, 0.0f});
  if (screen.x < 0.04f * 1080.0f || screen.x > 0.96f * 1080.0f || screen.y < 0.04f * 1920.0f ||
      screen.y > 0.96f * 1920.0f)
    return std::nullopt;
  const platform::Vector2 point{screen.x, screen.y};
  if (ashvale::GlobalsSceneUtils::IsScreenPosOverUgui(point)) return std::nullopt;
  return point;
}

TEST(DragonTouchHost, ATouchPicksUpTheCampsDragonAndATouchOnFreeLandSendsItThere) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-dragon-touch");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.frames = 400;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Home";
  options.seed = 7;

  enum class Step { Waiting, DragonPressed, Selected, LandPressed, Sent };
  Step step = Step::Waiting;
  platform::Handle<Monster> dragon;
  int pressedAt = -1;
  int landReleasedAt = -1;
  MonsterStateID stateBefore = MonsterStateID::Idle;
  platform::Vector2 pickedUpAt;
  std::optional<platform::Vector2> heldAt;
  // While selected, the frames on which the dragon stood where it was picked up, idle.
  int framesSelected = 0;
  int framesWaiting = 0;
  platform::Vector2 land;
  bool selectedAfterTheOrder = true;
  float closest = std::numeric_limits<float>::max();
  options.beforeFrame = [&](int frame) {
    ashvale::Game* game = ashvale::Game::Instance();
    if (!game || !ashvale::Game::IsLoaded() || !game->CurrentLevel()) return;
    const ashvale::Level& level = *game->CurrentLevel();
    if (level.State() != ashvale::LevelStateID::Playing || !level.GetBoard()) return;
    const ashvale::Board& board = *level.GetBoard();
    platform::Input& input = platform::Engine::Current()->input();
    switch (step) {
      case Step::Waiting: {
        // The dragon on its way to harvest, with its own look (not its silhouette).
        for (const auto& handle : Monster::ActiveMonsters()) {
          Monster* candidate = handle.Get();
          if (!candidate || candidate->IsSilhouette() || candidate->MatchState() != ashvale::MatchStateID::Idle ||
              candidate->MonsterState != MonsterStateID::Harvest)
            continue;
          const std::optional<platform::Vector2> point = SelectableScreenPoint(candidate->DrawnObjectPosition().XY());
          if (!point) continue;
          dragon = candidate;
          stateBefore = candidate->MonsterState;
          pickedUpAt = candidate->DrawnObjectPosition().XY();
          input.PressAt(0, *point);
          pressedAt = frame;
          step = Step::DragonPressed;
          return;
        }
        return;
      }
      case Step::DragonPressed:
        input.Release(0);
        step = Step::Selected;
        return;
      case Step::Selected: {
        Monster* picked = dragon.Get();
        ASSERT_NE(picked, nullptr);
        if (picked->Selected()) {
          // Where it stands once the press has picked it up (it walked on in the frame of the press).
          if (!heldAt) heldAt = picked->DrawnObjectPosition().XY();
          ++framesSelected;
          if (picked->MonsterState == MonsterStateID::Idle &&
              platform::Vector2::Distance(picked->DrawnObjectPosition().XY(), *heldAt) < 0.01f)
            ++framesWaiting;
        }
        // Two seconds on, the player touches free land three or more units away from the dragon.
        if (frame < pressedAt + 20) return;
        for (const ashvale::Cell* cell : board.EmptyLivingCells()) {
          if (!cell || cell->IsKeyhole || platform::Vector2::Distance(cell->Center(), pickedUpAt) < 3.0f) continue;
          const std::optional<platform::Vector2> point = SelectableScreenPoint(cell->Center());
          if (!point) continue;
          land = cell->Center();
          input.PressAt(0, *point);
          step = Step::LandPressed;
          return;
        }
        FAIL() << "no free land on the screen three units from the dragon";
      }
      case Step::LandPressed:
        input.Release(0);
        landReleasedAt = frame;
        step = Step::Sent;
        return;
      case Step::Sent: {
        Monster* sent = dragon.Get();
        ASSERT_NE(sent, nullptr);
        // The frame after the release is the one that reads it.
        if (frame == landReleasedAt + 2) selectedAfterTheOrder = sent->Selected();
        if (frame <= landReleasedAt + 60)
          closest = std::min(closest, platform::Vector2::Distance(sent->DrawnObjectPosition().XY(), land));
        return;
      }
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);

  ASSERT_GE(pressedAt, 0) << "the camp's dragon was on the screen";
  EXPECT_EQ(stateBefore, MonsterStateID::Harvest);
  // Picked up: selected from the release on, and standing idle where it was until the order.
  EXPECT_GE(framesSelected, 18) << "the touch on the dragon selected it";
  EXPECT_EQ(framesWaiting, framesSelected) << "it stopped and waited where it was";
  ASSERT_EQ(step, Step::Sent) << "the player touched free land";
  EXPECT_FALSE(selectedAfterTheOrder) << "the order lets go of the dragon";
  EXPECT_LT(closest, 0.3f) << "the dragon went to the touched land";
  EXPECT_TRUE(log.Contains("select_object_1 x1")) << "the pick-up is heard once";
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
