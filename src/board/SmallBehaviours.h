#pragma once

#include <functional>

#include "core/ChanceBag.h"
#include "core/RangeF.h"
#include "core/Timer.h"
#include "platform/engine/Bounds.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class SpriteRenderer;
}

namespace ashvale {

// The blinking of eyes: an overlay sprite shown for 0.2 s at random pauses (mostly long, sometimes
// a double blink). The first unblink, on the third frame, replaces the long pause set at start.
// Without a sprite the component removes itself.
class Component_Blinker final : public platform::Component {
 public:
  static constexpr RangeF k_blinkTimeShort{0.1f, 0.2f};
  static constexpr RangeF k_blinkTimeMedium{3.0f, 5.0f};
  static constexpr RangeF k_blinkTimeLong{10.0f, 12.0f};
  static constexpr float k_blinkSeconds = 0.2f;
  static const ChanceBag<RangeF>& k_blinkChances();

  Component_Blinker() : Component(platform::Ticks::Update) {}

  void Blink();
  void Unblink();
  void TryFirstUnblink();
  bool Blinking() const { return m_blinking; }
  const Timer& BlinkDelay() const { return m_blinkDelay; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ShowOverlay(bool shown);

  platform::Handle<platform::SpriteRenderer> m_renderer;
  Timer m_blinkDelay{0.0f};
  Timer m_blinkDuration{k_blinkSeconds};
  bool m_blinking = false;
  int m_updatesToFirstUnblink = 3;
  bool m_firstUnblinkHappened = false;
};

// Removes its scene object (or only switches it off) once its seconds have run out.
class Component_AutoKillTimer final : public platform::Component {
 public:
  Component_AutoKillTimer() : Component(platform::Ticks::Update) {}

  void Init(float seconds) { SecondsLeftToLive = seconds; }

  float SecondsLeftToLive = 10.0f;
  bool DisableOnDeath = false;

 protected:
  void Update() override;
};

// An action run a number of frames later (0: at once, inside the call), hosted by the scene's
// attachment.
class DelayedCall {
 public:
  static void CallFrameDelayed(int frames, std::function<void()> action);
};

// A random point of a box (engine random).
class QVBoundsExtensions {
 public:
  static platform::Vector2 RandomPoint(const platform::Bounds& bounds);
};

}  // namespace ashvale
