#pragma once

#include "game/PlayedBoard.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The season beacon's board template ("RoyalPass_Beacon" with its tooltip and tutorial arrow), its
// upgrade screen with the dialogs it opens (its task rows on the board given), its entry dialogs and
// the "+{0}" of a counted task step.
void RegisterSeasonBeaconTemplates(platform::Engine& engine, PlayedBoard board);

}  // namespace ashvale
