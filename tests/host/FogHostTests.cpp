// The fog of a content level reached through the host's own start-up: the level's board is built
// with its fog objects and fog areas from the map's Fog layer and the level's fog goals; once the
// fog goal completes, a tap on the area's object opens the fog one cell per 0.2 s of frame time
// (two frames of 0.1 s) until the area is gone and the land under it is loaded.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "board/BaseFogArea.h"
#include "board/Board.h"
#include "board/Component_FogArea.h"
#include "board/DrawnObject.h"
#include "board/FogMap.h"
#include "game/Game.h"
#include "game/Goal.h"
#include "game/GoalManager.h"
#include "game/Level.h"
#include "host/Host.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using ashvale::FogGroupID;

// The fogged cells of a group on the board.
int FoggedCells(const ashvale::FogMap& fog, FogGroupID group) {
  int count = 0;
  for (std::int32_t x = 0; x < fog.Width(); ++x)
    for (std::int32_t y = 0; y < fog.Height(); ++y) count += fog.GetFogGroupId(x, y) == group ? 1 : 0;
  return count;
}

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

  int tappedAt = -1;
  int fogBefore = -1;
  bool wasClearing = false;
  bool completeShown = false;
  // The fogged cells of group A on each frame from the tap on.
  std::vector<int> fogged;
  options.beforeFrame = [&](int frame) {
    ashvale::Game* game = ashvale::Game::Instance();
    if (!game || !ashvale::Game::IsLoaded() || !game->CurrentLevel()) return;
    const ashvale::Level& level = *game->CurrentLevel();
    if (level.State() != ashvale::LevelStateID::Playing || !level.GetBoard()) return;
    const ashvale::FogMap* fog = level.GetBoard()->GetFogMap();
    ASSERT_NE(fog, nullptr);
    if (tappedAt >= 0) {
      fogged.push_back(FoggedCells(*fog, FogGroupID::A));
      return;
    }
    std::shared_ptr<ashvale::Goal> goal;
    for (const auto& candidate : ashvale::GoalManager::FogGoals())
      if (candidate->FogGroup == FogGroupID::A) goal = candidate;
    ASSERT_NE(goal, nullptr) << "the level's fog goal of group A";
    auto* area = dynamic_cast<ashvale::Component_FogArea*>(goal->FogArea());
    ASSERT_NE(area, nullptr) << "the board's fog area of group A shows the level's goal";
    ASSERT_NE(area->AreaObject(), nullptr);
    fogBefore = FoggedCells(*fog, FogGroupID::A);
    EXPECT_EQ(static_cast<int>(area->Fog().size()), fogBefore) << "one fog object per fogged cell";
    // The goal completes; the area shows it. The player taps the area's object.
    if (!goal->Complete()) goal->SetGoalAsComplete();
    completeShown = area->ExclamationIconShown() && area->TapToUnlockShown();
    area->AreaObject()->Tapped();
    wasClearing = area->InCompletionPhase();
    tappedAt = frame;
  };
  EXPECT_EQ(ashvale::host::RunHost(options), 0);
  std::filesystem::remove_all(dir);

  ASSERT_GE(tappedAt, 0) << "the level was played";
  EXPECT_TRUE(log.Contains("Level Level_Start_1: built fresh from its map"));
  EXPECT_EQ(fogBefore, 12);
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
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
