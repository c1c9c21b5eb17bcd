// Scripted touches at 400 dots per inch on a built-in level with the camera manager on the main
// camera, stepped frame by frame through the level's late pass (input, drag and drop, camera, the
// frame's end): the grab offset of a drag, taps and double taps, the drag thresholds, pinch zoom and
// its limits, the drag of the view with its glide and the spring back into the bounds, edge
// scrolling, presses over a dialog, the scene-object tap recogniser, the viewport animator and the
// touch scale.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "InputSessionTestSupport.h"
#include "core/DebugSwitches.h"
#include "game/CameraManager.h"
#include "game/CameraViewportAnimator.h"
#include "game/GameObjectTouchScale.h"
#include "game/IGameObjectInputListener.h"
#include "platform/engine/Collider2D.h"
#include "support/OwnSlot.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/PopupQueue.h"

namespace ashvale::game_test {
namespace {

using S = ObjectMovementStateID;
using C = CameraStateID;

constexpr float kDpi = 400.0f;

// A board object that counts the taps the mover hands it.
class CountingObject : public DrawnObject {
 public:
  int taps = 0;
  int doubleTaps = 0;
  void Tapped() override {
    ++taps;
    DrawnObject::Tapped();
  }
  void DoubleTapped() override {
    ++doubleTaps;
    DrawnObject::DoubleTapped();
  }
};

// A scene object that writes down what the tap recogniser tells it.
class RecordingListener : public platform::Component, public IGameObjectInputListener {
 public:
  RecordingListener() : platform::Component(platform::Ticks::None) {}
  std::vector<std::string> calls;
  void On_GameObject_Tapped() override { calls.emplace_back("Tapped"); }
  void On_GameObject_DoubleTapped() override { calls.emplace_back("DoubleTapped"); }
  void On_GameObject_Held() override {
    if (calls.empty() || calls.back() != "Held") calls.emplace_back("Held");
  }
  void On_GameObject_Released() override { calls.emplace_back("Released"); }
  void On_GameObject_Hovered() override {}
};

class CameraInputTest : public InputSessionFixture {
 protected:
  void SetUp() override {
    InputSessionFixture::SetUp();
    engine.application().screenDpi = kDpi;
    manager = camera->AddComponent<CameraManager>();
    DEBUG::ResetToDefaults();
    LoadLevel("Level_Start_1");
    const GridBounds& box = board->Bounds();
    manager->bounds = platform::Bounds(box.center, box.size);
    manager->SetUpForLevel(false, false);
    Frames(2);
  }

  void TearDown() override {
    DEBUG::ResetToDefaults();
    InputSessionFixture::TearDown();
  }

  using InputSessionFixture::MoveTo;

  platform::Camera& cam() const { return *camera->GetComponent<platform::Camera>(); }
  platform::Vector3 CameraAt() const { return camera->transform().position(); }

  // A whole-pixel screen point of a cell's centre.
  platform::Vector2 PixelOf(int x, int y) const {
    const platform::Vector2 p = ScreenOf(x, y);
    return {std::floor(p.x), std::floor(p.y)};
  }
  platform::Vector2 ScreenOfWorld(const platform::Vector2& world) const {
    const platform::Vector3 s = cam().WorldToScreenPoint({world.x, world.y, 0.0f});
    return {s.x, s.y};
  }

  void PressAt(const platform::Vector2& p, int finger = kFinger) {
    input().PressAt(finger, p);
    Frames(1);
  }
  void MoveTo(const platform::Vector2& p, int finger = kFinger) {
    input().MoveTo(finger, p);
    Frames(1);
  }

  CountingObject* PlaceCounting(const std::string& prefab, int x, int y) {
    const auto& definition = MatchObjectDefinition::Definitions[prefab];
    const MetaCell cells(*board, x, y, definition->WidthInTiles, definition->HeightInTiles);
    EXPECT_TRUE(cells.HasCell() && !cells.Occupied()) << x << "," << y;
    auto* object = engine.CreateGameObject(prefab)->AddComponent<CountingObject>();
    object->SetDefinition(definition);
    object->SetRootPosition(cells.Center());
    object->OccupyMetaCell(cells);
    object->MainInitialization();
    return object;
  }

