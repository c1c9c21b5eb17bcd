/*
 * Reads the experiment configuration from JSON into typed members. One table, Members, names each
 * experiment id and its reader; FromJson runs the readers on a whole configuration, and
 * DeserialisationLookup offers most of them as checks for single records. An absent member keeps
 * its default, a null experiment clears its member, and a value of the wrong kind throws
 * ExperimentConfigError. The readers pass a dotted path down, so the error names the place that
 * failed.
 */
#include "services/experiments/QVExperimentConfig.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

namespace ashvale {
namespace {

using Json = nlohmann::json;

// Lengths are compared first because std::equal is given only the start of b. The casts to
// unsigned char are needed since tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The property of that name: exact first, else ignoring ASCII case; none when absent.
const Json* Find(const Json& object, std::string_view name) {
  const auto exact = object.find(name);
  if (exact != object.end()) return &*exact;
  // Keys are visited in sorted order, so when several differ only by case the first in that order
  // wins: for "Enabled", "ENABLED" comes before "enabled".
  for (auto it = object.begin(); it != object.end(); ++it)
    if (SameName(it.key(), name)) return &*it;
  return nullptr;
}

// Marked noreturn so that the readers can end in a call to it without returning a value.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw ExperimentConfigError(where + ": " + what);
}

// A flag: a JSON boolean, or the text "true"/"false" in any case (saved experiments hold texts).
bool ReadBool(const Json& value, const std::string& where) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_string()) {
    std::string text = value.get<std::string>();
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "true") return true;
    if (text == "false") return false;
  }
  // Numbers end up here too, so 0 and 1 are not taken as flags, nor is a text such as "yes".
  Fail(where, std::string("expected a boolean, found a ") + value.type_name());
}

// Takes a JSON number or a text that is a number to its last character: "1.5" reads as 1.5, while
// "1.5s" is refused.
float ReadFloat(const Json& value, const std::string& where) {
  if (value.is_number()) return value.get<float>();
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    char* end = nullptr;
    // strtof reports a range error through errno and does not clear it on success, so an older
    // error would otherwise refuse a good text. "1e50" is too large for a float and fails this
    // way.
    errno = 0;
    const float read = std::strtof(text.c_str(), &end);
    // The empty text needs its own test: strtof consumes nothing there, yet end already equals the
    // end of the text.
    if (!text.empty() && end == text.c_str() + text.size() && errno == 0) return read;
  }
  Fail(where, std::string("expected a number, found a ") + value.type_name());
}

// A text; null reads as empty.
std::string ReadString(const Json& value, const std::string& where) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return {};
  // Numbers and booleans become their JSON spelling, so an id written as 12 reads as "12".
  if (value.is_number() || value.is_boolean()) return value.dump();
  Fail(where, std::string("expected a text, found a ") + value.type_name());
}

// Returns the same object it was given, not a copy, so the result lives only as long as the
// argument.
const Json& RequireObject(const Json& value, const std::string& where) {
  if (!value.is_object()) Fail(where, std::string("expected an object, found a ") + value.type_name());
  return value;
}

// Calls the reader only when the member exists, which is how defaults survive. The path grows by
// one name per level: a bad flag in a quest skip record is reported at "av_w2e.QuestSkip.Enabled".
template <class Reader>
void ReadMember(const Json& object, std::string_view name, const std::string& where, Reader&& read) {
  const Json* value = Find(object, name);
  if (value == nullptr) return;
  read(*value, where + "." + std::string(name));
}

// A null config id reads as empty text, but a null Enabled throws, because ReadBool has no case
// for null.
W2EFeatureExperimentData ReadW2EFeature(const Json& value, const std::string& where) {
  const Json& object = RequireObject(value, where);
  W2EFeatureExperimentData data;
  ReadMember(object, "Enabled", where, [&](const Json& v, const std::string& w) { data.Enabled = ReadBool(v, w); });
  ReadMember(object, "RateConfigId", where,
             [&](const Json& v, const std::string& w) { data.RateConfigId = ReadString(v, w); });
  ReadMember(object, "GemDiscountConfigId", where,
             [&](const Json& v, const std::string& w) { data.GemDiscountConfigId = ReadString(v, w); });
  ReadMember(object, "TimeDiscountConfigId", where,
             [&](const Json& v, const std::string& w) { data.TimeDiscountConfigId = ReadString(v, w); });
  return data;
}

