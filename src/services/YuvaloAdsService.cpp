#include "services/YuvaloAdsService.h"

#include <atomic>
#include <exception>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "core/RunInMainThread.h"
#include "services/ads/YuvaKitRewardedVideoAdListener.h"

namespace ashvale {

using Yuvalo::YuvaKit::Api::Advertising;

YuvaloAdsService::YuvaloAdsService(std::function<bool()> childModeOn)
    : m_childModeOn(childModeOn ? std::move(childModeOn) : [] { return AshvaleAppConfig::CHILD_MODE_ON(); }),
      m_logger(Logger::Factory::Create<YuvaloAdsService>()) {}

YuvaloAdsService::~YuvaloAdsService() {
  // A ready report still queued for the main thread must not reach a service that is gone.
  if (m_readyListener && m_loadedSubscription)
    m_readyListener->OnRewardedVideoLoaded.Unsubscribe(*m_loadedSubscription);
}

void YuvaloAdsService::Start() {
  if (m_rewardedVideosEnabled) return;
  try {
    m_rewardedVideosEnabled = Advertising::AreRewardedVideoAdsEnabled();
  } catch (const std::exception& exception) {
    // Without an SDK to ask there are no videos for this run.
    m_logger.Warn("{0}",
                  std::string("YuvaloAdsService: the partner cannot say whether videos are on: ") + exception.what());
    m_rewardedVideosEnabled = false;
  }
}

IAdsService::HandlerToken YuvaloAdsService::AddRewardedVideoLoaded(LoadedHandler handler) {
  if (!handler) return 0;
  return m_onRewardedVideoLoaded.Subscribe([handler = std::move(handler)](const void* sender) { handler(sender); });
}

void YuvaloAdsService::RemoveRewardedVideoLoaded(HandlerToken token) {
  m_onRewardedVideoLoaded.Unsubscribe(token);
}

void YuvaloAdsService::PrepareRewardedVideo() {
  if (!m_rewardedVideosEnabled.value_or(false) || m_readyListener) return;
  auto listener = std::make_shared<YuvaKitRewardedVideoAdReadyListener>();
  m_loadedSubscription = listener->OnRewardedVideoLoaded.Subscribe(
      [this](const void*, const std::optional<std::string>&) { OnReadyListenerLoaded(); });
  try {
    Advertising::SetRewardedVideoAdStatusListener(listener);
  } catch (const std::exception& exception) {
    m_logger.Warn("{0}", std::string("YuvaloAdsService: the partner took no ready listener: ") + exception.what());
    listener->OnRewardedVideoLoaded.Unsubscribe(*m_loadedSubscription);
    m_loadedSubscription.reset();
    return;
  }
  m_readyListener = std::move(listener);
}

void YuvaloAdsService::OnReadyListenerLoaded() {
  // The first ready ad alone is told; later ones only refresh the ready listener.
  if (!m_loadedSubscription) return;
  m_readyListener->OnRewardedVideoLoaded.Unsubscribe(*m_loadedSubscription);
  m_loadedSubscription.reset();
  m_onRewardedVideoLoaded.Raise(m_readyListener.get());
}

bool YuvaloAdsService::CanShowRewardedVideo() const {
  if (m_childModeOn()) return false;
  return m_rewardedVideosEnabled.value_or(false) && m_readyListener && m_readyListener->IsAdReady();
}

void YuvaloAdsService::ShowRewardedVideo(const std::string& callbackTag, BoxedValue callbackData,
                                         RewardedVideoCallback callback) {
  if (!CanShowRewardedVideo()) return;
  const std::shared_ptr<YuvaKitRewardedVideoAdReadyListener::RewardedVideoAd> ad = m_readyListener->Ad();
  if (!ad) return;
  auto listener = std::make_shared<YuvaKitRewardedVideoAdListener>(m_readyListener);
  // The completion runs once: the first report unsubscribes the handler and hands the callback to
  // the main thread; a second report of the same showing finds it spent.
  struct Completion {
    std::atomic<bool> spent{false};
    std::atomic<AdEvent<>::Token> token{0};
  };
  auto completion = std::make_shared<Completion>();
  std::weak_ptr<YuvaKitRewardedVideoAdListener> weakListener = listener;
  completion->token = listener->OnRewardedVideoComplete.Subscribe([completion, weakListener, tag = callbackTag,
                                                                   data = std::move(callbackData),
                                                                   callback = std::move(callback)](const void*) {
    if (completion->spent.exchange(true)) return;
    if (auto shown = weakListener.lock()) shown->OnRewardedVideoComplete.Unsubscribe(completion->token);
    // Nothing is told of a video that ends while the game shuts down (its main-thread queue gone).
    if (!callback || !RunInMainThread::Instance()) return;
    RunInMainThread::ExecuteOnNextUpdate([tag, data, callback] { callback(tag, data); });
  });
  try {
    ad->SetRewardedVideoAdListener(listener);
    ad->Show();
  } catch (const std::exception& exception) {
    m_logger.Warn("{0}", std::string("YuvaloAdsService: the video could not be shown: ") + exception.what());
  }
}

}  // namespace ashvale