  bool InBounds() const {
    const platform::Vector3 at = CameraAt();
    return manager->bounds->Contains({at.x, at.y, 0.0f});
  }
  // How far the view lies outside its bounds (the spring takes a share each frame, so it comes as
  // close as the float steps allow).
  float Overshoot() const {
    const platform::Vector3 at = CameraAt();
    const platform::Vector3 lo = manager->bounds->min();
    const platform::Vector3 hi = manager->bounds->max();
    return std::max({lo.x - at.x, at.x - hi.x, lo.y - at.y, at.y - hi.y, 0.0f});
  }

  testing_support::OwnSlot<PopupQueue> popups;
  CameraManager* manager = nullptr;
};

TEST_F(CameraInputTest, PressMoveReleaseDragsWithTheGrabOffsetAndDropsWithoutMovingTheView) {
  Define("Crate");
  DrawnObject* crate = Place("Crate", 2, 4);
  Frames(2);
  ASSERT_NE(board->GetCell(5, 5), nullptr);
  ASSERT_NE(board->GetCell(4, 5), nullptr);
  ASSERT_EQ(board->GetCell(5, 5)->Occupant(), nullptr);
  ASSERT_EQ(board->GetCell(4, 5)->Occupant(), nullptr);
  const platform::Vector3 view = CameraAt();
  const auto pixel = [this](float gridX, float gridY) {
    const platform::Vector2 p = ScreenOfGrid(gridX, gridY);
    return platform::Vector2{std::floor(p.x), std::floor(p.y)};
  };
  // Grabbed 0.4 of a cell left of its centre, the object keeps that offset: with the finger 0.7
  // left of the centre of (5, 5), over (4, 5), the object is held over (5, 5).
  PressAt(pixel(2.1f, 4.5f));
  EXPECT_EQ(mover().State(), S::ObjectSelected_MouseDown);
  MoveTo(pixel(3.5f, 5.0f));
  ASSERT_EQ(mover().State(), S::ObjectDragging);
  MoveTo(pixel(4.8f, 5.5f));
  ASSERT_TRUE(crate->TargetMetaCell().has_value());
  EXPECT_EQ(*crate->TargetMetaCell(), MetaCell(*board, 5, 5, 1, 1)) << "the cell under the finger is (4, 5)";
  EXPECT_EQ(manager->State(), C::Idle);
  Release();
  EXPECT_EQ(mover().State(), S::None);
  EXPECT_TRUE(Holds(*crate, 5, 5));
  EXPECT_EQ(CameraAt(), view) << "a press on a draggable object never moves the view";
  Frames(120);
  EXPECT_LT(platform::Vector2::Distance(crate->Position2D(), board->GetCell(5, 5)->Center()), 1e-4f);
}

TEST_F(CameraInputTest, AQuickReTapDoubleTapsAndHeldPressesAreNoTaps) {
  Define("Crate");
  CountingObject* crate = PlaceCounting("Crate", 2, 4);
  Frames(2);
  // Tap, then tap again at once: one Tapped, then DoubleTapped, and the object is deselected.
  Tap(2, 4);
  EXPECT_EQ(crate->taps, 1);
  EXPECT_TRUE(crate->Selected());
  Tap(2, 4);
  EXPECT_EQ(crate->doubleTaps, 1);
  EXPECT_EQ(crate->taps, 1);
  EXPECT_FALSE(crate->Selected());
  // A press held past the 0.6 s window is no tap; the object stays selected.
  Frames(60);
  Press(2, 4);
  Frames(40);
  Release();
  EXPECT_EQ(crate->taps, 1);
  EXPECT_TRUE(crate->Selected());
  EXPECT_EQ(mover().State(), S::ObjectSelected_NoMouseDown);
  // A slow second press on it only deselects.
  Frames(60);
  Tap(2, 4);
  EXPECT_EQ(crate->taps, 1);
  EXPECT_EQ(crate->doubleTaps, 1);
  EXPECT_FALSE(crate->Selected());
}

// The distances at which a press turns into a drag of the object (more than 0.1 inch) and of the
// view (0.15 inch or more), at 400 dots per inch.
struct ThresholdCase {
  const char* name;
  bool onObject;
  float pixels;
  bool drags;
};

TEST_F(CameraInputTest, DragThresholdsAreMeasuredInInchesAtTheScreensDensity) {
  Define("Crate");
  DrawnObject* crate = Place("Crate", 2, 4);
  Frames(2);
  const ThresholdCase cases[] = {
      {"object, 0.1 inch", true, 40.0f, false},
      {"object, just over 0.1 inch", true, 41.0f, true},
      {"view, just under 0.15 inch", false, 59.0f, false},
      {"view, 0.15 inch", false, 60.0f, true},
  };
  for (const ThresholdCase& c : cases) {
    SCOPED_TRACE(c.name);
    mover().DeselectActiveObject(FromObjectDeselect::No);
    const platform::Vector3 view = CameraAt();
    const platform::Vector2 start =
        c.onObject ? ScreenOfWorld(crate->Root().transform().position().XY()) : PixelOf(4, 5);
    const platform::Vector2 p{std::floor(start.x), std::floor(start.y)};
    PressAt(p);
    if (!c.onObject) EXPECT_EQ(manager->State(), C::PreDragBuffer);
    MoveTo({p.x, p.y + c.pixels});
    if (c.onObject) {
      EXPECT_EQ(mover().State() == S::ObjectDragging, c.drags);
      EXPECT_EQ(manager->State(), C::Idle);
    } else {
      EXPECT_EQ(manager->State() == C::Drag, c.drags);
      EXPECT_EQ(CameraAt(), view) << "the frame that leaves the dead zone does not move the view yet";
    }
    Release();
    Frames(60);
    EXPECT_EQ(manager->State(), C::Idle);
  }
}

TEST_F(CameraInputTest, APinchZoomsFromItsSecondFrameWithinOneToTwelveAndThreeFingersDoNot) {
  manager->SetZoom(6.0f);
  input().PressAt(0, {520.0f, 960.0f});
  input().PressAt(1, {560.0f, 960.0f});
  Frames(1);
  EXPECT_EQ(InputManager::FingerCount(), 2);
  EXPECT_EQ(manager->Zoom(), 6.0f) << "the first two-finger frame changes no zoom";

  // Fingers apart: zooming in, down to the narrowest size 1.
  float previous = manager->Zoom();
  for (int step = 1; step <= 20; ++step) {
    input().MoveTo(0, {520.0f - 25.0f * static_cast<float>(step), 960.0f});
    input().MoveTo(1, {560.0f + 25.0f * static_cast<float>(step), 960.0f});
    Frames(1);
    EXPECT_LT(manager->Zoom(), previous + 1e-6f) << "step " << step;
    EXPECT_GE(manager->Zoom(), 1.0f);
    previous = manager->Zoom();
  }
  EXPECT_FLOAT_EQ(manager->Zoom(), 1.0f);
  // Fingers together: zooming out, up to the widest size 12.
  manager->SetZoom(6.0f);
  for (int step = 1; step <= 20; ++step) {
    input().MoveTo(0, {20.0f + 25.0f * static_cast<float>(step), 960.0f});
    input().MoveTo(1, {1060.0f - 25.0f * static_cast<float>(step), 960.0f});
    Frames(1);
    EXPECT_LE(manager->Zoom(), 12.0f);
  }
  EXPECT_FLOAT_EQ(manager->Zoom(), 12.0f);
  input().Release(0);
  input().Release(1);
  Frames(3);

  // Three fingers: no pinch, whatever the first two do.
  manager->SetZoom(6.0f);
  input().PressAt(0, {440.0f, 960.0f});
  input().PressAt(1, {640.0f, 960.0f});
  input().PressAt(2, {540.0f, 700.0f});
  Frames(1);
  for (int step = 1; step <= 5; ++step) {
    input().MoveTo(0, {440.0f - 30.0f * static_cast<float>(step), 960.0f});
    input().MoveTo(1, {640.0f + 30.0f * static_cast<float>(step), 960.0f});
    Frames(1);
    EXPECT_FALSE(InputManager::ZoomTouch_IsZooming());
    EXPECT_FLOAT_EQ(manager->Zoom(), 6.0f);
  }
  EXPECT_EQ(mover().State(), S::None) << "more than one finger selects nothing";
}

TEST_F(CameraInputTest, ADragPastTheEdgeSpringsBackAThirdOfTheOvershootEachFrame) {
  const platform::Vector3 lo = manager->bounds->min();
  // Left of the bounds and at rest: each frame takes back 0.33 of what is left over.
  camera->transform().SetPosition({lo.x - 3.0f, manager->bounds->center.y, -10.0f});
  float overshoot = 3.0f;
  for (int frame = 0; frame < 5; ++frame) {
    Frames(1);
    overshoot *= 1.0f - CameraManager::k_outOfBoundsSpringFactor;
    EXPECT_NEAR(lo.x - CameraAt().x, overshoot, 1e-3f) << "frame " << frame;
  }

  // A fast drag of the ground carries the view out; after the release it glides and comes back.
  camera->transform().SetPosition({manager->bounds->center.x, manager->bounds->center.y, -10.0f});
  Frames(1);
  // From an empty cell toward the far side of the screen.
  platform::Vector2 finger = PixelOf(4, 5);
  const float step = finger.x < 540.0f ? 65.0f : -65.0f;
  PressAt(finger);
  ASSERT_EQ(manager->State(), C::PreDragBuffer);
  bool wentOut = false;
  for (int i = 0; i < 10; ++i) {
    finger.x += step;
    MoveTo(finger);
    wentOut = wentOut || !InBounds();
  }
  EXPECT_EQ(manager->State(), C::Drag);
  ASSERT_TRUE(wentOut) << "the drag should carry the view past the edge; bounds " << manager->bounds->min().x << ".."
                       << manager->bounds->max().x << ", view at " << CameraAt().x << ", finger from "
                       << PixelOf(4, 5).x;
  Release(1);
  EXPECT_EQ(manager->State(), C::DragResidual);
  EXPECT_NE(manager->ResidualVelocityAtMouseUp(), platform::Vector3{});
  Frames(32);
  EXPECT_EQ(manager->State(), C::Idle) << "the glide lasts at most 0.5 s in a level";
  Frames(60);
  EXPECT_LT(Overshoot(), 1e-4f);
  EXPECT_FLOAT_EQ(CameraAt().z, -10.0f);
}

TEST_F(CameraInputTest, AReleaseRightAfterTheFirstDragFrameGivesNoGlide) {
  const platform::Vector2 p = PixelOf(4, 5);
  PressAt(p);
  MoveTo({p.x + 80.0f, p.y});
  ASSERT_EQ(manager->State(), C::Drag);
  const platform::Vector3 view = CameraAt();
  Release(1);
  EXPECT_EQ(manager->State(), C::DragResidual);
  EXPECT_EQ(manager->ResidualVelocityAtMouseUp(), platform::Vector3{});
  Frames(2);
  EXPECT_EQ(manager->State(), C::Idle);
  EXPECT_EQ(CameraAt(), view);
}

TEST_F(CameraInputTest, WithAnObjectSelectedADragOfTheGroundKeepsItSelectedWhereItIs) {
  Define("Crate");
  DrawnObject* crate = Place("Crate", 2, 4);
  Frames(2);
  Tap(2, 4);
  ASSERT_TRUE(crate->Selected());
  const platform::Vector2 p = PixelOf(4, 5);
  PressAt(p);
  EXPECT_EQ(mover().State(), S::ObjectSelected_ReclickMouseDownOnNothingSelectable);
  for (int step = 1; step <= 4; ++step) MoveTo({p.x + 40.0f * static_cast<float>(step), p.y});
  EXPECT_EQ(manager->State(), C::Drag);
  Release();
  EXPECT_EQ(mover().State(), S::ObjectSelected_NoMouseDown);
  EXPECT_TRUE(crate->Selected());
  EXPECT_TRUE(Holds(*crate, 2, 4));
}

TEST_F(CameraInputTest, AnObjectHeldAtTheScreensEdgePushesTheViewUnlessScrollLocked) {
  Define("Crate");
  DrawnObject* crate = Place("Crate", 4, 5);
  Frames(2);
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "scroll-locked" : "free");
    manager->isLocked = locked;
    camera->transform().SetPosition({manager->bounds->center.x, manager->bounds->center.y, -10.0f});
    const platform::Vector2 p = ScreenOfWorld(crate->Root().transform().position().XY());
    PressAt({std::floor(p.x), std::floor(p.y)});
    MoveTo({std::floor(p.x) + 60.0f, std::floor(p.y)});
    ASSERT_TRUE(MasterObjectMover::IsDraggingObject());
    const float before = CameraAt().x;
    // Far right: 0.99 of the width is 0.065 into the 0.075 edge zone.
    MoveTo({1069.0f, std::floor(p.y)});
    Frames(3);
    if (locked) {
      EXPECT_EQ(CameraAt().x, before);
    } else {
      EXPECT_GT(CameraAt().x, before);
    }
    Release();
    Frames(120);
  }
}

