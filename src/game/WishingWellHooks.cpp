/*
 * One shared static holds the wishing-well hooks; Install overwrites every member, so a hook left
 * unset in the new set becomes empty.
 */
#include "game/WishingWellHooks.h"

#include <utility>

namespace ashvale {
namespace {

WishingWellHooks& Slot() {
  static WishingWellHooks hooks;
  return hooks;
}

}  // namespace

const WishingWellHooks& WishingWellHooks::Current() { return Slot(); }
void WishingWellHooks::Install(WishingWellHooks hooks) { Slot() = std::move(hooks); }
void WishingWellHooks::Reset() { Slot() = WishingWellHooks{}; }

}  // namespace ashvale
