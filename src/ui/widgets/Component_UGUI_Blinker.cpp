/*
 * Alternates an image between alpha 0 and 1 with two timers that run in turn. Awake finds and
 * hides the image, or removes the component when there is none; Start sets the first wait.
 */
#include "ui/widgets/Component_UGUI_Blinker.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

const ChanceBag<RangeF>& Component_UGUI_Blinker::_blinkChances() {
  static const ChanceBag<RangeF> bag{{_blinkTimeShort, 0.3f}, {_blinkTimeMedium, 0.5f}, {_blinkTimeLong, 0.7f}};
  return bag;
}

void Component_UGUI_Blinker::Awake() {
  _image = gameObject().GetComponent<platform::Image>();
  if (!_image.Get()) {
    engine().Destroy(this);
    return;
  }
  SetAlpha(0.0f);
}

void Component_UGUI_Blinker::Start() {
  _blinkDelay = Timer(_blinkTimeLong);
}

void Component_UGUI_Blinker::SetAlpha(float alpha) {
  platform::Image* image = _image.Get();
  if (!image) return;
  platform::Color color = image->color();
  color.a = alpha;
  image->SetColor(color);
}

void Component_UGUI_Blinker::Update() {
  const float dt = static_cast<float>(engine().clock().deltaTime());
  _blinkDelay.Update(dt);
  // The wait timer is renewed only after the image is hidden again, so it stays expired while the
  // image shows and lets updates through to the duration timer.
  if (_blinkDelay.Going()) return;
  if (!_blinking) {
    SetAlpha(1.0f);
    _blinking = true;
    return;
  }
  _blinkDuration.Update(dt);
  if (_blinkDuration.Going()) return;
  SetAlpha(0.0f);
  _blinkDuration = Timer(0.2f);
  _blinkDelay = Timer(_blinkChances().Random());
  _blinking = false;
}

}  // namespace ashvale
