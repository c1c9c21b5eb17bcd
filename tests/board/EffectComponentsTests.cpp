// The small components of effect templates: automatic removal of finished particles, stopping
// particles when their board object dies, sorting layers, render queues relative to a widget or
// fixed, effects hidden on dead land or in low quality, random idle animations, scale tweens and
// random sprites.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DrawnObjectTestSupport.h"
#include "EffectsTestSupport.h"
#include "board/Component_ParticleEffects.h"
#include "board/Component_RenderQueue.h"
#include "board/Component_SmallVisuals.h"
#include "board/Component_FilledWithDeath.h"
#include "board/Component_VfxToggler.h"
#include "board/DrawnObject.h"
#include "board/ObjectTween.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Material.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/UIWidget.h"
#include "support/OwnSlot.h"

namespace ashvale::board_test {
namespace {

// Puts effect components on small scene objects, runs a counted number of frames and checks what
// they did to the particles, renderer, animations or tweens beside them. Most tests need no board;
// those of EffectsOnBoardObjectsTest attach the component to a drawn object and drive it through
// match states and dead-land events. Where a component reads its fields on waking, the object is
// switched off during assembly and on afterwards. Handles tell whether something has been
// destroyed, since a raw pointer cannot.
class EffectComponentsTest : public EffectsFixture {};

TEST_F(EffectComponentsTest, AutoKillRemovesFinishedParticlesTimedOutOnesAndThoseInTheUI) {
  struct Case {
    const char* name;
    bool particles;       // a particle effect below, playing
    bool useTimeout;
    bool inUI;            // under the older toolkit's UI root, removed at once there
    // -1 marks an effect that is never removed.
    int framesAlive;      // frames of 1/16 s before the frame that removes it
  };
  const Case cases[] = {
      {"no particles: the first frame", false, false, false, 0},
      {"playing, no timeout: stays", true, false, false, -1},
      // 0.5 s to live: below 0 after 9 subtracted frames, found on the 10th.
      {"playing with a timeout", true, true, false, 9},
      {"in the UI", true, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::GameObject* parent = nullptr;
    if (c.inUI) {
      // The root has to be there before the effect, which is created beneath it.
      parent = engine.CreateGameObject("UI Root");
      parent->AddComponent<platform::UIRoot>();
    }
    platform::GameObject* effect = engine.CreateGameObject("Effect", parent ? &parent->transform() : nullptr);
    // The particles sit on a child, so the component has to look below its own object to find
    // them.
    if (c.particles) engine.CreateGameObject("Sparks", &effect->transform())->AddComponent<platform::ParticleSystem>();
    auto* kill = effect->AddComponent<Component_ParticleAutoKill>();
    kill->m_useTimeout = c.useTimeout;
    kill->m_timeToLive = 0.5f;
    kill->m_RemoveImmediatelyInUI = c.inUI;
    const platform::Handle<platform::GameObject> handle(effect);
    if (c.framesAlive < 0) {
      // 200 frames are 12.5 s, far beyond the 0.5 s to live, which must count for nothing while
      // the timeout is off.
      Frames(200);
      EXPECT_TRUE(handle);
      // The surviving effect is removed by hand so that it does not run on into the next case.
      engine.Destroy(effect);
      Frames(1);
      continue;
    }
    // Checking on both sides of one frame pins the exact moment. In the timeout case 0.5 s is
    // eight frames of 1/16 s: the time left is 0 after eight, below 0 after nine, and the tenth
    // frame removes the effect.
    Frames(c.framesAlive);
    EXPECT_TRUE(handle);
    Frames(1);
    EXPECT_FALSE(handle);
  }
}

TEST_F(EffectComponentsTest, AutoKillWaitsForStoppedParticlesToLiveOut) {
  platform::GameObject* effect = engine.CreateGameObject("Effect");
  auto* system = effect->AddComponent<platform::ParticleSystem>();
  effect->AddComponent<Component_ParticleAutoKill>();
  const platform::Handle<platform::GameObject> handle(effect);
  // Emitting before stopping gives the state in question: a system that produces nothing new but
  // still has five particles on show.
  system->Emit(5);
  system->Stop();
  Frames(3);
  EXPECT_TRUE(handle) << "stopped, particles still showing";
  // Clearing stands in for the particles' natural end, so the test does not depend on their
  // lifetime.
  system->Clear();
  Frames(1);
  EXPECT_FALSE(handle);
}

TEST_F(EffectComponentsTest, SortingLayerGoesOnEveryParticleRendererBelow) {
  platform::GameObject* effect = engine.CreateGameObject("Effect");
  platform::GameObject* child = engine.CreateGameObject("Sparks", &effect->transform());
  child->AddComponent<platform::ParticleSystem>();
  auto* renderer = child->AddComponent<platform::SpriteRenderer>();
  // The child is switched off to prove that the search below the effect includes inactive objects.
  child->SetActive(false);
  auto* sorting = effect->AddComponent<Component_ParticleSortingLayer>();
  sorting->m_sortingLayerName = "FX";
  sorting->m_orderInLayer = 4;
  Frames(1);
  EXPECT_EQ(renderer->sortingLayerName(), "FX");
  EXPECT_EQ(renderer->sortingOrder(), 4);
}

TEST_F(EffectComponentsTest, RenderQueuesFollowTheWidgetsDrawCallAndShareMaterialCopies) {
  // All the icons share this material. A queue written straight to it would move them all, so the
  // modifiers have to work on copies.
  const auto base = std::make_shared<platform::Material>("Sparkle");
  platform::GameObject* widgetObject = engine.CreateGameObject("Widget");
  auto* widget = widgetObject->AddComponent<platform::UIWidget>();

  struct Case {
    RenderQueueModifierID side;
    int expected;
  };
  std::vector<platform::SpriteRenderer*> renderers;
  // FRONT draws one queue after the widget and BACK one before it: 3000 becomes 3001 and 2999.
  for (const Case c : {Case{RenderQueueModifierID::FRONT, 3001}, Case{RenderQueueModifierID::BACK, 2999}}) {
    platform::GameObject* icon = engine.CreateGameObject("Icon");
    auto* renderer = icon->AddComponent<platform::SpriteRenderer>();
    renderer->SetSharedMaterial(base);
    icon->AddComponent<Component_RenderQueueModifier>()->Init(*widget, c.side);
    renderers.push_back(renderer);
  }
  Frames(2);
  EXPECT_EQ(renderers[0]->sharedMaterial(), base) << "no draw call yet: nothing changes";

  widget->SetDrawCallRenderQueue(3000);
  Frames(1);
  EXPECT_EQ(renderers[0]->sharedMaterial()->renderQueue(), 3001);
  EXPECT_EQ(renderers[1]->sharedMaterial()->renderQueue(), 2999);
  EXPECT_EQ(base->renderQueue(), platform::Material::kDefaultRenderQueue) << "the base is left alone";
  // The cache is static, so its size is compared with this baseline and not with a fixed number.
  const std::size_t copies = Component_RenderQueueModifier::CachedMaterialCount();

  // A third icon in front of the same widget shares the copy; an unchanged queue changes nothing.
  platform::GameObject* third = engine.CreateGameObject("Icon");
  auto* thirdRenderer = third->AddComponent<platform::SpriteRenderer>();
  thirdRenderer->SetSharedMaterial(base);
  third->AddComponent<Component_RenderQueueModifier>()->Init(*widget, RenderQueueModifierID::FRONT);
  // Putting the base back by hand makes a needless update visible: if the modifier set materials
  // every frame, the copy would return within the next three.
  renderers[0]->SetSharedMaterial(base);
  Frames(3);
  EXPECT_EQ(thirdRenderer->sharedMaterial()->renderQueue(), 3001);
  EXPECT_EQ(Component_RenderQueueModifier::CachedMaterialCount(), copies);
  EXPECT_EQ(renderers[0]->sharedMaterial(), base) << "the queue did not change: materials are not set again";

  // A real change of queue makes the modifier act again, which also replaces the base that was put
  // back on the first icon.
  widget->SetDrawCallRenderQueue(3100);
  Frames(1);
  EXPECT_EQ(renderers[0]->sharedMaterial()->renderQueue(), 3101);
  // This compares pointers, not queue numbers: icons with the same base and the same queue use one
  // and the same copy.
  EXPECT_EQ(thirdRenderer->sharedMaterial(), renderers[0]->sharedMaterial());

  // The absolute form registers no renderers.
  platform::GameObject* fixed = engine.CreateGameObject("Fixed");
  auto* fixedRenderer = fixed->AddComponent<platform::SpriteRenderer>();
  fixedRenderer->SetSharedMaterial(base);
  auto* absolute = fixed->AddComponent<Component_RenderQueueModifier>();
  // This overload takes a queue number instead of a widget. The result, 3000 + 1, can be read from
  // LastQueue, while the renderer keeps its material.
  absolute->Init(3000, RenderQueueModifierID::FRONT);
  Frames(1);
  EXPECT_EQ(absolute->LastQueue(), 3001);
  EXPECT_EQ(fixedRenderer->sharedMaterial(), base);
}

TEST_F(EffectComponentsTest, SetRenderQueueGivesTheRendererItsOwnCopy) {
  const auto base = std::make_shared<platform::Material>("Glow");
  platform::GameObject* object = engine.CreateGameObject("Glow");
  auto* renderer = object->AddComponent<platform::SpriteRenderer>();
  renderer->SetSharedMaterial(base);
  auto* setter = object->AddComponent<Component_SetRenderQueue>();
  setter->Init(3500);
  Frames(1);
  // Checked with ASSERT because null on both sides would satisfy the next comparison, and the line
  // after it follows the pointer.
  ASSERT_NE(setter->MaterialCopy(), nullptr);
  EXPECT_EQ(renderer->material(), setter->MaterialCopy());
  EXPECT_EQ(renderer->material()->renderQueue(), 3500);
  EXPECT_EQ(base->renderQueue(), platform::Material::kDefaultRenderQueue);
}

TEST_F(EffectComponentsTest, RandomAnimationsStartAfterTheInitialDelayAndACooldown) {
  platform::GameObject* object = engine.CreateGameObject("Idle");
  // The object stays off until the list and the delays are filled in, since enabling it resets the
  // animations and starts the routine.
  object->SetActive(false);
  std::vector<platform::Animation*> animations;
  auto* random = object->AddComponent<Component_PlayRandomAnimation>();
  for (int i = 0; i < 3; ++i) {
    animations.push_back(object->AddComponent<platform::Animation>());
    random->Animations.emplace_back(animations.back());
  }
  random->InitialDelay = 10.0f;
  random->MinCooldown = 0.0f;
  random->MaxCooldown = 10.0f;
  // Started by hand so that the reset on enabling has something to stop.
  animations[1]->Play();
  object->SetActive(true);
  EXPECT_FALSE(animations[1]->isPlaying()) << "enabling resets every animation";
  EXPECT_TRUE(animations[1]->atFirstFrame());

  // Which animation gets picked is random, so the plays are added up over all three.
  const auto plays = [&animations] {
    int total = 0;
    for (auto* animation : animations) total += animation->playCount();
    return total;
  };
  // The manual Play above may already be counted, hence a baseline instead of 0.
  const int before = plays();
  // One frame short of the 10 s delay, when nothing may have played yet.
  Frames(159);  // 9.94 s
  EXPECT_EQ(plays(), before);
  // The cooldown adds up to 10 s to the delay. 170 frames are 10.6 s, enough for the longest one
  // with a little to spare.
  ASSERT_TRUE(FramesUntil([&] { return plays() > before; }, 170));
  const double firstPlay = engine.clock().time();
  EXPECT_GE(firstPlay, 10.0);
  EXPECT_LE(firstPlay, 20.0 + k_step * 2);

  object->SetActive(false);
  for (auto* animation : animations) EXPECT_FALSE(animation->isPlaying());
  const int whenDisabled = plays();
  // 400 frames are 25 s, longer than the delay and the longest cooldown together, so a routine
  // still running would have played by then.
  Frames(400);
  EXPECT_EQ(plays(), whenDisabled) << "the routine stopped with the component";
}

TEST_F(EffectComponentsTest, ScaleTweensStartFromTheirOwnEnd) {
  platform::GameObject* object = engine.CreateGameObject("Badge");
  auto* scaler = object->AddComponent<Component_TweenScale>();
  scaler->fullScale = {2.0f, 2.0f, 1.0f};
  scaler->scaleTime = 0.5f;
  // A tween that the scaler did not start, to show that scaling in clears the object's other
  // tweens too.
  ObjectTween::MoveBy(*object, "Wobble", 5.0f, 1.0f, 0.0f);

  scaler->ScaleIn();
  EXPECT_FALSE(ObjectTween::IsPlaying(*object, "Wobble")) << "every tween stops first";
  // The starting scale is set within the call, before any frame, so the badge does not flash at
  // its old size.
  EXPECT_EQ(object->transform().localScale().x, 0.0f);
  // Nine frames are 0.5625 s, just past the scale time of 0.5 s.
  Frames(9);
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 2.0f);

  scaler->ScaleOut();
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 2.0f);
  Frames(9);
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 0.0f);

