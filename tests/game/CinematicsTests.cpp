// Cinematics, frame-stepped: a zoom cinematic slides the bars in, zooms and, ended, slides them out
// and gives pinch zoom back; a second start while one runs is refused; zooms below 1 only remember
// the size; a start that fails gives pinch zoom back at once; ending outside a level keeps the zoom.
// The HUD is hidden from the start until the bars are out again, and while a takeover shows until its
// OK button; the first merge's takeover is reported as a tutorial step.

#include <gtest/gtest.h>

#include <string>

#include "support/AnalyticsRecorder.h"
#include "game/CameraManager.h"
#include "game/CinematicsData.h"
#include "game/InputManager.h"
#include "game/QVCinematicController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "services/QVAnalyticsHelper.h"
#include "support/OwnSlot.h"
#include "ui/shell/UIPanelManager.h"
#include "ui/shell/UISceneBuilder.h"

namespace ashvale {
namespace {

// Steps the cinematic controller through fixed frames and checks what it does to the camera, the
// black bars, the HUD and the pinch-zoom flag. The tests call the controller's static methods,
// which act on the one instance the fixture builds. A start sets IsZoomDisabled and hides the HUD;
// the end of the cinematic, the OK button of a takeover or the destruction of the controller
// undoes both. The step of 1/16 s is exact in binary, so 16 frames add up to exactly one second
// and the frame counts below can be read as times.
constexpr double kStep = 1.0 / 16.0;

class CinematicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shell whose HUD roots a cinematic hides and shows.
    UISceneBuilder::Build(engine);
    AnalyticsRecorder::Clear();
    // The input manager is shared and is not rebuilt with the engine, so the flag is reset here
    // and again in TearDown; a test that stops in mid-cinematic would otherwise leave zoom
    // disabled for the next.
    InputManager::Current().IsZoomDisabled = false;
    platform::GameObject* cameraObject = engine.CreateGameObject("Main Camera");
    cameraObject->SetTag(platform::Camera::kMainCameraTag);
    camera = cameraObject->AddComponent<platform::Camera>();
    // This 10 is the size from before any cinematic, which the tests expect CurrentZoom() to
    // report.
    camera->SetOrthographicSize(10.0f);
    cameraObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
    cameraObject->AddComponent<CameraManager>();
    MakeController();
  }

  // Kept apart from SetUp because the last test destroys its controller and needs a fresh one for
  // its second case.
  void MakeController() {
    platform::GameObject* object = engine.CreateGameObject("Cinematics");
    // The object stays inactive while the component is added and its references are filled in, so
    // the controller wakes only at the SetActive(true) below, with bars, root and targets already
    // in place.
    object->SetActive(false);
    controller = object->AddComponent<QVCinematicController>();
    platform::GameObject* root = engine.CreateGameObject("RootContent", &object->transform());
    controller->RootContent = root;
    controller->TopBlackBar = top = engine.CreateGameObject("TopBlackBar", &root->transform());
    controller->BottomBlackBar = engine.CreateGameObject("BottomBlackBar", &root->transform());
    controller->ScreenTakeoverUI = engine.CreateGameObject("ScreenTakeoverUI", &root->transform());
    platform::GameObject* beacon = engine.CreateGameObject("Beacon");
    beacon->transform().SetPosition({3.0f, 4.0f, 0.0f});
    // Tests reach this target in two ways: directly as CinematicTargets[0], and by its object name
    // through a cinematic's TargetName "Beacon".
    controller->CinematicTargets.emplace_back(beacon);
    object->SetActive(true);
  }
  void TearDown() override {
    InputManager::Current().IsZoomDisabled = false;
    AnalyticsRecorder::Clear();
  }

  // Counts the first_steps events and checks the payload of each on the way; at() throws on a
  // missing field, so an incomplete event fails the test too.
  static int FirstStepsEvents() {
    int count = 0;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events()) {
      if (event.name != "first_steps") continue;
      ++count;
      EXPECT_EQ(event.data.at("level"), "Level_Start_1");
      EXPECT_EQ(event.data.at("tutorial_id"), "first_merge");
      EXPECT_EQ(event.data.at("step_number"), "1");
    }
    return count;
  }

  // Declared before the engine, so it is constructed first and destroyed last, and the shell state
  // is still there while the engine takes its objects down.
  testing_support::OwnSlot<UIShellState> shellState;
  platform::Engine engine;
  platform::Camera* camera = nullptr;
  QVCinematicController* controller = nullptr;
  platform::GameObject* top = nullptr;
};

