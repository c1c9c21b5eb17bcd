#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Image;
class TextLabel;
class ValueTween;
}  // namespace platform

namespace ashvale {

// The base of the data-bound widgets: set up once, then fed their data.
template <class T>
class BaseWidget : public platform::Component {
 public:
  virtual void Init() = 0;
  virtual void Setup(T data) = 0;

 protected:
  BaseWidget() : platform::Component(platform::Ticks::None) {}
};

// A points bar: a fill image (0 to 1) and a count label "current/maximum" that counts up while the
// fill grows. The fill's end waits for the count-up's end (1 s, longer than a fill), so the caller
// hears of a fill once the label reads its target. Hiding the widget kills both tweens without
// their completions.
class UiProgressBarWidget final : public BaseWidget<std::pair<std::int32_t, std::int32_t>> {
 public:
  static constexpr float k_labelCountSeconds = 1.0f;

  platform::Handle<platform::Image> _progressBarFill;
  platform::Handle<platform::TextLabel> _progressBarLabel;

  void Init() override {}
  // (current, maximum): the fill at once and the label as plain digits.
  void Setup(std::pair<std::int32_t, std::int32_t> data) override;
  // Tweens the fill to target / maximum over the duration after the delay; the count-up starts as
  // the fill starts playing. onComplete runs at the end of the count-up, after a full bar of a level
  // that is not the last has been emptied again.
  void IncreaseFill(std::int32_t current, std::int32_t target, std::int32_t maximum, float duration,
                    std::function<void()> onComplete, float delay, bool nextLevelIsMax);
  // Counts the label from current to target over 1 s; onComplete runs after its last text.
  void IncreaseLabel(std::int32_t current, std::int32_t target, std::int32_t maximum, std::function<void()> onComplete);
  void SetMaximumLabel(const std::string& text);

  // The label while counting ("<size=62>12</size><voffset=0.1em>/100</voffset>") and at its end
  // ("<size=46>12</size>/100").
  static std::string CountingText(std::int32_t number, std::int32_t maximum);
  static std::string CountedText(std::int32_t number, std::int32_t maximum);
  // The fill of current against maximum; 0 for a maximum of 0 or less.
  static float FillOf(std::int32_t current, std::int32_t maximum);

  float Fill() const;
  std::string LabelText() const;
  bool LabelHasText() const { return !LabelText().empty(); }
  bool IsFilling() const;

 protected:
  void OnDisable() override;

 private:
  void SetFill(float fill);
  void SetLabel(std::string text);
  void FillEnded(bool nextLevelIsMax, const std::function<void()>& onComplete);

  std::shared_ptr<platform::ValueTween> _fillTween;
  std::shared_ptr<platform::ValueTween> _labelTween;
};

}  // namespace ashvale
