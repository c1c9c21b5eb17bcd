#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/AVConsts.h"
#include "app/AshvaleAppConfig.h"
#include "app/Context.h"
#include "app/SettingsFile.h"
#include "core/ErrorReporting.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"
#include "support/PreferenceStoreDouble.h"

namespace ashvale {
namespace {

using Config = AshvaleAppConfig;
using testing_support::LogCapture;

// The preference store as the accessors see it: typed values by key.
class FakePreferenceStore : public testing_support::PreferenceStoreDouble {
 public:
  std::map<std::string, std::any, std::less<>> values;
  std::vector<PreferenceFlush> flushes;

  bool GetBool(std::string_view key, bool defaultValue) const override { return Get(key, defaultValue); }
  int GetInt(std::string_view key, int defaultValue) const override { return Get(key, defaultValue); }
  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    return Get(key, std::string(defaultValue));
  }
  void SetBool(std::string_view key, bool value, PreferenceFlush flush) override { Set(key, value, flush); }
  void SetInt(std::string_view key, int value, PreferenceFlush flush) override { Set(key, value, flush); }
  void SetString(std::string_view key, std::string_view value, PreferenceFlush flush) override {
    Set(key, std::string(value), flush);
  }

 private:
  template <class T>
  T Get(std::string_view key, T defaultValue) const {
    const auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const T* value = std::any_cast<T>(&it->second);
    return value ? *value : defaultValue;
  }
  void Set(std::string_view key, std::any value, PreferenceFlush flush) {
    values[std::string(key)] = std::move(value);
    flushes.push_back(flush);
  }
};

class FakeExperiments : public Config::ExperimentOverrides {
 public:
  std::map<std::string, std::any> variables;  // by variable name, experiment "av_dens" only

  bool GetBoolOrDefault(std::string_view experimentId, std::string_view variable, bool defaultValue) const override {
    return Find<bool>(experimentId, variable).value_or(defaultValue);
  }
  int GetIntOrDefault(std::string_view experimentId, std::string_view variable, int defaultValue) const override {
    return Find<int>(experimentId, variable).value_or(defaultValue);
  }

 private:
  template <class T>
  std::optional<T> Find(std::string_view experimentId, std::string_view variable) const {
    if (experimentId != "av_dens") return std::nullopt;
    const auto it = variables.find(std::string(variable));
    if (it == variables.end()) return std::nullopt;
    return std::any_cast<T>(it->second);
  }
};

class FakeServerTime : public Config::ServerTime {
 public:
  bool dirty = false;
  double delta = 0.0;
  bool isDirty() const override { return dirty; }
  double RemoteLocalTimeDelta() const override { return delta; }
};

double UnixSeconds(int y, unsigned m, unsigned d, int h, int mi = 0, int s = 0) {
  using namespace std::chrono;
  const auto time = sys_days{year{y} / m / d} + hours{h} + minutes{mi} + seconds{s};
  return static_cast<double>(time.time_since_epoch().count());
}

// Counts what reaches the crash reporter and analytics through the facade.
class ReportRecorder {
 public:
  std::vector<std::string> crashMessages;
  std::vector<std::string> analyticsNames;

  ReportRecorder() {
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys*) {
      crashMessages.push_back(message);
    };
    backend.logErrorToAnalytics = [this](const std::string& name, const std::string&, const std::string&,
                                         const ErrorKeys*) { analyticsNames.push_back(name); };
    errorBackend.emplace(std::move(backend));
  }
  ReportRecorder(const ReportRecorder&) = delete;
  ReportRecorder& operator=(const ReportRecorder&) = delete;
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

class AshvaleAppConfigTest : public testing::Test {
 protected:
  platform::Engine engine{platform::EngineOptions{.dataDir = {}, .contentDir = {}, .utcStart = 1.7e9}};
  FakePreferenceStore preferences;
  FakeExperiments experiments;
  FakeServerTime serverTime;
  bool hasPreferences = false;
  bool hasExperiments = false;
  bool hasServerTime = false;

