#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/EventTimeSpanFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/UILabel.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace ashvale {

class Component_NGUI_DrawnObjectIcon;
class Component_NGUI_LiveEvent_RewardDisc;
class MatchObjectDefinition;
class QVEventDefinition;

// The live event dialog of the older toolkit: the current event's title, how to play and floating
// info, a track of its reward tiers (fill, dividers, one disc per tier and an arrow over the
// previewed tier), the previewed reward, the points of the current tier, the time left, the dragon
// power the player still needs while events are locked, and one button into the event's level. It
// reads the event manager's current event, refreshes once a second and closes itself once the
// event is no longer Live. Base of the dialogs that reuse its track for an ended event.
class Component_NGUI_ModalLiveEvent : public NGUI_ModalDialog {
 public:
  static constexpr const char* kPrefabName = "ModalDialog_LiveEvent";
  // The older toolkit's reward disc (RewardDiscTemplates).
  static constexpr const char* kRewardDiscTemplate = "LiveEvent_RewardDisc";
  static constexpr const char* kDividerTemplate = "LiveEvent_ProgressDivider";
  // The track's margin: the fill runs over the track's width less this.
  static constexpr int kTrackMargin = 26;
  static const platform::Color Color_Default;

  using RewardList = std::vector<std::pair<std::string, std::int32_t>>;

  Component_NGUI_ModalLiveEvent() : NGUI_ModalDialog(platform::Ticks::None) {}

  // Widgets, set by the template.
  platform::Handle<platform::UILabel> titleLabel;
  platform::Handle<platform::UILabel> howToPlayLabel;
  platform::Handle<platform::UILabel> buttonLabel;
  platform::Handle<platform::UILabel> timeLeftLabel;
  platform::Handle<platform::UILabel> progressLabel;
  platform::Handle<platform::UILabel> currentRewardNameLabel;
  platform::Handle<platform::UILabel> currentRewardDescLabel;
  platform::Handle<Component_NGUI_DrawnObjectIcon> currentRewardImage;
  platform::Handle<platform::UISprite> resourceIcon;
  platform::Handle<platform::GameObject> rewardsContainer;
  platform::Handle<platform::UIWidget> progressContainer;
  platform::Handle<platform::UISprite> progressFillImage;
  std::string rewardDiscPrefab = kRewardDiscTemplate;
  platform::Handle<platform::GameObject> arrowWidget;
  std::string progressDividerPrefab = kDividerTemplate;
  platform::Handle<platform::GameObject> entryRequirement;
  platform::Handle<platform::UILabel> entryRequirementLabel;
  std::vector<platform::Handle<platform::UILabel>> EventInfoFloatingLabels;
  platform::Handle<platform::GameObject> RewardsCollectedContainer;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  virtual void Init(const QVEventDefinition& event);
  virtual void InitRewards(const RewardList& rewards, bool addCallbacks);
  virtual void UpdatePopup();

  void InitProgressDividers(const std::vector<std::int32_t>& segments, bool showDividers);
  void SetProgress(std::int32_t tier, std::int32_t gained, std::int32_t span);
  void SetActiveReward(std::int32_t tier, bool completed);
  void UpdateLabels();
  void UpdateTimer(const QVEventDefinition* event);
  void OnClickReward(Component_NGUI_LiveEvent_RewardDisc* disc);
  void SetSelectedRewardText(const MatchObjectDefinition& definition);
  std::int32_t GetCurrentTier() const { return currentTier; }
  std::int32_t GetTotalResourceUntilTier(std::int32_t tier) const;

  void OnAffirmativeButtonClick();
  void OnCancelButtonClick();

  const std::vector<platform::Handle<Component_NGUI_LiveEvent_RewardDisc>>& RewardDiscs() const { return rewardDiscs; }
  const std::vector<platform::Handle<platform::GameObject>>& ProgressDividers() const { return progressDividers; }
  int ProgressFullWidth() const { return progressFullWidth; }
  float DividerDistance() const { return dividerDistance; }
  // The fill's width for the tier, the points gained in it and its span (floored, capped at the
  // track); a span of 0 counts as nothing gained.
  static int FillWidth(float dividerDistance, int fullWidth, std::int32_t tier, std::int32_t gained, std::int32_t span);

  // The dialog's template and the templates of its disc and divider.
  static void RegisterTemplates(platform::Engine& engine);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Whether the button takes the player into the event: events unlocked and not already there.
  static bool CanEnterEvent();

  std::vector<platform::Handle<Component_NGUI_LiveEvent_RewardDisc>> rewardDiscs;
  std::vector<platform::Handle<platform::GameObject>> progressDividers;
  RewardList _rewards;
  std::vector<std::int32_t> _tierSegments;
  int progressFullWidth = 0;
  float dividerDistance = 0.0f;
  std::int32_t currentTier = 0;
  bool isCurrentTierCompleted = false;

 private:
  platform::Routine RefreshEverySecond();
  void ShowRewardIcon(const std::string& templateName);
  void MoveArrowTo(float worldX);
  // The time-left text of the last refresh and its writer, kept from one refresh to the next.
  std::optional<EventTimeSpanFormat::Writer> m_timeWriter;
  std::string m_timeLeft;
};

}  // namespace ashvale
