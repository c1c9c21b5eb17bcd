#pragma once

#include <functional>

#include "board/data/MatchObjectDefinition.h"

namespace ashvale {

// The static definition of a kind of creature: a board object definition with a walking, a fast
// and a carrying speed (world units per second). The season pass's speed boost applies to every
// read while it is in force; the stored values stay raw.
class BeingDefinition : public MatchObjectDefinition {
 public:
  // A wander goes at this share of the walk speed.
  static constexpr float k_WanderSpeedFactor = 0.65f;

  // The season pass's speed boost: 1 + the boost percentage / 100 while its boosts apply, none
  // otherwise. Installed by the season pass; without it (or when it answers none) no boost applies.
  // Read on every speed read, never cached.
  static inline std::function<std::optional<float>()> s_seasonSpeedBoost;
  // The factor a speed read is multiplied by now (1 without a boost in force).
  static float SpeedBoostFactor();

  float WalkSpeed() const { return _walkSpeed * SpeedBoostFactor(); }
  float FastSpeed() const { return _fastSpeed * SpeedBoostFactor(); }
  float CarrySpeed() const { return _carrySpeed * SpeedBoostFactor(); }
  void SetWalkSpeed(float speed) { _walkSpeed = speed; }
  void SetFastSpeed(float speed) { _fastSpeed = speed; }
  void SetCarrySpeed(float speed) { _carrySpeed = speed; }

 protected:
  float _walkSpeed = 0.0f;
  float _fastSpeed = 0.0f;
  float _carrySpeed = 0.0f;
};

}  // namespace ashvale