W2EExperimentData ReadW2E(const Json& value, const std::string& where) {
  const Json& object = RequireObject(value, where);
  W2EExperimentData data;
  ReadMember(object, "Enabled", where, [&](const Json& v, const std::string& w) { data.Enabled = ReadBool(v, w); });
  // Each feature name is paired with the optional it fills, so a new feature of this shape needs
  // one more row. Null empties that feature alone; an object replaces it whole.
  const std::pair<const char*, std::optional<W2EFeatureExperimentData>*> places[] = {
      {"DuplicateItems", &data.DuplicateItems},
      {"QuestSkip", &data.QuestSkip},
      {"ChestRoom", &data.ChestRoom},
      {"RenewableCurrencyRefill", &data.RenewableCurrencyRefill},
      {"LiveEventBeaconMission", &data.LiveEventBeaconMission}};
  for (const auto& [name, target] : places) {
    ReadMember(object, name, where, [&](const Json& v, const std::string& w) {
      if (v.is_null()) {
        target->reset();
      } else {
        *target = ReadW2EFeature(v, w);
      }
    });
  }
  return data;
}

ScalableDragonsExperimentData ReadScalableDragons(const Json& value, const std::string& where) {
  const Json& object = RequireObject(value, where);
  ScalableDragonsExperimentData data;
  // The flags share one reader through this table of names and target addresses; the addresses
  // point into the local data, which is returned only after they have been used.
  const std::pair<const char*, bool*> flags[] = {
      {"useNewDragonbook", &data._useNewDragonbook},
      {"useNewExcessDragonFlow", &data._useNewExcessDragonFlow},
      {"autoDragonBundleAtlasUnload", &data._autoDragonBundleAtlasUnload},
      {"autoDragonBundleVisualUnload", &data._autoDragonBundleVisualUnload},
      {"autoDragonBundleRendererUnload", &data._autoDragonBundleRendererUnload}};
  for (const auto& [name, target] : flags)
    ReadMember(object, name, where, [&](const Json& v, const std::string& w) { *target = ReadBool(v, w); });
  ReadMember(object, "assetChurnDelayInS", where,
             [&](const Json& v, const std::string& w) { data._assetChurnDelayInS = ReadFloat(v, w); });
  return data;
}

// A member kept as JSON: an object, or null for none.
std::optional<Json> ReadJsonRecord(const Json& value, const std::string& where) {
  if (value.is_null()) return std::nullopt;
  // Building in place makes the optional hold a copy of the object directly, keeping json's broad
  // implicit conversions out of the choice of constructor.
  return std::optional<Json>(std::in_place, RequireObject(value, where));
}

// One member: its experiment id, whether the lookup lists it, and how it is read into a config.
struct Member {
  // The pointer is kept and also captured by readers, so it must outlive the static table; string
  // literals do.
  const char* id;
  bool inLookup;
  std::function<void(QVExperimentConfig&, const Json&)> read;
};

// Makes the table row for a member that stays raw JSON. Field is a pointer to the config member,
// fixed at compile time, and the id doubles as the error path. Only the outer kind is checked;
// what the object contains is left unread.
template <auto Field>
Member JsonRecordMember(const char* id, bool inLookup = true) {
  return {id, inLookup,
          [id](QVExperimentConfig& config, const Json& value) { config.*Field = ReadJsonRecord(value, id); }};
}

