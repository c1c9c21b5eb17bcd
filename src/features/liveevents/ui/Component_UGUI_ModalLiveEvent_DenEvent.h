#pragma once

#include "features/dens/emblem/DensEmblemContainer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/liveevents/QVEventDefinition.h"
#include "features/liveevents/ui/EventScreenServices.h"
#include "platform/engine/Animation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace ashvale {

class Component_UGUI_LiveEvent_RewardDisc;

// The live event dialog of a den event, engine UI: the player's own tier track (a scrolled row of
// discs with the disc where the den rewards unlock), the den's rewards on a vertical score bar fed
// by the den's total score, the den emblem and the wishing-well goals of the tiers. Reads the event
// manager's current event; checks about once a second that the event is still Live.
class Component_UGUI_ModalLiveEvent_DenEvent final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplate = "ModalDialog_LiveEvent_DenEvent";
  static constexpr float kCheckSeconds = 0.98f;
  static constexpr float kNotchWidthOffset = -160.0f;

  Component_UGUI_ModalLiveEvent_DenEvent() : UGUI_ModalDialog(platform::Ticks::Update) {}

  platform::Handle<platform::RectTransform> _mainContainer;
  platform::Handle<platform::TextLabel> _textEventName;
  platform::Handle<platform::TextLabel> _textOkayButton;
  platform::Handle<platform::TextLabel> _textTimer;
  platform::Handle<platform::RectTransform> _scrollContentRoot;
  platform::Handle<platform::RectTransform> _rewardsContainer;
  platform::Handle<platform::RectTransform> _imageProgressBacking;
  platform::Handle<platform::RectTransform> _imageProgress;
  std::string _prefabRewardHeader;
  std::string _prefabRewardDisc;
  platform::Handle<platform::GameObject> _buttonOkay;
  platform::Handle<platform::TextLabel> _textPermissionDenied;
  platform::Handle<platform::RectTransform> _scrollViewRect;
  platform::Handle<platform::Animation> _denRewardsPanelAnim;
  platform::Handle<platform::RectTransform> _imageScoreProgressBacking;
  platform::Handle<platform::RectTransform> _imageScoreProgress;
  // The den emblem's place: the no-emblem look until dens exist.
  platform::Handle<DensEmblemContainer> _emblemContainer;
  std::vector<platform::Handle<Component_UGUI_LiveEvent_RewardDisc>> _denRewardDiscs;
  std::vector<platform::Handle<platform::TextLabel>> _denRewardScores;
  std::vector<float> _denRewardProgressMarkers;
  float ProgressPadLeft = -206.2f;
  float ProgressPadRight = 24.4f;
  float ProgressMinSize = 110.0f;
  float DenProgressPadTop = 1.4f;
  float ScrollStartPos = 0.0f;
  float ScrollEndPos = -2078.0f;
  std::int32_t _overridePoints = 0;
  bool DoUpdate = false;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void UpdateSafeArea();
  void Init(const QVEventDefinition& event);
  bool CanEnterEventLevel() const;
  void InitRewards(const QVEventDefinition& event);
  void InitDenRewards(const QVEventDefinition& event);
  void UpdateTimer();
  void SetProgress();
  static void ShowRewardTooltip(const std::string& rewardId);
  static void ShowMergeGoalTooltip(const Component_UGUI_LiveEvent_RewardDisc* disc);

  void OnAffirmativeButtonClick();
  void OnCancelButtonClick();
  void OnInfoButtonClick();
  void OnClick_ToggleDenRewardsPanel();
  void OnClickMergeGoal(Component_UGUI_LiveEvent_RewardDisc* disc);

  const QVEventDefinition::RewardTierList& ProgressRewardTiers() const { return _progressRewardTiers; }
  const std::vector<platform::Handle<Component_UGUI_LiveEvent_RewardDisc>>& TierDiscs() const { return m_tierDiscs; }
  bool IsDenRewardsPanelOpen() const { return _isDenRewardsPanelOpen; }

  // What the screen was made with (its template's set); none for one made outside the templates.
  EventScreens m_screens;
  const EventScreenServices& Screens() const { return ServicesOf(m_screens); }

 protected:
  void Update() override;

 private:
  std::int32_t Points() const;
  QVEventDefinition::RewardTierList _progressRewardTiers;
  std::vector<platform::Handle<Component_UGUI_LiveEvent_RewardDisc>> m_tierDiscs;
  double _lastUpdateTime = 0.0;
  bool _isDenRewardsPanelOpen = true;
};

// The den event's info screen: the event's name and the den emblem.
class Component_UGUI_ModalLiveEvent_DenEventInfo final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplate = "ModalDialog_LiveEvent_DenEventInfo";

  platform::Handle<platform::TextLabel> _textEventName;
  platform::Handle<DensEmblemContainer> _emblemContainer;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnCloseClicked() { Hide(); }
};

// The templates of the den event dialog and its info screen.
// Each dialog keeps the screens' services given.
void RegisterDenEventDialogTemplates(platform::Engine& engine, const EventScreens& screens);

}  // namespace ashvale
