/*
 * Turns the spinner by speed times frame time: at 200 degrees per second, 0.02 seconds adds 4
 * degrees.
 */
#include "services/compliance/ui/LoadingIndicator.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

namespace ashvale {

void LoadingIndicator::Update() {
  platform::Transform& turned = transform();
  turned.SetLocalRotationZ(turned.localRotationZ() + speed * engine().clock().deltaTime());
}

}  // namespace ashvale