  void SetUp() override {
    Context::Destroy();
    Context::GetInstance().CreateContext(AVConsts::SETTINGS__CONTEXT_KEY, ForceOverride::Yes);
    Config::SetSources(
        {[this] { return hasPreferences ? &preferences : nullptr; },
         [this]() -> const Config::ExperimentOverrides* { return hasExperiments ? &experiments : nullptr; },
         [this]() -> const Config::ServerTime* { return hasServerTime ? &serverTime : nullptr; }});
    Config::InitApplicationSettings();
  }
  void TearDown() override {
    Config::SetSources({});
    Context::Destroy();
    // Leave no kept failure behind for the next test.
    ReportRecorder drain;
    Config::ReportAppInitExceptionIfExists();
  }

  void Put(const char* key, std::any value) {
    ASSERT_TRUE(
        Context::GetInstance().PutData(AVConsts::SETTINGS__CONTEXT_KEY, key, std::move(value), IfExists::Update));
  }
  void SetDeviceUtc(double unixSeconds) { engine.clock().SetUtcNowSeconds(unixSeconds); }
  void StartWithCache(const std::string& json) {
    engine.preferences().SetString(Config::SettingsCacheDbKey, json);
    Config::InitApplicationSettings();
  }
};

TEST_F(AshvaleAppConfigTest, WithoutACacheTheRecordHoldsEveryDefaultInDeclaredOrder) {
  const std::string expected =
      R"({"Version":"0.0.0","BlockingForceUpdateVersion":"0.0.0","ForceUpdate":false,"AssetBundleEnabled":true,)"
      R"("Friends":{"NotificationPollingInterval":30},"AutosaveInterval":300,"PLOSSDetectionEnabled":true,)"
      R"("ReportingEnabled":true,"UploadCampToNakamaEnabled":true,"CRMServerAttributesEnabled":true,)"
      R"("LootInfoEnabled":false,"EnableAndroidStorageMigration":false,)"
      R"("RewardedVideos":{"ChaliceReward":1,"ChaliceCooldown":1440,"ChaliceDailyLimit":2,"DragonSleepCooldown":1440,)"
      R"("DragonSleepLimit":2},"UseAsyncCompressCloudsave":false,"EnableAppleSignIn":true,)"
      R"("GameSparksSocketReconnectTimeout":3.0,"EnableEventLevelCloudSave":true,"GSInitTimeout":8.0,)"
      R"("ForceGamesparksConnection":false,"DisableHoldoutReporting":false,"EnableShopOrderOverride":true,)"
      R"("SecondsOfFPSToRecord":20,"AverageFPSEnabled":true,"MemoryStatsEnabled":true,)"
      R"("CommonItemReportingEnabled":true,"CloudSaveLevelStatsChunkSize":2147483647,)"
      R"("CloudSaveLevelDataChunkSize":2147483647,"EnableLoadV1Events":true,"EnableLoadV3Events":true,)"
      R"("AdSDKInitOption":3,"CrashlyticsConfig":{"EnableLogs":true,"EnableCollection":true,)"
      R"("EnableCustomKeys":true,"EnableCustomReporting":true},"EnableGoogleAdMob":true,)"
      R"("ImportFacebookFriends":false,"AssetMapForceCacheFlush":0,"VireqRequestCooldown":1800,)"
      R"("LocalNotificationEnabled":true,"EnableNakamaMigration":false,"ReportPlayerPrefsEntries":false,)"
      R"("EnableCloudLoggingEvent":false,"ClearAssetMapCacheOnUpdate":true,"UseLegacyEventsFilter":true,)"
      R"("SendVireqUserEventImmediate":false,"PreventLevelSaveDuringSceneSwitch":false,)"
      R"("AssetBundlesConfig":{"UseBundleQueue":false,"MaxConcurrentQueueDownloads":5,"MaxBundleRetries":3,)"
      R"("DrawnObjectBundleRetryCooldownInS":180.0,"EnableNimbrelAnalytics":true}})";
  EXPECT_EQ(OrderedJson(Config::Settings()).dump(), expected);
  EXPECT_EQ(Config::AUTO_SAVE_INTERVAL(), 300);
  EXPECT_EQ(Config::MAXIMUM_BUNDLE_RETRIES(), 3);
}

TEST_F(AshvaleAppConfigTest, RecordAccessorsReadTheirFieldsOfTheCachedRecord) {
  LogCapture log;
  StartWithCache(
      R"({"ReportingEnabled":false,"PLOSSDetectionEnabled":false,"LocalNotificationEnabled":false,)"
      R"("ClearAssetMapCacheOnUpdate":false,"AssetBundleEnabled":false,"UploadCampToNakamaEnabled":false,)"
      R"("AutosaveInterval":120,"EnableEventLevelCloudSave":false,"EnableNakamaMigration":true,)"
      R"("Friends":{"NotificationPollingInterval":45},)"
      R"("RewardedVideos":{"ChaliceReward":4,"ChaliceCooldown":60,"ChaliceDailyLimit":5,"DragonSleepCooldown":90,)"
      R"("DragonSleepLimit":6},)"
      R"("AssetBundlesConfig":{"UseBundleQueue":true,"MaxConcurrentQueueDownloads":2,"MaxBundleRetries":7,)"
      R"("EnableNimbrelAnalytics":false},"SomeFutureField":1})");
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_TRUE(engine.preferences().HasKey(Config::SettingsCacheDbKey));

  struct Case {
    const char* accessor;
    int actual;
    int expected;
  };
  const Case cases[] = {
      {"FRIEND_REPORTING_ENABLED", Config::FRIEND_REPORTING_ENABLED(), false},
      {"PROGRESS_LOSS_DETECTION_ENABLED", Config::PROGRESS_LOSS_DETECTION_ENABLED(), false},
      {"LOCAL_NOTIFICATIONS_ENABLED", Config::LOCAL_NOTIFICATIONS_ENABLED(), false},
      {"CLEAR_ASSETMAP_CACHE_ON_UPDATE", Config::CLEAR_ASSETMAP_CACHE_ON_UPDATE(), false},
      {"RV_CHALICE_REWARD", Config::RV_CHALICE_REWARD(), 4},
      {"RV_CHALICE_COOLDOWN", Config::RV_CHALICE_COOLDOWN(), 60},
      {"RV_CHALICE_DAILY_THRESHOLD", Config::RV_CHALICE_DAILY_THRESHOLD(), 5},
      {"RV_DRAGON_SLEEP_COOLDOWN", Config::RV_DRAGON_SLEEP_COOLDOWN(), 90},
      {"RV_DRAGON_SLEEP_DAILY_THRESHOLD", Config::RV_DRAGON_SLEEP_DAILY_THRESHOLD(), 6},
      {"ASSET_BUNDLE_ENABLED", Config::ASSET_BUNDLE_ENABLED(), false},
      {"FRIENDS_NOTIFICATIONS_POLLING_INTERVAL", Config::FRIENDS_NOTIFICATIONS_POLLING_INTERVAL(), 45},
      {"UPLOAD_CAMP_TO_NAKAMA_ENABLED", Config::UPLOAD_CAMP_TO_NAKAMA_ENABLED(), false},
      {"AUTO_SAVE_INTERVAL", Config::AUTO_SAVE_INTERVAL(), 120},
      {"ENABLE_EVENT_LEVEL_CLOUDSAVE", Config::ENABLE_EVENT_LEVEL_CLOUDSAVE(), false},
      {"ENABLE_NAKAMA_CLOUD_MIGRATION", Config::ENABLE_NAKAMA_CLOUD_MIGRATION(), true},
      {"ENABLE_ASSET_BUNDLE_QUEUE", Config::ENABLE_ASSET_BUNDLE_QUEUE(), true},
      {"MAXIMUM_CONCURRENT_DOWNLOADS", Config::MAXIMUM_CONCURRENT_DOWNLOADS(), 2},
      {"MAXIMUM_BUNDLE_RETRIES", Config::MAXIMUM_BUNDLE_RETRIES(), 7},
      {"ENABLE_ASSET_BUNDLE_ANALYTICS", Config::ENABLE_ASSET_BUNDLE_ANALYTICS(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.accessor);
    EXPECT_EQ(c.actual, c.expected);
  }
  // Fields the cache does not give keep their defaults, also inside a nested record.
  EXPECT_EQ(Config::Settings().AssetBundlesConfig.DrawnObjectBundleRetryCooldownInS, 180.0f);
  EXPECT_EQ(Config::Settings().Version, "0.0.0");
  EXPECT_TRUE(Config::Settings().CrashlyticsConfig.EnableCustomReporting);
}

TEST_F(AshvaleAppConfigTest, ACorruptCacheIsDeletedKeptAndReportedOnce) {
  const char* const cases[] = {
      "{not json",
      "[1,2]",
      "null",
      "",
      R"({"AutosaveInterval":"soon"})",
      R"({"AutosaveInterval":null})",
      R"({"CrashlyticsConfig":[]})",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    ReportRecorder recorder;
    LogCapture log;
    StartWithCache(text);

    EXPECT_FALSE(engine.preferences().HasKey(Config::SettingsCacheDbKey));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0].rfind("[Settings] Error while loading cached app settings: ", 0), 0u);
    EXPECT_EQ(Config::AUTO_SAVE_INTERVAL(), 300) << "the defaults stay";
    EXPECT_TRUE(recorder.crashMessages.empty()) << "nothing is reported before the services are up";

    Config::ReportAppInitExceptionIfExists();
    Config::ReportAppInitExceptionIfExists();
    EXPECT_EQ(recorder.crashMessages.size(), 1u);
    EXPECT_EQ(recorder.analyticsNames, std::vector<std::string>{"exception"});
  }
}

