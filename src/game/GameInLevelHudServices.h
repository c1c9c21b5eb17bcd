#pragma once

#include "game/GameRoot.h"
#include "ui/InLevelHudServices.h"

namespace ashvale {

// What the in-level HUD asks of the game, answered from the root's current level, its live events,
// the challenge countdown, the analytics and the services; the features that are not in the game
// yet (the shop and offer buttons, the egg bank, the bring-home menu's
// screen and the gacha's data) stay unset.
InLevelHudServices GameInLevelHudServices(const GameRootLink& root);

}  // namespace ashvale
