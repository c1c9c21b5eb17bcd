/*
 * Holds one RoyalPassEvents, built on first use; Reset swaps in a fresh one, which ends references
 * to the old.
 */
#include "features/royal_pass/RoyalPassEvents.h"

#include <memory>

namespace ashvale {
namespace {
std::unique_ptr<RoyalPassEvents>& Slot() {
  static std::unique_ptr<RoyalPassEvents> slot = std::make_unique<RoyalPassEvents>();
  return slot;
}
}  // namespace

RoyalPassEvents& RoyalPassEvents::Get() { return *Slot(); }
void RoyalPassEvents::Reset() { Slot() = std::make_unique<RoyalPassEvents>(); }

}  // namespace ashvale
