#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "features/royal_pass/ui/RoyalPassQuest.h"
#include "features/royal_pass/ui/RoyalPassUIServices.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
class ScrollRect;
}  // namespace platform

namespace ashvale {

// The active quest's panel of the royal pass screen: the quest's text, icon, bar and finish-now
// price, or the countdown to the next quest's unlock; hidden once every quest is done.
class Component_UGUI_SeasonPassQuestProgress final : public platform::Component {
 public:
  Component_UGUI_SeasonPassQuestProgress() : platform::Component(platform::Ticks::None) {}

  RoyalPassUI UI;
  platform::Handle<platform::GameObject> ContainerQuestIsActive, ContainerNextQuest;
  platform::Handle<platform::TextLabel> LabelCountdown;
  platform::Handle<platform::GameObject> ContainerProgress, ContainerFinishNow;
  platform::Handle<platform::TextLabel> LabelFinishNowPrice, LabelQuestDescription;
  platform::Handle<RoyalPassQuestIconToggler> QuestIconToggler;
  platform::Handle<platform::Image> ProgressBarFill;
  platform::Handle<platform::GameObject> ContainerHasGoldPass;

  void ShowCurrentQuestState();
  void ShowClaimableQuestState(std::int32_t questId);
  void ShowProgress(std::int32_t current, std::int32_t target, std::int32_t questType, std::int32_t category,
                    const std::string& nameTerm);
  void ShowCountdown();
  void ShowProgressComplete();
  void UpdateQuestUnlockTimer(std::int64_t now);

 protected:
  void Start() override;
};

// The season's main screen: a scrolling track of one column per quest with the quest numbers, the
// progress marker at the active quest, the season's name, time left and art, the gold pass's three
// boosts and its activate button, and the active quest's panel. Built afresh at each opening; only
// the last highlighted quest and the track's stored position outlive it.
class ModalRoyalPass final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "RoyalPassMainUI";
  static constexpr const char* kClaimableEffect = "ClaimableStateChange_VFX";

  ModalRoyalPass() : UGUI_ModalDialog(platform::Ticks::Both) {}

  RoyalPassUI UI;
  platform::Handle<platform::RectTransform> MainContainer;
  float _leftPadding = 300.0f;
  float _rightPadding = 350.0f;
  float _spacing = 400.0f;
  platform::Handle<platform::TextLabel> LabelSeasonName, LabelSeasonEndTimer;
  platform::Handle<platform::GameObject> ButtonActivateNow, GoldPassActivated;
  platform::Handle<platform::GameObject> ContainerSeasonArt, ContainerSeasonArt2, ContainerSmallTeaser;
  platform::Handle<platform::ScrollRect> ScrollView;
  platform::Handle<platform::GameObject> QuestRewardContainer;
  // The column's template.
  std::string QuestRewardPrefab;
  platform::Handle<platform::GameObject> QuestRewardClaimableParent;
  platform::Handle<Component_UGUI_SeasonPassQuestProgress> QuestProgress;
  platform::Handle<platform::RectTransform> QuestProgressContainer;
  platform::Handle<platform::GameObject> QuestDayMarker;
  platform::Handle<platform::GameObject> PortalPanelParent;
  platform::Handle<platform::RectTransform> ProgressBarBacking, ProgressBar, RightBar;
  platform::Handle<platform::GameObject> BuffSpeedGold, BuffEnergyGold, BuffStorageGold;
  platform::Handle<platform::TextLabel> BuffSpeedLabel, BuffEnergyLabel, BuffStorageLabel;
  platform::Color BoostLabelGoldColor{1.0f, 0.8f, 0.2f, 1.0f};
  platform::Color BoostLabelFreeColor{1.0f, 1.0f, 1.0f, 1.0f};

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void SetupData();
  void FinishInitFromDefinition();
  void UpdateState();

  void OnCloseClicked();
  void OnActivateClicked();
  void OnQuestInfoClicked();
  void OnFinishNowClicked();
  void ShowToolTipForSpeedBuff();
  void ShowToolTipForCompassBuff();
  void ShowToolTipForStorageBuff();
  // The claimable highlight ended.
  void AnimEvent_ClaimableRewardAnimFinished();

  // A column leaves for the upgrade view: the track's position is stored when the screen hides.
  static void SaveLastScrollPosition();
  static bool IsWaitingForSavingScrollPosition();
  static bool IsWaitingForLoadingScrollPosition();
  static std::int32_t LastSeenClaimableRewardId();
  static platform::Vector2 LastScrollPosition();

  const std::vector<platform::Handle<RoyalPassQuest>>& Columns() const { return _modalSeasonPassRewardItems; }
  const BoostRewardsByType& BoostRewards() const { return boostRewardsByType; }
  const std::vector<platform::Handle<platform::GameObject>>& DayMarkers() const { return _dayMarkers; }
  bool ClaimableEffectShowing() const { return _rewardClaimableFx.Get() != nullptr; }

  static void RegisterTemplate(platform::Engine& engine, const RoyalPassUI& ui);

 protected:
  void Update() override;
  void LateUpdate() override;
  void OnEnable() override;

 private:
  void ShowBoostTooltip(SeasonQuestRewardType type, const char* button);
  void ShowQuestDialog(bool finishNow, const char* button);

  std::vector<platform::Handle<RoyalPassQuest>> _modalSeasonPassRewardItems;
  std::vector<platform::Handle<platform::GameObject>> _dayMarkers;
  BoostRewardsByType boostRewardsByType;
  platform::Handle<platform::GameObject> _rewardClaimableFx;
  bool _doLateUpdate = false;
  bool _hideOnLateUpdate = false;
  bool _countdownShown = false;
  double _nextTick = 0.0;
};

}  // namespace ashvale
