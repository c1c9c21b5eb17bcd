// Spawners: the spawn columns of the sheets, the pulse timer that drops items near a spawner by
// itself, what a pulse costs, when it does not count down, the charges display and the charges in
// the object's record.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TapTestSupport.h"
#include "board/Component_Spawner.h"
#include "board/SpawnVisualizer.h"
#include "board/data/SaveData_DrawnObject.h"
#include "board/data/SpawnBehaviorDefinition.h"
#include "core/ExcelCellData.h"
#include "core/ExcelRowData.h"
#include "core/GlobalsSceneUtils.h"
#include "economy/LootTable.h"
#include "platform/engine/SpriteRenderer.h"
#include "save/records/QVBinaryReader.h"
#include "save/records/QVBinaryWriter.h"
#include "support/OwnSlot.h"

namespace ashvale::board_test {
namespace {

// Puts spawners on a 5 x 5 board, steps time in quarter seconds and compares the items, the
// charges and the display with tables of expected values. The fixture registers one loot table
// that always gives a Flower and fixes the pulse at one second, so neither the item nor its timing
// depends on chance. Tests change the paused, score-puzzle and in-level switches, which the
// running code reads through the fixture, and put them back afterwards. The last tests need no
// board: they load spawn definitions straight from sheet rows. A step of 0.25 has an exact binary
// form, so four frames add up to exactly one pulse.
constexpr double k_dt = 0.25;

class SpawnerTest : public TapFixture {
 protected:
  // The base set-up comes first, since the board and the items are built on what it prepares. The
  // loot registry is static and outlives a test, so it is emptied here and again in TearDown.
  void SetUp() override {
    TapFixture::SetUp();
    LootTable::ClearRegistry();
    GlobalsSceneHooks hooks;
    // The hook reads the member at each call, so a test switches between level and no level by
    // assigning inLevel, without installing the hook again.
    hooks.inLevelOrHome = [this] { return inLevel; };
    *sceneHooks = std::move(hooks);
    BuildFullBoard(5, 5);
    DefineItem("Flower");
    auto table = std::make_shared<LootTable>();
    table->m_name = "Loot_Flower";
    // A guaranteed drop makes each spawned item a Flower, so counting live Flowers counts what the
    // pulses placed.
    table->m_defaultDrop = LootItemChancePair::CreateGuaranteedDrop("Flower");
    LootTable::LootTables["Loot_Flower"] = table;
  }
  void TearDown() override {
    LootTable::ClearRegistry();
    TapFixture::TearDown();
  }

  // A 1 x 1 spawner of Loot_Flower: one-second pulses of `count` items, `charges` pulses (-1: no limit).
  std::shared_ptr<MatchObjectDefinition> DefineSpawner(int charges, RangeI count = RangeI(1, 1), int radius = -1) {
    // Builds the definition in code instead of loading it from a sheet. The returned definition is
    // what PutAt needs; its SpawnDefinition is what makes the set-up add a spawner.
    auto definition = DefineItem("Tree");
    auto spawn = std::make_shared<SpawnBehaviorDefinition>();
    spawn->_spawnNearby_LootTableRef = "Loot_Flower";
    // Equal ends leave nothing to chance: each pulse takes 1 s, or four frames of k_dt.
    spawn->SpawnPulseSecondsRange = RangeF(1.0f, 1.0f);
    spawn->SpawnCountPerPulse = count;
    spawn->SpawnCycleCharges = charges;
    spawn->SpawnRadius = radius;
    spawn->SuppressSpawnSwoop = true;
    definition->SpawnDefinition = spawn;
    return definition;
  }

  // A charges display of `sprites` sprites under the object's scene object (or under `parent`).
  SpawnVisualizer* AddVisualizer(platform::GameObject& parent, int sprites) {
    // The sprites are created before the component is added, so they are already in place when the
    // display looks for its children.
    platform::GameObject* holder = engine.CreateGameObject("SpawnVisualizer", &parent.transform());
    for (int i = 0; i < sprites; ++i)
      engine.CreateGameObject("Sprite" + std::to_string(i), &holder->transform())
          ->AddComponent<platform::SpriteRenderer>();
    return holder->AddComponent<SpawnVisualizer>();
  }

