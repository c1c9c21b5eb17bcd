// Flying effects, frame-stepped: without a target an effect arrives at once; long frames are flown
// in sub-steps of at most 0.3 s; with the default tuning the top speed is reached after 1.325 s; an
// effect launched away from its target turns back and arrives; interface targets are flown to at
// depth 0; a vanished target ends the flight where the effect is; a flight past its timeout is
// removed; the side and floaty launches; and the targets an effect step names.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "EffectsTestSupport.h"
#include "board/ObjectTween.h"
#include "platform/engine/Camera.h"

namespace ashvale::board_test {
namespace {

// Counts the flight's sub-steps: the turn factor is asked for once per sub-step.
class CountingVFX final : public Component_VFX {
 public:
  // Mutable because the counting override is const. The count belongs to the component, so a test
  // zeroes it after the launch and before the frame it measures.
  mutable int subSteps = 0;
  float GetDistanceMulti(float distance) const override {
    ++subSteps;
    return Component_VFX::GetDistanceMulti(distance);
  }
};

// Registers one named effect per tuning and counts the finished flights. Names sharing a class
// differ only in the callback that adjusts the component, so a test picks a behaviour by name.
class FlyingVFXTest : public EffectsFixture {
 protected:
  void SetUp() override {
    EffectsFixture::SetUp();
    RegisterEffect<Component_VFX_Base>("FX_Base");
    RegisterEffect<Component_VFX>("FX_Fly");
    RegisterEffect<CountingVFX>("FX_Counting");
    // With the top speed at zero the effect never gets nearer to a distant target, which leaves
    // the timeout as the only end of its flight.
    RegisterEffect<Component_VFX>("FX_Stalling", [](Component_VFX& e) { e._advOptions.MaxVel = 0.0f; });
    // Equal bounds leave the random launch angle a single value, so the effect starts directly
    // away from its target on every run.
    RegisterEffect<Component_CurvedVFX>("FX_Backwards", [](Component_CurvedVFX& e) {
      e._initialAngleVariance = {180.0f, 180.0f};
    });
    // Each side's range is again a single angle: 90 degrees launches straight up and -90 straight
    // down, which makes the chosen side readable from the sign of the vertical speed.
    RegisterEffect<Component_SideVFX>("FX_Side", [](Component_SideVFX& e) {
      e._leftInitialAngle = {90.0f, 90.0f};
      e._rightInitialAngle = {-90.0f, -90.0f};
    });
    RegisterEffect<Component_Floaty_VFX>("FX_Floaty");
  }

  // The cast is unchecked, so T must be the component registered under the name, or a base of it.
  // A failed request is reported with EXPECT because the ASSERT macros cannot be used in a
  // function that returns a value; callers therefore assert on the returned pointer before using
  // it.
  template <class T = Component_VFX_Base>
  T* Launch(const std::string& name, const platform::Vector3& from, platform::GameObject* target,
            bool targetIsGUI = false) {
    auto* effect = static_cast<T*>(FXPool::Request(name, from));
    EXPECT_NE(effect, nullptr);
    if (!effect) return nullptr;
    if (target) {
      effect->Init(*target, targetIsGUI, [this](std::int64_t, FXPoolObject&) { ++completions; });
    } else {
      // A default step names no target, so the effect has nowhere to fly, yet its end is still
      // counted.
      effect->Init(FXConfig{}, [this](std::int64_t, FXPoolObject&) { ++completions; });
    }
    return effect;
  }
  platform::GameObject* Target(const platform::Vector3& at) {
    platform::GameObject* target = engine.CreateGameObject("Target");
    target->transform().SetPosition(at);
    return target;
  }
  // Not part of SetUp, because the side launch is also tested without a main camera. The tag is
  // set as well as the component, since the name alone does not mark the main camera.
  void AddMainCamera() {
    platform::GameObject* camera = engine.CreateGameObject("Main Camera");
    camera->SetTag(platform::Camera::kMainCameraTag);
    camera->AddComponent<platform::Camera>();
    camera->transform().SetPosition({0.0f, 0.0f, -10.0f});
  }

