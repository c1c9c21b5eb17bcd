/*
 * Turns the experiment's JSON into typed settings, and its list texts into offers with a time
 * window and a discount. FromJson fills the plain fields but leaves the lists as raw text, so
 * ParseData has to run afterwards to build the two offer maps. Inside ParseData the order matters,
 * because the discount step looks its ids up in the maps just filled. Bad input is logged, and the
 * field keeps its default or the list entry is dropped.
 */
#include "features/seasonal_offers/SeasonalOffersExperimentData.h"

#include <cctype>
#include <charconv>
#include <chrono>

#include "core/JsonDate.h"
#include "core/JsonInteger.h"
#include "game/eggbank/QVEggBankExperiment.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;

// Keeps empty parts, so callers can spot a malformed entry by its part count: "a;b" gives two
// parts, "a;" gives "a" and an empty one, and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  while (true) {
    const auto at = text.find(separator, start);
    if (at == std::string::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// The second loop stops at begin, so a text of nothing but spaces gives an empty result. The casts
// are needed because std::isspace is undefined for negative char values.
std::string Trim(const std::string& text) {
  std::string::size_type begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

std::optional<std::int64_t> ParseInteger(const std::string& raw) {
  const std::string text = Trim(raw);
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  const char* begin = text.data();
  // std::from_chars accepts a minus sign but not a plus, so a leading plus is stepped over.
  if (*begin == '+') ++begin;
  const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
  // For "12a" from_chars succeeds with 12 but stops at the a; the end check refuses it. A number
  // too large for 64 bits fails on the error code.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The fields of the reader: each takes a typed value or the text of one; anything else is logged.
void ReadBool(const Json& object, const char* key, bool& out) {
  const auto it = object.find(key);
  // An absent key and an explicit null both leave the caller's default in place, without a log
  // line.
  if (it == object.end() || it->is_null()) return;
  if (it->is_boolean()) { out = it->get<bool>(); return; }
  if (it->is_string()) {
    const std::string text = Trim(it->get<std::string>());
    // The texts are case-sensitive: "True" passes, "TRUE" is logged. So is a JSON number 1, since
    // 1 is accepted as text alone.
    if (text == "true" || text == "True" || text == "1") { out = true; return; }
    if (text == "false" || text == "False" || text == "0") { out = false; return; }
  }
  SeasonalOffersExperimentData::_log().Error(std::string("Found bad Vireq data for Seasonal Offer: ") + key +
                                             " is not a boolean: " + it->dump());
}

// Tries the value as a JSON integer, then as text. The in_range test keeps the cast from changing
// the number: "3000000000" fits a 64-bit field but is logged for a 32-bit one, which keeps its old
// value.
template <class Int>
void ReadInt(const Json& object, const char* key, Int& out) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return;
  if (const std::optional<Int> number = JsonIntegerOf<Int>(*it)) { out = *number; return; }
  if (it->is_string()) {
    if (const auto value = ParseInteger(it->get<std::string>()); value && std::in_range<Int>(*value)) {
      out = static_cast<Int>(*value);
      return;
    }
  }
  SeasonalOffersExperimentData::_log().Error(std::string("Found bad Vireq data for Seasonal Offer: ") + key +
                                             " is not an integer: " + it->dump());
}

void ReadString(const Json& object, const char* key, std::string& out) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return;
  if (it->is_string()) { out = it->get<std::string>(); return; }
  SeasonalOffersExperimentData::_log().Error(std::string("Found bad Vireq data for Seasonal Offer: ") + key +
                                             " is not a text: " + it->dump());
}

// Tries JsonDate first and falls back to the slash form of the offer lists; both end as whole
// seconds.
void ReadDate(const Json& object, const char* key, std::int64_t& out) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return;
  if (it->is_string()) {
    const std::string text = it->get<std::string>();
    if (const auto iso = JsonDate::Parse(text)) {
      // floor goes to the earlier second even for negative times: -0.5 seconds becomes -1, not 0.
      out = std::chrono::floor<std::chrono::seconds>(*iso).time_since_epoch().count();
      return;
    }
    if (const auto plain = SeasonalOffersExperimentData::ParseDateTime(text)) { out = *plain; return; }
  }
  SeasonalOffersExperimentData::_log().Error(std::string("Found bad Vireq data for Seasonal Offer: ") + key +
                                             " is not a date-time: " + it->dump());
}

// A nested record: the object itself or a text holding one; none when absent or unreadable.
std::optional<Json> Nested(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  // A JSON exception is swallowed here, so it ends in the same log line as a value that is no
  // object.
  try {
    Json value = NestedJsonConverter::ReadJson(*it);
    if (value.is_object()) return value;
  } catch (const Json::exception&) {
  }
  SeasonalOffersExperimentData::_log().Error(std::string("Found bad Vireq data for Seasonal Offer: ") + key +
                                             " is not a record: " + it->dump());
  return std::nullopt;
}

