#pragma once

#include <cstdint>
#include <functional>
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
  // What a level load runs first: on every level (the season's side of the gold pass), and in the
  // camp before the gifts are asked for (the owed confirmations).
  static void SetLevelLoadSteps(std::function<void()> everyLevel, std::function<void()> inCamp);
};

}  // namespace ashvale
