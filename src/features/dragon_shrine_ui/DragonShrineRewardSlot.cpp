/*
 * Runs one reward slot of the shrine's track. InitRewardData stores the current and next tier's
 * reward, the index and the delegate, and has to come before the unlock and press methods can do
 * their full work. UpdateRewardDetails then derives amount, arrow and egg hint from that data and
 * the view state. The animated unlock is a chain of delayed steps timed by the delegate: wait,
 * fly, land. Each step finds the slot again through a handle, so the chain ends quietly if the
 * slot is destroyed.
 */
#include "features/dragon_shrine_ui/DragonShrineRewardSlot.h"

#include "features/dragon_shrine_ui/DragonShrineUIServices.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweening.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

// A reward's icon in a slot: no shadow, on the screen's layer, its tweens stopped and its particles
// gone, inside the scroll view's mask unless said otherwise.
void Render(const platform::Handle<Component_UGUI_DrawnObjectIcon>& icon, const std::string& templateName, bool masked,
            Component_UGUI_DrawnObjectIcon::ObjectLoaded onLoaded = nullptr) {
  Component_UGUI_DrawnObjectIcon* shown = icon.Get();
  if (!shown) return;
  Component_UGUI_DrawnObjectIcon::LayerOptions options;
  options.tweens = Component_UGUI_DrawnObjectIcon::Tweens::Kill;
  options.particleSystems = Component_UGUI_DrawnObjectIcon::ParticleSystems::Remove;
  options.applyMask = masked;
  // Passed along as a callback so that work on the drawn object waits until that object has been
  // loaded.
  options.onLoaded = std::move(onLoaded);
  (void)shown->CreateLayeredObject(templateName, options);
}

// Also false when no definition service is installed; the slot then draws no icon and ignores
// presses.
bool HasDefinition(const std::string& templateName) {
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  return !templateName.empty() && ui.definitionOf && ui.definitionOf(templateName) != nullptr;
}

}  // namespace

void DragonShrineRewardSlot::Awake() {
  // The resting place to which the landing returns the reward. It is a local position, so it stays
  // right when the track is scrolled.
  if (platform::GameObject* reward = RewardParentContainer.Get()) m_rewardStartingPosition = reward->transform().localPosition();
  UIUtils::SafeSetActive(RewardParentContainerCopy, false);
}

void DragonShrineRewardSlot::InitRewardData(const std::string& currentTemplate, std::int32_t currentAmount,
                                            const std::string& previewTemplate, std::int32_t previewAmount,
                                            std::int32_t index, bool isDecisionEgg,
                                            IDragonShrineRewardItemDelegate* delegate) {
  m_currentTemplate = currentTemplate;
  m_previewTemplate = previewTemplate;
  // A template without definition leaves its icon empty; its amount and flags are still set.
  m_hasCurrentDefinition = HasDefinition(currentTemplate);
  if (m_hasCurrentDefinition) {
    Render(RewardIconCurrent, currentTemplate, true);
    // The copy is faded to 0.3 after loading, when there is something to fade. The lambda holds a
    // handle, not a pointer, because the icon may be gone by then.
    const platform::Handle<Component_UGUI_DrawnObjectIcon> copy = RewardIconCurrentCopy;
    Render(RewardIconCurrentCopy, currentTemplate, true, [copy](DrawnObject&) {
      if (Component_UGUI_DrawnObjectIcon* faded = copy.Get()) faded->SetAlpha(0.3f);
    });
  }
  if (HasDefinition(previewTemplate)) Render(RewardIconPreview, previewTemplate, true);
  m_currentAmount = currentAmount;
  m_previewAmount = previewAmount;
  m_rewardIndex = index;
  // Not owned. It may be null, which the methods test, but otherwise it has to stay valid as long
  // as the slot can use it.
  m_slotDelegate = delegate;
  m_isDecisionEgg = isDecisionEgg;
  // Comes last because it reads the amounts and the egg flag stored just above.
  UpdateRewardDetails(RewardViewState::Current);
}

// Goes straight to the end state, with no flight and no call to the delegate.
void DragonShrineRewardSlot::UnlockRewardWithoutAnim() {
  m_unlocked = true;
  Play("RewardedEnd");
  UIUtils::SafeSetActive(DecisionEggToolTip, m_isDecisionEgg);
}

