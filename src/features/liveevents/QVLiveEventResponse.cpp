/*
 * Turns the JSON text of a live event into typed records and answers lookups on them. ParseText
 * checks and parses the text, then FromJson descends through Reader, handing each member to a
 * small read function that also gets the member's path, so an error can name a place such as
 * "CustomParameters.eventOffers[2].Key". A missing or null member keeps its default, while a value
 * of the wrong type throws and ends the whole parse. The item overrides are looked up in the
 * parsed data, and QVItemOverrides first asks its installed sources whether they apply at present.
 */
#include "features/liveevents/QVLiveEventResponse.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

#include "core/JsonInteger.h"
#include "core/JsonRecord.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {
namespace {

using json = nlohmann::json;

// Marked as not returning, so functions such as ReadInteger may end in a call to it without a
// return value.
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw LiveEventRecordError("\"" + path + "\": " + what);
}

// The root has an empty path, so its members read "ID" and not ".ID".
std::string Join(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// Walks one JSON object member by member, each read by its key without regard to case.
class Reader {
 public:
  // Checks the type at construction, so every Reader that exists holds an object and Find needs no
  // check of its own. A failure at the root, which has no path, is reported under "record".
  Reader(const json& object, std::string path) : m_object(object), m_path(std::move(path)) {
    if (!m_object.is_object())
      Fail(m_path.empty() ? "record" : m_path, std::string("expected an object, found ") + m_object.type_name());
  }

  // The member's value, none when it is missing or null.
  const json* Find(std::string_view key) const {
    // Null is folded into missing here, which is why a null in the text leaves the default in
    // place instead of failing the type check.
    const json* value = FindMemberIgnoringCase(m_object, key);
    return value && !value->is_null() ? value : nullptr;
  }
  std::string Path(std::string_view key) const { return Join(m_path, key); }

  // Assigns only when the member is there. For an optional target this keeps two cases apart: a
  // missing list leaves it unset, while "[]" sets it to an empty list.
  template <class T, class ReadOne>
  void Read(std::string_view key, T& target, ReadOne readOne) const {
    if (const json* value = Find(key)) target = readOne(*value, Path(key));
  }

 private:
  // Held by reference, so the JSON value must outlive the Reader; the path is the Reader's own
  // copy.
  const json& m_object;
  std::string m_path;
};

std::string ReadText(const json& value, const std::string& path) {
  if (!value.is_string()) Fail(path, std::string("expected text, found ") + value.type_name());
  return value.get<std::string>();
}

// Takes only numbers written as integers: 3 is read, but 3.0 is a float to the JSON library and
// fails. A whole number that does not fit the type gets its own message, as with 3000000000 read
// as Int32.
template <class Int>
Int ReadInteger(const json& value, const std::string& path) {
  if (value.is_number_integer()) {
    if (const std::optional<Int> number = JsonIntegerOf<Int>(value)) return *number;
    Fail(path, "number out of range");
  }
  Fail(path, std::string("expected a whole number, found ") + value.type_name());
}

// Only the JSON literals count; 0, 1 and "true" are refused.
bool ReadBool(const json& value, const std::string& path) {
  if (!value.is_boolean()) Fail(path, std::string("expected true or false, found ") + value.type_name());
  return value.get<bool>();
}

// The element type is whatever readOne returns; the call inside decltype is never run. One bad
// element fails the whole list, and its index, counted from 0, goes into the path, as in
// "Tiers[0]".
template <class ReadOne>
auto ReadList(const json& value, const std::string& path, ReadOne readOne) {
  if (!value.is_array()) Fail(path, std::string("expected an array, found ") + value.type_name());
  std::vector<decltype(readOne(value, path))> items;
  items.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i)
    items.push_back(readOne(value[i], path + "[" + std::to_string(i) + "]"));
  return items;
}

// The keys are data here, not member names, so they are kept exactly as written, case included,
// unlike the names that Reader looks up.
template <class ReadOne>
auto ReadTextMap(const json& value, const std::string& path, ReadOne readOne) {
  if (!value.is_object()) Fail(path, std::string("expected an object, found ") + value.type_name());
  std::map<std::string, decltype(readOne(value, path))> items;
  for (auto it = value.begin(); it != value.end(); ++it)
    items.emplace(it.key(), readOne(it.value(), Join(path, it.key())));
  return items;
}

