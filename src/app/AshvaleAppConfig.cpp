/*
 * Holds the application's settings and answers configuration queries from several layers.
 * LoadConfiguration fills the texts from the settings file, InitApplicationSettings restores the
 * cached settings record, and SetSources supplies the functions that find the preference store,
 * the experiments and the server time. Most getters look up a typed value in the settings context
 * and fall back to a fixed default; the DEN getters also consult the store and let an experiment
 * override the result. All of this shares one process-wide state, and a cache that failed to load
 * waits there until ReportAppInitExceptionIfExists is called.
 */
#include "app/AshvaleAppConfig.h"

#include <algorithm>
#include <any>
#include <cctype>
#include <chrono>
#include <mutex>
#include <set>
#include <typeinfo>
#include <utility>

#include "app/SettingsFile.h"
#include "core/ErrorReporting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineTime.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {
namespace {

using Config = AshvaleAppConfig;

// The state shared by the static methods of the class; it starts with default settings, empty
// texts and no sources.
struct ConfigState {
  Config::GameSettingsExperiment settings;
  Config::Sources sources;
  std::string adjustAppToken;
  std::string friendsInviteUrl;
  // A cache that failed to load, until reported.
  std::string appSettingsCachedJson;
  // Non-null exactly while a failed load still waits to be reported.
  std::exception_ptr appSettingsInitException;
  // The transparent comparison lets a string_view be looked up without building a string first.
  std::set<std::string, std::less<>> mismatchReported;
};

// Created on first use, so a call from another static initialiser still finds it constructed.
ConfigState& State() {
  static ConfigState state;
  return state;
}

// The source is asked on each call, so a service that appears later is picked up. Null means
// either that no source was set or that the source has nothing to give, and callers treat both
// alike.
IPersistencyService* Preferences() {
  const auto& source = State().sources.preferences;
  return source ? source() : nullptr;
}

const Config::ExperimentOverrides* Experiments() {
  const auto& source = State().sources.experiments;
  return source ? source() : nullptr;
}

const Config::ServerTime* Server() {
  const auto& source = State().sources.serverTime;
  return source ? source() : nullptr;
}

// A missing, non-text or empty setting is reported and read as an empty text, so loading carries
// on with the next setting.
std::string SettingOrReport(const SettingsFile& settings, const char* pointer) {
  std::optional<std::string> value = settings.GetString(pointer);
  if (!value || value->empty()) {
    ErrorReporting::RecordException("AppSettingMissing",
                                    "Setting \"" + std::string(pointer) + "\" is missing, empty or not a text");
    return {};
  }
  return *value;
}

// A context value of another type than the accessor's: written once per key, then the default.
void ReportMismatch(std::string_view key, const std::any& value, const char* wanted) {
  // A key is reported once whichever accessor meets it first; InitApplicationSettings empties the
  // set.
  auto& reported = State().mismatchReported;
  if (reported.find(key) != reported.end()) return;
  reported.emplace(key);
  platform::EngineLog::LogWarning("[Settings] \"" + std::string(key) + "\" in \"" + AVConsts::SETTINGS__CONTEXT_KEY +
                                  "\" holds " + value.type().name() + ", not " + wanted + "; the default is used");
}

// None stands for both an absent value and one of another type, so the caller's default covers the
// two cases. Nothing is converted: an int 1 is a mismatch, not true.
std::optional<bool> ContextBool(std::string_view key) {
  const std::any value = Context::GetInstance().GetData(AVConsts::SETTINGS__CONTEXT_KEY, key);
  if (!value.has_value()) return std::nullopt;
  // The pointer form of any_cast yields null on another type instead of throwing, which lets the
  // accessors try several types in turn.
  if (const bool* flag = std::any_cast<bool>(&value)) return *flag;
  ReportMismatch(key, value, "bool");
  return std::nullopt;
}

// A 64-bit value is accepted too, provided it fits an int.
std::optional<int> ContextInt(std::string_view key) {
  const std::any value = Context::GetInstance().GetData(AVConsts::SETTINGS__CONTEXT_KEY, key);
  if (!value.has_value()) return std::nullopt;
  if (const int* number = std::any_cast<int>(&value)) return *number;
  if (const std::int64_t* wide = std::any_cast<std::int64_t>(&value)) {
    // The range is checked before narrowing: 600 passes, while 3000000000 exceeds the int maximum
    // of 2147483647 and goes on to the mismatch report.
    if (*wide >= std::numeric_limits<int>::min() && *wide <= std::numeric_limits<int>::max())
      return static_cast<int>(*wide);
  }
  ReportMismatch(key, value, "int");
  return std::nullopt;
}

// Accepts float, double and int, so a whole number 2 reads as 2.0f. A 64-bit integer is not among
// them and counts as a mismatch.
std::optional<float> ContextFloat(std::string_view key) {
  const std::any value = Context::GetInstance().GetData(AVConsts::SETTINGS__CONTEXT_KEY, key);
  if (!value.has_value()) return std::nullopt;
  if (const float* number = std::any_cast<float>(&value)) return *number;
  // Narrowing to float may round the value.
  if (const double* wide = std::any_cast<double>(&value)) return static_cast<float>(*wide);
  if (const int* whole = std::any_cast<int>(&value)) return static_cast<float>(*whole);
  ReportMismatch(key, value, "float");
  return std::nullopt;
}

// The value must be held as a std::string; a character pointer stored in the context would be a
// mismatch. An empty string is a value and is returned as such.
std::optional<std::string> ContextText(std::string_view key) {
  const std::any value = Context::GetInstance().GetData(AVConsts::SETTINGS__CONTEXT_KEY, key);
  if (!value.has_value()) return std::nullopt;
  if (const std::string* text = std::any_cast<std::string>(&value)) return *text;
  ReportMismatch(key, value, "text");
  return std::nullopt;
}

// Folds only the letters A to Z, so the result does not depend on the C locale.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// sys_seconds counts whole seconds from the Unix epoch, so the count needs no scaling.
double UnixSeconds(std::chrono::sys_seconds time) {
  return static_cast<double>(time.time_since_epoch().count());
}

}  // namespace

