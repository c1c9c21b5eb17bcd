/*
 * A single static holds the world-map hooks; a reference from Current outlives Install and Reset
 * but then shows the new contents.
 */
#include "game/WorldMapHooks.h"

#include <utility>

namespace ashvale {
namespace {

WorldMapHooks& Slot() {
  static WorldMapHooks hooks;
  return hooks;
}

}  // namespace

const WorldMapHooks& WorldMapHooks::Current() { return Slot(); }
void WorldMapHooks::Install(WorldMapHooks hooks) { Slot() = std::move(hooks); }
void WorldMapHooks::Reset() { Slot() = WorldMapHooks{}; }

}  // namespace ashvale
