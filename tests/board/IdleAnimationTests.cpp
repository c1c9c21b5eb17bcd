// The idle of board objects and plain scene objects: when it restarts after the object came to
// rest, what it tweens and how, the jitter, the icon's position clamp and the rectangle type.

#include <gtest/gtest.h>

#include <string>

#include "DrawnObjectTestSupport.h"
#include "board/Component_BaseAnimTween.h"
#include "board/ObjectAnim.h"
#include "board/ObjectTween.h"
#include "board/UberBounds.h"
#include "platform/engine/Transform.h"

namespace ashvale::board_test {
namespace {

constexpr double k_dt = 0.25;

class IdleTest : public DrawnObjectFixture {
 protected:
  // A resting board object with an idle that bobs by (0, 0.1) over a second.
  DrawnObject* Bobbing(Component_BaseAnimTween*& idle) {
    DrawnObject* object = Spawn(Define("Bush"), {1.0f, 1.0f});
    idle = object->gameObject().AddComponent<Component_BaseAnimTween>();
    idle->m_animTimePos = 1.0f;
    idle->m_TweenPosY = 0.1f;
    return object;
  }
  static bool Moving(const DrawnObject& object) {
    return ObjectTween::IsPlaying(*object.LocalPositionAnimTarget(), Component_BaseAnimTween::k_tweenName);
  }
};

TEST_F(IdleTest, TheIdleRestartsThreeSecondsAndFiveFramesAfterTheObjectCameToRest) {
  Component_BaseAnimTween* idle = nullptr;
  DrawnObject* object = Bobbing(idle);
  // Frame-stepped at 0.25 s: twelve frames of pause, then five frames at rest, then the idle plays.
  struct Step {
    int frame;
    bool moving;
    int framesAtRest;
  };
  const Step steps[] = {{1, false, 0},  {12, false, 0}, {13, false, 1}, {16, false, 4},
                        {17, true, 5},  {18, true, 0},  {30, true, 0}};
  int frame = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("frame " + std::to_string(step.frame));
    Frames(step.frame - frame, k_dt);
    frame = step.frame;
    EXPECT_EQ(Moving(*object), step.moving);
    EXPECT_EQ(idle->FramesWithNoAnim(), step.framesAtRest);
  }

  // Stopped by other code it stays where the tween left it and does not restart while away from
  // rest; brought back to rest, the same wait starts over.
  ObjectAnim::StopBaseAnims(*object);
  EXPECT_FALSE(Moving(*object));
  Frames(40, k_dt);
  EXPECT_FALSE(Moving(*object)) << "not at rest: no restart";
  object->RestoreLocalPositionScaleRotation();
  Frames(16, k_dt);
  EXPECT_FALSE(Moving(*object));
  Frames(1, k_dt);
  EXPECT_TRUE(Moving(*object)) << "3 s and five frames after it came to rest";

  // Switched off it does nothing until switched on.
  ObjectAnim::DisableBaseAnims(*object);
  object->RestoreLocalPositionScaleRotation();
  Frames(40, k_dt);
  EXPECT_FALSE(Moving(*object));
  ObjectAnim::EnableBaseAnims(*object);
  Frames(17, k_dt);
  EXPECT_TRUE(Moving(*object));
}

TEST_F(IdleTest, WhatTheIdleTweensAndHow) {
  struct Case {
    const char* name;
    ObjectTween::LoopType rotLoop;
    ObjectTween::Ease rotEase;
    ObjectTween::Ease expectedEase;
  };
  const Case cases[] = {
      {"ping-pong keeps its ease", ObjectTween::LoopType::PingPong, ObjectTween::Ease::InOutQuad,
       ObjectTween::Ease::InOutQuad},
      {"a loop turns linearly", ObjectTween::LoopType::Loop, ObjectTween::Ease::InOutQuad, ObjectTween::Ease::Linear},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawnObject* object = Spawn(Define(std::string("Tree_") + c.name));
    // Set on the template before the component wakes.
    object->gameObject().SetActive(false);
    auto* idle = object->gameObject().AddComponent<Component_BaseAnimTween>();
    idle->m_TweenRot = 5.0f;
    idle->m_animTimeRot = 2.0f;
    idle->m_RotLoop = c.rotLoop;
    idle->m_RotEase = c.rotEase;
    idle->m_TweenScale = 1.2f;
    idle->m_animTimeScale = 1.0f;
    object->gameObject().SetActive(true);
    idle->StartAnim();
    const ObjectTween::Tween* turn = ObjectTween::Find(object->gameObject(), Component_BaseAnimTween::k_tweenName);
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->kind, ObjectTween::Kind::RotateLocal);
    EXPECT_EQ(turn->ease, c.expectedEase);
    EXPECT_EQ(turn->loop, c.rotLoop);
    EXPECT_FALSE(ObjectTween::ObjectHasScaleAnimPlaying(object->gameObject())) << "a board object never scales";
  }

