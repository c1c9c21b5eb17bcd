#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ashvale {

// Grows its object while it is pressed or hovered (each call grows it by 2 scale units a second, up
// to the limit of the call) and, from the fourth frame without a call, shrinks it back at the same
// speed; at its original scale the component turns itself off.
class GameObjectTouchScale final : public platform::Component {
 public:
  static constexpr float scalePerSecond = 2.0f;

  GameObjectTouchScale() : platform::Component(platform::Ticks::Update) {}

  float maxScaleAddPressed = 0.35f;
  float maxScaleAddHovered = 0.16f;

  void Pressed();
  void Hovered();
  platform::Vector3 OriginalScale() const { return m_originalScale; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void IncreaseScale(float max);
  void DecreaseScale();
  float FrameTime() const;

  platform::Vector3 m_originalScale = platform::Vector3::One();
  int m_framesWithNoIncrease = 0;
};

}  // namespace ashvale
