/*
 * Declares the modal dialog that shows one event's reward tiers as discs along a segmented
 * progress bar. The widget handles and template names are public, so code that builds the dialog's
 * objects can assign them from outside; the discs, dividers and tier state are private, and a few
 * of them can be read through const accessors. The base class is asked for the Update tick, which
 * drives the Update override. The registration function is declared apart from the class and takes
 * the engine that will hold the templates.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/liveevents/ui/LiveEventTrackLayout.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace ashvale {

// Forward declarations are enough here because these types appear only in handles, references and
// pointers; a source that looks inside a disc or an event has to include its header.
class Component_UGUI_LiveEvent_RewardDisc;
class MatchObjectDefinition;
class QVEventDefinition;

// The live event dialog on the engine UI: the older toolkit's dialog (Component_NGUI_ModalLiveEvent)
// with floating-point widths, dividers 13 past the middle of each segment, the fill d/2 short, the
// template names of the tiers only, the cached event-currency sprite, a per-frame check every 0.98 s
// and an info button; the button into the event sends no attribution milestone.
class Component_UGUI_ModalLiveEvent final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplate = "ModalDialog_LiveEvent_UGUI";
  static constexpr const char* kDividerTemplate = "LiveEvent_ProgressDivider_UGUI";
  // Only declared here, unlike the constexpr constants around it, so its value lives in a single
  // definition in a source file.
  static const platform::Color Color_Default;
  static constexpr LiveEventTrackLayout kLayout = LiveEventTrackLayout::EngineUI();

  Component_UGUI_ModalLiveEvent() : UGUI_ModalDialog(platform::Ticks::Update) {}

  platform::Handle<platform::TextLabel> titleLabel;
  platform::Handle<platform::TextLabel> howToPlayLabel;
  platform::Handle<platform::TextLabel> buttonLabel;
  platform::Handle<platform::TextLabel> timeLeftLabel;
  platform::Handle<platform::TextLabel> progressLabel;
  platform::Handle<platform::TextLabel> currentRewardNameLabel;
  platform::Handle<platform::TextLabel> currentRewardDescLabel;
  platform::Handle<platform::Image> currentRewardImage;
  platform::Handle<platform::Image> resourceIcon;
  platform::Handle<platform::RectTransform> rewardsContainer;
  platform::Handle<platform::RectTransform> progressContainer;
  platform::Handle<platform::RectTransform> progressFillImage;
  // Has no default, unlike progressDividerPrefab below, so whoever wires the dialog has to supply
  // the name.
  std::string rewardDiscPrefab;
  platform::Handle<platform::RectTransform> arrowWidget;
  std::string progressDividerPrefab = kDividerTemplate;
  platform::Handle<platform::GameObject> entryRequirement;
  platform::Handle<platform::TextLabel> entryRequirementLabel;
  std::vector<platform::Handle<platform::TextLabel>> EventInfoFloatingLabels;
  platform::Handle<platform::GameObject> RewardsCollectedContainer;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Init(const QVEventDefinition& event);
  void InitProgressDividers();
  void InitRewards(const std::vector<std::string>& rewardIds, bool addCallbacks);
  void SetProgress(std::int32_t tier, std::int32_t gained, std::int32_t span);
  void UpdateLabels();
  void UpdateTimer();
  void OnClickReward(Component_UGUI_LiveEvent_RewardDisc* disc);
  void SetSelectedRewardText(const MatchObjectDefinition& definition);
  void SetActiveReward(std::int32_t tier, bool completed);

  void OnAffirmativeButtonClick();
  void OnCancelButtonClick();
  void OnInfoButtonClick();

  // Gives the live list by reference, not a copy: a caller that holds on to it sees later changes
  // to the discs.
  const std::vector<platform::Handle<Component_UGUI_LiveEvent_RewardDisc>>& RewardDiscs() const { return rewardDiscs; }
  const std::vector<platform::Handle<platform::GameObject>>& ProgressDividers() const { return progressDividers; }
  float ProgressFullWidth() const { return _progressFullWidth; }
  float DividerDistance() const { return _dividerDistance; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void ShowPreview(const std::string& templateName);
  std::vector<platform::Handle<Component_UGUI_LiveEvent_RewardDisc>> rewardDiscs;
  std::vector<platform::Handle<platform::GameObject>> progressDividers;
  std::vector<std::string> _rewardIds;
  std::vector<std::int32_t> _tierSegments;
  float _progressFullWidth = 0.0f;
  float _dividerDistance = 0.0f;
  std::int32_t _currentTier = 0;
  bool _isCurrentTierCompleted = false;
  // A double, where the widths are floats, so that differences of under a second stay accurate
  // when the clock value has grown large.
  double _lastUpdateTime = 0.0;
};

// The engine-UI live event dialog's template and its divider.
void RegisterUGUILiveEventTemplates(platform::Engine& engine);

}  // namespace ashvale
