#pragma once

#include <vector>

#include "platform/engine/Math.h"

namespace platform {

struct GradientColorKey {
  Color color;
  float time = 0.0f;  // 0..1
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;  // 0..1
};

// A colour gradient: colour keys and alpha keys, each at a time in 0..1, kept in time order. A new
// gradient runs from white to white, opaque. Evaluate blends linearly between the neighbouring keys
// and holds the first and last key's value before and after them.
class Gradient {
 public:
  Gradient();

  const std::vector<GradientColorKey>& colorKeys() const { return m_colorKeys; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return m_alphaKeys; }
  // Times are clamped to 0..1 and the keys sorted by time; an empty list keeps the keys there were.
  void SetColorKeys(std::vector<GradientColorKey> keys);
  void SetAlphaKeys(std::vector<GradientAlphaKey> keys);
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetColorKeys(std::move(colorKeys));
    SetAlphaKeys(std::move(alphaKeys));
  }

  Color Evaluate(float time) const;

 private:
  std::vector<GradientColorKey> m_colorKeys;
  std::vector<GradientAlphaKey> m_alphaKeys;
};

}  // namespace platform
