/*
 * Drives a level badge: its number, its level-up animation and particles, and the reset of its
 * pose.
 */
#include "features/arcadia/UiLevelLabelWidget.h"

#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Transform.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

void UiLevelLabelWidget::Awake() {
  _animator = gameObject().GetComponent<platform::Animator>();
}

void UiLevelLabelWidget::SetLevelLabel(std::int32_t level) {
  if (platform::TextLabel* label = _levelLabel.Get()) label->SetText(std::to_string(level));
}

void UiLevelLabelWidget::PlayLevelUpAnimation() {
  if (platform::Animator* animator = _animator.Get()) animator->SetTrigger(LEVEL_UP_ANIM_TRIGGER);
  // Stays true until OnLevelUpAnimationEnd or OnDisable clears it.
  _isPlayingLevelUpAnimation = true;
}

void UiLevelLabelWidget::PlayLevelUpParticles() {
  if (platform::ParticleSystem* particles = _levelUpParticles.Get()) particles->Play();
}

// Puts the badge back to full size and upright, undoing a pose left by an animation that was cut
// short.
void UiLevelLabelWidget::ResetLevelBadgeRotationAndScale() {
  platform::GameObject* badge = _iconSprite.Get();
  if (!badge) return;
  badge->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  // The rotation belongs to the first child, and a badge without children skips this step.
  if (badge->transform().childCount() > 0) badge->transform().GetChild(0)->SetLocalRotationZ(0.0f);
}

}  // namespace ashvale
