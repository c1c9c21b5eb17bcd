/*
 * Builds the product id lists behind the offer classification and answers membership questions on
 * them. Each list is a function-local static, filled on the first call and shared by later ones,
 * so no start-up step is needed. The premium-land test searches the combined collection, while the
 * baby-dragon test searches its single list.
 */
#include "app/CRMOfferConstants.h"

#include <algorithm>

namespace ashvale {
namespace {

// Joins prefix and word with nothing between them, so the prefix must end in its own underscore:
// "crm_premium_land_offer_1_" and "two" give "crm_premium_land_offer_1_two".
CRMOfferConstants::ProductIds Numbered(const std::string& prefix, std::initializer_list<const char*> numbers) {
  CRMOfferConstants::ProductIds ids;
  for (const char* number : numbers) ids.push_back(prefix + number);
  return ids;
}

}  // namespace

const CRMOfferConstants::ProductIds& CRMOfferConstants::OFFER_PL_1() {
  static const ProductIds ids = Numbered("crm_premium_land_offer_1_", {"one", "two", "three", "four"});
  return ids;
}

const CRMOfferConstants::ProductIds& CRMOfferConstants::OFFER_PL_2() {
  static const ProductIds ids = Numbered("crm_premium_land_offer_2_", {"one", "two", "three"});
  return ids;
}

const CRMOfferConstants::ProductIds& CRMOfferConstants::OFFER_PL_3() {
  static const ProductIds ids = Numbered("crm_premium_land_offer_3_", {"one", "two", "three", "four"});
  return ids;
}

const CRMOfferConstants::ProductIds& CRMOfferConstants::OFFER_PL_1AND2() {
  static const ProductIds ids = Numbered("crm_premium_land_offer_1and2_", {"one", "two", "three", "four", "five"});
  return ids;
}

const CRMOfferConstants::ProductIds& CRMOfferConstants::OFFER_PL_2AND3() {
  static const ProductIds ids = Numbered("crm_premium_land_offer_2and3_", {"one", "two", "three", "four", "five"});
  return ids;
}

const std::vector<CRMOfferConstants::ProductIds>& CRMOfferConstants::PREMIUM_LAND_OFFERS() {
  // Holds copies of the five lists, taken once. A new premium-land list must be added here too, or
  // IsPremiumLand will not recognise its ids.
  static const std::vector<ProductIds> lists = {OFFER_PL_1(), OFFER_PL_2(), OFFER_PL_3(), OFFER_PL_1AND2(),
                                                OFFER_PL_2AND3()};
  return lists;
}

const CRMOfferConstants::ProductIds& CRMOfferConstants::BABY_DRAGON_PACK_OFFERS() {
  static const ProductIds ids = {"baby_dragons_1", "baby_dragons_2", "baby_dragons_3"};
  return ids;
}

// Compares whole ids, case included; a bare prefix does not match, and an empty list gives false.
bool CRMOfferConstants::Holds(const ProductIds& list, std::string_view productId) {
  return std::find(list.begin(), list.end(), productId) != list.end();
}

bool CRMOfferConstants::IsPremiumLand(std::string_view productId) {
  const auto& lists = PREMIUM_LAND_OFFERS();
  return std::any_of(lists.begin(), lists.end(), [productId](const ProductIds& list) { return Holds(list, productId); });
}

bool CRMOfferConstants::IsBabyDragonPack(std::string_view productId) { return Holds(BABY_DRAGON_PACK_OFFERS(), productId); }

}  // namespace ashvale
