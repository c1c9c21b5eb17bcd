#pragma once

#include "game/PlayedBoard.h"

namespace ashvale {

struct LiveEventHooks;

// The event offers in the running game: the award's objects (made on the board given), its board
// orb, carried-home orbs, gems and save
// set, the waiting purchase's conditions, and the level HUD's healed-cell trigger of the offer
// popup. Run by the live events' start-up.
class QVEventOfferInstall {
 public:
  static void Install(PlayedBoard board);
  // The offers' answers among the root's live-event hooks: their number, whether the current
  // event's popup was shown, the healed-cell threshold.
  static void InstallHooks(LiveEventHooks& hooks);
};

}  // namespace ashvale
