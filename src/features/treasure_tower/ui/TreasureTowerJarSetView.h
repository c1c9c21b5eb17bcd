#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "features/treasure_tower/TreasureTowerActions.h"
#include "features/treasure_tower/TreasureTowerConfig.h"
#include "features/treasure_tower/ui/TreasureTowerUIServices.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "save/records/SaveData_TreasureTower.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class StateSwitch;

// The look of one jar; the member's name is also the name of the jar's look state. The first five
// are closed jars.
enum class TreasureTowerJarState : std::int32_t {
  Default = 0,
  Jackpot = 1,
  JackpotUpsell = 2,
  SuperJackpot = 3,
  SuperJackpotUpsell = 4,
  RewardRevealed = 5,
  JackpotRewardRevealed = 6,
  SuperJackpotRewardRevealed = 7,
  ZomblinRevealed = 8,
  Destroyed = 9,
  JackpotDestroyed = 10,
  SuperJackpotDestroyed = 11,
  MissedRewardRevealed = 12,
  MissedJackpotRevealed = 13,
  MissedSuperJackpotRevealed = 14,
  MissedZomblinRevealed = 15,
  Hidden = 16,
};
std::string_view ToString(TreasureTowerJarState state);
constexpr bool IsClosedJar(TreasureTowerJarState state) { return static_cast<std::int32_t>(state) <= 4; }

// The wobble a jar plays before a big reveal: a few swings of its object, then the completion.
class TreasureTowerJarWobble final : public platform::Component {
 public:
  TreasureTowerJarWobble() : platform::Component(platform::Ticks::None) {}
  float Duration = 0.6f;
  float Delay = 0.0f;
  float Degrees = 8.0f;
  // Starts again from the rest position.
  void Restart();
};

// One jar of a floor: its look, its reward or zomblin icon, its name and amount, its bonus-draw
// price, its tap and its bonus-draw button. What it holds is the manager's; a tap reports its index.
class TreasureTowerJarView final : public platform::Component {
 public:
  static constexpr const char* kTemplateName = "TreasureTower_Jar";
  static constexpr const char* kDefaultZomblin = "Zomblin_1_Root";

  TreasureTowerJarView() : platform::Component(platform::Ticks::None) {}

  TreasureTowerUI UI;
  platform::Handle<platform::CanvasGroup> CanvasGroup;
  platform::Handle<platform::GameObject> rewardContainer;
  platform::Handle<Component_UGUI_DrawnObjectIcon> RewardDrawnObject;
  platform::Handle<platform::GameObject> RewardLabelContainer;
  platform::Handle<platform::TextLabel> RewardNameLabel;
  platform::Handle<platform::GameObject> RewardAmountContainer;
  platform::Handle<platform::TextLabel> RewardAmountLabel;
  std::vector<platform::Handle<platform::TextLabel>> UpsellGemCostLabel;
  platform::Handle<StateSwitch> RarityStateSwitch;
  platform::Handle<StateSwitch> StateSwitchRef;
  platform::Handle<TreasureTowerJarWobble> AnticipationAnimation;
  float AnticipationScaleSize = 1.2f;
  float AnticipationScaleDuration = 0.3f;

  void Init(std::int32_t index) { _index = index; }
  std::int32_t Index() const { return _index; }
  TreasureTowerJarState State() const { return _state; }

  void Render(TreasureTowerJarState state, const SaveData_TreasureTowerReward* reward = nullptr,
              const std::string& zomblinPrefab = {});
  void RenderReward(const SaveData_TreasureTowerReward& reward);
  void RenderZomblin(const std::string& zomblinPrefab);
  void RenderMissedReward(const SaveData_TreasureTowerReward& reward);
  void RenderMissedZomblin(const std::string& zomblinPrefab);
  void CleanupDrawnObjectIcon();
  platform::Vector2 GetDrawnObjectSize() const;
  void SetDrawnObjectSize(const platform::Vector2& size);
  void SetLabelContainerActive(bool active);
  void SetRewardsContainerActive(bool active);
  void ResetTransform();
  void FadeIn(float duration);
  void PlayAnticipationAnimation(std::function<void()> onComplete);

  void BT_OnTap();
  void BT_OnPurchaseJackpotUpsell();

  static void RegisterTemplate(platform::Engine& engine, const TreasureTowerUI& ui);

 private:
  void Later(double seconds, std::function<void()> step);
  std::int32_t _index = 0;
  TreasureTowerJarState _state = TreasureTowerJarState::Default;
};

// The jars of a floor: lays them out for the floor's reward slots, fades them in, moves them to the
// reveal places, reveals the missed contents one after another and keeps three jars in play after a
// zomblin was paid off. Its only caller is the tower's HUD.
class TreasureTowerJarSetView final : public platform::Component {
 public:
  static constexpr const char* kTemplateName = "TreasureTower_JarSet";
  static constexpr int kJarCount = 4;
  using Done = std::function<void()>;

  TreasureTowerJarSetView() : platform::Component(platform::Ticks::None) {}

  TreasureTowerUI UI;
  std::vector<platform::Handle<TreasureTowerJarView>> Jars;
  float JarFadeInDelayPerJar = 0.2f;
  float JarMissedRewardsDelayPerJar = 0.25f;
  float PostFinalJarWaitTime = 0.5f;
  std::vector<platform::Handle<platform::GameObject>> ThreeJarPositions;
  platform::Handle<platform::RectTransform> PickedJarTweenAnchor;
  platform::Handle<platform::RectTransform> UnpickedLeftJarTweenAnchor;
  platform::Handle<platform::RectTransform> UnpickedMiddleJarTweenAnchor;
  platform::Handle<platform::RectTransform> UnpickedRightJarTweenAnchor;
  float FadeInJarDuration = 0.35f;
  float TweenMoveDuration = 1.0f;
  float TweenMoveDelay = 0.0f;
  platform::Ease TweenMoveEase = platform::Ease::OutBack;

  void Init();
  void ResetJars(TreasureTowerFloorType floorType, std::int32_t rewardSlots,
                 const std::shared_ptr<TreasureTowerActionParams>& params, bool doFade, Done onComplete);
  void ShowThreeJars(std::int32_t skipIndex);
  void RenderJackpotUpsell(std::int32_t alreadySelectedIndex, bool isSuperJackpot);
  void RevealJarContents(std::int32_t index, const SaveData_TreasureTowerReward* reward, TreasureTowerJarState state,
                         const std::string& zomblinPrefab = {});
  // Moves the jars to the reveal places; done runs once they are there.
  void TweenJarsToRevealLocations(std::int32_t pickedIndex, Done done);
  void RevealRewardLabel(std::int32_t index);
  void RevealMissedJarContents(const std::vector<SaveData_TreasureTowerReward>& missedRewards, std::int32_t zomblinReplacesJar,
                               TreasureTowerFloorType floorType, const std::string& zomblinPrefab, Done onComplete);
  void PlayAnticipationAnimation(std::int32_t index, Done onComplete);
  void SetJarRewardActive(std::int32_t index, bool active);
  platform::Vector2 GetPickedJarPosition() const;
  platform::Vector2 GetRewardSizeForJar(std::int32_t index) const;
  void HideSelectedJarReward(std::int32_t index);

  TreasureTowerJarView* Jar(std::int32_t index) const;

  static void RegisterTemplate(platform::Engine& engine, const TreasureTowerUI& ui);

 private:
  void Later(double seconds, std::function<void()> step);
  void PlaySound(const std::string& sound) const;
  platform::Vector2 _originalIconSize{0.0f, 0.0f};
};

}  // namespace ashvale