// The preference is read at the first call and the answer kept for the process. The engine must
// therefore be current by then, else false is kept, and a later change of the preference shows
// only after a restart.
bool AshvaleAppConfig::CHILD_MODE_ON() {
  static const bool childMode = [] {
    platform::Engine* engine = platform::Engine::Current();
    return engine && engine->preferences().GetInt("child_mode_on", 0) == 1;
  }();
  return childMode;
}

// Both texts are replaced on each call, by an empty one where the setting cannot be used.
void AshvaleAppConfig::LoadConfiguration(const SettingsFile& settings) {
  State().adjustAppToken = SettingOrReport(settings, kAdjustAppTokenSetting);
  State().friendsInviteUrl = SettingOrReport(settings, kFriendsInviteUrlSetting);
}

const std::string& AshvaleAppConfig::APPLICATION_TOKEN_ADJUST() {
  return State().adjustAppToken;
}

// Replaces all three sources together, including an experiment source set earlier on its own.
void AshvaleAppConfig::SetSources(Sources sources) {
  State().sources = std::move(sources);
}

// Leaves the preference and server time sources as they are. Call it after SetSources, which would
// overwrite it.
void AshvaleAppConfig::SetExperimentSource(std::function<const ExperimentOverrides*()> experiments) {
  State().sources.experiments = std::move(experiments);
}

void AshvaleAppConfig::InitApplicationSettings() {
  ConfigState& state = State();
  // Resetting before the early returns means that no engine or no cache leaves the defaults, not
  // the values of an earlier start.
  state.settings = GameSettingsExperiment{};
  // A new start of the settings reports each mismatching context value once again.
  state.mismatchReported.clear();
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  platform::Preferences& preferences = engine->preferences();
  if (!preferences.HasKey(SettingsCacheDbKey)) return;
  const std::string text = preferences.GetString(SettingsCacheDbKey);
  try {
    // Parsing fills a separate object, so a failure halfway through cannot leave the live settings
    // partly overwritten.
    GameSettingsExperiment cached;
    platform::ParseJson<OrderedJson>(text).get_to(cached);
    state.settings = std::move(cached);
  } catch (const std::exception& error) {
    platform::EngineLog::LogError("[Settings] Error while loading cached app settings: " +
                                  platform::ExceptionTypeName(error) + ": " + JsonFailureText(error));
    // The failure and its text are kept together for ReportAppInitExceptionIfExists; here it is
    // only logged.
    state.appSettingsInitException = std::current_exception();
    state.appSettingsCachedJson = text;
    // Without the cached text the next start takes the defaults instead of failing on the same
    // text again.
    preferences.DeleteKey(SettingsCacheDbKey);
  }
}

