#pragma once

#include <cstdint>
#include <string>

namespace ashvale {

// One entry of the dragon house's dust shop tab, as its tuning document gives it: offered while the
// house's mood points lie in the range whose label it names. The catalogue turns it into a shop item.
struct DragonHouseDustPremiumShopEntryR0 {
  std::string SaveId;
  std::string Prefab;
  std::string MPRange;
  std::int32_t Cost = 0;
  std::string Currency;  // a CurrencyID member name or number, case ignored
  std::string Tag;
  std::int32_t Order = 0;
};

}  // namespace ashvale
