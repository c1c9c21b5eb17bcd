// Selection, dragging and dropping on the board: highlights by kind and size, selection refused
// while dust bunnies hide in an object, re-targeting that occupies free cells at once and ignores an
// equal target, the push preview and the push-out on release, drops onto obstructions and off the
// board, tap-to-swap, the blue drop-target feedback and the placeholder-swap reports.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DragDropTestSupport.h"
#include "board/Component_DragMomentum.h"
#include "board/DropTargetInfo.h"
#include "platform/engine/Transform.h"
#include "platform/ui/TextLabel.h"

namespace ashvale::board_test {
namespace {

class DragDropTest : public DragDropFixture {
 protected:
  // Steps frames until the object rests (or the limit is reached).
  void SettleAll(int frames = 120) { Frames(frames); }

  // The optional is tested first, so an object that holds no cells gives false instead of being
  // dereferenced.
  static bool OnlyAt(const DrawnObject& object, const MetaCell& cells) {
    return object.GetMetaCell() && *object.GetMetaCell() == cells;
  }
};

// --- Highlights ---

struct HighlightCase {
  const char* name;
  int width;
  int height;
  bool draggable;
  // False makes a loose object that does not rest on grid cells; its highlights are circles
  // whatever its footprint.
  bool cellPlacement;
  // True gives the definition a recipe, which turns the yellow highlight of a draggable object
  // into the green selection.
  bool matchable;
  const char* selection;
  const char* blue;
};

TEST_F(DragDropTest, TheSelectionHighlightFollowsTheObjectsKindAndFootprint) {
  // Being immovable wins over being matchable: Statue has a recipe and is still brown. A grid
  // object takes the template of its size if one is registered; 3 x 1 has none, so Log and Pillar
  // fall back to the 1x1 circle of their colour.
  const HighlightCase cases[] = {
      {"Stem", 1, 1, true, true, true, "Highlight_SelectedObject1x1", "Highlight_Blue1x1"},
      {"Tree", 2, 2, true, true, true, "Highlight_SelectedObject2x2", "Highlight_Blue2x2"},
      // No sized green template for 1 x 2: the plain one.
      {"Bush", 1, 2, true, true, true, "Highlight_SelectedObject", "Highlight_Blue1x2"},
      {"Rock", 2, 1, true, true, false, "Highlight_Yellow2x1", "Highlight_Blue2x1"},
      {"Log", 3, 1, true, true, false, "Highlight Circle_Yellow1x1", "Highlight Circle_Blue1x1"},
      {"Statue", 3, 3, false, true, true, "Highlight_Brown3x3", "Highlight_Blue3x3"},
      {"Pillar", 3, 1, false, true, false, "Highlight Circle_Brown1x1", "Highlight Circle_Blue1x1"},
      {"Wisp", 1, 1, true, false, true, "Highlight Circle", "Highlight Circle_Blue1x1"},
      {"Mote", 1, 1, true, false, false, "Highlight Circle_Yellow1x1", "Highlight Circle_Blue1x1"},
      {"Shrine", 2, 2, false, false, false, "Highlight Circle_Brown1x1", "Highlight Circle_Blue1x1"},
  };
  for (const HighlightCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto definition = Define(c.name, c.width, c.height, c.draggable, c.cellPlacement);
    if (c.matchable) MakeMatchable(definition);
    DrawnObject* object = MakeObject(c.name, c.width, c.height, c.draggable, c.cellPlacement);
    object->Select();
    EXPECT_TRUE(object->Selected());
    EXPECT_EQ(HighlightName(*object), c.selection);
    ASSERT_NE(object->Highlight(), nullptr);
    // The highlight hangs under the object's root with no offset, so it moves along with the
    // object.
    EXPECT_EQ(object->Highlight()->transform().parent(), &object->Root().transform());
    EXPECT_EQ(object->Highlight()->transform().localPosition(), platform::Vector3{});
    EXPECT_EQ(object->GetBlueHighlightPrefabName(), c.blue);

    object->Deselect();
    EXPECT_FALSE(object->Selected());
    EXPECT_EQ(object->Highlight(), nullptr);
  }
}

// The result tells whether a sized template was found, not whether a highlight is shown. Tree (2 x
// 2) gives true; Bush (1 x 2) gives false and still gets the plain highlight.
TEST_F(DragDropTest, TheSizedGridHighlightFallsBackToThePlainTemplate) {
  DrawnObject* tree = MakeObject("Tree", 2, 2);
  EXPECT_TRUE(tree->SetGridObjectHighlight("Highlight_SelectedObject"));
  EXPECT_EQ(HighlightName(*tree), "Highlight_SelectedObject2x2");
  DrawnObject* bush = MakeObject("Bush", 1, 2);
  EXPECT_FALSE(bush->SetGridObjectHighlight("Highlight_SelectedObject"));
  EXPECT_EQ(HighlightName(*bush), "Highlight_SelectedObject");
  // A new highlight replaces the old one.
  platform::GameObject* first = tree->Highlight();
  tree->HighlightGreen();
  // The old highlight is only marked for destruction; no frame has run since, so it can still be
  // asked about it.
  EXPECT_NE(tree->Highlight(), first);
  EXPECT_TRUE(first->IsDestroyPending());
}

// --- Selecting ---

struct SelectCase {
  const char* what;
  int moodPoints;
  bool bunnies;
  bool selected;
};

// Selection is refused only when both conditions hold; the cases with just one of them select
// normally.
TEST_F(DragDropTest, AnObjectWithMoodPointsInWhichBunniesHideIsNotSelected) {
  BuildFullBoard(3, 1);
  const SelectCase cases[] = {
      {"mood points and bunnies", 3, true, false},
      {"bunnies without mood points", 0, true, true},
      {"mood points without bunnies", 3, false, true},
  };
  int x = 0;
  for (const SelectCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = std::string("Bed") + std::to_string(x);
    // Place defines the same name again, so the test relies on the mood points surviving that
    // second call.
    Define(name)->MoodPoints = c.moodPoints;
    DrawnObject* bed = Place(name, x++, 0);
    // The service compares against a single GUID, so the bunnies hide in this bed alone. The GUID
    // is known only once the bed exists, hence after Place.
    drag->bunnyGuid = c.bunnies ? bed->GUID() : DrawnObject::k_NO_GUID;
    // Calls made while placing the bed are dropped, so that the front entry is the first thing
    // Select does.
    drag->calls.clear();
    bed->Select();
    EXPECT_EQ(bed->Selected(), c.selected);
    EXPECT_EQ(bed->Highlight() != nullptr, c.selected);
    // The camera lets go of what it follows either way.
    ASSERT_FALSE(drag->calls.empty());
    EXPECT_EQ(drag->calls.front(), "ClearFollow");
    // A refused selection reports no action, plays no sound and opens no info bar.
    EXPECT_EQ(drag->Count("Action 25 " + name + " x1"), c.selected ? 1 : 0);
    EXPECT_EQ(drag->Count("SoundAt 6"), c.selected ? 1 : 0);
    EXPECT_EQ(drag->Count("InfoBar " + name), c.selected ? 1 : 0);
  }
}

TEST_F(DragDropTest, SelectingShowsTheTipsOfImmovableObjectsAtHomeAndOfTheDefinition) {
  BuildFullBoard(3, 1);
  // The installed context reads this flag through a lambda, so setting it after SetUp still takes
  // effect.
  drag->homeArea = true;
  Define("Boulder", 1, 1, /*draggable=*/false)->Selected_GameTip = "Tip_Boulders";
  DrawnObject* boulder = Place("Boulder", 0, 0, 1, 1, false);
  boulder->Select();
  // The two tips are independent: one comes from being immovable in a home area, the other from
  // the definition's own field.
  EXPECT_EQ(drag->Count("Tip Tip_ImmovableObjects"), 1);
  EXPECT_EQ(drag->Count("Tip Tip_Boulders"), 1);

  // Hidden info and highlight: no highlight, no bar, no immovable tip; the definition's tip still.
  drag->calls.clear();
  auto hidden = Define("Sign", 1, 1, false);
  hidden->HideInfoAndHighlight = true;
  hidden->Selected_GameTip = "Tip_Sign";
  DrawnObject* sign = Place("Sign", 1, 0, 1, 1, false);
  sign->Select();
  EXPECT_EQ(sign->Highlight(), nullptr);
  EXPECT_EQ(drag->Count("InfoBar Sign"), 0);
  EXPECT_EQ(drag->Count("Tip Tip_ImmovableObjects"), 0);
  EXPECT_EQ(drag->Count("Tip Tip_Sign"), 1);
}

// The immovable-object tip is kept from enemies only: a dragon or other being that cannot be
// dragged still shows it.
TEST_F(DragDropTest, TheImmovableTipIsHiddenForEnemiesOnly) {
  // Both variants are beings and differ only in IsAnEnemy, so a difference in the tip can come
  // from nothing else.
  struct TestCreature : DrawnObject {
    bool enemy = false;
    bool IsABeing() const override { return true; }
    bool IsAnEnemy() const override { return enemy; }
  };
  BuildFullBoard(2, 1);
  drag->homeArea = true;
  int x = 0;
  for (const bool enemy : {false, true}) {
    SCOPED_TRACE(enemy ? "enemy" : "being");
    const std::string name = std::string("Creature") + std::to_string(x);
    auto definition = Define(name, 1, 1, /*draggable=*/false);
    // Place makes plain objects, so its steps are repeated by hand for the subclass: definition,
    // position and cells first, initialisation last.
    auto* creature = engine.CreateGameObject(name)->AddComponent<TestCreature>();
    creature->enemy = enemy;
    creature->SetDefinition(definition);
    const MetaCell cells(*board, x++, 0, 1, 1);
    creature->SetRootPosition(cells.Center());
    creature->OccupyMetaCell(cells);
    creature->MainInitialization();
    drag->calls.clear();
    creature->Select();
    EXPECT_EQ(drag->Count("Tip Tip_ImmovableObjects"), enemy ? 0 : 1);
  }
}

// --- Re-targeting ---

TEST_F(DragDropTest, ARetargetOccupiesFreeCellsAtOnceAndAnEqualTargetChangesNothing) {
  BuildFullBoard(5, 3);
  DrawnObject* tree = Place("Tree", 0, 0, 2, 2);
  tree->Select();
  // One column to the right: the cells (1..2, 0..1) overlap its own and are otherwise free.
  const MetaCell right(*board, 1, 0, 2, 2);
  // The target covers columns 1 and 2. Column 1 is the tree's own and does not count as an
  // obstacle.
  tree->UpdateDragOrClickTargetCell(&right);
  EXPECT_TRUE(OnlyAt(*tree, right));
  // The cells are already taken while the tree is still on its way: (0,0) is free and (2,1) is
  // occupied before a single frame has run.
  EXPECT_EQ(tree->MatchState(), MatchStateID::SwoopingToCell);
  EXPECT_EQ(At(0, 0).Occupant(), nullptr);
  EXPECT_EQ(At(2, 1).Occupant(), tree);
  SettleAll();
  // An object that is still selected ends its swoop in this state; Idle follows only with
  // Deselect.
  EXPECT_EQ(tree->MatchState(), MatchStateID::PostSwoopStillSelected);

  // Another rectangle of the same size and corner: nothing happens.
  const MetaCell same(*board, 1, 0, 2, 2);
  // Targets are compared by value, not by address. Had this counted as a new target, the state
  // would be SwoopingToCell again.
  tree->UpdateDragOrClickTargetCell(&same);
  EXPECT_EQ(tree->MatchState(), MatchStateID::PostSwoopStillSelected);
  // None clears the push preview only.
  tree->UpdateDragOrClickTargetCell(static_cast<const MetaCell*>(nullptr));
  EXPECT_TRUE(OnlyAt(*tree, right));

  tree->Deselect();
  EXPECT_EQ(tree->MatchState(), MatchStateID::Idle);
  EXPECT_FALSE(tree->Selected());
}

TEST_F(DragDropTest, ThePushPreviewHoldsOnlyTheOtherOccupantAndReleasePushesItOut) {
  BuildFullBoard(5, 3);
  DrawnObject* tree = Place("Tree", 0, 0, 2, 2);
  DrawnObject* stone = Place("Stone", 2, 0);
  tree->Select();

  const MetaCell pushTarget(*board, 1, 0, 2, 2);  // its own left column and the stone's cell
  tree->UpdateDragOrClickTargetCell(&pushTarget);
  // The target covers (1..2, 0..1). The tree's own cells there are left out of the list, so only
  // the stone at (2,0) remains.
  ASSERT_EQ(tree->PushList().size(), 1u);
  EXPECT_EQ(tree->PushList().front().Get(), stone);
  // A preview only: nobody has moved.
  EXPECT_TRUE(Holds(*tree, 0, 0, 2, 2));
  EXPECT_TRUE(Holds(*stone, 2, 0));

  // Moving on to free cells drops the preview; coming back makes it again.
  const MetaCell up(*board, 0, 1, 2, 2);
  tree->UpdateDragOrClickTargetCell(&up);
  EXPECT_TRUE(tree->PushList().empty());
  // Unlike the preview, this target is free and the tree really moves, so the second preview
  // starts from (0,1).
  EXPECT_TRUE(Holds(*tree, 0, 1, 2, 2));
  tree->UpdateDragOrClickTargetCell(&pushTarget);
  ASSERT_EQ(tree->PushList().size(), 1u);

  // Release: the stone goes to the nearest free place and the tree takes the cells.
  tree->PlayerDroppedFromDrag();
  tree->Deselect();
  EXPECT_TRUE(Holds(*tree, 1, 0, 2, 2));
  ASSERT_TRUE(stone->GetMetaCell().has_value());
  const MetaCell stoneCells = *stone->GetMetaCell();
  // Several free places may be equally near, so the exact one is left open. The stone's corner
  // only has to lie outside columns 1 to 2 of rows 0 to 1, and within two rings of the target.
  EXPECT_FALSE(stoneCells.SharesXorYOverlap(pushTarget) && stoneCells.XCellIndexLowerLeft() >= 1 &&
               stoneCells.XCellIndexLowerLeft() <= 2 && stoneCells.YCellIndexLowerLeft() <= 1)
      << stoneCells.ToString();
  EXPECT_LE(stoneCells.GetCellSeparationInCellRings(pushTarget), 2.0f);
  SettleAll();
  EXPECT_EQ(tree->MatchState(), MatchStateID::Idle);
  EXPECT_EQ(stone->MatchState(), MatchStateID::Idle);
  EXPECT_FLOAT_EQ(Distance(stone->Position2D(), stoneCells.Center()), 0.0f);
  // The retargets, both previews and the push count as one move together.
  EXPECT_EQ(drag->moves, 1);
}

TEST_F(DragDropTest, APushedObjectWithNoRoomLeftGoesIntoALootOrb) {
  BuildFullBoard(1, 1);
  DrawnObject* stone = Place("Stone", 0, 0);
  // A newcomer that holds no cells yet, so pushing frees nothing.
  DrawnObject* crate = Create(Define("Crate"), At(0, 0).Center());
  // Initialised without OccupyMetaCell: the crate hovers over the only cell while the stone holds
  // it.
  crate->MainInitialization();
  ASSERT_FALSE(crate->GetMetaCell().has_value());
  const MetaCell only(*board, 0, 0, 1, 1);
  crate->UpdateDragOrClickTargetCell(&only);
  ASSERT_EQ(crate->PushList().size(), 1u);

  // Deselect by itself carries out the pending push; no PlayerDroppedFromDrag is needed before it.
  crate->Deselect();
  EXPECT_TRUE(Holds(*crate, 0, 0));
  ASSERT_EQ(Orbs().size(), 1u);
  // The orb keeps the stone as an item with its prefab name, and the stone object itself is
  // destroyed.
  ASSERT_EQ(Orbs().front()->Items().size(), 1u);
  EXPECT_EQ(Orbs().front()->Items().front().PrefabName, "Stone");
  EXPECT_EQ(Orbs().front()->OrbSource(), LootOrb::LootOrbSource::Player);
  EXPECT_TRUE(stone->DestroyedProperly());
}

// --- Invalid drops ---

struct InvalidDropCase {
  const char* what;
  int homeX;
  // More than one column is allowed where two free places are equally near.
  std::vector<int> expectedX;  // where the object may end up
  // One sound when the object is sent home, none when it finds a place beside the obstruction.
  int invalidSounds;
};

TEST_F(DragDropTest, ADropOnAnObstructionGoesBesideItWhenThatIsNearerElseHome) {
  // The statue stands at column 3. From home 2 the way back is one column, and column 4 is no
  // nearer, so the stone returns. From home 0 the way back is three columns, so column 2 or 4 at
  // distance one wins.
  const InvalidDropCase cases[] = {
      {"the free place beside it is no nearer than home", 2, {2}, 1},
      {"a free place beside it is nearer than home", 0, {2, 4}, 0},
  };
  BuildFullBoard(5, 1);
  for (const InvalidDropCase& c : cases) {
    SCOPED_TRACE(c.what);
    DrawnObject* stone = Place("Stone", c.homeX, 0);
    DrawnObject* statue = Place("Statue", 3, 0, 1, 1, /*draggable=*/false);
    stone->Select();
    const MetaCell onStatue(*board, 3, 0, 1, 1);
    stone->UpdateDragOrClickTargetCell(&onStatue);
    // An immovable occupant cannot be pushed, so its cell is marked red and the push list stays
    // empty.
    EXPECT_TRUE(At(3, 0).HighlightedRed());
    EXPECT_TRUE(stone->PushList().empty());
    // It swoops over the statue while the finger is down.
    SettleAll();
    EXPECT_EQ(stone->MatchState(), MatchStateID::PostSwoopStillSelected);
    // Sounds from selecting and dragging are dropped, leaving only those of the release.
    drag->calls.clear();

    stone->PlayerDroppedFromDrag();
    stone->Deselect();
    EXPECT_EQ(drag->Count("SoundAt 5"), c.invalidSounds);
    EXPECT_FALSE(At(3, 0).HighlightedRed());
    SettleAll();
    ASSERT_TRUE(stone->GetMetaCell().has_value());
    const int x = stone->GetMetaCell()->XCellIndexLowerLeft();
    EXPECT_NE(std::find(c.expectedX.begin(), c.expectedX.end(), x), c.expectedX.end()) << x;
    EXPECT_EQ(stone->MatchState(), MatchStateID::Idle);
    EXPECT_TRUE(Holds(*statue, 3, 0));

    // Both cases share one board. The cells have to be empty again before the next case places its
    // objects, and the frame lets the destruction finish.
    stone->DestroyDrawnObject_Immediate(DeathReasonID::None);
    statue->DestroyDrawnObject_Immediate(DeathReasonID::None);
    Frames(1);
  }
}

TEST_F(DragDropTest, ADropOverTheCloudIsleLeavesTheObjectToTheBeacon) {
  BuildFullBoard(2, 1);
  DrawnObject* stone = Place("Stone", 0, 0);
  Place("Statue", 1, 0, 1, 1, /*draggable=*/false);
  stone->Select();
  const MetaCell onStatue(*board, 1, 0, 1, 1);
  stone->UpdateDragOrClickTargetCell(&onStatue);
  ASSERT_TRUE(At(1, 0).HighlightedRed());
  // Marked after the target was set and before Deselect, so that the release is what meets the
  // mark.
  stone->MarkCloudIsleObject(true);
  drag->calls.clear();
  stone->Deselect();
  // No way home, no sound: only the red marks go.
  EXPECT_FALSE(At(1, 0).HighlightedRed());
  EXPECT_EQ(drag->Count("SoundAt 5"), 0);
  // The target still names the statue's cell while the stone holds its old one: the release has
  // settled nothing.
  EXPECT_EQ(*stone->TargetMetaCell(), onStatue);
  EXPECT_TRUE(Holds(*stone, 0, 0));
}

TEST_F(DragDropTest, ReleasedOffTheBoardTheObjectSwoopsBackToItsLastTarget) {
  BuildFullBoard(3, 1);
  DrawnObject* stone = Place("Stone", 0, 0);
  stone->Select();
  const MetaCell next(*board, 1, 0, 1, 1);
  stone->UpdateDragOrClickTargetCell(&next);
  // Moves only the visible root. The cells stay those of the last target, (1,0), which is where
  // the stone returns to.
  stone->SetRootPosition(-40.0f, -40.0f);
  stone->PlayerDroppedFromDrag();
  EXPECT_EQ(stone->MatchState(), MatchStateID::SwoopingToCell);
  EXPECT_TRUE(stone->UserDirectedOnGridSwoop());
  stone->Deselect();
  // The way back from (-40, -40) is long, so far more frames are allowed than the default 120.
  SettleAll(400);
  EXPECT_TRUE(Holds(*stone, 1, 0));
  EXPECT_FLOAT_EQ(Distance(stone->Position2D(), next.Center()), 0.0f);
  EXPECT_EQ(stone->MatchState(), MatchStateID::Idle);
}

// --- Swaps ---

TEST_F(DragDropTest, TapToSwapExchangesTwoObjectsPlaces) {
  BuildFullBoard(3, 1);
  DrawnObject* stone = Place("Stone", 0, 0);
  DrawnObject* crate = Place("Crate", 1, 0);
  // Needs no selection beforehand. The cells are exchanged within the call and the positions
  // follow in the frames after it.
  EXPECT_TRUE(stone->TrySwapObjectWith_OrMatchOverlap(crate));
  EXPECT_TRUE(Holds(*stone, 1, 0));
  EXPECT_TRUE(Holds(*crate, 0, 0));
  SettleAll();
  EXPECT_EQ(stone->MatchState(), MatchStateID::Idle);
  EXPECT_EQ(crate->MatchState(), MatchStateID::Idle);
  EXPECT_FLOAT_EQ(Distance(crate->Position2D(), At(0, 0).Center()), 0.0f);
}

TEST_F(DragDropTest, ABigObjectThatDoesNotFitTheTappedObjectsPlaceLeavesBothWhereTheyWere) {
  BuildFullBoard(3, 2);
  DrawnObject* tree = Place("Tree", 0, 0, 2, 2);
  DrawnObject* stone = Place("Stone", 2, 1);
  // With its corner at (2,1) the tree would need columns 2 to 3 and rows 1 to 2, which a 3 x 2
  // board does not have.
  EXPECT_FALSE(tree->TrySwapObjectWith_OrMatchOverlap(stone));
  EXPECT_TRUE(Holds(*tree, 0, 0, 2, 2));
  EXPECT_TRUE(Holds(*stone, 2, 1));
  // Occupancy is recorded by the cell as well as by the object, so after a refused swap both sides
  // are checked.
  EXPECT_EQ(At(1, 1).Occupant(), tree);
  EXPECT_EQ(At(2, 1).Occupant(), stone);
}

TEST_F(DragDropTest, ASwappedAwayObjectWithNoRoomLeftBecomesALootOrb) {
  BuildFullBoard(2, 2);
  DrawnObject* stone = Place("Stone", 0, 0);
  DrawnObject* bush = Place("Bush", 1, 0, 1, 2);
  Place("Statue", 0, 1, 1, 1, /*draggable=*/false);
  // The stone takes (1,0), which leaves (0,0) and (1,1) free. They are not in one column, so the 1
  // x 2 bush fits nowhere; the swap still counts as done.
  EXPECT_TRUE(stone->TrySwapObjectWith_OrMatchOverlap(bush));
  EXPECT_TRUE(Holds(*stone, 1, 0));
  EXPECT_TRUE(bush->DestroyedProperly());
  ASSERT_EQ(Orbs().size(), 1u);
  EXPECT_EQ(Orbs().front()->Items().front().PrefabName, "Bush");
}

TEST_F(DragDropTest, SwapsAreRefusedForTheSameObjectImmovableOnesAndOffGridOnes) {
  BuildFullBoard(4, 1);
  DrawnObject* stone = Place("Stone", 0, 0);
  DrawnObject* statue = Place("Statue", 1, 0, 1, 1, /*draggable=*/false);
  DrawnObject* wisp = MakeObject("Wisp", 1, 1, true, /*cellPlacement=*/false);
  EXPECT_FALSE(stone->TrySwapObjectWith_OrMatchOverlap(nullptr));
  EXPECT_FALSE(stone->TrySwapObjectWith_OrMatchOverlap(stone));
  // An immovable object is refused in both roles, as the one tapped and as the one that moves.
  EXPECT_FALSE(stone->TrySwapObjectWith_OrMatchOverlap(statue));
  EXPECT_FALSE(statue->TrySwapObjectWith_OrMatchOverlap(stone));
  EXPECT_FALSE(stone->TrySwapObjectWith_OrMatchOverlap(wisp));
  EXPECT_FALSE(stone->SwapMetaCellsWith(*stone));
  // Refused swaps leave the cells as they were.
  EXPECT_TRUE(Holds(*stone, 0, 0));
  EXPECT_TRUE(Holds(*statue, 1, 0));
}

// --- Moving and drop targets ---

TEST_F(DragDropTest, DraggableLooseObjectsCarryOnAfterReleaseAndOthersGetNoFling) {
  BuildFullBoard(6, 6);
  DrawnObject* wisp = Create(Define("Wisp", 1, 1, /*draggable=*/true, /*cellPlacement=*/false), At(2, 2).Center());
  wisp->MainInitialization();
  DrawnObject* lantern =
      Create(Define("Lantern", 1, 1, /*draggable=*/false, /*cellPlacement=*/false), At(4, 4).Center());
  lantern->MainInitialization();
  DrawnObject* stone = Place("Stone", 0, 0);
  // The momentum component belongs to objects that are both draggable and loose. Lantern fails the
  // first condition and Stone the second.
  EXPECT_EQ(lantern->gameObject().GetComponent<Component_DragMomentum>(), nullptr);
  EXPECT_EQ(stone->gameObject().GetComponent<Component_DragMomentum>(), nullptr);
  auto* fling = wisp->gameObject().GetComponent<Component_DragMomentum>();
  ASSERT_NE(fling, nullptr);

  // A few drag steps to the right come first, so that the release has a movement to carry on.
  for (int i = 0; i < 3; ++i) wisp->OnDrag({0.02f, 0.0f});
  wisp->PlayerDroppedFromDrag();
  EXPECT_TRUE(fling->MomentumActive());
  const float releasedAt = wisp->X();
  // Nobody drags during these frames, so any further way to the right comes from the momentum.
  Frames(5);
  EXPECT_GT(wisp->X(), releasedAt);
}


TEST_F(DragDropTest, TheRootFollowsTheFingerOnlyWhileIdleOrOverTheCloudIsleOffTheBoard) {
  struct Case {
    const char* what;
    MatchStateID state;
    bool dragEnabled;
    bool cloudIsle;
    InBoardSpace inBoard;
    bool moves;
  };
  // Idle needs only the drag switch. After the swoop the object follows the finger only off the
  // board with the cloud isle enabled, and during the swoop not even then.
  const Case cases[] = {
      {"idle", MatchStateID::Idle, true, false, InBoardSpace::Yes, true},
      {"idle, drag switched off", MatchStateID::Idle, false, false, InBoardSpace::Yes, false},
      {"swooping", MatchStateID::SwoopingToCell, true, true, InBoardSpace::No, false},
      {"after the swoop on the board", MatchStateID::PostSwoopStillSelected, true, true, InBoardSpace::Yes, false},
      {"after the swoop off the board", MatchStateID::PostSwoopStillSelected, true, true, InBoardSpace::No, true},
      {"off the board without the cloud isle", MatchStateID::PostSwoopStillSelected, true, false, InBoardSpace::No,
       false},
  };
  DrawnObject* stone = MakeObject("Stone");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drag->cloudIsle = c.cloudIsle;
    stone->ToggleDragEnabled(c.dragEnabled);
    // The state is set directly, so one object without a board can go through all the cases.
    stone->SetMatchState(c.state);
    EXPECT_EQ(stone->Dragging_CanBeMovedMOM(c.inBoard), c.moves);
  }
}

TEST_F(DragDropTest, TheDropTargetUnderAPointIsTheOccupantOfItsCell) {
  BuildFullBoard(3, 1);
  DrawnObject* stone = Place("Stone", 0, 0);
  DrawnObject* crate = Place("Crate", 1, 0);
  EXPECT_EQ(stone->GetDropTargetUnder(At(1, 0).Center()), crate);
  // An empty cell and a point off the board both give null, so the caller cannot tell them apart.
  EXPECT_EQ(stone->GetDropTargetUnder(At(2, 0).Center()), nullptr);
  EXPECT_EQ(stone->GetDropTargetUnder({-50.0f, -50.0f}), nullptr);
}

TEST_F(DragDropTest, TheBlueDropTargetHighlightIsReusedWhileItsTemplateStaysTheSame) {
  BuildFullBoard(5, 2);
  DrawnObject* dragon = Place("Stone", 0, 0);
  DrawnObject* crate = Place("Crate", 1, 0);
  DrawnObject* barrel = Place("Barrel", 2, 0);
  DrawnObject* tree = Place("Tree", 3, 0, 2, 2);
  platform::GameObject* labelObject = engine.CreateGameObject("DropTargetInfo");
  platform::GameObject* labelRoot = engine.CreateGameObject("LabelRoot", &labelObject->transform());
  // The label starts hidden, so finding it active later shows that the highlight call switched it
  // on.
  labelRoot->SetActive(false);
  auto* info = labelObject->AddComponent<DropTargetInfo>();
  info->DropTargetRoot = labelRoot;
  info->DropTargetText = labelRoot->AddComponent<platform::TextLabel>();

  dragon->ShowDropTargetHighlight(*crate, "Destroy");
  // The highlight is kept in the board's registries, not on the dragged object, and stands at the
  // target's position.
  platform::GameObject* first = board->Registries().dropTargetHighlight.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Name(), "Highlight_Blue1x1");
  EXPECT_EQ(first->transform().position(), crate->Root().transform().position());
  EXPECT_EQ(board->Registries().dropTargetMostRecentTarget.Get(), crate);
  EXPECT_TRUE(labelRoot->activeSelf());
  EXPECT_EQ(info->DropTargetText->text(), "Destroy");

