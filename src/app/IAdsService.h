#pragma once

#include <cstdint>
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
  // Told (on the main thread) when the first rewarded video has loaded; the sender is the service's
  // ready listener.
  using LoadedHandler = std::function<void(const void* sender)>;
  using HandlerToken = std::uint64_t;

  virtual HandlerToken AddRewardedVideoLoaded(LoadedHandler /*handler*/) { return 0; }
  virtual void RemoveRewardedVideoLoaded(HandlerToken /*token*/) {}
  // Shows a video when one is ready; the callback follows only a completed video, never a
  // cancelled, failed or unfilled one.
  virtual void ShowRewardedVideo(const std::string& /*tag*/, BoxedValue /*data*/, RewardedVideoCallback /*callback*/) {}
  // True when a rewarded video can be shown now (an ad is loaded and child mode is off).
  virtual bool CanShowRewardedVideo() const { return false; }
  // Asks the partner to load rewarded videos (once; later calls do nothing).
  virtual void PrepareRewardedVideo() {}
};

}  // namespace ashvale