// Does nothing unless a cache load has failed, so it can be called at any time after
// InitApplicationSettings.
void AshvaleAppConfig::ReportAppInitExceptionIfExists() {
  ConfigState& state = State();
  if (!state.appSettingsInitException) return;
  // Taking the failure out of the state before reporting makes a second call return at once.
  const std::exception_ptr failure = std::exchange(state.appSettingsInitException, nullptr);
  const std::string text = std::exchange(state.appSettingsCachedJson, {});
  // The offending text is recorded first, so that it is already set when the exception is
  // recorded.
  ErrorReporting::RecordKey(kSettingsCacheReportKey, text);
  // An exception_ptr cannot be inspected directly; rethrowing it is the way to reach the message.
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(JsonValueError(JsonFailureText(error)));
  } catch (...) {
    ErrorReporting::RecordException(JsonValueError("unknown failure"));
  }
}

// The reference points into the shared state, and InitApplicationSettings assigns to that same
// object. A caller that keeps the reference sees the new values after a reload; copy the record to
// keep the old ones.
const AshvaleAppConfig::GameSettingsExperiment& AshvaleAppConfig::Settings() {
  return State().settings;
}

// Like the getters after it, this looks the value up again on each call, so a changed context
// value takes effect without a reload.
bool AshvaleAppConfig::CHALLENGE_LEVELS_OPTIONAL() {
  return ContextBool(AVConsts::AB_TEST_KEY__CHALLENGE_LEVELS_OPTIONAL).value_or(false);
}
// The default applies only to an absent or mismatching value; a stored 0 is returned as 0.
int AshvaleAppConfig::STARTER_PACK_EXPIRATION_TIME() {
  return ContextInt(AVConsts::AB_TEST_KEY__STARTER_EXPIRATION_TIME).value_or(600);
}
int AshvaleAppConfig::STARTER_PACK_GEM_AMOUNT() {
  return ContextInt(AVConsts::AB_TEST_KEY__STARTER_PACK_GEM_AMOUNT).value_or(250);
}
bool AshvaleAppConfig::ALARM_BONUSES_ENABLED() {
  return ContextBool(AVConsts::AB_TEST_KEY__ALARM_BONUSES_ENABLED).value_or(false);
}
bool AshvaleAppConfig::TIMED_BUNDLE_CHESTS_ENABLED() {
  return ContextBool(AVConsts::AB_TEST_KEY__TIMED_BUNDLES_ENABLED).value_or(false);
}
int AshvaleAppConfig::PREMIUM_TIMED_BUNDLE_CHESTS_STATE() {
  return ContextInt(AVConsts::AB_TEST_KEY__PREMIUM_TIMED_BUNDLE_CHESTS_STATE).value_or(0);
}
bool AshvaleAppConfig::MANUAL_WAKE_SLEEP_ENABLED() {
  return ContextBool(AVConsts::AB_TEST_KEY__DRAGON_SLEEP_MANUAL_CONTROL_ENABLED).value_or(false);
}
int AshvaleAppConfig::PURPLE_STARS_AB_TEST() {
  return ContextInt(AVConsts::AB_TEST_KEY__PURPLE_STAR_DROP_RATE).value_or(0);
}
bool AshvaleAppConfig::IN_BUNDLE_TEST() {
  return ContextBool(AVConsts::AB_TEST_KEY__DOWNLOAD_ASSET_BUNDLES).value_or(false);
}
bool AshvaleAppConfig::REMOTE_TIMED_BUNDLES_ENABLED() {
  return ContextBool(AVConsts::AB_TEST_KEY__REMOTE_TIMED_BUNDLES_ENABLED).value_or(false);
}
// A neutral default: multiplying by 1.0 changes nothing.
float AshvaleAppConfig::LOCKED_CHEST_APPEARANCE_MULTIPLIER() {
  return ContextFloat(AVConsts::AB_TEST_KEY__LOCKED_CHEST_APPEARANCE).value_or(1.0f);
}
float AshvaleAppConfig::LOCKED_CHEST_FREQUENCY_MULTIPLIER() {
  return ContextFloat(AVConsts::AB_TEST_KEY__LOCKED_CHEST_FREQUENCY).value_or(1.0f);
}
float AshvaleAppConfig::LOCKED_CHEST_TIER_CONST() {
  return ContextFloat(AVConsts::AB_TEST_KEY__LOCKED_CHEST_TIER).value_or(2.0f);
}
int AshvaleAppConfig::VAVU_REFRESH_TIME() {
  return ContextInt(AVConsts::AB_TEST_KEY__VAVU_REFRESH_TIME).value_or(24);
}
float AshvaleAppConfig::CHEST_PRICE_MULTIPLIER() {
  return ContextFloat(AVConsts::AB_TEST_KEY__LOCKED_CHEST_COST).value_or(1.0f);
}
int AshvaleAppConfig::NEST_DROP_TEST_VARIANT() {
  return ContextInt(AVConsts::AB_TEST_KEY__NEST_DROP_VARIANT).value_or(0);
}