TEST_F(CameraInputTest, APressNearTheScreensEdgeSelectsNothingUnlessScrollLocked) {
  Define("Crate");
  DrawnObject* crate = Place("Crate", 4, 5);
  Frames(2);
  // The view moved so that the crate shows 20 px from the left edge (under 3.5 % of the width).
  const platform::Vector2 shown = ScreenOfWorld(crate->Root().transform().position().XY());
  const float pixelsPerUnit = ScreenOfWorld({1.0f, 0.0f}).x - ScreenOfWorld({0.0f, 0.0f}).x;
  const platform::Vector3 at = CameraAt();
  manager->bounds.reset();
  camera->transform().SetPosition({at.x + (shown.x - 20.0f) / pixelsPerUnit, at.y, at.z});
  const platform::Vector2 p = ScreenOfWorld(crate->Root().transform().position().XY());
  ASSERT_NEAR(p.x, 20.0f, 1.0f);
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "scroll-locked" : "free");
    manager->isLocked = locked;
    PressAt({std::floor(p.x), std::floor(p.y)});
    EXPECT_EQ(crate->Selected(), locked);
    input().Release(kFinger);
    Frames(2);
    mover().DeselectActiveObject(FromObjectDeselect::No);
  }
}

TEST_F(CameraInputTest, ThePointerOverTheInterfaceBelongsToTheInterface) {
  Define("Crate");
  DrawnObject* crate = Place("Crate", 2, 4);
  Frames(2);
  const platform::Vector2 p = PixelOf(2, 4);
  GlobalsSceneHooks hooks;
  hooks.inLevelOrHome = [] { return true; };
  hooks.isScreenPosOverUgui = [p](const platform::Vector2& point) {
    return std::fabs(point.x - p.x) < 30.0f && std::fabs(point.y - p.y) < 30.0f;
  };
  *sceneHooks = hooks;
  EXPECT_TRUE(InputManager::IsScreenPosOverUgui(p));
  // Over the interface: no object under the finger, and the view does not take the press.
  PressAt(p);
  EXPECT_FALSE(crate->Selected());
  EXPECT_EQ(manager->State(), C::Idle);
  input().Release(kFinger);
  Frames(2);
  // A press on the ground that slides under the interface leaves the view's dead zone for idle.
  const platform::Vector2 ground = PixelOf(4, 5);
  ASSERT_FALSE(InputManager::IsScreenPosOverUgui(ground));
  PressAt(ground);
  ASSERT_EQ(manager->State(), C::PreDragBuffer);
  MoveTo(p);
  EXPECT_EQ(manager->State(), C::Idle);
  input().Release(kFinger);
  Frames(2);
}