void DragonShrineRewardSlot::UnlockRewardWithAnim(platform::GameObject* destination, float tweenDuration, float startDelay,
                                                  float sequenceDelay) {
  // Set before the delays, so the slot already counts as unlocked while its reward is waiting or
  // flying.
  m_unlocked = true;
  UIUtils::SafeSetActive(RewardParentContainerCopy, true);
  if (!m_slotDelegate) return;
  // Slot and destination can both be destroyed during the delay, so the step captures handles and
  // tests them when it runs.
  const platform::Handle<DragonShrineRewardSlot> self(this);
  const platform::Handle<platform::GameObject> target(destination);
  // The two delays add up: with 0.5 and 0.6 seconds and a flight of 0.4, the reward leaves at 1.1
  // and lands at 1.5. The target's position is read at departure.
  m_slotDelegate->After(startDelay + sequenceDelay, [self, target, tweenDuration] {
    DragonShrineRewardSlot* slot = self.Get();
    if (!slot) return;
    UIUtils::SafeSetActive(slot->RewardRayVFX, true);
    if (platform::GameObject* reward = slot->RewardParentContainer.Get(); reward && target.Get())
      (void)platform::Tweening::MoveTo(*reward, target.Get()->transform().position(), tweenDuration);
    UIUtils::SafeSetActive(slot->DecisionEggToolTip, slot->m_isDecisionEgg);
    // The landing is timed by the delegate, not by the end of the tween, so it still happens when
    // the destination is gone and nothing has moved.
    if (slot->m_slotDelegate) slot->m_slotDelegate->After(tweenDuration, [self] {
        if (DragonShrineRewardSlot* landed = self.Get()) landed->RewardAnimAfterTween();
      });
  });
}

void DragonShrineRewardSlot::RewardAnimAfterTween() {
  if (m_slotDelegate) m_slotDelegate->RewardTweenCallback(m_rewardIndex);
  UIUtils::SafeSetActive(RewardRayVFX, false);
  // The tween is stopped before the position is restored; a move still running could pull the
  // reward away again.
  if (platform::GameObject* reward = RewardParentContainer.Get()) {
    (void)platform::Tweening::Kill(*reward);
    reward->transform().SetLocalPosition(m_rewardStartingPosition);
  }
  UIUtils::SafeSetActive(RewardParentContainerCopy, false);
  Play("Rewarded");
}

// Leaving the preview this way plays the cancel state, while UpgradeReward leaves it with the
// upgrade state.
void DragonShrineRewardSlot::SetRewardState(RewardViewState state) {
  Play(state == RewardViewState::Preview ? "Preview" : "PreviewCancel");
  UpdateRewardDetails(state);
}

void DragonShrineRewardSlot::UpgradeReward() {
  Play("Upgrade");
  UpdateRewardDetails(RewardViewState::Current);
}

// The arrow shows in the preview if the template changes or the amount grows: the same object
// going from 2 to 3 shows the arrow and "x3", while 3 to 3 shows "x3" alone.
void DragonShrineRewardSlot::UpdateRewardDetails(RewardViewState state) {
  m_viewState = state;
  const bool preview = state == RewardViewState::Preview;
  if (RewardUpgradeIcon.Get() && m_hasCurrentDefinition)
    UIUtils::SafeSetActive(RewardUpgradeIcon,
                           preview && (m_previewTemplate != m_currentTemplate || m_previewAmount > m_currentAmount));
  m_currentRewardAmount = preview ? m_previewAmount : m_currentAmount;
  UIUtils::SafeSetActive(RewardAmountContainer, m_currentRewardAmount > 1);
  UIUtils::SafeSetText(RewardAmountText, "x" + std::to_string(m_currentRewardAmount));
  // The hint appears under the same three conditions in which a press lets the player pick the
  // egg.
  UIUtils::SafeSetActive(DecisionEggToolTip, m_isDecisionEgg && m_unlocked && !preview);
}

// The event is sent for each press, even if the slot then has nothing to show. An unlocked
// decision egg opens its choice in the current view; in the preview it shows its information like
// any other reward.
void DragonShrineRewardSlot::ShowInfoForItem() {
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  if (ui.uiEvent) ui.uiEvent("dragon_shrine_screen", "reward_slot");
  if (!m_hasCurrentDefinition || !m_slotDelegate) return;
  if (m_isDecisionEgg && m_unlocked && m_viewState == RewardViewState::Current) {
    m_slotDelegate->OnDecisionEggPicked(m_rewardIndex);
    return;
  }
  m_slotDelegate->ShowRewardInfo(m_rewardIndex);
}

void DragonShrineRewardSlot::ShowBonusInfoForItem() {
  if (m_hasCurrentDefinition && m_slotDelegate) m_slotDelegate->ShowBonusInfo();
}

}  // namespace ashvale
