/*
 * Holds the process-wide friend camp hooks in a single replaceable table.
 */
#include "game/FriendCampHooks.h"

#include <utility>

namespace ashvale {
namespace {

// Built on first use, so installing during static initialisation still finds a constructed table.
FriendCampHooks& Slot() {
  static FriendCampHooks hooks;
  return hooks;
}

}  // namespace

const FriendCampHooks& FriendCampHooks::Current() { return Slot(); }
void FriendCampHooks::Install(FriendCampHooks hooks) { Slot() = std::move(hooks); }
void FriendCampHooks::Reset() { Slot() = FriendCampHooks{}; }

}  // namespace ashvale
