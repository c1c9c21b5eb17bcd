#pragma once

#include <string>

namespace ashvale {

class SettingsFile;

// Named constants shared by many subsystems: keys of the settings context and of the preference
// store, experiment keys, store and funnel identifiers for analytics, bundle ids and a few numeric
// defaults. The parent company's ids and secrets and the store link are build settings, loaded once
// at start-up by LoadConfiguration.
class AVConsts {
 public:
  // Reads the configuration values from the build settings; a missing one is reported by its
  // setting path and reads as the empty text.
  static void LoadConfiguration(const SettingsFile& settings);

  // The app's numeric id at the parent company's services (7 decimal digits).
  static const std::string& BRELLIX_APPID();
  // Shared secret and seed of the parent company's token generator (32 lower-case hex digits each).
  static const std::string& BRELLIX_SECRET();
  static const std::string& BRELLIX_SEED();
  // The app's store page (the store's market scheme with the app's package id).
  static const std::string& GOOGLE_PLAY_LINK();
  // The game's tips web page, opened from the settings.
  static const std::string& TIPS_PAGE_LINK();
  // The China edition's terms of service and privacy policy, opened from the terms dialog.
  static const std::string& TERMS_OF_SERVICE_LINK();
  static const std::string& PRIVACY_POLICY_LINK();

  // Setting paths of the configuration values.
  static constexpr const char* kBrellixAppIdSetting = "/crm/brellixAppId";
  static constexpr const char* kBrellixSecretSetting = "/brellixViReq/sharedSecret";
  static constexpr const char* kBrellixSeedSetting = "/brellixViReq/seed";
  static constexpr const char* kGooglePlayLinkSetting = "/links/googlePlayLink";
  static constexpr const char* kTipsPageLinkSetting = "/links/tipsPageLink";
  static constexpr const char* kTermsOfServiceLinkSetting = "/links/termsOfServiceLink";
  static constexpr const char* kPrivacyPolicyLinkSetting = "/links/privacyPolicyLink";

  // Numbers.
  static constexpr float GEM_COST_PER_EVENT_CURRENCY_EVENT_OVER_OFFER = 0.15f;
  static constexpr int NUMBER_OF_REWARDS_TO_UNLOCK_EVENT_OVER_OFFER = 3;
  static constexpr int NUMBER_OF_REWARDS_TO_UNLOCK_QUICK_EVENT_OVER_OFFER = 1;
  static constexpr int AUTO_SAVE_INTERVAL_DEFAULT = 300;
  static constexpr int MAX_BYTES_PER_ANALYTICS_EVENT = 65536;
  static inline int FRIENDS_NOTIFICATIONS_POLLING_INTERVAL_DEFAULT = 30;
  static constexpr int FRIENDS_REPORT_MIN_CHARACTER = 1;
  static constexpr int SYNC_DATA_VERSION_KEY = -1;
  static constexpr int PROGRESSION_DUPE_DURATION_HOME_DEFAULT = 3600;
  static constexpr int PROGRESSION_DUPE_DURATION_EVENT_DEFAULT = 600;

  // Preference-store keys.
  static constexpr const char* FRIENDS_INVITE_URL = "friends_invite_url";
  static constexpr const char* PROGRESSION_DUPE_DURATION_HOME_FIELD = "progressionDupeDurationHome";
  static constexpr const char* PROGRESSION_DUPE_DURATION_EVENT_FIELD = "progressionDupeDurationEvent";
  static constexpr const char* PERSISTENCY_KEY__BUNDLE_STATUS_KEY_PREFIX = "bundlestatus/";
  static constexpr const char* PERSISTENCY_KEY__TIMER_MANAGER_DATA = "av__timermanager";
  static constexpr const char* DEN_FEATURE_ENABLED = "den_feature_enabled";
  static constexpr const char* DEN_UNLOCK_DRAGON_POWER_THRESHOLD = "den_unlock_dragon_power_threshold";
  static constexpr const char* DEN_CREATION_COIN_COST = "den_creation_coin_cost";
  static constexpr const char* DEN_CHEST_SETUP_DATA = "den_chest_setup_data";

