#pragma once

// A HUD file: part of the HUD and level panels, not of the dialogs, tips and widgets of src/ui. It is
// kept here beside the UI layer it builds on; the parts of the HUD that need the game are in
// src/game/hud.

namespace ashvale {

// What the HUDs ask of their currency bars: show or hide the season-pass boost tag when the boosts
// change. The bars themselves belong to the economy.
class ICurrencyBar {
 public:
  virtual ~ICurrencyBar() = default;
  virtual void RefreshGoldPassStatus() = 0;
};

}  // namespace ashvale