  int completions = 0;
};

TEST_F(FlyingVFXTest, WithoutATargetAnEffectArrivesOnItsFirstStepAndStaysItsDestroyDelay) {
  struct Case {
    const char* name;
    int framesStayingAfterArrival;  // of 1/16 s
  };
  // The base effect stays 32 frames of 1/16 s, which is 2 s, and is gone one frame later. The
  // flying one has no stay and is already inactive after the frame it arrives in.
  const Case cases[] = {{"FX_Base", 32}, {"FX_Fly", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counter belongs to the fixture and would otherwise carry the first case's arrival into
    // the second.
    completions = 0;
    Component_VFX_Base* effect = Launch(c.name, {3.0f, 4.0f, 0.0f}, nullptr);
    ASSERT_NE(effect, nullptr);
    Frames(1);
    EXPECT_TRUE(effect->DidReachTarget());
    EXPECT_EQ(effect->transform().position(), (platform::Vector3{3.0f, 4.0f, 0.0f}));
    EXPECT_EQ(completions, 1);
    Frames(c.framesStayingAfterArrival);
    EXPECT_EQ(effect->gameObject().activeSelf(), c.framesStayingAfterArrival > 0);
    Frames(1);
    EXPECT_FALSE(effect->gameObject().activeSelf());
    EXPECT_EQ(FXPool::IdleCount(c.name), 1u);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(FlyingVFXTest, LongFramesAreFlownInSubStepsOfAtMostThreeTenths) {
  struct Case {
    double frame;
    int subSteps;
  };
  // The count is the frame divided by 0.3, rounded up: 0.7 s is flown as 0.3 + 0.3 + 0.1, three
  // steps. The exact multiples 0.3 and 0.6 must not gain an extra step for a rounding remainder.
  const Case cases[] = {{0.1, 1}, {0.3, 1}, {0.31, 2}, {0.6, 2}, {0.7, 3}, {1.0, 4}};
  // Far enough that no case arrives: after the longest frame the speed is 7 + 40 = 47, still below
  // the cap of 60, so the linear growth checked below holds.
  platform::GameObject* far = Target({1000.0f, 0.0f, 0.0f});
  for (const Case& c : cases) {
    SCOPED_TRACE("a frame of " + std::to_string(c.frame) + " s");
    auto* effect = Launch<CountingVFX>("FX_Counting", {}, far);
    ASSERT_NE(effect, nullptr);
    effect->subSteps = 0;
    engine.Advance(c.frame);
    EXPECT_EQ(effect->subSteps, c.subSteps);
    // The speed grows by 40 a second from 7, whatever the split.
    EXPECT_NEAR(effect->CurrentSpeed, 7.0f + 40.0f * static_cast<float>(c.frame), 1e-3f);
    // Ends this flight before the next case launches, so one effect at a time is in the air.
    effect->DestroyImmediately();
  }
}

TEST_F(FlyingVFXTest, TheDefaultTuningReachesTopSpeedAfterOnePointThreeTwoFiveSeconds) {
  auto* effect = Launch("FX_Fly", {}, Target({100000.0f, 0.0f, 0.0f}));
  ASSERT_NE(effect, nullptr);
  // The speed is 7 + 40 × 1.3 = 59 here, and one more frame of 0.025 s adds the last 1. Without
  // the cap, the 20 frames after that would bring it to 80.
  Frames(52, 0.025);  // 1.3 s
  EXPECT_NEAR(effect->CurrentSpeed, 59.0f, 1e-3f);
  Frames(1, 0.025);  // 1.325 s
  EXPECT_NEAR(effect->CurrentSpeed, 60.0f, 1e-3f);
  Frames(20, 0.025);
  EXPECT_FLOAT_EQ(effect->CurrentSpeed, 60.0f);
}

TEST_F(FlyingVFXTest, AnEffectLaunchedAwayFromItsTargetTurnsBackAndArrives) {
  platform::GameObject* target = Target({10.0f, 0.0f, 0.0f});
  auto* effect = Launch("FX_Backwards", {}, target);
  ASSERT_NE(effect, nullptr);
  EXPECT_LT(effect->Velocity().x, 0.0f) << "launched away";
  Frames(1);
  EXPECT_LT(effect->transform().position().x, 0.0f);
  ASSERT_TRUE(FramesUntil([effect] { return effect->DidReachTarget(); }, 150));
  EXPECT_EQ(completions, 1);
  // A timed-out flight also reports completion, so the count alone would not prove an arrival.
  EXPECT_LT(effect->ElapsedFlightTime(), 10.0f) << "before its timeout";
}

TEST_F(FlyingVFXTest, AnInterfaceTargetIsFlownToAtDepthZero) {
  struct Case {
    bool gui;
    float depth;
  };
  // The effect starts at depth 3 and the target lies at 7. The effect takes on the depth it flies
  // to at launch, 0 for the interface and 7 for the world, so the flight stays in one plane.
  for (const Case c : {Case{true, 0.0f}, Case{false, 7.0f}}) {
    SCOPED_TRACE(c.gui ? "interface target" : "world target");
    auto* effect = Launch("FX_Fly", {0.0f, 0.0f, 3.0f}, Target({5.0f, 5.0f, 7.0f}), c.gui);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->TargetPosition(), (platform::Vector3{5.0f, 5.0f, c.depth}));
    EXPECT_EQ(effect->transform().position(), (platform::Vector3{0.0f, 0.0f, c.depth})) << "keeps x and y";
    ASSERT_TRUE(FramesUntil([effect] { return effect->DidReachTarget(); }, 100));
  }
}

TEST_F(FlyingVFXTest, AVanishedTargetEndsTheFlightWhereTheEffectIs) {
  platform::GameObject* target = Target({50.0f, 0.0f, 0.0f});
  // The base effect is used because it stays 2 s after arriving, so it is still in place when its
  // position is read.
  auto* effect = Launch("FX_Base", {}, target);
  ASSERT_NE(effect, nullptr);
  Frames(2);
  ASSERT_FALSE(effect->DidReachTarget());
  const float x = effect->transform().position().x;
  engine.Destroy(target);
  Frames(1);
  EXPECT_TRUE(effect->DidReachTarget());
  // Compared exactly: the frame that notices the missing target must not move the effect at all.
  EXPECT_EQ(effect->transform().position().x, x);
  EXPECT_EQ(completions, 1);
}

TEST_F(FlyingVFXTest, AFlightPastItsTimeoutIsRemovedAndReportsOnce) {
  auto* effect = Launch("FX_Stalling", {}, Target({500.0f, 0.0f, 0.0f}));
  ASSERT_NE(effect, nullptr);
  // A frame of 1/16 s is exact in binary, so 160 of them add up to exactly 10 s and the timeout
  // falls on that frame, not one later.
  Frames(159);  // 9.94 s
  EXPECT_TRUE(effect->gameObject().activeSelf());
  EXPECT_EQ(completions, 0);
  Frames(1);  // 10 s
  EXPECT_FALSE(effect->gameObject().activeSelf());
  EXPECT_FALSE(effect->DidReachTarget());
  // Completion means the flight has ended, not that the target was reached.
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(FXPool::IdleCount("FX_Stalling"), 1u);
}

TEST_F(FlyingVFXTest, ASideEffectLaunchesAwayFromItsTargetsSideOfTheScreen) {
  platform::GameObject* target = Target({0.0f, 0.0f, 0.0f});
  auto* withoutCamera = Launch<Component_SideVFX>("FX_Side", {5.0f, 0.0f, 0.0f}, target);
  ASSERT_NE(withoutCamera, nullptr);
  EXPECT_FALSE(withoutCamera->TargetFollowStarted()) << "no main camera: no launch";
  Frames(5);
  EXPECT_EQ(withoutCamera->transform().position().x, 5.0f);

  AddMainCamera();
  struct Case {
    float x;
    float expectedVy;
  };
  // The launch speed is 7 and the angles count from the x axis, not from the direction to the
  // target: 90 degrees gives (0, 7) and -90 gives (0, -7). The zero is compared with a tolerance
  // because the cosine of a right angle is not exactly 0 in floating point.
  for (const Case c : {Case{5.0f, 7.0f}, Case{-5.0f, -7.0f}}) {
    SCOPED_TRACE(c.x > 0 ? "right of the target: the left angles" : "left of the target: the right angles");
    auto* effect = Launch<Component_SideVFX>("FX_Side", {c.x, 0.0f, 0.0f}, target);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->TargetFollowStarted());
    EXPECT_NEAR(effect->Velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(effect->Velocity().y, c.expectedVy, 1e-4f);
  }
}

TEST_F(FlyingVFXTest, AFloatyEffectFloatsInBeforeItFlies) {
  FXConfig step;
  step.moveX = 0.0f;
  step.moveY = 1.0f;
  step.scale = 1.5f;
  step.duration = 2.0f;
  auto* effect = static_cast<Component_Floaty_VFX*>(FXPool::Request("FX_Floaty", {}));
  ASSERT_NE(effect, nullptr);
  effect->Init(step);
  EXPECT_EQ(effect->transform().localScale().x, 0.0f);
  EXPECT_FALSE(effect->TargetFollowStarted());
  const ObjectTween::Tween* rise = ObjectTween::Find(effect->gameObject(), Component_Floaty_VFX::k_riseTween);
  ASSERT_NE(rise, nullptr);
  EXPECT_EQ(rise->ease, ObjectTween::Ease::OutQuint);
  // The rise takes 1.8 s of the 2 s step, so it is over before the flight starts.
  EXPECT_FLOAT_EQ(rise->duration, 1.8f);
  Frames(10);  // 0.625 s: grown
  EXPECT_FLOAT_EQ(effect->transform().localScale().x, 1.5f);
  EXPECT_FALSE(effect->TargetFollowStarted());
  // 33 frames in all, just past the 2 s of the step.
  Frames(23);  // 2.06 s
  EXPECT_TRUE(effect->TargetFollowStarted());
  EXPECT_NEAR(effect->transform().localPosition().y, 1.0f, 1e-4f) << "risen";
}

TEST_F(FlyingVFXTest, AFloatyEffectFloatingTenSecondsIsRemovedWhenItWouldFly) {
  FXConfig step;
  step.duration = 10.0f;
  auto* effect = static_cast<Component_Floaty_VFX*>(FXPool::Request("FX_Floaty", {}));
  ASSERT_NE(effect, nullptr);
  effect->Init(step, [this](std::int64_t, FXPoolObject&) { ++completions; });
  // 159 frames are 9.94 s, so the effect is still floating; the three frames after them pass the
  // 10 s mark.
  Frames(159);
  EXPECT_TRUE(effect->gameObject().activeSelf());
  EXPECT_FALSE(effect->TargetFollowStarted());
  Frames(3);
  EXPECT_FALSE(effect->gameObject().activeSelf());
  EXPECT_EQ(completions, 1);
}

TEST_F(FlyingVFXTest, AStepNamesTheWishingWellOrTheEventBarAsTarget) {
  platform::GameObject* well = Target({4.0f, 0.0f, 2.0f});
  platform::GameObject* bar = Target({0.0f, 9.0f, 5.0f});
  FXServices services;
  services.wishingWell = [well] { return well; };
  services.eventBar = [bar] { return bar; };
  *fx = services;
  struct Case {
    FXTargetType type;
    platform::GameObject* target;
    bool gui;
  };
  // The well is a target in the world and the bar one of the interface, so the type decides the
  // flag as well as the object. None leaves both unset.
  for (const Case c : {Case{FXTargetType::WISHINGWELL, well, false}, Case{FXTargetType::POINTS_HUD, bar, true},
                       Case{FXTargetType::None, nullptr, false}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    FXConfig step;
    step.fxTargetType = c.type;
    auto* effect = static_cast<Component_VFX_Base*>(FXPool::Request("FX_Fly", {}));
    ASSERT_NE(effect, nullptr);
    effect->Init(step);
    EXPECT_EQ(effect->TargetObject(), c.target);
    EXPECT_EQ(effect->TargetIsGUI(), c.gui);
  }
  // A target given by the caller stays.
  platform::GameObject* own = Target({1.0f, 1.0f, 0.0f});
  FXConfig toWell;
  toWell.fxTargetType = FXTargetType::WISHINGWELL;
  auto* effect = static_cast<Component_VFX_Base*>(FXPool::Request("FX_Fly", {}));
  ASSERT_NE(effect, nullptr);
  // The step alone would give the well and a world target. Passing another object together with
  // the interface flag shows that neither of the caller's choices is overwritten.
  effect->Init(&toWell, own, true, -1.0f, {});
  EXPECT_EQ(effect->TargetObject(), own);
  EXPECT_TRUE(effect->TargetIsGUI());
}

}  // namespace
}  // namespace ashvale::board_test