  // The den chest's preference keys (all in the game's preference store).
  struct DenChestEventKeys {
    // int, absent = -1: the level of the chest the player may claim; -1 or absent: none.
    static constexpr const char* CLAIMABLE_DEN_CHEST = "ashvale_den_chest_event_claimable_den_chest";
    // string: the chest event (its leaderboard) the claimable chest comes from.
    static constexpr const char* CLAIMABLE_DENCHEST_LEADERBOARD_ID =
        "ashvale_den_chest_event_claimable_den_chest_leaderboard_id";
    // string; absent: the player's current den. The den of the player's first points of the event.
    static constexpr const char* FIRST_PROGRESS_DEN_ID = "ashvale_den_chest_event_first_progress_den_id";
    // bool: the player has scored chest points in the current event.
    static constexpr const char* HAS_MADE_PROGRESS = "ashvale_den_chest_point_has_made_progress";
    // bool: the player reached the first chest threshold in the current event.
    static constexpr const char* DEN_CHEST_PASSED_ELIGIBILITY = "ashvale_den_chest_event_passsed_eligibility";
    // string: the chest event whose end notification the player waits for. The key reads like the
    // progress flag's, but installs have it stored under this name.
    static constexpr const char* EXPECTED_END_NOTIFICATION_ID = "ashvale_den_chest_has_made_progress";
    // string (a JSON int array): the chest level thresholds of the last loaded event.
    static constexpr const char* DEN_CHEST_THRESHOLDS = "ashvale_den_chest_event_den_chest_thresholds";
    // int: how often the event-complete notice was given for the last played event.
    static constexpr const char* EVENT_COMPLETE_COMMUNICATION_COUNT_KEY =
        "ashvale_den_chest_event_event_complete_communication_count";
    // string: the last played chest event.
    static constexpr const char* EVENT_COMPLETE_COMMUNICATION_LAST_EVENT_ID_KEY =
        "ashvale_den_chest_event_event_complete_communication_last_event_id";
    // int: chest points earned but not yet accepted by the server, and the event they belong to.
    static constexpr const char* TRANSIENT_POINTS = "ashvale_den_chest_event_transient_points";
    static constexpr const char* TRANSIENT_POINTS_EVENT_ID = "ashvale_den_chest_event_transient_points_event_id";
    // string (a JSON string array): the chest events whose end notification was handled.
    static constexpr const char* PROCESSED_END_NOTIFICATION_IDS =
        "ashvale_den_chest_event_processed_end_notification_ids";
  };

  // Store types: the sources of purchases in analytics.
  static constexpr const char* STORE_TYPE__EGG = "egg_shop";
  static constexpr const char* STORE_TYPE__IAP = "iap";
  static constexpr const char* STORE_TYPE__CODE_REDEEM = "code_redeem";
  static constexpr const char* STORE_TYPE__BUILD = "build_shop";
  static constexpr const char* STORE_TYPE__SHOP = "shop";
  static constexpr const char* STORE_TYPE__VAVU = "vavu_shop";
  static constexpr const char* STORE_TYPE__BOUTIQUE = "boutique_shop";
  static constexpr const char* STORE_TYPE__BOON = "boon_shop";
  static constexpr const char* STORE_TYPE__DRAGONHOUSE_INVENTORY = "dh_inventory";
  static constexpr const char* STORE_TYPE__DRAGONHOUSE_GACHA = "dh_gacha";
  static constexpr const char* STORE_TYPE__DRAGONHOUSE_DAILYDEALS = "dh_dailydeals";
  static constexpr const char* STORE_TYPE__DRAGONHOUSE_SHOP = "dh_shop";
  static constexpr const char* STORE_TYPE__DRAGONHOUSE_IAP = "dh_iap";
  static constexpr const char* STORE_TYPE__PREMIUM_LAND = "premium_land";
  static constexpr const char* STORE_TYPE__PREMIUM_LAND_2 = "premium_land_2";
  static constexpr const char* STORE_TYPE__PREMIUM_LAND_2a = "premium_land_2a";
  static constexpr const char* STORE_TYPE__PREMIUM_LAND_2b = "premium_land_2b";
  static constexpr const char* STORE_TYPE__PREMIUM_LAND_2c = "premium_land_2c";
  static constexpr const char* STORE_TYPE__PREMIUM_LAND_3 = "premium_land_3";
  static constexpr const char* STORE_TYPE__STARTER_PACK = "starter_pack";
  static constexpr const char* STORE_TYPE__GACHA = "gacha";
  static constexpr const char* STORE_TYPE__EVENT_TIMED_OFFER = "event_offer";
  static constexpr const char* STORE_TYPE__CRM = "crm";
  static constexpr const char* STORE_TYPE__ROYAL_PASS = "royal_pass";
  static constexpr const char* STORE_TYPE__ARCADIA = "arcadia";
  static constexpr const char* STORE_TYPE__TIMEDBUNDLECHEST = "timedbundlechest";

