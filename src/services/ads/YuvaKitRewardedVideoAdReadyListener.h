#pragma once

#include <memory>
#include <optional>
#include <string>

#include "services/ads/AdEvent.h"
#include "services/store/YuvaKitAdvertising.h"

namespace ashvale {

// Told by the partner SDK each time a rewarded video has loaded. The SDK calls it on its own
// thread; the listener hands the report to the main thread (RunInMainThread), so the ready flag, the
// ad and the loaded event are only ever seen there. A later ready ad replaces the earlier one.
class YuvaKitRewardedVideoAdReadyListener final
    : public Yuvalo::YuvaKit::Api::Advertising::IRewardedVideoAdReadyListener,
      public std::enable_shared_from_this<YuvaKitRewardedVideoAdReadyListener> {
 public:
  using RewardedVideoAd = Yuvalo::YuvaKit::Api::Advertising::IRewardedVideoAd;

  // Main thread only.
  bool IsAdReady() const { return m_isAdReady; }
  const std::shared_ptr<RewardedVideoAd>& Ad() const { return m_ad; }
  // Raised on the main thread with the ad's mediation adapter class name (none without an ad).
  AdEvent<const std::optional<std::string>&> OnRewardedVideoLoaded;

  // Any thread (the SDK's).
  void OnAdReady(std::shared_ptr<RewardedVideoAd> ad) override;
  // What OnAdReady hands to the main thread: keeps the ad, then raises the loaded event.
  void AdReadyOnMainThread(std::shared_ptr<RewardedVideoAd> ad);

 private:
  bool m_isAdReady = false;
  std::shared_ptr<RewardedVideoAd> m_ad;
};

}  // namespace ashvale
