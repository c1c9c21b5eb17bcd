#pragma once

#include <functional>
#include <string>

#include "core/BoxedValue.h"
#include "core/IService.h"

namespace ashvale {

// Rewarded video through the publishing partner. A service that has no ad to show answers
// CanShowRewardedVideo false and never calls back.
class IAdsService : public IService {
 public:
  // Called once when a video was watched to the end, with the request's tag and data; always on the
  // main thread.
  using RewardedVideoCallback = std::function<void(const std::string& tag, const BoxedValue& data)>;

  // True when a rewarded video can be shown now (an ad is loaded and child mode is off).
  virtual bool CanShowRewardedVideo() const { return false; }
  // Shows a video when one is ready; the callback follows only a completed video, never a
  // cancelled, failed or unfilled one.
  virtual void ShowRewardedVideo(const std::string& /*tag*/, BoxedValue /*data*/, RewardedVideoCallback /*callback*/) {}
};

}  // namespace ashvale
