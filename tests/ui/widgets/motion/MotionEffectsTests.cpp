// Pictures moved by the device and the camera: the gyroscope effects integrate the rotation rate
// (57.29578 degrees a radian) and share one device switch; the accelerometer takes one rest point
// per long camera stop and smooths over 10 frames; its parallax layer follows the clamped deviation
// while the camera is still and eases back while it moves; the camera parallax layer follows a share
// of the camera's offset and wraps its children around the view (strict edges, whole widths).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/widgets/motion/Accelerometer.h"
#include "game/widgets/motion/GyroscopeEffects.h"
#include "game/widgets/motion/ParallaxLayer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Material.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UILabel.h"

namespace ashvale {
namespace {

// Each test builds its own scene in an engine, sets sensor values and the camera position by hand,
// advances the clock in fixed steps and compares the resulting transforms, material offsets and
// counters with numbers worked out beforehand. What is set before a frame is what that frame
// reads, so the order of setting and advancing matters throughout. MotionScene supplies the engine
// and a main camera; ParallaxScene adds an origin point and a layer. The scenes are locals, so no
// engine state passes from one test or table case to the next.
constexpr double kDt = 0.125;  // exact in binary, so the stop timer reaches 0 exactly
constexpr float kDeg = 57.29578f;

// The engine creates the objects and the tests only borrow the pointers, which must not be used
// after the scene ends.
struct MotionScene {
  platform::Engine engine;
  platform::GameObject* camera = nullptr;

