#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Material.h"
#include "platform/engine/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweener.h"

namespace platform {

class RectTransform;

// The tweening library's entry points. A tween made here plays on its own from the next frame, in
// the per-frame pass on scaled time, until it completes or is killed; a tween put into a sequence is
// played by the sequence instead. A tween whose object is destroyed is killed with it. Every start,
// completion and kill is written to the TweenRecorder. Main thread only; without an engine the
// tweens are made but nothing plays them.
class Tweening {
 public:
  // Local scale, world position, local position, a rect's anchored position, a material's colour.
  static std::shared_ptr<Tweener> ScaleTo(GameObject& target, const Vector3& to, float seconds);
  static std::shared_ptr<Tweener> MoveTo(GameObject& target, const Vector3& worldTo, float seconds,
                                         bool snapping = false);
  static std::shared_ptr<Tweener> LocalMoveTo(GameObject& target, const Vector3& to, float seconds);
  static std::shared_ptr<Tweener> AnchorPosTo(RectTransform& rect, const Vector2& to, float seconds);
  static std::shared_ptr<Tweener> ColorTo(GameObject& owner, std::shared_ptr<Material> material,
                                          std::string property, const Color& to, float seconds);
  // A new, empty sequence, playing.
  static std::shared_ptr<Sequence> NewSequence();

  // Kills every tween that changes the object (a sequence holding one is killed whole), without
  // completions; answers how many were killed.
  static int Kill(const GameObject& target);
  // Active tweens the library plays (sequences count once).
  static int PlayingCount();

  // Tweens known by an int id: a rect's anchored position (x and y of `to`) and a local scale, each
  // with its ease. Cancel ends one without completing it; an unknown or ended id does nothing.
  static int MoveAnchored(RectTransform& rect, const Vector3& to, float seconds, Ease ease);
  static int Scale(GameObject& target, const Vector3& to, float seconds, Ease ease);
  static void Cancel(int id);
  static bool IsTweening(int id);
  // A number from `from` to `to` with the ease, handed to onUpdate at every step while the owner
  // lives; onComplete (may be none) runs once at the end. Known by its id: Pause holds it where it
  // is, Resume plays it on; an unknown or ended id does nothing.
  static int Value(GameObject& owner, float from, float to, float seconds, Ease ease,
                   std::function<void(float)> onUpdate, std::function<void()> onComplete = nullptr);
  static void Pause(int id);
  static void Resume(int id);

 private:
  friend class TweenRunnerAccess;
  static void Play(const std::shared_ptr<Tween>& tween);
};

}  // namespace platform
