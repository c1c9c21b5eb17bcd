#pragma once

#include <optional>

#include "board/ObjectTween.h"
#include "board/UberBounds.h"
#include "core/Timer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class DrawnObject;

// The idle of a board object: while the object rests (at its resting drawing, no tween on it or its
// animation target, no jitter armed) a pause runs (3 s, or a random time up to
// m_randomAnimDelayMax); five frames at rest after it, looping tweens start: a ping-pong move of the
// animation target, a rotation of the object and, when set, a jitter (a short shake at random
// pauses). Other board code stops the idle while it animates the object and lets it restart by
// itself once the object is back at rest. A board object's idle never scales. Without a board
// object on its scene object the component removes itself.
class Component_BaseAnimTween final : public platform::Component {
 public:
  static constexpr int k_replayAnimFrameTimeout = 5;
  static constexpr float k_fixedDelaySeconds = 3.0f;
  static constexpr float k_jitterSeconds = 0.5f;
  static constexpr const char* k_tweenName = "BaseAnimTween";
  static constexpr const char* k_jitterName = "BaseJitter";

  Component_BaseAnimTween() : Component(platform::Ticks::Update) {}

  void StartAnim();
  void StopAnim();
  void EnableAnim() { m_enabled = true; }
  void DisableAnim();
  // The rectangle the move amplitudes span from the resting point of the animation target (without
  // the movement scale); none without a board object.
  std::optional<UberBounds> GetMovementBounds();

  // Template fields.
  float m_randomAnimDelayMax = 0.0f;
  float m_animTimePos = 0.0f;
  float m_TweenPosY = 0.0f;
  float m_TweenPosX = 0.0f;
  ObjectTween::Ease m_PosEase = ObjectTween::Ease::InOutQuad;
  float m_animTimeRot = 0.0f;
  float m_TweenRot = 0.0f;
  ObjectTween::LoopType m_RotLoop = ObjectTween::LoopType::PingPong;
  ObjectTween::Ease m_RotEase = ObjectTween::Ease::InOutQuad;
  float m_animTimeScale = 0.0f;
  float m_TweenScale = 0.0f;
  platform::Vector2 m_jitterAmount;
  platform::Vector2 m_jitterDelayRange;
  bool m_enabled = true;
  bool m_pullOverallMovementScaleFactorFromRoot = false;
  float UGUIScaleFactor = 1.0f;
  platform::Handle<DrawnObject> m_owner;

  // State, readable by tests and tools.
  const std::optional<Timer>& DelayTimer() const { return m_delayTimer; }
  bool JitterReady() const { return m_jitterReady; }
  int FramesWithNoAnim() const { return m_numFramesWithNoAnim; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // The one-time set-up; false when the component removed itself.
  bool SetUp();
  bool IdleStopped() const;
  void JitterStep(float deltaTime);
  // Makes the tween components the idle plays on, with room for its tweens: an idle that starts
  // later, on a board at rest, allocates nothing.
  void MakeTweenRoom();

  std::optional<Timer> m_delayTimer;
  std::optional<Timer> m_jitterTimer;
  bool m_jitterReady = false;
  bool m_setupComplete = false;
  int m_numFramesWithNoAnim = 0;
};

// The idle of a plain scene object (the object views of dialogs): after an optional random pause the
// looping move, rotation and scale tweens start on its own scene object and run until stopped.
class Component_GameObjBaseAnimTween final : public platform::Component {
 public:
  static constexpr const char* k_tweenName = "BaseAnimTween";

  Component_GameObjBaseAnimTween() : Component(platform::Ticks::Update) {}

  void StartAnim();
  void StopAnim();
  void EnableAnim() { m_enabled = true; }
  void DisableAnim();
  // As the board object's, from the object's current local position.
  UberBounds GetMovementBounds() const;

  float m_randomAnimDelayMax = 0.0f;
  float m_animTimePos = 0.0f;
  float m_TweenPosY = 0.0f;
  float m_TweenPosX = 0.0f;
  ObjectTween::Ease m_PosEase = ObjectTween::Ease::InOutQuad;
  float m_animTimeRot = 0.0f;
  float m_TweenRot = 0.0f;
  ObjectTween::LoopType m_RotLoop = ObjectTween::LoopType::PingPong;
  ObjectTween::Ease m_RotEase = ObjectTween::Ease::InOutQuad;
  float m_animTimeScale = 0.0f;
  float m_TweenScale = 0.0f;
  bool m_enabled = true;
  bool m_pullOverallMovementScaleFactorFromRoot = false;

  bool AnimationPlaying() const { return m_animationPlaying; }

 protected:
  void Start() override { SetUp(); }
  void Update() override;

 private:
  void SetUp();

  std::optional<Timer> m_delayTimer;
  bool m_animationPlaying = false;
  bool m_setupComplete = false;
};

// Keeps the animation target of a board object shown as an icon within the rectangle its idle may
// move it in: from the sixth frame on, every frame, a coordinate outside is put back on the edge.
class Component_LocalPositionFixer final : public platform::Component {
 public:
  static constexpr int k_frameDelay = 5;

  Component_LocalPositionFixer() : Component(platform::Ticks::Update) {}

  const std::optional<UberBounds>& AllowedBounds() const { return m_allowedTweenMovementBounds; }

 protected:
  void Start() override;
  void Update() override;

 private:
  platform::Handle<platform::GameObject> m_localPositionAnimTarget;
  platform::Handle<Component_BaseAnimTween> m_baseTween;
  platform::Handle<DrawnObject> m_owner;
  int m_frameDelay = k_frameDelay;
  std::optional<UberBounds> m_allowedTweenMovementBounds;
};

}  // namespace ashvale
