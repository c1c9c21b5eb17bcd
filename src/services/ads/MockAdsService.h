#pragma once

#include <string>

#include "app/IAdsService.h"
#include "core/AbstractService.h"
#include "services/ads/AdEvent.h"

namespace ashvale {

// An ads service that never has a video: it keeps the loaded handlers it is given but never tells
// them, offers no video and shows nothing.
class MockAdsService final : public AbstractService, public IAdsService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  HandlerToken AddRewardedVideoLoaded(LoadedHandler handler) override {
    if (!handler) return 0;
    return m_onRewardedVideoLoaded.Subscribe([handler = std::move(handler)](const void* sender) { handler(sender); });
  }
  void RemoveRewardedVideoLoaded(HandlerToken token) override { m_onRewardedVideoLoaded.Unsubscribe(token); }
  void ShowRewardedVideo(const std::string& /*tag*/, BoxedValue /*data*/, RewardedVideoCallback /*callback*/) override {
  }
  bool CanShowRewardedVideo() const override { return false; }
  void PrepareRewardedVideo() override {}

 private:
  AdEvent<> m_onRewardedVideoLoaded;
};

}  // namespace ashvale