// This and the helpers below make read functions of one shape, value and path in, result out, so
// that they nest: TextMapOf(TextMapOf(Text())) reads a map of maps of texts.
auto Text() {
  return [](const json& v, const std::string& p) { return ReadText(v, p); };
}
auto Int32() {
  return [](const json& v, const std::string& p) { return ReadInteger<std::int32_t>(v, p); };
}
auto Int64() {
  return [](const json& v, const std::string& p) { return ReadInteger<std::int64_t>(v, p); };
}
auto Bool() {
  return [](const json& v, const std::string& p) { return ReadBool(v, p); };
}
template <class ReadOne>
auto ListOf(ReadOne readOne) {
  // Captures readOne by copy, because the function passed in is usually a temporary that is gone
  // by the time the list is read.
  return [readOne](const json& v, const std::string& p) { return ReadList(v, p, readOne); };
}
template <class ReadOne>
auto TextMapOf(ReadOne readOne) {
  return [readOne](const json& v, const std::string& p) { return ReadTextMap(v, p, readOne); };
}

struct EventTypeName {
  std::string_view name;
  QVEventType value;
};
// The names a text event type may have. A type without a row here can still be given by its
// number.
constexpr EventTypeName kEventTypes[] = {
    {"Grinding", QVEventType::Grinding},       {"Merge5", QVEventType::Merge5},
    {"MergeCombo", QVEventType::MergeCombo},   {"CampAndChill", QVEventType::CampAndChill},
    {"WishingWell", QVEventType::WishingWell}, {"DenChest", QVEventType::DenChest}};

// Accepts a name or a number. Names must match exactly, case included, so "merge5" fails where
// "Merge5" is read.
QVEventType ReadEventType(const json& value, const std::string& path) {
  if (value.is_string()) {
    const auto text = value.get<std::string>();
    for (const auto& entry : kEventTypes)
      if (text == entry.name) return entry.value;
    Fail(path, "\"" + text + "\" is not an event type");
  }
  // A number outside the named members is kept: the beacon mapping treats it as no beacon.
  return static_cast<QVEventType>(ReadInteger<std::int32_t>(value, path));
}

// Integer-keyed map: the keys are decimal digit texts.
std::map<std::int32_t, std::string> ReadIntKeyedTexts(const json& value, const std::string& path) {
  if (!value.is_object()) Fail(path, std::string("expected an object, found ") + value.type_name());
  std::map<std::int32_t, std::string> items;
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string& key = it.key();
    std::int32_t number = 0;
    const char* begin = key.data();
    // from_chars takes a leading minus but not a plus, so the plus is stepped over first: "+7"
    // gives 7.
    if (!key.empty() && key[0] == '+') ++begin;
    const auto [end, ec] = std::from_chars(begin, key.data() + key.size(), number);
    // The whole key must be used up: "12a" parses as 12 but stops before its end, so it fails. An
    // empty key and one too large for 32 bits, such as "3000000000", fail as well.
    if (key.empty() || ec != std::errc() || end != key.data() + key.size())
      Fail(Join(path, key), "the key is not a whole number");
    // Different texts can name one number, such as "1" and "01"; the one read later replaces the
    // earlier.
    items[number] = ReadText(it.value(), Join(path, key));
  }
  return items;
}

LiveEventRewardTierRO ReadRewardTier(const json& value, const std::string& path) {
  const Reader r(value, path);
  LiveEventRewardTierRO tier;
  r.Read("Tier", tier.Tier, Int32());
  r.Read("RewardObjectID", tier.RewardObjectID, Text());
  r.Read("RewardObjectIDPerLevel", tier.RewardObjectIDPerLevel, ListOf([](const json& level, const std::string& p) {
           // Kept in the order the text gives, so the first entry is the reward.
           if (!level.is_object()) Fail(p, std::string("expected an object, found ") + level.type_name());
           std::vector<std::pair<std::string, std::int32_t>> entries;
           for (auto it = level.begin(); it != level.end(); ++it)
             entries.emplace_back(it.key(), ReadInteger<std::int32_t>(it.value(), Join(p, it.key())));
           return entries;
         }));
  return tier;
}

LiveEventRewardRO ReadRewardData(const json& value, const std::string& path) {
  const Reader r(value, path);
  LiveEventRewardRO data;
  r.Read("ID", data.ID, Text());
  r.Read("Tiers", data.Tiers, ListOf(ReadRewardTier));
  return data;
}

