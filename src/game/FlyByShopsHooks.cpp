/*
 * Holds the process-wide hook through which the fly-by shops are made.
 */
#include "game/FlyByShopsHooks.h"

#include <utility>

namespace ashvale {
namespace {

FlyByShopsHooks& Slot() {
  static FlyByShopsHooks hooks;
  return hooks;
}

}  // namespace

// Returns a reference to the slot itself, so a later Install or Reset shows through it.
const FlyByShopsHooks& FlyByShopsHooks::Current() { return Slot(); }
void FlyByShopsHooks::Install(FlyByShopsHooks hooks) { Slot() = std::move(hooks); }
void FlyByShopsHooks::Reset() { Slot() = FlyByShopsHooks{}; }

}  // namespace ashvale
