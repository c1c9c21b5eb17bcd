/*
 * Declares the component behind the tower's screen layer, which the scene drives only through the
 * ITreasureTowerHUD overrides. Calls come in from the scene, and choices go back out through the
 * manager, which Manager() looks up afresh from the UI services on each call. Two kinds of state
 * persist between calls: the flags and pending floor that tell the lists what is still to be
 * built, and the handles and timings that the layout fills in. MarkRewardsListDirty only sets a
 * flag, so a changed reward list needs RenderEarnedRewards afterwards to become visible.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "features/treasure_tower/ITreasureTowerHUD.h"
#include "features/treasure_tower/ui/TreasureTowerUIServices.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

// These types appear here only inside handles, so a forward declaration is enough. Source code
// that calls their members has to include their own headers.
class Component_UGUI_DrawnObjectIcon;
class QVScrollView;
class StateSwitch;
class TreasureTowerDebugView;
class TreasureTowerJarSetView;
class TreasureTowerLootWidget;
class TreasureTowerProgressMeter;
class TreasureTowerTopFloorPopup;
class TreasureTowerZomblinPopup;

// The tower scene's screen layer on the engine-UI HUD root. It owns no game state: the scene calls it
// at every state change and it shows the header of the state, the jars, the possible and earned
// rewards, the floor meter, the zomblin cool-down badge, the bonus-draw counter, the reward's flight
// to the earned list and the slides of its three blocks. Its buttons hand the player's choices to
// the manager's queue (or the back button to the scene). Every completion it is handed runs once.
class TreasureTowerHUD final : public platform::Component, public ITreasureTowerHUD {
 public:
  static constexpr const char* kTemplateName = "TreasureTowerHUD";
  static constexpr float kSlideDistance = 800.0f;

  // Ticks::None asks for no per-frame update, so nothing here can rely on being polled; progress
  // comes from the scene's calls, tweens and delayed steps.
  TreasureTowerHUD() : platform::Component(platform::Ticks::None) {}

  // The callbacks in this bundle may be unset, which is why Manager() tests its callback before
  // calling it.
  TreasureTowerUI UI;
  platform::Handle<platform::GameObject> TreasureTowerDebugButton;
  platform::Handle<TreasureTowerDebugView> DebugView;
  platform::Handle<TreasureTowerLootWidget> LootWidget;
  platform::Handle<platform::RectTransform> LootWidgetParentRoot;
  platform::Handle<TreasureTowerProgressMeter> ProgressMeter;
  platform::Handle<QVScrollView> EarnedRewardsScrollView;
  std::string EarnedRewardsCardPrefab;
  platform::Handle<platform::RectTransform> EarnedRewardsRoot;
  platform::Handle<platform::RectTransform> EarnedRewardsParentRoot;
  platform::Handle<StateSwitch> StateSwitchRef;
  platform::Handle<platform::TextLabel> GachaLimitText;
  platform::Handle<Component_UGUI_DrawnObjectIcon> DooberObject;
  platform::Handle<platform::RectTransform> DooberTarget;
  platform::Handle<platform::GameObject> RarityHelpInfoButton;
  platform::Handle<TreasureTowerJarSetView> JarSetView;
  platform::Handle<platform::GameObject> ZomblinCooldownBadge;
  platform::Handle<platform::TextLabel> ZomblinCooldownLabel;
  platform::Handle<TreasureTowerZomblinPopup> ZomblinPopup;
  platform::Handle<TreasureTowerTopFloorPopup> TopFloorPopup;
  platform::Handle<platform::RectTransform> TopTweenAnchor;
  platform::Handle<platform::RectTransform> LeftTweenAnchor;
  platform::Handle<platform::RectTransform> RightTweenAnchor;
  platform::Handle<platform::RectTransform> OverlayCanvasRoot;
  // These timings are only starting values. They are public, so whoever builds an instance can
  // assign others before the first slide or flight.
  float TweenInDuration = 1.0f;
  float TweenOutDuration = 1.0f;
  float TweenInDelay = 0.0f;
  float TweenOutDelay = 0.0f;
  // OutBack runs slightly past its target and settles back, while InBack first pulls away from the
  // target. Swapping the two would put the overshoot at the wrong end of the slide.
  platform::Ease TweenInEase = platform::Ease::OutBack;
  platform::Ease TweenOutEase = platform::Ease::InBack;
  float DooberFlyDuration = 0.75f;
  float DooberFlyDelay = 0.75f;
  float JackpotCelebrationScreenDelay = 1.0f;
  float DelayAfterBreakingPot = 0.75f;

  // --- ITreasureTowerHUD
  void Init() override;
  void Cleanup() override {}
  // Enabling can happen more than once in the component's life, so InitLists has to cope with
  // repeated calls.
  void OnEnable() override { InitLists(); }
  void Refresh(const std::shared_ptr<TreasureTowerActionParams>& params) override;
  void DisplayJars(const std::shared_ptr<TreasureTowerActionParams>& params, bool doFade, Done done) override;
  void DisplayJackpotUpsell(std::int32_t alreadySelectedIndex, bool isSuperJackpot) override;
  void OnRevealReward(std::int32_t index, const SaveData_TreasureTowerReward& reward, TreasureTowerFloorType floorType,
                      Done onRevealComplete) override;
  void OnRevealZomblin(std::int32_t index, const std::string& zomblinPrefab) override;
  void OnRevealMissedRewards(const std::vector<SaveData_TreasureTowerReward>& otherRewards, std::int32_t zomblinReplacesJar,
                             TreasureTowerFloorType floorType, const std::string& zomblinPrefab, Done onComplete) override;
  void PlayAnticipationAnimation(std::int32_t jarIndex, Done onComplete) override;
  void DooberRewardToRewardsList(const SaveData_TreasureTowerReward& reward, std::int32_t selectedJarIndex, bool isJackpot,
                                 Done onComplete) override;
  // Marking is cheap and can be repeated: several changes before the next rebuild still leave a
  // single flag to act on.
  void MarkRewardsListDirty() override { _rewardsListDirty = true; }
  // The top floor's panel.
  void InitTopFloor(const SaveData_TreasureTowerTopFloor* topFloor, bool isIntro) override;
  void OnTopFloorStateChange(std::int32_t tapsLeft) override;
  void PlayTopFloorInteractionAnimation(std::int32_t tapsLeft) override;
  void InitTopFloorForIntro(const SaveData_TreasureTowerTopFloor* topFloor) override;
  float PlayTopFloorIntroAnimation(float hideRewardsDelay) override;
  void OnRarityHelpOpened() override;
  void OnRarityHelpClosed() override;
  void BT_OnRarityHelpButtonTapped() override;
  void ShowThreeJars() override;
  void TweenInHUD(bool tweenTop, bool tweenSides, float overrideDuration, Done done) override;
  void TweenOutHUD(bool tweenTop, bool tweenSides, float overrideDuration) override;
  void OnTransitionFloor(std::int32_t floorIndex) override;

  // The rebuild of the earned list when it is marked dirty, the header state and the cool-down badge.
  void RenderEarnedRewards();
  void RenderState(const std::shared_ptr<TreasureTowerActionParams>& params);
  void RenderZomblinCooldown();
  bool RewardsListDirty() const { return _rewardsListDirty; }
  std::size_t EarnedListBuilds() const { return _earnedListBuilds; }

  // --- Buttons
  void BT_OnBackButtonTapped();
  void BT_ContinueJackpotFloor();
  void BT_OpenGemShop();
  void BT_HowToPlay();

  static void RegisterTemplate(platform::Engine& engine, const TreasureTowerUI& ui);

 private:
  // Returns null both when no callback is set and when the callback finds no manager, so each
  // caller has to test the result. The pointer is not kept, which avoids holding on to a manager
  // that has since been replaced.
  TreasureTowerManager* Manager() const { return UI.manager ? UI.manager() : nullptr; }
  void Later(double seconds, std::function<void()> step);
  void PlaySound(const char* sound) const;
  void UI_SetState(const char* state);
  // One routine serves both directions, selected by the last argument, and the top block can move
  // independently of the side blocks.
  void Slide(bool top, bool sides, float duration, float delay, platform::Ease ease, bool in);
  void InitLists();
  bool ListsShown() const;

  // Starts true so that the first rebuild is not skipped before anyone has marked the list.
  bool _rewardsListDirty = true;
  bool _listsPending = true;
  // Empty means no floor is waiting, which keeps that case distinct from floor 0.
  std::optional<std::int32_t> _pendingFloor;
  // A set holds each card key once, so noting the same card again changes nothing.
  std::set<std::string> _earnedRewardsSeenCards;
  std::size_t _earnedListBuilds = 0;
};

}  // namespace ashvale
