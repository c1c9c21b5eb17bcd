/*
 * One function-local static holds the hooks, built on first use; Install replaces the set as a
 * whole and Reset empties it.
 */
#include "game/TreasureTowerHooks.h"

#include <utility>

namespace ashvale {
namespace {

TreasureTowerHooks& Slot() {
  static TreasureTowerHooks hooks;
  return hooks;
}

}  // namespace

const TreasureTowerHooks& TreasureTowerHooks::Current() { return Slot(); }
void TreasureTowerHooks::Install(TreasureTowerHooks hooks) { Slot() = std::move(hooks); }
void TreasureTowerHooks::Reset() { Slot() = TreasureTowerHooks{}; }

}  // namespace ashvale
