#include "board/Component_ConfirmButton.h"

#include "board/DrawnObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

void Component_ConfirmButton::Confirm() {
  if (DrawnObject* object = forObject.Get()) object->ConfirmedTap();
  engine().Destroy(&gameObject());
}

}  // namespace ashvale