TEST_F(CameraInputTest, APressThatBeganOverADialogIsIgnoredUntilItsRelease) {
  Define("Crate");
  DrawnObject* crate = Place("Crate", 2, 4);
  Frames(2);
  // An object that counts as a dialog on screen while it is active.
  platform::GameObject* dialog = engine.CreateGameObject("Dialog");
  dialog->AddComponent<ModalDialogCounter>();
  Press(2, 4);
  EXPECT_TRUE(mover().IgnoringInputUntilMouseUp());
  dialog->SetActive(false);
  MoveTo(4, 5);
  Frames(3);
  EXPECT_FALSE(crate->Selected());
  EXPECT_EQ(mover().State(), S::None);
  Release();
  EXPECT_FALSE(mover().IgnoringInputUntilMouseUp());
  Tap(2, 4);
  EXPECT_TRUE(crate->Selected());
}

// The tap recogniser of scene objects: a tap is a press and release within 0.6 s and 0.1 inch, a
// double tap a second one on the same object soon after. Released comes before the tap it makes.
struct SceneTapCase {
  const char* name;
  int holdFrames;      // frames held after the press frame
  float movePixels;    // how far the finger moves while held
  int secondTapAfter;  // frames after the first tap before a second one (-1: none)
  std::vector<std::string> expected;
};