TEST_F(CinematicsTest, AZoomCinematicRunsAndEndsGivingInputBack) {
  // The fixture never turns RootContent off, so the controller must have done it on waking.
  EXPECT_FALSE(controller->RootContent->activeSelf());
  ASSERT_TRUE(QVCinematicController::TryStartCinematicToGameObject(controller->CinematicTargets[0].Get(), {}, false,
                                                                   1.0f, 6.0f));
  EXPECT_TRUE(QVCinematicController::IsInCinematic());
  EXPECT_TRUE(InputManager::Current().IsZoomDisabled) << "no pinch zoom during a cinematic";
  EXPECT_TRUE(controller->RootContent->activeSelf());
  EXPECT_FALSE(QVCinematicController::TryStartCinematicZoom({}, 1.0f, 3.0f)) << "one at a time";

  engine.RunFrames(5, kStep);  // 0.31 s: the bars are in
  EXPECT_EQ(top->transform().localPosition(), QVCinematicController::kTopBarOnPosition);
  // With the 5 frames above this makes 17 frames, or 1.0625 s: one frame more than the zoom needs.
  engine.RunFrames(12, kStep);  // past the 1 s zoom
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 6.0f);
  // CurrentZoom() is the remembered size from before the zoom, not the camera's present 6.
  EXPECT_FLOAT_EQ(controller->CurrentZoom(), 10.0f);

  bool ended = false;
  QVCinematicController::EndCinematic(0.5f, true, [&ended] { ended = true; });
  // Eight frames are 0.5 s, which only uses up the delay passed to EndCinematic, so the cinematic
  // still counts as running. The callback and the release of zoom wait for the bars, which the
  // next 6 frames (0.375 s) cover.
  engine.RunFrames(8, kStep);  // the delay, the bars on their way out
  EXPECT_TRUE(QVCinematicController::IsInCinematic());
  engine.RunFrames(6, kStep);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(QVCinematicController::IsInCinematic());
  EXPECT_FALSE(InputManager::Current().IsZoomDisabled) << "pinch zoom is back";
  EXPECT_FALSE(controller->RootContent->activeSelf());
  EXPECT_EQ(top->transform().localPosition(), QVCinematicController::kTopBarOffPosition);
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 6.0f) << "outside a level the zoom is not returned";
}

TEST_F(CinematicsTest, ZoomsBelowOneOnlyRememberTheSize) {
  QVCinematicController::ZoomToSize(0.5f, 0.5f);
  engine.RunFrames(10, kStep);
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 10.0f);
  EXPECT_FLOAT_EQ(controller->CurrentZoom(), 10.0f);
  // Moving the camera to 7 tells the two cases apart: if the start with zoom 0 remembered the size
  // again, CurrentZoom() would now be 7 instead of 10.
  camera->SetOrthographicSize(7.0f);
  ASSERT_TRUE(QVCinematicController::TryStartCinematicZoom({}, 0.5f, 0.0f));
  EXPECT_FLOAT_EQ(controller->CurrentZoom(), 10.0f) << "a zoom of 0 does not touch the remembered size";
}

TEST_F(CinematicsTest, AStartThatFailsGivesPinchZoomBack) {
  CinematicsData toLevel;
  toLevel.ID = "ToTheMap";
  toLevel.LevelId = "Level_Grasslands_1";  // only on the world map
  EXPECT_FALSE(QVCinematicController::TryStartCinematic(toLevel, {}));
  EXPECT_FALSE(InputManager::Current().IsZoomDisabled);

  CinematicsData toNobody;
  toNobody.ID = "ToNobody";
  toNobody.TargetName = "NoSuchTarget";
  EXPECT_FALSE(QVCinematicController::TryStartCinematic(toNobody, {}));
  EXPECT_FALSE(InputManager::Current().IsZoomDisabled);
  EXPECT_FALSE(QVCinematicController::IsInCinematic());

  // A valid start after two failed ones shows that neither failure left a cinematic marked as
  // running, which would refuse this one.
  CinematicsData toBeacon;
  toBeacon.ID = "ToBeacon";
  toBeacon.TargetName = "Beacon";
  toBeacon.TransitionDuration = 0.5f;
  EXPECT_TRUE(QVCinematicController::TryStartCinematic(toBeacon, {}));
  EXPECT_TRUE(InputManager::Current().IsZoomDisabled);
}

TEST_F(CinematicsTest, TheHudIsHiddenFromTheStartUntilTheBarsAreOut) {
  struct Case {
    const char* name;
    bool (*start)(QVCinematicController&);
  };
  const Case cases[] = {
      {"zoom", [](QVCinematicController&) { return QVCinematicController::TryStartCinematicZoom({}, 0.5f, 6.0f); }},
      {"to a target",
       [](QVCinematicController& c) {
         return QVCinematicController::TryStartCinematicToGameObject(c.CinematicTargets[0].Get(), {}, true, 0.5f, 0.0f);
       }},
  };
  // Both cases share one controller, so each must end completely before the next can start; the
  // first assertion in the loop checks that the HUD really came back.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(UIPanelManager::IsHUDShown());
    ASSERT_TRUE(c.start(*controller));
    EXPECT_FALSE(UIPanelManager::IsHUDShown());
    engine.RunFrames(16, kStep);  // a second: bars in, the camera there
    EXPECT_FALSE(UIPanelManager::IsHUDShown());
    QVCinematicController::EndCinematic(0.25f, true, {});
    // Eight frames are 0.5 s: 0.25 s of delay and 0.25 s of the bars sliding out. Three more make
    // 0.6875 s, by which time the slide must be over and the HUD shown again.
    engine.RunFrames(8, kStep);  // the delay and most of the bars' way out
    EXPECT_FALSE(UIPanelManager::IsHUDShown()) << "the HUD comes back with the end, not before";
    EXPECT_TRUE(QVCinematicController::IsInCinematic());
    engine.RunFrames(3, kStep);
    EXPECT_FALSE(QVCinematicController::IsInCinematic());
    EXPECT_TRUE(UIPanelManager::IsHUDShown());
  }
}

