#pragma once

#include "features/friends/ProfanityFilter.h"
#include "features/social/ModerationDialogs.h"
#include "game/PlayedBoard.h"

namespace platform {
class Engine;
}

namespace ashvale {

// Installs the friend screens: their dialog templates, the camp HUD's hub button, and the profile
// editor behind the game's custom tap call (the den castle without a camp profile). The profile's
// stats are read off the board given and its name is checked over the filter connection given; the
// report manager starts with the den service given.
struct FriendScreens {
  static void Install(platform::Engine& engine, PlayedBoard board, ModerationDialogs::DenGroups denGroups,
                      ProfanityFilterSource filter);
};

}  // namespace ashvale
