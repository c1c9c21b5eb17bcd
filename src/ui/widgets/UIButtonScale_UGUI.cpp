/*
 * Turns hover, press and click notifications into eased scale tweens of one target object. The
 * notifications first pass through StartOnce, which fixes the target and its resting scale, and
 * then TweenTo, whose goal is that scale alone or times a factor. Goals come from the stored scale
 * and not the current one, so interrupted or repeated tweens do not add up.
 */
#include "ui/widgets/UIButtonScale_UGUI.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenScale.h"
#include "platform/ui/EventSystem.h"

namespace ashvale {
namespace {

platform::Vector3 Times(const platform::Vector3& a, const platform::Vector3& b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}

}  // namespace

// Start or an earlier notification may get here first. Reading localScale again in mid-tween would
// store an enlarged size as the resting one.
void UIButtonScale_UGUI::StartOnce() {
  if (mStarted) return;
  mStarted = true;
  if (!tweenTarget) tweenTarget = &gameObject();
  mScale = tweenTarget->transform().localScale();
}

void UIButtonScale_UGUI::Start() {
  StartOnce();
}

// Before the first start no resting scale is known, so only a later enable matches the pointer's
// state.
void UIButtonScale_UGUI::OnEnable() {
  if (mStarted) OnHover(IsHighlighted());
}

void UIButtonScale_UGUI::OnDisable() {
  if (!mStarted) return;
  platform::GameObject* target = tweenTarget.Get();
  if (!target) return;
  if (auto* tween = target->GetComponent<platform::TweenScale>()) {
    // The resting value goes in before the tween is switched off, so disabling halfway leaves no
    // in-between size.
    tween->SetValue(mScale);
    tween->SetEnabled(false);
  }
}

bool UIButtonScale_UGUI::IsHighlighted() const {
  const platform::EventSystem* events = platform::EventSystem::Current(engine());
  return events && events->HoveredObject(0, platform::UIKind::Toolkit) == &gameObject();
}

void UIButtonScale_UGUI::TweenTo(const platform::Vector3& scale) {
  platform::GameObject* target = tweenTarget.Get();
  if (!target) return;
  platform::TweenScale* tween = platform::TweenScale::Begin(*target, duration, scale);
  if (tween) tween->method = platform::TweenScale::Method::EaseInOut;
}

void UIButtonScale_UGUI::OnHover(bool isOver) {
  if (!enabled()) return;
  StartOnce();
  TweenTo(isOver ? Times(mScale, hover) : mScale);
}

void UIButtonScale_UGUI::OnPress(bool isPressed) {
  if (!enabled()) return;
  StartOnce();
  // With a resting scale of 1 and the default factors, a press aims at 1.05; the release aims at
  // 1.1 if still highlighted, else at 1.
  if (isPressed)
    TweenTo(Times(mScale, pressed));
  else
    TweenTo(IsHighlighted() ? Times(mScale, hover) : mScale);
}

void UIButtonScale_UGUI::OnSelect(bool isSelected) {
  // Headless input is touch only: the toolkit's controller scheme never applies, so only a
  // deselection acts (as the hover it ends).
  if (enabled() && !isSelected) OnHover(isSelected);
}

void UIButtonScale_UGUI::OnPointerEnter(platform::PointerEventData& /*eventData*/) {
  StartOnce();
  TweenTo(Times(mScale, hover));
}

void UIButtonScale_UGUI::OnPointerExit(platform::PointerEventData& /*eventData*/) {
  StartOnce();
  TweenTo(mScale);
}

void UIButtonScale_UGUI::OnPointerClick(platform::PointerEventData& /*eventData*/) {
  StartOnce();
  TweenTo(Times(mScale, pressed));
}

}  // namespace ashvale
