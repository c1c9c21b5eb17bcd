/*
 * Holds three small scene effects: a routine that keeps playing random animations, a scale tween
 * that can be driven by text messages, and a random sprite picked in Awake. The animation routine
 * lives between OnEnable and OnDisable, which start and stop it through the stored handle.
 */
#include "board/Component_SmallVisuals.h"

#include "board/ObjectTween.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/SpriteRenderer.h"

namespace ashvale {

// ---------------------------------------------------------------------------------------------
// Component_PlayRandomAnimation

void Component_PlayRandomAnimation::ResetAnimations() {
  for (const auto& handle : Animations) {
    if (platform::Animation* animation = handle.Get()) {
      animation->Rewind();
      // Sample has to run between the other two calls, to apply the rewound first frame to the
      // object before playback stops.
      animation->Sample();
      animation->Stop();
    }
  }
}

void Component_PlayRandomAnimation::OnEnable() {
  ResetAnimations();
  m_routine = StartRoutine(PlayAtRandom(platform::Handle<Component_PlayRandomAnimation>(this)));
}

void Component_PlayRandomAnimation::OnDisable() {
  StopRoutine(m_routine);
  ResetAnimations();
}

// Takes a handle instead of using this, because the component can be destroyed during a wait; the
// pointer is fetched anew after each one.
platform::Routine Component_PlayRandomAnimation::PlayAtRandom(platform::Handle<Component_PlayRandomAnimation> self) {
  if (!self) co_return;
  co_await platform::WaitForSeconds{self->InitialDelay};
  while (Component_PlayRandomAnimation* live = self.Get()) {
    if (live->Animations.empty()) co_return;
    // Limits of 2 and 6 with a draw of 0.25 give 2 + 4 * 0.25 = 3 seconds.
    const float cooldown =
        live->MinCooldown + (live->MaxCooldown - live->MinCooldown) * platform::Random::Value();
    co_await platform::WaitForSeconds{cooldown};
    live = self.Get();
    if (!live || live->Animations.empty()) co_return;
    // The size is read after the wait, since the list may have changed meanwhile. The index is
    // used directly, which relies on Range leaving out its upper bound.
    const int index = platform::Random::Range(0, static_cast<int>(live->Animations.size()));
    if (platform::Animation* animation = live->Animations[static_cast<std::size_t>(index)].Get()) animation->Play();
  }
}

// ---------------------------------------------------------------------------------------------
// Component_TweenScale

std::unique_ptr<platform::Component> Component_TweenScale::CloneComponent() const {
  auto copy = std::make_unique<Component_TweenScale>();
  copy->fullScale = fullScale;
  copy->scaleTime = scaleTime;
  return copy;
}

void Component_TweenScale::ScaleIn() {
  ObjectTween::Stop(gameObject());
  // Depth gets its full value at once because the tween is given targets for x and y only.
  transform().SetLocalScale({0.0f, 0.0f, fullScale.z});
  ObjectTween::ScaleTo(gameObject(), k_tweenName, scaleTime, fullScale.x, fullScale.y);
}

void Component_TweenScale::ScaleOut() {
  ObjectTween::Stop(gameObject());
  // Shrinking starts from full scale even when it cuts a ScaleIn short, so the object may jump to
  // full size first.
  transform().SetLocalScale(fullScale);
  ObjectTween::ScaleTo(gameObject(), k_tweenName, scaleTime, 0.0f, 0.0f);
}

void Component_TweenScale::ScaleReset() {
  ObjectTween::Stop(gameObject());
  transform().SetLocalScale(fullScale);
}

bool Component_TweenScale::ReceiveMessage(std::string_view name) {
  if (name == "ScaleIn") {
    ScaleIn();
  } else if (name == "ScaleOut") {
    ScaleOut();
  } else if (name == "ScaleReset") {
    ScaleReset();
  } else {
    // The match is exact and case-sensitive; false reports a name that is not handled here.
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Component_RandomizedSprite

void Component_RandomizedSprite::Awake() {
  platform::SpriteRenderer* renderer = spriteRenderer.Get();
  // Leaving before the draw also keeps the engine's random sequence where it was.
  if (!renderer || sprites.empty()) return;
  const int index = platform::Random::Range(0, static_cast<int>(sprites.size()));
  renderer->SetSprite(sprites[static_cast<std::size_t>(index)]);
}

}  // namespace ashvale
