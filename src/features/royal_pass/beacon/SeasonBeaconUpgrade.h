#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/FeatureBeaconType.h"
#include "features/beacons/BeaconUpgradeDialog.h"
#include "game/experiments/BasicCampExperimentData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "save/records/SaveData_BeaconMission.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"
#include "ui/widgets/ProgressBar.h"

namespace platform {
class Engine;
}

namespace ashvale {

class BeaconMissionManager;
class StateSwitch;

// The season beacon's upgrade screen for the beacon's record.
class SeasonBeaconUpgradeDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplate = "ModalDialog_SeasonBeaconUpgrade";
  SeasonBeaconUpgradeDefinition(FeatureBeaconType type, FeatureBeaconExperiment data)
      : ModalDialogDefinition(kTemplate), Type(type), Data(std::move(data)) {}
  FeatureBeaconType Type = FeatureBeaconType::Season;
  FeatureBeaconExperiment Data;
};

class SeasonBeaconSkipMissionPopupDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplate = "Modal_SkipSeasonBeaconMission";
  explicit SeasonBeaconSkipMissionPopupDefinition(BeaconMission mission)
      : ModalDialogDefinition(kTemplate), Mission(std::move(mission)) {}
  BeaconMission Mission;
};

class SeasonBeaconUpgradeErrorDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplate = "Modal_SeasonUpgradeError";
  SeasonBeaconUpgradeErrorDefinition() : ModalDialogDefinition(kTemplate) {}
};

class SeasonBeaconInfoDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplate = "Modal_SeasonInfo";
  SeasonBeaconInfoDefinition() : ModalDialogDefinition(kTemplate) {}
};

// The season beacon's paid and granted steps, each saved once with the player file.
class SeasonBeaconGrants {
 public:
  static constexpr const char* kUpgradeLabel = "Dialogs/Beacons_Reward_Label_SB";
  static constexpr const char* kMissionOrbLabel = "Dialogs/Beacon_Mission_OrbLabel";
  struct Claim {
    std::string reward;
    std::int32_t count = 0;
    bool counted = false;  // the mission counted towards the level (the bar moves)
  };
  // The reward a claim pays now: the mission's, or one fallen star past the day's cap.
  static Claim Preview(BeaconMissionManager& missions, const BeaconMission& mission, const FeatureBeaconExperiment& data);
  // The finished current mission paid: none (logged) when it is not finished.
  static std::optional<Claim> ClaimMission(BeaconMissionManager& missions, const FeatureBeaconExperiment& data);
  // The next level with the left level's reward, when both needs are met.
  static bool Upgrade(BeaconMissionManager& missions, const FeatureBeaconExperiment& data);
  // The unfinished current mission dropped for its gems (the charge and the drop saved together).
  enum class SkipOutcome { Done, Refused, NotEnoughGems };
  static SkipOutcome Skip(BeaconMissionManager& missions, const FeatureBeaconExperiment& data);
};

// One task row of the upgrade screen: give, in progress or completed.
class SeasonBeaconPopupTaskInput final : public Modal_BeaconUpgradeTask {
 public:
  platform::Handle<platform::Image> _actionIcon;
  platform::Handle<platform::TextLabel> _actionText;
  platform::Handle<StateSwitch> _headerNotification;
  platform::Handle<platform::GameObject> _give;
  platform::Handle<platform::GameObject> _inProgress;
  platform::Handle<platform::GameObject> _completed;
  platform::Handle<platform::Image> _giveBarImage;
  platform::Handle<platform::Image> _inProgressBarImage;
  platform::Handle<platform::GameObject> _giveProgressParent;
  platform::Handle<platform::TextLabel> _itemName;
  platform::Handle<platform::TextLabel> _giveBarText;
  platform::Handle<platform::TextLabel> _inProgressBarText;
  platform::Handle<platform::GameObject> _giveButton;
  platform::Handle<platform::TextLabel> _giveButtonNotificationText;

  void Initialize(const BeaconMissionTask& task, std::size_t index, const FeatureBeaconExperiment& data);
  // The action sprite shown (0 give, 1 tap, 2 merge, 3 create, 4 harvest; -1 none).
  std::int32_t ActionIconIndex() const { return m_actionIcon; }
  void OnInfo();

 protected:
  bool Usable(const DrawnObject& object) const override;
  // The season beacon's own "progress" mission event and ("season_beacon_screen", "give").
  void ReportGive(BeaconMissionManager& missions, const BeaconMission& mission) override;

