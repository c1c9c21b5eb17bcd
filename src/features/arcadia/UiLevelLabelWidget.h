#pragma once

#include <cstdint>

#include "features/arcadia/UiProgressBarWidget.h"
#include "platform/engine/Object.h"

namespace platform {
class Animator;
class GameObject;
class ParticleSystem;
class TextLabel;
}  // namespace platform

namespace ashvale {

// A level badge: the level as a number, with a level-up animation (the trigger "LevelUp" of the
// animation controller on the widget's object) and particles. Missing parts are skipped.
class UiLevelLabelWidget final : public BaseWidget<std::int32_t> {
 public:
  static constexpr const char* LEVEL_UP_ANIM_TRIGGER = "LevelUp";

  platform::Handle<platform::TextLabel> _levelLabel;
  // The badge; its first child carries the badge's rotation.
  platform::Handle<platform::GameObject> _iconSprite;
  platform::Handle<platform::ParticleSystem> _levelUpParticles;

  void Init() override {}
  void Setup(std::int32_t level) override { SetLevelLabel(level); }
  void SetLevelLabel(std::int32_t level);
  void PlayLevelUpAnimation();
  // Called by the animation as it ends.
  void OnLevelUpAnimationEnd() { _isPlayingLevelUpAnimation = false; }
  void PlayLevelUpParticles();
  void ResetLevelBadgeRotationAndScale();
  bool IsPlayingLevelUpAnimation() const { return _isPlayingLevelUpAnimation; }

 protected:
  void Awake() override;
  void OnDisable() override { _isPlayingLevelUpAnimation = false; }

 private:
  platform::Handle<platform::Animator> _animator;
  bool _isPlayingLevelUpAnimation = false;
};

}  // namespace ashvale