  // A drag frame without drop-target feedback hides both.
  dragon->OnDrag({0.1f, 0.0f});
  // Hidden, not destroyed, which is what lets the next target of the same size use it again.
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(labelRoot->activeSelf());

  dragon->ShowDropTargetHighlight(*barrel, "Harvest");
  // Barrel is 1 x 1 like Crate and needs the same template, so the existing highlight is switched
  // on and moved.
  EXPECT_EQ(board->Registries().dropTargetHighlight.Get(), first);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(first->transform().position(), barrel->Root().transform().position());

  dragon->ShowDropTargetHighlight(*tree, "Build");
  platform::GameObject* second = board->Registries().dropTargetHighlight.Get();
  ASSERT_NE(second, nullptr);
  // The 2 x 2 tree needs another template, so a new highlight is made and the old one is given up
  // for destruction.
  EXPECT_NE(second, first);
  EXPECT_EQ(second->Name(), "Highlight_Blue2x2");
  EXPECT_TRUE(first->IsDestroyPending());
  EXPECT_EQ(info->DropTargetText->text(), "Build");

  // The object itself, with the activation term.
  dragon->ShowDeadDropAutoTapTargetFeedback();
  EXPECT_EQ(board->Registries().dropTargetMostRecentTarget.Get(), dragon);
  EXPECT_EQ(info->DropTargetText->text(), "Activate");
}

