#pragma once

#include "core/CurrencyID.h"
#include "platform/engine/Component.h"

namespace ashvale {

// A currency pickup on a board object: when the object's flight reaches the HUD, the wallet is
// credited with the object's strength (truncated) in the pickup's currency, quietly.
class Component_Currency final : public platform::Component {
 public:
  explicit Component_Currency(CurrencyID currency = CurrencyID::Emblems)
      : platform::Component(platform::Ticks::None), currencyID(currency) {}

  // Bound in the object's template. Nothing without a drawn object or for a strength below 1.
  void Event_CurrencyHitUI();

  CurrencyID currencyID;
};

// The gem pickup (Component_PremiumCurrency) is the board's, with the other pickups its tap calls
// credit (board/PickupComponents.h).

}  // namespace ashvale
