#pragma once

#include "platform/engine/Component.h"

namespace platform {

// The tweening library's full-screen camera fade: an overlay whose amount (0 = clear, 1 = the screen
// fully covered) moves linearly to a target over a duration of scaled game time. It lives on its own
// scene object in the current scene and goes with it.
class CameraFadeOverlay : public Component {
 public:
  CameraFadeOverlay() : Component(Ticks::Update) {}

  void Update() override;

  // From the current amount to the target over the seconds (at once for 0 or less).
  void FadeTo(float target, float seconds);
  // From `from` to the target over the seconds.
  void FadeFromTo(float from, float target, float seconds);

  float Amount() const { return m_amount; }
  bool Fading() const { return m_remaining > 0.0f; }
  int DrawDepth() const { return m_drawDepth; }
  void SetDrawDepth(int depth) { m_drawDepth = depth; }

 private:
  float m_amount = 0.0f;
  float m_from = 0.0f;
  float m_target = 0.0f;
  float m_duration = 0.0f;
  float m_remaining = 0.0f;
  int m_drawDepth = 0;
};

}  // namespace platform