  scaler->ScaleReset();
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 2.0f);
  // Two more frames show that no tween is left to pull the scale away from its full value.
  Frames(2);
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 2.0f);
}

TEST_F(EffectComponentsTest, ARandomSpriteComesFromTheListOrStaysAsTheTemplateSetIt) {
  std::vector<std::shared_ptr<platform::Sprite>> sprites;
  for (const char* name : {"leaf_a", "leaf_b", "leaf_c"})
    sprites.push_back(std::make_shared<platform::Sprite>(name, nullptr, platform::Rect{}, platform::Vector2{}));
  for (const bool withSprites : {true, false}) {
    SCOPED_TRACE(withSprites ? "three sprites" : "no sprites");
    platform::GameObject* object = engine.CreateGameObject("Leaf");
    // Switched off while it is assembled, so that the component wakes with its renderer and sprite
    // list in place.
    object->SetActive(false);
    auto* renderer = object->AddComponent<platform::SpriteRenderer>();
    renderer->SetSprite(std::string("template_leaf"));
    auto* random = object->AddComponent<Component_RandomizedSprite>();
    random->spriteRenderer = renderer;
    if (withSprites) random->sprites = sprites;
    object->SetActive(true);
    if (withSprites) {
      // The choice is random, so any of the three names will do; the template's own name will not.
      EXPECT_TRUE(renderer->sprite() == "leaf_a" || renderer->sprite() == "leaf_b" || renderer->sprite() == "leaf_c")
          << renderer->sprite();
    } else {
      EXPECT_EQ(renderer->sprite(), "template_leaf");
    }
  }
}

