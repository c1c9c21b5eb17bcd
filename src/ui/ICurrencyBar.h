#pragma once

namespace ashvale {

// What the HUDs ask of their currency bars: show or hide the season-pass boost tag when the boosts
// change. The bars themselves belong to the economy.
class ICurrencyBar {
 public:
  virtual ~ICurrencyBar() = default;
  virtual void RefreshGoldPassStatus() = 0;
};

}  // namespace ashvale