// Takes two or three parts on the 24-hour clock, with seconds 0 when left out: "7:05" gives 7, 5,
// 0, while "24:00" is refused. The outputs are written after the checks, so a refused text leaves
// them untouched.
bool ReadClock(const std::string& text, int& hour, int& minute, int& second) {
  const std::vector<std::string> parts = Split(text, ':');
  if (parts.size() < 2 || parts.size() > 3) return false;
  const auto h = ParseInteger(parts[0]), m = ParseInteger(parts[1]);
  const auto s = parts.size() == 3 ? ParseInteger(parts[2]) : std::optional<std::int64_t>(0);
  if (!h || !m || !s || *h < 0 || *h > 23 || *m < 0 || *m > 59 || *s < 0 || *s > 59) return false;
  hour = static_cast<int>(*h);
  minute = static_cast<int>(*m);
  second = static_cast<int>(*s);
  return true;
}

}  // namespace

Logger& SeasonalOffersExperimentData::_log() {
  static Logger& logger = Logger::Factory::Create("SeasonalOffersExperimentData");
  return logger;
}

// Splits at the first space into date and clock; without a space the clock stays at midnight.
// "1/2/1970 1:00" is month 1, day 2, so one day and one hour: 86400 + 3600 = 90000.
std::optional<std::int64_t> SeasonalOffersExperimentData::ParseDateTime(const std::string& raw) {
  const std::string text = Trim(raw);
  const auto space = text.find(' ');
  const std::string datePart = text.substr(0, space);
  int hour = 0, minute = 0, second = 0;
  if (space != std::string::npos && !ReadClock(Trim(text.substr(space + 1)), hour, minute, second)) return std::nullopt;
  const std::vector<std::string> date = Split(datePart, '/');
  if (date.size() != 3) return std::nullopt;
  const auto a = ParseInteger(date[0]), b = ParseInteger(date[1]), c = ParseInteger(date[2]);
  if (!a || !b || !c) return std::nullopt;
  // A first field of four characters means the year leads: "2025/3/9" and "3/9/2025" both give
  // March 9.
  const bool yearFirst = Trim(date[0]).size() == 4;
  const std::int64_t year = yearFirst ? *a : *c, month = yearFirst ? *b : *a, day = yearFirst ? *c : *b;
  // Checked before the casts below, because the chrono month and day types hold small values and
  // would not keep a large number intact.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year(static_cast<int>(year)),
                                        std::chrono::month(static_cast<unsigned>(month)),
                                        std::chrono::day(static_cast<unsigned>(day))};
  // Catches days the month lacks: 2/30/2024 passes the range check but is no real date.
  if (!ymd.ok()) return std::nullopt;
  const std::chrono::sys_seconds at = std::chrono::sys_days(ymd) + std::chrono::hours(hour) +
                                      std::chrono::minutes(minute) + std::chrono::seconds(second);
  return at.time_since_epoch().count();
}

// Reads field by field, so a value of the wrong kind costs that field alone. JSON that is not an
// object gives the defaults.
SeasonalOffersExperimentData SeasonalOffersExperimentData::FromJson(const Json& json) {
  SeasonalOffersExperimentData data;
  if (!json.is_object()) {
    _log().Error("Found bad Vireq data for Seasonal Offer: the experiment is not a record: " + json.dump());
    return data;
  }
  ReadBool(json, "active", data.SeasonalOffersEnabled);
  ReadString(json, "active_offers", data.activeSeasonalOffers_Raw);
  ReadInt(json, "popup_cooldown_seconds", data.PopupCooldownSeconds);
  ReadString(json, "discount_offers", data.activeDiscounts_Raw);
  ReadString(json, "active_offers_save_ids", data.activeSeasonalOffersSaveIds_Raw);
  ReadInt(json, "store_badge_retrigger_duration", data.StoreBadgeRetriggerSeconds);
  ReadString(json, "season_id", data.SeasonId);
  if (const auto assets = Nested(json, "asset_data")) {
    SeasonalOfferAssetData a;
    ReadString(*assets, "asset_bundle_name", a.assetBundleName);
    ReadString(*assets, "promo_image_prefab", a.promoImagePrefab);
    ReadString(*assets, "promo_header_text_loc", a.promoHeaderTextLocKey);
    ReadString(*assets, "promo_body_text_loc", a.promoBodyTextLocKey);
    ReadString(*assets, "header_image_prefab", a.cardHeaderImagePrefab);
    ReadString(*assets, "intro_popup_image_prefab", a.introPopupImagePrefab);
    ReadString(*assets, "intro_header_text_loc", a.IntroHeaderTextLocKey);
    ReadString(*assets, "intro_body_text_loc", a.IntroBodyTextLocKey);
    data.AssetData = std::move(a);
  }
  if (const auto intro = Nested(json, "intro_popup_data")) {
    SeasonalOfferIntroPopupData i;
    ReadBool(*intro, "enable_popup", i.shouldShowPopup);
    ReadString(*intro, "reward_prefab", i.rewardItemName);
    ReadDate(*intro, "start_time", i.startTime);
    ReadDate(*intro, "end_time", i.endTime);
    ReadInt(*intro, "minimum_dragon_power", i.minDragonPower);
    data.IntroPopupData = std::move(i);
  }
  return data;
}

