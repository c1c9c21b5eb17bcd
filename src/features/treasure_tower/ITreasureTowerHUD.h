#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/treasure_tower/TreasureTowerActions.h"
#include "features/treasure_tower/TreasureTowerConfig.h"
#include "save/records/SaveData_TreasureTower.h"

namespace ashvale {

// The tower's HUD as the scene drives it: the jars, the reveals, the reward list, the top floor's
// cage and the HUD's tweens. Every completion it is handed must be called exactly once, when its
// animation has finished; the scene stays in its state until then.
class ITreasureTowerHUD {
 public:
  using Done = std::function<void()>;
  virtual ~ITreasureTowerHUD() = default;

  virtual void Init() = 0;
  // Redraws the HUD for the scene's current view state.
  virtual void Refresh(const std::shared_ptr<TreasureTowerActionParams>& params) = 0;
  virtual void DisplayJars(const std::shared_ptr<TreasureTowerActionParams>& params, bool doFade, Done done) = 0;
  virtual void DisplayJackpotUpsell(std::int32_t alreadySelectedIndex, bool isSuperJackpot) = 0;
  virtual void OnRevealReward(std::int32_t index, const SaveData_TreasureTowerReward& reward, TreasureTowerFloorType floorType,
                              Done onRevealComplete) = 0;
  virtual void OnRevealZomblin(std::int32_t index, const std::string& zomblinPrefab) = 0;
  virtual void OnRevealMissedRewards(const std::vector<SaveData_TreasureTowerReward>& otherRewards,
                                     std::int32_t zomblinReplacesJar, TreasureTowerFloorType floorType,
                                     const std::string& zomblinPrefab, Done onComplete) = 0;
  virtual void PlayAnticipationAnimation(std::int32_t jarIndex, Done onComplete) = 0;
  virtual void DooberRewardToRewardsList(const SaveData_TreasureTowerReward& reward, std::int32_t selectedJarIndex,
                                         bool isJackpot, Done onComplete) = 0;
  virtual void MarkRewardsListDirty() = 0;
  virtual void InitTopFloor(const SaveData_TreasureTowerTopFloor* topFloor, bool isIntro) = 0;
  virtual void OnTopFloorStateChange(std::int32_t tapsLeft) = 0;
  virtual void PlayTopFloorInteractionAnimation(std::int32_t tapsLeft) = 0;
  virtual void OnRarityHelpOpened() = 0;
  virtual void OnRarityHelpClosed() = 0;
  // The rarity help button's press (it asks the manager for the rarity help).
  virtual void BT_OnRarityHelpButtonTapped() = 0;
  virtual void ShowThreeJars() = 0;
  virtual void Cleanup() = 0;
  // The transitions' calls. A negative duration is the HUD's own; the slide in calls done (when
  // given) once its duration has passed.
  virtual void TweenInHUD(bool tweenTop, bool tweenSides, float overrideDuration, Done done) = 0;
  virtual void TweenOutHUD(bool tweenTop, bool tweenSides, float overrideDuration) = 0;
  virtual void OnTransitionFloor(std::int32_t floorIndex) = 0;
  // The top floor's panel as the intro shows it, and its intro: the intro's length in seconds (0
  // without a panel).
  virtual void InitTopFloorForIntro(const SaveData_TreasureTowerTopFloor* topFloor) = 0;
  virtual float PlayTopFloorIntroAnimation(float hideRewardsDelay) = 0;
};

}  // namespace ashvale
