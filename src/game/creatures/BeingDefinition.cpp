#include "game/creatures/BeingDefinition.h"

#include <cmath>

namespace ashvale {

float BeingDefinition::SpeedBoostFactor() {
  if (!s_seasonSpeedBoost) return 1.0f;
  const std::optional<float> boost = s_seasonSpeedBoost();
  // A factor that is not a finite positive number would stop or reverse every creature.
  if (!boost || !std::isfinite(*boost) || *boost <= 0.0f) return 1.0f;
  return *boost;
}

}  // namespace ashvale
