// Scripted touch sessions on a built-in level, through the frame loop: a press selects, a drag
// re-targets the object onto the cell under the finger each frame and claims the alike objects it
// would merge with, a drop onto two alike objects merges the three, a drop onto an occupied cell
// pushes the occupant out, a drop onto an immovable object returns home, a small wobble is no drag,
// tapping an empty cell sends the selected object there, and tapping a second object swaps the two.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "InputSessionTestSupport.h"
#include "game/GameActionHandler.h"

namespace ashvale::game_test {
namespace {

using S = ObjectMovementStateID;

class InputSessionTest : public InputSessionFixture {
 protected:
  void SetUp() override {
    InputSessionFixture::SetUp();
    LoadLevel("Level_Start_1");
  }

  std::vector<DrawnObject*> LiveObjectsOf(const std::string& prefab) {
    std::vector<DrawnObject*> live;
    for (const auto& handle : board->Registries().GetAllDrawnObjects()) {
      DrawnObject* object = handle.Get();
      if (object && object->PrefabName() == prefab && !object->IsDying()) live.push_back(object);
    }
    return live;
  }

  // A content object that three alike merge into another: a plain 1 x 1, draggable, selectable
  // cell object with a recipe of its own whose default output exists, and of which the level's map
  // put none on the board (the first such by name).
  std::string MergeableKind(std::string* output = nullptr) {
    std::map<std::string, std::string> found;
    for (const auto& [name, definition] : MatchObjectDefinition::Definitions) {
      if (!definition || !definition->Matchable() || definition->WidthInTiles != 1 || definition->HeightInTiles != 1 ||
          !definition->Draggable || !definition->Selectable || !definition->RequiresCellPlacement ||
          definition->IsEgg || definition->MatchRecipe->HasInputCategory())
        continue;
      const std::string& out = definition->MatchRecipe->m_defaultOutput.GetOutputName();
      if (out.empty() || !MatchObjectDefinition::Definitions[out] || !LiveObjectsOf(name).empty() ||
          !LiveObjectsOf(out).empty())
        continue;
      found.emplace(name, out);
    }
    if (found.empty()) return {};
    if (output) *output = found.begin()->second;
    return found.begin()->first;
  }
};

TEST_F(InputSessionTest, ThePointerAndTheMainActionFollowTheScriptedTouches) {
  input().PressAt(kFinger, {100.7f, 300.2f});
  Frames(1);
  EXPECT_EQ(InputManager::MouseFingerX(), 100);
  EXPECT_EQ(InputManager::MouseFingerY(), 300);
  EXPECT_TRUE(InputManager::InputJustPressed(KeyInputID::MainAction));
  EXPECT_TRUE(InputManager::IsDown(KeyInputID::MainAction));
  EXPECT_TRUE(InputManager::MainActionDown());
  EXPECT_EQ(InputManager::LastMouseFingerPosition(), (platform::Vector2{100.0f, 300.0f}));

  input().MoveTo(kFinger, {140.0f, 300.0f});
  Frames(1);
  EXPECT_FALSE(InputManager::InputJustPressed(KeyInputID::MainAction));
  EXPECT_EQ(InputManager::MouseFingerX(), 140);

  // The frame the finger lifts: released, no longer down, but the one touch still counts as held.
  input().Release(kFinger);
  Frames(1);
  EXPECT_TRUE(InputManager::InputJustReleased(KeyInputID::MainAction));
  EXPECT_FALSE(InputManager::IsDown(KeyInputID::MainAction));
  EXPECT_TRUE(InputManager::MainActionDown());
  Frames(1);
  EXPECT_FALSE(InputManager::MainActionDown());
  EXPECT_EQ(InputManager::FingerCount(), 0);
  // Without a touch the pointer stays where the finger was.
  EXPECT_EQ(InputManager::MouseFingerX(), 140);

  // The world point lies on the plane z = 0 under the camera; without a camera it is the origin.
  const platform::Vector3 world = InputManager::MouseFingerPositionWorldSpace();
  EXPECT_FLOAT_EQ(world.z, 0.0f);
  const platform::Vector3 back = camera->GetComponent<platform::Camera>()->WorldToScreenPoint(world);
  EXPECT_NEAR(back.x, 140.0f, 0.01f);
  engine.DestroyImmediate(camera);
  camera = nullptr;
  EXPECT_EQ(InputManager::MouseFingerPositionWorldSpace(), platform::Vector3{});
}

TEST_F(InputSessionTest, TwoFingersSelectNothing) {
  Define("Crate");
  DrawnObject* crate = Place("Crate", 2, 4);
  Frames(2);
  input().PressAt(kFinger, ScreenOf(2, 4));
  input().PressAt(kFinger + 1, ScreenOf(4, 4));
  Frames(2);
  EXPECT_EQ(InputManager::FingerCount(), 2);
  EXPECT_EQ(mover().State(), S::None);
  EXPECT_FALSE(crate->Selected());
}

TEST_F(InputSessionTest, ADragReTargetsEachFrameClaimsTheAlikeAndTheDropMergesThem) {
  std::string output;
  const std::string kind = MergeableKind(&output);
  ASSERT_FALSE(kind.empty()) << "the content has no plain mergeable object";
  SCOPED_TRACE("three " + kind + " make one " + output);
  DrawnObject* left = Place(kind, 2, 4);
  DrawnObject* right = Place(kind, 3, 4);
  DrawnObject* dragged = Place(kind, 5, 3);
  Frames(2);
  EXPECT_TRUE(left->MatchPartners().empty());

  Press(5, 3);
  EXPECT_EQ(mover().ActiveObject(), dragged);
  EXPECT_EQ(mover().State(), S::ObjectSelected_MouseDown);
  EXPECT_TRUE(dragged->Selected());
  ASSERT_NE(dragged->Highlight(), nullptr);

  // One cell to the left: the drag starts, and the next frame the object re-targets there and takes
  // the free cell at once; nothing alike touches it.
  MoveTo(4, 3);
  EXPECT_EQ(mover().State(), S::ObjectDragging);
  Frames(1);
  ASSERT_TRUE(dragged->TargetMetaCell().has_value());
  EXPECT_EQ(*dragged->TargetMetaCell(), MetaCell(*board, 4, 3, 1, 1));
  EXPECT_TRUE(Holds(*dragged, 4, 3));
  EXPECT_EQ(board->GetCell(5, 3)->Occupant(), nullptr);
  EXPECT_EQ(dragged->MatchState(), MatchStateID::SwoopingToCell);
  EXPECT_TRUE(dragged->UserDirectedOnGridSwoop());
  EXPECT_TRUE(dragged->MatchPartners().empty());

  // Up one cell, next to the two alike: it re-targets again and claims both.
  MoveTo(4, 4);
  EXPECT_TRUE(Holds(*dragged, 4, 4));
  std::vector<DrawnObject*> partners;
  for (const auto& handle : dragged->MatchPartners()) partners.push_back(handle.Get());
  std::sort(partners.begin(), partners.end());
  std::vector<DrawnObject*> expected{left, right};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(partners, expected);

  // Held still: the target stays.
  Frames(3);
  EXPECT_EQ(*dragged->TargetMetaCell(), MetaCell(*board, 4, 4, 1, 1));

  // Lift the finger: the drop counts one move and deselects; the three merge into the output.
  const std::uint64_t draggedGuid = dragged->GUID();
  Release();
  EXPECT_EQ(services->moves, 1);
  EXPECT_EQ(mover().State(), S::None);
  EXPECT_EQ(mover().ActiveObject(), nullptr);
  Frames(240);
  EXPECT_EQ(board->Registries().TryGetFromGuidMap(draggedGuid), nullptr);
  EXPECT_TRUE(LiveObjectsOf(kind).empty());
  const auto made = LiveObjectsOf(output);
  ASSERT_EQ(made.size(), 1u) << "three " << kind << " make one " << output;
  ASSERT_TRUE(made.front()->GetMetaCell().has_value());
}

TEST_F(InputSessionTest, ADropOnAnOccupiedCellPushesTheOccupantOutAndTakesTheCell) {
  Define("Crate");
  Define("Barrel");
  DrawnObject* crate = Place("Crate", 2, 4);
  DrawnObject* barrel = Place("Barrel", 3, 4);
  Frames(2);

  Press(2, 4);
  MoveTo(3, 4);
  Frames(1);
  // The preview: the barrel would be pushed; nobody has moved yet.
  ASSERT_EQ(crate->PushList().size(), 1u);
  EXPECT_EQ(crate->PushList().front().Get(), barrel);
  EXPECT_TRUE(Holds(*crate, 2, 4));
  EXPECT_TRUE(Holds(*barrel, 3, 4));

  Release();
  EXPECT_TRUE(Holds(*crate, 3, 4));
  ASSERT_TRUE(barrel->GetMetaCell().has_value());
  const MetaCell pushedTo = *barrel->GetMetaCell();
  const int dx = pushedTo.XCellIndexLowerLeft() - 3;
  const int dy = pushedTo.YCellIndexLowerLeft() - 4;
  EXPECT_EQ(std::abs(dx) + std::abs(dy), 1) << "pushed to a neighbour of the cell, not to " << pushedTo.ToString();
  Frames(120);
  EXPECT_EQ(crate->MatchState(), MatchStateID::Idle);
  EXPECT_EQ(barrel->MatchState(), MatchStateID::Idle);
  EXPECT_LT(platform::Vector2::Distance(barrel->Position2D(), pushedTo.Center()), 1e-4f);
}

TEST_F(InputSessionTest, ADropOnAnImmovableObjectReturnsHomeWithTheInvalidPlacementSound) {
  Define("Crate");
  Define("Statue", /*draggable=*/false);
  DrawnObject* crate = Place("Crate", 2, 4);
  DrawnObject* statue = Place("Statue", 3, 4);
  Frames(2);

  Press(2, 4);
  MoveTo(3, 4);
  Frames(60);
  EXPECT_TRUE(board->GetCell(3, 4)->HighlightedRed());
  EXPECT_TRUE(crate->PushList().empty());
  Release();
  EXPECT_EQ(services->Count("SoundAt 5"), 1);
  EXPECT_FALSE(board->GetCell(3, 4)->HighlightedRed());
  Frames(120);
  EXPECT_TRUE(Holds(*crate, 2, 4));
  EXPECT_TRUE(Holds(*statue, 3, 4));
  EXPECT_LT(platform::Vector2::Distance(crate->Position2D(), board->GetCell(2, 4)->Center()), 1e-4f);
  EXPECT_EQ(crate->MatchState(), MatchStateID::Idle);
}

TEST_F(InputSessionTest, AWobbleOfAtMostATenthOfAnInchIsNoDragAndLeavesTheObjectSelected) {
  Define("Crate");
  DrawnObject* crate = Place("Crate", 2, 4);
  Frames(2);
  const platform::Vector2 start = ScreenOf(2, 4);
  const float tenthOfAnInch = engine.application().screenDpi * 0.1f;
  input().PressAt(kFinger, start);
  Frames(1);
  input().MoveTo(kFinger, {start.x + tenthOfAnInch - 2.0f, start.y});
  Frames(1);
  EXPECT_EQ(mover().State(), S::ObjectSelected_MouseDown);
  Release();
  EXPECT_EQ(mover().State(), S::ObjectSelected_NoMouseDown);
  EXPECT_TRUE(crate->Selected());
  EXPECT_TRUE(Holds(*crate, 2, 4));
}

TEST_F(InputSessionTest, TappingAnEmptyCellSendsTheSelectedObjectThereAndDeselectsIt) {
  Define("Crate");
  DrawnObject* crate = Place("Crate", 2, 4);
  Frames(2);
  Tap(2, 4);
  EXPECT_TRUE(crate->Selected());
  ASSERT_EQ(board->GetCell(4, 5)->Occupant(), nullptr);
  Tap(4, 5);
  EXPECT_EQ(mover().State(), S::None);
  EXPECT_FALSE(crate->Selected());
  EXPECT_TRUE(Holds(*crate, 4, 5));
  Frames(120);
  EXPECT_EQ(crate->MatchState(), MatchStateID::Idle);
  EXPECT_LT(platform::Vector2::Distance(crate->Position2D(), board->GetCell(4, 5)->Center()), 1e-4f);
}

TEST_F(InputSessionTest, WithTapToSwapOnTappingASecondObjectSwapsTheTwo) {
  MasterObjectMover::AllowTapTapToSwapObjects = true;
  MasterObjectMover::MouseDownOnNewObjectAlwaysSelectsNewObject = false;
  Define("Crate");
  Define("Barrel");
  DrawnObject* crate = Place("Crate", 2, 4);
  DrawnObject* barrel = Place("Barrel", 4, 4);
  Frames(2);

  Tap(2, 4);
  EXPECT_EQ(mover().State(), S::ObjectSelected_NoMouseDown);
  Press(4, 4);
  EXPECT_EQ(mover().State(), S::ObjectSelected_ReclickMouseDownOnNewSelectableObject);
  Release();
  EXPECT_TRUE(Holds(*crate, 4, 4));
  EXPECT_TRUE(Holds(*barrel, 2, 4));
  EXPECT_FALSE(crate->Selected());
  Frames(120);
  EXPECT_EQ(mover().State(), S::None);
  EXPECT_EQ(crate->MatchState(), MatchStateID::Idle);
  EXPECT_EQ(barrel->MatchState(), MatchStateID::Idle);
}

TEST_F(InputSessionTest, ASecondQuickTapIsADoubleTapAndASlowOneOnlyDeselects) {
  Define("Crate");
  DrawnObject* crate = Place("Crate", 2, 4);
  Frames(2);

  // First tap: selected, one tap counted.
  Tap(2, 4);
  EXPECT_EQ(mover().State(), S::ObjectSelected_NoMouseDown);
  EXPECT_EQ(mover().NumTaps(), 1);
  // Second tap within the window: the double tap uses up the count, and the object is deselected.
  Press(2, 4);
  EXPECT_EQ(mover().State(), S::ObjectSelected_ReclickMouseDownOnSameObject);
  Release();
  EXPECT_EQ(mover().State(), S::None);
  EXPECT_EQ(mover().NumTaps(), 0);
  EXPECT_FALSE(crate->Selected());

  // Slow: the second press comes after the window; no double tap, the count restarts.
  Frames(60);
  Tap(2, 4);
  EXPECT_EQ(mover().NumTaps(), 1);
  Frames(60);
  Press(2, 4);
  Release();
  EXPECT_EQ(mover().State(), S::None);
  EXPECT_FALSE(crate->Selected());
  EXPECT_EQ(mover().NumTaps(), 1);
  EXPECT_TRUE(Holds(*crate, 2, 4));
}

TEST_F(InputSessionTest, ATwoByTwoObjectFollowsTheGridJointUnderTheFingerOneRetargetPerChange) {
  Define("Wagon", true, 2, 2);
  DrawnObject* wagon = Place("Wagon", 2, 3);  // centred on the joint (3, 4)
  Frames(2);
  input().PressAt(kFinger, ScreenOfGrid(3.0f, 4.0f));
  Frames(1);
  ASSERT_EQ(mover().ActiveObject(), wagon);

  struct Step {
    float gridX;
    float gridY;
    int cornerX;
    int cornerY;
  };
  // A finger off a joint by less than half a cell keeps the rectangle of the nearest joint.
  const Step steps[] = {{4.0f, 4.0f, 3, 3}, {4.3f, 4.2f, 3, 3}, {4.0f, 5.0f, 3, 4}, {3.7f, 5.4f, 3, 4}};
  bool first = true;
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.gridX) + ", " + std::to_string(step.gridY));
    input().MoveTo(kFinger, ScreenOfGrid(step.gridX, step.gridY));
    Frames(first ? 2 : 1);  // the first move starts the drag
    first = false;
    EXPECT_EQ(mover().State(), S::ObjectDragging);
    EXPECT_TRUE(Holds(*wagon, step.cornerX, step.cornerY, 2, 2)) << wagon->GetMetaCell()->ToString();
  }
  Release();
  Frames(120);
  EXPECT_TRUE(Holds(*wagon, 3, 4, 2, 2));
  EXPECT_EQ(wagon->MatchState(), MatchStateID::Idle);
  EXPECT_LT(platform::Vector2::Distance(wagon->Position2D(), MetaCell(*board, 3, 4, 2, 2).Center()), 1e-4f);
}

