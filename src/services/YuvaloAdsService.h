#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/IAdsService.h"
#include "core/AbstractService.h"
#include "net/Logger.h"
#include "services/ads/AdEvent.h"
#include "services/ads/YuvaKitRewardedVideoAdReadyListener.h"

namespace ashvale {

// Rewarded videos through the publishing partner's SDK. The SDK's switch for rewarded videos is
// asked once, when the service starts; PrepareRewardedVideo registers one ready listener with the
// SDK, once. The partner reports on its own thread; what reaches game code (the ready flag, the
// loaded event, the completion callback) runs on the main thread, handed over by RunInMainThread.
// A video is offered only while child mode is off, videos are switched on and an ad has loaded; a
// completed video calls its callback once with exactly its tag and data, and a cancelled or failed
// one calls nothing.
class YuvaloAdsService final : public AbstractService, public IAdsService {
 public:
  // Whether the application runs in child mode (AshvaleAppConfig::CHILD_MODE_ON by default).
  explicit YuvaloAdsService(std::function<bool()> childModeOn = {});
  ~YuvaloAdsService() override;
  YuvaloAdsService(const YuvaloAdsService&) = delete;
  YuvaloAdsService& operator=(const YuvaloAdsService&) = delete;

  void Awake() override {}
  void Start() override;
  void Destroy() override {}

  HandlerToken AddRewardedVideoLoaded(LoadedHandler handler) override;
  void RemoveRewardedVideoLoaded(HandlerToken token) override;
  void ShowRewardedVideo(const std::string& callbackTag, BoxedValue callbackData,
                         RewardedVideoCallback callback) override;
  bool CanShowRewardedVideo() const override;
  void PrepareRewardedVideo() override;

  // Unset until the service has started.
  const std::optional<bool>& RewardedVideosEnabled() const { return m_rewardedVideosEnabled; }
  const std::shared_ptr<YuvaKitRewardedVideoAdReadyListener>& ReadyListener() const { return m_readyListener; }

 private:
  void OnReadyListenerLoaded();

  std::function<bool()> m_childModeOn;
  Logger& m_logger;
  AdEvent<> m_onRewardedVideoLoaded;
  std::optional<bool> m_rewardedVideosEnabled;
  std::shared_ptr<YuvaKitRewardedVideoAdReadyListener> m_readyListener;
  std::optional<AdEvent<>::Token> m_loadedSubscription;
};

}  // namespace ashvale