  // Store funnel event types.
  static constexpr const char* STORE_FUNNEL_EVENT_TYPE__STORE_OPEN = "storeOpen";
  static constexpr const char* STORE_FUNNEL_EVENT_TYPE__REDEEM_CODE_OPEN = "redeemCodeOpen";
  static constexpr const char* STORE_FUNNEL_EVENT_TYPE__REDEEM_CODE_SUBMIT = "redeemCodeSubmit";
  static constexpr const char* STORE_FUNNEL_EVENT_TYPE__ITEM_CLICKED = "itemClicked";
  static constexpr const char* STORE_FUNNEL_EVENT_TYPE__CANCEL = "cancel";
  static constexpr const char* STORE_FUNNEL_EVENT_TYPE__FAIL = "fail";
  static constexpr const char* STORE_FUNNEL_EVENT_TYPE__SUCCESS = "success";
  static constexpr const char* STORE_FUNNEL_EVENT_TYPE__PENDING = "pending";
  static constexpr const char* STORE_FUNNEL_EVENT_TYPE__ACHIEVE = "achieve";
  static constexpr const char* STORE_FUNNEL_EVENT_TYPE__STARTER_PACK_CLICKED = "starterPackClicked";
  static constexpr const char* STORE_FUNNEL_EVENT_TYPE__STORE_CLOSE = "storeClose";

  // Cloud-save funnel event types.
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__OPEN_SETTINGS = "open";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__FB_CONNECT = "fb_connect";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__FB_LINK = "fb_link";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__APPLE_CONNECT = "apple_connect";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__APPLE_SUCCESS = "apple_success";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__APPLE_FAIL = "apple_fail";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__APPLE_ERROR = "apple_error";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__APPLE_REVOKED = "apple_revoked";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__APPLE_LOGOUT = "apple_logout";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__CLOUD_SUCCESS = "cloud_success";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__CLOUD_FAIL = "cloud_fail";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__GIFT_REWARDED = "claim_gift";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__CLOUD_LOGGING = "cloud_logging";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__CLOUD_DEACTIVATE = "deactivate";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__REMOTE_SAVE_FOUND = "save_found";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__RETRIEVE_REMOTE_SAVE = "retrieve_save";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__RETRIEVE_REMOTE_SAVE_CONFIRM = "retrieve_save_confirm";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__RETRIEVE_REMOTE_SAVE_CONFIRM2 = "retrieve_save_confirm2";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__RETRIEVE_REMOTE_SAVE_CANCEL = "retrieve_save_cancel";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__RETRIEVE_REMOTE_SAVE_CANCEL2 = "retrieve_save_cancel2";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__RETRIEVE_REMOTE_SAVE_ABORT = "retrieve_save_abort";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__RETRIEVE_REMOTE_SAVE_CLOSE = "retrieve_save_close";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__RETRIEVE_REMOTE_SUCCESS = "retrieve_success";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__RETRIEVE_REMOTE_FAIL = "retrieve_fail";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__KEEP_LOCAL_SAVE = "keep_current";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__UPLOAD_LOCAL_TO_REMOTE = "upload_save";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__UPLOAD_LOCAL_TO_REMOTE_CONFIRM = "upload_save_confirm";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__UPLOAD_LOCAL_TO_REMOTE_CANCEL = "upload_save_cancel";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__DONT_UPLOAD_LOCAL_TO_REMOTE = "dont_upload";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__UPLOAD_LOCAL_TO_REMOTE_SUCCESS = "upload_success";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__UPLOAD_LOCAL_TO_REMOTE_FAIL = "upload_fail";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__CLOUD_ACTIVATE = "activate";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__CLOUD_REACTIVATE = "reactivate";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__CLOUD_BOOTSTRAP = "bootstrap";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__CLOUD_BOOTSTRAP_SUCCESS = "bootstrap_success";
  static constexpr const char* CLOUD_FUNNEL_EVENT_TYPE__NK_OWNERSHIP = "ownership";

