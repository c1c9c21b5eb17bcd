// The shop events of QVAnalyticsHelper: the store funnel of items, of real-money packs and of the
// dragon-house tabs, the egg bank, the CRM offers, redeem rewards, the hype popup, claims of
// real-money purchases, the no-purchase mode, purchase limits, the fly-by shops and the seasonal and
// bundle offers; and the start-up's save-layer event "init".
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AVCRMOffer.h"
#include "app/ICRMOfferManagementService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "core/TextFormat.h"
#include "services/IAnalyticsGameProbe.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

// Takes a copy of the definition for a callback to own, with null becoming an empty optional.
// Pointer below reverses this when the callback runs.
std::optional<AnalyticsItemDefinition> Copy(const AnalyticsItemDefinition* definition) {
  return definition ? std::optional<AnalyticsItemDefinition>(*definition) : std::nullopt;
}
// The result points into the optional passed in, so it may be used only while that optional lives.
// The callbacks use it within a single addItemFields call.
const AnalyticsItemDefinition* Pointer(const std::optional<AnalyticsItemDefinition>& definition) {
  return definition ? &*definition : nullptr;
}

// Asks the locator first and returns null when no offer service is registered, so events can still
// be sent without one. Each caller has to handle the null, and each does so with its own fallback
// count.
ICRMOfferManagementService* OfferService() {
  if (!ServiceLocator::Instance().HasService<ICRMOfferManagementService>()) return nullptr;
  return &QVServices::GetCRMOfferService();
}

// Gives the capitalised words used for the two flags of the "init" event. Changing the spelling
// changes both reported values.
std::string BoolText(bool value) { return value ? "True" : "False"; }

// The offer-derived keys of the CRM offer events; each present without a value when there is no offer.
struct OfferKeys {
  // KeysOf fills these by position, so the order here must match its list. As they share one type,
  // swapping two would still compile and would report values under the wrong keys.
  AnalyticsEventData::Value type, id, items, currency, amount, remaining, showCount;
};
// Without an offer each value is left empty, and the events still list the keys. With an offer but
// no service the show count falls back to 1, so the offer counts as shown once.
OfferKeys KeysOf(const AVCRMOffer* offer, ICRMOfferManagementService* service) {
  if (!offer) return {};
  // The items value is how many items are offered and not which ones: an offer with three items
  // gives "3".
  return {offer->OfferType,
          offer->Id,
          std::to_string(offer->OfferedItems.size()),
          offer->Currency,
          std::to_string(offer->Price),
          TextFormat::ToText(offer->RemainingTime),
          std::to_string(service ? service->GetShowCount(offer->Id) : 1)};
}

}  // namespace

// The keys run store type, type, screen, then details if there are any. The item fields and the
// location are added by the callback, so the location always follows the item fields. Empty
// details or an empty location leave their key out.
void QVAnalyticsHelper::SendStoreFunnelEvent(const std::string& i_storeType, const std::string& i_eventType,
                                             const AnalyticsItemDefinition* i_objectDef, std::int64_t i_itemIID,
                                             const std::string& i_screen, const std::string& details,
                                             const std::string& i_location) {
  AnalyticsEvent event{"store_funnel", {{"store_type", i_storeType}, {"type", i_eventType}, {"screen", i_screen}}};
  if (!details.empty()) event.data.Set("details", details);
  // The definition and the location are captured by value, so the callback holds nothing that
  // belongs to the caller.
  Send(std::move(event), AnalyticsCommonFields::Yes,
       [definition = Copy(i_objectDef), i_itemIID, i_location](AnalyticsEventData& data) {
         addItemFields(data, Pointer(definition), i_itemIID, {}, {});
         if (!i_location.empty()) data.Set("location", i_location);
       });
}