TEST_F(AshvaleAppConfigTest, ContextAccessorsAnswerTheirDefaultsWhenKeysAreAbsent) {
  Context::Destroy();  // not even the context exists
  EXPECT_FALSE(Config::CHALLENGE_LEVELS_OPTIONAL());
  EXPECT_EQ(Config::STARTER_PACK_EXPIRATION_TIME(), 600);
  EXPECT_EQ(Config::STARTER_PACK_GEM_AMOUNT(), 250);
  EXPECT_FALSE(Config::ALARM_BONUSES_ENABLED());
  EXPECT_FALSE(Config::TIMED_BUNDLE_CHESTS_ENABLED());
  EXPECT_EQ(Config::PREMIUM_TIMED_BUNDLE_CHESTS_STATE(), 0);
  EXPECT_FALSE(Config::MANUAL_WAKE_SLEEP_ENABLED());
  EXPECT_EQ(Config::PURPLE_STARS_AB_TEST(), 0);
  EXPECT_FALSE(Config::IN_BUNDLE_TEST());
  EXPECT_FALSE(Config::REMOTE_TIMED_BUNDLES_ENABLED());
  EXPECT_EQ(Config::LOCKED_CHEST_APPEARANCE_MULTIPLIER(), 1.0f);
  EXPECT_EQ(Config::LOCKED_CHEST_FREQUENCY_MULTIPLIER(), 1.0f);
  EXPECT_EQ(Config::LOCKED_CHEST_TIER_CONST(), 2.0f);
  EXPECT_EQ(Config::VAVU_REFRESH_TIME(), 24);
  EXPECT_EQ(Config::CHEST_PRICE_MULTIPLIER(), 1.0f);
  EXPECT_EQ(Config::NEST_DROP_TEST_VARIANT(), 0);
  EXPECT_FALSE(Config::BEACONV5_FEATURE_ENABLED());
  EXPECT_FALSE(Config::DRAGON_PAUSE_ENABLED());
  EXPECT_FALSE(Config::START_IN_FIRST_LEVEL());
  EXPECT_EQ(Config::EGG_BANK_DP_THRESHOLD(), 0);
  EXPECT_EQ(Config::LOOT_TABLE_OVERRIDE(), std::nullopt);
  EXPECT_EQ(Config::CAMP_SHOP_TAGS(), std::nullopt);
  EXPECT_EQ(Config::MATCH_OBJECT_DEFINITION_OVERRIDE(), std::nullopt);
  EXPECT_EQ(Config::LEVEL_DATA_OVERRIDE(), std::nullopt);
  EXPECT_EQ(Config::LOOT_DATA_OVERRIDE(), std::nullopt);
  EXPECT_EQ(Config::COMBO_DATA_OVERRIDE(), std::nullopt);
  EXPECT_EQ(Config::CUSTOM_CHALICE_DATA<std::string>(), nullptr);
  EXPECT_EQ(Config::EGG_BANK_DATA<std::string>(), nullptr);
  EXPECT_EQ(Config::LOCKED_LEVEL(), std::nullopt);
}

