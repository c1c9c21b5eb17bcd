#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "platform/ui/UIEvents.h"

namespace ashvale {

// A long press runs one action; the next press runs the cancel action instead of being timed.
class LongPressButton final : public platform::Component,
                              public platform::IPointerDownHandler,
                              public platform::IPointerExitHandler {
 public:
  LongPressButton() : platform::Component(platform::Ticks::Update) {}

  float _longPressDuration = 1.0f;

  void SetButtonHandlers(std::function<void()> longPressHandler, std::function<void()> cancelPressHandler);

  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerExit(platform::PointerEventData& eventData) override;

  bool IsTiming() const { return _isHover; }
  bool DidLongPress() const { return _didLongPress; }

 protected:
  void Update() override;

 private:
  // The primary pointer button is held: a finger is down, or the mouse's first button.
  bool PrimaryHeld() const;

  bool _isHover = false;
  float _startPressTime = 0.0f;
  std::function<void()> _longPressHandler;
  std::function<void()> _cancelPressHandler;
  bool _didLongPress = false;
};

}  // namespace ashvale
