#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace ashvale {

class DrawnObject;
class Component_NGUI_CloseWithExternalTap;

// The pop-up confirm button of a board object that needs a confirmed tap: confirming taps the object
// and removes the button; a tap elsewhere (the outside-tap closer on the same object) removes it too.
class Component_ConfirmButton : public platform::Component {
 public:
  Component_ConfirmButton() : Component(platform::Ticks::None) {}

  platform::Handle<DrawnObject> forObject;

  // Bound to the button: taps the object (when it is still there) and destroys the button.
  void Clicked();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnHide();

  platform::Handle<Component_NGUI_CloseWithExternalTap> m_closer;
};

}  // namespace ashvale