// Does its own lookup instead of using ContextBool because this flag may also arrive as text.
bool AshvaleAppConfig::BEACONV5_FEATURE_ENABLED() {
  const char* key = AVConsts::AB_TEST_BEACON_V5;
  const std::any value = Context::GetInstance().GetData(AVConsts::SETTINGS__CONTEXT_KEY, key);
  if (!value.has_value()) return false;
  if (const bool* flag = std::any_cast<bool>(&value)) return *flag;
  if (const std::string* text = std::any_cast<std::string>(&value)) {
    // Views the string inside the local copy of the value, which lives until the function returns,
    // so trimming copies nothing.
    std::string_view trimmed = *text;
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front()))) trimmed.remove_prefix(1);
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back()))) trimmed.remove_suffix(1);
    // Case and surrounding white space do not matter: " TRUE " gives true. Other texts, such as
    // "1" or "yes", end in the warning and false.
    if (EqualsIgnoringCase(trimmed, "true")) return true;
    if (EqualsIgnoringCase(trimmed, "false")) return false;
    platform::EngineLog::LogWarning("[Settings] \"" + std::string(key) + "\" is not a boolean text; false is used");
    return false;
  }
  ReportMismatch(key, value, "boolean text");
  return false;
}

// None means there is no override, which differs from an override that is present but empty. The
// other text getters keep the same distinction.
std::optional<std::string> AshvaleAppConfig::LOOT_TABLE_OVERRIDE() {
  return ContextText(AVConsts::AB_TEST_LOOT_TABLE_OVERRIDE);
}
bool AshvaleAppConfig::DRAGON_PAUSE_ENABLED() {
  return ContextBool(AVConsts::AB_TEST_KEY__DRAGON_PAUSE).value_or(false);
}
bool AshvaleAppConfig::START_IN_FIRST_LEVEL() {
  return ContextBool(AVConsts::AB_TEST_KEY__START_IN_FIRST_LEVEL).value_or(false);
}
int AshvaleAppConfig::EGG_BANK_DP_THRESHOLD() {
  return ContextInt(AVConsts::AB_TEST_KEY__EGG_BANK_DP_THRESHOLD).value_or(0);
}
std::optional<std::string> AshvaleAppConfig::CAMP_SHOP_TAGS() {
  return ContextText(AVConsts::AB_TEST_CAMP_SHOP_TAGS);
}
std::optional<std::string> AshvaleAppConfig::MATCH_OBJECT_DEFINITION_OVERRIDE() {
  return ContextText(AVConsts::AB_TEST_OBJECT_DATA_OVERRIDE);
}
std::optional<std::string> AshvaleAppConfig::LEVEL_DATA_OVERRIDE() {
  return ContextText(AVConsts::AB_TEST_LEVEL_DATA_OVERRIDE);
}
std::optional<std::string> AshvaleAppConfig::LOOT_DATA_OVERRIDE() {
  return ContextText(AVConsts::AB_TEST_LOOT_DATA_OVERRIDE);
}
std::optional<std::string> AshvaleAppConfig::COMBO_DATA_OVERRIDE() {
  return ContextText(AVConsts::AB_TEST_COMBO_DATA_OVERRIDE);
}

