#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Animation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "ui/scroll/QVScrollViewElement.h"
#include "ui/scroll/QVScrollViewElementData.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class DragonAttributeView;
class DragonAttributeViewSet;
class DragonMissionsManager;
class ModalDragonMissions_MasteryMeter;
class SaveData_DragonMissionInstance;
class StateSwitch;
struct DragonMission;
struct DragonMissionMasteryLevelConfig;

// One mission of a world as the hub's list (and the prep dialog's card) holds it, with the actions
// its buttons run. Items are the same entry when their mission ids are.
class ModalDragonMissions_MissionCardData final : public QVScrollViewElementData {
 public:
  using MissionAction = std::function<void(const std::string& missionId)>;

  std::string MissionId;
  MissionAction OnOpenMissionCallback;
  std::function<void()> OnStartMissionCallback;
  std::function<void()> OnStartMissionDisabledCallback;
  MissionAction OnSkipMissionCallback;
  MissionAction OnClaimMissionCallback;
  bool ShowSuperchargedDuration = false;

  void Init(std::string missionId, MissionAction onOpen, std::function<void()> onStart,
            std::function<void()> onStartDisabled, MissionAction onSkip, MissionAction onClaim);
  bool Equals(const QVScrollViewElementData& other) const override;
};

// A mission's card: its reward (the grand prize, or the repeatable reward once mastered), required
// attributes, difficulty border, duration, energy cost, mastery progress and state; while the
// mission runs its remaining time and skip price follow the clock each frame.
class ModalDragonMissions_MissionCard final : public QVScrollViewElement {
 public:
  // The game's services this screen was made with (its template hands them over).
  DragonMissionsUI UIServices;
  static constexpr const char* k_templateName = "ModalDragonMissions_MissionCard";
  static constexpr const char* k_masteryClip = "MasteryAchieved";
  // The remaining time switches display forms at this many seconds.
  static constexpr std::int64_t k_longTimerSeconds = 20 * 60;

  static void RegisterTemplate(platform::Engine& engine, DragonMissionsUI ui);

  ModalDragonMissions_MissionCard() = default;

  platform::Handle<platform::TextLabel> MissionName, MissionDescription;
  platform::Handle<StateSwitch> StatusStateSwitch, RewardStateSwitch, RequiredAttributesStateSwitch,
      DurationStateSwitch, StartButtonStateSwitch, BorderStateSwitch;
  platform::Handle<platform::GameObject> GrandPrizeIconGO;
  platform::Handle<Component_UGUI_DrawnObjectIcon> GrandPrizeIcon;
  platform::Handle<platform::Image> GrindableRewardIcon;
  platform::Handle<platform::TextLabel> RewardLabel;
  platform::Handle<DragonAttributeViewSet> RewardAttributeViews;
  platform::Handle<platform::TextLabel> EnergyCostLabelActive, EnergyCostLabelDisabled, EnergyCostLabelActivePremium,
      EnergyCostLabelDisabledPremium;
  platform::Handle<platform::TextLabel> DurationLabel, DurationLabelSC, PercentageDeductionSC, InProgressDurationLabel,
      InProgressSkipCostLabel;
  std::vector<platform::Handle<DragonAttributeView>> RequiredAttributeViews;
  platform::Handle<ModalDragonMissions_MasteryMeter> MasteryProgressMeter;
  platform::Handle<platform::TextLabel> StartButtonGemCostLabelActive, StartButtonGemCostLabelDisabled;
  platform::Handle<platform::Animation> MasteryAchievedAnimation;

  void Render() override;
  void SetSuperchargedState(bool supercharged);
  void SetStartButtonState(const std::string& state, std::int32_t gemCost);
  // Plays the mastery animation, waits its clip's length, then runs onComplete (at once without an
  // animation).
  void PlayMasteryAchievedAnimation(std::function<void()> onComplete);

  void BT_OnSelectMission();
  void BT_OnStartMission();
  void BT_OnStartMissionDisabled();
  void BT_OnSkipMissionTapped();
  void BT_OnClaimMissionTapped();

  const DragonMission* Mission() const { return _mission; }
  bool IsSupercharged() const { return _isSupercharged; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  static DragonMissionsManager* Manager();
  ModalDragonMissions_MissionCardData* CardData() const;
  void RenderReward();
  void RenderDragonAttributes();
  void RenderBorder();
  void RenderDuration();
  void RenderStatusState();
  void RenderInProgress();
  platform::Routine MasteryAnimationRoutine(float seconds, std::function<void()> onComplete);

  std::shared_ptr<ModalDragonMissions_MissionCardData> _data;
  const DragonMission* _mission = nullptr;
  const SaveData_DragonMissionInstance* _activeMission = nullptr;
  const DragonMissionMasteryLevelConfig* _currentConfig = nullptr;
  bool _isSupercharged = false;
  bool _hasMastered = false;
  // The status last written to the log (a change of status is logged).
  std::string m_loggedStatus;
};

}  // namespace ashvale
