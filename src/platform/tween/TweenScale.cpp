/*
 * Runs a scale tween as a component on the object it scales. Begin sets both ends, resets the
 * progress, enables the component and records the start. Update then advances the progress by the
 * frame's share of the duration until it reaches 1, disables the component and records the
 * completion.
 */
#include "platform/tween/TweenScale.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenRecorder.h"

namespace platform {
namespace {

Ease EaseOf(TweenScale::Method method) {
  switch (method) {
    case TweenScale::Method::Linear: return Ease::Linear;
    case TweenScale::Method::EaseIn: return Ease::InSine;
    case TweenScale::Method::EaseOut: return Ease::OutSine;
    case TweenScale::Method::EaseInOut: return Ease::InOutSine;
    case TweenScale::Method::BounceIn: return Ease::InBounce;
    case TweenScale::Method::BounceOut: return Ease::OutBounce;
  }
  return Ease::Linear;
}

}  // namespace

TweenScale* TweenScale::Begin(GameObject& target, float duration, const Vector3& scale) {
  TweenScale* tween = target.GetComponent<TweenScale>();
  if (!tween) tween = target.AddComponent<TweenScale>();
  // Starting from the current scale lets a new Begin take over in the middle of a run without a
  // jump. The method is left alone, so a re-used component keeps its last one until the caller
  // sets another.
  tween->from = target.transform().localScale();
  tween->to = scale;
  tween->duration = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
  tween->m_factor = 0.0f;
  tween->SetEnabled(true);
  TweenRecorder::Fields entry;
  entry.usage = TweenRecorder::Usage::ToolkitScale;
  entry.kind = "TweenScale";
  entry.target = target.Name();
  entry.duration = tween->duration;
  entry.x = scale.x;
  entry.y = scale.y;
  entry.z = scale.z;
  TweenRecorder::Record(entry);
  // A run without length reaches its end scale here, without waiting for an Update.
  if (tween->duration <= 0.0f) {
    tween->Sample(1.0f);
    tween->SetEnabled(false);
  }
  return tween;
}

Vector3 TweenScale::value() const { return transform().localScale(); }

void TweenScale::SetValue(const Vector3& scale) { transform().SetLocalScale(scale); }

void TweenScale::Sample(float factor) {
  // The clamp makes the last step land on exactly 1, which Update tests for.
  m_factor = std::clamp(factor, 0.0f, 1.0f);
  const float t = Evaluate(EaseOf(method), m_factor);
  SetValue(from + (to - from) * t);
}

void TweenScale::Update() {
  // A frame of 0.1 seconds in a run of 0.5 adds 0.2. The duration is a public field, so 0 is
  // handled here too and finishes the run in one step.
  const float step = duration > 0.0f ? engine().clock().deltaTime() / duration : 1.0f;
  Sample(m_factor + step);
  if (m_factor < 1.0f) return;
  SetEnabled(false);
  TweenRecorder::Fields entry;
  entry.usage = TweenRecorder::Usage::ToolkitScale;
  entry.event = TweenRecorder::Event::Completed;
  entry.kind = "TweenScale";
  entry.target = gameObject().Name();
  TweenRecorder::Record(entry);
}

}  // namespace platform
