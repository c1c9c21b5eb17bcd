#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

// A bar of the engine UI with a fill image and a text: set at once, or tweened to its new fill.
// A total of zero or below fills nothing rather than dividing by it.
class ProgressBar final : public platform::Component {
 public:
  ProgressBar() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::Image> _slider;
  platform::Handle<platform::TextLabel> _text;
  // Seconds a tween from empty to full takes.
  float _fullBarFillDuration = 2.0f;

  // fill = current / total; the text, or "current/total" when it is empty.
  void Set(int currentValue, int totalValue, const std::string& textValue = {});
  // Tweens from the present fill to current / total over the share of _fullBarFillDuration the
  // distance is; the text is set as Set sets it once the tween ends.
  void SetWithAnimation(int currentValue, int totalValue, const std::string& textValue = {});
  // The text at once (even empty), the fill at previousValue, then a tween to newValue over the
  // override when it is above 0, else over _fullBarFillDuration.
  void SetWithAnimationFromPoint(float previousValue, float newValue, const std::string& textValue,
                                 float durationOverride = 0.0f);

  float Fill() const;
  std::string Text() const;
  // The fill the bar is heading to (its present fill when no tween runs).
  float TargetFill() const { return m_target; }

  static std::string ValueText(int currentValue, int totalValue);

 private:
  static float Ratio(int currentValue, int totalValue);
  void SetFill(float fill);
  void SetText(const std::string& text);
  void TweenTo(float target, float seconds, std::function<void()> onDone);

  float m_target = 0.0f;
  int m_tween = 0;
};

}  // namespace ashvale
