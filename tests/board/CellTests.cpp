// Cells: occupancy, overlap, push and consume tests, walls and tufts, deadening, death and revival,
// and the cell's save record.

#include <gtest/gtest.h>

#include <algorithm>

#include "BoardTestSupport.h"
#include "board/CloudDungeon.h"
#include "board/Component_FilledWithDeath.h"
#include "board/data/Data_Combos.h"
#include "board/data/MatchRecipe.h"
#include "board/data/SaveData_Cell.h"
#include "core/ExcelRowData.h"
#include "core/Globals.h"

namespace ashvale::board_test {
namespace {

// Exercises single cells on small boards built from text rows, checking both the cell's own
// answers and what reaches the board's lists and the recorded services. Occupancy comes first,
// then walls, deadening, death and healing, destruction and finally the save record. Killing a
// cell takes effect inside the call, while healing and the destruction of objects finish in a
// later frame, so the tests step frames between those actions and their checks. Dead-level numbers
// come from the fixture's table, where a level has four times its number in HP and ten times in
// revival points. An error line a test expects must be cleared from the log before it ends.
class CellTest : public BoardFixture {};

TEST_F(CellTest, ATakenSlotRefusesEveryOtherObjectAndKeepsItsOccupant) {
  BuildFullBoard(2, 1);
  Cell& cell = At(0, 0);
  DrawnObject* rock = MakeObject("Rock");
  DrawnObject* otherRock = MakeObject("Rock");
  DrawnObject* tree = MakeObject("Tree");

  // The question and the act differ for an object already in the slot: CanBeOccupiedBy still says
  // yes to it, but SetOccupant refuses to claim the slot again.
  EXPECT_TRUE(cell.CanBeOccupiedBy(*rock));
  ASSERT_TRUE(cell.SetOccupant(*rock));
  EXPECT_FALSE(cell.SetOccupant(*rock));  // even the same object
  EXPECT_FALSE(cell.SetOccupant(*otherRock));
  EXPECT_EQ(cell.Occupant(), rock);
  EXPECT_TRUE(cell.CanBeOccupiedBy(*rock));  // its own occupant only
  EXPECT_FALSE(cell.CanBeOccupiedBy(*otherRock));

  // Overlap: only an alike object (same definition) may wait on the occupant, one at a time.
  EXPECT_TRUE(cell.CanBeOverlapOccupiedBy(*otherRock));
  EXPECT_FALSE(cell.CanBeOverlapOccupiedBy(*tree));
  // Both rocks share one definition, because Define answers the same one for the same name. That
  // makes them alike although their GUIDs differ.
  ASSERT_TRUE(cell.SetOverlapOccupant(*otherRock));
  EXPECT_FALSE(cell.SetOverlapOccupant(*MakeObject("Rock")));
  EXPECT_TRUE(cell.CanBeOverlapOccupiedBy(*otherRock));
  // The waiting slot follows the same rule as the main one: yes to the object already in it, no to
  // a further rock.
  EXPECT_FALSE(cell.CanBeOverlapOccupiedBy(*MakeObject("Rock")));
  cell.ClearOverlapOccupant();
  EXPECT_FALSE(cell.OverlapOccupied());

  cell.ClearOccupant();
  EXPECT_FALSE(cell.Occupied());
  EXPECT_TRUE(cell.SetOccupant(*tree));
}

// A cell keeps a plain pointer to its occupant: whichever of the two is destroyed first, the other
// is left with nothing pointing at it (the sanitizer build catches a dangling read).
TEST_F(CellTest, AnOccupantOrACellDestroyedFirstLeavesNoPointerBehind) {
  BuildFullBoard(3, 1);
  DrawnObject* wide = MakeObject("Wide", 2, 1);
  // SetOccupant fills only the cell it is called on, so a two-tile object is put into each of its
  // cells separately.
  ASSERT_TRUE(At(0, 0).SetOccupant(*wide));
  ASSERT_TRUE(At(1, 0).SetOccupant(*wide));
  // One destroyed object has to be released by both cells it stands on.
  engine.Destroy(&wide->gameObject());
  EXPECT_EQ(At(0, 0).Occupant(), wide) << "destroyed only at the end of the frame";
  Frames(1);
  EXPECT_EQ(At(0, 0).Occupant(), nullptr);
  EXPECT_EQ(At(1, 0).Occupant(), nullptr);
  EXPECT_FALSE(At(1, 0).Occupied());

  // The cell goes first: the object, destroyed later, no longer reaches it.
  DrawnObject* rock = MakeObject("Rock");
  Cell& last = At(2, 0);
  ASSERT_TRUE(last.SetOccupant(*rock));
  // Both are destroyed at once, with no frame between, so the rock is torn down when its cell is
  // already gone and must not try to clear itself from it.
  engine.DestroyImmediate(&last.gameObject());
  engine.DestroyImmediate(&rock->gameObject());
  Frames(1);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(CellTest, OverlapAcceptsObjectsOfTheOccupantsRecipeCategory) {
  BuildFullBoard(1, 1);
  // The red egg gets a recipe but no categories, the blue one a category but no recipe, so the
  // answer depends on which of them lies in the cell.
  const auto egg = Define("Egg_Red");
  // The recipe is built from a blank row of full column count, and then only the input category
  // the rule looks at is set.
  egg->MatchRecipe = std::make_shared<MatchRecipe>(ExcelRowData(std::vector<ExcelCellData>(kDataCombosColumnCount)));
  egg->MatchRecipe->m_inputCategory = CategoryID::Eggs;
  Define("Egg_Blue")->Categories = std::vector<CategoryID>{CategoryID::Eggs};
  Define("Stone")->Categories = std::vector<CategoryID>{CategoryID::Dragons};
  Cell& cell = At(0, 0);
  ASSERT_TRUE(cell.SetOccupant(*MakeObject("Egg_Red")));
  EXPECT_TRUE(cell.CanBeOverlapOccupiedBy(*MakeObject("Egg_Blue")));
  EXPECT_FALSE(cell.CanBeOverlapOccupiedBy(*MakeObject("Stone")));
  // The category rule is the occupant's recipe: a blue egg occupant takes no red egg.
  cell.ClearOccupant();
  ASSERT_TRUE(cell.SetOccupant(*MakeObject("Egg_Blue")));
  EXPECT_FALSE(cell.CanBeOverlapOccupiedBy(*MakeObject("Egg_Red")));
}

TEST_F(CellTest, DeadAndDecorationCellsRefuseEveryone) {
  BuildBoard({"#d"});
  DrawnObject* rock = MakeObject("Rock");
  At(0, 0).MakeDead(3);
  // Both cells are empty, so each refusal comes from the cell's state and not from an occupant.
  for (Cell* cell : {&At(0, 0), &At(1, 0)}) {
    SCOPED_TRACE(cell->UniqueCellID());
    EXPECT_FALSE(cell->CanBeOccupiedBy(*rock));
    EXPECT_FALSE(cell->CanBeOverlapOccupiedBy(*rock));
    EXPECT_FALSE(cell->OccupantsCanBePushedOutAndOccupiedBy(*rock));
    EXPECT_FALSE(cell->EmptyAndAlive());
  }
}

TEST_F(CellTest, PushingOutTheOccupant) {
  BuildFullBoard(1, 1);
  Cell& cell = At(0, 0);
  DrawnObject* pusher = MakeObject("Rock");
  struct Case {
    const char* name;
    bool occupied;
    bool occupantIsPusher;
    bool draggable;
    int homeCount;  // the occupant is a dragon home when above 0
    bool expected;
  };
  const Case cases[] = {
      {"empty", false, false, true, 0, true},
      {"own object", true, true, true, 0, true},
      {"draggable occupant", true, false, true, 0, true},
      {"fixed occupant", true, false, false, 0, false},
      {"the only dragon home", true, false, true, 1, false},
      {"one of two dragon homes", true, false, true, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one cell, so the previous occupant has to leave first; on the first pass the
    // cell is already empty.
    cell.ClearOccupant();
    // Define keeps the flags of a name's first use, so the draggable and the fixed occupant need
    // different names.
    DrawnObject* occupant =
        c.occupantIsPusher ? pusher : MakeObject(c.draggable ? "Home" : "Statue", 1, 1, c.draggable);
    if (c.occupied) {
      ASSERT_TRUE(cell.SetOccupant(*occupant));
    }
    // Set in each case, so that a home from an earlier case does not linger. With no GUID the
    // services call nothing a dragon home.
    services->homeGuid = c.homeCount > 0 ? occupant->GUID() : DrawnObject::k_NO_GUID;
    services->homeCount = c.homeCount;
    EXPECT_EQ(cell.OccupantsCanBePushedOutAndOccupiedBy(*pusher), c.expected);
  }
}

TEST_F(CellTest, LockedKeyholesRefusePushesEvenForTheirKeyAndOpenOnesDoNot) {
  BuildFullBoard(1, 1);
  Cell& cell = At(0, 0);
  cell.IsKeyhole = true;
  cell.KeyObjectDefinition = Define("Key_Stone");
  DrawnObject* key = MakeObject("Key_Stone");
  EXPECT_TRUE(cell.CanBeOccupiedBy(*key));
  EXPECT_FALSE(cell.CanBeOccupiedBy(*MakeObject("Rock")));
  // The cell is empty here, and an empty plain cell would accept the pusher, so the refusal comes
  // from the lock alone.
  EXPECT_FALSE(cell.OccupantsCanBePushedOutAndOccupiedBy(*key));
  // Once unlocked, the cell takes objects like plain land, including a rock that is not its key.
  cell.IsUnlocked = true;
  EXPECT_TRUE(cell.OccupantsCanBePushedOutAndOccupiedBy(*key));
  EXPECT_TRUE(cell.CanBeOccupiedBy(*MakeObject("Rock")));
}

TEST_F(CellTest, TheOccupantsWishingWellConsumesOnlyWhatItTakes) {
  BuildFullBoard(1, 1);
  Cell& cell = At(0, 0);
  DrawnObject* coin = MakeObject("Coin");
  EXPECT_FALSE(cell.OccupantsCanConsume(*coin));  // no occupant
  EXPECT_FALSE(cell.TryOccupantConsume(*coin));
  ASSERT_TRUE(cell.SetOccupant(*MakeObject("Well")));
  EXPECT_FALSE(cell.OccupantsCanConsume(*coin));
  EXPECT_FALSE(cell.TryOccupantConsume(*coin));
  // A coin the well does not take is turned away before a throw is attempted, so nothing is
  // recorded.
  EXPECT_EQ(services->Count("Throw Coin into Well"), 0);
  services->wellTakes = true;
  EXPECT_TRUE(cell.OccupantsCanConsume(*coin));
  EXPECT_TRUE(cell.TryOccupantConsume(*coin));
  // Being accepted does not guarantee success: the throw itself can still fail. The failed attempt
  // is recorded too, which makes the count 2.
  services->wellThrowSucceeds = false;
  EXPECT_FALSE(cell.TryOccupantConsume(*coin));
  EXPECT_EQ(services->Count("Throw Coin into Well"), 2);
}

TEST_F(CellTest, WallsAndTuftsFollowTheMissingNeighbours) {
  // Rows run from the top, so the first is y = 1 and the second y = 0; the dot leaves (1, 0)
  // without a cell.
  BuildBoard(
      {
          "##",
          "#.",
      },
      "Land_Walled");
  // (1, 1): its left neighbour exists, its down neighbour does not.
  Cell& cell = At(1, 1);
  // One missing neighbour, left or down, is enough for a wall. Here only the one below is missing.
  ASSERT_NE(cell.Wall(), nullptr);
  EXPECT_EQ(cell.Wall()->Name(), "CellSide_BrownRock(Clone)");
  EXPECT_EQ(cell.Wall()->transform().parent(), &cell.VerticalFaceLocator->transform());
  EXPECT_EQ(cell.Wall()->transform().localPosition(), platform::Vector3(0.0f, 0.0f, 0.0f));
  // Tufts on the open sides up, right and down; none toward the left neighbour.
  EXPECT_NE(cell.Tuft(0), nullptr);
  // Tuft indices follow the order in which the template adds its locators: 0 up, 1 right, 2 down,
  // 3 left.
  EXPECT_NE(cell.Tuft(1), nullptr);
  ASSERT_NE(cell.Tuft(2), nullptr);
  EXPECT_EQ(cell.Tuft(2)->Name(), "Tuft_Down(Clone)");
  EXPECT_EQ(cell.Tuft(2)->transform().parent(), &cell.TuftLocators[2]->transform());
  EXPECT_EQ(cell.Tuft(3), nullptr);
  // (0, 1) has no left neighbour: a wall too. Every cell of the bottom-left has one.
  EXPECT_NE(At(0, 1).Wall(), nullptr);
  EXPECT_NE(At(0, 0).Wall(), nullptr);

  // Land appears below: the wall and the down tuft of (1, 1) go, the new cell gets its own.
  Cell* below = board->CreateCell(land, 1, 0, CellDecor::FromTile);
  ASSERT_NE(below, nullptr);
  // Rebuilds the links of the new cell and its neighbours; the walls and tufts are then added or
  // dropped to match.
  board->SetCellDirectionalLinks_PlusNeighbors(1, 0);
  EXPECT_EQ(cell.Wall(), nullptr);
  EXPECT_EQ(cell.Tuft(2), nullptr);
  EXPECT_NE(cell.Tuft(0), nullptr);
  EXPECT_NE(below->Wall(), nullptr);  // no down neighbour
  EXPECT_EQ(below->Tuft(0), nullptr);
  EXPECT_EQ(below->Tuft(3), nullptr);
  // Taken before the frame ends: a dropped piece already reads as null, but its object still
  // counts until the frame is over.
  const std::size_t objects = engine.ObjectCount();
  Frames(1);
  // The wall and the down tuft of (1, 1), and the right tuft of (0, 0), are destroyed.
  EXPECT_EQ(engine.ObjectCount(), objects - 3);
  EXPECT_EQ(At(0, 0).Tuft(1), nullptr);
}

TEST_F(CellTest, WallOverrideAndCellsWithoutLocators) {
  BuildFullBoard(1, 1, "Land_Walled");
  Cell& cell = At(0, 0);
  EXPECT_EQ(cell.Wall()->Name(), "CellSide_BrownRock(Clone)");
  // Cells without a wall locator or with tuft lists of another size get none.
  BuildFullBoard(2, 1);
  EXPECT_EQ(At(0, 0).Wall(), nullptr);
  EXPECT_EQ(At(0, 0).Tuft(0), nullptr);

  Cell& custom = At(1, 0);
  custom.VerticalFaceLocator = engine.CreateGameObject("Locator", &custom.transform());
  custom.VerticalFacePrefabOverride = "CellSide_Override";
  // The two lists match each other in length but have three entries, not four, so no tuft is made
  // at all.
  custom.TuftPrefabs = {"Tuft_Up", "Tuft_Right", "Tuft_Down"};
  custom.TuftLocators = {custom.VerticalFaceLocator, custom.VerticalFaceLocator, custom.VerticalFaceLocator};
  // Called by hand because the locators were filled in after the cell had been created.
  custom.InitWallsAndTufts();
  // The wall does not depend on the tuft lists: it is made even though they are rejected.
  ASSERT_NE(custom.Wall(), nullptr);
  EXPECT_EQ(custom.Wall()->Name(), "CellSide_Override(Clone)");
  EXPECT_EQ(custom.Tuft(0), nullptr);
}

TEST_F(CellTest, DeadeningShowsAMeterThatHidesThreeSecondsAfterTheLastProgress) {
  BuildFullBoard(2, 1);
  Cell& cell = At(0, 0);
  cell.AddDeadeningProgress(0.25f, 5);
  ASSERT_NE(cell.DeadeningMeter(), nullptr);
  // The effect is keyed by the cell's ID text, and the same key has to be used to remove it.
  EXPECT_EQ(services->Count("AddLoopedTo ParticleRoot_TileDeadeningInProgress Cell[0,0]"), 1);
  Frames(1);
  EXPECT_FLOAT_EQ(cell.DeadeningMeter()->Value(), 0.25f);
  Frames(120);                          // 2 s
  cell.AddDeadeningProgress(0.25f, 5);  // resets the time-out
  Frames(150);                          // 2.5 s
  // 4.5 s have passed since the first progress but only 2.5 s since the second, so the meter is
  // still there. The 40 frames further down bring that to about 3.2 s.
  ASSERT_NE(cell.DeadeningMeter(), nullptr);
  EXPECT_FLOAT_EQ(cell.DeadeningMeter()->Value(), 0.5f);
  // The second progress joins the running effect and does not start another.
  EXPECT_EQ(services->Count("AddLoopedTo ParticleRoot_TileDeadeningInProgress Cell[0,0]"), 1);
  Frames(40);
  EXPECT_EQ(cell.DeadeningMeter(), nullptr);
  EXPECT_EQ(services->Count("RemoveLoopedFrom ParticleRoot_TileDeadeningInProgress Cell[0,0]"), 1);
  EXPECT_FALSE(cell.Dead());
}

TEST_F(CellTest, DeadeningKillsAndTheProgressSurvivesRevival) {
  BuildFullBoard(2, 1);
  Cell& cell = At(0, 0);
  // Fixes the random level the death will draw, which lies between 1 and the second argument of
  // AddDeadeningProgress, so the run is repeatable.
  Globals::SeedRandom(3);
  cell.AddDeadeningProgress(0.6f, 4);
  EXPECT_FALSE(cell.Dead());
  // 0.6 + 0.5 = 1.1 passes the full measure of 1 and kills the cell within this call.
  cell.AddDeadeningProgress(0.5f, 4);
  ASSERT_TRUE(cell.Dead());
  const int level = cell.DeathComponent()->Level();
  EXPECT_GE(level, 1);
  EXPECT_LE(level, 4);
  EXPECT_EQ(cell.DeadeningMeter(), nullptr);  // removed at death
  EXPECT_EQ(services->Count("SoundAt 35"), 1);
  EXPECT_EQ(services->Count("Shake"), 1);
  EXPECT_NE(engine.Find("ParticleRoot_TileDeadened(Clone)"), nullptr);

  cell.AddDeadeningProgress(0.5f, 4);  // nothing while dead
  cell.TryInstantHeal();
  Frames(1);
  ASSERT_FALSE(cell.Dead());
  // Revival does not reset the progress, so with 1.1 already gathered even 0.1 more kills at once.
  cell.AddDeadeningProgress(0.1f, 4);
  EXPECT_TRUE(cell.Dead());
}

TEST_F(CellTest, DeathIsCappedAtTheHighestDeadLevel) {
  BuildFullBoard(2, 1);
  At(0, 0).MakeDead(12);
  ASSERT_TRUE(At(0, 0).Dead());
  // The fixture's table ends at level 10, so 12 becomes 10, with 10 * 4 = 40 HP.
  EXPECT_EQ(At(0, 0).DeathComponent()->Level(), 10);
  EXPECT_FLOAT_EQ(At(0, 0).DeathComponent()->HP(), 40.0f);
  // Killing a dead cell again changes nothing.
  At(0, 0).MakeDead(3);
  EXPECT_EQ(At(0, 0).DeathComponent()->Level(), 10);
  EXPECT_EQ(At(0, 0).gameObject().GetComponents<Component_FilledWithDeath>().size(), 1u);
  EXPECT_EQ(board->DeadCells().Count(), 1);
  EXPECT_EQ(services->Count("SoundAt 35"), 1);
}

// Kills a cell from its own per-frame work, once, as soon as the cell is alive.
class KillWhenAlive : public platform::Component {
 public:
  KillWhenAlive() : Component(platform::Ticks::Update) {}
  Cell* cell = nullptr;
  bool killed = false;

 protected:
  void Update() override {
    // The flag limits it to one kill. Without it, the last heal of the test would be undone in the
    // frame that completes it.
    if (killed || cell->Dead()) return;
    cell->MakeDead(2);
    killed = true;
  }
};

TEST_F(CellTest, LandKilledInTheFrameItRevivesCarriesOneDeadLand) {
  BuildFullBoard(2, 1);
  Cell& cell = At(0, 0);
  cell.MakeDead(1);
  // Gives the dead land a frame of its own before the enemy is created, as the test needs the
  // revival to run ahead of the enemy's update.
  Frames(1);
  engine.CreateGameObject("Enemy")->AddComponent<KillWhenAlive>()->cell = &cell;
  cell.TryInstantHeal();
  Frames(1);  // the dead land revives, then the enemy kills the cell again
  ASSERT_TRUE(cell.Dead());
  // Level 2 is the enemy's, so the cell carries the new dead land and nothing of the first, which
  // had level 1.
  EXPECT_EQ(cell.DeathComponent()->Level(), 2);
  EXPECT_EQ(cell.gameObject().GetComponents<Component_FilledWithDeath>().size(), 1u);
  EXPECT_EQ(board->DeadCells().Count(), 1);
  EXPECT_FALSE(board->LivingCells().Contains(cell));
  cell.TryInstantHeal();
  Frames(1);
  EXPECT_FALSE(cell.Dead());
  EXPECT_EQ(board->LivingCells().Count(), 2);
  EXPECT_TRUE(board->DeadCells().empty());
  // Both revivals are reported, even the one undone within its own frame.
  EXPECT_EQ(services->Count("HealLandCell"), 2);
}

TEST_F(CellTest, ClearingADeadCellHealsItAndReportsAMatchOnlyForAnOccupant) {
  struct Case {
    const char* name;
    bool occupied;
    int matchReports;
  };
  for (const Case c : {Case{"occupied", true, 1}, Case{"empty", false, 0}}) {
    SCOPED_TRACE(c.name);
    services->calls.clear();
    BuildFullBoard(2, 1);
    Cell& cell = At(0, 0);
    if (c.occupied) {
      // Has to come before the cell dies, since dead land refuses new occupants.
      ASSERT_TRUE(cell.SetOccupant(*MakeObject("Rock")));
    }
    cell.MakeDead(2);
    // Leaving dead land starts its healing even if nothing stood there. The match is reported
    // within this call; the revival itself needs the next frame.
    cell.ClearOccupant();
    EXPECT_EQ(services->Count("MatchOnDeadLand Rock"), c.matchReports);
    Frames(1);
    EXPECT_FALSE(cell.Dead());
    EXPECT_EQ(services->Count("HealLandCell"), 1);
    EXPECT_EQ(services->Count("SoundAt 4"), 1);
    EXPECT_TRUE(board->EmptyLivingCells().Contains(cell));
  }
}

TEST_F(CellTest, PullingAnObjectOffDeadLandPaysTheGlobalMultiplier) {
  // A process-wide value, which TearDown puts back for the tests that follow.
  Cell::k_pointMultiplierForHealingDeadTileByPullingObjectFromIt = 0.5f;
  BuildFullBoard(2, 1);
  Cell& cell = At(0, 0);
  ASSERT_TRUE(cell.SetOccupant(*MakeObject("Rock")));
  cell.MakeDead(2);
  // Fetched before the cell is cleared. The dead land stays attached until the next frame, so
  // reading it right after the clear is still valid.
  Component_FilledWithDeath* death = cell.DeathComponent();
  cell.ClearOccupant();
  EXPECT_FLOAT_EQ(death->GetSaveDataObject().m_revivalPointsMultiplier, 0.5f);
}

TEST_F(CellTest, AllLandHealedIsReportedOnceAndShownOnlyWhilePlaying) {
  struct Case {
    const char* name;
    bool playing;
    int banners;
  };
  for (const Case c : {Case{"playing", true, 1}, Case{"not playing", false, 0}}) {
    SCOPED_TRACE(c.name);
    services->calls.clear();
    services->levelPlaying = c.playing;
    BuildFullBoard(3, 1);
    At(0, 0).MakeDead(1);
    At(1, 0).MakeDead(1);
    At(0, 0).TryInstantHeal();
    Frames(1);
    EXPECT_EQ(services->Count("AllLandHealed"), 0);  // one dead cell left
    At(1, 0).TryInstantHeal();
    // Two frames more than the revival needs, so a report repeated each frame would show as a
    // count above 1.
    Frames(3);
    // The report is sent in both cases; only the banner and its sound depend on a level being
    // played.
    EXPECT_EQ(services->Count("AllLandHealed"), 1);
    EXPECT_EQ(services->Count("Banner Script/Banner_AllLandHealed"), c.banners);
    EXPECT_EQ(services->Count("Sound 67"), c.banners);
    EXPECT_EQ(services->Count("HealLandCell"), 2);
  }
}

TEST_F(CellTest, TheLastLivingCellDyingDefeatsTheLevel) {
  BuildFullBoard(2, 1);
  At(0, 0).MakeDead(1);
  EXPECT_EQ(services->Count("Defeated"), 0);
  At(1, 0).MakeDead(1);
  // Defeat is reported inside MakeDead, as soon as no living cell is left; no frame is needed.
  EXPECT_EQ(services->Count("Defeated"), 1);
}

TEST_F(CellTest, TheLevelDyingEffectIsKeyedByTheLivingCount) {
  Board::k_tilesLeftAtWhichToAddLevelDyingVFX = 2;
  BuildFullBoard(4, 1);
  // Dead land loaded with the board adds no effect.
  board->AddDeathComponentToCell(At(3, 0))->InitDeadLevel(1, At(3, 0).gameObject(), RevivalScore::Give);
  At(0, 0).MakeDead(1);  // 2 living left
  EXPECT_EQ(services->Count("AddLoopedAt ParticleRoot_LevelIsDying levelDyingParticles2"), 1);
  At(0, 0).TryInstantHeal();
  Frames(1);
  // The key holds the count at which the effect was added, 2, and not the 3 cells living after the
  // heal. With any other key the running effect would not be found.
  EXPECT_EQ(services->Count("RemoveLooped ParticleRoot_LevelIsDying levelDyingParticles2"), 1);
  EXPECT_EQ(board->LivingCells().Count(), 3);
  At(1, 0).MakeDead(1);  // 2 living again
  EXPECT_EQ(services->Count("AddLoopedAt ParticleRoot_LevelIsDying levelDyingParticles2"), 2);
}

TEST_F(CellTest, InfiniteHealRunsTheNeighboursHPDown) {
  BuildFullBoard(3, 1);
  At(0, 0).MakeDead(3);
  At(2, 0).MakeDead(3);
  EXPECT_FALSE(At(1, 0).TryInfiniteHeal());  // living
  // Both neighbours of the middle cell are dead, and the cell does not count itself.
  EXPECT_FALSE(At(1, 0).HasAnyLivingNeighbors());
  EXPECT_TRUE(At(1, 0).TryInfiniteHealNeighbors());
  Frames(30);  // 0.5 s of 0.75 s
  EXPECT_TRUE(At(0, 0).Dead());
  // Level 3 starts with 12 HP. A lower value on a cell that is still dead shows the HP draining
  // over time, not dropping at once.
  EXPECT_LT(At(0, 0).DeathComponent()->HP(), 12.0f);
  Frames(30);
  EXPECT_FALSE(At(0, 0).Dead());
  EXPECT_FALSE(At(2, 0).Dead());
  EXPECT_TRUE(At(1, 0).HasAnyLivingNeighbors());
  // False now that no dead neighbour is left to heal.
  EXPECT_FALSE(At(1, 0).TryInfiniteHealNeighbors());
}

TEST_F(CellTest, FakeDeathLooksDeadButNeverHealsNorTouchesTheLists) {
  BuildFullBoard(2, 1);
  Cell& cell = At(0, 0);
  cell.FakeDead(4);
  EXPECT_TRUE(cell.IsDecor);
  EXPECT_TRUE(cell.Dead());
  // The board goes on counting the cell as living, so a fake death cannot bring on a defeat.
  EXPECT_TRUE(board->LivingCells().Contains(cell));
  EXPECT_FALSE(board->DeadCells().Contains(cell));
  cell.TryInstantHeal();
  Frames(10);
  EXPECT_TRUE(cell.Dead());
  EXPECT_EQ(services->Count("HealLandCell"), 0);
  EXPECT_FALSE(cell.GetSaveDataObject().m_exists_deathComponent);  // decoration is not saved with dead land
}

TEST_F(CellTest, TextForms) {
  // This cell belongs to no board: Initialize alone gives it its indices, and its text forms and
  // occupancy work without a grid.
  auto* cell = engine.CreateGameObject("Loose")->AddComponent<Cell>();
  cell->Initialize(3, 12);
  EXPECT_EQ(cell->UniqueCellID(), "Cell[3,12]");
  EXPECT_EQ(cell->ToString(), "Cell: [3, 12] (empty)");
  ASSERT_TRUE(cell->SetOccupant(*MakeObject("Rock")));
  EXPECT_EQ(cell->ToString(), "Cell: [3, 12] (Rock (DrawnObject))");
}

TEST_F(CellTest, DestroyedOccupantsLeaveNoDanglingReference) {
  BuildFullBoard(2, 1);
  Cell& cell = At(0, 0);
  DrawnObject* rock = MakeObject("Rock");
  ASSERT_TRUE(cell.SetOccupant(*rock));
  ASSERT_TRUE(cell.SetOverlapOccupant(*MakeObject("Rock")));
  engine.Destroy(&rock->gameObject());
  // Both objects go in the same frame, so the waiting one must not be left behind as the new
  // occupant.
  engine.Destroy(&cell.OverlapOccupant()->gameObject());
  Frames(1);
  EXPECT_EQ(cell.Occupant(), nullptr);
  EXPECT_FALSE(cell.Occupied());
  EXPECT_FALSE(cell.OverlapOccupied());
  EXPECT_EQ(cell.ToString(), "Cell: [0, 0] (empty)");
  EXPECT_TRUE(cell.SetOccupant(*MakeObject("Tree")));
}

TEST_F(CellTest, DestroyedCellsLeaveTheGridTheListsAndTheLinks) {
  BuildFullBoard(3, 1);
  Cell& middle = At(1, 0);
  // Killed first so that it is in the dead list, which the destruction must then clean up along
  // with the grid.
  middle.MakeDead(1);
  engine.Destroy(&middle.gameObject());
  // From here on the reference to the middle cell dangles, so the checks go through the board and
  // the two neighbours.
  Frames(1);
  EXPECT_EQ(board->GetCell(1, 0), nullptr);
  EXPECT_EQ(board->AllCells().Count(), 2);
  EXPECT_TRUE(board->DeadCells().empty());
  EXPECT_EQ(At(0, 0).Right(), nullptr);
  EXPECT_EQ(At(2, 0).Left(), nullptr);
}

TEST_F(CellTest, OffGridObjectsAboveTheCell) {
  BuildFullBoard(2, 1);
  DrawnObject* flyer = MakeObject("Butterfly", 1, 1, true, false);
  DrawnObject* elsewhere = MakeObject("Butterfly", 1, 1, true, false);
  DrawnObject* rock = MakeObject("Rock");  // on the grid
  // MakeObject joins no list, and the cell can only find objects that are listed, so the test
  // lists them itself.
  for (DrawnObject* object : {flyer, elsewhere, rock}) object->AddToCategoryLists();
  flyer->SetRootPosition(At(0, 0).X(), At(0, 0).Y());
  elsewhere->SetRootPosition(At(1, 0).X(), At(1, 0).Y());
  rock->SetRootPosition(At(0, 0).X(), At(0, 0).Y());
  // The rock is at the same position but is left out because it takes grid cells; the other
  // butterfly is over the next cell.
  EXPECT_EQ(At(0, 0).GetOffGridObjectsAboveMe(), std::vector<DrawnObject*>{flyer});
  flyer->DestroyDrawnObject(DeathReasonID::None);
  // The object drops out of the answer at once, before the frame that removes it.
  EXPECT_TRUE(At(0, 0).GetOffGridObjectsAboveMe().empty());
  Frames(1);
  EXPECT_TRUE(At(0, 0).GetOffGridObjectsAboveMe().empty());
}

// ---------------------------------------------------------------------------------------------
// Save record

TEST_F(CellTest, SaveRecordKeysOfALivingCell) {
  BuildFullBoard(2, 1);
  const SyncData_Cell data = At(1, 0).GetSaveDataObject().Export();
  // All seven keys are written even when they have nothing to say; the two unset names below then
  // read as no string.
  EXPECT_EQ(data.GetKeys(), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(data.GetInt(SyncData_Cell::XIndex), 1);
  EXPECT_EQ(data.GetInt(SyncData_Cell::YIndex), 0);
  ASSERT_TRUE(data.GetValue(SyncData_Cell::Death).IsMap());  // an empty object: no dead land
  EXPECT_TRUE(data.GetSyncObject(SyncData_Cell::Death).IsEmpty());
  EXPECT_FALSE(data.GetBool(SyncData_Cell::IsKeyhole));
  EXPECT_FALSE(data.GetString(SyncData_Cell::FogGroupID).has_value());
  EXPECT_FALSE(data.GetString(SyncData_Cell::KeyPrefabName).has_value());
  EXPECT_EQ(SaveData_Cell::GetGuidForIndex(3, 12), "3_12");
}

TEST_F(CellTest, SaveRecordOfADeadKeyholeRoundTrips) {
  BuildFullBoard(2, 1);
  Cell& cell = At(0, 0);
  cell.MakeDead(5);
  cell.IsKeyhole = true;
  cell.KeyedFogGroupId = FogGroupID::Key_C;
  cell.KeyObjectDefinition = Define("Key_Stone");
  const SyncData_Cell data = cell.GetSaveDataObject().Export();
  ASSERT_TRUE(data.GetValue(SyncData_Cell::Death).IsMap());
  const QVSyncObject death = data.GetSyncObject(SyncData_Cell::Death);
  EXPECT_EQ(death.GetKeys(), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  EXPECT_EQ(death.GetInt(SyncData_DeathComponent::DeadLevel), 5);
  // From the fixture's table: level 5 gives 5 * 4 = 20 HP and 5 * 10 = 50 revival points.
  EXPECT_EQ(death.GetInt(SyncData_DeathComponent::HpTarget), 20);
  EXPECT_EQ(death.GetInt(SyncData_DeathComponent::HpMax), 20);
  EXPECT_EQ(death.GetInt(SyncData_DeathComponent::RevivalPoints), 50);
  EXPECT_FLOAT_EQ(death.GetFloat(SyncData_DeathComponent::RevivalMultiplier), 1.0f);
  EXPECT_TRUE(data.GetBool(SyncData_Cell::IsKeyhole));
  EXPECT_FALSE(data.GetBool(SyncData_Cell::IsUnlocked));
  // The fog group is saved by name, and the key object by its prefab name.
  EXPECT_EQ(data.GetString(SyncData_Cell::FogGroupID), "Key_C");
  EXPECT_EQ(data.GetString(SyncData_Cell::KeyPrefabName), "Key_Stone");

  const SaveData_Cell back(data);
  EXPECT_EQ(back.m_xIndex, 0);
  EXPECT_TRUE(back.m_exists_deathComponent);
  EXPECT_EQ(back.m_deathSaveData.m_HP_Target, 20);
  EXPECT_TRUE(back.m_isKeyhole);
  EXPECT_EQ(back.m_keyedFogGroupIdName, "Key_C");

  // Applied to the cell of a fresh board: dead land through the board's lists, and the keyhole.
  BuildFullBoard(2, 1);
  // The fresh cell is alive and has no keyhole, so whatever the checks find must come from the
  // record.
  At(0, 0).InitFromLoadedData(back);
  EXPECT_TRUE(At(0, 0).Dead());
  EXPECT_EQ(At(0, 0).DeathComponent()->Level(), 5);
  EXPECT_TRUE(board->DeadCells().Contains(At(0, 0)));
  EXPECT_FALSE(board->LivingCells().Contains(At(0, 0)));
  EXPECT_TRUE(At(0, 0).IsLockedKeyhole());
  EXPECT_EQ(At(0, 0).KeyedFogGroupId, FogGroupID::Key_C);
  // The key is looked up by its saved name among the registered definitions, which gives the very
  // object Define made.
  EXPECT_EQ(At(0, 0).KeyObjectDefinition, Define("Key_Stone"));
  // Loaded dead land revives like any other.
  At(0, 0).TryInstantHeal();
  Frames(1);
  EXPECT_FALSE(At(0, 0).Dead());
  EXPECT_TRUE(board->LivingCells().Contains(At(0, 0)));
}

TEST_F(CellTest, DeadLandOfAnUnknownLevelStaysDeadAndSavesBackUnchanged) {
  BuildFullBoard(2, 1);
  SaveData_Cell record;
  record.m_exists_deathComponent = true;
  // The table ends at 10. MakeDead would cap such a level, but loading keeps the number and the
  // record's own HP and points, so saving does not lose them.
  record.m_deathSaveData.m_deadLevel = 99;
  record.m_deathSaveData.m_HP_Target = 70;
  record.m_deathSaveData.m_maxHP = 80;
  record.m_deathSaveData.m_revivalPoints = 12;
  At(0, 0).InitFromLoadedData(record);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_TRUE(log.Contains("dead level 99 is not in the dead-level table"));
  // The one expected error line has been checked; left in the log, it would fail the test in
  // TearDown.
  log.Clear();
  EXPECT_TRUE(At(0, 0).Dead());
  const SaveData_DeathComponent back = At(0, 0).DeathComponent()->GetSaveDataObject();
  EXPECT_EQ(back.m_deadLevel, 99);
  EXPECT_EQ(back.m_HP_Target, 70);
  EXPECT_EQ(back.m_maxHP, 80);
  EXPECT_EQ(back.m_revivalPoints, 12);
}

TEST_F(CellTest, LoadingToleratesEmptyDeadLandUnknownGroupsAndUnknownKeys) {
  BuildFullBoard(2, 1);
  SyncData_Cell data;
  data.SetValue(SyncData_Cell::XIndex, 1);
  data.SetValue(SyncData_Cell::YIndex, 0);
  data.SetValue(SyncData_Cell::Death, QVSyncObject());  // an empty object carries no dead land
  data.SetValue(SyncData_Cell::IsKeyhole, true);
  // A flag stored as text is read as a boolean too.
  data.SetValue(SyncData_Cell::IsUnlocked, "TRUE");
  data.SetValue(SyncData_Cell::FogGroupID, "key_a");  // names are case-sensitive
  data.SetValue(SyncData_Cell::KeyPrefabName, "Gone_Object");
  const SaveData_Cell record(data);
  EXPECT_FALSE(record.m_exists_deathComponent);
  Cell& cell = At(1, 0);
  cell.InitFromLoadedData(record);
  EXPECT_FALSE(cell.Dead());
  EXPECT_TRUE(cell.IsKeyhole);
  EXPECT_TRUE(cell.IsUnlocked);
  // An unknown group name becomes NONE and an unknown key prefab becomes null. Neither may log an
  // error, as TearDown would report it.
  EXPECT_EQ(cell.KeyedFogGroupId, FogGroupID::NONE);
  EXPECT_EQ(cell.KeyObjectDefinition, nullptr);
  // MakeObject registers this definition only now, after the load, so the cell's key stays null
  // and even an object of the right name does not fit.
  EXPECT_FALSE(CloudDungeon::FitsKeyhole(*MakeObject("Gone_Object"), cell));

  // A record without the keyhole flag leaves the keyhole as it is.
  cell.InitFromLoadedData(SaveData_Cell());
  EXPECT_TRUE(cell.IsKeyhole);
}

}  // namespace
}  // namespace ashvale::board_test
