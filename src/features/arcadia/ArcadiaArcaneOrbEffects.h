#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

class DrawnObject;

// The effects of a tapped arcane orb: its burst where it was, and, while the power was below its
// last level, its trail flying to the HUD's arcane power bar; the trail's landing raises
// OnArcaneOrbVFXCompleted (at once when no trail could be made, so the bar never waits for nothing).
class ArcadiaArcaneOrbEffects {
 public:
  static constexpr float k_burstSeconds = 1.0f;
  static constexpr float k_trailSeconds = 0.8f;

  static void Play(DrawnObject& orb, bool trailToBar);
  // The burst and trail templates of the five orbs.
  static void RegisterTemplates(platform::Engine& engine);
};

}  // namespace ashvale
