#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class MatchObjectDefinition;

// What the shrine screen hears from its slots, in slot order.
class IDragonShrineRewardItemDelegate {
 public:
  virtual ~IDragonShrineRewardItemDelegate() = default;
  // The slot's reward has flown into the chest.
  virtual void RewardTweenCallback(std::int32_t index) = 0;
  virtual void OnDecisionEggPicked(std::int32_t index) = 0;
  // Runs the step after the seconds while the screen lives.
  virtual void After(double seconds, std::function<void()> step) = 0;
  virtual void ShowRewardInfo(std::int32_t index) = 0;
  virtual void ShowBonusInfo() = 0;
};

// One reward of the shrine screen's track: the current reward and, in the upgrade view, the next
// tier's, with the amount, the upgrade arrow and the decision egg's hint. Locked until the screen
// unlocks it, with or without its flight into the chest.
class DragonShrineRewardSlot final : public platform::Component {
 public:
  enum class RewardViewState { Current = 0, Preview = 1 };

  DragonShrineRewardSlot() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::GameObject> RewardParentContainer;
  platform::Handle<platform::GameObject> RewardParentContainerCopy;
  platform::Handle<Component_UGUI_DrawnObjectIcon> RewardIconCurrent;
  platform::Handle<Component_UGUI_DrawnObjectIcon> RewardIconCurrentCopy;
  platform::Handle<Component_UGUI_DrawnObjectIcon> RewardIconPreview;
  platform::Handle<platform::GameObject> RewardAmountContainer;
  platform::Handle<platform::TextLabel> RewardAmountText;
  platform::Handle<platform::GameObject> RewardUpgradeIcon;
  platform::Handle<platform::GameObject> RewardRayVFX;
  platform::Handle<platform::GameObject> DecisionEggToolTip;
  platform::Vector3 AnimationBounceScale{0.3f, 0.3f, 0.3f};

  void InitRewardData(const std::string& currentTemplate, std::int32_t currentAmount, const std::string& previewTemplate,
                      std::int32_t previewAmount, std::int32_t index, bool isDecisionEgg,
                      IDragonShrineRewardItemDelegate* delegate);
  void UnlockRewardWithoutAnim();
  // Flies the reward to the destination after the start and sequence delays, then tells the delegate.
  void UnlockRewardWithAnim(platform::GameObject* destination, float tweenDuration, float startDelay, float sequenceDelay);
  void SetRewardState(RewardViewState state);
  void UpgradeReward();
  void UpdateRewardDetails(RewardViewState state);
  void ShowInfoForItem();
  void ShowBonusInfoForItem();

  bool Unlocked() const { return m_unlocked; }
  bool IsDecisionEgg() const { return m_isDecisionEgg; }
  const std::string& AnimatorState() const { return m_animatorState; }
  const std::string& CurrentTemplate() const { return m_currentTemplate; }
  const std::string& PreviewTemplate() const { return m_previewTemplate; }
  bool HasCurrentDefinition() const { return m_hasCurrentDefinition; }
  std::int32_t CurrentAmount() const { return m_currentAmount; }
  std::int32_t PreviewAmount() const { return m_previewAmount; }
  RewardViewState ViewState() const { return m_viewState; }

 protected:
  void Awake() override;

 private:
  void Play(const char* state) { m_animatorState = state; }
  void RewardAnimAfterTween();

  std::string m_currentTemplate;
  std::string m_previewTemplate;
  bool m_hasCurrentDefinition = false;
  RewardViewState m_viewState = RewardViewState::Current;
  IDragonShrineRewardItemDelegate* m_slotDelegate = nullptr;
  platform::Vector3 m_rewardStartingPosition{};
  std::int32_t m_currentRewardAmount = 0;
  std::int32_t m_currentAmount = 0;
  std::int32_t m_previewAmount = 0;
  std::int32_t m_rewardIndex = 0;
  bool m_isDecisionEgg = false;
  bool m_unlocked = false;
  std::string m_animatorState;
};

}  // namespace ashvale