  // Counts enabled renderers, not active objects. Inactive children are searched too, so a sprite
  // is judged by its enabled flag alone.
  static int Shown(const SpawnVisualizer& visualizer) {
    int shown = 0;
    for (const auto* sprite : visualizer.gameObject().GetComponentsInChildren<platform::SpriteRenderer>(
             platform::IncludeInactive::Yes))
      shown += sprite->enabled() ? 1 : 0;
    return shown;
  }

  // Fills every free cell with rocks but the lowest `keep` cells of the first column. The board
  // takes a one-cell item while it has three free cells.
  void FillBoard(int keep) {
    // With the tree at (2, 2) and keep = 3, this places 21 rocks and leaves (0, 0), (0, 1) and (0,
    // 2) free. The first item then fits, and the two cells left are too few for a second.
    auto rock = DefineItem("Rock");
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 5; ++y)
        if (!(x == 0 && y < keep) && !At(x, y).Occupied()) PutAt(rock, x, y);
  }

  bool inLevel = true;
  // Held by the fixture because the installed hook captures this and must not outlive it.
  testing_support::OwnSlot<GlobalsSceneHooks> sceneHooks;
};

TEST_F(SpawnerTest, PulsesSpendChargesAndTheDisplayCountsThemDown) {
  // Three one-item pulses are all this tree has, so the run covers a full life from three charges
  // to none.
  DrawnObject* tree = PutAt(DefineSpawner(3), 2, 2);
  ASSERT_NE(tree->Spawner(), nullptr) << "the set-up adds the spawner";
  EXPECT_EQ(tree->SpawnChargesLeft(), 3);
  SpawnVisualizer* visualizer = AddVisualizer(tree->gameObject(), 5);
  // The display destroys itself when the charges run out, so later steps look at it through a
  // handle and not through the raw pointer.
  platform::Handle<SpawnVisualizer> display(visualizer);

  // Frame-stepped at 0.25 s: a pulse on frames 4, 8 and 12, then nothing.
  struct Step {
    int frame;
    std::size_t flowers;
    int charges;
    int shown;  // -1: the display removed itself
  };
  // (The items of a pulse start on the frame after it.)
  const Step steps[] = {
      {1, 0, 3, 3}, {3, 0, 3, 3}, {5, 1, 2, 2},   {7, 1, 2, 2},
      {9, 2, 1, 1}, {11, 2, 1, 1}, {13, 3, 0, -1}, {40, 3, 0, -1},
  };
  int frame = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("frame " + std::to_string(step.frame));
    // The table holds absolute frame numbers, so only the difference is run: from 5 to 7 that is
    // two frames, and from 13 to 40 it is 27.
    Frames(step.frame - frame, k_dt);
    frame = step.frame;
    EXPECT_EQ(Live("Flower").size(), step.flowers);
    EXPECT_EQ(tree->SpawnChargesLeft(), step.charges);
    if (step.shown < 0) {
      EXPECT_EQ(display.Get(), nullptr) << "no charge left: the display is gone";
    } else {
      ASSERT_NE(display.Get(), nullptr);
      EXPECT_EQ(Shown(*display.Get()), step.shown);
    }
  }
  // Frame 40 is long after the third pulse, so the flower count of 3 and the disabled spawner
  // together show that no further pulse came.
  EXPECT_FALSE(tree->Spawner()->enabled()) << "a spent spawner switches itself off";
  for (DrawnObject* flower : Live("Flower")) {
    // Each flower must really stand on a cell, and its source must name the tree as the giver of
    // the loot.
    ASSERT_TRUE(flower->GetMetaCell().has_value());
    EXPECT_EQ(flower->Source(), ItemSource::FromLoot(tree->GetItemId()));
  }
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SpawnerTest, APulseThatCannotPlaceAllItsItemsCostsNothing) {
  // Two items are wanted per pulse, while FillBoard(3) leaves room for one.
  DrawnObject* tree = PutAt(DefineSpawner(3, RangeI(2, 2)), 2, 2);
  FillBoard(3);
  // The pulse comes on frame 4, and frame 5 lets its item start.
  Frames(5, k_dt);
  EXPECT_EQ(Live("Flower").size(), 1u) << "room for one item, which stays";
  EXPECT_EQ(tree->SpawnChargesLeft(), 3) << "an incomplete pulse uses no charge";
  // The timer went back to 1 s on frame 4 and frame 5 took 0.25 s from it, which leaves 0.75 s. A
  // failed pulse therefore waits a whole period before the next try.
  EXPECT_FLOAT_EQ(tree->Spawner()->TimeToNextSpawn(), 0.75f) << "the next pulse started at once";

  // A full board: the next pulse places nothing and still costs nothing.
  Frames(4, k_dt);
  // The pulse on frame 8 finds two free cells, below the three that an item needs.
  EXPECT_EQ(Live("Flower").size(), 1u);
  EXPECT_EQ(tree->SpawnChargesLeft(), 3);

  // Room again: the next pulse places both and spends one charge.
  for (DrawnObject* rock : Live("Rock")) {
    // Clearing the column x = 4 frees five cells. With the two still open that makes seven, so
    // both items of the pulse on frame 12 fit.
    if (rock->GetMetaCell()->XCellIndexLowerLeft() == 4) rock->DestroyDrawnObject_Immediate(DeathReasonID::None);
  }
  Frames(4, k_dt);
  EXPECT_EQ(Live("Flower").size(), 3u);
  EXPECT_EQ(tree->SpawnChargesLeft(), 2);
}

