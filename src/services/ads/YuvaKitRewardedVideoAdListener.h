#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "services/ads/AdEvent.h"
#include "services/ads/YuvaKitRewardedVideoAdReadyListener.h"
#include "services/store/YuvaKitAdvertising.h"

namespace ashvale {

// Told by the partner SDK how one showing of a rewarded video ended, on the SDK's thread: each
// report raises its event there with the listener as sender; the rewards, the error code and the
// message are not passed on. A start is not reported. It knows the ready listener whose ad it
// listens to without keeping it: the SDK's ad keeps this listener, and the ready listener keeps the
// ad.
class YuvaKitRewardedVideoAdListener final : public Yuvalo::YuvaKit::Api::Advertising::IRewardedVideoAdListener {
 public:
  using Reward = Yuvalo::YuvaKit::Api::Advertising::Reward;

  explicit YuvaKitRewardedVideoAdListener(std::shared_ptr<YuvaKitRewardedVideoAdReadyListener> readyListener)
      : m_readyListener(std::move(readyListener)) {}

  AdEvent<> OnRewardedVideoCancelled;
  AdEvent<> OnRewardedVideoComplete;
  AdEvent<> OnRewardedVideoError;

  void OnStarted() override {}
  void OnComplete(const std::vector<Reward>& /*rewards*/) override { OnRewardedVideoComplete.Raise(this); }
  void OnCancel() override { OnRewardedVideoCancelled.Raise(this); }
  void OnError(std::int32_t /*code*/, const Yuvalo::YuvaKit::Api::JavaString& /*msg*/) override {
    OnRewardedVideoError.Raise(this);
  }

  std::shared_ptr<YuvaKitRewardedVideoAdReadyListener> ReadyListener() const { return m_readyListener.lock(); }

 private:
  std::weak_ptr<YuvaKitRewardedVideoAdReadyListener> m_readyListener;
};

}  // namespace ashvale