LiveEventGachaEntryRO ReadGachaEntry(const json& value, const std::string& path) {
  const Reader r(value, path);
  LiveEventGachaEntryRO entry;
  r.Read("RewardId", entry.RewardId, Text());
  r.Read("Weight", entry.Weight, Int32());
  r.Read("Quantity", entry.Quantity, Int32());
  return entry;
}

LiveEventGachaTierRO ReadGachaTier(const json& value, const std::string& path) {
  const Reader r(value, path);
  LiveEventGachaTierRO tier;
  r.Read("PrefabName", tier.PrefabName, Text());
  r.Read("Cost", tier.Cost, Int32());
  r.Read("MinResource", tier.MinResource, Int32());
  r.Read("MaxResource", tier.MaxResource, Int32());
  r.Read("MinRewards", tier.MinRewards, Int32());
  r.Read("MaxRewards", tier.MaxRewards, Int32());
  r.Read("Items", tier.Items, ListOf(ReadGachaEntry));
  return tier;
}

LiveEventGachaRO ReadGacha(const json& value, const std::string& path) {
  const Reader r(value, path);
  LiveEventGachaRO gacha;
  r.Read("GachaTierMap", gacha.GachaTierMap, TextMapOf(ReadGachaTier));
  return gacha;
}

QVEventRewardItem ReadRewardItem(const json& value, const std::string& path) {
  const Reader r(value, path);
  QVEventRewardItem item;
  r.Read("PrefabName", item.PrefabName, Text());
  r.Read("Amount", item.Amount, Int32());
  r.Read("ShowLevel", item.ShowLevel, Bool());
  r.Read("IsUnique", item.IsUnique, Bool());
  r.Read("isInCamp", item.isInCamp, Bool());
  r.Read("isInEventLevel", item.isInEventLevel, Bool());
  return item;
}

QVEventOffer ReadOffer(const json& value, const std::string& path) {
  const Reader r(value, path);
  QVEventOffer offer;
  r.Read("Key", offer.Key, Text());
  r.Read("NotificationThreshold", offer.NotificationThreshold, Int32());
  r.Read("Items", offer.Items, ListOf(ReadRewardItem));
  r.Read("DiscountLabel", offer.DiscountLabel, Text());
  return offer;
}

// The game-action filter's members (enums by number).
void ReadActionParams(const Reader& r, QVGameActionParams& params) {
  // Writes into a record the caller owns, since reward multipliers and narrative triggers both
  // carry these filter members next to members of their own.
  r.Read("PrefabName", params.PrefabName, Text());
  // Find is called directly because the number needs a cast to the enum after it is read; without
  // the member the default stays.
  if (const json* v = r.Find("Category"))
    params.Category = static_cast<CategoryID>(ReadInteger<std::int32_t>(*v, r.Path("Category")));
  if (const json* v = r.Find("BreedRarity"))
    params.BreedRarity = static_cast<RarityID>(ReadInteger<std::int32_t>(*v, r.Path("BreedRarity")));
  r.Read("Level", params.Level, Int32());
  r.Read("ActionStep", params.ActionStep, Int32());
  r.Read("Chain", params.Chain, Text());
}

// Returns the action instead of filling a record, as two unrelated record types hold one. Without
// the member the answer is None.
GameActionTypeID ReadAction(const Reader& r) {
  const json* v = r.Find("Action");
  return v ? static_cast<GameActionTypeID>(ReadInteger<std::int32_t>(*v, r.Path("Action"))) : GameActionTypeID::None;
}

QVEventActionReward ReadActionReward(const json& value, const std::string& path) {
  const Reader r(value, path);
  QVEventActionReward reward;
  reward.Action = ReadAction(r);
  // The filter members and CurrencyMultiplier come from the same JSON object through one Reader,
  // so an entry is flat, with no nested filter.
  r.Read("Multipliers", reward.Multipliers, ListOf([](const json& v, const std::string& p) {
           const Reader m(v, p);
           QVeventActionRewardMultiplier multiplier;
           ReadActionParams(m, multiplier);
           m.Read("CurrencyMultiplier", multiplier.CurrencyMultiplier, Int32());
           return multiplier;
         }));
  return reward;
}

QVEventActionNarrative ReadNarrative(const json& value, const std::string& path) {
  const Reader r(value, path);
  QVEventActionNarrative narrative;
  narrative.Action = ReadAction(r);
  // Same layout as the reward multipliers: the filter members and NarrativeId stand side by side
  // in one object.
  r.Read("Triggers", narrative.Triggers, ListOf([](const json& v, const std::string& p) {
           const Reader t(v, p);
           QVEventNarrativeTrigger trigger;
           ReadActionParams(t, trigger);
           t.Read("NarrativeId", trigger.NarrativeId, Text());
           return trigger;
         }));
  return narrative;
}