  MotionScene() {
    camera = engine.CreateGameObject("Main Camera");
    // No test hands the camera to a widget. The tag and the Camera component are what mark this
    // object as the main camera.
    camera->SetTag(platform::Camera::kMainCameraTag);
    camera->AddComponent<platform::Camera>();
    camera->transform().SetPosition({0.0f, 0.0f, -10.0f});
  }
  platform::Input& input() { return engine.input(); }
  // Four frames make exactly 0.5 s, the length of stop several tests below rely on.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Advance(kDt);
  }
  // Leaving z out keeps the starting depth of -10, so a call with only x and y is a purely
  // sideways or vertical move.
  void MoveCamera(float x, float y, float z = -10.0f) { camera->transform().SetPosition({x, y, z}); }
};

// --- Gyroscope ---

TEST(GyroscopeEffects, TheyIntegrateTheRotationRateInDegrees) {
  MotionScene scene;
  scene.input().SetGyroSupported(true);
  // Rates are in radians a second. One frame turns the pitch rate 0.5 into 0.5 * 0.125 * 57.29578
  // = 3.58 degrees, and the y rate -1 into 7.16 degrees of roll, which the factor 2 makes a
  // movement of 14.32.
  scene.input().SetGyroRotationRateUnbiased({0.5f, -1.0f, 0.2f});
  const float dx = 1.0f * static_cast<float>(kDt) * kDeg * 2.0f;  // roll is minus the y rate; 2 per degree
  const float dy = 0.5f * static_cast<float>(kDt) * kDeg;

  auto* mover = scene.engine.CreateGameObject("Mover")->AddComponent<GyroscopeEffect_TransformMovement>();
  mover->m_xMovementPerDegreeRotation = 2.0f;
  mover->m_rotateAroundZWithYaw = true;
  auto* ugui = scene.engine.CreateGameObject("Shine")->AddComponent<GyroReflectionOffsetController_UGUI>();
  ugui->m_xMovementPerDegreeRotation = 2.0f;
  auto material = std::make_shared<platform::Material>("Shine");
  // The null entry stands beside a real material: the update has to pass over it and still write
  // the real one.
  ugui->gyroTexturesMaterials = {material, nullptr};
  auto* cards = scene.engine.CreateGameObject("Cards")->AddComponent<GyroReflectionOffsetController>();
  cards->m_xMovementPerDegreeRotation = 2.0f;
  platform::GameObject* drawn = scene.engine.CreateGameObject("Frame");
  auto cardMaterial = std::make_shared<platform::Material>("Frame");
  drawn->AddComponent<platform::UITexture>()->SetDrawCallMaterial(cardMaterial);
  platform::GameObject* hidden = scene.engine.CreateGameObject("HiddenFrame");
  auto hiddenMaterial = std::make_shared<platform::Material>("Hidden");
  hidden->AddComponent<platform::UITexture>()->SetDrawCallMaterial(hiddenMaterial);
  hidden->SetActive(false);
  // One usable texture and three entries that must do no harm: an inactive object, one without a
  // texture component and a null.
  cards->InitTextures({drawn, hidden, scene.engine.CreateGameObject("NoTexture"), nullptr});

  scene.Frames(1);
  EXPECT_TRUE(scene.input().gyroEnabled());
  EXPECT_FLOAT_EQ(mover->GyroRollRate(), 1.0f);
  EXPECT_FLOAT_EQ(mover->GyroPitchRate(), 0.5f);
  const platform::Vector3 moved = mover->transform().localPosition();
  EXPECT_FLOAT_EQ(moved.x, dx);
  EXPECT_FLOAT_EQ(moved.y, dy);
  // The z rotation runs against the rate: 0.2 * 0.125 * 57.29578 = 1.43 degrees comes out as
  // -1.43.
  EXPECT_FLOAT_EQ(mover->transform().localRotationZ(), 0.2f * static_cast<float>(kDt) * -kDeg);
  // Both reflection controllers scale the movement by 0.02, so 14.32 becomes about 0.286. This one
  // keeps the sign and writes a material vector, while the cards controller below negates it and
  // writes the main texture offset.
  EXPECT_FLOAT_EQ(ugui->_offset.x, dx * 0.02f);
  EXPECT_FLOAT_EQ(material->GetVector("_Offset")[1], dy * 0.02f);
  EXPECT_FLOAT_EQ(cardMaterial->mainTextureOffset().x, -dx * 0.02f);
  EXPECT_FLOAT_EQ(cardMaterial->mainTextureOffset().y, -dy * 0.02f);
  EXPECT_EQ(hiddenMaterial->mainTextureOffset(), (platform::Vector2{})) << "a widget not drawn is skipped";

  scene.Frames(1);
  // With the rate unchanged, the second frame adds the same step again, about 28.65 in all.
  EXPECT_FLOAT_EQ(mover->transform().localPosition().x, 2.0f * dx) << "no limit, no decay";

  // One effect switched off switches the gyroscope off for all: the cards stop with it.
  ugui->SetEnabled(false);
  EXPECT_FALSE(scene.input().gyroEnabled());
  // Switching off also clears the accumulated offset of the effect itself, not just the device
  // switch.
  EXPECT_EQ(ugui->_offset, (platform::Vector2{}));
  // The cards component stays enabled here. Its offset stands still over the next two frames only
  // because the shared device switch is off, and it moves again once EnableGyroscope turns the
  // switch back on.
  const platform::Vector2 cardsBefore = cardMaterial->mainTextureOffset();
  scene.Frames(2);
  EXPECT_EQ(cardMaterial->mainTextureOffset(), cardsBefore);
  cards->EnableGyroscope();
  scene.Frames(1);
  EXPECT_NE(cardMaterial->mainTextureOffset(), cardsBefore);

  // Enabling the mover again puts it back at zero.
  mover->SetEnabled(false);
  // The mover had gathered a nonzero position in the earlier frames, so finding zero here shows a
  // reset and not merely an absence of movement.
  mover->SetEnabled(true);
  EXPECT_EQ(mover->transform().localPosition(), (platform::Vector3{}));
}

TEST(GyroscopeEffects, OnADeviceWithoutAGyroscopeTheyDisableThemselves) {
  MotionScene scene;
  // The rate is nonzero although gyroscope support was never switched on, so an effect that
  // ignored the missing support would show up as a moved transform.
  scene.input().SetGyroRotationRateUnbiased({1.0f, 1.0f, 1.0f});
  auto* mover = scene.engine.CreateGameObject("Mover")->AddComponent<GyroscopeEffect_TransformMovement>();
  auto* ugui = scene.engine.CreateGameObject("Shine")->AddComponent<GyroReflectionOffsetController_UGUI>();
  auto* cards = scene.engine.CreateGameObject("Cards")->AddComponent<GyroReflectionOffsetController>();
  scene.Frames(2);
  EXPECT_FALSE(mover->enabled());
  EXPECT_FALSE(ugui->enabled());
  EXPECT_FALSE(cards->enabled());
  EXPECT_FALSE(scene.input().gyroEnabled());
  EXPECT_EQ(mover->transform().localPosition(), (platform::Vector3{}));
}

// --- Accelerometer ---

struct StopCase {
  // One row of the stop table: a frame length, the number of frames without camera movement after
  // the arrival, and the rest points expected from them.
  const char* name;
  double dt;
  int stillFrames;
  int restPoints;
};

TEST(Accelerometer, ALongStopTakesOneRestPointAndAShortOneNone) {
  // A stop needs both time and frames. The rows put the time limit above 0.375 s and at most 0.5
  // s, and the frame limit at three: 0.5 s in two frames fails, 0.75 s in three passes. The
  // 40-frame row checks that a stop which goes on does not take a second point.
  const std::vector<StopCase> cases = {
      {"0.5 s and 4 frames", 0.125, 4, 1},
      {"3 frames but 0.375 s", 0.125, 3, 0},
      {"0.5 s but 2 frames", 0.25, 2, 0},
      {"0.75 s and 3 frames", 0.25, 3, 1},
      {"a long stop still takes one", 0.125, 40, 1},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    MotionScene scene;
    auto* accelerometer = scene.engine.CreateGameObject("Accelerometer")->AddComponent<Accelerometer>();
    // The move makes the next frame one of movement. Were it counted as still, the row with 3
    // frames would reach 4 frames and 0.5 s and take a rest point.
    scene.MoveCamera(1.0f, 0.0f);
    scene.engine.Advance(c.dt);  // the camera arrives: a movement
    for (int i = 0; i < c.stillFrames; ++i) scene.engine.Advance(c.dt);
    EXPECT_EQ(accelerometer->RestPointsTaken(), c.restPoints);
    // The still flag and the rest point go together: a stop too short for a rest point does not
    // count as still either.
    EXPECT_EQ(accelerometer->CameraConsideredStill(), c.restPoints == 1);
  }
}

TEST(Accelerometer, TheRestPointEmptiesTheWindowAndDeltasAreSmoothedOverTen) {
  MotionScene scene;
  auto* accelerometer = scene.engine.CreateGameObject("Accelerometer")->AddComponent<Accelerometer>();
  // Three still frames deviating by (5, 0, 0) from the rest point taken at creation (0, 0, -1).
  scene.input().SetAcceleration({5.0f, 0.0f, -1.0f});
  // Three frames are 0.375 s, one short of a rest point, so the window now holds three deltas of
  // 5.
  scene.Frames(3);
  scene.input().SetAcceleration({1.0f, 0.0f, -1.0f});
  scene.Frames(1);  // the fourth still frame: rest point at (1, 0, -1), window emptied
  ASSERT_EQ(accelerometer->RestPointsTaken(), 1);
  // The rest point is set to the current reading, which makes this frame's delta zero. Had the
  // three older deltas stayed in the window, the mean would be 15 / 4 = 3.75.
  EXPECT_EQ(accelerometer->CameraRestDeltaSmoothed, (platform::Vector3{})) << "one delta, not a mean with older ones";
  scene.input().SetAcceleration({2.0f, 0.5f, -1.0f});
  // Each of these frames deviates by (1, 0.5, 0) from the new rest point. With the zero delta of
  // the rest frame, the window holds five entries, hence 4 / 5.
  scene.Frames(4);
  EXPECT_FLOAT_EQ(accelerometer->CameraRestDeltaSmoothed.x, 4.0f / 5.0f);
  // Ten deltas of 1 have now followed the zero, which has dropped out. A window of eleven would
  // still give 10 / 11.
  scene.Frames(6);
  EXPECT_FLOAT_EQ(accelerometer->CameraRestDeltaSmoothed.x, 1.0f) << "the last ten deltas";
  EXPECT_FLOAT_EQ(accelerometer->CameraRestDeltaSmoothed.y, 0.5f);
  // X gives the raw reading, 2, and not the deviation from the rest point, 1.
  EXPECT_FLOAT_EQ(accelerometer->X(), 2.0f);

  // A camera moving only in z keeps the stop.
  scene.MoveCamera(0.0f, 0.0f, -20.0f);
  scene.Frames(1);
  EXPECT_TRUE(accelerometer->CameraConsideredStill());
  // The depth stays at -20, so the change of x alone ends the stop.
  scene.MoveCamera(0.5f, 0.0f, -20.0f);
  scene.Frames(1);
  EXPECT_FALSE(accelerometer->CameraConsideredStill());
}

TEST(AccelerometerParallaxLayer, FollowsTheClampedTiltWhileStillAndEasesBackWhileTheCameraMoves) {
  MotionScene scene;
  scene.engine.CreateGameObject("Accelerometer")->AddComponent<Accelerometer>();
  platform::GameObject* layerObject = scene.engine.CreateGameObject("Layer");
  // The start is away from zero on every axis, so the expected positions show that the shift is
  // added to it: 10 + 4 and 20 - 1, with z untouched.
  layerObject->transform().SetLocalPosition({10.0f, 20.0f, 5.0f});
  auto* layer = layerObject->AddComponent<AccelerometerParallaxLayer>();
  layer->m_acclerometerSensitivity = 4.0f;
  scene.Frames(4);  // still: rest point at (0, 0, -1)
  scene.input().SetAcceleration({3.0f, -0.25f, -1.0f});
  // Ten frames fill the smoothing window with the new tilt. After nine, the zero delta of the rest
  // frame would still be in it and y would come to -0.225 * 4 = -0.9 instead of -1.
  scene.Frames(10);
  EXPECT_EQ(layer->m_accelerometerShift, (platform::Vector2{4.0f, -1.0f})) << "3 is clamped to 1 before scaling";
  EXPECT_EQ(layerObject->transform().localPosition(), (platform::Vector3{14.0f, 19.0f, 5.0f}));

  // A moving frame keeps 0.7 of the shift: x goes from 4 to 2.8, and after the second move to
  // 1.96. The camera is moved again before the second frame so that this one counts as movement
  // too.
  scene.MoveCamera(1.0f, 0.0f);
  scene.Frames(1);
  platform::Vector3 at = layerObject->transform().localPosition();
  EXPECT_NEAR(at.x - 10.0f, 4.0f * 0.7f, 1e-4f);
  EXPECT_NEAR(at.y - 20.0f, -1.0f * 0.7f, 1e-4f);
  scene.MoveCamera(2.0f, 0.0f);
  scene.Frames(1);
  at = layerObject->transform().localPosition();
  EXPECT_NEAR(at.x - 10.0f, 4.0f * 0.49f, 1e-4f);
  EXPECT_FLOAT_EQ(at.z, 5.0f);
}

TEST(AccelerometerParallaxLayer, StaysWithoutAnAccelerometer) {
  MotionScene scene;
  platform::GameObject* layerObject = scene.engine.CreateGameObject("Layer");
  layerObject->transform().SetLocalPosition({1.0f, 2.0f, 0.0f});
  layerObject->AddComponent<AccelerometerParallaxLayer>()->m_acclerometerSensitivity = 4.0f;
  // The tilt and the sensitivity would shift the layer if it read the input by itself. Without an
  // accelerometer component in the scene it must hold its place.
  scene.input().SetAcceleration({1.0f, 1.0f, -1.0f});
  scene.Frames(20);
  EXPECT_EQ(layerObject->transform().localPosition(), (platform::Vector3{1.0f, 2.0f, 0.0f}));
}

// --- Camera parallax ---

struct ParallaxScene : MotionScene {
  // These initialisers use the engine, which is ready because the MotionScene base is constructed
  // before them.
  platform::GameObject* origin = engine.CreateGameObject("Origin");
  platform::GameObject* layerObject = engine.CreateGameObject("Layer");
  ParallaxLayer* layer = nullptr;

