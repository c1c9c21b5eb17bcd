/*
 * Connects the game's ad listeners to the partner SDK's Java ad objects. A status listener is
 * registered through a Java proxy; when the SDK reports an ad as ready, the proxy wraps it in a
 * RewardedVideo or InterstitialAd and hands it to the game, which can then set a listener on it
 * and show it. Whether ads are enabled is kept in flags that belong to the current ContextSlot.
 */
#include "services/store/YuvaKitAdvertising.h"

#include <utility>

#include "core/ContextSlot.h"

namespace ashvale::Yuvalo::YuvaKit::Api {

using platform::JavaArgs;
using platform::JavaBridge;
using platform::JavaClass;
using platform::JavaObjectPtr;
using platform::JavaValue;

namespace {

// Drops the call's return value. If the call throws, the class wrapper is disposed first and the
// same exception then goes on to the caller.
void CallReleasing(const char* className, std::string_view method, const JavaArgs& args) {
  JavaClass cls(className);
  try {
    cls.CallStatic(method, args);
  } catch (...) {
    cls.Dispose();
    throw;
  }
}

}  // namespace

std::vector<Advertising::Reward> Advertising::RewardsFromJava(const JavaObjectPtr& list) {
  std::vector<Reward> rewards;
  if (!list) return rewards;
  const std::int32_t size = JavaBridge::Call(list, "size").AsInt();
  // A negative size reserves nothing: cast to size_t, -1 would become a huge number and reserve
  // would throw. The loop below then runs zero times.
  rewards.reserve(size > 0 ? static_cast<std::size_t>(size) : 0);
  for (std::int32_t index = 0; index < size; ++index) {
    const JavaObjectPtr item = JavaBridge::Call(list, "get", {JavaValue(index)}).AsObject();
    Reward reward;
    reward.Type = JavaBridge::Call(item, "getType").AsString();
    reward.Amount = JavaBridge::Call(item, "getAmount").AsInt();
    rewards.push_back(std::move(reward));
  }
  return rewards;
}

// Keeps the order of the vector and passes the type before the amount to the Java constructor. An
// empty vector gives an empty Java list, not null.
JavaObjectPtr Advertising::RewardsToJava(const std::vector<Reward>& rewards) {
  const JavaObjectPtr list = JavaBridge::New(JavaNames::kArrayList);
  for (const Reward& reward : rewards) {
    const JavaObjectPtr item = JavaBridge::New(JavaNames::kReward, {JavaValue(reward.Type), JavaValue(reward.Amount)});
    JavaBridge::Call(list, "add", {JavaValue(item)});
  }
  return list;
}

// The name is read through m_ad because ad has already been moved from. This relies on m_ad being
// declared, and so initialised, before the name. Asking for the name later needs no Java call.
Advertising::RewardedVideo::RewardedVideo(JavaObjectPtr ad)
    : m_ad(std::move(ad)), m_mediationAdapterClassName(JavaBridge::Call(m_ad, "getMediationAdapterClassName").AsString()) {}

void Advertising::RewardedVideo::Show() { JavaBridge::Call(m_ad, "show"); }

void Advertising::RewardedVideo::SetRewardedVideoAdListener(std::shared_ptr<IRewardedVideoAdListener> listener) {
  auto proxy = JavaBridge::NewProxy(JavaNames::kRewardedVideoAdListener);
  // Each handler keeps its own copy of the shared pointer, so the listener lives as long as the
  // handlers do. With a null listener the proxy is still registered, but its events go nowhere.
  proxy->OnVoid("onStarted", [listener](const JavaArgs&) { if (listener) listener->OnStarted(); })
      .OnVoid("onComplete",
              [listener](const JavaArgs& args) {
                const std::vector<Reward> rewards = RewardsFromJava(args.at(0).AsObject());
                if (listener) listener->OnComplete(rewards);
              })
      .OnVoid("onCancel", [listener](const JavaArgs&) { if (listener) listener->OnCancel(); })
      .OnVoid("onError", [listener](const JavaArgs& args) {
        if (listener) listener->OnError(args.at(0).AsInt(), args.at(1).AsString());
      });
  // Handed over last, with the handlers already in place, so that no event can meet a half-filled
  // proxy.
  JavaBridge::Call(m_ad, "setRewardedVideoAdListener", {JavaValue(JavaObjectPtr(proxy))});
}

void Advertising::RewardedVideo::SetRewards(const std::vector<Reward>& rewards) {
  JavaBridge::Call(m_ad, "setRewards", {JavaValue(RewardsToJava(rewards))});
}

Advertising::InterstitialAd::InterstitialAd(JavaObjectPtr ad)
    : m_ad(std::move(ad)), m_mediationAdapterClassName(JavaBridge::Call(m_ad, "getMediationAdapterClassName").AsString()) {}

void Advertising::InterstitialAd::Show() { JavaBridge::Call(m_ad, "show"); }

// Follows the same pattern as the rewarded video's listener, but these events carry no rewards,
// only an error code and message for onError.
void Advertising::InterstitialAd::SetInterstitialAdListener(std::shared_ptr<IInterstitialAdListener> listener) {
  auto proxy = JavaBridge::NewProxy(JavaNames::kInterstitialAdListener);
  proxy->OnVoid("onError", [listener](const JavaArgs& args) {
          if (listener) listener->OnError(args.at(0).AsInt(), args.at(1).AsString());
        })
      .OnVoid("onShown", [listener](const JavaArgs&) { if (listener) listener->OnShown(); })
      .OnVoid("onClicked", [listener](const JavaArgs&) { if (listener) listener->OnClicked(); })
      .OnVoid("onClosed", [listener](const JavaArgs&) { if (listener) listener->OnClosed(); });
  JavaBridge::Call(m_ad, "setInterstitialAdListener", {JavaValue(JavaObjectPtr(proxy))});
}

void Advertising::SetRewardedVideoAdStatusListener(std::shared_ptr<IRewardedVideoAdReadyListener> listener) {
  auto proxy = JavaBridge::NewProxy(JavaNames::kAdReadyListener);
  proxy->OnVoid("onAdReady", [listener = std::move(listener)](const JavaArgs& args) {
    auto ad = std::make_shared<RewardedVideo>(args.at(0).AsObject());
    if (listener) listener->OnAdReady(std::move(ad));
  });
  CallReleasing(JavaNames::kAdvertising, "setRewardedVideoAdStatusListener", {JavaValue(JavaObjectPtr(proxy))});
}

void Advertising::SetInterstitialAdStatusListener(std::shared_ptr<IInterstitialAdReadyListener> listener) {
  // Both ad kinds use the same Java listener interface, so the setter named below decides which
  // kind arrives. The wrapper made in the handler must match it.
  auto proxy = JavaBridge::NewProxy(JavaNames::kAdReadyListener);
  proxy->OnVoid("onAdReady", [listener = std::move(listener)](const JavaArgs& args) {
    auto ad = std::make_shared<InterstitialAd>(args.at(0).AsObject());
    if (listener) listener->OnAdReady(std::move(ad));
  });
  CallReleasing(JavaNames::kAdvertising, "setInterstitialAdStatusListener", {JavaValue(JavaObjectPtr(proxy))});
}

void Advertising::CheckAdsEnabled() {
  // Both answers are read before any flag is written, so if either call throws, nothing counts as
  // checked and the next question asks the SDK again.
  const bool rewarded = JavaBridge::CallStatic(JavaNames::kAdvertising, "areRewardedVideoAdsEnabled").AsBool();
  const bool interstitial = JavaBridge::CallStatic(JavaNames::kAdvertising, "areInterstitialAdsEnabled").AsBool();
  CachedFlags& flags = Flags();
  // The values go in before the checked marks, so a thread that sees a mark as true also sees the
  // value that belongs to it.
  flags.rewardedVideoAdsEnabled = rewarded;
  flags.interstitialAdsEnabled = interstitial;
  flags.rewardedVideoAdsEnabledChecked = true;
  flags.interstitialAdsEnabledChecked = true;
}

Advertising::CachedFlags& Advertising::Flags() { return ContextSlot<CachedFlags>::Current(); }

bool Advertising::AreRewardedVideoAdsEnabled() {
  if (!Flags().rewardedVideoAdsEnabledChecked) CheckAdsEnabled();
  return Flags().rewardedVideoAdsEnabled;
}

bool Advertising::AreInterstitialAdsEnabled() {
  if (!Flags().interstitialAdsEnabledChecked) CheckAdsEnabled();
  return Flags().interstitialAdsEnabled;
}

}  // namespace ashvale::Yuvalo::YuvaKit::Api
