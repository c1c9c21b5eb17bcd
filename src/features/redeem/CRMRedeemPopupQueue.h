#pragma once

#include <cstdint>
#include <string>

namespace ashvale {

// The CRM redeems' side of the level loads and their simple dialogs.
class CRMRedeemPopupQueue {
 public:
  // A level finished loading: in the home camp the confirmations still owed are sent and the
  // waiting gifts asked for; on every level a waiting gold-pass redeem is checked.
  static void OnLevelLoaded(const std::string& levelId);
  // The one-button dialog of a redeemed currency ("ashvale_gem", "ashvale_coin", "ashvale_stone",
  // "ashvale_dust"); another product type logs an error and shows nothing.
  static void ShowCurrencyRedeemedPopup(const std::string& productType, std::int32_t amount);
  // The daily pass's collect dialog.
  static void Show30DayOfferAwardedPopup();
};

}  // namespace ashvale