  // Cloud-save funnel screens.
  static constexpr const char* CLOUD_FUNNEL_SCREEN__MAP = "map";
  static constexpr const char* CLOUD_FUNNEL_SCREEN__SETTINGS = "cloud_settings";
  static constexpr const char* CLOUD_FUNNEL_SCREEN__SAVE_FOUND = "cloud_save_found";
  static constexpr const char* CLOUD_FUNNEL_SCREEN__UPLOAD_CHOICE = "cloud_upload_choice";

  // The settings context, and the older settings keys that the A/B-test utilities map the
  // experiment keys to when they persist and load that context.
  static constexpr const char* SETTINGS__CONTEXT_KEY = "avsettingsctx";
  static constexpr const char* SETTINGS__KEY__IAP_ACTIVE_ITEMS_FILTER_ENABLED = "sttg/iapitemfilterenabled";
  static constexpr const char* SETTINGS__KEY__STARTER_PACK_ENABLED = "sttg/starterpackenabled";
  static constexpr const char* SETTINGS__KEY__PREMIUM_LAND_ENABLED = "sttg/premiumlandenabled";
  static constexpr const char* SETTINGS__KEY__LOCAL_NOTIF_ENABLED = "sttg/localnotifenabled";
  static constexpr const char* SETTINGS__KEY__REWARDED_VIDEO_ENABLED = "sttg/rewardedenabled";
  static constexpr const char* SETTINGS__KEY__CHALICE_DATA = "sttg/chalicedata";
  static constexpr const char* SETTINGS__KEY__ALARM_BONUSES_ENABLED = "sttg/alarmbonusenabled";
  static constexpr const char* SETTINGS__KEY__RETENTION_CHESTS_ENABLED = "sttg/retentionchestsenabled";
  static constexpr const char* SETTINGS__KEY__QUEST_ENABLED = "sttg/questenabled";
  static constexpr const char* SETTINGS__KEY__TIMED_BUNDLES_ENABLED = "sttg/timedchestbundlesenabled";
  static constexpr const char* SETTINGS__KEY__PREMIUM_TIMED_BUNDLE_CHESTS_STATE = "sttg/premiumtimedbundlecheststate";
  static constexpr const char* SETTINGS__KEY__CHALLENGE_LEVELS_ENABLED = "sttg/challengelevelsenabled";
  static constexpr const char* SETTINGS__KEY__PREMIUM_LAND_2_STATE = "sttg/premiumland2state";
  static constexpr const char* SETTINGS__KEY__PREMIUM_SHOP_2_STATE = "sttg/premiumshop2state";
  static constexpr const char* SETTINGS__KEY__CHALLENGE_LEVEL_2_VARIANT = "sttg/challengeversion2";
  static constexpr const char* SETTINGS__KEY__LOCKED_CHEST_MERGE_VARIANT = "sttg/lockedchestmerge";
  static constexpr const char* SETTINGS__KEY__PURPLE_STAR_DROP_RATE = "sttg/purplestardroprate";
  static constexpr const char* SETTINGS__KEY__DOWNLOAD_ASSET_BUNDLES = "sttg/downloadassetbundles";
  static constexpr const char* SETTINGS__KEY__PEPPE_ENABLED = "sttg/peppeenabled";
  static constexpr const char* SETTINGS__KEY__MANUAL_WAKE_SLEEP_ENABLED = "sttg/manualwakesleepenabled";
  static constexpr const char* SETTINGS__KEY__INITIAL_GEM_AMOUNT = "sttg/initialgemamount";
  static constexpr const char* SETTINGS__KEY___LOCKED_CHEST_APPEARANCE = "sttg/lockedchestappearance";
  static constexpr const char* SETTINGS__KEY___LOCKED_CHEST_FREQUENCY = "sttg/lockedchestfrequency";
  static constexpr const char* SETTINGS__KEY___LOCKED_CHEST_TIER = "sttg/lockedchesttier";
  static constexpr const char* SETTINGS__KEY___LOCKED_CHEST_COST = "sttg/lockedchestcost";
  static constexpr const char* SETTINGS__KEY___VAVU_REFRESH_TIME = "sttg/kalarefreshtime";
  static constexpr const char* SETTINGS__KEY___EGG_BANK_DATA = "sttg/eggbankenabled";
  static constexpr const char* SETTINGS__KEY___NEST_DROP_VARIANT = "sttg/nestdropvariant";