CategoryShoutOverrides ReadShouts(const json& value, const std::string& path) {
  const Reader r(value, path);
  CategoryShoutOverrides shouts;
  r.Read("Owner", shouts.Owner, Text());
  r.Read("CategoryShouts", shouts.CategoryShouts, ListOf([](const json& v, const std::string& p) {
           const Reader c(v, p);
           CategoryShout shout;
           c.Read("Category", shout.Category, Int32());
           c.Read("Shouts", shout.Shouts, ListOf(Text()));
           return shout;
         }));
  return shouts;
}

ItemOverrideData ReadItemOverrides(const json& value, const std::string& path) {
  const Reader r(value, path);
  // Shared by both lists, so merge and loot entries have the same form. An entry without ItemFrom
  // is still kept, but the lookups never match it.
  auto readItem = [](const json& v, const std::string& p) {
    const Reader i(v, p);
    OverrideItem item;
    i.Read("ItemFrom", item.ItemFrom, Text());
    i.Read("ItemTo", item.ItemTo, Text());
    return item;
  };
  ItemOverrideData data;
  r.Read("MergeOverrides", data.MergeOverrides, ListOf(readItem));
  r.Read("LootOverrides", data.LootOverrides, ListOf(readItem));
  return data;
}

CompetitionConfig ReadCompetition(const json& value, const std::string& path) {
  // This type is converted by the JSON library's get, not by a Reader, so its errors can be of
  // other kinds. They are turned into LiveEventRecordError here, and callers have a single type to
  // catch. The path names the competition as a whole; any detail about the member at fault comes
  // from the inner error's text.
  try {
    return value.get<CompetitionConfig>();
  } catch (const std::exception& error) {
    Fail(path, JsonFailureText(error));
  }
}

QVShopOrderOverrideResponse ReadShopOrderOverride(const json& value, const std::string& path) {
  const Reader r(value, path);
  QVShopOrderOverrideResponse response;
  r.Read("priorityIndex", response.priorityIndex, Int32());
  r.Read("orderIdList", response.orderIdList, ListOf(Text()));
  r.Read("exactPlacementList", response.exactPlacementList, ListOf([](const json& v, const std::string& p) {
           const Reader e(v, p);
           QVShopOrderOverrideExactPlacement placement;
           e.Read("prefab", placement.prefab, Text());
           e.Read("order", placement.order, Int32());
           return placement;
         }));
  return response;
}