// A stored preference takes precedence over the text from the settings file, which serves as the
// store's default and as the answer when there is no store.
std::string AshvaleAppConfig::FRIENDS_INVITE_URL() {
  IPersistencyService* store = Preferences();
  return store ? store->GetString(AVConsts::FRIENDS_INVITE_URL, State().friendsInviteUrl) : State().friendsInviteUrl;
}

// The same default is used with and without a store, so a missing store looks like a key that was
// never written.
int AshvaleAppConfig::PROGRESSION_HOME_DUPE_DURATION() {
  IPersistencyService* store = Preferences();
  return store ? store->GetInt(AVConsts::PROGRESSION_DUPE_DURATION_HOME_FIELD,
                               AVConsts::PROGRESSION_DUPE_DURATION_HOME_DEFAULT)
               : AVConsts::PROGRESSION_DUPE_DURATION_HOME_DEFAULT;
}

int AshvaleAppConfig::PROGRESSION_EVENT_DUPE_DURATION() {
  IPersistencyService* store = Preferences();
  return store ? store->GetInt(AVConsts::PROGRESSION_DUPE_DURATION_EVENT_FIELD,
                               AVConsts::PROGRESSION_DUPE_DURATION_EVENT_DEFAULT)
               : AVConsts::PROGRESSION_DUPE_DURATION_EVENT_DEFAULT;
}

// An absent key and an absent store both read as an empty text, so callers cannot tell them apart.
std::string AshvaleAppConfig::ReadPreferenceText(std::string_view key) {
  IPersistencyService* store = Preferences();
  return store ? store->GetString(key, {}) : std::string();
}

// Without a store the text is dropped silently. The write asks for a later flush, so it is not
// forced through here.
void AshvaleAppConfig::WritePreferenceText(std::string_view key, const std::string& text) {
  if (IPersistencyService* store = Preferences()) store->SetString(key, text, PreferenceFlush::Later);
}

// Records the key and the reason but changes nothing in the store; the unreadable text stays where
// it is.
void AshvaleAppConfig::ReportUnreadablePreference(std::string_view key, const std::exception& error) {
  ErrorReporting::RecordException(
      "SettingsPreferenceUnreadable",
      "Preference \"" + std::string(key) + "\" does not read back: " + JsonFailureText(error));
}

// Precedence runs from the experiment through the context and the store to false. With false in
// the context and true in the store, the store is not asked and false goes on to the experiment.
bool AshvaleAppConfig::DEN_FEATURE_ENABLED() {
  const char* key = AVConsts::DEN_FEATURE_ENABLED;
  bool value = false;
  // A context value of another type yields none here, so the store is still consulted after the
  // mismatch report.
  if (const auto fromContext = ContextBool(key)) {
    value = *fromContext;
  } else if (IPersistencyService* store = Preferences()) {
    value = store->GetBool(key, false);
  }
  const ExperimentOverrides* experiments = Experiments();
  // The value found so far is passed as the experiment's default, so it stands when the experiment
  // does not set this field.
  return experiments ? experiments->GetBoolOrDefault(kDensExperiment, "enabled", value) : value;
}

// Uses the precedence of DEN_FEATURE_ENABLED. A context value of 0 counts as found and keeps the
// store from being asked.
int AshvaleAppConfig::DEN_UNLOCK_DRAGON_POWER_THRESHOLD() {
  const char* key = AVConsts::DEN_UNLOCK_DRAGON_POWER_THRESHOLD;
  int value = 0;
  if (const auto fromContext = ContextInt(key)) {
    value = *fromContext;
  } else if (IPersistencyService* store = Preferences()) {
    value = store->GetInt(key, 0);
  }
  const ExperimentOverrides* experiments = Experiments();
  return experiments ? experiments->GetIntOrDefault(kDensExperiment, "dp_threshold", value) : value;
}

// Same layers again: with 50 in the store, nothing in the context and 80 from the experiment, the
// result is 80.
int AshvaleAppConfig::DEN_CREATION_COIN_COST() {
  const char* key = AVConsts::DEN_CREATION_COIN_COST;
  int value = 0;
  if (const auto fromContext = ContextInt(key)) {
    value = *fromContext;
  } else if (IPersistencyService* store = Preferences()) {
    value = store->GetInt(key, 0);
  }
  const ExperimentOverrides* experiments = Experiments();
  return experiments ? experiments->GetIntOrDefault(kDensExperiment, "creation_cost", value) : value;
}

