#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"

namespace platform {
class GameObject;
}

namespace ashvale {

enum class TweenPresetEnum { QuickScaleBounce = 0, Show = 1, FillBarAnimation = 2, ShowMedium = 3, IdleSlowBounce = 4 };

// Ready-made uniform scale sequences of the tweening library. Each returns a new sequence that is
// already playing; none of them keeps a reference to it.
class TweenPresets {
 public:
  static constexpr float MEDIUM_TIME = 0.5f;
  static constexpr float SHORT_TIME = 0.2f;
  static constexpr float TINY_TIME = 0.1f;
  static constexpr platform::Ease SCALE_EASE = platform::Ease::InBounce;
  static constexpr float FILL_BAR_DURATION = 2.0f;

  // The preset's sequence, or none for a value that names no preset.
  static std::shared_ptr<platform::Sequence> GetPreset(TweenPresetEnum preset, platform::GameObject& source);
  // To 1.15 over 0.2 s, then back to 1 over 0.2 s.
  static std::shared_ptr<platform::Sequence> SequenceQuickBounceScale(platform::GameObject& target);
  // From 0.01 (set at once) to 1 over the time.
  static std::shared_ptr<platform::Sequence> Show(platform::GameObject& target, float time);
  // To 1.2 in the first 0.1 s, held until 2 s, back to 1 by 2.1 s.
  static std::shared_ptr<platform::Sequence> FillBarAnimation(platform::GameObject& target);
  // Between the current scale and 1.1, 2 s each way, without end.
  static std::shared_ptr<platform::Sequence> IdleSlowBounce(platform::GameObject& source);
  // Shrinks to nothing while moving to the destination (world space), both over the time; the end
  // action runs when the sequence completes.
  static std::shared_ptr<platform::Sequence> DisappearSequence(platform::GameObject& source, float time,
                                                               const platform::Vector3& destination,
                                                               std::function<void()> endAction);
  // A new, empty sequence (its arguments are not used).
  static std::shared_ptr<platform::Sequence> MoveSequence(platform::GameObject& source,
                                                          const platform::Vector3& destination, float time);
};

// Kills a tween or sequence that is playing, without its completion; none, paused or ended ones are
// left alone.
class TweenExtensions {
 public:
  static void SafeKill(const std::shared_ptr<platform::Tween>& tween);
};

}  // namespace ashvale