TEST_F(InputSessionTest, ASwapThatCannotFitSelectsTheTappedObjectInstead) {
  MasterObjectMover::AllowTapTapToSwapObjects = true;
  MasterObjectMover::MouseDownOnNewObjectAlwaysSelectsNewObject = false;
  Define("Wagon", true, 2, 2);
  Define("Crate");
  DrawnObject* wagon = Place("Wagon", 2, 3);
  // The 2 x 2 rectangle at the crate's cell would cover the map's object at (5, 4).
  ASSERT_NE(board->GetCell(5, 4)->Occupant(), nullptr);
  DrawnObject* crate = Place("Crate", 5, 3);
  Frames(2);

  input().PressAt(kFinger, ScreenOfGrid(3.0f, 4.0f));
  Frames(1);
  Release();
  ASSERT_EQ(mover().ActiveObject(), wagon);
  Tap(5, 3);
  EXPECT_EQ(mover().ActiveObject(), crate);
  EXPECT_TRUE(crate->Selected());
  EXPECT_FALSE(wagon->Selected());
  EXPECT_TRUE(Holds(*wagon, 2, 3, 2, 2));
  EXPECT_TRUE(Holds(*crate, 5, 3));
}

TEST_F(InputSessionTest, PressingAnotherObjectSelectsItInstead) {
  Define("Crate");
  Define("Barrel");
  DrawnObject* crate = Place("Crate", 2, 4);
  DrawnObject* barrel = Place("Barrel", 4, 4);
  Frames(2);
  Tap(2, 4);
  Press(4, 4);
  EXPECT_EQ(mover().ActiveObject(), barrel);
  EXPECT_EQ(mover().PreviousObject(), crate);
  EXPECT_FALSE(crate->Selected());
  EXPECT_TRUE(barrel->Selected());
  Release();
  EXPECT_TRUE(Holds(*crate, 2, 4));
  EXPECT_TRUE(Holds(*barrel, 4, 4));
}

