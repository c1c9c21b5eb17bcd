/*
 * Computes eased progress from linear progress, mostly out of a few "in" curves. Evaluate limits t
 * to 0 to 1, then uses an in curve as it is, mirrors it for the out form, or joins both halves for
 * in-out. Bounce and elastic go the other way: their out form is written out and the in form is
 * its mirror.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

// Four parabolas of the same steepness that meet at 1, each with a higher low point. The
// subtraction centres t on the arc and the added constant is its low point: at t = 1.5 / 2.75 the
// second arc gives 0.75.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float OutElastic(float t) {
  // The ends are returned as exact values, since the formula gives about 1.0005 at t = 1.
  if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
  return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
}

// The in-out form of a curve given by its in form.
template <class In>
float InOut(In in, float t) {
  // Each half runs the in curve at double speed and half height, the second one mirrored. With a
  // square curve, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
  return t < 0.5f ? in(t * 2.0f) * 0.5f : 1.0f - in((1.0f - t) * 2.0f) * 0.5f;
}

float InPow(float t, int power) {
  float v = 1.0f;
  for (int i = 0; i < power; ++i) v *= t;
  return v;
}

// The power is still about 0.001 at t = 0, so 0 is returned there to start without a jump.
float InExpo(float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f); }
float InCirc(float t) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t)); }
float InSine(float t) { return 1.0f - std::cos(t * kPi * 0.5f); }
// Negative for t between 0 and about 0.63, which pulls the value back behind its start first.
float InBack(float t) { return t * t * ((kBack + 1.0f) * t - kBack); }
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }
float InElastic(float t) { return 1.0f - OutElastic(1.0f - t); }

}  // namespace

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Mirrors an in curve in both directions: for a square, t = 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
  const auto out = [t](auto in) { return 1.0f - in(1.0f - t); };
  const auto pow = [](int power) { return [power](float x) { return InPow(x, power); }; };
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return out(pow(2));
    case Ease::InOutQuad: return InOut(pow(2), t);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return out(pow(3));
    case Ease::InOutCubic: return InOut(pow(3), t);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return out(pow(4));
    case Ease::InOutQuart: return InOut(pow(4), t);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return out(pow(5));
    case Ease::InOutQuint: return InOut(pow(5), t);
    case Ease::InSine: return InSine(t);
    case Ease::OutSine: return out(InSine);
    case Ease::InOutSine: return InOut(InSine, t);
    case Ease::InExpo: return InExpo(t);
    case Ease::OutExpo: return t >= 1.0f ? 1.0f : out(InExpo);
    case Ease::InOutExpo: return InOut(InExpo, t);
    case Ease::InCirc: return InCirc(t);
    case Ease::OutCirc: return out(InCirc);
    case Ease::InOutCirc: return InOut(InCirc, t);
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(InBounce, t);
    case Ease::InBack: return InBack(t);
    case Ease::OutBack: return out(InBack);
    case Ease::InOutBack: return InOut(InBack, t);
    case Ease::InElastic: return InElastic(t);
    case Ease::OutElastic: return OutElastic(t);
    case Ease::InOutElastic: return InOut(InElastic, t);
    case Ease::Spring:
      return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) * (1.0f + 1.2f * (1.0f - t));
    case Ease::Punch:
      // Out and back a few times, dying away: 0 at both ends.
      return std::sin(t * 4.0f * kPi) * (1.0f - t);
  }
  return t;
}

}  // namespace platform