const std::vector<Member>& Members() {
  using C = QVExperimentConfig;
  // Built once, on the first call. Row order is reading order, so when several members are bad,
  // the error thrown is that of the earliest row.
  static const std::vector<Member> members = {
      JsonRecordMember<&C::RoyalPassExperimentData>("av_royal_pass"),
      JsonRecordMember<&C::BasicCampExperimentData>("av_basic_camp"),
      JsonRecordMember<&C::RoyalPassBeaconExperimentData>("av_royalpass_beacon"),
      JsonRecordMember<&C::NotificationExperimentData>("av_notification_config"),
      JsonRecordMember<&C::BoutiqueExperimentData>("av_boutique"),
      JsonRecordMember<&C::DragonHouseExperimentData>("av_dragonhouse"),
      JsonRecordMember<&C::DailyStreakExperimentData>("av_daily_streak"),
      JsonRecordMember<&C::ShopV2ExperimentData>("av_shop_v2"),
      {"av_w2e", true,
       [](C& config, const Json& value) {
         // Null is handled before the call because ReadW2E accepts nothing but an object and would
         // throw.
         if (value.is_null()) {
           config.W2EExperimentData.reset();
         } else {
           config.W2EExperimentData = ReadW2E(value, "av_w2e");
         }
       }},
      JsonRecordMember<&C::FlyByShopsSetAndItemsOfferExperimentData>("av_fbs"),
      JsonRecordMember<&C::FlyByShopsIAPOfferExperimentData>("av_fbs_mystic_offer"),
      JsonRecordMember<&C::DragonMissionsExperimentData>("av_dragon_missions"),
      JsonRecordMember<&C::CloudIsleExperimentData>("av_cloud_isle"),
      JsonRecordMember<&C::SeasonalOffersExperimentData>("av_seasonal_offers"),
      {"av_scalabledragons", true,
       [](C& config, const Json& value) {
         if (value.is_null()) {
           config.ScalableDragonsExperimentData.reset();
         } else {
           config.ScalableDragonsExperimentData = ReadScalableDragons(value, "av_scalabledragons");
         }
       }},
      JsonRecordMember<&C::DenChestExperimentData>("av_den_chest"),
      JsonRecordMember<&C::DragonShrineExperimentData>("av_dragonshrine"),
      JsonRecordMember<&C::ArcadiaExperimentData>("av_arcadia"),
      JsonRecordMember<&C::TreasureTowerExperimentData>("av_treasure_tower"),
      JsonRecordMember<&C::ChinaFunnel>("china_funnel", false),
      JsonRecordMember<&C::ChinaEventOverrides>("china_event_overrides", false),
  };
  return members;
}

}  // namespace

// Keys that no row names are ignored. One bad member throws out of the whole read, so the caller
// never gets a half-filled config. For example, {"av_w2e":{"Enabled":"yes"}} fails with
// "av_w2e.Enabled: expected a boolean, found a string".
QVExperimentConfig QVExperimentConfig::FromJson(const nlohmann::json& object) {
  if (!object.is_object()) Fail("the configuration", std::string("expected an object, found a ") + object.type_name());
  QVExperimentConfig config;
  for (const Member& member : Members()) {
    // Ids go through the same lookup as inner names, so a key in another case is still found.
    const Json* value = Find(object, member.id);
    if (value != nullptr) member.read(config, *value);
  }
  return config;
}

// Maps an experiment id to a check of one record, built once from the same table, so a check and a
// full read accept the same values. Rows marked as not in the lookup are skipped, though FromJson
// still reads them.
const std::map<std::string, QVExperimentConfig::RecordCheck>& QVExperimentConfig::DeserialisationLookup() {
  static const std::map<std::string, RecordCheck> lookup = [] {
    std::map<std::string, RecordCheck> checks;
    for (const Member& member : Members()) {
      if (!member.inLookup) continue;
      checks.emplace(member.id, [read = member.read](const Json& value) {
        // The record is read into a throwaway config. A check has no result: returning means the
        // record is readable, and a bad one throws.
        QVExperimentConfig scratch;
        read(scratch, value);
      });
    }
    return checks;
  }();
  return lookup;
}

}  // namespace ashvale
