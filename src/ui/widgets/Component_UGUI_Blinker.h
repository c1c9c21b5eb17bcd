#pragma once

#include "core/ChanceBag.h"
#include "core/RangeF.h"
#include "core/Timer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"

namespace ashvale {

// Makes the image on its object blink: hidden (alpha 0), shown for 0.2 s after a wait of 10 to 12 s
// the first time and then of a length drawn from a short, medium or long range.
class Component_UGUI_Blinker final : public platform::Component {
 public:
  static constexpr RangeF _blinkTimeShort{0.1f, 0.2f};
  static constexpr RangeF _blinkTimeMedium{3.0f, 5.0f};
  static constexpr RangeF _blinkTimeLong{10.0f, 12.0f};
  static const ChanceBag<RangeF>& _blinkChances();

  Component_UGUI_Blinker() : platform::Component(platform::Ticks::Update) {}

  bool Blinking() const { return _blinking; }
  const Timer& BlinkDelay() const { return _blinkDelay; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void SetAlpha(float alpha);

  platform::Handle<platform::Image> _image;
  Timer _blinkDelay{0.0f};
  Timer _blinkDuration{0.2f};
  bool _blinking = false;
};

}  // namespace ashvale
