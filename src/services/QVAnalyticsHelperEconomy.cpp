// The money events of QVAnalyticsHelper: the revenue handed to the analytics service's revenue
// calls, the pack fields, and the economy events "econ_earn" and "econ_spend".
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/AnalyticsRevenueEvent.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "services/EconomyAnalyticsNames.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

// This earn type changes the shape of "econ_earn" in SendEconEarnEvent: the code takes the place
// of the level, and the item fields are left out.
constexpr std::int32_t kRedeemEarnType = 8;

// A decimal number split into its digits: sign, integer digits and fraction digits.
struct DecimalText {
  bool negative = false;
  // Both views point into the text given to SplitDecimal and own nothing, so the parts must not
  // outlive that text.
  std::string_view integer;
  std::string_view fraction;
};

// Accepts an optional sign, digits and at most one point. "-12.345" splits into negative, "12" and
// "345"; "7" leaves the fraction empty and ".5" the integer. Currency signs, spaces, grouping
// commas and exponents make it return none.
std::optional<DecimalText> SplitDecimal(std::string_view text) {
  DecimalText parts;
  // Only one sign is taken off. A second one stays in the integer part and fails the digit test
  // below.
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    parts.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::size_t point = text.find('.');
  // Without a point the position is npos, and substr then takes the whole text as the integer
  // part.
  parts.integer = text.substr(0, point);
  if (point != std::string_view::npos) parts.fraction = text.substr(point + 1);
  // Turns away texts without a single digit, such as "", "-" and ".", which would otherwise pass
  // the loop below and count as zero.
  if (parts.integer.empty() && parts.fraction.empty()) return std::nullopt;
  // A second point is caught here too: "1.2.3" leaves "2.3" as the fraction, and its point is not
  // a digit.
  for (const std::string_view digits : {parts.integer, parts.fraction}) {
    for (const char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
    }
  }
  return parts;
}

// The revenue map's China part: the payment's order, "CNY" and the pack's product.
AnalyticsEventData ChinaRevenueMap(const AnalyticsPackDefinition& pack, const AnalyticsPaymentResult& result) {
  AnalyticsEventData data{{"transactionID", result.orderId}, {"isoCurrencyCode", "CNY"}, {"productId", pack.productId}};
  QVAnalyticsHelper::addPackFields(data, &pack);
  return data;
}

// The revenue map of a store purchase. The purchase token and the signature stay out of it: they are
// credentials of the purchase, and only its verification gets them.
AnalyticsEventData StoreRevenueMap(const AnalyticsPackDefinition& pack, const AnalyticsStoreProduct& product) {
  AnalyticsEventData data{{"transactionID", product.transactionId},
                          {"isoCurrencyCode", product.isoCurrencyCode},
                          {"productId", product.productId},
                          {"productStoreId", product.currentStoreProductId},
                          {"productType", product.storeProductType},
                          {"receipt", ""},
                          {"signature", ""}};
  QVAnalyticsHelper::addPackFields(data, &pack);
  return data;
}

// Asks the locator first, so GetAnalytics is called only when the service is registered. The
// pointer is borrowed, and callers must test it for null.
IAnalyticsService* Analytics() {
  return ServiceLocator::Instance().HasService<IAnalyticsService>() ? &QVServices::GetAnalytics() : nullptr;
}

// The JSON text of the in-house adapter's revenue event: "null" when it builds none.
std::string ServerRevenueEventText(std::int32_t amount, const AnalyticsEventData& data) {
  IAnalyticsService* analytics = Analytics();
  if (!analytics) return "null";
  // The adapter's result is type-erased. The pointer form of any_cast gives null for an empty or
  // differently typed value instead of throwing, so that case ends in the "null" text like a
  // missing service.
  const std::any event =
      analytics->CreateServerRevenueEvent(QVAnalyticsHelper::kQuorAnalyticsImplementationId, amount, data);
  if (const auto* text = std::any_cast<AnalyticsRevenueEvent>(&event)) return text->ToJson();
  return "null";
}

}  // namespace

std::string QVAnalyticsHelper::getCurrencyStrValue(CurrencyID i_currency) {
  return EconomyAnalyticsNames::getCurrencyStrValue(i_currency);
}

