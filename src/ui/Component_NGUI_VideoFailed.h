#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace ashvale {

class Component_NGUI_UITransition;

// The older toolkit's notice that a video failed. Show keeps the callback; the okay button calls
// it once, forgets it and hides the notice through its fade.
class Component_NGUI_VideoFailed final : public platform::Component {
 public:
  Component_NGUI_VideoFailed() : platform::Component(platform::Ticks::None) {}

  void Show(std::function<void()> callback);
  void OnOkay();

  platform::Handle<Component_NGUI_UITransition> Transition;

 private:
  std::function<void()> m_callback;
};

}  // namespace ashvale
