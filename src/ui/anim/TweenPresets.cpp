/*
 * Builds scale animations for a game object out of one helper, which makes an eased tween to a
 * uniform scale, and wraps them in sequences. GetPreset turns an enum value into one of the
 * builders, so a caller can pick an animation as data. The disappearing sequence needs a
 * destination and a callback, so it is reached by a direct call instead.
 */
#include "ui/anim/TweenPresets.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweening.h"

namespace ashvale {
namespace {

// The scale is an absolute target, not a factor of the current one: an object resting at scale 2
// ends a quick bounce at 1.
std::shared_ptr<platform::Tweener> ScaleTween(platform::GameObject& target, float scale, float seconds) {
  auto tween = platform::Tweening::ScaleTo(target, {scale, scale, scale}, seconds);
  tween->SetEase(TweenPresets::SCALE_EASE);
  return tween;
}

}  // namespace

std::shared_ptr<platform::Sequence> TweenPresets::GetPreset(TweenPresetEnum preset, platform::GameObject& source) {
  switch (preset) {
    case TweenPresetEnum::QuickScaleBounce: return SequenceQuickBounceScale(source);
    case TweenPresetEnum::Show: return Show(source, SHORT_TIME);
    case TweenPresetEnum::FillBarAnimation: return FillBarAnimation(source);
    case TweenPresetEnum::ShowMedium: return Show(source, MEDIUM_TIME);
    case TweenPresetEnum::IdleSlowBounce: return IdleSlowBounce(source);
  }
  // Reached when a number outside the enum was cast to it, for example 7, so the result needs a
  // null test before use.
  return nullptr;
}

std::shared_ptr<platform::Sequence> TweenPresets::SequenceQuickBounceScale(platform::GameObject& target) {
  auto sequence = platform::Tweening::NewSequence();
  sequence->Append(ScaleTween(target, 1.15f, SHORT_TIME));
  sequence->Append(ScaleTween(target, 1.0f, SHORT_TIME));
  return sequence;
}

std::shared_ptr<platform::Sequence> TweenPresets::Show(platform::GameObject& target, float time) {
  // Written before the tween is built, so the growth starts at 0.01 whatever scale the object had.
  target.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  auto sequence = platform::Tweening::NewSequence();
  sequence->Append(ScaleTween(target, 1.0f, time));
  return sequence;
}

std::shared_ptr<platform::Sequence> TweenPresets::FillBarAnimation(platform::GameObject& target) {
  auto sequence = platform::Tweening::NewSequence();
  sequence->Append(ScaleTween(target, 1.2f, TINY_TIME));
  auto back = ScaleTween(target, 1.0f, TINY_TIME);
  // The joined tween shares the start of the one before it, so this delay counts from 0 s and the
  // shrink runs from 2.0 to 2.1 s. Appended instead, it would wait for the growth first and end at
  // 2.2 s.
  back->SetDelay(FILL_BAR_DURATION);
  sequence->Join(std::move(back));
  return sequence;
}

std::shared_ptr<platform::Sequence> TweenPresets::IdleSlowBounce(platform::GameObject& source) {
  auto bounce = ScaleTween(source, 1.1f, 2.0f);
  // Yoyo plays every second pass backwards, so one swing out and back takes 4 s.
  bounce->SetLoops(-1, platform::TweenLoop::Yoyo);
  auto sequence = platform::Tweening::NewSequence();
  sequence->Join(std::move(bounce));
  return sequence;
}

std::shared_ptr<platform::Sequence> TweenPresets::DisappearSequence(platform::GameObject& source, float time,
                                                                    const platform::Vector3& destination,
                                                                    std::function<void()> endAction) {
  auto sequence = platform::Tweening::NewSequence();
  sequence->Join(ScaleTween(source, 0.0f, time));
  auto move = platform::Tweening::MoveTo(source, destination, time, false);
  // The move is not made by ScaleTween, so it needs the ease set here to progress in step with the
  // shrinking.
  move->SetEase(SCALE_EASE);
  sequence->Join(std::move(move));
  sequence->SetOnComplete(std::move(endAction));
  return sequence;
}

std::shared_ptr<platform::Sequence> TweenPresets::MoveSequence(platform::GameObject& /*source*/,
                                                               const platform::Vector3& /*destination*/, float /*time*/) {
  return platform::Tweening::NewSequence();
}

void TweenExtensions::SafeKill(const std::shared_ptr<platform::Tween>& tween) {
  if (tween && tween->IsPlaying()) tween->Kill();
}

}  // namespace ashvale