// Writes to the store and offers the value to the context, where an existing entry is kept. As the
// getter asks the context before the store, a bool already there still wins over the value written
// here.
void AshvaleAppConfig::DEN_FEATURE_ENABLED(bool value) {
  if (IPersistencyService* store = Preferences())
    store->SetBool(AVConsts::DEN_FEATURE_ENABLED, value, PreferenceFlush::Later);
  (void)Context::GetInstance().PutData(AVConsts::SETTINGS__CONTEXT_KEY, AVConsts::DEN_FEATURE_ENABLED, value,
                                       IfExists::Keep);
}

// Follows the same rule: the store takes the new number, while the context takes it only if it has
// none for this key.
void AshvaleAppConfig::DEN_UNLOCK_DRAGON_POWER_THRESHOLD(int value) {
  if (IPersistencyService* store = Preferences())
    store->SetInt(AVConsts::DEN_UNLOCK_DRAGON_POWER_THRESHOLD, value, PreferenceFlush::Later);
  (void)Context::GetInstance().PutData(AVConsts::SETTINGS__CONTEXT_KEY, AVConsts::DEN_UNLOCK_DRAGON_POWER_THRESHOLD,
                                       value, IfExists::Keep);
}

// Without a store only the context is offered the value, so it is not persisted.
void AshvaleAppConfig::DEN_CREATION_COIN_COST(int value) {
  if (IPersistencyService* store = Preferences())
    store->SetInt(AVConsts::DEN_CREATION_COIN_COST, value, PreferenceFlush::Later);
  (void)Context::GetInstance().PutData(AVConsts::SETTINGS__CONTEXT_KEY, AVConsts::DEN_CREATION_COIN_COST, value,
                                       IfExists::Keep);
}

int AshvaleAppConfig::PREMIUM_LAND_2_STATE() {
  using namespace std::chrono;
  const ServerTime* server = Server();
  // No timer service yet counts as not synchronised.
  if (!server || server->isDirty()) return 2;
  // The delta corrects the device clock to the server's: if the device runs 60 seconds behind, a
  // delta of 60 makes up for it.
  const double now = platform::EngineUtcNow() + server->RemoteLocalTimeDelta();
  // Both limits are UTC and computed once, at the first call that gets this far.
  static const double kStart = UnixSeconds(sys_days{year{2018} / July / 31} + hours{10});
  static const double kEnd = UnixSeconds(sys_days{year{2018} / August / 9} + hours{10});
  // Both ends are exclusive. Noon UTC on 5 August 2018 gives 3, while exactly 10:00 on 31 July
  // still gives 2.
  return now > kStart && now < kEnd ? 3 : 2;
}

// Finds the level that the schedule in the context still holds locked at the present time.
std::optional<std::string> AshvaleAppConfig::LOCKED_LEVEL() {
  const ServerTime* server = Server();
  // Without a server time the device clock is used uncorrected, whereas PREMIUM_LAND_2_STATE
  // returns early in that case.
  const double now = platform::EngineUtcNow() + (server ? server->RemoteLocalTimeDelta() : 0.0);
  const std::any value =
      Context::GetInstance().GetData(AVConsts::SETTINGS__CONTEXT_KEY, AVConsts::AB_TEST_KEY__LOCK_LEVEL);
  if (!value.has_value()) return std::nullopt;
  // The cast needs exactly this vector type; a list in another form, such as JSON, is reported as
  // a mismatch and locks nothing.
  const auto* schedule = std::any_cast<std::vector<LevelUnlockSchedule>>(&value);
  if (!schedule) {
    ReportMismatch(AVConsts::AB_TEST_KEY__LOCK_LEVEL, value, "a list of level unlock schedules");
    return std::nullopt;
  }
  // List order decides, not the nearest time. With now at 1000 and time stamps 900, 2000 and 1500,
  // the second entry is returned.
  for (const LevelUnlockSchedule& entry : *schedule) {
    // An entry whose time stamp equals now counts as unlocked.
    if (static_cast<double>(entry.TimeStamp) > now) return entry.LevelID;
  }
  // Reached when the list is empty or every time stamp has passed.
  return std::nullopt;
}

}  // namespace ashvale