TEST_F(AshvaleAppConfigTest, ContextAccessorsReadTheirKeys) {
  struct Chalice {
    int reward = 0;
  };
  Put("challenge_levels_optional", true);
  Put("sp_time", 900);
  Put("sp_gem_amount", 500);
  Put("abonus_enabled", true);
  Put("timed_bundle_chests_enabled", true);
  Put("premium_timed_bundle_chests_state", 2);
  Put("dragon_sleep_manual_control_enabled", true);
  Put("purple_star_drop_rate", 3);
  Put("download_asset_bundles", true);
  Put("remote_bundles_enabled", true);
  Put("locked_chest_appearance", 1.5f);
  Put("locked_chest_frequency", 0.5);  // a double reads as a float
  Put("locked_chest_tier", 3);         // so does an int
  Put("vavu_refresh_time", 12);
  Put("locked_chest_cost", 2.5f);
  Put("nest_drop_variant", static_cast<int>(Config::NestDropVariant::High));
  Put("loot_table_override", std::string("loot_b"));
  Put("dragon_pause", true);
  Put("start_in_first_level", true);
  Put("egg_bank_dp_threshold", 40);
  Put("camp_shop_tags", std::string("spring"));
  Put("object_data_override", std::string("objects_b"));
  Put("level_data_override", std::string("levels_b"));
  Put("loot_data_override", std::string("loots_b"));
  Put("combo_data_override", std::string("combos_b"));
  Put("chalice_data", Chalice{7});

  EXPECT_TRUE(Config::CHALLENGE_LEVELS_OPTIONAL());
  EXPECT_EQ(Config::STARTER_PACK_EXPIRATION_TIME(), 900);
  EXPECT_EQ(Config::STARTER_PACK_GEM_AMOUNT(), 500);
  EXPECT_TRUE(Config::ALARM_BONUSES_ENABLED());
  EXPECT_TRUE(Config::TIMED_BUNDLE_CHESTS_ENABLED());
  EXPECT_EQ(Config::PREMIUM_TIMED_BUNDLE_CHESTS_STATE(), 2);
  EXPECT_TRUE(Config::MANUAL_WAKE_SLEEP_ENABLED());
  EXPECT_EQ(Config::PURPLE_STARS_AB_TEST(), 3);
  EXPECT_TRUE(Config::IN_BUNDLE_TEST());
  EXPECT_TRUE(Config::REMOTE_TIMED_BUNDLES_ENABLED());
  EXPECT_EQ(Config::LOCKED_CHEST_APPEARANCE_MULTIPLIER(), 1.5f);
  EXPECT_EQ(Config::LOCKED_CHEST_FREQUENCY_MULTIPLIER(), 0.5f);
  EXPECT_EQ(Config::LOCKED_CHEST_TIER_CONST(), 3.0f);
  EXPECT_EQ(Config::VAVU_REFRESH_TIME(), 12);
  EXPECT_EQ(Config::CHEST_PRICE_MULTIPLIER(), 2.5f);
  EXPECT_EQ(Config::NEST_DROP_TEST_VARIANT(), 2);
  EXPECT_EQ(Config::LOOT_TABLE_OVERRIDE(), "loot_b");
  EXPECT_TRUE(Config::DRAGON_PAUSE_ENABLED());
  EXPECT_TRUE(Config::START_IN_FIRST_LEVEL());
  EXPECT_EQ(Config::EGG_BANK_DP_THRESHOLD(), 40);
  EXPECT_EQ(Config::CAMP_SHOP_TAGS(), "spring");
  EXPECT_EQ(Config::MATCH_OBJECT_DEFINITION_OVERRIDE(), "objects_b");
  EXPECT_EQ(Config::LEVEL_DATA_OVERRIDE(), "levels_b");
  EXPECT_EQ(Config::LOOT_DATA_OVERRIDE(), "loots_b");
  EXPECT_EQ(Config::COMBO_DATA_OVERRIDE(), "combos_b");
  const Chalice* chalice = Config::CUSTOM_CHALICE_DATA<Chalice>();
  ASSERT_NE(chalice, nullptr);
  EXPECT_EQ(chalice->reward, 7);
  EXPECT_EQ(chalice, Config::CUSTOM_CHALICE_DATA<Chalice>()) << "the stored object itself";
}

