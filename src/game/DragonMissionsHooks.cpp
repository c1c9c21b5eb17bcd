/*
 * Holds one set of hooks for the process, which Install replaces whole, Reset empties and Current
 * hands out by reference.
 */
#include "game/DragonMissionsHooks.h"

#include <utility>

namespace ashvale {
namespace {

// Built on the first call, whichever accessor makes it.
DragonMissionsHooks& Slot() {
  static DragonMissionsHooks hooks;
  return hooks;
}

}  // namespace

const DragonMissionsHooks& DragonMissionsHooks::Current() {
  return Slot();
}
void DragonMissionsHooks::Install(DragonMissionsHooks hooks) {
  Slot() = std::move(hooks);
}
void DragonMissionsHooks::Reset() {
  Slot() = DragonMissionsHooks{};
}

}  // namespace ashvale