TEST_F(CameraInputTest, SceneObjectsHearTapsDoubleTapsHoldsAndReleases) {
  // A listening object off the board's objects, near the screen's upper-left corner.
  const platform::Vector2 at{150.0f, 1700.0f};
  const platform::Vector3 spot = cam().ScreenToWorldPoint({at.x, at.y, 10.0f});
  auto* object = engine.CreateGameObject("Shortcut");
  object->transform().SetPosition({spot.x, spot.y, 0.0f});
  object->AddComponent<platform::BoxCollider2D>()->SetSize({3.0f, 3.0f});
  auto* listener = object->AddComponent<RecordingListener>();
  Frames(1);
  const SceneTapCase cases[] = {
      {"quick tap", 1, 0.0f, -1, {"Held", "Released", "Tapped"}},
      {"quick re-tap", 1, 0.0f, 5, {"Held", "Released", "Tapped", "Held", "Released", "DoubleTapped"}},
      {"slow re-tap", 1, 0.0f, 45, {"Held", "Released", "Tapped", "Held", "Released", "Tapped"}},
      {"held 0.6 s", 36, 0.0f, -1, {"Held", "Released"}},
      {"moved over 0.1 inch", 2, 41.0f, -1, {"Held", "Released"}},
  };
  for (const SceneTapCase& c : cases) {
    SCOPED_TRACE(c.name);
    Frames(60);
    listener->calls.clear();
    const auto tap = [&] {
      PressAt(at);
      if (c.movePixels > 0.0f) MoveTo({at.x + c.movePixels, at.y});
      Frames(c.holdFrames);
      input().Release(kFinger);
      Frames(2);
    };
    tap();
    if (c.secondTapAfter >= 0) {
      Frames(c.secondTapAfter);
      tap();
    }
    EXPECT_EQ(listener->calls, c.expected);
  }
}

