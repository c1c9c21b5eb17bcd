/*
 * Moves A/B test settings between a variant's JSON, the preference store and the settings context,
 * driven by one table of feature keys. On registration a known key's value is turned into text or
 * checked as JSON, as its type asks, then saved and put into the context; a value that does not
 * fit its type is passed over and leaves what was there. At a later start the saved values are
 * read under the current key or its legacy key. Deletion clears both names in both places. Chalice
 * data goes through ChaliceTestManager instead of being saved here.
 */
#include "game/experiments/QVABTestUtils.h"

#include <algorithm>
#include <any>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

#include "app/AVConsts.h"
#include "app/AshvaleAppConfig.h"
#include "app/Context.h"
#include "core/ErrorReporting.h"
#include "core/JsonRecord.h"
#include "economy/ChaliceTestManager.h"
#include "game/experiments/QVExperimentConfig.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

namespace {

using T = QVABTestUtils::FeatureType;
using Json = nlohmann::json;

// The row's type picks the branch in both the save and the restore switch, so a new key of an
// existing type needs just a row. startup is compared with 0 for booleans and cast for integers
// and floats; the other types do not read it.
const QVABTestUtils::Feature kFeatures[] = {
    {"sp_enabled", T::Boolean, "sttg/starterpackenabled", 0},
    {"pl_enabled", T::Boolean, "sttg/premiumlandenabled", 0},
    {"ln_enabled", T::Boolean, "sttg/localnotifenabled", 0},
    {"rv_enabled", T::Boolean, "sttg/rewardedenabled", 0},
    {"chalice_data", T::Chalice, "sttg/chalicedata", 0},
    {"abonus_enabled", T::Boolean, "sttg/alarmbonusenabled", 0},
    {"retention_chests_enabled", T::Boolean, "sttg/retentionchestsenabled", 0},
    {"dq_enabled", T::Boolean, "sttg/questenabled", 0},
    {"timed_bundle_chests_enabled", T::Boolean, "sttg/timedchestbundlesenabled", 0},
    {"premium_timed_bundle_chests_state", T::Integer, "sttg/premiumtimedbundlecheststate", 0},
    {"challenge_levels_enabled", T::Boolean, "sttg/challengelevelsenabled", 0},
    {"challenge_levels_optional", T::Boolean, nullptr, 0},
    {"premium_land_2_state", T::Integer, "sttg/premiumland2state", 0},
    {"premium_shop_2_state", T::Integer, "sttg/premiumshop2state", 0},
    {"challenge_version_2", T::Integer, "sttg/challengeversion2", 0},
    {"local_chest_merge_variant", T::Integer, "sttg/lockedchestmerge", 0},
    {"purple_star_drop_rate", T::Integer, "sttg/purplestardroprate", 0},
    {"initial_gem_amount", T::Integer, "sttg/initialgemamount", -1},
    {"remote_bundles_enabled", T::Boolean, "remote_bundles_enabled", 0},
    {"locked_chest_appearance", T::Float, "sttg/lockedchestappearance", 1},
    {"locked_chest_frequency", T::Float, "sttg/lockedchestfrequency", 1},
    {"locked_chest_tier", T::Float, "sttg/lockedchesttier", 2},
    {"vavu_refresh_time", T::Integer, "sttg/kalarefreshtime", 24},
    {"egg_bank", T::EggBank, "sttg/eggbankenabled", 0},
    {"peppe_enabled", T::Boolean, "sttg/peppeenabled", 0},
    {"dragon_sleep_manual_control_enabled", T::Boolean, "sttg/manualwakesleepenabled", 0},
    {"download_asset_bundles", T::Boolean, "sttg/downloadassetbundles", 0},
    {"locked_chest_cost", T::Float, "sttg/lockedchestcost", 1},
    {"nest_drop_variant", T::Integer, "sttg/nestdropvariant", 0},
    {"loot_table_override", T::LootTableOverride, nullptr, 0},
    {"dragon_pause", T::Boolean, nullptr, 0},
    {"start_in_first_level", T::Boolean, nullptr, 0},
    {"egg_bank_dp_threshold", T::Integer, nullptr, 0},
    {"lock_level", T::LockLevel, nullptr, 0},
    {"camp_shop_tags", T::RawText, nullptr, 0},
    {"object_data_override", T::RawText, nullptr, 0},
    {"level_data_override", T::RawText, nullptr, 0},
    {"combo_data_override", T::RawText, nullptr, 0},
    {"loot_data_override", T::RawText, nullptr, 0},
    {"sp_gem_amount", T::Integer, nullptr, 250},
    {"sp_time", T::Integer, nullptr, 600},
    {"iap_tags", T::Ignored, nullptr, 0},
    {"beaconV5_enabled", T::RawText, nullptr, 0},
    {"china_funnel", T::Ignored, nullptr, 0},
};

constexpr const char* kInitialGemAmount = "initial_gem_amount";

// The logger is created at the first call and reused afterwards.
Logger& Log() {
  static Logger& s_log = Logger::Factory::Create("ashvale.QVABTestUtils");
  return s_log;
}

// std::any keeps the exact type handed in, so the argument at the call, not the key's row, decides
// which C++ type the context holds.
void Put(const std::string& key, std::any value) {
  Context::GetInstance().PutData(AVConsts::SETTINGS__CONTEXT_KEY, key, std::move(value), IfExists::Update);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) { return json_detail::EqualsIgnoringCase(a, b); }

// Just these two words count: the JSON numbers 1 and 0 arrive as "1" and "0" and give none, so the
// setting is not written.
std::optional<bool> ParseBool(const std::string& text) {
  if (EqualsIgnoringCase(text, "true")) return true;
  if (EqualsIgnoringCase(text, "false")) return false;
  return std::nullopt;
}

std::optional<int> ParseInt(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The number has to fill the whole text, so "12abc", "12.0" and " 12" give none, as does a value
  // too large for int.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(const std::string& text) {
  float value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars also accepts "inf" and "nan", which the finite check turns away; "1e39" is beyond
  // float and already fails through ec.
  if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The text of a stored JSON value, read into T; none (reported) when it does not read.
template <class V>
std::optional<V> GetDataFromDb(IPersistencyService& prefs, const std::string& key) {
  const std::string text = prefs.GetString(key, "");
  // An empty text counts as not stored and gives none without a report, so a key that was never
  // saved makes no noise at start.
  if (text.empty()) return std::nullopt;
  try {
    return Json::parse(text).get<V>();
  } catch (const std::exception& error) {
    ErrorReporting::RecordException("ABTestStoredSettingUnreadable", "\"" + key + "\": " + error.what());
    return std::nullopt;
  }
}

}  // namespace

const std::vector<std::string>& QVABTestUtils::REGISTERED_AB_TEST_FEATURES() {
  static const std::vector<std::string> s_keys = [] {
    std::vector<std::string> keys;
    for (const Feature& feature : kFeatures) keys.emplace_back(feature.key);
    // "iap_tags" stands a second time, before the last entry.
    keys.insert(keys.end() - 1, "iap_tags");
    return keys;
  }();
  return s_keys;
}

// Compares the exact spelling, case included. The pointer goes into the static table, so it stays
// valid.
const QVABTestUtils::Feature* QVABTestUtils::FindFeature(std::string_view key) {
  for (const Feature& feature : kFeatures)
    if (key == feature.key) return &feature;
  return nullptr;
}

bool QVABTestUtils::IsExperimentOfTheConfiguration(std::string_view key) {
  const auto& lookup = QVExperimentConfig::DeserialisationLookup();
  // "china_event_overrides" is tested by name because the lookup leaves it out.
  return lookup.find(std::string(key)) != lookup.end() || key == "china_event_overrides";
}

std::string QVABTestUtils::ValueText(const Json& value) {
  // Texts are handled before dump, which would put quotes round them and make "true" or "12"
  // unreadable for the parsers.
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  // Null becomes an empty text: the boolean, integer and float parsers refuse it, but a RawText
  // key is saved as empty.
  if (value.is_null()) return std::string();
  return value.dump();
}

// An accepted value goes to the preferences for later starts and to the context for this run. For
// "vavu_refresh_time": 12 the text "12" parses and 12 is written to both; for 12.5 ParseInt gives
// none and both keep what they had. Keys the variant does not carry are not touched.
void QVABTestUtils::PersistAndLoadToContextABTestConfigOnRegisterSuccess(IPersistencyService& prefs,
                                                                         const Json* variant,
                                                                         const std::string& testSlug) {
  Log().Info("Persisting ABTest configuration on Register success and loading it to Context.");
  if (variant && variant->is_object()) {
    for (const auto& [key, value] : variant->items()) {
      if (key.empty()) continue;
      const Feature* feature = FindFeature(key);
      if (!feature) {
        // The same variant is the experiment state's A/B source: an experiment it carries is no
        // setting, and is not reported as an unknown one.
        if (!IsExperimentOfTheConfiguration(key))
          platform::EngineLog::LogError("Unregistered feature " + key + " coming from test " + testSlug);
        continue;
      }
      const std::string text = ValueText(value);
      switch (feature->type) {
        case T::Boolean:
          if (const auto parsed = ParseBool(text)) {
            prefs.SetBool(key, *parsed, PreferenceFlush::Now);
            Put(key, *parsed);
          }
          break;
        case T::Integer:
          if (const auto parsed = ParseInt(text)) {
            prefs.SetInt(key, *parsed, PreferenceFlush::Now);
            Put(key, *parsed);
          }
          break;
        case T::Float:
          if (const auto parsed = ParseFloat(text)) {
            prefs.SetFloat(key, *parsed, PreferenceFlush::Now);
            Put(key, *parsed);
          }
          break;
        case T::RawText:
          prefs.SetString(key, text, PreferenceFlush::Now);
          Put(key, text);
          break;
        case T::LootTableOverride:
          if (!value.is_null()) {
            // Saved as a JSON string with quotes and escapes, because the restore parses the
            // stored text as JSON; a bare abc would not read back. The context gets the plain
            // text.
            prefs.SetString(key, Json(text).dump(), PreferenceFlush::Now);
            Put(key, text);
          }
          break;
        case T::LockLevel:
          if (value.is_array()) {
            try {
              // The conversion comes before both writes: if it throws, the earlier schedule stays
              // in the preferences and in the context.
              auto schedule = value.get<std::vector<AshvaleAppConfig::LevelUnlockSchedule>>();
              prefs.SetString(key, value.dump(), PreferenceFlush::Now);
              Put(key, std::move(schedule));
            } catch (const std::exception& error) {
              ErrorReporting::RecordException("ABTestSettingInvalid", "\"lock_level\": " + std::string(error.what()));
            }
          }
          break;
        case T::EggBank:
          // Kept as its JSON object until the egg-bank experiment record exists.
          if (value.is_object()) {
            prefs.SetString(key, value.dump(), PreferenceFlush::Now);
            Put(key, value);
          }
          break;
        case T::Chalice:
          // The context receives what the manager holds after the call, not the raw JSON; when the
          // manager holds nothing, the context is left alone.
          ChaliceTestManager::SetChaliceData(value);
          if (const auto& data = ChaliceTestManager::GetChaliceData()) Put(key, *data);
          break;
        case T::Ignored:
          break;
      }
    }
  }
  Log().Info("Persisting ABTest configuration on Register success and loading it to Context completed.");
}

void QVABTestUtils::ReadPersistedABTestConfigToContext(IPersistencyService& prefs) {
  Log().Info("Reading persisted ABTest configuration to Context.");
  for (const Feature& feature : kFeatures) {
    const std::string key = feature.key;
    // The value may be stored under the legacy key, but it is put into the context under the
    // current one, so readers of the context need one name. With neither stored, the getters fall
    // back on the row's default: vavu_refresh_time gives 24.
    const std::string stored = ValidateKey(prefs, key);
    switch (feature.type) {
      case T::Boolean:
        Put(key, prefs.GetBool(stored, feature.startup != 0));
        break;
      case T::Integer:
        if (key == kInitialGemAmount) {
          const int amount = prefs.GetInt(stored, -1);
          // Here -1 means that no amount is saved, and the key is then not put into the context,
          // unlike the other integer keys, which get their startup value.
          if (amount != -1) Put(key, amount);
        } else {
          Put(key, prefs.GetInt(stored, static_cast<int>(feature.startup)));
        }
        break;
      case T::Float:
        Put(key, prefs.GetFloat(stored, static_cast<float>(feature.startup)));
        break;
      case T::RawText:
        // A missing text puts an empty std::any rather than skipping the key, which keeps it
        // distinct from a saved empty text.
        Put(key, prefs.HasKey(stored) ? std::any(prefs.GetString(stored, "")) : std::any());
        break;
      case T::LootTableOverride: {
        auto text = GetDataFromDb<std::string>(prefs, stored);
        Put(key, text ? std::any(std::move(*text)) : std::any());
        break;
      }
      case T::LockLevel: {
        auto schedule = GetDataFromDb<std::vector<AshvaleAppConfig::LevelUnlockSchedule>>(prefs, stored);
        Put(key, schedule ? std::any(std::move(*schedule)) : std::any());
        break;
      }
      case T::EggBank: {
        auto object = GetDataFromDb<Json>(prefs, stored);
        // A stored document that parses but is no object, such as an array, counts as none.
        Put(key, object && object->is_object() ? std::any(std::move(*object)) : std::any());
        break;
      }
      case T::Chalice:
        // The stored key just tells whether there is something to restore; the value itself comes
        // from ChaliceTestManager.
        if (prefs.HasKey(stored)) {
          const auto& data = ChaliceTestManager::GetChaliceData();
          Put(key, data ? std::any(*data) : std::any());
        }
        break;
      case T::Ignored:
        break;
    }
  }
  Log().Info("Reading persisted ABTest configuration to Context completed.");
}

void QVABTestUtils::DeleteAllABTestData(IPersistencyService& prefs) {
  for (const std::string& key : REGISTERED_AB_TEST_FEATURES()) DeleteData(prefs, key);
}

// Both names have to go: if the legacy entry stayed, ValidateKey would fall back on it and the
// next restore would bring the old value back.
void QVABTestUtils::DeleteData(IPersistencyService& prefs, const std::string& key) {
  const std::string legacy = GetLegacySettingsKeyForABTestKey(key);
  prefs.Remove(legacy);
  Context::GetInstance().RemoveData(AVConsts::SETTINGS__CONTEXT_KEY, legacy);
  // The names are equal for a key without a legacy name, for an unknown key and for
  // remote_bundles_enabled; one removal is then enough.
  if (legacy != key) {
    prefs.Remove(key);
    Context::GetInstance().RemoveData(AVConsts::SETTINGS__CONTEXT_KEY, key);
  }
}

std::string QVABTestUtils::GetLegacySettingsKeyForABTestKey(const std::string& key) {
  const Feature* feature = FindFeature(key);
  // For example, "sp_enabled" gives "sttg/starterpackenabled", while "dragon_pause", which has no
  // legacy key, gives itself.
  return feature && feature->legacyKey ? feature->legacyKey : key;
}

std::string QVABTestUtils::ValidateKey(const IPersistencyService& prefs, const std::string& key) {
  // The current key wins when both are stored, so a newly saved value hides the legacy one.
  return prefs.HasKey(key) ? key : GetLegacySettingsKeyForABTestKey(key);
}

}  // namespace ashvale
