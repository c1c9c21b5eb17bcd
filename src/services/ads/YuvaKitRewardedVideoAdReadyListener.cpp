#include "services/ads/YuvaKitRewardedVideoAdReadyListener.h"

#include <utility>

#include "core/RunInMainThread.h"

namespace ashvale {

void YuvaKitRewardedVideoAdReadyListener::OnAdReady(std::shared_ptr<RewardedVideoAd> ad) {
  // A video that loads while the game shuts down (its main-thread queue already gone) has no one to
  // be offered to.
  if (!RunInMainThread::Instance()) return;
  // The listener lives as long as a report for it waits in the queue.
  RunInMainThread::ExecuteOnNextUpdate(
      [self = shared_from_this(), ad = std::move(ad)]() mutable { self->AdReadyOnMainThread(std::move(ad)); });
}

void YuvaKitRewardedVideoAdReadyListener::AdReadyOnMainThread(std::shared_ptr<RewardedVideoAd> ad) {
  m_isAdReady = true;
  m_ad = std::move(ad);
  std::optional<std::string> adapter;
  if (m_ad) adapter = m_ad->MediationAdapterClassName();
  OnRewardedVideoLoaded.Raise(this, adapter);
}

}  // namespace ashvale
