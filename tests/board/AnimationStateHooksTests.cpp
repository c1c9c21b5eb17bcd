// The two animation-state hooks: a state's messages run the named operations of the animated
// object's components when it is entered and left, and an object whose state carries the removal
// hook is gone once that state is left.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/AnimationStateHooks.h"
#include "board/Component_SmallVisuals.h"
#include "board/ObjectTween.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

constexpr double k_dt = 0.25;

class AnimationHooksTest : public ::testing::Test {
 protected:
  // Show (1 s) -> Shown (holds) --"Hide"--> Hide (0.5 s) -> Gone. Entering Show scales in, leaving
  // Shown scales out; the object is removed when Hide is left.
  platform::Animator* Make() {
    object = engine.CreateGameObject("Popup");
    scale = object->AddComponent<Component_TweenScale>();
    scale->scaleTime = 0.6f;
    animator = object->AddComponent<platform::Animator>();
    animator->AddState("Show", 1.0f, "Shown");
    animator->AddState("Shown");
    animator->AddState("Hide", 0.5f, "Gone");
    animator->AddState("Gone");
    animator->AddTransition("Shown", "Hide", "Hide");
    animator->AddStateBehaviour<AnimationBehaviorMessage>("Show", std::vector<std::string>{"NoSuchOperation", "ScaleIn"},
                                                          std::vector<std::string>{});
    animator->AddStateBehaviour<AnimationBehaviorMessage>("Shown", std::vector<std::string>{},
                                                          std::vector<std::string>{"ScaleOut"});
    animator->AddStateBehaviour<DestroyOnAnimationEnd>("Hide");
    return animator;
  }
  float ScaleX() const { return object->transform().localScale().x; }

  platform::Engine engine;
  platform::GameObject* object = nullptr;
  Component_TweenScale* scale = nullptr;
  platform::Animator* animator = nullptr;
};

TEST_F(AnimationHooksTest, MessagesRunOnEnterAndExitAndTheObjectGoesWhenItsStateIsLeft) {
  Make();
  platform::Handle<platform::GameObject> handle(object);
  // Frame-stepped at 0.25 s.
  struct Step {
    int frame;
    bool hide;  // the trigger given before this step's frames
    const char* state;
    bool scalingIn;
    bool scalingOut;
    bool alive;
  };
  const Step steps[] = {
      {1, false, "Show", true, false, true},   // entered: scales in from nothing (an unknown name does nothing)
      {4, false, "Shown", false, false, true},  // scaled in within 0.6 s; the 1 s clip played
      {5, false, "Shown", false, false, true},
      {6, true, "Hide", false, true, true},    // Shown left: scales out
      {7, false, "Hide", false, true, true},
      {8, false, "Gone", false, false, false},  // Hide's clip played: the object is removed
  };
  int frame = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("frame " + std::to_string(step.frame));
    if (step.hide) animator->SetTrigger("Hide");
    engine.RunFrames(step.frame - frame, k_dt);
    frame = step.frame;
    if (!step.alive) {
      EXPECT_EQ(handle.Get(), nullptr);
      continue;
    }
    ASSERT_NE(handle.Get(), nullptr);
    EXPECT_EQ(animator->CurrentState(), step.state);
    EXPECT_EQ(ObjectTween::IsPlaying(*object, Component_TweenScale::k_tweenName), step.scalingIn || step.scalingOut);
    if (step.scalingIn) EXPECT_LT(ScaleX(), 1.0f);
    if (step.scalingOut) EXPECT_LE(ScaleX(), 1.0f);
    if (!step.scalingIn && !step.scalingOut) EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
  }
}

TEST_F(AnimationHooksTest, PlayingAnotherStateAlsoLeavesTheRemovalState) {
  Make();
  engine.RunFrames(1, k_dt);
  animator->Play("Hide");
  engine.RunFrames(1, k_dt);
  platform::Handle<platform::GameObject> handle(object);
  animator->Play("Shown");
  engine.RunFrames(1, k_dt);
  EXPECT_EQ(handle.Get(), nullptr) << "Hide was left before its clip ended";
}

TEST_F(AnimationHooksTest, ACopiedAnimatorKeepsItsHooks) {
  Make();
  platform::GameObject* copy = engine.Instantiate(*object);
  auto* copied = copy->GetComponent<platform::Animator>();
  ASSERT_NE(copied, nullptr);
  const auto* message = copied->GetStateBehaviour<AnimationBehaviorMessage>("Show");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->OnEnterMessages, (std::vector<std::string>{"NoSuchOperation", "ScaleIn"}));
  EXPECT_NE(copied->GetStateBehaviour<DestroyOnAnimationEnd>("Hide"), nullptr);
}

}  // namespace
}  // namespace ashvale
