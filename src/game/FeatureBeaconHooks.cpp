/*
 * Keeps one process-wide table of beacon hooks, with every hook empty until a table is installed.
 */
#include "game/FeatureBeaconHooks.h"

#include <utility>

namespace ashvale {
namespace {

FeatureBeaconHooks& Slot() {
  static FeatureBeaconHooks hooks;
  return hooks;
}

}  // namespace

const FeatureBeaconHooks& FeatureBeaconHooks::Current() { return Slot(); }
// Replaces the whole table; earlier hooks are not merged in.
void FeatureBeaconHooks::Install(FeatureBeaconHooks hooks) { Slot() = std::move(hooks); }
void FeatureBeaconHooks::Reset() { Slot() = FeatureBeaconHooks{}; }

}  // namespace ashvale