// Effects on board objects: their trails stop when the object dies; togglers hide on dead land.
class EffectsOnBoardObjectsTest : public DrawnObjectFixture {
 protected:
  // The effects' hooks of the test's own.
  testing_support::OwnSlot<FXServices> fx;
  // A child of the object's own scene object carrying the component T.
  template <class T>
  T* AddChild(DrawnObject& object, const std::string& name) {
    // Creating the child under the object's transform lets its component find the board object
    // among its parents.
    platform::GameObject* child = engine.CreateGameObject(name, &object.transform());
    return child->AddComponent<T>();
  }
};

TEST_F(EffectsOnBoardObjectsTest, ATrailStopsOnceWhenItsBoardObjectStartsDying) {
  BuildFullBoard(2, 1);
  DrawnObject* object = Spawn(Define("Dragonfly"), At(0, 0).Center());
  auto* system = AddChild<platform::ParticleSystem>(*object, "Trail");
  auto* stopper = system->gameObject().AddComponent<Component_ParticleStopDeath>();
  const platform::Handle<Component_ParticleStopDeath> handle(stopper);
  // These tests step at 1/60 s and not at the 1/16 s of the tests above. Three frames give the
  // stopper time to start and find its owner.
  engine.RunFrames(3, 1.0 / 60.0);
  ASSERT_TRUE(handle);
  EXPECT_FALSE(stopper->Stopped());
  EXPECT_TRUE(system->isPlaying());
  // The trail found its owner when it started; taken off the object, it outlives the object's death.
  system->transform().SetParent(nullptr);
  // The state alone is the trigger: the object is neither destroyed nor taken off the board here.
  object->SetMatchState(MatchStateID::Dying);
  engine.RunFrames(3, 1.0 / 60.0);
  ASSERT_TRUE(handle);
  EXPECT_TRUE(stopper->Stopped());
  EXPECT_FALSE(system->isPlaying());
  // Three frames have passed since the death, so a count of 1 shows that Stop is not repeated in
  // each of them.
  EXPECT_EQ(system->stopCount(), 1);
}