TEST_F(AshvaleAppConfigTest, AContextValueOfAnotherTypeGivesTheDefaultWithOneWarning) {
  Put("sp_time", std::string("900"));
  LogCapture log;
  EXPECT_EQ(Config::STARTER_PACK_EXPIRATION_TIME(), 600);
  EXPECT_EQ(Config::STARTER_PACK_EXPIRATION_TIME(), 600);
  EXPECT_EQ(log.Messages(platform::LogType::Warning).size(), 1u);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(AshvaleAppConfigTest, BeaconV5ParsesItsTextInAnyLetterCase) {
  struct Case {
    std::string text;
    bool expected;
    bool warns;
  };
  const Case cases[] = {{"TRUE", true, false},   {"True", true, false}, {"false", false, false},
                        {" true ", true, false}, {"yes", false, true},  {"", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Put("beaconV5_enabled", c.text);
    LogCapture log;
    EXPECT_EQ(Config::BEACONV5_FEATURE_ENABLED(), c.expected);
    EXPECT_EQ(log.Messages(platform::LogType::Warning).size(), c.warns ? 1u : 0u);
  }
}

TEST_F(AshvaleAppConfigTest, LockedLevelIsTheFirstEntryStillToUnlock) {
  const double now = UnixSeconds(2024, 3, 1, 12);
  SetDeviceUtc(now);
  const auto at = [&](double offset) { return static_cast<std::int64_t>(now + offset); };
  using Schedule = std::vector<Config::LevelUnlockSchedule>;
  struct Case {
    const char* name;
    Schedule schedule;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"all in the past", {{"Level_1", at(-100)}, {"Level_2", at(-1)}}, std::nullopt},
      {"first future entry at position 2",
       {{"Level_1", at(-100)}, {"Level_2", at(60)}, {"Level_3", at(30)}},
       "Level_2"},
      {"unlocking exactly now is not later", {{"Level_1", at(0)}, {"Level_2", at(1)}}, "Level_2"},
      {"empty list", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Put("lock_level", c.schedule);
    EXPECT_EQ(Config::LOCKED_LEVEL(), c.expected);
  }

  // The server offset moves "now": an hour ahead, the entry 60 s away has unlocked.
  hasServerTime = true;
  serverTime.delta = 3600;
  Put("lock_level", Schedule{{"Level_1", at(60)}});
  EXPECT_EQ(Config::LOCKED_LEVEL(), std::nullopt);
}

TEST_F(AshvaleAppConfigTest, PremiumLand2IsOnlyStrictlyInsideItsWindowOfSynchronisedTime) {
  const double start = UnixSeconds(2018, 7, 31, 10);
  const double end = UnixSeconds(2018, 8, 9, 10);
  hasServerTime = true;
  struct Case {
    const char* name;
    double deviceUtc;
    double delta;
    bool dirty;
    int expected;
  };
  const Case cases[] = {
      {"exactly at the start", start, 0, false, 2},
      {"one second in", start + 1, 0, false, 3},
      {"one second before the end", end - 1, 0, false, 3},
      {"exactly at the end", end, 0, false, 2},
      {"device before the start, server offset inside", start - 10, 20, false, 3},
      {"inside but not synchronised", start + 100, 0, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetDeviceUtc(c.deviceUtc);
    serverTime.delta = c.delta;
    serverTime.dirty = c.dirty;
    EXPECT_EQ(Config::PREMIUM_LAND_2_STATE(), c.expected);
  }
  hasServerTime = false;
  SetDeviceUtc(start + 100);
  EXPECT_EQ(Config::PREMIUM_LAND_2_STATE(), 2) << "no timer service counts as not synchronised";
}

TEST_F(AshvaleAppConfigTest, PreferenceAccessorsUseTheStoreOrTheirDefaults) {
  Config::LoadConfiguration(
      SettingsFile::Parse(R"({"attribution":{"adjustAppToken":"tok"},"links":{"friendsInviteUrl":"https://invite"}})",
                          "test")
          .Value());
  EXPECT_EQ(Config::PROGRESSION_HOME_DUPE_DURATION(), 3600) << "no store yet";
  EXPECT_EQ(Config::PROGRESSION_EVENT_DUPE_DURATION(), 600);
  EXPECT_EQ(Config::FRIENDS_INVITE_URL(), "https://invite");
  EXPECT_EQ(Config::APPLICATION_TOKEN_ADJUST(), "tok");

  hasPreferences = true;
  EXPECT_EQ(Config::PROGRESSION_HOME_DUPE_DURATION(), 3600) << "store without the key";
  preferences.values["progressionDupeDurationHome"] = 7200;
  preferences.values["progressionDupeDurationEvent"] = 300;
  preferences.values["friends_invite_url"] = std::string("https://other");
  EXPECT_EQ(Config::PROGRESSION_HOME_DUPE_DURATION(), 7200);
  EXPECT_EQ(Config::PROGRESSION_EVENT_DUPE_DURATION(), 300);
  EXPECT_EQ(Config::FRIENDS_INVITE_URL(), "https://other");
}

TEST_F(AshvaleAppConfigTest, DenSwitchesTakeContextOverPreferenceAndTheExperimentOverBoth) {
  hasPreferences = true;
  EXPECT_FALSE(Config::DEN_FEATURE_ENABLED());
  EXPECT_EQ(Config::DEN_UNLOCK_DRAGON_POWER_THRESHOLD(), 0);
  EXPECT_EQ(Config::DEN_CREATION_COIN_COST(), 0);

  preferences.values["den_feature_enabled"] = true;
  preferences.values["den_unlock_dragon_power_threshold"] = 10;
  preferences.values["den_creation_coin_cost"] = 100;
  EXPECT_TRUE(Config::DEN_FEATURE_ENABLED()) << "the preference when the context lacks the key";
  EXPECT_EQ(Config::DEN_UNLOCK_DRAGON_POWER_THRESHOLD(), 10);
  EXPECT_EQ(Config::DEN_CREATION_COIN_COST(), 100);

  Put("den_feature_enabled", false);
  Put("den_unlock_dragon_power_threshold", 20);
  Put("den_creation_coin_cost", 200);
  EXPECT_FALSE(Config::DEN_FEATURE_ENABLED()) << "the context wins over the opposite preference";
  EXPECT_EQ(Config::DEN_UNLOCK_DRAGON_POWER_THRESHOLD(), 20);
  EXPECT_EQ(Config::DEN_CREATION_COIN_COST(), 200);

  hasExperiments = true;
  EXPECT_FALSE(Config::DEN_FEATURE_ENABLED()) << "an experiment without the variables keeps the value";
  experiments.variables = {{"enabled", true}, {"dp_threshold", 30}, {"creation_cost", 300}};
  EXPECT_TRUE(Config::DEN_FEATURE_ENABLED());
  EXPECT_EQ(Config::DEN_UNLOCK_DRAGON_POWER_THRESHOLD(), 30);
  EXPECT_EQ(Config::DEN_CREATION_COIN_COST(), 300);
}

TEST_F(AshvaleAppConfigTest, DenSettersStoreUnflushedAndKeepAnExistingContextValue) {
  hasPreferences = true;
  Put("den_creation_coin_cost", 200);
  Config::DEN_CREATION_COIN_COST(50);
  Config::DEN_FEATURE_ENABLED(true);
  EXPECT_EQ(std::any_cast<int>(preferences.values.at("den_creation_coin_cost")), 50);
  EXPECT_EQ(Config::DEN_CREATION_COIN_COST(), 200) << "the context value stays";
  EXPECT_TRUE(Config::DEN_FEATURE_ENABLED()) << "an absent context key is added";
  EXPECT_EQ(preferences.flushes, (std::vector<PreferenceFlush>{PreferenceFlush::Later, PreferenceFlush::Later}));
}

struct DenChestData {
  std::string eventId;
  int points = 0;
  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"eventId", &DenChestData::eventId}, JsonField{"points", &DenChestData::points}};
  }
};