// --- Placeholder swap ---

TEST_F(DragDropTest, APlaceholderSwapOfAnUninitialisedObjectIsReportedAndAPlainObjectIsLeftAlone) {
  BuildFullBoard(2, 1);
  DrawnObject* fresh = MakeObject("Stone");
  EXPECT_EQ(fresh->TrySwapWithOriginal(), nullptr);
  // Copied before the log is cleared, so that the messages can still be checked and printed while
  // the second half starts with an empty log.
  const auto errors = log.Errors();
  log.Clear();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find("Trying to swap an uninitialised placeholder object"), std::string::npos)
      << errors.front();

  DrawnObject* placed = Place("Crate", 1, 0);
  // Null without an error: an initialised object that is no placeholder simply has nothing to
  // swap. Null alone therefore does not mean failure.
  EXPECT_EQ(placed->TrySwapWithOriginal(), nullptr);
  EXPECT_TRUE(log.Errors().empty());
}

class PlaceholderSwapTest : public DragDropTest {
 protected:
  // An initialised placeholder on the cell standing in for the original template.
  DrawnObject* PlaceholderOf(const std::shared_ptr<MatchObjectDefinition>& original, int x, int y) {
    auto stand_in = Define("Temporary_Object_1x1");
    DrawnObject* object = Create(stand_in, At(x, y).Center());
    object->SetAsPlaceholder(original->PrefabName, stand_in, original);
    object->OccupyMetaCell(MetaCell(*board, x, y, 1, 1));
    object->MainInitialization();
    return object;
  }
  void MakeTemplate(const std::shared_ptr<MatchObjectDefinition>& definition) {
    // The lambda captures the shared pointer by value, so the definition lives as long as the
    // registered template, whatever the test does with its own pointer.
    std::shared_ptr<const MatchObjectDefinition> bound = definition;
    engine.RegisterTemplate(definition->PrefabName, [bound](platform::GameObject& go) {
      go.AddComponent<DrawnObject>()->SetDefinition(bound);
    });
  }
};

