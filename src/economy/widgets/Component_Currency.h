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

// A gem on a board object: tapping it credits its strength (truncated) as gems, counted as
// collected with the object as source, so the economy event and the level's gem count see it.
class Component_PremiumCurrency final : public platform::Component {
 public:
  Component_PremiumCurrency() : platform::Component(platform::Ticks::None) {}

  void Event_PremiumCurrencyHitUI();
};

}  // namespace ashvale