TEST_F(AshvaleAppConfigTest, DenChestSetupDataIsStoredAsJsonAndAbsentWhenEmptyOrUnreadable) {
  EXPECT_EQ(Config::DEN_CHEST_SETUP_DATA<DenChestData>(), std::nullopt) << "no store";
  hasPreferences = true;
  preferences.values["den_chest_setup_data"] = std::string();
  EXPECT_EQ(Config::DEN_CHEST_SETUP_DATA<DenChestData>(), std::nullopt);

  Config::DEN_CHEST_SETUP_DATA(DenChestData{"chest_7", 40});
  EXPECT_EQ(std::any_cast<std::string>(preferences.values.at("den_chest_setup_data")),
            R"({"eventId":"chest_7","points":40})");
  const auto read = Config::DEN_CHEST_SETUP_DATA<DenChestData>();
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->eventId, "chest_7");
  EXPECT_EQ(read->points, 40);

  ReportRecorder recorder;
  preferences.values["den_chest_setup_data"] = std::string("{broken");
  LogCapture log;
  EXPECT_EQ(Config::DEN_CHEST_SETUP_DATA<DenChestData>(), std::nullopt);
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(recorder.crashMessages.size(), 1u);
}

TEST_F(AshvaleAppConfigTest, ChildModeIsReadOnceFromTheEnginePreference) {
  engine.preferences().SetInt("child_mode_on", 1);
  EXPECT_TRUE(Config::CHILD_MODE_ON());
  engine.preferences().SetInt("child_mode_on", 0);
  EXPECT_TRUE(Config::CHILD_MODE_ON());
}