  // Experiment (A/B-test) keys, which are also the keys of the settings context; and the tags.
  static constexpr const char* AB_TEST_KEY__STARTER_PACK_ENABLED = "sp_enabled";
  static constexpr const char* AB_TEST_KEY__STARTER_PACK_GEM_AMOUNT = "sp_gem_amount";
  static constexpr const char* AB_TEST_KEY__STARTER_EXPIRATION_TIME = "sp_time";
  static constexpr const char* AB_TEST_KEY__PREMIUM_LAND_ENABLED = "pl_enabled";
  static constexpr const char* AB_TEST_KEY__LOCAL_NOTIF_ENABLED = "ln_enabled";
  static constexpr const char* AB_TEST_KEY__REWARDED_VIDEO_ENABLED = "rv_enabled";
  static constexpr const char* AB_TEST_KEY__CHALICE_DATA = "chalice_data";
  static constexpr const char* AB_TEST_KEY__ALARM_BONUSES_ENABLED = "abonus_enabled";
  static constexpr const char* AB_TEST_KEY__RETENTION_CHESTS_ENABLED = "retention_chests_enabled";
  static constexpr const char* AB_TEST_KEY__QUEST_ENABLED = "dq_enabled";
  static constexpr const char* AB_TEST_KEY__TIMED_BUNDLES_ENABLED = "timed_bundle_chests_enabled";
  static constexpr const char* AB_TEST_KEY__PREMIUM_TIMED_BUNDLE_CHESTS_STATE = "premium_timed_bundle_chests_state";
  static constexpr const char* AB_TEST_KEY__CHALLENGE_LEVELS_ENABLED = "challenge_levels_enabled";
  static constexpr const char* AB_TEST_KEY__CHALLENGE_LEVELS_OPTIONAL = "challenge_levels_optional";
  static constexpr const char* AB_TEST_KEY__PREMIUM_LAND_2_STATE = "premium_land_2_state";
  static constexpr const char* AB_TEST_KEY__PREMIUM_SHOP_2_STATE = "premium_shop_2_state";
  static constexpr const char* AB_TEST_KEY__CHALLENGE_VERSION_2 = "challenge_version_2";
  static constexpr const char* AB_TEST_KEY__LOCKED_CHEST_MERGE_VARIANT = "local_chest_merge_variant";
  static constexpr const char* AB_TEST_KEY__PURPLE_STAR_DROP_RATE = "purple_star_drop_rate";
  static constexpr const char* AB_TEST_KEY__PEPPE_ENABLED = "peppe_enabled";
  static constexpr const char* AB_TEST_KEY__DRAGON_SLEEP_MANUAL_CONTROL_ENABLED = "dragon_sleep_manual_control_enabled";
  static constexpr const char* AB_TEST_KEY__REMOTE_TIMED_BUNDLES_ENABLED = "remote_bundles_enabled";
  static constexpr const char* AB_TEST_KEY__DOWNLOAD_ASSET_BUNDLES = "download_asset_bundles";
  static constexpr const char* AB_TEST_KEY__LOCKED_CHEST_APPEARANCE = "locked_chest_appearance";
  static constexpr const char* AB_TEST_KEY__LOCKED_CHEST_FREQUENCY = "locked_chest_frequency";
  static constexpr const char* AB_TEST_KEY__LOCKED_CHEST_TIER = "locked_chest_tier";
  static constexpr const char* AB_TEST_KEY__LOCKED_CHEST_COST = "locked_chest_cost";
  static constexpr const char* AB_TEST_KEY__NEST_DROP_VARIANT = "nest_drop_variant";
  static constexpr const char* AB_TEST_KEY__VAVU_REFRESH_TIME = "vavu_refresh_time";
  static constexpr const char* AB_TEST_KEY__INITIAL_GEM_AMOUNT = "initial_gem_amount";
  static constexpr const char* AB_TEST_KEY__EGG_BANK = "egg_bank";
  static constexpr const char* AB_TEST_LOOT_TABLE_OVERRIDE = "loot_table_override";
  static constexpr const char* AB_TEST_KEY__DRAGON_PAUSE = "dragon_pause";
  static constexpr const char* AB_TEST_KEY__START_IN_FIRST_LEVEL = "start_in_first_level";
  static constexpr const char* AB_TEST_KEY__EGG_BANK_DP_THRESHOLD = "egg_bank_dp_threshold";
  static constexpr const char* AB_TEST_KEY__LOCK_LEVEL = "lock_level";
  static constexpr const char* AB_TEST_CAMP_SHOP_TAGS = "camp_shop_tags";
  static constexpr const char* AB_TEST_OBJECT_DATA_OVERRIDE = "object_data_override";
  static constexpr const char* AB_TEST_LEVEL_DATA_OVERRIDE = "level_data_override";
  static constexpr const char* AB_TEST_LOOT_DATA_OVERRIDE = "loot_data_override";
  static constexpr const char* AB_TEST_COMBO_DATA_OVERRIDE = "combo_data_override";
  static constexpr const char* AB_TEST_CHINA_FUNNEL = "china_funnel";
  static constexpr const char* AB_TEST_BEACON_V5 = "beaconV5_enabled";
  static constexpr const char* TAG_FIELD_DEFAULT = "default";
  static constexpr const char* IAP_AB_TEST_DATA_KEY = "iap_tags";

