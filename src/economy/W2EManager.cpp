/*
 * Passes a video request to the installed player and runs the success callback only when the
 * player reports a full watch.
 */
#include "economy/W2EManager.h"

#include "platform/engine/EngineLog.h"

namespace ashvale {

bool W2EManager::TryPlayW2EVideo(Feature feature, std::int32_t gemCost, std::any callbackData,
                                 SuccessCallback onSuccess) {
  if (!s_player) {
    platform::EngineLog::Log("W2EManager: no rewarded video can play in this build");
    return false;
  }
  // The tag is the feature's number as text, so QuestSkip gives "2".
  const std::string tag = std::to_string(static_cast<std::int32_t>(feature));
  return s_player(feature, gemCost,
                  [tag, data = std::move(callbackData), onSuccess = std::move(onSuccess)](bool watched) {
                    if (watched && onSuccess) onSuccess(tag, data);
                  });
}

}  // namespace ashvale
