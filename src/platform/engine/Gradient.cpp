/*
 * Evaluates colour and alpha as two independent tracks of keys that are joined only in the result.
 * The setters clamp and sort what they are given, and Evaluate relies on that order to find the
 * pair of keys around a time.
 */
#include "platform/engine/Gradient.h"

#include <algorithm>

namespace platform {

Gradient::Gradient()
    : m_colorKeys{{Color::White(), 0.0f}, {Color::White(), 1.0f}}, m_alphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

void Gradient::SetColorKeys(std::vector<GradientColorKey> keys) {
  // Together with the constructor's two keys this keeps the list from ever being empty, so
  // Evaluate may call front() and back() unchecked.
  if (keys.empty()) return;
  for (GradientColorKey& key : keys) key.time = std::clamp(key.time, 0.0f, 1.0f);
  // Stable, so keys with equal times keep the order given. Two colours at 0.5 make a hard step:
  // 0.5 itself reads the first, and times just above blend onward from the second.
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  m_colorKeys = std::move(keys);
}

void Gradient::SetAlphaKeys(std::vector<GradientAlphaKey> keys) {
  if (keys.empty()) return;
  for (GradientAlphaKey& key : keys) key.time = std::clamp(key.time, 0.0f, 1.0f);
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  m_alphaKeys = std::move(keys);
}

namespace {

// The share of the way from a to b at t, for keys a and b with a.time <= t <= b.time.
float Share(float from, float to, float t) { return to > from ? (t - from) / (to - from) : 0.0f; }

}  // namespace

Color Gradient::Evaluate(float time) const {
  const float t = std::clamp(time, 0.0f, 1.0f);
  Color out = m_colorKeys.front().color;
  if (t >= m_colorKeys.back().time) {
    out = m_colorKeys.back().color;
  } else if (t > m_colorKeys.front().time) {
    for (std::size_t i = 1; i < m_colorKeys.size(); ++i) {
      if (t > m_colorKeys[i].time) continue;
      const GradientColorKey& a = m_colorKeys[i - 1];
      const GradientColorKey& b = m_colorKeys[i];
      const float s = Share(a.time, b.time, t);
      out = {a.color.r + (b.color.r - a.color.r) * s, a.color.g + (b.color.g - a.color.g) * s,
             a.color.b + (b.color.b - a.color.b) * s, 1.0f};
      break;
    }
  }
  float alpha = m_alphaKeys.front().alpha;
  if (t >= m_alphaKeys.back().time) {
    alpha = m_alphaKeys.back().alpha;
  } else if (t > m_alphaKeys.front().time) {
    for (std::size_t i = 1; i < m_alphaKeys.size(); ++i) {
      if (t > m_alphaKeys[i].time) continue;
      const GradientAlphaKey& a = m_alphaKeys[i - 1];
      const GradientAlphaKey& b = m_alphaKeys[i];
      // With alpha 1 at 0 and 0 at 0.5, a time of 0.25 has a share of 0.5 and gives 0.5.
      alpha = a.alpha + (b.alpha - a.alpha) * Share(a.time, b.time, t);
      break;
    }
  }
  // Replaces the alpha carried by a colour key.
  out.a = alpha;
  return out;
}

}  // namespace platform