TEST_F(PlaceholderSwapTest, APlaceholderOfTheSameFootprintBecomesItsRealObjectOnTheSameCells) {
  BuildFullBoard(3, 1);
  auto flower = Define("Flower");
  MakeTemplate(flower);
  DrawnObject* placeholder = PlaceholderOf(flower, 1, 0);
  ASSERT_TRUE(placeholder->IsPlaceholder());
  // The call returns the new object; the placeholder is destroyed and may be looked at only until
  // frames run.
  DrawnObject* real = placeholder->TrySwapWithOriginal();
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(real->PrefabName(), "Flower");
  EXPECT_FALSE(real->IsPlaceholder());
  EXPECT_TRUE(placeholder->DestroyedProperly());
  Frames(2);
  EXPECT_EQ(At(1, 0).Occupant(), real);
}

TEST_F(PlaceholderSwapTest, AWidgetIconPlaceholderBecomesTheRealIconInTheSameWidget) {
  BuildFullBoard(2, 1);
  auto flower = Define("Flower");
  MakeTemplate(flower);
  auto standIn = Define("Temporary_Object_1x1");
  MakeTemplate(standIn);
  platform::GameObject* widget = engine.CreateGameObject("Widget");
  DrawnObject* placeholder = DrawnObject::CreateIcon_ForNGUI(*board, "Temporary_Object_1x1", *widget, true);
  ASSERT_NE(placeholder, nullptr);
  placeholder->SetAsPlaceholder("Flower", standIn, flower);
  // A handle, since the old icon is gone after the next frame and a raw pointer could not tell.
  const platform::Handle<DrawnObject> old(placeholder);

  DrawnObject* real = placeholder->TrySwapWithOriginal();
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(real->PrefabName(), "Flower");
  EXPECT_EQ(real->MatchState(), MatchStateID::Icon);
  EXPECT_EQ(real->IconOptions().iconMode, DrawnObject::IconMode::ForNGUI);
  ASSERT_NE(real->Icon_SuperRootForAnchor(), nullptr);
  // The new icon hangs under the same widget, so it takes the old one's place in the interface.
  EXPECT_EQ(real->Icon_SuperRootForAnchor()->transform().parent(), &widget->transform());
  Frames(1);
  EXPECT_FALSE(old);
  // Both cells of the 2 x 1 board are still empty: swapping an icon occupies none.
  EXPECT_EQ(board->EmptyCells().Count(), 2);
}

