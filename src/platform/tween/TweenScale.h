#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

// The older widget toolkit's scale tween: one component per object that moves the local scale from
// `from` to `to` over `duration` seconds of scaled time with its method's curve, then disables
// itself. Begin re-uses the object's component and starts it again from the current scale.
class TweenScale final : public Component {
 public:
  enum class Method { Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut };

  TweenScale() : Component(Ticks::Update) {}

  static TweenScale* Begin(GameObject& target, float duration, const Vector3& scale);

  Vector3 from = Vector3::One();
  Vector3 to = Vector3::One();
  float duration = 1.0f;
  Method method = Method::Linear;

  // The target's scale; setting it writes the local scale at once.
  Vector3 value() const;
  void SetValue(const Vector3& scale);
  // Progress of the current run, 0 to 1.
  float tweenFactor() const { return m_factor; }

 protected:
  void Update() override;

 private:
  void Sample(float factor);
  float m_factor = 0.0f;
};

}  // namespace platform
