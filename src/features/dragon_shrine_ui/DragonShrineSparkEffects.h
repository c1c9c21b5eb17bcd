#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

// The effects of a collected wish spark: the burst left where the spark was (the spark's destroyed
// effect), which removes itself once played, and the pooled trail that flies to the shrine's HUD
// button and reports its arrival.
class DragonShrineSparkEffects {
 public:
  static constexpr float kBurstSeconds = 1.0f;

  static void RegisterTemplates(platform::Engine& engine);
};

}  // namespace ashvale
