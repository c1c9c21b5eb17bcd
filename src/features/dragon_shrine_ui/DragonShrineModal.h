#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "features/dragon_shrine_ui/DragonShrineRewardSlot.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class Component_UGUI_ModalConfirmPurchase;
class DragonShrineManager;
class ProgressBar;

// The shrine screen: the chest of the shrine's tier, the nine reward slots of the track in a
// horizontal scroll with the wish bar, the chest timer, and the buttons that buy the chest for gems
// (through the confirmation inside the screen) and upgrade the shrine. Rewards unlocked since the
// last opening fly into the chest one after another while the view scrolls along; a decision egg's
// slot, once unlocked, lets the player choose the egg. The upgrade view flips the slots to the next
// tier's track.
class DragonShrineModal final : public UGUI_ModalDialog, public IDragonShrineRewardItemDelegate {
 public:
  using RewardViewState = DragonShrineRewardSlot::RewardViewState;
  static constexpr float mEnableCompletionBonusThreshold = 0.9f;

  DragonShrineModal() : UGUI_ModalDialog(platform::Ticks::Update) {}

  platform::Handle<platform::TextLabel> Header_CurrentInfoText;
  platform::Handle<platform::TextLabel> Header_PreviewInfoText;
  platform::Handle<platform::GameObject> Header_CurrentNewsContainer;
  platform::Handle<platform::GameObject> Header_PreviewNewsContainer;
  platform::Handle<ProgressBar> Header_PreviewDragonPowerProgressBar;
  platform::Handle<platform::GameObject> Header_TimerContainer;
  platform::Handle<platform::TextLabel> Header_TimerText;
  platform::Handle<platform::GameObject> Button_BlueUpgrade;
  platform::Handle<platform::GameObject> Button_GreenUpgrade;
  platform::Handle<platform::GameObject> Button_Confirm;
  platform::Handle<platform::GameObject> Button_Ok;
  platform::Handle<platform::Selectable> Button_PayGems;
  platform::Handle<platform::TextLabel> Button_PayGemsTextDescription;
  platform::Handle<platform::TextLabel> Button_GemsCostText;
  std::vector<platform::Handle<DragonShrineRewardSlot>> Rewards_RewardList;
  platform::Handle<ProgressBar> Rewards_EventPointsProgressBar;
  platform::Handle<platform::ScrollRect> Rewards_ScrollView;
  platform::Handle<platform::GameObject> Rewards_CompletionBonusSparkles;
  float Rewards_FlipAnimSequeneDelay = 0.1f;
  float Rewards_RewardTweenDuration = 0.5f;
  float Rewards_RewardTweenStartDelay = 0.5f;
  float Rewards_RewardTweenSequenceDelay = 0.4f;
  float Rewards_ProgressBarTweenDuration = 1.0f;
  float Rewards_ScrollTweenSpeed = 0.3f;
  float Rewards_ScrollTweenDelay = 0.3f;
  platform::Handle<Component_UGUI_DrawnObjectIcon> Shrine_DrawnObject;
  platform::Handle<platform::GameObject> Shrine_Ray;
  platform::Handle<platform::GameObject> Shrine_Sparkle;
  platform::Handle<platform::GameObject> Shrine_Container;
  platform::Handle<platform::TextLabel> Shrine_LevelText;
  platform::Handle<Component_UGUI_ModalConfirmPurchase> Overlay_ModalConfirmPurchase;
  platform::Handle<platform::GameObject> FTUE_Purchase;
  platform::Handle<platform::GameObject> FTUE_Timer;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;

  // --- IDragonShrineRewardItemDelegate
  void RewardTweenCallback(std::int32_t index) override;
  void OnDecisionEggPicked(std::int32_t index) override;
  void After(double seconds, std::function<void()> step) override;
  void ShowRewardInfo(std::int32_t index) override;
  void ShowBonusInfo() override;

  // --- Buttons
  void PayGemsIsPressed();
  void PayGemConfirmed();
  void OnUpgradePressed();
  void OnConfirmUpgradePressed();
  void OnCancelUpgradePressed();
  void OnClosePressed();
  void OnInfoButtonPressed();

  void UpdateButtonsAndInfoForState(RewardViewState state);
  float ScrollPosition() const { return m_scrollPosition; }
  float ShrineScale() const;
  std::size_t PendingSteps() const { return m_pending.size(); }

  static void RegisterTemplate(platform::Engine& engine);

 protected:
  void Update() override;

 private:
  DragonShrineManager* Manager() const;
  void InitRewards();
  void SetWishRewardProgress(std::int32_t current, std::int32_t lastSeen);
  void SetWishProgressBar();
  void StartScroll(std::int32_t lastSeen, std::int32_t current);
  void SetScroll(float position);
  void UpdateViewState(RewardViewState state);
  void SetShrineSprite();
  void SetShrineScale(float scale);
  void UpdateTimer();

  struct Pending {
    double at;
    std::function<void()> step;
  };
  std::vector<Pending> m_pending;
  double m_time = 0.0;
  float m_scrollPosition = 0.0f;
  // The scroll's tween: from, to, start and length in screen seconds.
  float m_scrollFrom = 0.0f;
  float m_scrollTo = 0.0f;
  double m_scrollStart = -1.0;
  double m_scrollLength = 0.0;
  double m_nextTimerUpdate = 0.0;
  bool m_timerRuns = false;
};

}  // namespace ashvale
