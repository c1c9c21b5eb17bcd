#include "ui/widgets/LongPressButton.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

namespace ashvale {

void LongPressButton::SetButtonHandlers(std::function<void()> longPressHandler,
                                        std::function<void()> cancelPressHandler) {
  _longPressHandler = std::move(longPressHandler);
  _cancelPressHandler = std::move(cancelPressHandler);
}

void LongPressButton::OnPointerDown(platform::PointerEventData& /*eventData*/) {
  if (_didLongPress) {
    if (_cancelPressHandler) _cancelPressHandler();
    _didLongPress = false;
    return;
  }
  _startPressTime = static_cast<float>(engine().clock().time());
  _isHover = true;
}

void LongPressButton::OnPointerExit(platform::PointerEventData& /*eventData*/) {
  _isHover = false;
}

bool LongPressButton::PrimaryHeld() const {
  const platform::Input& input = engine().input();
  for (const platform::Touch& touch : input.touches())
    if (touch.phase != platform::TouchPhase::Ended && touch.phase != platform::TouchPhase::Canceled) return true;
  return input.GetButton("Mouse0");
}

void LongPressButton::Update() {
  if (!_isHover || !PrimaryHeld()) return;
  if (static_cast<float>(engine().clock().time()) - _startPressTime <= _longPressDuration) return;
  // Kept as the screens expect it: the action runs again in every frame the press is still held
  // (its handlers are written to be repeatable), not once per press.
  _didLongPress = true;
  if (_longPressHandler) _longPressHandler();
}

}  // namespace ashvale