TEST_F(PlaceholderSwapTest, APlaceholderLoadedFromASaveHandsItsRecordToTheRealObject) {
  BuildFullBoard(3, 1);
  auto flower = Define("Flower");
  MakeTemplate(flower);
  DrawnObject* placeholder = PlaceholderOf(flower, 2, 0);
  placeholder->LoadedFromSave = true;
  // Together with LoadedFromSave this marks a record of an original that was already initialised,
  // and the real object comes back initialised as well.
  placeholder->isOriginalObjectInitialized = true;
  placeholder->HasBeenTapped = true;
  // Read before the swap, so that the comparison does not depend on the placeholder afterwards.
  const std::uint64_t guid = placeholder->GUID();
  DrawnObject* real = placeholder->TrySwapWithOriginal();
  ASSERT_NE(real, nullptr);
  EXPECT_TRUE(real->IsInitialized());
  EXPECT_TRUE(real->HasBeenTapped);
  EXPECT_EQ(real->GUID(), guid);
  EXPECT_EQ(At(2, 0).Occupant(), real);
}

TEST_F(PlaceholderSwapTest, APlaceholderOfAnotherFootprintIsKeptInALootOrb) {
  BuildFullBoard(3, 1);
  auto tree = Define("Tree", 2, 2);
  MakeTemplate(tree);
  DrawnObject* placeholder = PlaceholderOf(tree, 1, 0);
  DrawnObject* orbObject = placeholder->TrySwapWithOriginal();
  ASSERT_NE(orbObject, nullptr);
  EXPECT_TRUE(placeholder->DestroyedProperly());
  EXPECT_EQ(placeholder->DeathReason(), DeathReasonID::Replaced);
  ASSERT_EQ(Orbs().size(), 1u);
  // What the swap returns is the orb's own object, not the tree, so a non-null result does not
  // promise the original on the board.
  EXPECT_EQ(Orbs().front()->Object(), orbObject);
}

