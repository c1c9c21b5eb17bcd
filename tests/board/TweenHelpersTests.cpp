// The standard named motions: what each hands the tweening library (read from the recorder and
// the running tweens), punches relative to a board object's resting scale and absolute on a scene
// object, the camera's shakes and its one fade overlay, and stopping that snaps an object home.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DrawnObjectTestSupport.h"
#include "board/ObjectTween.h"
#include "board/Tween.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenRecorder.h"

namespace ashvale::board_test {
namespace {

using platform::TweenRecorder;

// The lambdas given to the tween helpers in SetUp read these two pointers anew when called, so a
// test changes the shake target by assigning here, without registering again. Null means there is
// no such object.
platform::GameObject* s_camera = nullptr;
platform::GameObject* s_shakeHandler = nullptr;

// Gives each test a fresh camera, no shake handler and an empty recorder, so LastStart can only
// find a start made after SetUp cleared the log.
class TweenHelpersTest : public DrawnObjectFixture {
 protected:
  void SetUp() override {
    DrawnObjectFixture::SetUp();
    // Cleared after the base setup, so anything that setup recorded is dropped as well.
    TweenRecorder::Clear();
    s_camera = engine.CreateGameObject("GameCamera");
    s_shakeHandler = nullptr;
    Tween::SetCameraTargets({[] { return s_camera; }, [] { return s_shakeHandler; }});
  }
  void TearDown() override {
    // The getters are replaced by empty ones before the base teardown, so no later test reaches
    // this test's camera through them.
    Tween::SetCameraTargets({});
    s_camera = s_shakeHandler = nullptr;
    DrawnObjectFixture::TearDown();
  }
  // The last recorded start.
  static TweenRecorder::Entry LastStart() {
    // Searched from the newest entry back, skipping events that are not starts, since a punch or
    // shake may be followed by other entries in the log.
    for (auto it = TweenRecorder::Entries().rbegin(); it != TweenRecorder::Entries().rend(); ++it)
      if (it->event == TweenRecorder::Event::Started) return *it;
    // With no start in the log a default entry comes back, and the comparisons of its target and
    // kind fail.
    return {};
  }
};

TEST_F(TweenHelpersTest, ABoardObjectsPunchIsRelativeToItsRestingScaleAndASceneObjectsIsAbsolute) {
  DrawnObject* object = Spawn(Define("Bush"), {1.0f, 1.0f});
  object->ScaleRestingScale(2.0f);
  platform::GameObject* label = engine.CreateGameObject("Label");
  label->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
  struct Case {
    const char* name;
    std::function<void()> punch;
    const char* target;
    float amount;
    float time;
  };
  // Given two numbers, the first is the time and the second the growth; a lone number multiplies
  // both defaults, so 2 gives 0.5 * 2 = 1.0 over 1.5 * 2 = 3 seconds. On the board object the
  // growth is also multiplied by the resting scale: 0.25 * 2 = 0.5. The label's own scale of 2
  // changes nothing.
  const Case cases[] = {
      {"board, resting 2, growth 0.5", [&] { Tween::PunchScale(object, "Punch A", 1.0f, 0.5f); }, "Bush", 1.0f, 1.0f},
      {"board, defaults", [&] { Tween::PunchScale(object, "Punch B"); }, "Bush", 1.0f, 1.5f},
      {"board, x and y", [&] { Tween::PunchScale(object, "Punch C", 0.5f, 0.25f, 1.0f, true); }, "Bush", 0.5f, 0.5f},
      {"scene, growth 0.5", [&] { Tween::PunchScale(*label, "Punch D", 1.0f, 0.5f); }, "Label", 0.5f, 1.0f},
      {"scene, magnitude 2", [&] { Tween::PunchScale(*label, "Punch E", 2.0f); }, "Label", 1.0f, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.punch();
    const TweenRecorder::Entry start = LastStart();
    EXPECT_EQ(start.target, c.target);
    EXPECT_EQ(start.kind, "PunchScale");
    EXPECT_FLOAT_EQ(start.x, c.amount);
    EXPECT_FLOAT_EQ(start.duration, c.time);
  }
  // The last start is still Punch E, whose y amount must match its x amount of 1.0.
  EXPECT_FLOAT_EQ(LastStart().y, 1.0f);
  EXPECT_FLOAT_EQ(Tween::GetRelativeScaleFactor(*object, 0.5f), 1.0f);
  EXPECT_TRUE(Tween::ObjectHasScaleAnimPlaying(*object));
  EXPECT_TRUE(Tween::ObjectHasScaleAnimPlaying(*label));
  // The cast gives the null the board object's pointer type; such a call is accepted and starts no
  // tween.
  Tween::PunchScale(static_cast<DrawnObject*>(nullptr), "Punch Gone");
  EXPECT_EQ(TweenRecorder::StartedCount("Punch Gone"), 0);
}

TEST_F(TweenHelpersTest, APunchWithResetStartsFromTheRestingScaleAndEndsBackWhereItBegan) {
  DrawnObject* object = Spawn(Define("Bush"), {1.0f, 1.0f});
  object->ScaleRestingScale(2.0f);
  object->transform().SetLocalScale({3.0f, 3.0f, 1.0f});
  // A bool in third place is the reset flag, not a time or magnitude. Without reset the punch
  // begins at the 3.0 set above, although the resting scale is 2.0.
  Tween::PunchScale(object, "Punch Keep", false);
  EXPECT_FLOAT_EQ(ObjectTween::Find(object->gameObject(), "Punch Keep")->from.x, 3.0f) << "from the current scale";
  Tween::PunchScale(object, "Punch Reset", true);
  // Checked before any frame runs, so the reset has to happen inside the call.
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 2.0f) << "at the resting scale at once";
  // Ten quarter-second frames make 2.5 seconds, enough for the punch to end. The earlier punch
  // began at 3.0, so ending at 2.0 also shows that it does not put its own start back.
  Frames(10, 0.25);
  EXPECT_FALSE(Tween::ObjectHasScaleAnimPlaying(*object));
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 2.0f);
}

TEST_F(TweenHelpersTest, TheCameraShakesByItsAmountsForItsSecondsAndTheVerticalImpactPrefersTheShakeHandler) {
  struct Case {
    const char* name;
    std::function<void()> shake;
    const char* target;
    float x, y, seconds;
  };
  // The plain shake scales amount and seconds together: 2 turns 0.05 over 0.5 seconds into 0.1
  // over 1 second. The impact moves y only, and its argument replaces the amount while the time
  // stays 0.5.
  const Case cases[] = {
      {"scale 2", [] { Tween::ShakeCamera(2.0f); }, "GameCamera", 0.1f, 0.1f, 1.0f},
      {"default", [] { Tween::ShakeCamera(); }, "GameCamera", 0.05f, 0.05f, 0.5f},
      {"land killed", [] { Tween::ShakeCamera_LandKilled(); }, "GameCamera", 0.05f, 0.05f, 1.0f},
      {"defeated", [] { Tween::ShakeCamera_Defeated(); }, "GameCamera", 0.12f, 0.12f, 5.0f},
      {"impact without handler", [] { Tween::ShakeCamera_VerticalImpact(); }, "GameCamera", 0.0f, 0.075f, 0.5f},
      {"impact with handler",
       [this] {
         // Made inside the last case, so the impact case before it still runs with a null handler
         // and falls back to the camera.
         s_shakeHandler = engine.CreateGameObject("ShakeWatcher");
         Tween::ShakeCamera_VerticalImpact(0.2f);
       },
       "ShakeWatcher", 0.0f, 0.2f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.shake();
    const TweenRecorder::Entry start = LastStart();
    EXPECT_EQ(start.target, c.target);
    EXPECT_EQ(start.kind, "ShakePosition");
    EXPECT_FLOAT_EQ(start.x, c.x);
    EXPECT_FLOAT_EQ(start.y, c.y);
    EXPECT_FLOAT_EQ(start.duration, c.seconds);
  }
  s_camera = nullptr;
  s_shakeHandler = nullptr;
  // Counts entries of every event, so the missing camera must leave the log wholly untouched.
  const std::size_t before = TweenRecorder::Entries().size();
  Tween::ShakeCamera();
  EXPECT_EQ(TweenRecorder::Entries().size(), before) << "no camera: no shake";
}

TEST_F(TweenHelpersTest, TwoFadesShareOneOverlayAtDepthMinusNineAndADestroyedOneIsMadeAgain) {
  Tween::FadeCameraOut(1.0f);
  platform::CameraFadeOverlay* overlay = Tween::CameraFadeObject();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->DrawDepth(), -9);
  // Four quarter-second frames fill the one-second fade exactly; the two frames further down do
  // the same for the half-second fade in.
  Frames(4, 0.25);
  EXPECT_FLOAT_EQ(overlay->Amount(), 1.0f) << "fully covered";
  Tween::FadeCameraIn(0.5f);
  EXPECT_EQ(Tween::CameraFadeObject(), overlay) << "one overlay for two fades";
  Frames(2, 0.25);
  EXPECT_FLOAT_EQ(overlay->Amount(), 0.0f);
  // The local overlay pointer must not be used after this; the lines below ask CameraFadeObject
  // again instead.
  engine.Destroy(&overlay->gameObject());
  Frames(1, 0.25);
  EXPECT_EQ(Tween::CameraFadeObject(), nullptr);
  Tween::FadeCameraOut(1.0f);
  ASSERT_NE(Tween::CameraFadeObject(), nullptr);
  EXPECT_EQ(Tween::CameraFadeObject()->DrawDepth(), -9);
}

TEST_F(TweenHelpersTest, RotationsAreHandedOverInWholeTurnsAndStoppingSnapsTheObjectHome) {
  DrawnObject* object = Spawn(Define("Bush"), {1.0f, 1.0f});
  // Both are taken before any tween starts, as the values that stopping has to restore.
  const platform::Vector3 home = object->LocalPositionAnimTarget()->transform().localPosition();
  const platform::Vector3 resting = object->RestingScale();
  Tween::RotateBy(*object, "Turn", 1.0f, 90.0f, TweenLoopType::none);
  EXPECT_FLOAT_EQ(LastStart().z, 0.25f) << "90 degrees is a quarter turn";
  EXPECT_EQ(LastStart().kind, "RotateLocal");
  Tween::MoveBy(*object, "Hop", 1.0f, 0.0f, 0.5f, TweenLoopType::pingPong);
  EXPECT_EQ(LastStart().target, object->LocalPositionAnimTarget()->Name()) << "moves carry the animated child";
  Tween::ScaleBy(*object, "Swell", 1.0f, 1.5f, TweenLoopType::loop);
  // Half a second into one-second tweens, so rotation and position are caught away from home.
  Frames(2, 0.25);
  EXPECT_NE(object->transform().localRotationZ(), 0.0f);
  EXPECT_NE(object->LocalPositionAnimTarget()->transform().localPosition(), home);

  // One call on the board object also ends the move running on its animated child. The checks that
  // follow run without a frame between, so the snap must be immediate.
  Tween::StopTweensOn(object);
  EXPECT_EQ(object->transform().localScale(), resting);
  EXPECT_FLOAT_EQ(object->transform().localRotationZ(), 0.0f);
  EXPECT_EQ(object->LocalPositionAnimTarget()->transform().localPosition(), home);
  // A tween that survived the stop would move the scale again during these frames.
  Frames(2, 0.25);
  EXPECT_EQ(object->transform().localScale(), resting) << "nothing plays on";
  EXPECT_FALSE(ObjectTween::IsPlaying(*object->LocalPositionAnimTarget(), "Hop"));

  Tween::ScaleBy(*object, "Swell", 1.0f, 1.5f, TweenLoopType::loop);
  Tween::RotateBy(*object, "Turn", 1.0f, 90.0f, TweenLoopType::loop);
  Tween::StopTweensOfTypeOn(object, TweenTypeID::Scale);
  EXPECT_FALSE(Tween::ObjectHasScaleAnimPlaying(*object));
  EXPECT_TRUE(ObjectTween::IsPlaying(object->gameObject(), "Turn")) << "only the scales stop";
}

TEST_F(TweenHelpersTest, EasingBackRunsThreeNamedTweensOfAFifthOfASecond) {
  DrawnObject* object = Spawn(Define("Bush"), {1.0f, 1.0f});
  // Needed after Spawn, because the loop below takes every entry, whatever its event, and expects
  // exactly three.
  TweenRecorder::Clear();
  Tween::EaseBackToOriginalEverything(*object);
  std::vector<std::string> names;
  for (const TweenRecorder::Entry& entry : TweenRecorder::Entries()) {
    names.push_back(entry.name);
    EXPECT_FLOAT_EQ(entry.duration, 0.2f);
  }
  // Compares order as well as names: position, then scale, then rotation.
  EXPECT_EQ(names, (std::vector<std::string>{"EasePositionHome", "EaseScaleHome", "EaseRotationHome"}));
}

}  // namespace
}  // namespace ashvale::board_test
