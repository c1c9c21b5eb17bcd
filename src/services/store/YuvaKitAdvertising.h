#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/store/YuvaKitJava.h"

namespace ashvale::Yuvalo::YuvaKit::Api {

// Rewarded videos and interstitials through the partner SDK.
class Advertising {
 public:
  // One reward line of a rewarded video or a promo code.
  struct Reward {
    JavaString Type;
    std::int32_t Amount = 0;
    bool operator==(const Reward&) const = default;
  };

  class IRewardedVideoAdListener {
   public:
    virtual ~IRewardedVideoAdListener() = default;
    virtual void OnStarted() = 0;
    virtual void OnComplete(const std::vector<Reward>& rewards) = 0;
    virtual void OnCancel() = 0;
    virtual void OnError(std::int32_t code, const JavaString& msg) = 0;
  };
  class IInterstitialAdListener {
   public:
    virtual ~IInterstitialAdListener() = default;
    virtual void OnError(std::int32_t code, const JavaString& msg) = 0;
    virtual void OnShown() = 0;
    virtual void OnClicked() = 0;
    virtual void OnClosed() = 0;
  };

  class IAd {
   public:
    virtual ~IAd() = default;
    virtual const JavaString& MediationAdapterClassName() const = 0;
    virtual void Show() = 0;
  };
  class IRewardedVideoAd : public IAd {
   public:
    virtual void SetRewardedVideoAdListener(std::shared_ptr<IRewardedVideoAdListener> listener) = 0;
    virtual void SetRewards(const std::vector<Reward>& rewards) = 0;
  };
  class IInterstitialAd : public IAd {
   public:
    virtual void SetInterstitialAdListener(std::shared_ptr<IInterstitialAdListener> listener) = 0;
  };

  class IRewardedVideoAdReadyListener {
   public:
    virtual ~IRewardedVideoAdReadyListener() = default;
    virtual void OnAdReady(std::shared_ptr<IRewardedVideoAd> ad) = 0;
  };
  class IInterstitialAdReadyListener {
   public:
    virtual ~IInterstitialAdReadyListener() = default;
    virtual void OnAdReady(std::shared_ptr<IInterstitialAd> ad) = 0;
  };

  // A loaded rewarded video around the SDK's ad object.
  class RewardedVideo final : public IRewardedVideoAd {
   public:
    explicit RewardedVideo(platform::JavaObjectPtr ad);
    const JavaString& MediationAdapterClassName() const override { return m_mediationAdapterClassName; }
    void Show() override;
    void SetRewardedVideoAdListener(std::shared_ptr<IRewardedVideoAdListener> listener) override;
    void SetRewards(const std::vector<Reward>& rewards) override;

   private:
    platform::JavaObjectPtr m_ad;
    JavaString m_mediationAdapterClassName;
  };
  // A loaded interstitial around the SDK's ad object.
  class InterstitialAd final : public IInterstitialAd {
   public:
    explicit InterstitialAd(platform::JavaObjectPtr ad);
    const JavaString& MediationAdapterClassName() const override { return m_mediationAdapterClassName; }
    void Show() override;
    void SetInterstitialAdListener(std::shared_ptr<IInterstitialAdListener> listener) override;

   private:
    platform::JavaObjectPtr m_ad;
    JavaString m_mediationAdapterClassName;
  };

  static void SetRewardedVideoAdStatusListener(std::shared_ptr<IRewardedVideoAdReadyListener> listener);
  static void SetInterstitialAdStatusListener(std::shared_ptr<IInterstitialAdReadyListener> listener);
  // Asked of the SDK once per game context (else once for the process; both flags in one check),
  // then answered from memory.
  static bool AreRewardedVideoAdsEnabled();
  static bool AreInterstitialAdsEnabled();

  // The flags as kept; new flags are not checked yet.
  struct CachedFlags {
    std::atomic<bool> rewardedVideoAdsEnabledChecked{false};
    std::atomic<bool> rewardedVideoAdsEnabled{false};
    std::atomic<bool> interstitialAdsEnabledChecked{false};
    std::atomic<bool> interstitialAdsEnabled{false};
  };

  // A Java reward list ("size", then "get" each index) as an array; a null list is empty.
  static std::vector<Reward> RewardsFromJava(const platform::JavaObjectPtr& list);
  static platform::JavaObjectPtr RewardsToJava(const std::vector<Reward>& rewards);

 private:
  static void CheckAdsEnabled();
  static CachedFlags& Flags();
};

}  // namespace ashvale::Yuvalo::YuvaKit::Api