TEST_F(PlaceholderSwapTest, AFailedSwapIsReportedAndLeavesThePlaceholder) {
  BuildFullBoard(3, 1);
  // A dead placeholder.
  auto flower = Define("Flower");
  DrawnObject* onDeadLand = PlaceholderOf(flower, 0, 0);
  At(0, 0).MakeDead(1);
  // The object dies with its land only once a frame has run, so the assertion below has to wait
  // for it.
  Frames(1);
  ASSERT_TRUE(onDeadLand->Dead());
  // One whose original has no definition (any more).
  auto gone = std::make_shared<MatchObjectDefinition>();
  gone->PrefabName = "Vanished";
  gone->WidthInTiles = gone->HeightInTiles = 1;
  DrawnObject* orphan = PlaceholderOf(gone, 2, 0);
  // Anything logged during the setup is dropped; each case below then has to report exactly one
  // error.
  log.Clear();

  struct Case {
    DrawnObject* object;
    const char* message;
  };
  for (const Case& c : {Case{onDeadLand, "We are trying to swap a dead object"},
                        Case{orphan, "We are trying to swap temp without having the original definition"}}) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(c.object->TrySwapWithOriginal(), nullptr);
    const auto errors = log.Errors();
    log.Clear();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find(c.message), std::string::npos) << errors.front();
    // A failed swap changes nothing: the object is still a placeholder and has not been replaced.
    EXPECT_TRUE(c.object->IsPlaceholder());
    EXPECT_FALSE(c.object->DestroyedProperly());
  }
}

}  // namespace
}  // namespace ashvale::board_test
