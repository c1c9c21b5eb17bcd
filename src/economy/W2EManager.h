#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace ashvale {

// Watch-to-earn: a rewarded video in place of a gem payment. The video player comes with the ads
// subsystem, which installs it; until then no video plays and no reward is given. Main thread only.
class W2EManager {
 public:
  enum class Feature : std::int32_t { QuestSkip = 2 };

  // Called with the caller's tag and data once the video was watched to its end.
  using SuccessCallback = std::function<void(const std::string& tag, const std::any& data)>;
  // Plays a video for the feature; calls done(true) when it was watched to its end, done(false)
  // otherwise. Answers false when no video could be started.
  using VideoPlayer = std::function<bool(Feature, std::int32_t gemCost, std::function<void(bool watched)> done)>;

  static void SetVideoPlayer(VideoPlayer player) { s_player = std::move(player); }

  // Starts a video for the feature in place of gemCost gems; on success the callback gets the data.
  // False when no video started.
  static bool TryPlayW2EVideo(Feature feature, std::int32_t gemCost, std::any callbackData, SuccessCallback onSuccess);

 private:
  static inline VideoPlayer s_player;
};

}  // namespace ashvale
