#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/CurrencyID.h"

namespace ashvale {

class MatchObjectDefinition;

// One offer of the timed shop, as far as the tabbed shop's slots read it: its id, the object sold
// and its price. The timed shop fills its slots with these.
struct TimedShopMenu_ItemDefinition {
  std::string TimedShopId;
  std::string PrefabName;
  CurrencyID CurrencyType = CurrencyID::Emblems;
  std::int32_t BaseCost = 0;
  std::shared_ptr<const MatchObjectDefinition> ObjectDef;

  std::int32_t GetCurrentCost() const { return BaseCost; }
};

}  // namespace ashvale