TEST_F(InputSessionTest, AGameActionListenerThatThrowsStopsNeitherTheOtherListenersNorTheMerge) {
  std::string output;
  const std::string kind = MergeableKind(&output);
  ASSERT_FALSE(kind.empty()) << "the content has no plain mergeable object";
  GameActionHandler::ConnectBoard();
  GameActionHandler::OnAction.AddListener(
      [](GameActionTypeID, DrawnObject*, std::int32_t) { throw std::runtime_error("a feature failed"); });
  std::vector<GameActionTypeID> heard;
  GameActionHandler::OnAction.AddListener(
      [&heard](GameActionTypeID id, DrawnObject*, std::int32_t) { heard.push_back(id); });

  Place(kind, 2, 4);
  Place(kind, 3, 4);
  Place(kind, 5, 3);
  Frames(2);
  Press(5, 3);
  MoveTo(4, 3);
  Frames(1);
  MoveTo(4, 4);
  Frames(3);
  Release();
  Frames(240);

  EXPECT_TRUE(LiveObjectsOf(kind).empty());
  EXPECT_EQ(LiveObjectsOf(output).size(), 1u) << "the merge completed";
  for (const GameActionTypeID id : {GameActionTypeID::Select, GameActionTypeID::Match, GameActionTypeID::Match3,
                                    GameActionTypeID::Create}) {
    SCOPED_TRACE(ToString(id));
    EXPECT_NE(std::find(heard.begin(), heard.end(), id), heard.end()) << "the listener after the failing one";
  }
  EXPECT_EQ(static_cast<std::size_t>(log.Count("a feature failed")), heard.size()) << "each failure is logged";
  log.Clear();
  GameActionHandler::OnAction.RemoveAllListeners();
  GameActionHandler::DisconnectBoard();
}

}  // namespace
}  // namespace ashvale::game_test
