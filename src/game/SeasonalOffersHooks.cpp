/*
 * Holds the one process-wide set of seasonal-offer hooks, which Install replaces whole and Reset
 * empties.
 */
#include "game/SeasonalOffersHooks.h"

#include <utility>

namespace ashvale {
namespace {

// Built on first use, so an install during static initialisation also works.
SeasonalOffersHooks& Slot() {
  static SeasonalOffersHooks hooks;
  return hooks;
}

}  // namespace

const SeasonalOffersHooks& SeasonalOffersHooks::Current() { return Slot(); }
void SeasonalOffersHooks::Install(SeasonalOffersHooks hooks) { Slot() = std::move(hooks); }
void SeasonalOffersHooks::Reset() { Slot() = SeasonalOffersHooks{}; }

}  // namespace ashvale
