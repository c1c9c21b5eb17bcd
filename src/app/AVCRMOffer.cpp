/*
 * Turns a CRMOffer into the game's own offer record, and writes and reads that record as JSON. The
 * constructor copies the plain fields and then parses the texts inside them: the items, the
 * translations and the settings. A fault in one of these is noted in ReadProblem, where the first
 * one stays, and the rest is still read. FromJson is stricter and gives no offer at all once a
 * member is wrong. ToJson and FromJson belong together: they share the member names and the
 * time-span text, so a change to one needs the same change in the other.
 */
#include "app/AVCRMOffer.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <limits>

#include "app/ServiceLocator.h"
#include "core/ITimerService.h"
#include "platform/ui/LocalizationRuntime.h"

namespace ashvale {
namespace {

// A TimeSpan counts ticks of 100 ns, so the seven fraction digits of a time-span text are exactly
// its ticks below one second.
constexpr std::int64_t kTicksPerSecond = 10'000'000;

// The casts to unsigned char are needed because std::isspace is undefined for negative values,
// which bytes of UTF-8 text can be. A text of spaces alone gives an empty one.
std::string Trimmed(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// A text that looks like a JSON object of texts by language; none for a plain text. A text that
// looks like one and is not one is a problem.
std::optional<AVCRMOffer::Translations> ParseTranslations(const std::string& text, const char* field,
                                                          std::optional<std::string>& problem) {
  const std::string trimmed = Trimmed(text);
  // Only the outer characters decide: "{Hero} pack" is a plain text, while "{Hero}" is taken for
  // JSON and becomes a problem.
  if (trimmed.size() < 2 || trimmed.front() != '{' || trimmed.back() != '}') return std::nullopt;
  // With exceptions off, a broken text parses to a discarded value, for which is_object is false,
  // so it ends as a problem and not as a throw. The entries keep their order, which Localized
  // relies on for its fallback.
  const OrderedJson object = OrderedJson::parse(trimmed, nullptr, false);
  AVCRMOffer::Translations translations;
  bool ok = object.is_object();
  if (ok) {
    for (const auto& [code, value] : object.items()) {
      if (!value.is_string()) {
        ok = false;
        break;
      }
      translations.emplace_back(code, value.get<std::string>());
    }
  }
  if (!ok) {
    if (!problem) problem = std::string("the ") + field + " is not a JSON object of texts";
    return std::nullopt;
  }
  return translations;
}

// A number, or a text holding one, read as the value's text parsed as a 32-bit integer.
std::optional<std::int32_t> DataInteger(const OrderedJson& value) {
  std::string text;
  if (value.is_string()) {
    text = Trimmed(value.get<std::string>());
  } else if (value.is_number()) {
    // A number with a fraction keeps its point in the dump, so 3.0 becomes "3.0" and is refused
    // below, where reading stops at the point.
    text = value.dump();
  } else {
    return std::nullopt;
  }
  std::int32_t number = 0;
  const char* first = text.data();
  // std::from_chars takes a minus sign but no plus sign, so a leading plus is stepped over.
  if (!text.empty() && text.front() == '+') ++first;
  const auto [end, error] = std::from_chars(first, text.data() + text.size(), number);
  // The whole text has to be used up and fit in 32 bits: "12h" and "3000000000" both give none.
  if (error != std::errc() || end != text.data() + text.size() || first == text.data() + text.size()) return std::nullopt;
  return number;
}

// FromJson finds its members through this, whatever their case; ApplyData uses find and needs the
// exact spelling.
const OrderedJson* Member(const OrderedJson& object, std::string_view name) {
  return FindMemberIgnoringCase(object, name);
}

OrderedJson TranslationsJson(const std::optional<AVCRMOffer::Translations>& translations) {
  // No translations become null, which ReadTranslations turns back into none; an empty list stays
  // an empty object.
  if (!translations) return nullptr;
  OrderedJson object = OrderedJson::object();
  for (const auto& [code, text] : *translations) object[code] = text;
  return object;
}

bool ReadTranslations(const OrderedJson& json, std::string_view key, std::optional<AVCRMOffer::Translations>& out) {
  const OrderedJson* value = Member(json, key);
  // A missing member is no fault and leaves the target as it is, whereas null clears it.
  if (!value) return true;
  if (value->is_null()) {
    out.reset();
    return true;
  }
  if (!value->is_object()) return false;
  // Collected in a local list, so a value that is not a text leaves the target untouched.
  AVCRMOffer::Translations translations;
  for (const auto& [code, text] : value->items()) {
    if (!text.is_string()) return false;
    translations.emplace_back(code, text.get<std::string>());
  }
  out = std::move(translations);
  return true;
}

// Reads a plain member; a member of another type is a problem named after its key.
template <class T>
bool ReadValue(const OrderedJson& json, std::string_view key, T& out, std::string* problem) {
  // A missing member succeeds and keeps the target's present value, so a shorter JSON still gives
  // an offer with defaults.
  const OrderedJson* value = Member(json, key);
  if (!value) return true;
  // The throws below go no further than the catch, which puts the key before the message and
  // returns false.
  try {
    if constexpr (std::is_same_v<T, std::string>) {
      // Null counts as an empty text here; for a flag it is a problem.
      if (value->is_null()) {
        out.clear();
        return true;
      }
      if (!value->is_string()) throw JsonValueError("not a text");
      out = value->get<std::string>();
    } else if constexpr (std::is_same_v<T, bool>) {
      // This branch has to come before the integral one, since std::is_integral holds for bool as
      // well.
      if (!value->is_boolean()) throw JsonValueError("not a flag");
      out = value->get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
      const std::optional<T> number = JsonIntegerOf<T>(*value);
      if (!number) throw JsonValueError(JsonIntegerFault<T>(*value));
      out = *number;
    } else {
      if (!value->is_number()) throw JsonValueError("not a number");
      out = value->get<T>();
    }
  } catch (const std::exception& error) {
    if (problem) *problem = "\"" + std::string(key) + "\" " + error.what();
    return false;
  }
  return true;
}

}  // namespace

// The time matters only for an "endTimestamp" setting, which is turned into a duration from now.
// Without a timer service the device clock is used.
AVCRMOffer::AVCRMOffer(const CRMOffer& offer)
    : AVCRMOffer(offer, ServiceLocator::Instance().HasService<ITimerService>()
                            ? ServiceLocator::Instance().GetService<ITimerService>().UtcNow()
                            : DateTimeUtils::DeviceUtcNow()) {}

// The settings are applied last, because an "endTimestamp" among them replaces the Duration copied
// here.
AVCRMOffer::AVCRMOffer(const CRMOffer& offer, UtcDateTime serverNow)
    : ExperimentId(offer.ExperimentId),
      Id(offer.Id),
      OfferType(offer.OfferType),
      BundleId(offer.BundleId),
      Name(offer.Name),
      IsOneTime(offer.IsOneTime),
      Duration(offer.Duration),
      Price(offer.Price),
      Savings(offer.Savings),
      Description(offer.Description),
      ImageLink(offer.ImageLink),
      Currency(offer.Currency),
      IsShowed(false) {
  // No item text is no items (a control-group answer); a text that is not an item list is a fault.
  std::string itemsProblem;
  if (!Trimmed(offer.OfferedItems).empty()) {
    if (std::optional<std::vector<OfferItem>> items = OfferItem::ListFromJson(offer.OfferedItems, &itemsProblem)) {
      OfferedItems = std::move(*items);
    } else {
      // The items are the first text to be parsed, so no earlier problem can be overwritten.
      ReadProblem = itemsProblem;
    }
  }
  // Name and Description keep their raw text; the translations are stored beside them.
  NameTranslations = ParseTranslations(Name, "name", ReadProblem);
  DescriptionTranslations = ParseTranslations(Description, "description", ReadProblem);
  if (!offer.Data.empty()) ApplyData(offer.Data, serverNow);
}

// Lays the settings over the fields already copied. A setting that cannot be read leaves its field
// alone and does not stop the ones after it.
void AVCRMOffer::ApplyData(const std::string& data, UtcDateTime serverNow) {
  const OrderedJson object = OrderedJson::parse(data, nullptr, false);
  // Covers a broken text too, since a discarded value is not an object.
  if (!object.is_object()) {
    if (!ReadProblem) ReadProblem = "the offer settings are not a JSON object";
    return;
  }
  const auto integer = [&](const char* key, std::int32_t& out) {
    const auto it = object.find(key);
    if (it == object.end()) return;
    // A setting that is present but null also counts as unreadable; only a missing key is passed
    // over in silence.
    if (const std::optional<std::int32_t> number = DataInteger(*it)) {
      out = *number;
    } else if (!ReadProblem) {
      ReadProblem = std::string("the offer setting \"") + key + "\" is not a whole number";
    }
  };
  integer("showCount", ShowCount);
  integer("cooldownAfterPrevious", CooldownAfterPrevious);
  integer("purchaseCount", PurchaseCount);
  if (const auto it = object.find("endTimestamp"); it != object.end()) {
    if (const std::optional<std::int32_t> end = DataInteger(*it)) {
      const std::int64_t now = DateTimeExtensions::ToEpochSeconds(serverNow);
      // Widened to 64 bits before subtracting. An end of 1000 at server time 400 gives 600
      // seconds; at 1300 it gives minus 300, so an offer that has ended has a negative duration.
      Duration = std::chrono::duration_cast<TimeSpan>(std::chrono::seconds(static_cast<std::int64_t>(*end) - now));
    } else if (!ReadProblem) {
      ReadProblem = "the offer setting \"endTimestamp\" is not a whole number";
    }
  }
  // Null counts as absent here, unlike in the number settings. The list may be a JSON array or a
  // text that holds one.
  if (const auto it = object.find("customLootBundleItems"); it != object.end() && !it->is_null()) {
    const OrderedJson list = it->is_string() ? OrderedJson::parse(it->get<std::string>(), nullptr, false) : *it;
    std::vector<std::string> names;
    bool ok = list.is_array();
    for (const OrderedJson& name : ok ? list : OrderedJson::array()) {
      if (!name.is_string()) {
        ok = false;
        break;
      }
      names.push_back(name.get<std::string>());
    }
    // The names are taken over only when the whole list was read, so one wrong entry drops the
    // list and not just that entry.
    if (ok) {
      CustomLootBundleItems = std::move(names);
    } else if (!ReadProblem) {
      ReadProblem = "the offer setting \"customLootBundleItems\" is not a JSON array of names";
    }
  }
}

bool AVCRMOffer::HasImage() const {
  return !ImageLink.empty() && (ImageLink.rfind("http://", 0) == 0 || ImageLink.rfind("https://", 0) == 0);
}

// Tries the exact language code, then the first listed translation, then the plain text. With "en"
// and "de" listed in that order, "fr" gets the "en" text, and "de-AT" does too, as codes are not
// shortened.
std::string AVCRMOffer::Localized(const std::string& plain, const std::optional<Translations>& translations,
                                  std::string_view languageCode) {
  if (!translations) return plain;
  for (const auto& [code, text] : *translations)
    if (code == languageCode) return text;
  return translations->empty() ? plain : translations->front().second;
}

std::string AVCRMOffer::GetLocalizedName() const {
  // The language is asked for at each call and not stored, so a change of language shows the next
  // time the name is fetched.
  return Localized(Name, NameTranslations, platform::LocalizationRuntime::CurrentLanguageCode());
}

std::string AVCRMOffer::GetLocalizedDescription() const {
  return Localized(Description, DescriptionTranslations, platform::LocalizationRuntime::CurrentLanguageCode());
}

// Writes days and fraction only when they are not zero: 90061.5 seconds become
// "1.01:01:01.5000000" and 5 seconds become "00:00:05".
std::string AVCRMOffer::TimeSpanText(TimeSpan span) {
  std::int64_t ticks = span.count();
  std::string text;
  // The most negative tick count has no positive counterpart; it is held one tick short.
  if (ticks < 0) {
    text = "-";
    ticks = ticks == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max() : -ticks;
  }
  const std::int64_t fraction = ticks % kTicksPerSecond;
  std::int64_t seconds = ticks / kTicksPerSecond;
  const std::int64_t days = seconds / 86400;
  seconds %= 86400;
  char buffer[64];
  if (days > 0) text += std::to_string(days) + ".";
  // The casts match %lld, as std::int64_t is plain long on some platforms.
  std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  text += buffer;
  if (fraction != 0) {
    // Padded to seven digits because the place of a digit carries its value: 5 ticks have to read
    // ".0000005".
    std::snprintf(buffer, sizeof buffer, ".%07lld", static_cast<long long>(fraction));
    text += buffer;
  }
  return text;
}

// Reads what TimeSpanText writes, and also shorter forms: the seconds may be left out and the
// fraction may have fewer than seven digits. Hours and minutes are required, so "5" alone gives
// none.
std::optional<TimeSpan> AVCRMOffer::ParseTimeSpan(std::string_view text) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  // Takes the leading digits off the text and leaves the rest for the next step. Fails when there
  // is no digit or when there are more than maxDigits.
  const auto number = [&text](std::int64_t& out, std::size_t maxDigits) {
    std::size_t digits = 0;
    out = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
      if (digits == maxDigits) return false;
      out = out * 10 + (text[digits] - '0');
      ++digits;
    }
    text.remove_prefix(digits);
    return digits > 0;
  };
  std::int64_t days = 0;
  std::int64_t first = 0;
  // The first number is days or hours, and only the character after it tells which: "1.02:00" is
  // one day and two hours, "02:00" is two hours.
  if (!number(first, 8)) return std::nullopt;
  std::int64_t hours = first;
  if (!text.empty() && text.front() == '.') {
    days = first;
    text.remove_prefix(1);
    if (!number(hours, 2)) return std::nullopt;
  }
  std::int64_t minutes = 0;
  std::int64_t seconds = 0;
  std::int64_t fraction = 0;
  if (text.empty() || text.front() != ':') return std::nullopt;
  text.remove_prefix(1);
  if (!number(minutes, 2)) return std::nullopt;
  if (!text.empty() && text.front() == ':') {
    text.remove_prefix(1);
    if (!number(seconds, 2)) return std::nullopt;
    if (!text.empty() && text.front() == '.') {
      text.remove_prefix(1);
      const std::size_t before = text.size();
      if (!number(fraction, 7)) return std::nullopt;
      // Scales a short fraction up to ticks by the number of digits read, leading zeros included:
      // ".5" becomes 5000000 and ".05" becomes 500000.
      for (std::size_t digits = before - text.size(); digits < 7; ++digits) fraction *= 10;
    }
  }
  // Text left over makes the whole value invalid, and so does a part out of range: "24:00" has to
  // be written "1.00:00".
  if (!text.empty() || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
  // "1.02:03:04.5" is 93784 seconds and 5000000 ticks, 937845000000 ticks in all. The sign is
  // applied to the whole sum, days included.
  const std::int64_t ticks = ((days * 86400 + hours * 3600 + minutes * 60 + seconds) * kTicksPerSecond) + fraction;
  return TimeSpan(negative ? -ticks : ticks);
}

// The members come out in the order they are set here. HasCustomLootBundle, IsGemPurchase and
// HasImage are worked out from the offer, and FromJson does not read them back. ReadProblem is not
// written.
OrderedJson AVCRMOffer::ToJson() const {
  OrderedJson json = OrderedJson::object();
  json["ExperimentId"] = ExperimentId;
  json["Id"] = Id;
  json["OfferType"] = OfferType;
  json["BundleId"] = BundleId;
  json["Name"] = Name;
  json["NameTranslations"] = TranslationsJson(NameTranslations);
  json["IsOneTime"] = IsOneTime;
  json["Duration"] = TimeSpanText(Duration);
  json["Price"] = Price;
  json["Savings"] = json_detail::ShortestFloat(Savings);
  json["Description"] = Description;
  json["DescriptionTranslations"] = TranslationsJson(DescriptionTranslations);
  json["ImageLink"] = ImageLink;
  json["Currency"] = Currency;
  OrderedJson items = OrderedJson::array();
  for (const OfferItem& item : OfferedItems)
    items.push_back(OrderedJson{{"ItemId", item.ItemId}, {"Type", item.Type}, {"Amount", item.Amount}});
  json["OfferedItems"] = std::move(items);
  json["TimerId"] = TimerId;
  // An unset date is written as null, as is an unset loot list below, and FromJson turns both back
  // into unset.
  json["StartDate"] = StartDate ? OrderedJson(*StartDate) : OrderedJson(nullptr);
  json["LocalizedPrice"] = LocalizedPrice;
  json["RemainingTime"] = RemainingTime;
  json["ShowCount"] = ShowCount;
  json["PurchaseCount"] = PurchaseCount;
  json["CooldownAfterPrevious"] = CooldownAfterPrevious;
  json["CustomLootBundleItems"] = CustomLootBundleItems ? OrderedJson(*CustomLootBundleItems) : OrderedJson(nullptr);
  json["IsShowed"] = IsShowed;
  json["HasCustomLootBundle"] = HasCustomLootBundle();
  json["IsGemPurchase"] = IsGemPurchase();
  json["HasImage"] = HasImage();
  return json;
}

// Returns a whole offer or none; the reason for the first failure goes to problem when the caller
// gave one.
std::optional<AVCRMOffer> AVCRMOffer::FromJson(const OrderedJson& json, std::string* problem) {
  const auto fail = [problem](std::string reason) -> std::optional<AVCRMOffer> {
    if (problem) *problem = std::move(reason);
    return std::nullopt;
  };
  if (!json.is_object()) return fail("the offer is not a JSON object");
  AVCRMOffer offer;
  std::string reason;
  // The chain stops at the first member that fails, so the reason names the earliest in this
  // order, not in the order of the JSON.
  const bool plain = ReadValue(json, "ExperimentId", offer.ExperimentId, &reason) &&
                     ReadValue(json, "Id", offer.Id, &reason) && ReadValue(json, "OfferType", offer.OfferType, &reason) &&
                     ReadValue(json, "BundleId", offer.BundleId, &reason) && ReadValue(json, "Name", offer.Name, &reason) &&
                     ReadValue(json, "IsOneTime", offer.IsOneTime, &reason) && ReadValue(json, "Price", offer.Price, &reason) &&
                     ReadValue(json, "Savings", offer.Savings, &reason) &&
                     ReadValue(json, "Description", offer.Description, &reason) &&
                     ReadValue(json, "ImageLink", offer.ImageLink, &reason) &&
                     ReadValue(json, "Currency", offer.Currency, &reason) && ReadValue(json, "TimerId", offer.TimerId, &reason) &&
                     ReadValue(json, "LocalizedPrice", offer.LocalizedPrice, &reason) &&
                     ReadValue(json, "RemainingTime", offer.RemainingTime, &reason) &&
                     ReadValue(json, "ShowCount", offer.ShowCount, &reason) &&
                     ReadValue(json, "PurchaseCount", offer.PurchaseCount, &reason) &&
                     ReadValue(json, "CooldownAfterPrevious", offer.CooldownAfterPrevious, &reason) &&
                     ReadValue(json, "IsShowed", offer.IsShowed, &reason);
  if (!plain) return fail(reason);
  // The translations come from their own members; Name and Description are not parsed again for
  // them.
  if (!ReadTranslations(json, "NameTranslations", offer.NameTranslations))
    return fail("\"NameTranslations\" is not a JSON object of texts");
  if (!ReadTranslations(json, "DescriptionTranslations", offer.DescriptionTranslations))
    return fail("\"DescriptionTranslations\" is not a JSON object of texts");
  // Null is treated like a missing member here and leaves the default duration, as it does for the
  // items below.
  if (const OrderedJson* duration = Member(json, "Duration"); duration && !duration->is_null()) {
    const std::optional<TimeSpan> span =
        duration->is_string() ? ParseTimeSpan(duration->get<std::string>()) : std::optional<TimeSpan>();
    if (!span) return fail("\"Duration\" is not a time-span text");
    offer.Duration = *span;
  }
  if (const OrderedJson* start = Member(json, "StartDate")) {
    if (start->is_null()) {
      offer.StartDate.reset();
    } else {
      const std::optional<JsonDate::Time> date =
          start->is_string() ? JsonDate::Parse(start->get<std::string>()) : std::optional<JsonDate::Time>();
      if (!date) return fail("\"StartDate\" is not an ISO 8601 date text");
      offer.StartDate = *date;
    }
  }
  if (const OrderedJson* items = Member(json, "OfferedItems"); items && !items->is_null()) {
    std::string itemsProblem;
    // Turned back into text so that the items go through the same reader as those in the
    // constructor.
    std::optional<std::vector<OfferItem>> list = OfferItem::ListFromJson(items->dump(), &itemsProblem);
    if (!list) return fail("\"OfferedItems\": " + itemsProblem);
    offer.OfferedItems = std::move(*list);
  }
  if (const OrderedJson* loot = Member(json, "CustomLootBundleItems")) {
    // Null and an empty array differ: null gives no list, an empty array gives a list without
    // names.
    if (loot->is_null()) {
      offer.CustomLootBundleItems.reset();
    } else {
      std::vector<std::string> names;
      if (!loot->is_array()) return fail("\"CustomLootBundleItems\" is not a list of names");
      for (const OrderedJson& name : *loot) {
        if (!name.is_string()) return fail("\"CustomLootBundleItems\" is not a list of names");
        names.push_back(name.get<std::string>());
      }
      offer.CustomLootBundleItems = std::move(names);
    }
  }
  return offer;
}

}  // namespace ashvale
