/*
 * Connects the den chest's user interface to the rest of the game: the analytics module to the
 * reflection registry, the dialog and panel templates to the engine, and three den chest hooks to
 * the game context. The hooks let the game ask about chests without including these screens.
 */
#include "features/denchest/ui/DenChestScreens.h"

#include "backend/dens/QVDenUtils.h"
#include "core/AnalyticModule.h"
#include "core/QuorHandler.h"
#include "core/ReflectionUtils.h"
#include "features/denchest/game/DenChestRewardSystem.h"
#include "features/denchest/ui/DenChestAnalyticModule.h"
#include "features/denchest/ui/DenChestTutorialManager.h"
#include "features/denchest/ui/DensViewChest.h"
#include "features/denchest/ui/DensViewChestLeave.h"
#include "features/denchest/ui/Modal_DenChestInfo.h"
#include "features/denchest/ui/Modal_DenChestReward.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"

namespace ashvale {

void DenChestScreens::Install() {
  ReflectionUtils::Register<DenChestAnalyticModule, AnalyticModule>();
}

void DenChestScreens::RegisterTemplates(platform::Engine& engine) {
  Modal_DenChestReward::RegisterTemplate(engine);
  DensViewChest::RegisterTemplate(engine);
  Modal_DenChestInfo::RegisterTemplate(engine);
  DensViewChestLeave::RegisterTemplate(engine);
}

void DenChestScreens::Install(GameContext& context) {
  // The system is looked up at each call because it may not exist yet. Parsed contents alone are
  // not enough: the reward data in the den utilities must be present too.
  context.Features().denChest.rewardReady = [] {
    const DenChestRewardSystem* rewards = QuorHandler::GetSystem<DenChestRewardSystem>();
    return rewards && rewards->IsChestContentDataReady() && !QVDenUtils::IsDenChestRewardDataNull();
  };
  context.Features().denChest.showReward = [](DrawnObject& chest) { Modal_DenChestReward::ShowForChest(chest); };
  context.Features().denChest.isTutorialTip = &DenChestTutorialManager::IsDenChestTutorial;
}

}  // namespace ashvale
