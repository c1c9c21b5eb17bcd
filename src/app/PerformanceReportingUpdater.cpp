/*
 * Hands each frame's time step to the callback, if one is set.
 */
#include "app/PerformanceReportingUpdater.h"

#include "platform/engine/Engine.h"

namespace ashvale {

void PerformanceReportingUpdater::Update() {
  if (UpdateEvent) UpdateEvent(engine().clock().deltaTime());
}

}  // namespace ashvale
