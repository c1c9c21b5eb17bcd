#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/AVConsts.h"
#include "app/AppSettingsRecords.h"
#include "app/Context.h"
#include "app/CrashlyticsConfig.h"
#include "app/IPersistencyService.h"
#include "core/JsonRecord.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {

class SettingsFile;

// The application-wide settings behind typed static accessors, each with a fixed default for an
// absent value. Sources: the settings record (restored at start from the cached JSON copy under
// the engine preference "AV_SETTINGS_CACHE"), the settings context "avsettingsctx", and the
// preference store. Time-based accessors read the device's UTC clock and the timer service.
// Main thread only, except Settings(), which other threads may read once start-up has set it.
class AshvaleAppConfig {
 public:
  // The settings record; public fields, JSON by field name.
  struct GameSettingsExperiment {
    std::string Version = "0.0.0";
    std::string BlockingForceUpdateVersion = "0.0.0";
    bool ForceUpdate = false;
    bool AssetBundleEnabled = true;
    ashvale::FriendsConfig Friends;
    int AutosaveInterval = 300;
    bool PLOSSDetectionEnabled = true;
    bool ReportingEnabled = true;
    bool UploadCampToNakamaEnabled = true;
    bool CRMServerAttributesEnabled = true;
    bool LootInfoEnabled = false;
    bool EnableAndroidStorageMigration = false;
    ashvale::RewardedVideosConfig RewardedVideos;
    bool UseAsyncCompressCloudsave = false;
    bool EnableAppleSignIn = true;
    float GameSparksSocketReconnectTimeout = 3.0f;
    bool EnableEventLevelCloudSave = true;
    float GSInitTimeout = 8.0f;
    bool ForceGamesparksConnection = false;
    bool DisableHoldoutReporting = false;
    bool EnableShopOrderOverride = true;
    int SecondsOfFPSToRecord = 20;
    bool AverageFPSEnabled = true;
    bool MemoryStatsEnabled = true;
    bool CommonItemReportingEnabled = true;
    int CloudSaveLevelStatsChunkSize = std::numeric_limits<std::int32_t>::max();
    int CloudSaveLevelDataChunkSize = std::numeric_limits<std::int32_t>::max();
    bool EnableLoadV1Events = true;
    bool EnableLoadV3Events = true;
    int AdSDKInitOption = 3;
    ashvale::CrashlyticsConfig CrashlyticsConfig;
    bool EnableGoogleAdMob = true;
    bool ImportFacebookFriends = false;
    int AssetMapForceCacheFlush = 0;
    int VireqRequestCooldown = 1800;
    bool LocalNotificationEnabled = true;
    bool EnableNakamaMigration = false;
    bool ReportPlayerPrefsEntries = false;
    bool EnableCloudLoggingEvent = false;
    bool ClearAssetMapCacheOnUpdate = true;
    bool UseLegacyEventsFilter = true;
    bool SendVireqUserEventImmediate = false;
    bool PreventLevelSaveDuringSceneSwitch = false;
    ashvale::AssetBundlesConfig AssetBundlesConfig;