TEST_F(CinematicsTest, ARefusedStartLeavesTheHudShown) {
  ASSERT_TRUE(QVCinematicController::TryStartCinematicZoom({}, 0.5f, 0.0f));
  UIPanelManager::ShowHUD(true);  // as if something showed it meanwhile
  // The refusal must come before the start hides anything: the HUD was turned on by hand just
  // above, so a hide done too early would show here.
  EXPECT_FALSE(QVCinematicController::TryStartCinematicZoom({}, 0.5f, 0.0f));
  EXPECT_TRUE(UIPanelManager::IsHUDShown());
  CinematicsData toNobody;
  toNobody.ID = "ToNobody";
  toNobody.TargetName = "NoSuchTarget";
  QVCinematicController::EndCinematic(0.0f, false, {});
  // Six frames (0.375 s) let the running cinematic finish, so the next start is turned down for
  // its unknown target and not because another one is still active.
  engine.RunFrames(6, kStep);
  EXPECT_FALSE(QVCinematicController::TryStartCinematic(toNobody, {}));
  EXPECT_TRUE(UIPanelManager::IsHUDShown());
}

TEST_F(CinematicsTest, ATakeoverHidesTheHudUntilItsOkButtonAndTheFirstMergeIsATutorialStep) {
  struct Case {
    const char* id;
    int firstSteps;
  };
  // The two takeovers differ only in their id, so it is the id that decides whether the tutorial
  // step is reported.
  const Case cases[] = {{"TutorialMerge", 1}, {"DragonHouseIntro", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Cleared for each case, since the event of the first would otherwise be counted in the
    // second, which expects 0.
    AnalyticsRecorder::Clear();
    CinematicsData takeover;
    takeover.ID = c.id;
    takeover.screenTakeoverId = "Takeover_Animation";
    takeover.Zoom = 0.0f;
    ASSERT_TRUE(QVCinematicController::TryStartCinematic(takeover, {}));
    EXPECT_FALSE(UIPanelManager::IsHUDShown());
    EXPECT_TRUE(controller->ScreenTakeoverUI->activeSelf());
    // The event is checked before any frame runs, so it has to be sent by the start call itself.
    EXPECT_EQ(FirstStepsEvents(), c.firstSteps);
    engine.RunFrames(10, kStep);
    EXPECT_FALSE(UIPanelManager::IsHUDShown()) << "a takeover stays until its OK button";
    // No frames follow the click: the HUD, pinch zoom and root content must all be restored within
    // this call.
    QVCinematicController::OnOKClicked();
    EXPECT_TRUE(UIPanelManager::IsHUDShown());
    EXPECT_FALSE(InputManager::Current().IsZoomDisabled);
    EXPECT_FALSE(controller->RootContent->activeSelf());
  }
}

TEST_F(CinematicsTest, AControllerGoingWithItsSceneMidwayGivesZoomAndTheHudBack) {
  struct Case {
    const char* name;
    bool takeover;
  };
  for (const Case& c : {Case{"a camera cinematic", false}, Case{"a takeover", true}}) {
    SCOPED_TRACE(c.name);
    // The first case leaves the pointer null, so the second begins by building a new controller.
    if (!controller) MakeController();
    if (c.takeover) {
      CinematicsData takeover;
      takeover.ID = "Intro";
      takeover.screenTakeoverId = "Takeover_Animation";
      ASSERT_TRUE(QVCinematicController::TryStartCinematic(takeover, {}));
    } else {
      ASSERT_TRUE(QVCinematicController::TryStartCinematicToGameObject(controller->CinematicTargets[0].Get(), {}, true,
                                                                       1.0f, 0.0f));
    }
    // Four frames are 0.25 s, well inside the 1 s transition, so the controller is destroyed while
    // its cinematic is still under way.
    engine.RunFrames(4, kStep);
    ASSERT_TRUE(InputManager::Current().IsZoomDisabled);
    ASSERT_FALSE(UIPanelManager::IsHUDShown());
    engine.Destroy(&controller->gameObject());
    engine.RunFrames(1, kStep);
    // The component is gone after the frame above, so the pointer would dangle; null also tells
    // the next case to build a new controller.
    controller = nullptr;
    EXPECT_EQ(QVCinematicController::Instance(), nullptr);
    EXPECT_FALSE(InputManager::Current().IsZoomDisabled);
    EXPECT_TRUE(UIPanelManager::IsHUDShown());
  }
}

}  // namespace
}  // namespace ashvale