TEST(AVConstsTest, ConfigurationValuesComeFromTheBuildSettingsAndMissingOnesAreReported) {
  LogCapture log;
  AVConsts::LoadConfiguration(SettingsFile::Parse(R"({"crm":{"brellixAppId":"1234567"},)"
                                                  R"("brellixViReq":{"sharedSecret":"s3","seed":"d4"}})",
                                                  "test")
                                  .Value());
  EXPECT_EQ(AVConsts::BRELLIX_APPID(), "1234567");
  EXPECT_EQ(AshvaleAppConfig::BRELLIX_APP_ID(), "1234567");
  EXPECT_EQ(AVConsts::BRELLIX_SECRET(), "s3");
  EXPECT_EQ(AVConsts::BRELLIX_SEED(), "d4");
  EXPECT_EQ(AVConsts::GOOGLE_PLAY_LINK(), "");
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("/links/googlePlayLink"), std::string::npos);
}

TEST(AVConstsTest, KeysWhoseNamesDifferFromTheirTexts) {
  EXPECT_STREQ(AVConsts::SETTINGS__KEY___EGG_BANK_DATA, "sttg/eggbankenabled");
  EXPECT_STREQ(AVConsts::AB_TEST_KEY__LOCKED_CHEST_MERGE_VARIANT, "local_chest_merge_variant");
  EXPECT_STREQ(AVConsts::SETTINGS__KEY___VAVU_REFRESH_TIME, "sttg/kalarefreshtime");
  EXPECT_STREQ(AVConsts::BUNDLE__TIMED_BUNDLE_1__ID, "TimedBundleChest_1");
  EXPECT_STREQ(AVConsts::BUNDLE__TIMED_BUNDLE_9__ID, "TimedBundleChest_9");
  EXPECT_STREQ(AVConsts::BUNDLE__STARTER_PACK__PREMIUM_PACK_ID, "starter_pack");
}

}  // namespace
}  // namespace ashvale