    static constexpr auto JsonFields() {
      return std::tuple{
          JsonField{"Version", &GameSettingsExperiment::Version},
          JsonField{"BlockingForceUpdateVersion", &GameSettingsExperiment::BlockingForceUpdateVersion},
          JsonField{"ForceUpdate", &GameSettingsExperiment::ForceUpdate},
          JsonField{"AssetBundleEnabled", &GameSettingsExperiment::AssetBundleEnabled},
          JsonField{"Friends", &GameSettingsExperiment::Friends},
          JsonField{"AutosaveInterval", &GameSettingsExperiment::AutosaveInterval},
          JsonField{"PLOSSDetectionEnabled", &GameSettingsExperiment::PLOSSDetectionEnabled},
          JsonField{"ReportingEnabled", &GameSettingsExperiment::ReportingEnabled},
          JsonField{"UploadCampToNakamaEnabled", &GameSettingsExperiment::UploadCampToNakamaEnabled},
          JsonField{"CRMServerAttributesEnabled", &GameSettingsExperiment::CRMServerAttributesEnabled},
          JsonField{"LootInfoEnabled", &GameSettingsExperiment::LootInfoEnabled},
          JsonField{"EnableAndroidStorageMigration", &GameSettingsExperiment::EnableAndroidStorageMigration},
          JsonField{"RewardedVideos", &GameSettingsExperiment::RewardedVideos},
          JsonField{"UseAsyncCompressCloudsave", &GameSettingsExperiment::UseAsyncCompressCloudsave},
          JsonField{"EnableAppleSignIn", &GameSettingsExperiment::EnableAppleSignIn},
          JsonField{"GameSparksSocketReconnectTimeout", &GameSettingsExperiment::GameSparksSocketReconnectTimeout},
          JsonField{"EnableEventLevelCloudSave", &GameSettingsExperiment::EnableEventLevelCloudSave},
          JsonField{"GSInitTimeout", &GameSettingsExperiment::GSInitTimeout},
          JsonField{"ForceGamesparksConnection", &GameSettingsExperiment::ForceGamesparksConnection},
          JsonField{"DisableHoldoutReporting", &GameSettingsExperiment::DisableHoldoutReporting},
          JsonField{"EnableShopOrderOverride", &GameSettingsExperiment::EnableShopOrderOverride},
          JsonField{"SecondsOfFPSToRecord", &GameSettingsExperiment::SecondsOfFPSToRecord},
          JsonField{"AverageFPSEnabled", &GameSettingsExperiment::AverageFPSEnabled},
          JsonField{"MemoryStatsEnabled", &GameSettingsExperiment::MemoryStatsEnabled},
          JsonField{"CommonItemReportingEnabled", &GameSettingsExperiment::CommonItemReportingEnabled},
          JsonField{"CloudSaveLevelStatsChunkSize", &GameSettingsExperiment::CloudSaveLevelStatsChunkSize},
          JsonField{"CloudSaveLevelDataChunkSize", &GameSettingsExperiment::CloudSaveLevelDataChunkSize},
          JsonField{"EnableLoadV1Events", &GameSettingsExperiment::EnableLoadV1Events},
          JsonField{"EnableLoadV3Events", &GameSettingsExperiment::EnableLoadV3Events},
          JsonField{"AdSDKInitOption", &GameSettingsExperiment::AdSDKInitOption},
          JsonField{"CrashlyticsConfig", &GameSettingsExperiment::CrashlyticsConfig},
          JsonField{"EnableGoogleAdMob", &GameSettingsExperiment::EnableGoogleAdMob},
          JsonField{"ImportFacebookFriends", &GameSettingsExperiment::ImportFacebookFriends},
          JsonField{"AssetMapForceCacheFlush", &GameSettingsExperiment::AssetMapForceCacheFlush},
          JsonField{"VireqRequestCooldown", &GameSettingsExperiment::VireqRequestCooldown},
          JsonField{"LocalNotificationEnabled", &GameSettingsExperiment::LocalNotificationEnabled},
          JsonField{"EnableNakamaMigration", &GameSettingsExperiment::EnableNakamaMigration},
          JsonField{"ReportPlayerPrefsEntries", &GameSettingsExperiment::ReportPlayerPrefsEntries},
          JsonField{"EnableCloudLoggingEvent", &GameSettingsExperiment::EnableCloudLoggingEvent},
          JsonField{"ClearAssetMapCacheOnUpdate", &GameSettingsExperiment::ClearAssetMapCacheOnUpdate},
          JsonField{"UseLegacyEventsFilter", &GameSettingsExperiment::UseLegacyEventsFilter},
          JsonField{"SendVireqUserEventImmediate", &GameSettingsExperiment::SendVireqUserEventImmediate},
          JsonField{"PreventLevelSaveDuringSceneSwitch", &GameSettingsExperiment::PreventLevelSaveDuringSceneSwitch},
          JsonField{"AssetBundlesConfig", &GameSettingsExperiment::AssetBundlesConfig}};
    }
  };