// Reports under the same event name as the item funnel, but with pack fields in place of item
// fields. Here location, details and transaction id are all set before Send, so they precede the
// pack fields that the callback adds.
void QVAnalyticsHelper::SendStoreFunnelIAPEvent(const std::string& i_storeType, const std::string& i_eventType,
                                                const AnalyticsPackDefinition* i_packDef, const std::string& i_screen,
                                                const std::optional<std::string>& i_transactionId,
                                                const std::string& details, const std::string& i_location) {
  AnalyticsEvent event{"store_funnel", {{"store_type", i_storeType}, {"type", i_eventType}, {"screen", i_screen}}};
  if (!i_location.empty()) event.data.Set("location", i_location);
  if (!details.empty()) event.data.Set("details", details);
  // This tests for presence, while the location and details above test for empty text: a
  // transaction id that is given but empty is still set.
  if (i_transactionId) event.data.Set("transaction_id", *i_transactionId);
  // The callback keeps its own copy of the pack. A null pack stays null through to addPackFields,
  // which is the case for the shorter overload and the dragon-house tabs.
  const std::optional<AnalyticsPackDefinition> pack =
      i_packDef ? std::optional<AnalyticsPackDefinition>(*i_packDef) : std::nullopt;
  Send(std::move(event), AnalyticsCommonFields::Yes,
       [pack](AnalyticsEventData& data) { addPackFields(data, pack ? &*pack : nullptr); });
}

// For steps with no pack chosen yet: it forwards with a null pack, no transaction id and an empty
// location, so those two optional keys are absent.
void QVAnalyticsHelper::SendStoreFunnelIAPEvent(const std::string& i_storeType, const std::string& i_eventType,
                                                const std::string& i_screen, const std::string& details) {
  SendStoreFunnelIAPEvent(i_storeType, i_eventType, nullptr, i_screen, std::nullopt, details, {});
}

// Turns a tab number counted from 1 into a store type: tab 3 reads index 2 and reports "dh_shop".
// The screen is fixed to "in_dh".
void QVAnalyticsHelper::SendStoreFunnelDragonHouseEvent(std::int32_t tabType, const std::string& i_eventType,
                                                        const std::string& details) {
  static constexpr const char* kStoreTypes[] = {"dh_gacha", "dh_dailydeals", "dh_shop", "dh_iap"};
  // Any other tab number sends nothing. The check has to come before the array is read, and its
  // upper bound must grow together with kStoreTypes.
  if (tabType < 1 || tabType > 4) return;
  SendStoreFunnelIAPEvent(kStoreTypes[tabType - 1], i_eventType, nullptr, "in_dh", std::nullopt, details, {});
}

// The step and level are set at once, and the item fields come through the callback from a copied
// definition, as in SendStoreFunnelEvent.
void QVAnalyticsHelper::SendEggBankEvent(const std::string& i_eventStep, const std::string& i_level,
                                         const AnalyticsItemDefinition* i_objectDef, std::int64_t i_itemIID) {
  Send(AnalyticsEvent{"royal_egg_bank", {{"step", i_eventStep}, {"level", i_level}}}, AnalyticsCommonFields::Yes,
       [definition = Copy(i_objectDef), i_itemIID](AnalyticsEventData& data) {
         addItemFields(data, Pointer(definition), i_itemIID, {}, {});
       });
}

// For the step "store_open" the offers held by the service take precedence over the one passed in.
// With two held, the type is "multiple_offer", the count "2" and the other offer keys have no
// value; with one, that offer is described; with none, the passed offer is used. Other steps
// describe the passed offer, though number_of_offers still counts what the service holds.
void QVAnalyticsHelper::SendCRMOfferEvent(const std::string& step, const AVCRMOffer* offer,
                                          const std::string& transactionId) {
  ICRMOfferManagementService* service = OfferService();
  // This local vector must stay alive until KeysOf has run, because chosen may point at an offer
  // held by its first entry.
  const std::vector<ICRMOfferManagementService::Offer> shown =
      service ? service->GetOffers() : std::vector<ICRMOfferManagementService::Offer>{};
  const AVCRMOffer* chosen = offer;
  // Kept apart from the keys built below, since "multiple_offer" is a type with no single offer
  // behind it.
  AnalyticsEventData::Value offerType = offer ? AnalyticsEventData::Value(offer->OfferType) : std::nullopt;
  if (step == "store_open") {
    if (shown.size() > 1) {
      // Clearing the offer makes KeysOf return empty values, so the id, price and time of one
      // offer are not reported for a group.
      chosen = nullptr;
      offerType = "multiple_offer";
    } else if (shown.size() == 1 && shown.front()) {
      chosen = shown.front().get();
      offerType = chosen->OfferType;
    }
  }
  const OfferKeys keys = KeysOf(chosen, service);
  Send(AnalyticsEvent{"crm_offer",
                      {{"offer_type", offerType},
                       {"offer_id", keys.id},
                       {"items_offered", keys.items},
                       {"number_of_offers", std::to_string(shown.size())},
                       {"step", step},
                       {"currency", keys.currency},
                       {"amount", keys.amount},
                       {"remaining_time", keys.remaining},
                       {"transaction_id", transactionId},
                       {"offer_show_count", keys.showCount}}});
}