TEST_F(EffectsOnBoardObjectsTest, ATogglerHidesItsEffectOnDeadLandWhileHiddenAndInLowQuality) {
  // Captured by reference in the hook, so the test can change the quality after the hooks have
  // been installed.
  bool lowQuality = false;
  FXServices hooks;
  hooks.isOnLowQuality = [&lowQuality] { return lowQuality; };
  *fx = hooks;
  BuildFullBoard(2, 1);
  DrawnObject* object = Create(Define("Glowshroom"), At(0, 0).Center());
  platform::GameObject* glow = engine.CreateGameObject("Glow", &object->transform());
  // Set up as a template sets it: the fields before the component wakes.
  object->gameObject().SetActive(false);
  auto* toggler = object->gameObject().AddComponent<Component_VfxToggler>();
  toggler->target = glow;
  object->gameObject().SetActive(true);
  object->MainInitialization();
  EXPECT_TRUE(glow->activeSelf());

  // The dead-land component as the object announces it (on a scene object of its own, so that the
  // object's own dead-land rules stay out of this).
  auto* death = engine.CreateGameObject("DeadLand")->AddComponent<Component_FilledWithDeath>();
  // The event is raised directly, so the toggler reacts to the announcement and not to the state
  // of the land.
  object->OnDeathComponentAdded.Invoke(*object, *death);
  EXPECT_TRUE(toggler->IsDead());
  EXPECT_FALSE(glow->activeSelf()) << "on dead land";
  object->OnDeathComponentRemoved.Invoke(*object);
  EXPECT_TRUE(glow->activeSelf()) << "healed";

  // Hiding on request works apart from dead land, which has been healed by now.
  toggler->SetVisible(false);
  EXPECT_FALSE(glow->activeSelf());
  // The quality drops before the effect is shown again, so the request to show it meets low
  // quality and must lose.
  lowQuality = true;
  toggler->SetVisible(true);
  EXPECT_FALSE(glow->activeSelf()) << "low quality keeps it hidden";

  engine.Destroy(toggler);
  // Destruction takes effect with the frame, so the listener count is read after it. The event
  // belongs to the board object, which outlives the toggler; a listener left behind would be
  // called for a component that no longer exists.
  engine.RunFrames(1, 1.0 / 60.0);
  EXPECT_EQ(object->OnDeathComponentAdded.GetListenerCount(), 0) << "a removed toggler stops listening";
}

}  // namespace
}  // namespace ashvale::board_test