TEST_F(SpawnerTest, TheTimerStandsStillWhereNothingMaySpawn) {
  struct Case {
    const char* name;
    bool paused;
    bool scorePuzzle;
    bool inLevel;
    MatchStateID state;
    // Whether the timer is expected to run down in this case.
    bool counts;
  };
  const Case cases[] = {
      {"idle in a level", false, false, true, MatchStateID::Idle, true},
      {"paused simulation", true, false, true, MatchStateID::Idle, false},
      {"score-puzzle area", false, true, true, MatchStateID::Idle, false},
      {"outside a level", false, false, false, MatchStateID::Idle, false},
      {"being carried", false, false, true, MatchStateID::BeingCarried, false},
      {"reserved for a merge", false, false, true, MatchStateID::ReservedForMatch, false},
      {"swooping to its cell", false, false, true, MatchStateID::SwoopingToCell, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildFullBoard(5, 5);
    game->paused = c.paused;
    game->scorePuzzle = c.scorePuzzle;
    inLevel = c.inLevel;
    // A spawner without a charge limit rules out spent charges as the reason for a timer that
    // stands still.
    DrawnObject* tree = PutAt(DefineSpawner(-1), 2, 2);
    // Set after the object is placed, so this is the state that the timer meets during the two
    // frames.
    tree->SetMatchState(c.state);
    Frames(2, k_dt);
    // Two frames take 0.5 s off the 1 s pulse if the timer runs; otherwise the full second is
    // still there. Staying below a whole pulse keeps the board free of flowers in both outcomes.
    EXPECT_FLOAT_EQ(tree->Spawner()->TimeToNextSpawn(), c.counts ? 0.5f : 1.0f);
    EXPECT_TRUE(Live("Flower").empty()) << "half a pulse";
    tree->DestroyDrawnObject_Immediate(DeathReasonID::None);
    Frames(1, k_dt);
  }
  game->paused = false;
  game->scorePuzzle = false;
  inLevel = true;
}

TEST_F(SpawnerTest, TheDisplayRemovesItselfWhereItHasNothingToCount) {
  struct Case {
    const char* name;
    int charges;  // -2: an object that does not spawn
    bool directChild;
    int sprites;
    bool inLevel;
    // A case with a text expects the display to go and the text to be logged.
    const char* message;  // nullptr: the display stays
  };
  const Case cases[] = {
      {"finite spawner", 3, true, 5, true, nullptr},
      {"no limit", -1, true, 5, true, "SpawnVisualizer was on an object that has infinite spawns, definition=Tree"},
      {"no spawner", -2, true, 5, true, "SpawnVisualizer was on an object that had no spawn component, definition=Rock"},
      {"outside a level", 3, true, 5, false, ""},
      {"no sprites", 3, true, 0, true, "SpawnVisualizer could not find any sprite renderers childed to it."},
      {"not a direct child", 3, false, 5, true,
       "SpawnVisualizer was not a direct child of a DrawnObject. It needs to be. Suiciding now."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildFullBoard(5, 5);
    // Without this, a message logged by an earlier case could satisfy the check below.
    log.Clear();
    inLevel = c.inLevel;
    // -2 is a mark of this table and never reaches a definition: it selects a plain Rock. -1 is
    // passed on and means a spawner without limit.
    DrawnObject* object = PutAt(c.charges == -2 ? DefineItem("Rock") : DefineSpawner(c.charges), 2, 2);
    platform::GameObject* parent = &object->gameObject();
    // One object in between turns the display into a grandchild of the drawn object.
    if (!c.directChild) parent = engine.CreateGameObject("Between", &object->gameObject().transform());
    platform::Handle<SpawnVisualizer> display(AddVisualizer(*parent, c.sprites));
    Frames(1, k_dt);
    EXPECT_EQ(display.Get() != nullptr, c.message == nullptr);
    // An empty message skips the search of the log, so such a case asserts only that the display
    // is gone.
    if (c.message != nullptr && *c.message != 0) EXPECT_TRUE(log.Contains(c.message)) << c.message;
    if (display.Get()) EXPECT_EQ(Shown(*display.Get()), 3) << "three charges of five sprites";
    object->DestroyDrawnObject_Immediate(DeathReasonID::None);
    Frames(1, k_dt);
  }
  inLevel = true;
}

TEST_F(SpawnerTest, ChargesSurviveTheRecordAndOlderRecordsStartFull) {
  DrawnObject* tree = PutAt(DefineSpawner(3), 2, 2);
  // 2 differs from the definition's 3, so the checks can tell the live count from the fallback.
  tree->SetSpawnChargesLeft(2);
  SaveData_DrawnObject record = tree->GetSaveDataObject();
  EXPECT_TRUE(record.m_exists_spawnChargesLeft);
  EXPECT_EQ(record.Export().GetInt(SyncData_DrawnObject::Keys::SpawnChargesLeft), 2);

  // An older binary record of the same spawner without its charges reads the definition's count,
  // and writes back without them.
  record.m_exists_spawnChargesLeft = false;
  QVBinaryWriter writer;
  record.Write(writer);
  QVBinaryReader reader(writer.Bytes());
  SaveData_DrawnObject older;
  older.Read(reader);
  EXPECT_FALSE(older.m_exists_spawnChargesLeft);
  // Read is given nothing but the bytes, so the 3 has to come from the Tree definition. The flag
  // stays false, which keeps the filled-in count out of the next export.
  EXPECT_EQ(older.m_spawnChargesLeft, 3);
  EXPECT_FALSE(older.Export().ContainsKey(SyncData_DrawnObject::Keys::SpawnChargesLeft));

  // A spawner that does not run out has nothing to fall back to.
  BuildFullBoard(5, 5);
  DrawnObject* endless = PutAt(DefineSpawner(-1), 2, 2);
  SaveData_DrawnObject endlessRecord = endless->GetSaveDataObject();
  // A spawner without limit does not record charges in the first place, so no flag has to be
  // cleared by hand here.
  EXPECT_FALSE(endlessRecord.m_exists_spawnChargesLeft);
  QVBinaryWriter endlessWriter;
  endlessRecord.Write(endlessWriter);
  QVBinaryReader endlessReader(endlessWriter.Bytes());
  SaveData_DrawnObject endlessOlder;
  endlessOlder.Read(endlessReader);
  // The definition's -1 is not copied into the field; it reads as 0.
  EXPECT_EQ(endlessOlder.m_spawnChargesLeft, 0);
}

// Runs the same checks on three sheets. Each case pairs a loader with its column map, so the test
// writes cells by column name and would notice a loader that reads another sheet's columns.
TEST(SpawnBehaviorDefinitionTest, EachSheetReadsItsOwnColumns) {
  struct Case {
    const char* sheet;
    std::shared_ptr<SpawnBehaviorDefinition> (*load)(const ExcelRowData&);
    SpawnBehaviorDefinition::SheetColumns columns;
    bool hasSfx;
  };
  const Case cases[] = {
      {"object", &SpawnBehaviorDefinition::LoadDefinition_Object, SpawnBehaviorDefinition::ObjectSheet(), true},
      {"dragon", &SpawnBehaviorDefinition::LoadDefinition_Monster, SpawnBehaviorDefinition::DragonSheet(), false},
      {"enemy", &SpawnBehaviorDefinition::LoadDefinition_Enemy, SpawnBehaviorDefinition::EnemySheet(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet);
    ExcelRowData row;
    // Wide enough for the columns written below; the cells not written stay empty.
    row.Data.resize(100);
    row.Data[3] = ExcelCellData("Tree");
    EXPECT_EQ(c.load(row), nullptr) << "no spawn table: no behaviour";
    row.Data[static_cast<std::size_t>(c.columns.Nearby)] = ExcelCellData("Loot_Flower");
    row.Data[static_cast<std::size_t>(c.columns.PulseTimeRange)] = ExcelCellData("2,4.5");
    {
      // First load: just the table and the pulse range are filled, so the rest shows the defaults.
      // The block limits this result's scope, and the same row is then filled further and loaded
      // again.
      const auto spawn = c.load(row);
      ASSERT_NE(spawn, nullptr);
      EXPECT_EQ(spawn->_spawnNearby_LootTableRef, "Loot_Flower");
      EXPECT_EQ(spawn->SpawnCountPerPulse, RangeI(1, 1)) << "empty count: one item";
      EXPECT_EQ(spawn->SpawnCycleCharges, -1) << "empty charges: no limit";
      EXPECT_TRUE(spawn->HasInfiniteSpawns());
      EXPECT_EQ(spawn->SpawnRadius, 0);
      EXPECT_FALSE(spawn->SuppressSpawnSwoop);
      ASSERT_TRUE(spawn->SpawnPulseSecondsRange.has_value());
      EXPECT_FLOAT_EQ(spawn->SpawnPulseSecondsRange->Max, 4.5f);
    }
    row.Data[static_cast<std::size_t>(c.columns.CountRange)] = ExcelCellData("2,3");
    row.Data[static_cast<std::size_t>(c.columns.CycleCharges)] = ExcelCellData("4");
    row.Data[static_cast<std::size_t>(c.columns.SuppressSwoop)] = ExcelCellData("x");
    row.Data[static_cast<std::size_t>(c.columns.Radius)] = ExcelCellData("2");
    // The sound and progress bar cells are filled for the object sheet alone; the other two sheets
    // must come back without either.
    if (c.hasSfx) {
      row.Data[static_cast<std::size_t>(c.columns.Sfx)] = ExcelCellData("SFX_StarImpact");
      row.Data[static_cast<std::size_t>(c.columns.ShowProgressBar)] = ExcelCellData("x");
    }
    const auto spawn = c.load(row);
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ(spawn->SpawnCountPerPulse, RangeI(2, 3));
    EXPECT_EQ(spawn->SpawnCycleCharges, 4);
    EXPECT_FALSE(spawn->HasInfiniteSpawns());
    EXPECT_TRUE(spawn->SuppressSpawnSwoop);
    EXPECT_EQ(spawn->SpawnRadius, 2);
    EXPECT_EQ(spawn->SFX_SpawnItem().has_value(), c.hasSfx);
    EXPECT_EQ(spawn->ShowProgressBar, c.hasSfx);
  }
}

TEST(SpawnBehaviorDefinitionTest, ARowWithoutAPulseRangeIsReportedAndNeverCountsDown) {
  // Must exist before the load, since the message is logged while the row is read.
  testing_support::LogCapture log;
  ExcelRowData row;
  row.Data.resize(100);
  row.Data[3] = ExcelCellData("Tree");
  row.Data[86] = ExcelCellData("Loot_Flower");
  const auto spawn = SpawnBehaviorDefinition::LoadDefinition_Object(row);
  // A missing pulse range, unlike a missing table, still gives a behaviour. It merely has no
  // range, so code that uses it must check has_value first.
  ASSERT_NE(spawn, nullptr);
  EXPECT_FALSE(spawn->SpawnPulseSecondsRange.has_value());
  EXPECT_TRUE(log.Contains("without a Loot_Spawn_Pulse_Time_Range")) << "reported as a sheet error";
}

}  // namespace
}  // namespace ashvale::board_test
