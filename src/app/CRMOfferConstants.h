/*
 * Declares the fixed strings for offers and the tests that sort a product id into a pack kind.
 * Everything is static, so no instance is needed. Both kind tests rest on Holds, which callers can
 * also use with a single list to tell which premium-land group an id belongs to.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ashvale {

// The offer types, the HUD templates by pack kind, the assignment answers and the product ids of
// the premium-land and baby-dragon packs.
class CRMOfferConstants {
 public:
  static constexpr const char* DRAGON_POWER_OFFER = "dragon_power_offer";
  static constexpr const char* LEVEL_OFFER = "level_offer";
  static constexpr const char* LOYALTY_OFFER = "loyalty_offer";
  static constexpr const char* WELCOME_BACK_OFFER = "welcome_back_offer";
  static constexpr const char* CAMP_ENTRY_OFFER = "camp_entry_offer";
  static constexpr const char* LIMITED_TIME_OFFER = "limited_time_offer";

  static constexpr const char* PREMIUM_LAND_BUTTON = "New_Land_Offer_Button";
  static constexpr const char* CRM_OFFER_BUTTON = "New_Offer_Button";
  static constexpr const char* BABY_DRAGON_BUTTON = "babypack_offer_button";
  static constexpr const char* PREMIUM_LAND_ICON = "New_Premium_Land_icon";
  static constexpr const char* CRM_OFFER_ICON = "NewCrmOffer_icon";
  static constexpr const char* BABY_DRAGON_ICON = "babypack_offer_icon";

  static constexpr const char* KEY_CONTROL = "control";
  static constexpr const char* KEY_HOLDOUT = "holdout";
  static constexpr const char* PAYLOAD_DATA_ISCONTROL = "isControl";

  using ProductIds = std::vector<std::string>;
  // The returned reference stays valid until static destruction at program exit, and repeated
  // calls give the same object.
  static const ProductIds& OFFER_PL_1();
  static const ProductIds& OFFER_PL_2();
  static const ProductIds& OFFER_PL_3();
  static const ProductIds& OFFER_PL_1AND2();
  static const ProductIds& OFFER_PL_2AND3();
  // The five lists above, in that order.
  static const std::vector<ProductIds>& PREMIUM_LAND_OFFERS();
  static const ProductIds& BABY_DRAGON_PACK_OFFERS();

  // True when one of the five lists has the exact id: "crm_premium_land_offer_1and2_five" passes,
  // but "crm_premium_land_offer_1_five" does not, since that list ends at "four".
  static bool IsPremiumLand(std::string_view productId);
  static bool IsBabyDragonPack(std::string_view productId);
  static bool Holds(const ProductIds& list, std::string_view productId);
};

}  // namespace ashvale
