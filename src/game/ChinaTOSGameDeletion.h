#pragma once

#include "game/chinaterms/ChinaTOSDeletion.h"

namespace ashvale {

// The terms dialog's account deletion over the game's own cloud save, saves, preferences and
// analytics.
ChinaTOSDeletion GameChinaTOSDeletion();

}  // namespace ashvale
