/*
 * Turns the offer collections into JSON text and back, one preference for each collection. Read
 * parses each text on its own through ReadJson, so damage in one leaves the other three intact.
 * Write builds all four documents first and only then stores them. Both do nothing with a null
 * preferences pointer: Read hands back empty collections and Write returns. The object holds no
 * state between calls.
 */
#include "game/crm/CRMOfferPreferenceStore.h"

#include <nlohmann/json.hpp>

#include "app/IPersistencyService.h"
#include "core/ErrorReporting.h"

namespace ashvale {

namespace {

using Json = nlohmann::ordered_json;

// The JSON under a key; null for a missing or empty text, and for one that does not read (reported).
Json ReadJson(const IPersistencyService& preferences, const char* key) {
  const std::string text = preferences.GetString(key, "");
  if (text.empty()) return Json();
  // With exceptions turned off, a damaged text comes back as a discarded value, which is tested
  // next, instead of throwing out of Read.
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded()) {
    ErrorReporting::RecordException("CRMOfferException",
                                    std::string("The stored ") + key + " does not read; it starts empty");
    return Json();
  }
  return parsed;
}

}  // namespace

CRMOfferCollections CRMOfferPreferenceStore::Read(IPersistencyService* preferences) {
  CRMOfferCollections data;
  if (!preferences) return data;
  const Json offers = ReadJson(*preferences, PERSISTENCY__CRM_OFFERS);
  // Anything but an array counts as no offers. The conditional makes a temporary that the loop
  // keeps alive until it ends.
  for (const Json& json : offers.is_array() ? offers : Json::array()) {
    std::string problem;
    if (std::optional<AVCRMOffer> offer = AVCRMOffer::FromJson(json, &problem))
      data.ActiveOffers.push_back(std::make_shared<AVCRMOffer>(std::move(*offer)));
    else
      ErrorReporting::RecordException("CRMOfferException", "A stored CRM offer does not read: " + problem);
  }
  Json historic = ReadJson(*preferences, PERSISTENCY__HISTORIC_CRM_OFFERS);
  // items() only refers to its object, so the value has to be a named local that outlives the
  // loop.
  if (!historic.is_object()) historic = Json::object();
  for (const auto& [id, json] : historic.items()) {
    try {
      // get throws on an entry of the wrong shape; the try inside the loop confines the loss to
      // that one id.
      data.HistoricOffers.insert_or_assign(id, json.get<HistoricOffer>());
    } catch (const std::exception& error) {
      ErrorReporting::RecordException("CRMOfferException",
                                      "The stored history of CRM offer " + id + " does not read: " + error.what());
    }
  }
  Json groups = ReadJson(*preferences, PERSISTENCY__HISTORIC_CRM_SEEN_OFFER_GROUPS);
  if (!groups.is_object()) groups = Json::object();
  // An entry whose value is not text is skipped without a report.
  for (const auto& [id, seconds] : groups.items())
    if (seconds.is_string()) data.HistoricSeenOfferGroups.emplace_back(id, seconds.get<std::string>());
  const Json purchased = ReadJson(*preferences, PERSISTENCY__PURCHASED_OFFERS);
  for (const Json& id : purchased.is_array() ? purchased : Json::array())
    if (id.is_string()) data.PurchasedOffers.push_back(id.get<std::string>());
  return data;
}

void CRMOfferPreferenceStore::Write(const CRMOfferCollections& data, IPersistencyService* preferences) {
  if (!preferences) return;
  Json offers = Json::array();
  // Each pointer in ActiveOffers must be set, as it is dereferenced without a test.
  for (const auto& offer : data.ActiveOffers) offers.push_back(offer->ToJson());
  Json historic = Json::object();
  for (const auto& [id, history] : data.HistoricOffers) historic[id] = history;
  Json groups = Json::object();
  // The pairs become keys of one object, so of two pairs with the same id the later time is the
  // one stored.
  for (const auto& [id, seconds] : data.HistoricSeenOfferGroups) groups[id] = seconds;
  // An empty vector converts to an empty array, not to null, so it reads back as an array.
  Json purchased = data.PurchasedOffers;
  preferences->SetString(PERSISTENCY__CRM_OFFERS, offers.dump(), PreferenceFlush::Now);
  preferences->SetString(PERSISTENCY__HISTORIC_CRM_OFFERS, historic.dump(), PreferenceFlush::Now);
  preferences->SetString(PERSISTENCY__HISTORIC_CRM_SEEN_OFFER_GROUPS, groups.dump(), PreferenceFlush::Now);
  preferences->SetString(PERSISTENCY__PURCHASED_OFFERS, purchased.dump(), PreferenceFlush::Now);
}

}  // namespace ashvale
