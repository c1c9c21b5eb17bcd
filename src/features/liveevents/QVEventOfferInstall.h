#pragma once

namespace ashvale {

// The event offers in the running game: the award's board orb, carried-home orbs, gems and save
// set, the waiting purchase's conditions, and the level HUD's healed-cell trigger of the offer
// popup. Run by the live events' start-up.
class QVEventOfferInstall {
 public:
  static void Install();
};

}  // namespace ashvale
