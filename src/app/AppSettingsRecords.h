#pragma once

#include <tuple>

#include "app/AVConsts.h"
#include "core/JsonRecord.h"

namespace ashvale {

// The friend service's settings inside the application settings.
struct FriendsConfig {
  // Seconds after which the friend service counts its notification list as stale.
  int NotificationPollingInterval = AVConsts::FRIENDS_NOTIFICATIONS_POLLING_INTERVAL_DEFAULT;

  // The friend features are switched off in this build, whatever the settings say.
  bool Enabled() const { return false; }

  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"NotificationPollingInterval", &FriendsConfig::NotificationPollingInterval}};
  }
};

// Rewards, cool-downs (minutes) and daily limits of the rewarded videos.
struct RewardedVideosConfig {
  int ChaliceReward = 1;
  int ChaliceCooldown = 1440;
  int ChaliceDailyLimit = 2;
  int DragonSleepCooldown = 1440;
  int DragonSleepLimit = 2;

  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"ChaliceReward", &RewardedVideosConfig::ChaliceReward},
                      JsonField{"ChaliceCooldown", &RewardedVideosConfig::ChaliceCooldown},
                      JsonField{"ChaliceDailyLimit", &RewardedVideosConfig::ChaliceDailyLimit},
                      JsonField{"DragonSleepCooldown", &RewardedVideosConfig::DragonSleepCooldown},
                      JsonField{"DragonSleepLimit", &RewardedVideosConfig::DragonSleepLimit}};
  }
};

// Download queue and retry settings of the asset bundles.
struct AssetBundlesConfig {
  bool UseBundleQueue = false;
  int MaxConcurrentQueueDownloads = 5;
  int MaxBundleRetries = 3;
  float DrawnObjectBundleRetryCooldownInS = 180.0f;
  bool EnableNimbrelAnalytics = true;

  static constexpr auto JsonFields() {
    return std::tuple{
        JsonField{"UseBundleQueue", &AssetBundlesConfig::UseBundleQueue},
        JsonField{"MaxConcurrentQueueDownloads", &AssetBundlesConfig::MaxConcurrentQueueDownloads},
        JsonField{"MaxBundleRetries", &AssetBundlesConfig::MaxBundleRetries},
        JsonField{"DrawnObjectBundleRetryCooldownInS", &AssetBundlesConfig::DrawnObjectBundleRetryCooldownInS},
        JsonField{"EnableNimbrelAnalytics", &AssetBundlesConfig::EnableNimbrelAnalytics}};
  }
};

}  // namespace ashvale
