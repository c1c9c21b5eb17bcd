#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/denchest/DenChestConfigManager.h"
#include "features/dens/DensViewPanel.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

class StateSwitch;
class DenChestTutorialManager;

// What the den chest panel shows; the member names are also the names of its views' states.
enum class DenChestPanelState : std::int32_t {
  NotInitialized = 0,
  NoData = 1,
  NoEvent = 2,
  Eligibility = 3,
  InProgress = 4,
  ClaimReward = 5,
  WaitToClaim = 6,
  ConnectionIssue = 7,
  LeaveDen = 8,
};
const char* DenChestPanelStateName(DenChestPanelState state);

// The den chest tab of the dens screen: the player's progress toward eligibility, the den's toward
// the next chest level, the chest to claim, the members' points and the time left.
class DensViewChest final : public DensViewPanel {
 public:
  static constexpr const char* kTemplateName = "Dens-Panel-DenChest";
  static constexpr const char* DEFAULT_PP = "Profile_picture_9";
  static constexpr double FETCH_TIMEOUT = 10.0;

  // What the state rule reads, first match wins in this order.
  struct Facts {
    bool claimable = false;
    bool internet = true;
    bool configHeld = false;
    bool eventActive = false;
    bool leaveBlocked = false;
    bool denCompleted = false;
    bool eligible = false;
  };
  // The state of the facts; NoData asks for a fetch.
  static DenChestPanelState StateFor(const Facts& facts);

  // A progress group's texts and fill for the thresholds, the den's current level, the player's and
  // the den's points.
  struct Progress {
    std::int32_t currentLevel = 0;  // the level whose label is shown on the left
    std::int32_t nextLevel = 0;     // and on the right
    float fill = 0.0f;
  };
  static Progress ProgressFor(DenChestPanelState state, const std::vector<std::int32_t>& thresholds,
                              std::int32_t denLevel, std::int64_t myPoints, std::int64_t denTotal, bool eligible);

  // A member row: its rank index, the member's points.
  struct Row {
    Member member;
    std::int32_t points = 0;
  };
  // Members with points first (most first), then those without by dragon power (strongest first)
  // with 0 points.
  static std::vector<Row> OrderMembers(const MemberList& members, const std::map<std::string, std::int32_t>& scores);

  static void RegisterTemplate(platform::Engine& engine);

  // The panel runs its fetch routine and its countdown every frame while it shows.
  DensViewChest() { SetTicks(platform::Ticks::Update); }

  DenChestPanelState State() const { return _panelState; }

  void RefreshMembers(const MemberList& members) override;
  void LeaveGroup() override;
  void ForceUpdatePanel();
  void OnTimerComplete() { ForceUpdatePanel(); }
  void ShowTutrialHighlight(bool on);
  void OpenInfoPopUp();
  void OnClaimClicked();
  // A member row tapped: the dens' member information on the row's member.
  void OnSelectMemberItem(std::size_t index);
  // The sprite of the level among the sprites (level - 1, held to the list; empty without any).
  static std::string ChestSprite(const std::vector<std::string>& sprites, std::int32_t level);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  platform::Handle<StateSwitch> _denChestPanelState;
  platform::Handle<platform::TextLabel> _stateText;
  struct DenChestProgress {
    platform::Handle<platform::TextLabel> ProgressText, CurrentChestLevelText, NextChestLevelText;
    platform::Handle<platform::Image> ProgressBarFillImage;
  };
  DenChestProgress _eligibilityProgress, _denProgress;
  platform::Handle<platform::Image> _eligibilityProfilePicture, _eligibilityDenChestIcon;
  platform::Handle<platform::Image> _denProgressCurrentDenChestIcon, _denProgressNextDenChestIcon;
  platform::Handle<platform::Image> _claimRewardDenChestIcon;
  platform::Handle<platform::TextLabel> _claimRewardOverlayText;
  platform::Handle<platform::Image> _waitToClaimChestIcon;
  platform::Handle<platform::TextLabel> _waitToClaimChestLevelText;
  // The chest sprites per level (entry level - 1).
  std::vector<std::string> _standardChests;
  platform::Handle<platform::TextLabel> _timerText, _timerTitleText;
  platform::Handle<platform::GameObject> _waitForRewardTooltip;
  platform::Handle<platform::GameObject> _tutorialHighlight;
  platform::Handle<platform::GameObject> _parentListContainer;

 private:
  void UpdatePanel();
  void UpdateState();
  void UpdateRewardHint();
  void UpdateProgress();
  void SetProgress(const DenChestProgress& group);
  void SetChestLevel(std::int32_t level);
  void SetTimer();
  void ShowMemberRows();
  void StartFetch();
  void StopFetch();
  void UpdateAfterFetch();
  void PlayState();
  static void OnConfigStatusChanged(DenChestConfigStatus status);

  DenChestPanelState _panelState = DenChestPanelState::NotInitialized;
  std::shared_ptr<DenChestTutorialManager> _tutorialManager;
  bool _claiming = false;
  MemberList _members;
  // The fetch routine: seconds since it began; none while none runs.
  std::optional<double> m_fetchElapsed;
  bool m_fetchAsked = false;
  // The countdown to the event's end, in seconds; none without one.
  std::optional<double> _timer;
  static inline platform::Handle<DensViewChest> s_shown;
};

}  // namespace ashvale