  // The same values on a plain scene object do scale.
  platform::GameObject* view = engine.CreateGameObject("DialogView");
  view->SetActive(false);
  auto* plain = view->AddComponent<Component_GameObjBaseAnimTween>();
  plain->m_TweenScale = 1.2f;
  plain->m_animTimeScale = 1.0f;
  view->SetActive(true);
  Frames(1, k_dt);
  EXPECT_TRUE(plain->AnimationPlaying()) << "no pause without a random delay";
  EXPECT_TRUE(ObjectTween::ObjectHasScaleAnimPlaying(*view));
  plain->DisableAnim();
  EXPECT_FALSE(ObjectTween::ObjectHasScaleAnimPlaying(*view));
  Frames(3, k_dt);
  EXPECT_FALSE(plain->AnimationPlaying());
}

TEST_F(IdleTest, AJitterOnlyIdleShakesAtRandomPauses) {
  DrawnObject* object = Spawn(Define("Twitcher"));
  auto* idle = object->gameObject().AddComponent<Component_BaseAnimTween>();
  idle->m_jitterAmount = {0.05f, 0.05f};
  idle->m_jitterDelayRange = {1.0f, 2.0f};
  Frames(17, k_dt);  // the pause and five frames at rest
  EXPECT_TRUE(idle->JitterReady());
  int shakes = 0;
  bool shaking = false;
  for (int frame = 0; frame < 80; ++frame) {  // 20 s
    Frames(1, k_dt);
    const bool now = ObjectTween::IsPlaying(*object->LocalPositionAnimTarget(), Component_BaseAnimTween::k_jitterName);
    if (now && !shaking) ++shakes;
    shaking = now;
  }
  // A pause of 1 to 2 s, then 0.5 s of shaking: between 8 and 14 shakes in 20 s.
  EXPECT_GE(shakes, 8);
  EXPECT_LE(shakes, 14);
  idle->StopAnim();
  EXPECT_FALSE(idle->JitterReady());
}

TEST_F(IdleTest, AnIconsAnimationTargetStaysWithinItsIdleRectangle) {
  DrawnObject* object = Spawn(Define("Icon"));
  auto* idle = object->gameObject().AddComponent<Component_BaseAnimTween>();
  idle->m_TweenPosX = 0.2f;
  idle->m_TweenPosY = -0.1f;
  object->gameObject().AddComponent<Component_LocalPositionFixer>();
  platform::Transform& target = object->LocalPositionAnimTarget()->transform();
  const platform::Vector3 rest = object->OriginalPosition();
  struct Case {
    float x, y;
    float expectedX, expectedY;
  };
  const Case cases[] = {
      {0.5f, 0.0f, 0.2f, 0.0f}, {-0.3f, -0.5f, 0.0f, -0.1f}, {0.1f, -0.05f, 0.1f, -0.05f}, {0.0f, 0.3f, 0.0f, 0.0f}};
  // Nothing is clamped in the first five frames.
  target.SetLocalPosition({rest.x + 1.0f, rest.y, rest.z});
  Frames(5, k_dt);
  EXPECT_FLOAT_EQ(target.localPosition().x, rest.x + 1.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    target.SetLocalPosition({rest.x + c.x, rest.y + c.y, rest.z});
    Frames(1, k_dt);
    EXPECT_NEAR(target.localPosition().x, rest.x + c.expectedX, 1e-6f);
    EXPECT_NEAR(target.localPosition().y, rest.y + c.expectedY, 1e-6f);
  }
}

TEST_F(IdleTest, AnIdleWithoutABoardObjectRemovesItself) {
  platform::GameObject* plain = engine.CreateGameObject("NoObject");
  platform::Handle<Component_BaseAnimTween> idle(plain->AddComponent<Component_BaseAnimTween>());
  Frames(1, k_dt);
  EXPECT_EQ(idle.Get(), nullptr);
}

TEST(UberBoundsTest, CentreSizeAndContainment) {
  UberBounds bounds(1.0f, 3.0f, 2.0f, 6.0f);
  EXPECT_FLOAT_EQ(bounds.X(), 2.0f);
  EXPECT_FLOAT_EQ(bounds.Y(), 4.0f);
  EXPECT_FLOAT_EQ(bounds.Width(), 2.0f);
  EXPECT_FLOAT_EQ(bounds.Height(), 4.0f);
  EXPECT_FLOAT_EQ(bounds.HalfHeight(), 2.0f);
  EXPECT_TRUE(bounds.ContainsX(3.0f)) << "edges included";
  EXPECT_FALSE(bounds.ContainsY(6.01f));
  bounds.CenterOn(0.0f, 0.0f);
  EXPECT_FLOAT_EQ(bounds.Left, -1.0f);
  EXPECT_FLOAT_EQ(bounds.Right, 1.0f);
  EXPECT_FLOAT_EQ(bounds.Bottom, -2.0f);
  EXPECT_FLOAT_EQ(bounds.Top, 2.0f);
}

}  // namespace
}  // namespace ashvale::board_test