TEST_F(CameraInputTest, FollowGlideSwoopAndTheScrollLock) {
  Define("Crate");
  DrawnObject* crate = Place("Crate", 5, 6);
  Frames(2);
  manager->isLocked = true;
  CameraManager::SetFollowTarget(crate, true, false);
  EXPECT_FALSE(manager->IsFollowingTarget()) << "the scroll lock refuses a follow that is not forced";
  CameraManager::SetFollowTarget(crate, true, true);
  EXPECT_EQ(manager->State(), C::GlideToFollowTarget);
  manager->isLocked = false;
  Frames(240);
  EXPECT_EQ(manager->State(), C::Follow);
  EXPECT_LT(platform::Vector2::Distance(CameraAt().XY(), crate->DrawnCenter().XY()), 0.011f);
  CameraManager::ClearFollowTarget();
  EXPECT_FALSE(manager->IsFollowingTarget());
  EXPECT_EQ(manager->State(), C::Idle);

  int arrived = 0;
  const platform::Vector2 goal = board->GetCell(3, 3)->Center();
  manager->SwoopTo(
      goal.x, goal.y, [&arrived] { ++arrived; }, 0.2f);
  EXPECT_EQ(manager->State(), C::GlideToPosition);
  Frames(240);
  EXPECT_EQ(arrived, 1);
  EXPECT_EQ(manager->State(), C::Idle);
  EXPECT_LT(platform::Vector2::Distance(CameraAt().XY(), goal), 1e-4f);

  // With a 200 px panel on the left the destination shows in the middle of the rest of the screen.
  const platform::Vector2 side = board->GetCell(4, 4)->Center();
  manager->SwoopTo(side.x, side.y, 200, 0, 0, 0);
  Frames(240);
  EXPECT_EQ(manager->State(), C::Idle);
  const platform::Vector2 shown = ScreenOfWorld(side);
  EXPECT_NEAR(shown.x, 640.0f, 1.0f);
  EXPECT_NEAR(shown.y, 960.0f, 1.0f);
  manager->CenterAt(goal.x, goal.y);
  EXPECT_EQ(manager->State(), C::JumpToPosition);
  Frames(1);
  EXPECT_EQ(manager->State(), C::Idle);
  EXPECT_LT(platform::Vector2::Distance(CameraAt().XY(), goal), 1e-4f);

  SaveData_Camera saved = manager->GetSaveDataObject();
  EXPECT_EQ(saved.m_position, CameraAt());
  saved.m_orthographicSize = 0.25f;
  manager->InitFromSaveData(saved);
  EXPECT_FLOAT_EQ(manager->Zoom(), 1.0f) << "a saved size below 1 is raised to 1";
}

