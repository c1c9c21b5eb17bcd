#pragma once

#include <deque>
#include <string>
#include <utility>

#include "app/IAdsService.h"
#include "core/AbstractService.h"

namespace ashvale {

// Rewarded video through the publishing partner's SDK. The partner's SDK is not in this build: by
// default no ad ever fills, so no video is offered and no request calls back. With fill switched on
// (development and tests) every request is a video that completes; its callback is delivered on the
// main thread by the next DeliverCompleted, never inside the request.
class YuvaloAdsService final : public AbstractService, public IAdsService {
 public:
  YuvaloAdsService() = default;

  void Awake() override {}
  void Start() override {}
  void Destroy() override { m_completed.clear(); }

  bool CanShowRewardedVideo() const override { return m_fill && !m_childMode; }
  void ShowRewardedVideo(const std::string& tag, BoxedValue data, RewardedVideoCallback callback) override {
    if (!CanShowRewardedVideo() || !callback) return;
    m_completed.push_back({tag, std::move(data), std::move(callback)});
  }

  // Whether requests fill (a video that is watched to the end).
  void SetFill(bool fill) { m_fill = fill; }
  // Child mode bars every video.
  void SetChildMode(bool on) { m_childMode = on; }

  // Calls back every video completed since the last call, in request order (the game's frame).
  void DeliverCompleted() {
    if (m_completed.empty()) return;  // the usual frame: nothing made, nothing allocated
    std::deque<Completed> due;
    due.swap(m_completed);
    for (Completed& video : due) video.callback(video.tag, video.data);
  }
  std::size_t PendingCount() const { return m_completed.size(); }

 private:
  struct Completed {
    std::string tag;
    BoxedValue data;
    RewardedVideoCallback callback;
  };
  bool m_fill = false;
  bool m_childMode = false;
  std::deque<Completed> m_completed;
};

}  // namespace ashvale
