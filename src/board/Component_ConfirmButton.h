#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace ashvale {

class DrawnObject;

// The button of the in-world tap confirmation: confirming taps the object it was shown for and
// removes the confirmation.
class Component_ConfirmButton : public platform::Component {
 public:
  Component_ConfirmButton() : Component(platform::Ticks::None) {}

  platform::Handle<DrawnObject> forObject;

  // Taps the object (when it is still there) and destroys the confirmation.
  void Confirm();
};

}  // namespace ashvale
