#pragma once

#include "game/PlayedBoard.h"

namespace ashvale {

// The game's side of the end-of-event offers' grants: the camp board (the board given), the
// carried-home rewards and their one save set. Called by the live event screens' install.
void InstallEndOfEventOffers(PlayedBoard board);

}  // namespace ashvale