  ParallaxScene() {
    // The origin point stands where the camera starts, so the offset is zero until a test moves
    // the camera.
    origin->transform().SetPosition({0.0f, 0.0f, -10.0f});
    layerObject->transform().SetLocalPosition({0.0f, 0.0f, 3.0f});
    layer = layerObject->AddComponent<ParallaxLayer>();
    layer->m_cameraOriginPoint = origin;
  }
  // Pieces hang under the layer and are placed in its local space, where the wrap test later reads
  // them.
  platform::Transform* Child(float x, float y) {
    platform::GameObject* child = engine.CreateGameObject("Piece", &layerObject->transform());
    child->transform().SetLocalPosition({x, y, 0.0f});
    return &child->transform();
  }
};

TEST(ParallaxLayer, MovesByAShareOfTheCameraOffset) {
  struct Case {
    const char* name;
    ParallaxTypeID type;
    bool lockX;
    platform::Vector3 expected;
  };
  for (const Case& c : {Case{"background", ParallaxTypeID::Background, false, {2.0f, -1.0f, 3.0f}},
                        Case{"foreground moves against it", ParallaxTypeID::Foreground, false, {-2.0f, 1.0f, 3.0f}},
                        Case{"x locked", ParallaxTypeID::Background, true, {0.0f, -1.0f, 3.0f}}}) {
    SCOPED_TRACE(c.name);
    ParallaxScene scene;
    scene.layer->m_movementFactor = 0.25f;
    scene.layer->m_parallaxType = c.type;
    scene.layer->m_lockX = c.lockX;
    // The offset from the origin is (8, -4), and a quarter of it is (2, -1). The depth changes by
    // 20 as well, but the layer's z must stay 3.
    scene.MoveCamera(8.0f, -4.0f, -30.0f);
    scene.Frames(1);
    EXPECT_EQ(scene.layerObject->transform().localPosition(), c.expected);
  }
}

TEST(ParallaxLayer, WithoutAnOriginPointItRemovesItself) {
  ParallaxScene scene;
  // The origin is cleared before the first frame. With a factor of 1, a layer that still worked
  // would end at x 8, so the unchanged position shows that it did nothing before it went.
  scene.layer->m_cameraOriginPoint = nullptr;
  scene.layer->m_movementFactor = 1.0f;
  scene.MoveCamera(8.0f, 0.0f);
  scene.Frames(2);
  EXPECT_EQ(scene.layerObject->GetComponent<ParallaxLayer>(), nullptr);
  EXPECT_EQ(scene.layerObject->transform().localPosition(), (platform::Vector3{0.0f, 0.0f, 3.0f}));
}

struct WrapCase {
  const char* name;
  platform::Vector2 camera;
  bool wrapY;
  bool limitToRegion;
  // The order follows creation: first the child that starts at x 0, then the one at x 20.
  std::vector<platform::Vector2> expected;  // the two children's local positions after the frame
};

TEST(ParallaxLayer, WrapsChildrenAroundTheViewByWholeWidths) {
  // Children at x 0 and 20: the window is 32 wide (6 either side), 12 high.
  const std::vector<WrapCase> cases = {
      {"3.5 widths left of the window moves right by 4 widths", {128, 0}, false, false, {{128, 0}, {116, 0}}},
      {"a child on the window's edge stays", {16, 0}, false, false, {{0, 0}, {20, 0}}},
      {"right of the window moves left", {-30, 0}, false, false, {{-32, 0}, {-44, 0}}},
      {"outside the region the window does not wrap", {128, 0}, false, true, {{0, 0}, {20, 0}}},
      {"inside the region it does", {50, 0}, false, true, {{64, 0}, {52, 0}}},
      {"above the window moves down by whole heights", {10, -20}, true, false, {{0, -24}, {20, -24}}},
  };
  // The window is centred on the camera. At x 128 it runs from 112 to 144: the child at 0 is 112
  // short, 3.5 widths, rounded up to 4 * 32 = 128; the child at 20 is 92 short and moves 3 widths
  // to 116. At x 16 it runs from 0 to 32, and a child exactly on 0 is not outside.
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    ParallaxScene scene;
    platform::Transform* a = scene.Child(0.0f, 0.0f);
    platform::Transform* b = scene.Child(20.0f, 0.0f);
    // One axis is wrapped at a time, so the row for y also shows that x stays as it was.
    scene.layer->m_wrapX = !c.wrapY;
    scene.layer->m_wrapY = c.wrapY;
    scene.layer->m_limitWrappingToRegionX = c.limitToRegion;
    // These limits matter only in the rows that set limitToRegion: a camera at 128 lies beyond
    // 100, one at 50 lies within.
    scene.layer->m_wrapLimitLeft = -100.0f;
    scene.layer->m_wrapLimitRight = 100.0f;
    scene.MoveCamera(c.camera.x, c.camera.y);
    scene.Frames(1);
    ASSERT_TRUE(scene.layer->Bounds().has_value());
    // The width is that of the starting layout. After the first row's wrap the children are only
    // 12 apart, which with the same margins would give 24.
    EXPECT_FLOAT_EQ(scene.layer->Bounds()->Width(), 32.0f);
    EXPECT_EQ(a->localPosition().XY(), c.expected[0]);
    EXPECT_EQ(b->localPosition().XY(), c.expected[1]);
    scene.Frames(1);
    EXPECT_EQ(a->localPosition().XY(), c.expected[0]) << "inside the window now: no further move";
  }
}

// With no children there is nothing to measure, so the first frame leaves the bounds empty and
// clears both flags, although the test had set them.
TEST(ParallaxLayer, ALayerWithoutChildrenTurnsWrappingOff) {
  ParallaxScene scene;
  scene.layer->m_wrapX = true;
  scene.layer->m_wrapY = true;
  scene.Frames(1);
  EXPECT_FALSE(scene.layer->m_wrapX);
  EXPECT_FALSE(scene.layer->m_wrapY);
  EXPECT_FALSE(scene.layer->Bounds().has_value());
}

}  // namespace
}  // namespace ashvale