  // When a level unlocks: Unix seconds (UTC).
  struct LevelUnlockSchedule {
    std::string LevelID;
    std::int64_t TimeStamp = 0;

    static constexpr auto JsonFields() {
      return std::tuple{JsonField{"LevelID", &LevelUnlockSchedule::LevelID},
                        JsonField{"TimeStamp", &LevelUnlockSchedule::TimeStamp}};
    }
  };

  enum class NestDropVariant { Control = 0, Balanced = 1, High = 2 };

  // The experiment variables of the offer/optimisation service client.
  class ExperimentOverrides {
   public:
    virtual ~ExperimentOverrides() = default;
    virtual bool GetBoolOrDefault(std::string_view experimentId, std::string_view variable,
                                  bool defaultValue) const = 0;
    virtual int GetIntOrDefault(std::string_view experimentId, std::string_view variable, int defaultValue) const = 0;
  };

  // The timer service's view of the server clock.
  class ServerTime {
   public:
    virtual ~ServerTime() = default;
    // True while the server offset has not been measured (or was lost).
    virtual bool isDirty() const = 0;
    // Server minus device, in seconds.
    virtual double RemoteLocalTimeDelta() const = 0;
  };

  // Where the sources of later layers are found; each answers nullptr while it does not exist.
  struct Sources {
    std::function<IPersistencyService*()> preferences;  // the preference store, once registered
    std::function<const ExperimentOverrides*()> experiments;
    std::function<const ServerTime*()> serverTime;
  };

  static constexpr const char* SettingsCacheDbKey = "AV_SETTINGS_CACHE";
  static constexpr const char* APPLICATION_ID_NIMBREL = "ashvalecna";
  static constexpr const char* kSettingsCacheReportKey = "AV_SETTINGS_CACHE value";
  static constexpr const char* kDensExperiment = "av_dens";
  static constexpr const char* kAdjustAppTokenSetting = "/attribution/adjustAppToken";
  static constexpr const char* kFriendsInviteUrlSetting = "/links/friendsInviteUrl";

  static constexpr bool COMPLETE_TRANSACTIONS = true;
  static constexpr float LOW_COST_SKIP_CAMP_QUEST_MULTIPLIER = 0.2f;
  // True when the engine preference "child_mode_on" is 1; read on first use.
  static bool CHILD_MODE_ON();

  // Configuration values from the build settings (a missing one is reported by its path).
  static void LoadConfiguration(const SettingsFile& settings);
  static const std::string& BRELLIX_APP_ID() { return AVConsts::BRELLIX_APPID(); }
  static const std::string& APPLICATION_TOKEN_ADJUST();

  static void SetSources(Sources sources);
  // Only the experiment overrides: the game root hands in its assignment client's answers once the
  // services have started.
  static void SetExperimentSource(std::function<const ExperimentOverrides*()> experiments);

  // Start-up: the defaults, replaced by the cached record when it reads back. A cache that does not
  // read back is logged, kept for the later report and deleted.
  static void InitApplicationSettings();
  // Reports a cache that failed to load (once): the text as a key, then the exception.
  static void ReportAppInitExceptionIfExists();
  static void LoadRemoteApplicationSettings() {}
  // The remote-settings handler is not attached in this edition.
  static void Subscribe() {}
  static void Unsubscribe() {}

  static const GameSettingsExperiment& Settings();

