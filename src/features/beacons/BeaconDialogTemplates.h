#pragma once

#include "game/PlayedBoard.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The upgrade dialog (with its Holdout and Progress Options variants), the event upgrade, the unlock
// dialogs, the reward description and the skip confirmation; the task rows hand in objects of the
// board given.
void RegisterBeaconDialogTemplates(platform::Engine& engine, PlayedBoard board);

}  // namespace ashvale
