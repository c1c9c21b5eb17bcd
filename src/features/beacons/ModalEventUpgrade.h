#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "features/beacons/BeaconDialogDefinitions.h"
#include "features/beacons/BeaconMissionGrants.h"
#include "features/beacons/BeaconUpgradeDialog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "save/records/SaveData_BeaconMission.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class ProgressBar;

// A task row of the event upgrade dialog: the give button shows only while objects can be given
// and names how many, the flight starts at once, and each arrival re-renders the dialog's mission.
class ModalEventUpgradeTask final : public Modal_BeaconUpgradeTask {
 public:
  platform::Handle<platform::GameObject> CompleteContainer;
  platform::Handle<platform::GameObject> ProgressContainer;
  platform::Handle<platform::TextLabel> GiveButtonNumber;

  void SetData(const BeaconMissionTask& task, const FeatureBeaconExperiment& data, std::function<void()> giveTaskCallback);
  // min(available objects, Amount - Progress); 0 without a single target type.
  std::int32_t GiveCount() const;

 protected:
  float GiveDelaySeconds() const override { return 0.0f; }
  void OnRefreshed() override;
  void OnGiven() override;

 private:
  std::function<void()> mGiveTaskCallback;
};

// The beacon upgrade dialog while the event-portal switch is on: the beacon's level with its two
// bars and upgrade button, and one of six panels (the mission, the reward just claimed, the finish
// for gems, the skip confirmation, and the skip's wait hurried by gems or by a video).
class ModalEventUpgrade final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kScreen = "event_upgrade_screen";
  static constexpr const char* kHowToPlayTemplate = "Modal_HowToPlayInfo";
  enum class PanelState { Mission = 0, Reward = 1, FinishWithGems = 2, SkipConfirm = 3, SkipWithGems = 4, SkipWithWE2 = 5 };
  using SkipSource = BeaconMissionGrants::DiscardSource;

  ModalEventUpgrade() : UGUI_ModalDialog(platform::Ticks::None) {}

  platform::Handle<platform::TextLabel> LevelBannerText;
  platform::Handle<ProgressBar> Upgrade_DragonPowerProgress;
  platform::Handle<ProgressBar> Upgrade_MissionProgress;
  platform::Handle<platform::GameObject> Upgrade_Button;
  platform::Handle<platform::GameObject> Upgrade_NotActiveButton;
  platform::Handle<platform::GameObject> Upgrade_DescriptionContainer;
  platform::Handle<platform::GameObject> Upgrade_MaxLevelDescriptionContainer;
  std::vector<platform::Handle<ModalEventUpgradeTask>> Panel_MissionTasks;
  platform::Handle<platform::GameObject> Panel_AndSymbol;
  platform::Handle<platform::GameObject> Panel_OrSymbol;
  platform::Handle<platform::GameObject> Panel_OrAndContainer;
  platform::Handle<platform::TextLabel> Panel_RewardCounterValue;
  platform::Handle<Component_UGUI_DrawnObjectIcon> Panel_RewardIcon;
  platform::Handle<platform::GameObject> Panel_ClaimRewardContainer;
  platform::Handle<platform::GameObject> Panel_Border_ReadyForClaim;
  platform::Handle<platform::GameObject> Panel_SkipOrCompleteContainer;
  platform::Handle<platform::TextLabel> Panel_CompleteButtonPriceText;
  platform::Handle<platform::Button> Panel_SkipButton;
  platform::Handle<platform::GameObject> Panel_DailySkipUsedContainer;
  platform::Handle<platform::TextLabel> Panel_DailySkipUsedTimerText;
  platform::Handle<platform::GameObject> Panel_Mission_Reward_Tween;
  platform::Handle<platform::TextLabel> RewardPanel_RewardCounterValue;
  platform::Handle<Component_UGUI_DrawnObjectIcon> RewardPanel_RewardIcon;
  platform::Handle<platform::TextLabel> NoInternetSkipPanel_PriceText;
  platform::Handle<platform::TextLabel> WaitingForSkipTimer;
  platform::Handle<platform::TextLabel> WaitingForSkipTimer_W2E;
  platform::Handle<platform::TextLabel> FinishNowPanel_CompleteButtonPriceText;
  platform::Handle<platform::GameObject> MissionsPanel;
  platform::Handle<platform::GameObject> RewardUnlockedPanel;
  platform::Handle<platform::GameObject> FinishNowWithGemsPanel;
  platform::Handle<platform::GameObject> AreYouSureYouWantToSkipPanel;
  platform::Handle<platform::GameObject> SkipWithGemsPanel;
  platform::Handle<platform::GameObject> SkipByWatchingAdPanel;
  platform::Handle<platform::GameObject> Tutorial_UpgradeArrow;
  platform::Handle<platform::GameObject> Tutorial_ClaimArrow;
  // Set in the template, never by code: the beacon whose finished skip wait is processed on
  // opening and whose progress decides the upgrade button.
  FeatureBeaconType mBeaconType = FeatureBeaconType::GrindingEvent;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void SetPanelState(PanelState state);
  PanelState Panel() const { return m_panel; }

  void OnUpgradePressed();
  void OnRewardClaimedPressed();
  void OnCompleteWithGemsPressed();
  void OnFinishConfirmPressed();
  void OnFinishCancelPressed();
  void OnSkipRequestPressed();
  void OnSkipRequestConfirmPressed();
  void OnSkipRequestCancelPressed();
  void OnSkipWithGemsConfirmedPressed();
  void OnSkipWithWatchConfirmedPressed();
  void OnEventRewardsButtonPressed();
  void OnInfoButtonPressed();
  void OnCancelPressed();

  void ProcessSkip(SkipSource source);
  // The skip panel for the moment: the video's when one can be shown for the complete price.
  PanelState SkipPanelForNow() const;

 private:
  FeatureBeaconType Type() const { return _definition ? _definition->Type : FeatureBeaconType::None; }
  void UpdateUpgradeModalInfo();
  void UpdateMissionPanelInfo();
  void UpdateRewardPanelInfo();
  void AfterSkip();
  platform::Routine ClaimRoutine(bool grant);
  platform::Routine ReturnToMission();
  platform::Routine DailyLockCountdown();
  platform::Routine SkipCountdown(platform::Handle<platform::TextLabel> label);

  std::shared_ptr<BeaconUpgradeDefinition> _definition;
  std::optional<BeaconMission> _currentMission;
  bool _newMission = false;
  PanelState m_panel = PanelState::Mission;
  std::int32_t m_hurryPrice = 0;
  BeaconReward m_claimed;
};

// "ModalDialog_EventPortalUpgrade" and the how-to-play info it stacks; its task rows hand in objects
// of the board given.
void RegisterEventUpgradeTemplates(platform::Engine& engine, PlayedBoard board);

}  // namespace ashvale