// Describes the passed offer whatever the step is, with no special case for "store_open". The
// number of offers comes from the service's count, or is 0 without a service.
void QVAnalyticsHelper::SendCRMOfferPendingPurchaseEvent(const std::string& type, const std::string& step,
                                                         const AVCRMOffer* offer,
                                                         const std::string& transactionId) {
  ICRMOfferManagementService* service = OfferService();
  const OfferKeys keys = KeysOf(offer, service);
  Send(AnalyticsEvent{"crm_offer_pending_purchase_offer",
                      {{"type", type},
                       {"step", step},
                       {"offer_type", keys.type},
                       {"offer_id", keys.id},
                       {"items_offered", keys.items},
                       {"number_of_offers", std::to_string(service ? service->GetOffersCount() : 0)},
                       {"currency", keys.currency},
                       {"amount", keys.amount},
                       {"remaining_time", keys.remaining},
                       {"transaction_id", transactionId},
                       {"offer_show_count", keys.showCount}}});
}

// The type argument is not sent. Otherwise this carries the same offer keys as the
// pending-purchase event, under its own name and with the step placed after the number of offers.
void QVAnalyticsHelper::SendCRMOfferPurchaseEvent(const std::string& /*type*/, const std::string& step,
                                                  const AVCRMOffer* offer, const std::string& transactionId) {
  ICRMOfferManagementService* service = OfferService();
  const OfferKeys keys = KeysOf(offer, service);
  Send(AnalyticsEvent{"crm_offer_purchase",
                      {{"offer_type", keys.type},
                       {"offer_id", keys.id},
                       {"items_offered", keys.items},
                       {"number_of_offers", std::to_string(service ? service->GetOffersCount() : 0)},
                       {"step", step},
                       {"currency", keys.currency},
                       {"amount", keys.amount},
                       {"remaining_time", keys.remaining},
                       {"transaction_id", transactionId},
                       {"offer_show_count", keys.showCount}}});
}

// Shares the name "crm_offer" with SendCRMOfferEvent but carries only the id and the step, so
// whoever reads that event must expect the other offer keys to be absent.
void QVAnalyticsHelper::SendCRMOfferControlGroupEvent(const std::string& step, const std::string& id) {
  Send(AnalyticsEvent{"crm_offer", {{"offer_id", id}, {"step", step}}});
}

// Packs the pairs into one JSON text under "payload". The ordered type keeps the order of the
// list, where plain nlohmann::json would sort the keys. A repeated key keeps its first place and
// takes the last value: a=1, b=2, a=3 gives {"a":3,"b":2}.
void QVAnalyticsHelper::SendCRMRedeemItemEvent(const std::string& type,
                                               const std::vector<std::pair<std::string, std::int32_t>>& data) {
  // Starting from an explicit object makes an empty list come out as "{}"; a default-constructed
  // value would be written as "null".
  nlohmann::ordered_json payload = nlohmann::ordered_json::object();
  for (const auto& [key, value] : data) payload[key] = value;
  Send(AnalyticsEvent{"redeem_rewards", {{"type", type}, {"payload", payload.dump()}}});
}

void QVAnalyticsHelper::SendHypeEvent(const std::string& type, const std::string& step) {
  Send(AnalyticsEvent{"vorod_hype", {{"type", type}, {"step", step}}});
}

void QVAnalyticsHelper::SendClaimIAPEvent(const std::string& sku, const std::string& payload,
                                          const std::string& transactionId) {
  Send(AnalyticsEvent{"claim_iap", {{"sku", sku}, {"payload", payload}, {"transaction_id", transactionId}}});
}