// Holds the settings that vary by kind of event. Since each member may be missing, an event lists
// only what it uses; but one member of the wrong type, even one its event has no need of, fails
// the whole record.
QVEventCustomData ReadCustomData(const json& value, const std::string& path) {
  const Reader r(value, path);
  QVEventCustomData c;
  r.Read("levelName", c.levelName, Text());
  r.Read("quickEventName", c.quickEventName, Text());
  r.Read("shopUnlockThreshold", c.shopUnlockThreshold, Int32());
  r.Read("gachaUnlockThreshold", c.gachaUnlockThreshold, Int32());
  r.Read("gachaProgressUnlockThreshold", c.gachaProgressUnlockThreshold, Int32());
  r.Read("teaserDragonPowerThreshold", c.teaserDragonPowerThreshold, Int32());
  r.Read("dragonPowerThreshold", c.dragonPowerThreshold, Int32());
  r.Read("eventAtlasName", c.eventAtlasName, Text());
  r.Read("eventResourceId", c.eventResourceId, Text());
  r.Read("eventResourceIconSpriteName", c.eventResourceIconSpriteName, Text());
  r.Read("eventTimedOfferIconSpriteName", c.eventTimedOfferIconSpriteName, Text());
  r.Read("eventBackdropSpriteName", c.eventBackdropSpriteName, Text());
  r.Read("eventBackdropShade", c.eventBackdropShade, Text());
  r.Read("offerKey", c.offerKey, Text());
  r.Read("offerNotificationThreshold", c.offerNotificationThreshold, Int32());
  r.Read("offerItems", c.offerItems, ListOf(ReadRewardItem));
  r.Read("eventOffers", c.eventOffers, ListOf(ReadOffer));
  r.Read("actionRewards", c.actionRewards, ListOf(ReadActionReward));
  r.Read("finalMissionRewards", c.finalMissionRewards, ListOf(ReadRewardItem));
  r.Read("finalMissionRewardIcon", c.finalMissionRewardIcon, Text());
  r.Read("narrative", c.narrative, ListOf(ReadNarrative));
  r.Read("assetBundles", c.assetBundles, ListOf(Text()));
  r.Read("sandboxServerUrl", c.sandboxServerUrl, Text());
  r.Read("productionServerUrl", c.productionServerUrl, Text());
  // A plain read function has the same shape as the ones made by Text() or ListOf, so it can be
  // passed as it is.
  r.Read("eventType", c.eventType, ReadEventType);
  r.Read("shoutsOverride", c.shoutsOverride, ListOf(ReadShouts));
  r.Read("shopOrderOverride", c.shopOrderOverride, ReadShopOrderOverride);
  r.Read("itemOverrides", c.itemOverrides, ReadItemOverrides);
  r.Read("competition", c.competition, ReadCompetition);
  // Only checked to be an object and then copied as raw JSON. Its members are read later by the
  // wishing well's own Config::FromJson, so a bad setting inside it does not fail the event here.
  if (const json* well = r.Find("wishingWell")) {
    if (!well->is_object()) Fail(r.Path("wishingWell"), std::string("expected an object, found ") + well->type_name());
    c.wishingWell = *well;
  }
  r.Read("nerfSellValues", c.nerfSellValues, Bool());
  r.Read("hideMergePoints", c.hideMergePoints, Bool());
  r.Read("eventPointsFx", c.eventPointsFx, ListOf([](const json& v, const std::string& p) {
           const Reader f(v, p);
           QVEventCurrencyFx fx;
           f.Read("Threshold", fx.Threshold, Int32());
           f.Read("Prefab", fx.Prefab, Text());
           return fx;
         }));
  r.Read("vfxConfig", c.vfxConfig, Text());
  r.Read("doubleSpinCosts", c.doubleSpinCosts, ListOf(Int32()));
  return c;
}

json ParseText(std::string_view text, std::size_t maxBytes) {
  // The cheapest test comes first and bounds the work of the next two steps. A text of exactly
  // maxBytes passes.
  if (text.size() > maxBytes)
    throw LiveEventRecordError("record: the text is larger than " + std::to_string(maxBytes) + " bytes");
  // Scans the raw text, so one nested too deeply is refused before a value tree is built from it.
  if (platform::FindJsonNestingPastLimit(text)) throw LiveEventRecordError("record: " + platform::JsonTooDeepMessage());
  // The last argument turns the parser's exceptions off. Bad text then comes back as a discarded
  // value, which has to be tested before any use.
  json value = json::parse(text, nullptr, false);
  if (value.is_discarded()) throw LiveEventRecordError("record: the text is not JSON");
  return value;
}

}  // namespace

LiveEventRewardRO LiveEventRewardRO::Parse(std::string_view text) {
  // Reads a reward record that stands alone, so paths in errors start at the reward itself:
  // "Tiers[0].Tier", not "RewardData.Tiers[0].Tier".
  return ReadRewardData(ParseText(text, QVLiveEventResponse::kMaxRecordBytes), "");
}

QVLiveEventResponse QVLiveEventResponse::Parse(std::string_view text) {
  return FromJson(ParseText(text, kMaxRecordBytes));
}

// Takes JSON that is already parsed; the size and nesting limits belong to ParseText, which Parse
// goes through first. The record is returned only when every member has been read, so a caller
// never sees one half filled.
QVLiveEventResponse QVLiveEventResponse::FromJson(const nlohmann::json& value) {
  const Reader r(value, "");
  QVLiveEventResponse e;
  r.Read("ID", e.ID, Text());
  r.Read("Name", e.Name, Text());
  r.Read("Description", e.Description, Text());
  r.Read("IsActive", e.IsActive, Bool());
  r.Read("Platform", e.Platform, Text());
  r.Read("AppId", e.AppId, Text());
  r.Read("MinAppVersion", e.MinAppVersion, Text());
  r.Read("TeaserStartDateTimestamp", e.TeaserStartDateTimestamp, Int64());
  r.Read("StartDateTimestamp", e.StartDateTimestamp, Int64());
  r.Read("EndDateTimestamp", e.EndDateTimestamp, Int64());
  r.Read("RewardData", e.RewardData, ReadRewardData);
  r.Read("GachaData", e.GachaData, ReadGacha);
  r.Read("CurrencyToPrefabNameDict", e.CurrencyToPrefabNameDict, ReadIntKeyedTexts);
  r.Read("ExternalResources", e.ExternalResources, TextMapOf(Text()));
  // The outer key is the text's key and the inner one the language code, the order in which
  // GetLocalization looks them up.
  r.Read("Localizations", e.Localizations, TextMapOf(TextMapOf(Text())));
  r.Read("LocalizationKeys", e.LocalizationKeys, TextMapOf(Text()));
  r.Read("RerunParameters", e.RerunParameters, [](const json& v, const std::string& p) {
    const Reader rerun(v, p);
    QVEventRerunData data;
    rerun.Read("levelNameBase", data.levelNameBase, Text());
    return data;
  });
  r.Read("CustomParameters", e.CustomParameters, ReadCustomData);
  return e;
}

