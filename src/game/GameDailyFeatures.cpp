/*
 * Passes the camp's dragon power to the daily chests first and then to the daily quest, which
 * receives the chests' follow-up action instead of having it run here.
 */
#include "game/GameDailyFeatures.h"

#include <functional>
#include <utility>

#include "game/DailyQuestHooks.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/GameRoot.h"

namespace ashvale {

void DailyFeaturesDragonPower(GameRoot* root, std::int32_t totalDragonPower, DailyPowerMoment moment) {
  if (!root) return;
  const DailyQuestHooks& hooks = GameContext::FeaturesOf(root).dailyQuest;
  std::function<void()> postUnlock =
      hooks.chestsPostUnlockAction ? hooks.chestsPostUnlockAction(totalDragonPower) : std::function<void()>{};
  // Another level's build is treated as having no quest, so its total reaches the chests alone and
  // their follow-up runs right here.
  IDailyQuestManager* quest = moment == DailyPowerMoment::OtherLevelBuilt ? nullptr : root->DailyQuest();
  if (!quest) {
    if (postUnlock) postUnlock();
    return;
  }
  if (moment == DailyPowerMoment::CampBuilt)
    quest->OnCampLoaded(totalDragonPower, std::move(postUnlock));
  else
    quest->OnDragonPowerChanged(totalDragonPower, std::move(postUnlock));
}

}  // namespace ashvale