// Writes the same four keys with or without a pack, so the shape of the map doesn't change. A
// store name "Small Gem Pack" becomes "SmallGemPack"; a pack without a name gets an empty item but
// still level "0", while no pack at all gives level "-1".
void QVAnalyticsHelper::addPackFields(AnalyticsEventData& i_eventDataMap, const AnalyticsPackDefinition* i_packDef) {
  std::string item;
  if (i_packDef && i_packDef->storeItemName) {
    item = *i_packDef->storeItemName;
    // Works on the local copy, so the pack definition keeps its spaces.
    std::erase(item, ' ');
  }
  i_eventDataMap.Insert("item", item);
  i_eventDataMap.Insert("item_level", i_packDef ? "0" : "-1");
  i_eventDataMap.Insert("item_fid", i_packDef ? "PremiumCurrencyPack" : "");
  i_eventDataMap.Insert("item_iid", "-1");
}

// Calculates on the digits and not on a floating-point value, so no binary rounding error creeps
// in. "6.9" gives 690, "0.125" gives 12 (a half, and 12 is even), "0.135" gives 14 and "0.1251"
// gives 13. Text that is no plain decimal, or an amount too large, gives none.
std::optional<std::int32_t> QVAnalyticsHelper::DecimalToCents(std::string_view decimalText) {
  const std::optional<DecimalText> parts = SplitDecimal(decimalText);
  if (!parts) return std::nullopt;
  // The whole hundredths, then what is left decides the rounding: above a half up, a half to even.
  std::string whole(parts->integer);
  whole += parts->fraction.substr(0, 2);
  // Pads the fraction to two digits so that the joined digits always count hundredths: "6.9"
  // becomes "690" and "7" becomes "700".
  for (std::size_t i = parts->fraction.size(); i < 2; ++i) whole += '0';
  std::int64_t cents = 0;
  for (const char c : whole) {
    cents = cents * 10 + (c - '0');
    // Tested after each digit, so the 64-bit value stays far from its own limit however long the
    // text is.
    if (cents > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  }
  // The size is checked first because substr throws when its start lies beyond the end, as it
  // would for a fraction of one digit.
  const std::string_view rest = parts->fraction.size() > 2 ? parts->fraction.substr(2) : std::string_view{};
  if (!rest.empty()) {
    // The first remaining digit nearly settles it. Only a 5 needs a look further: followed by
    // nothing or by zeros it is an exact half, and any other digit after it makes it more than a
    // half.
    const bool aboveHalf = rest.front() > '5' ||
                           (rest.front() == '5' && rest.substr(1).find_first_not_of('0') != std::string_view::npos);
    const bool half = rest.front() == '5' && !aboveHalf;
    // The sign is still off at this point, so the remainder test for odd numbers works and
    // negative amounts round like positive ones: "-0.135" gives -14.
    if (aboveHalf || (half && cents % 2 == 1)) ++cents;
  }
  if (parts->negative) cents = -cents;
  // Needed again because rounding can step over the limit: "21474836.475" reads as 2147483647 and
  // a half, rounds up to 2147483648 and is refused.
  if (cents > std::numeric_limits<std::int32_t>::max() || cents < std::numeric_limits<std::int32_t>::min()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(cents);
}

// Goes through text so that the price is rounded by the same rules as a store price: 6.9f is
// written as "6.9" and gives 690. A cost that has no valid amount, such as NaN or one too large,
// gives 0.
std::int32_t QVAnalyticsHelper::PackCostToCents(float cost) {
  // The float's shortest decimal form is the price the catalogue wrote (6.9, not 6.8999996).
  char buffer[64];
  // The fixed format keeps exponents out, which SplitDecimal would refuse. to_chars writes no
  // terminating zero, so the length below is taken from the end pointer.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, cost, std::chars_format::fixed);
  if (error != std::errc{}) return 0;
  return DecimalToCents(std::string_view(buffer, static_cast<std::size_t>(end - buffer))).value_or(0);
}

// Tracks the payment even when PackCostToCents falls back to 0, unlike the store overload, which
// sends nothing when it can't read the price.
void QVAnalyticsHelper::SendRevenueEvent(const AnalyticsPackDefinition& i_premiumPackDef,
                                         const AnalyticsPaymentResult& result) {
  IAnalyticsService* analytics = Analytics();
  if (!analytics) return;
  analytics->TrackRevenue(PackCostToCents(i_premiumPackDef.cost), ChinaRevenueMap(i_premiumPackDef, result));
}

// Builds the same amount and map as the matching SendRevenueEvent but returns them as JSON text
// and tracks nothing itself.
std::string QVAnalyticsHelper::CreateRevenueEvent(const AnalyticsPackDefinition& i_premiumPackDef,
                                                  const AnalyticsPaymentResult& result) {
  return ServerRevenueEventText(PackCostToCents(i_premiumPackDef.cost), ChinaRevenueMap(i_premiumPackDef, result));
}

// Sends only when pack and product are both given, the receipt is resolved and the price reads as
// a plain decimal. If one of these fails it returns silently, so a caller can't tell from here
// that nothing was tracked.
void QVAnalyticsHelper::SendRevenueEvent(const AnalyticsPackDefinition* i_premiumPackDef,
                                         const AnalyticsStoreProduct* i_product) {
  if (!i_premiumPackDef || !i_product || !i_product->receiptResolved) return;
  const std::optional<std::int32_t> amount = DecimalToCents(i_product->localizedPrice);
  if (!amount) return;
  IAnalyticsService* analytics = Analytics();
  if (!analytics) return;
  analytics->TrackRevenue(*amount, StoreRevenueMap(*i_premiumPackDef, *i_product));
}

// Has two kinds of "nothing". No value means that the input was unusable, under the same
// conditions as the store overload of SendRevenueEvent; the text "null" means that the input was
// fine but no event could be built.
std::optional<std::string> QVAnalyticsHelper::CreateServerRevenueEvent(const AnalyticsPackDefinition* i_premiumPackDef,
                                                                       const AnalyticsStoreProduct* i_product) {
  if (!i_premiumPackDef || !i_product || !i_product->receiptResolved) return std::nullopt;
  const std::optional<std::int32_t> amount = DecimalToCents(i_product->localizedPrice);
  if (!amount) return std::nullopt;
  return ServerRevenueEventText(*amount, StoreRevenueMap(*i_premiumPackDef, *i_product));
}

// Puts the event together in two stages: the currency, type, code or level, and amount are fixed
// here, and the item and offer fields are added by the callback given to Send.
void QVAnalyticsHelper::SendEconEarnEvent(CurrencyID i_currency, std::int32_t i_earnType, const std::string& i_levelID,
                                          const AnalyticsItemDefinition* i_objectDef, std::int64_t i_itemIID,
                                          std::int64_t i_amount, const std::string& i_redeemedCode,
                                          const std::string& /*i_redeemedGiftId*/, const std::string* offerId) {
  const bool redeemed = i_earnType == kRedeemEarnType;
  AnalyticsEvent event{"econ_earn",
                       {{"currency", getCurrencyStrValue(i_currency)},
                        {"type", EconomyAnalyticsNames::EarnTypeName(i_earnType)}}};
  if (redeemed) {
    event.data.Insert("redeemed_code", i_redeemedCode);
  } else {
    event.data.Insert("level", i_levelID);
  }
  event.data.Insert("amount", std::to_string(i_amount));
  // The offer and, below it, the item definition are copied because the callback captures by
  // value: capturing the raw pointers would copy only the addresses, and the objects behind them
  // might be gone when Send runs it.
  const std::optional<std::string> offer = offerId ? std::optional<std::string>(*offerId) : std::nullopt;
  const std::optional<AnalyticsItemDefinition> definition =
      i_objectDef ? std::optional<AnalyticsItemDefinition>(*i_objectDef) : std::nullopt;
  Send(std::move(event), AnalyticsCommonFields::Yes, [=](AnalyticsEventData& data) {
    // A redeemed code has no item, so its fields are skipped. Otherwise a missing definition is
    // passed on as null, and the pointer for a present one leads to the callback's own copy.
    if (!redeemed) addItemFields(data, definition ? &*definition : nullptr, i_itemIID, {}, {});
    // Comes after the item fields, so the offer is the last to write "item_id".
    if (offer) data.Set("item_id", *offer);
  });
}

// Writes its type as a fixed text rather than through EarnTypeName, and sends neither level nor
// item fields.
void QVAnalyticsHelper::SendCRMCodeRedeemEconEarnEvent(CurrencyID i_currency, std::int32_t i_amount,
                                                       const std::string& i_redeemedCode) {
  Send(AnalyticsEvent{"econ_earn",
                      {{"currency", getCurrencyStrValue(i_currency)},
                       {"type", "redeemed_code"},
                       {"redeemed_code", i_redeemedCode},
                       {"amount", std::to_string(i_amount)}}});
}

// The counterpart of SendCRMCodeRedeemEconEarnEvent: same fields and same type, but booked as
// "econ_spend". The amount is sent with the sign it came with, so the event name alone carries the
// direction.
void QVAnalyticsHelper::SendCRMCodeReturnEconSpendEvent(CurrencyID i_currency, std::int32_t i_amount,
                                                        const std::string& i_redeemedCode) {
  Send(AnalyticsEvent{"econ_spend",
                      {{"currency", getCurrencyStrValue(i_currency)},
                       {"type", "redeemed_code"},
                       {"redeemed_code", i_redeemedCode},
                       {"amount", std::to_string(i_amount)}}});
}

// Shares the type "redeemed_code" with the code event; only the key "redeemed_gift_id" in place of
// "redeemed_code" tells a gift from a code.
void QVAnalyticsHelper::SendCRMGiftRedeemEconEarnEvent(CurrencyID i_currency, std::int32_t i_amount,
                                                       const std::string& i_id) {
  Send(AnalyticsEvent{"econ_earn",
                      {{"currency", getCurrencyStrValue(i_currency)},
                       {"type", "redeemed_code"},
                       {"redeemed_gift_id", i_id},
                       {"amount", std::to_string(i_amount)}}});
}

// Built in two stages like SendEconEarnEvent, but the level and the item fields are sent for every
// spend type. The object's name and FID go to addItemFields beside the definition, which may be
// null.
void QVAnalyticsHelper::SendEconSpendEvent(CurrencyID i_currency, std::int32_t i_spendType,
                                           const std::string& i_levelID, const AnalyticsItemDefinition* i_objectDef,
                                           std::int64_t i_itemIID, std::int64_t i_amount,
                                           const std::string& i_objectName, const std::string& i_objectFID,
                                           const std::string& i_location) {
  AnalyticsEvent event{"econ_spend",
                       {{"currency", getCurrencyStrValue(i_currency)},
                        {"type", EconomyAnalyticsNames::SpendTypeName(i_spendType)},
                        {"level", i_levelID},
                        {"amount", std::to_string(i_amount)}}};
  // Copied for the same reason as in SendEconEarnEvent: the callback must not depend on the
  // caller's object.
  const std::optional<AnalyticsItemDefinition> definition =
      i_objectDef ? std::optional<AnalyticsItemDefinition>(*i_objectDef) : std::nullopt;
  Send(std::move(event), AnalyticsCommonFields::Yes, [=](AnalyticsEventData& data) {
    addItemFields(data, definition ? &*definition : nullptr, i_itemIID, i_objectName, i_objectFID);
    // The key is left out when there is no location, so an empty one never appears in the event.
    if (!i_location.empty()) data.Set("location", i_location);
  });
}

// There is no item behind an offer, so the item fields are filled with fixed values instead of
// going through addItemFields. Only the amount and the offer's id vary.
void QVAnalyticsHelper::SendCRMOfferEconSpendEvent(const std::string& i_offerID, std::int32_t i_amount) {
  Send(AnalyticsEvent{"econ_spend",
                      {{"type", "crm_offer"},
                       {"amount", std::to_string(i_amount)},
                       {"item_id", i_offerID},
                       {"item", ""},
                       {"item_level", "-1"},
                       {"item_fid", ""},
                       {"item_iid", "-1"},
                       {"item_co", "-1"},
                       {"currency", ""},
                       {"level", ""}}});
}

// Has the same keys as SendCRMOfferEconSpendEvent, so a key added to one probably belongs in the
// other. The differences are the real currency and an "item_id" passed as no value rather than as
// an empty text.
void QVAnalyticsHelper::SendEggBankEconSpendEvent(std::int32_t i_amount, CurrencyID i_currency) {
  Send(AnalyticsEvent{"econ_spend",
                      {{"type", "buy_royal_egg"},
                       {"amount", std::to_string(i_amount)},
                       {"item_id", std::nullopt},
                       {"item", ""},
                       {"item_level", "-1"},
                       {"item_fid", ""},
                       {"item_iid", "-1"},
                       {"item_co", "-1"},
                       {"currency", getCurrencyStrValue(i_currency)},
                       {"level", ""}}});
}

}  // namespace ashvale
