// The cinematics sheet: every row with an id becomes a ready-made cinematic with its numbers (0 when
// empty) and its timing (Before unless the cell names After); a missing sheet or an id named twice
// fails the load.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/PrefabDB.h"
#include "game/CinematicsData.h"
#include "platform/engine/Engine.h"

namespace ashvale {
namespace {

// Registers small sheet texts with the engine's resources, runs CinematicsData::LoadData on them
// and reads the shared definitions table back by id. The table and the prefab cache are static and
// outlive a test, so the fixture empties both before and after each one; a row left behind could
// otherwise answer a lookup the sheet under test never filled.
constexpr const char* kSheetKey = "Data/_Data_Cinematics";

// The header names eleven columns, so every row has to account for eleven cells: a "d:" line fills
// one and an "e:N" line skips N. A row of "d:Twice" and "e:10" gives 1 + 10 = 11.
std::string Sheet(const std::string& rows) {
  return "Num Columns: 11\nCinematics_ID\nScreen_Takeover_ID\nTiming\nScreenPositionX\nScreenPositionY\nZoom\n"
         "Target_Name\nLevel_ID\nTransition_Duration\nCinematic_Duration\nCustom_Call\n" +
         rows;
}

class CinematicsDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrefabDB::ClearCache();
    CinematicsData::CinematicsDefinitions().Clear();
  }
  void TearDown() override {
    CinematicsData::CinematicsDefinitions().Clear();
    PrefabDB::ClearCache();
  }
  platform::Engine engine;
};

TEST_F(CinematicsDataTest, RowsBecomeCinematicsWithTheirNumbersAndTiming) {
  // Three rows go in but two count as loaded: the third is eleven empty cells, so it has no id and
  // is skipped without failing the load.
  engine.resources().AddText(kSheetKey, Sheet("ROW:1\nd:FogOpens\ne:1\nd:After\nd:2.5\nd:-3\nd:8\nd:Beacon\n"
                                              "d:Level_Grasslands_1\nd:1.5\nd:2\nd:Sparkle\n"
                                              "ROW:2\nd:TutorialMerge\nd:Takeover_Merge\nd:Sometimes\ne:8\n"
                                              "ROW:3\ne:11\n"));
  const CinematicsDataLoadResult result = CinematicsData::LoadData();
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.rowsLoaded, 2);

  const auto fog = CinematicsData::CinematicsDefinitions()["FogOpens"];
  ASSERT_NE(fog, nullptr);
  EXPECT_TRUE(fog->screenTakeoverId.empty());
  EXPECT_EQ(fog->CinematicsTiming, CinematicsData::Timing::After);
  EXPECT_FLOAT_EQ(fog->ScreenPositionX, 2.5f);
  EXPECT_FLOAT_EQ(fog->ScreenPositionY, -3.0f);
  EXPECT_FLOAT_EQ(fog->Zoom, 8.0f);
  EXPECT_EQ(fog->TargetName, "Beacon");
  EXPECT_EQ(fog->LevelId, "Level_Grasslands_1");
  EXPECT_FLOAT_EQ(fog->TransitionDuration, 1.5f);
  EXPECT_FLOAT_EQ(fog->CinematicDuration, 2.0f);
  EXPECT_EQ(fog->CustomAnimationId, "Sparkle");

  const auto takeover = CinematicsData::CinematicsDefinitions()["TutorialMerge"];
  ASSERT_NE(takeover, nullptr);
  EXPECT_EQ(takeover->screenTakeoverId, "Takeover_Merge");
  EXPECT_EQ(takeover->CinematicsTiming, CinematicsData::Timing::Before) << "not a member name";
  EXPECT_FLOAT_EQ(takeover->Zoom, 0.0f);
}

TEST_F(CinematicsDataTest, AMissingSheetOrAnIdNamedTwiceFailsTheLoad) {
  // The engine is new for each test and holds no sheet yet, so this call has to come before
  // AddText.
  EXPECT_EQ(CinematicsData::LoadData().message, "The data sheet _Data_Cinematics is missing");
  engine.resources().AddText(kSheetKey, Sheet("ROW:1\nd:Twice\ne:10\nROW:2\nd:Twice\ne:10\n"));
  const CinematicsDataLoadResult twice = CinematicsData::LoadData();
  EXPECT_FALSE(twice.ok);
  EXPECT_EQ(twice.message, "The cinematic Twice has two rows in _Data_Cinematics");
}

}  // namespace
}  // namespace ashvale
