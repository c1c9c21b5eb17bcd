/*
 * Creates the shared hook set on first use and returns that same object to callers afterwards.
 */
#include "game/shop/DailyPassHooks.h"

namespace ashvale {

DailyPassHooks& DailyPassHooks::Installed() {
  static DailyPassHooks hooks;
  return hooks;
}

}  // namespace ashvale