  // From the settings record.
  static bool FRIEND_REPORTING_ENABLED() { return Settings().ReportingEnabled; }
  static bool PROGRESS_LOSS_DETECTION_ENABLED() { return Settings().PLOSSDetectionEnabled; }
  static bool LOCAL_NOTIFICATIONS_ENABLED() { return Settings().LocalNotificationEnabled; }
  static bool CLEAR_ASSETMAP_CACHE_ON_UPDATE() { return Settings().ClearAssetMapCacheOnUpdate; }
  static int RV_CHALICE_REWARD() { return Settings().RewardedVideos.ChaliceReward; }
  static int RV_CHALICE_COOLDOWN() { return Settings().RewardedVideos.ChaliceCooldown; }
  static int RV_CHALICE_DAILY_THRESHOLD() { return Settings().RewardedVideos.ChaliceDailyLimit; }
  static int RV_DRAGON_SLEEP_COOLDOWN() { return Settings().RewardedVideos.DragonSleepCooldown; }
  static int RV_DRAGON_SLEEP_DAILY_THRESHOLD() { return Settings().RewardedVideos.DragonSleepLimit; }
  static bool ASSET_BUNDLE_ENABLED() { return Settings().AssetBundleEnabled; }
  static int FRIENDS_NOTIFICATIONS_POLLING_INTERVAL() { return Settings().Friends.NotificationPollingInterval; }
  static bool UPLOAD_CAMP_TO_NAKAMA_ENABLED() { return Settings().UploadCampToNakamaEnabled; }
  static int AUTO_SAVE_INTERVAL() { return Settings().AutosaveInterval; }
  static bool ENABLE_EVENT_LEVEL_CLOUDSAVE() { return Settings().EnableEventLevelCloudSave; }
  static bool ENABLE_NAKAMA_CLOUD_MIGRATION() { return Settings().EnableNakamaMigration; }
  static bool ENABLE_ASSET_BUNDLE_QUEUE() { return Settings().AssetBundlesConfig.UseBundleQueue; }
  static int MAXIMUM_CONCURRENT_DOWNLOADS() { return Settings().AssetBundlesConfig.MaxConcurrentQueueDownloads; }
  static int MAXIMUM_BUNDLE_RETRIES() { return Settings().AssetBundlesConfig.MaxBundleRetries; }
  static bool ENABLE_ASSET_BUNDLE_ANALYTICS() { return Settings().AssetBundlesConfig.EnableNimbrelAnalytics; }

  // Fixed values.
  static constexpr bool PREMIUM_LAND_ENABLED() { return true; }
  static constexpr bool STARTER_PACK_ENABLED() { return true; }
  static constexpr bool REWARDED_VIDEO_ENABLED() { return true; }
  static constexpr bool RETENTION_CHESTS_ENABLED() { return true; }
  static constexpr bool DAILY_QUEST_ENABLED() { return true; }
  static constexpr bool CHALLENGE_LEVELS_ENABLED() { return true; }
  static constexpr bool CHALLENGE_LEVEL_VERSION_2_ACTIVE() { return true; }
  static constexpr bool LOOT_BOX_INFO_ENABLED() { return true; }
  static constexpr int PREMIUM_SHOP_2_STATE() { return 1; }
  static constexpr int CHALLENGE_LEVEL_VERSION_2_VARIANT() { return 1; }
  static constexpr int CHALLENGE_LEVEL_VARIANT() { return 0; }

