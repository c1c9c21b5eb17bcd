#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentMessages.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Animation;
class Sprite;
class SpriteRenderer;
}  // namespace platform

namespace ashvale {

// Plays one of its animations at random now and then while enabled: the first after InitialDelay,
// then each after a cooldown drawn between MinCooldown and MaxCooldown (engine random). Enabling and
// disabling put every animation back on its first frame.
class Component_PlayRandomAnimation final : public platform::Component {
 public:
  Component_PlayRandomAnimation() : Component(platform::Ticks::None) {}

  std::vector<platform::Handle<platform::Animation>> Animations;
  float InitialDelay = 10.0f;
  float MinCooldown = 0.0f;
  float MaxCooldown = 10.0f;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ResetAnimations();
  static platform::Routine PlayAtRandom(platform::Handle<Component_PlayRandomAnimation> self);

  platform::RoutineHandle m_routine;
};

// Scales its object in from nothing, out to nothing, or back to full scale; each stops the object's
// tweens first. Templates and animation states name the three by text.
class Component_TweenScale final : public platform::Component, public platform::MessageReceiver {
 public:
  static constexpr const char* k_tweenName = "TweenScale";

  Component_TweenScale() : Component(platform::Ticks::None) {}

  platform::Vector3 fullScale{1.0f, 1.0f, 1.0f};
  float scaleTime = 1.0f;

  void ScaleIn();
  void ScaleOut();
  void ScaleReset();
  bool ReceiveMessage(std::string_view name) override;

  std::unique_ptr<platform::Component> CloneComponent() const override;
};

// Shows one of its sprites, drawn at random (engine random) when it is created; an empty list leaves
// the template's sprite.
class Component_RandomizedSprite final : public platform::Component {
 public:
  Component_RandomizedSprite() : Component(platform::Ticks::None) {}

  platform::Handle<platform::SpriteRenderer> spriteRenderer;
  std::vector<std::shared_ptr<platform::Sprite>> sprites;

 protected:
  void Awake() override;
};

}  // namespace ashvale
