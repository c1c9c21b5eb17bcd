#pragma once

#include "features/royal_pass/ui/RoyalPassUIServices.h"

namespace platform {
class Engine;
}

namespace ashvale {

// Registers the templates of the season's screens, made with the game's services: the HUD's season
// button, the royal pass screen and its quest column, and the art the shipped season names.
class RoyalPassScreens {
 public:
  static constexpr const char* kColumnTemplate = "RoyalPassQuest";
  // The shipped season's icons and art.
  static constexpr const char* kSeasonArt[] = {"SeasonIcon_Free", "SeasonIcon_Gold", "RoyalPassBackground_Meadow",
                                               "RoyalPassTeaser_Meadow"};
  static void RegisterTemplates(platform::Engine& engine, const RoyalPassUI& ui);
};

}  // namespace ashvale