  // Offer bundle ids.
  static constexpr const char* BUNDLE__STARTER_PACK__ID = "starter_pack_bundle";
  static constexpr const char* BUNDLE__STARTER_PACK__PREMIUM_PACK_ID = "starter_pack";
  static constexpr const char* BUNDLE__STARTER_PACK_EXPIRED__ID = "starter_pack_expired_bundle";
  static constexpr const char* BUNDLE__STARTER_PACK_GOLDCHEST__ID = "starter_pack_goldchest_bundle";
  static constexpr const char* BUNDLE__TIMED_BUNDLE_1__ID = "TimedBundleChest_1";
  static constexpr const char* BUNDLE__TIMED_BUNDLE_2__ID = "TimedBundleChest_2";
  static constexpr const char* BUNDLE__TIMED_BUNDLE_3__ID = "TimedBundleChest_3";
  static constexpr const char* BUNDLE__TIMED_BUNDLE_4__ID = "TimedBundleChest_4";
  static constexpr const char* BUNDLE__TIMED_BUNDLE_5__ID = "TimedBundleChest_5";
  static constexpr const char* BUNDLE__TIMED_BUNDLE_6__ID = "TimedBundleChest_6";
  static constexpr const char* BUNDLE__TIMED_BUNDLE_7__ID = "TimedBundleChest_7";
  static constexpr const char* BUNDLE__TIMED_BUNDLE_8__ID = "TimedBundleChest_8";
  static constexpr const char* BUNDLE__TIMED_BUNDLE_9__ID = "TimedBundleChest_9";
  static constexpr const char* BUNDLE__TIMED_REMOTE_TEST_ID = "remotetimedbundle_test";
  static constexpr const char* BUNDLE__BABY_DRAGON_PACK = "baby_dragons_1";
  static constexpr const char* BUNDLE__BABY_DRAGON_PACK_2 = "baby_dragons_2";
  static constexpr const char* BUNDLE__BABY_DRAGON_PACK_3 = "baby_dragons_3";
};

}  // namespace ashvale
