/*
 * Keeps one process-wide set of daily streak hooks, which Install replaces as a whole and Reset
 * returns to empty.
 */
#include "game/DailyStreakHooks.h"

#include <utility>

namespace ashvale {
namespace {

DailyStreakHooks& Slot() {
  static DailyStreakHooks hooks;
  return hooks;
}

}  // namespace

const DailyStreakHooks& DailyStreakHooks::Current() { return Slot(); }
void DailyStreakHooks::Install(DailyStreakHooks hooks) { Slot() = std::move(hooks); }
void DailyStreakHooks::Reset() { Slot() = DailyStreakHooks{}; }

}  // namespace ashvale