  // From the settings context; the default when the key is absent (or holds another type).
  static bool CHALLENGE_LEVELS_OPTIONAL();
  static int STARTER_PACK_EXPIRATION_TIME();
  static int STARTER_PACK_GEM_AMOUNT();
  static bool ALARM_BONUSES_ENABLED();
  static bool TIMED_BUNDLE_CHESTS_ENABLED();
  static int PREMIUM_TIMED_BUNDLE_CHESTS_STATE();
  static bool MANUAL_WAKE_SLEEP_ENABLED();
  static int PURPLE_STARS_AB_TEST();
  static bool IN_BUNDLE_TEST();
  static bool REMOTE_TIMED_BUNDLES_ENABLED();
  static float LOCKED_CHEST_APPEARANCE_MULTIPLIER();
  static float LOCKED_CHEST_FREQUENCY_MULTIPLIER();
  static float LOCKED_CHEST_TIER_CONST();
  static int VAVU_REFRESH_TIME();
  static float CHEST_PRICE_MULTIPLIER();
  static int NEST_DROP_TEST_VARIANT();
  // The stored text read as a boolean ("True"/"False" in any letter case).
  static bool BEACONV5_FEATURE_ENABLED();
  static std::optional<std::string> LOOT_TABLE_OVERRIDE();
  static bool DRAGON_PAUSE_ENABLED();
  static bool START_IN_FIRST_LEVEL();
  static int EGG_BANK_DP_THRESHOLD();
  static std::optional<std::string> CAMP_SHOP_TAGS();
  static std::optional<std::string> MATCH_OBJECT_DEFINITION_OVERRIDE();
  static std::optional<std::string> LEVEL_DATA_OVERRIDE();
  static std::optional<std::string> LOOT_DATA_OVERRIDE();
  static std::optional<std::string> COMBO_DATA_OVERRIDE();
  // The stored records themselves (stored as T), or nullptr when absent.
  // "lock_level" holds a std::vector<LevelUnlockSchedule>.
  template <class ChaliceTestData>
  static const ChaliceTestData* CUSTOM_CHALICE_DATA() {
    return Context::GetInstance().GetDataAs<ChaliceTestData>(AVConsts::SETTINGS__CONTEXT_KEY,
                                                             AVConsts::AB_TEST_KEY__CHALICE_DATA);
  }
  template <class QVEggBankExperiment>
  static const QVEggBankExperiment* EGG_BANK_DATA() {
    return Context::GetInstance().GetDataAs<QVEggBankExperiment>(AVConsts::SETTINGS__CONTEXT_KEY,
                                                                 AVConsts::AB_TEST_KEY__EGG_BANK);
  }

  // From the preference store.
  static std::string FRIENDS_INVITE_URL();
  static int PROGRESSION_HOME_DUPE_DURATION();
  static int PROGRESSION_EVENT_DUPE_DURATION();
  // The stored JSON of the den chest set-up; none when the text is absent or empty, or does not read.
  template <class DenChestData>
  static std::optional<DenChestData> DEN_CHEST_SETUP_DATA() {
    const std::string text = ReadPreferenceText(AVConsts::DEN_CHEST_SETUP_DATA);
    if (text.empty()) return std::nullopt;
    try {
      DenChestData value{};
      platform::ParseJson<OrderedJson>(text).get_to(value);
      return value;
    } catch (const std::exception& error) {
      ReportUnreadablePreference(AVConsts::DEN_CHEST_SETUP_DATA, error);
      return std::nullopt;
    }
  }
  template <class DenChestData>
  static void DEN_CHEST_SETUP_DATA(const DenChestData& value) {
    OrderedJson json = value;
    WritePreferenceText(AVConsts::DEN_CHEST_SETUP_DATA, platform::DumpJson(json));
  }

  // Layered: the context value, else the preference; an "av_dens" experiment variable overrides both.
  static bool DEN_FEATURE_ENABLED();
  static int DEN_UNLOCK_DRAGON_POWER_THRESHOLD();
  static int DEN_CREATION_COIN_COST();
  // Store the preference (not flushed) and add the context value only when the key is absent there.
  static void DEN_FEATURE_ENABLED(bool value);
  static void DEN_UNLOCK_DRAGON_POWER_THRESHOLD(int value);
  static void DEN_CREATION_COIN_COST(int value);

  // Time-based.
  static int PREMIUM_LAND_2_STATE();
  static std::optional<std::string> LOCKED_LEVEL();

 private:
  static std::string ReadPreferenceText(std::string_view key);
  static void WritePreferenceText(std::string_view key, const std::string& text);
  static void ReportUnreadablePreference(std::string_view key, const std::exception& error);
};

}  // namespace ashvale