 private:
  std::int32_t m_actionIcon = -1;
  std::string m_shownTarget;
};

// The season beacon's upgrade screen: the current mission's tasks, give, claim, skip and upgrade.
class Modal_SeasonBeaconUpgrade final : public UGUI_ModalDialog {
 public:
  static constexpr const char* DB_FLAG_KEY = "SeasonBeaconHowToPopupSeen";

  platform::Handle<platform::TextLabel> _portalLevelText;
  platform::Handle<platform::TextLabel> _shopDialog;
  platform::Handle<platform::TextLabel> _shopDialogInCompletePanel;
  platform::Handle<platform::TextLabel> _rewardAmount;
  platform::Handle<platform::TextLabel> _rewardName;
  platform::Handle<platform::TextLabel> _skipCost;
  platform::Handle<platform::TextLabel> _rewardPanelAmount;
  platform::Handle<SeasonBeaconPopupTaskInput> _task1;
  platform::Handle<SeasonBeaconPopupTaskInput> _task2;
  platform::Handle<platform::GameObject> _and;
  platform::Handle<platform::GameObject> _or;
  platform::Handle<platform::GameObject> _separator;
  platform::Handle<platform::GameObject> _missionProgressAmount;
  platform::Handle<platform::GameObject> _firstRewardShineEffect;
  platform::Handle<platform::GameObject> _secondRewardShineEffect;
  platform::Handle<platform::GameObject> _missionProgressReward;
  platform::Handle<platform::GameObject> _rewardSeparator;
  platform::Handle<platform::GameObject> _claimButton;
  platform::Handle<platform::GameObject> _skipButton;
  platform::Handle<platform::GameObject> _maxLevelFooter;
  platform::Handle<platform::GameObject> _notMaxLevelFooter;
  platform::Handle<platform::GameObject> _goToSeasonButton;
  platform::Handle<platform::GameObject> _animationVisual;
  platform::Handle<platform::GameObject> _enabledButton;
  platform::Handle<platform::GameObject> _disabledButton;
  platform::Handle<platform::GameObject> _taskForeground;
  platform::Handle<platform::GameObject> _inProgressBackground;
  platform::Handle<platform::GameObject> _completedBackground;
  platform::Handle<platform::GameObject> _rewardCardPanel;
  platform::Handle<platform::TextLabel> _rewardPanelName;
  platform::Handle<ProgressBar> _missionProgress;
  platform::Handle<ProgressBar> _dpProgress;
  float _rewardCardAppearanceDelay = 1.5f;
  float _rewardCardVisibilityDuration = 2.0f;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void SetupPopup();

  void OnUpgrade();
  void OnSkip();
  void SkipConfirmed();
  void OnClaim();
  void OnInfo();
  void OnGoToSeason();
  bool CardShowing() const { return m_cardShowing; }

 private:
  platform::Routine RefreshRoutine();
  platform::Routine HowToRoutine();
  platform::Routine CardTransition(SeasonBeaconGrants::Claim claim);
  void StartRefresh();
  void StopRefresh();
  BeaconMissionManager& Missions() const;

  std::shared_ptr<SeasonBeaconUpgradeDefinition> _definition;
  platform::RoutineHandle _updateRoutine;
  bool m_cardShowing = false;
};

// Asks before a season mission is skipped for its gems.
class Modal_SeasonBeaconSkipMissionPopup final : public UGUI_ModalDialog {
 public:
  platform::Handle<platform::TextLabel> SkipLabel;
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnSkip();
};

// Why the beacon cannot upgrade yet: missions, dragon power or both.
class ModalDialog_SeasonUpgradeError final : public UGUI_ModalDialog {
 public:
  platform::Handle<platform::TextLabel> _title;
  platform::Handle<platform::TextLabel> _description;
  platform::Handle<platform::TextLabel> _resourceTitle;
  platform::Handle<ProgressBar> _missions;
  platform::Handle<ProgressBar> _dragonPower;
  platform::Handle<platform::TextLabel> _button;
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnClose() { Hide(); }
};

// How the season beacon works; its button runs the opener's confirm action.
class ModalDialog_SeasonBeaconInfo final : public UGUI_ModalDialog {
 public:
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnConfirm();

 private:
  std::shared_ptr<ModalDialogDefinition> _definition;
};

// The upgrade screen and the dialogs it opens; its task rows count and hand in objects of the board
// given.
void RegisterSeasonBeaconUpgradeTemplates(platform::Engine& engine, PlayedBoard board);

}  // namespace ashvale