// The state describes the no-purchase mode and not purchasing itself: "enabled" means that the
// mode is on.
void QVAnalyticsHelper::SendNoPurchaseModeEvent(bool noPurchaseModeOn) {
  Send(AnalyticsEvent{"disable_purchase_state", {{"state", noPurchaseModeOn ? "enabled" : "disabled"}}});
}

// The type serves as the key and not as a value: a type of "daily" with 5 left gives daily="5"
// beside the status. Each distinct type therefore adds a key of its own to this event.
void QVAnalyticsHelper::SendPurchaseLimitEvent(const std::string& type, std::int32_t remainingLimit,
                                               const std::string& status) {
  Send(AnalyticsEvent{"gacha_limit", {{type, std::to_string(remainingLimit)}, {"status", status}}});
}

// Optional values are left out by their own rules: negative numbers for the two timers, empty text
// for the rest. A timer of 0 is a real value and is sent as "0".
void QVAnalyticsHelper::SendFlyByShopsFunnelEvent(const std::string& type, const std::string& step,
                                                  const std::string& content, const std::string& item_id,
                                                  const std::string& price, const std::string& offer_id,
                                                  std::int32_t time_left, std::int32_t cooldown_timer) {
  const IAnalyticsGameProbe* probe = GameProbe();
  const std::optional<std::string> levelId = probe ? probe->CurrentScene().levelId : std::nullopt;
  AnalyticsEvent event{"flyby_shop_funnel", {{"type", type}, {"step", step}}};
  // The level key is always set. Without a probe, without a level or with an empty level id it
  // holds the word "null" as text.
  event.data.Set("level", levelId && !levelId->empty() ? *levelId : std::string("null"));
  if (cooldown_timer >= 0) event.data.Set("cooldown_timer", std::to_string(cooldown_timer));
  if (time_left >= 0) event.data.Set("time_left", std::to_string(time_left));
  // The pairs refer to the arguments and copy no strings, and their order here is the order in
  // which the keys are set. Only the first pair spells out its type, from which the braced ones
  // after it take theirs.
  for (const auto& [key, value] : {std::pair<const char*, const std::string&>{"content", content},
                                   {"offer_id", offer_id},
                                   {"item_id", item_id},
                                   {"price", price}}) {
    if (!value.empty()) event.data.Set(key, value);
  }
  Send(std::move(event));
}

// The remaining time is sent as a bare count of seconds, one hour as "3600". A negative value is
// not dropped here, unlike in the fly-by event.
void QVAnalyticsHelper::SendSeasonalOfferFunnelEvent(const std::string& type, const std::string& step,
                                                     std::int64_t secondsRemaining) {
  Send(AnalyticsEvent{"seasonal_offers",
                      {{"offer_type", type}, {"step", step}, {"timer", std::to_string(secondsRemaining)}}});
}

// Only the chest id is lowercased, so ids differing just in the case of their letters are reported
// as one: "Chest_A" becomes "chest_a".
void QVAnalyticsHelper::SendTimedBundleEvent(const std::string& offerType, const std::string& step,
                                             const std::string& chestId, double cooldown) {
  std::string lower = chestId;
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  Send(AnalyticsEvent{"offers",
                      {{"offer_type", offerType},
                       {"step", step},
                       {"chest_id", lower},
                       {"chest_cooldown", TextFormat::ToText(cooldown)}}});
}

void QVAnalyticsHelper::SendInitEvent(const std::string& type) {
  const IAnalyticsGameProbe* probe = GameProbe();
  // Without a probe the event still goes out, with whatever a default-constructed SaveFiles holds.
  const IAnalyticsGameProbe::SaveFiles files = probe ? probe->SaveFileState() : IAnalyticsGameProbe::SaveFiles{};
  Send(AnalyticsEvent{"init",
                      {{"type", type},
                       {"has_db_file", BoolText(files.hasDbFile)},
                       {"sync_man_enabled", BoolText(files.syncManagerEnabled)},
                       {"binary_count", std::to_string(files.binaryFileCount)}}});
}

}  // namespace ashvale
