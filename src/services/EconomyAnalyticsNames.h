#pragma once

#include <cstdint>
#include <string>

#include "core/CurrencyID.h"

namespace ashvale {

// The analytics names of the economy: the currencies ("currency" of the economy, store and reward
// events) and the reasons of earnings and spendings ("type" of "econ_earn" and "econ_spend"). The
// reasons are keyed by their number, as the economy numbers them. A value without a name gives "".
class EconomyAnalyticsNames {
 public:
  // "coin", "stone", "gem", "energy", "hearts", "rewarded", "dragon_dust"; "" for the boosters,
  // the missions' energy, the tower token and any other value.
  static std::string getCurrencyStrValue(CurrencyID i_currency);
  // The earn reason's name; BUY_STONE (6) is "stone", both redemptions (8) "redeemed_code".
  static std::string EarnTypeName(std::int32_t earnType);
  // The spend reason's name; values without a name in the table, and those past it, give "".
  static std::string SpendTypeName(std::int32_t spendType);
};

}  // namespace ashvale
