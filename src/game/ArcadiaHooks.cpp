/*
 * Keeps one process-wide set of hooks: Install replaces it whole, Reset empties every hook, and
 * Current reads it.
 */
#include "game/ArcadiaHooks.h"

#include <utility>

namespace ashvale {
namespace {

ArcadiaHooks& Slot() {
  static ArcadiaHooks hooks;
  return hooks;
}

}  // namespace

const ArcadiaHooks& ArcadiaHooks::Current() {
  return Slot();
}
void ArcadiaHooks::Install(ArcadiaHooks hooks) {
  Slot() = std::move(hooks);
}
void ArcadiaHooks::Reset() {
  Slot() = ArcadiaHooks{};
}

}  // namespace ashvale