// Gives an empty text when there are no localizations, when the key is unknown or when the key
// lacks the language, so callers cannot tell these apart from a text that is itself empty. Key and
// language code must match exactly; there is no fallback to another language.
std::string QVLiveEventResponse::GetLocalization(std::string_view key, std::string_view languageCode) const {
  if (!Localizations) return {};
  const auto entry = Localizations->find(std::string(key));
  if (entry == Localizations->end()) return {};
  const auto text = entry->second.find(std::string(languageCode));
  return text == entry->second.end() ? std::string() : text->second;
}

// A list that is present but empty counts as no data; one filled list of the two is enough.
bool ItemOverrideData::HasData() const {
  return (MergeOverrides && !MergeOverrides->empty()) || (LootOverrides && !LootOverrides->empty());
}

bool ItemOverrideData::TryGetMergeOverride(std::string_view merged, std::optional<std::string>& result) const {
  // Cleared before anything else, so a result left from an earlier call cannot pass for an answer
  // when nothing matches.
  result.reset();
  if (!MergeOverrides) return false;
  for (const auto& item : *MergeOverrides) {
    if (item.ItemFrom && *item.ItemFrom == merged) {
      // The first matching entry wins. If it has no ItemTo, the call returns true with an empty
      // optional, so a caller must test the result as well as the return value.
      result = item.ItemTo;
      return true;
    }
  }
  return false;
}

// Gives the name back unchanged when no entry matches. With one entry from "a" to "b", "a" gives
// "b" and "c" stays "c"; the result is not looked up again, so overrides do not chain. A match
// without ItemTo gives an empty text, not the original name.
std::string ItemOverrideData::GetLootOverride(const std::string& prefabName) const {
  if (LootOverrides) {
    for (const auto& item : *LootOverrides)
      if (item.ItemFrom && *item.ItemFrom == prefabName) return item.ItemTo.value_or(std::string());
  }
  return prefabName;
}

void QVItemOverrides::Install(PlayableTest isPlayerInEventLevelAndEventIsPlayable, DataSource currentData) {
  // Replaces both sources together, for the context in use only.
  ContextSlot<Sources>::Current() = Sources{isPlayerInEventLevelAndEventIsPlayable, currentData};
}

const ItemOverrideData* QVItemOverrides::GetEventOverrideData() {
  const Sources& sources = ContextSlot<Sources>::Current();
  // Both sources must be set before either is called; the order of the tests keeps a null one from
  // being called. Nothing is cached, so overrides start and stop applying as soon as the playable
  // test changes its answer.
  if (sources.isPlayerInEventLevelAndEventIsPlayable == nullptr || sources.currentData == nullptr ||
      !sources.isPlayerInEventLevelAndEventIsPlayable())
    return nullptr;
  return sources.currentData();
}

bool QVItemOverrides::TryGetMergeOverride(std::string_view merged, std::optional<std::string>& result) {
  // Needed although the inner call resets too: without override data that call is never made.
  result.reset();
  const ItemOverrideData* data = GetEventOverrideData();
  return data != nullptr && data->TryGetMergeOverride(merged, result);
}

std::optional<std::string> QVItemOverrides::GetLootOverride(const std::optional<std::string>& prefabName) {
  // No name or an empty one gives none, so callers get a value only for a real name.
  if (!prefabName || prefabName->empty()) return std::nullopt;
  const ItemOverrideData* data = GetEventOverrideData();
  // Outside a playable event level the name passes through unchanged, the same answer as for a
  // name without an override.
  return data ? data->GetLootOverride(*prefabName) : *prefabName;
}

}  // namespace ashvale
