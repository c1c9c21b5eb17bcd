#pragma once

#include <optional>
#include <string>

#include "features/royal_pass/RoyalPassData.h"

namespace ashvale {

// A gifted gold pass that waits for a running season's config. The wait is kept in preferences with
// the id of the redemption that granted it; a config of a running season grants the pass once, and
// only when the redeeming still holds that redemption, so a preference alone grants nothing.
class RoyalPassRedeemHelper {
 public:
  static constexpr const char* GOLD_PASS_REDEEM_WAITING_KEY = "GOLD_PASS_REDEEM_WAITING";
  static constexpr const char* GOLD_PASS_REDEEM_ID_KEY = "GOLD_PASS_REDEEM_WAITING_ID";

  static bool GoldPassRedeemWaiting();
  static void CheckGoldPassRedeemWaiting();
  static void SetGoldPassRedeemWaiting(const std::string& redemptionId);
  static void ResetGoldPassRedeemWaiting();
  static void HandleConfigSeasonChanged(RoyalPassConfigStatus status);

};

}  // namespace ashvale
