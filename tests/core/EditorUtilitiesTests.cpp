/*
 * Exercises small editor helpers: snapping an object to the grid, components that act when the
 * game starts or an object is enabled, a version check and debug switches. Tests with components
 * build their own Engine, add the component to a game object, then trigger it by a direct call, by
 * advancing the engine or by activating the object. The resulting positions, components or flags
 * are then read back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/BuildLogData.h"
#include "core/DebugSwitches.h"
#include "core/EditorComponentDisabler.h"
#include "core/HideInHierarchy.h"
#include "core/StagingTool_CenterOnGridScript.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HideFlags.h"

namespace {

using ashvale::StagingTool_CenterOnGridScript;
using platform::Engine;

// One snapping case. Positions are in grid units and are converted to world units and back by the
// test.
struct SnapCase {
  const char* name;
  int wide;
  int deep;
  float gx, gy;                // where the object starts, on the grid
  float expectedX, expectedY;  // where it ends, on the grid
};

class SnapToGameGrid : public ::testing::TestWithParam<SnapCase> {};

TEST_P(SnapToGameGrid, MovesTheObjectOnTheGridAndKeepsZ) {
  const SnapCase& c = GetParam();
  Engine engine;
  platform::GameObject* object = engine.CreateGameObject("staged");
  auto* tool = object->AddComponent<StagingTool_CenterOnGridScript>();
  tool->m_tilesWide = c.wide;
  tool->m_tilesDeep = c.deep;
  const platform::Vector2 world = StagingTool_CenterOnGridScript::MapGridToWorld(c.gx, c.gy);
  // Z is set to 7 so that a snap which reset or moved it would show.
  object->transform().SetPosition({world.x, world.y, 7.0f});

  tool->SnapToGameGrid();
  const platform::Vector2 grid = StagingTool_CenterOnGridScript::MapWorldToGrid(tool->X(), tool->Y());
  // X and Y pass through the grid matrix and back in floating point, so they get a tolerance; Z is
  // compared exactly.
  EXPECT_NEAR(grid.x, c.expectedX, 1e-4);
  EXPECT_NEAR(grid.y, c.expectedY, 1e-4);
  EXPECT_EQ(tool->Z(), 7.0f);
}

// An odd tile count snaps to a cell centre, floor plus one half: -0.2 gives -1 + 0.5 = -0.5. An
// even count, zero included, snaps to the nearest corner: 2.7 gives 3. Each axis follows its own
// count, and negative positions must round down, not towards zero, to find their cell.
INSTANTIATE_TEST_SUITE_P(Footprints, SnapToGameGrid,
                         ::testing::Values(SnapCase{"one_by_one_to_cell_centre", 1, 1, 2.3f, -0.2f, 2.5f, -0.5f},
                                           SnapCase{"two_by_two_to_nearest_corner", 2, 2, 2.3f, -0.2f, 2.0f, 0.0f},
                                           SnapCase{"even_rounds_away_past_half", 2, 4, 2.7f, -1.7f, 3.0f, -2.0f},
                                           SnapCase{"three_wide_negative_cell", 3, 1, -1.2f, 0.1f, -1.5f, 0.5f},
                                           SnapCase{"zero_tiles_snap_to_corners", 0, 0, 0.6f, -0.4f, 1.0f, 0.0f}),
                         [](const ::testing::TestParamInfo<SnapCase>& p) { return std::string(p.param.name); });

TEST(StagingToolTest, GridMatrixDeterminant) {
  // The determinant must not be zero, or the grid matrix could not be inverted to map world
  // positions back.
  EXPECT_NEAR(StagingTool_CenterOnGridScript::AD_minus_BC, 0.8607016, 1e-6);
}

TEST(StagingToolTest, RemovesItselfWhenTheGameRuns) {
  Engine engine;
  platform::GameObject* object = engine.CreateGameObject("staged");
  object->AddComponent<StagingTool_CenterOnGridScript>();
  engine.Advance(0.1);
  EXPECT_EQ(object->GetComponent<StagingTool_CenterOnGridScript>(), nullptr);
}

TEST(EditorComponentDisablerTest, DestroysTheListedComponentsAndItselfOnStart) {
  // A component that asks for no ticks, so it takes no part in the frame and merely shows whether
  // it still exists.
  struct Probe : platform::Component {
    Probe() : Component(platform::Ticks::None) {}
  };
  Engine engine;
  platform::GameObject* object = engine.CreateGameObject("scene root");
  Probe* listed = object->AddComponent<Probe>();
  Probe* kept = object->AddComponent<Probe>();
  auto* disabler = engine.CreateGameObject("disabler")->AddComponent<ashvale::EditorComponentDisabler>();
  // The null entry must be skipped without stopping the rest of the work.
  disabler->m_componentsToDisable = {listed, nullptr};
  // Fetched before the engine advances, because the disabler destroys itself and must not be used
  // afterwards.
  platform::GameObject* disablerObject = &disabler->gameObject();

  engine.Advance(0.1);
  ASSERT_EQ(object->GetComponents<Probe>().size(), 1u);
  EXPECT_EQ(object->GetComponent<Probe>(), kept);
  EXPECT_EQ(disablerObject->GetComponent<ashvale::EditorComponentDisabler>(), nullptr);
}

TEST(HideInHierarchyTest, HidesTheReferencedObjectWhenEnabled) {
  Engine engine;
  platform::GameObject* sprites = engine.CreateGameObject("sprites");
  platform::GameObject* holder = engine.CreateGameObject("holder");
  // The holder is inactive while the component is added and its reference set, so nothing is
  // hidden until SetActive(true) enables it.
  holder->SetActive(false);
  holder->AddComponent<ashvale::HideInHierarchy>()->sprites = sprites;
  EXPECT_EQ(platform::GetHideFlags(*sprites), platform::HideFlags::None);
  holder->SetActive(true);
  EXPECT_EQ(static_cast<int>(platform::GetHideFlags(*sprites)), 1);
}

TEST(BuildLogInfoTest, Is2019OrGreaterLooksForTheYearInTheEngineVersion) {
  ashvale::BuildLogInfo info;
  EXPECT_FALSE(info.Is2019OrGreater());
  info.engineVersion = "2019.4.31f1";
  EXPECT_TRUE(info.Is2019OrGreater());
  info.engineVersion = "2020.1.0";
  EXPECT_FALSE(info.Is2019OrGreater());
}

TEST(DebugSwitchesTest, ResetRestoresTheDefaults) {
  // Both switches are first set to the opposite of their defaults, so a reset that missed one
  // would be noticed.
  ashvale::DEBUG::DisableMatching = true;
  ashvale::DEBUG::PrintDebugLogMessages = false;
  ashvale::DEBUG::ResetToDefaults();
  EXPECT_FALSE(ashvale::DEBUG::DisableMatching);
  EXPECT_TRUE(ashvale::DEBUG::PrintDebugLogMessages);
}

}  // namespace