// Rebuilding the maps sets the discounts back to 0 before they are applied, so a repeated call
// starts afresh. Afterwards AssetData and IntroPopupData both hold a value.
void SeasonalOffersExperimentData::ParseData() {
  ParseSeasonalOffers(activeSeasonalOffers_Raw, ActiveSeasonalOffers);
  ParseSeasonalOffers(activeSeasonalOffersSaveIds_Raw, ActiveSeasonalOffersSaveIds);
  ParseDiscountOffers();
  ValidateAssetData();
}

// "egg;1/1/2025-1/8/2025" gives the id egg and a window from January 1 to January 8, both at
// midnight UTC.
void SeasonalOffersExperimentData::ParseSeasonalOffers(const std::string& text, OfferMap& target) {
  // Cleared before the empty check, so an empty list removes the offers of an earlier parse.
  target.clear();
  if (text.empty()) return;
  constexpr const char* kBad = "Found bad Vireq data for Seasonal Offer ";
  for (const std::string& entry : Split(text, ',')) {
    const std::vector<std::string> parts = Split(entry, ';');
    if (parts.size() != 2) {
      _log().Error(kBad + entry);
      continue;
    }
    const std::string& id = parts[0];
    // The dash separates start from end, so dates written with dashes are refused:
    // "2025-01-01-2025-01-08" splits into six parts.
    const std::vector<std::string> dates = Split(parts[1], '-');
    if (id.empty() || parts[1].empty() || dates.size() != 2 || dates[0].empty() || dates[1].empty()) {
      _log().Error(kBad + entry);
      continue;
    }
    const auto start = ParseDateTime(dates[0]);
    const auto end = ParseDateTime(dates[1]);
    if (!start || !end) {
      _log().Error(kBad + dates[0] + "-" + dates[1]);
      continue;
    }
    // A window that ends before it starts can never run: refused like any other bad entry.
    if (*end <= *start) {
      _log().Error(kBad + entry + ": the end is not after the start");
      continue;
    }
    // A repeated id is skipped without a log line, which keeps ids unique within the map.
    if (Find(target, id)) continue;  // the first entry of an id wins
    target.push_back(SeasonalOffer{id, *start, *end, 0});
  }
}

// "egg:20" sets DiscountPercent to 20 on the offer egg, which must already be in one of the maps.
// If an id is listed twice, the later valid percent overwrites the earlier one.
void SeasonalOffersExperimentData::ParseDiscountOffers() {
  if (activeDiscounts_Raw.empty()) return;
  for (const std::string& entry : Split(activeDiscounts_Raw, ',')) {
    const std::vector<std::string> parts = Split(entry, ':');
    if (parts.size() != 2 || parts[0].empty() || parts[1].empty()) {
      _log().Error("Found bad Vireq data for Discount Offer " + entry);
      continue;
    }
    const std::string& id = parts[0];
    SeasonalOffer* offer = Find(ActiveSeasonalOffers, id);
    // The save ids are a fallback: an id present in both maps gets its discount in the tag map.
    if (!offer) offer = Find(ActiveSeasonalOffersSaveIds, id);
    if (!offer) {
      _log().Error("Found bad Vireq data for Discount Offer " + id + ": no matching offer found in Active Seasonal Offers");
      continue;
    }
    const auto percent = ParseInteger(parts[1]);
    // The bounds are those of the 32-bit field, so the cast below cannot change the value.
    if (!percent || *percent < INT32_MIN || *percent > INT32_MAX) {
      _log().Error("Found bad Vireq data for Discount Offer " + id);
      continue;
    }
    offer->DiscountPercent = static_cast<std::int32_t>(*percent);
  }
}

// Puts default records in place of missing ones, so readers after ParseData find a value in both
// optionals. A gap is traced when the experiment is active and passes silently otherwise.
void SeasonalOffersExperimentData::ValidateAssetData() {
  if (!AssetData) {
    if (SeasonalOffersEnabled) _log().Trace("Found bad Vireq data for Seasonal Offer: Asset Data does not exist");
    AssetData = SeasonalOfferAssetData{};
  }
  if (!IntroPopupData) {
    if (SeasonalOffersEnabled) _log().Trace("Found bad Vireq data for Seasonal Offer: Intro popup Data does not exist");
    IntroPopupData = SeasonalOfferIntroPopupData{};
  }
}

// Linear search by exact match, letter case and spaces included. The pointer aims into the vector,
// so it may go stale once the map grows or is cleared.
SeasonalOffersExperimentData::SeasonalOffer* SeasonalOffersExperimentData::Find(OfferMap& map, const std::string& id) {
  for (SeasonalOffer& offer : map)
    if (offer.OfferId == id) return &offer;
  return nullptr;
}

const SeasonalOffersExperimentData::SeasonalOffer* SeasonalOffersExperimentData::Find(const OfferMap& map,
                                                                                    const std::string& id) {
  for (const SeasonalOffer& offer : map)
    if (offer.OfferId == id) return &offer;
  return nullptr;
}

}  // namespace ashvale
