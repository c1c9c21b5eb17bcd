/*
 * Forwards both calls to static functions of SceneAttachment, so KillAllRoutines there also ends
 * the routines started here.
 */
#include "core/RoutineController.h"

#include <utility>

#include "core/SceneAttachment.h"

namespace ashvale {

platform::RoutineHandle RoutineController::Start(platform::Routine routine) {
  return SceneAttachment::AttachRoutine(std::move(routine));
}

void RoutineController::Stop(const platform::RoutineHandle& handle) {
  SceneAttachment::KillRoutine(handle);
}

}  // namespace ashvale
