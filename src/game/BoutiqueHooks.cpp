/*
 * Keeps one process-wide set of hooks, built empty on first use, replaced whole by Install and
 * emptied by Reset.
 */
#include "game/BoutiqueHooks.h"

#include <utility>

namespace ashvale {
namespace {

BoutiqueHooks& Slot() {
  static BoutiqueHooks hooks;
  return hooks;
}

}  // namespace

const BoutiqueHooks& BoutiqueHooks::Current() { return Slot(); }
void BoutiqueHooks::Install(BoutiqueHooks hooks) { Slot() = std::move(hooks); }
void BoutiqueHooks::Reset() { Slot() = BoutiqueHooks{}; }

}  // namespace ashvale