TEST_F(CameraInputTest, APanelSlidInNarrowsTheViewportAndASecondAnimatorTakesOver) {
  auto* panel = engine.CreateGameObject("Side Panel");
  auto* animator = panel->AddComponent<CameraViewportAnimator>();
  animator->_referenceTransform = platform::Rect{0.0f, 0.0f, 400.0f, 800.0f};
  animator->_uiWidth = 100.0f;
  auto* listener = camera->AddComponent<CameraViewportListener>();
  listener->_camera = &cam();
  animator->_lerp = 1.0f;
  Frames(1);
  EXPECT_FLOAT_EQ(cam().rect().width, 0.75f);
  // The pointer's x share now counts against the narrower viewport.
  PressAt({405.0f, 960.0f});
  EXPECT_NEAR(InputManager::MouseFingerXPercent(), 405.0f / 810.0f, 1e-4f);
  input().Release(kFinger);
  Frames(2);

  const std::size_t listeners = CameraViewportAnimator::ListenerCount();
  auto* second = engine.CreateGameObject("Other Panel")->AddComponent<CameraViewportAnimator>();
  EXPECT_TRUE(log.Contains("CameraViewportAnimator was just hijacked!"));
  EXPECT_EQ(CameraViewportAnimator::Instance(), second);
  EXPECT_EQ(CameraViewportAnimator::ListenerCount(), listeners);
  engine.Destroy(listener);
  Frames(1);
  EXPECT_EQ(CameraViewportAnimator::ListenerCount(), listeners - 1);
}

TEST_F(CameraInputTest, ThePressedScaleGrowsWhileCalledAndShrinksBackFromTheFourthQuietFrame) {
  auto* object = engine.CreateGameObject("Button");
  auto* scale = object->AddComponent<GameObjectTouchScale>();
  const float dt = static_cast<float>(kFrame);
  scale->Pressed();
  EXPECT_NEAR(object->transform().localScale().x, 1.0f + 2.0f * dt, 1e-5f);
  Frames(3);
  EXPECT_NEAR(object->transform().localScale().x, 1.0f + 2.0f * dt, 1e-5f) << "three quiet frames keep the size";
  Frames(1);
  EXPECT_NEAR(object->transform().localScale().x, 1.0f, 1e-5f);
  Frames(1);
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 1.0f);
  EXPECT_FALSE(scale->enabled());
}

}  // namespace
}  // namespace ashvale::game_test

namespace ashvale::game_test {
namespace {

// The maps' late pass as the game root runs it: map input, the camera, the frame's end.
class MapLatePass : public platform::Component {
 public:
  MapLatePass() : Component(platform::Ticks::LateUpdate) {}

 protected:
  void LateUpdate() override {
    InputManager::LateUpdate_WorldMap();
    if (CameraManager* manager = CameraManager::Instance()) manager->LateUpdate_Custom();
    InputManager::FinalUpdate();
  }
};

// On the world map a wheel notch pans the view sideways, at the bounds' middle height, and zooms
// nothing: both size limits are 3.
TEST(CameraWorldMap, AWheelNotchPansSidewaysAndLeavesTheSize) {
  InputManager::ResetState();
  platform::Engine engine;
  CameraManager* manager = nullptr;
  engine.RegisterScene("Scene_WorldMap", [&manager](platform::Engine& e) {
    platform::GameObject* object = e.CreateGameObject("Main Camera");
    object->SetTag(platform::Camera::kMainCameraTag);
    object->AddComponent<platform::Camera>()->SetOrthographicSize(3.0f);
    object->transform().SetPosition({0.0f, 4.0f, -10.0f});
    manager = object->AddComponent<CameraManager>();
    e.CreateGameObject("Game")->AddComponent<MapLatePass>();
  });
  engine.LoadScene("Scene_WorldMap");
  engine.RunFrames(1, 1.0 / 60.0);
  ASSERT_NE(manager, nullptr);
  manager->bounds = platform::Bounds({0.0f, 1.0f, 0.0f}, {40.0f, 10.0f, 20.0f});
  manager->SetUpForWorldMap();
  engine.input().ScrollWheel(0.5f);
  engine.RunFrames(1, 1.0 / 60.0);
  EXPECT_EQ(manager->State(), CameraStateID::Drag);
  EXPECT_FLOAT_EQ(manager->X(), -0.5f);
  EXPECT_FLOAT_EQ(manager->Y(), 1.0f) << "locked to the bounds' middle height";
  EXPECT_FLOAT_EQ(manager->Zoom(), 3.0f);
  engine.RunFrames(1, 1.0 / 60.0);
  EXPECT_EQ(manager->State(), CameraStateID::Idle) << "the wheel at rest ends its drag";
  EXPECT_FLOAT_EQ(manager->X(), -0.5f);
  InputManager::ResetState();
}

}  // namespace
}  // namespace ashvale::game_test
