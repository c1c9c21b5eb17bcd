/*
 * Drives the event beacon's upgrade dialog and registers the templates that build it. Button
 * handlers call the shared mission services and then go through SetPanelState, which shows one
 * panel at a time and starts the timed routine that panel needs. Mission data flows from the
 * mission manager into the copy in _currentMission and from there to the task rows, price labels
 * and reward icon. A claim or a paid finish runs through ClaimRoutine to the reward panel and back
 * to the mission; a skip ends in AfterSkip. InitFromDefinition has to run first, because the
 * handlers read _definition.
 */
#include "features/beacons/ModalEventUpgrade.h"

#include <algorithm>
#include <string>
#include <utility>

#include "features/beacons/BeaconDialogPieces.h"
#include "features/beacons/BeaconMissionRules.h"
#include "features/beacons/BeaconUpgradeRules.h"
#include "features/liveevents/ui/ModalEventEntryPortal.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/ProgressBar.h"

namespace ashvale {
namespace {

using namespace beacon_dialog;  // NOLINT(google-build-using-namespace): the dialogs' shared pieces

// Gives the log a readable panel name. The switch has no default, so a value outside the
// enumerators falls through to the question mark.
const char* PanelName(ModalEventUpgrade::PanelState state) {
  switch (state) {
    case ModalEventUpgrade::PanelState::Mission:
      return "Mission";
    case ModalEventUpgrade::PanelState::Reward:
      return "Reward";
    case ModalEventUpgrade::PanelState::FinishWithGems:
      return "FinishWithGems";
    case ModalEventUpgrade::PanelState::SkipConfirm:
      return "SkipConfirm";
    case ModalEventUpgrade::PanelState::SkipWithGems:
      return "SkipWithGems";
    case ModalEventUpgrade::PanelState::SkipWithWE2:
      return "SkipWithWE2";
  }
  return "?";
}

// A missing widget or a prefab without a known definition leaves the icon as it was, so a
// previously shown object can remain.
void ShowIcon(const platform::Handle<Component_UGUI_DrawnObjectIcon>& icon, const std::string& prefab) {
  Component_UGUI_DrawnObjectIcon* widget = icon.Get();
  if (widget == nullptr || !KnownDefinition(prefab)) return;
  (void)widget->CreateLayeredObject(prefab, Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep,
                                    Component_UGUI_DrawnObjectIcon::Tweens::Keep);
}

void Ui(const char* type) {
  UiAnalytics::SendUIEvent(ModalEventUpgrade::kScreen, type);
}

}  // namespace

// --- Task row

void ModalEventUpgradeTask::SetData(const BeaconMissionTask& task, const FeatureBeaconExperiment& data,
                                    std::function<void()> giveTaskCallback) {
  // Rows are reused each time the mission panel refreshes, so routines still running for the row's
  // earlier data are stopped before the new task is set.
  StopAllRoutines();
  mGiveTaskCallback = std::move(giveTaskCallback);
  Modal_BeaconUpgradeTask::SetData(task, data);
}

// The number of objects one press can hand in: what the camp holds, capped by what the task still
// lacks. With Amount 10, Progress 7 and 5 objects available, missing is 3 and the result is 3;
// with 2 available it is 2. Progress beyond Amount counts as nothing missing, and no availability
// list gives 0.
std::int32_t ModalEventUpgradeTask::GiveCount() const {
  const std::optional<std::vector<DrawnObject*>> available = AvailableInCamp();
  if (!available) return 0;
  const std::int32_t missing = std::max(Task().Amount - Task().Progress, 0);
  return std::min(static_cast<std::int32_t>(available->size()), missing);
}

void ModalEventUpgradeTask::OnRefreshed() {
  const BeaconMissionTask& task = Task();
  const bool complete = BeaconMissionRules::Complete(task);
  SetShown(CompleteContainer, complete);
  SetShown(ProgressContainer, !complete);
  // The camp is only consulted for an unfinished Give task; other rows get 0 and therefore no give
  // button. Giving() below keeps the button visible during a hand-in even when the count has
  // dropped to 0.
  const std::int32_t count = task.Type == BeaconTaskType::Give && !complete ? GiveCount() : 0;
  SetText(GiveButtonNumber, std::to_string(count));
  // Hidden for a category target too: it has no single type to collect.
  SetShown(GiveBtnContainer, task.Type == BeaconTaskType::Give && !complete && (count > 0 || Giving()));
}

void ModalEventUpgradeTask::OnGiven() {
  // The callback is copied before the call because it leads back here: it sets the Mission panel,
  // which calls SetData on this row and replaces mGiveTaskCallback while the old function is still
  // running.
  if (auto callback = mGiveTaskCallback) callback();
}

// --- Dialog

void ModalEventUpgrade::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  // A definition of another kind ends the set-up here, with _definition unset and no panel chosen.
  auto upgrade = std::dynamic_pointer_cast<BeaconUpgradeDefinition>(definition);
  if (!upgrade) return;
  _definition = upgrade;
  UGUI_ModalDialog::InitFromDefinition(definition);
  BeaconMissionManager& missions = Missions();
  // Asked before GetMission below, so the flag records whether a mission was already there when
  // the dialog opened. UpdateMissionPanelInfo uses it to send the "receive" event.
  _newMission = !missions.HasMission(Type());
  UpdateUpgradeModalInfo();
  // A copy, not a pointer: prices and tasks shown later come from this snapshot until
  // UpdateMissionPanelInfo takes a fresh one. It has to be filled before SkipPanelForNow, which
  // prices the mission from it.
  if (BeaconMission* mission = missions.GetMission(Type())) _currentMission = *mission;
  const PanelState initial = missions.IsWaitingForGrindingMissionSkipToProcess() ? SkipPanelForNow() : PanelState::Mission;
  platform::EngineLog::Log("Beacons: the event upgrade dialog opens for " + FeatureBeaconTypeName(Type()));
  // Covers a wait that ended while the dialog was closed. SkipCountdown can't do this, as it runs
  // only on a skip panel and acts only after it has seen the wait in progress.
  if (missions.IsNewGrindingBeaconMissionReadyAfterWait(mBeaconType)) ProcessSkip(SkipSource::Waited);
  SetPanelState(initial);
}

// Picks the panel for a pending skip: the video panel when a rewarded video is available for this
// feature and price, otherwise the gem panel. Without a mission the price asked about is 0.
ModalEventUpgrade::PanelState ModalEventUpgrade::SkipPanelForNow() const {
  const std::int32_t price = _currentMission ? BeaconUpgradeRules::CompletePrice(*_currentMission) : 0;
  return BeaconMissionGrants::Services().w2eAvailable(W2EFeature::LiveEventBeaconMission, price)
             ? PanelState::SkipWithWE2
             : PanelState::SkipWithGems;
}

// Fills the level area from the manager's current progress. It runs on opening and again on the
// reward panel, where a claim may have changed the figures.
void ModalEventUpgrade::UpdateUpgradeModalInfo() {
  if (!_definition) return;
  BeaconMissionManager& missions = Missions();
  const BeaconLevelFigures figures = BeaconMissionGrants::FiguresOf(missions, Type(), _definition->Data);
  const BeaconLevelProgress& progress = missions.GetProgress(Type());
  // The stored level counts from zero and the banner from one, so Level 0 is shown as 1.
  SetText(LevelBannerText, ReplaceAll(Localise("Script/ObjectLevelLabel_WithNumber"), "{0}",
                                      std::to_string(progress.Level + 1)));
  SetShown(Upgrade_MaxLevelDescriptionContainer, figures.lastLevelReached);
  SetShown(Upgrade_DescriptionContainer, !figures.lastLevelReached);
  const std::int32_t power = CampPower();
  const std::int32_t inLevel = std::max(progress.MissionProgressInLevel, 0);
  if (ProgressBar* bar = Upgrade_DragonPowerProgress.Get()) bar->Set(power, figures.entry.DpThreshold);
  if (ProgressBar* bar = Upgrade_MissionProgress.Get()) bar->Set(inLevel, figures.missionsNeeded);
  // The upgrade button follows the template's beacon.
  const BeaconLevelProgress& own = missions.GetProgress(mBeaconType);
  // Three conditions must hold together: a further level exists, enough missions are done in this
  // level, and the camp's power reaches the threshold. With 3 missions needed and a threshold of
  // 500, 3 missions and power 480 still show the inactive button. Negative mission progress counts
  // as 0.
  const bool ready = !figures.lastLevelReached && std::max(own.MissionProgressInLevel, 0) >= figures.missionsNeeded &&
                     power >= figures.entry.DpThreshold;
  SetShown(Upgrade_Button, ready);
  SetShown(Upgrade_NotActiveButton, !ready);
  if (ready) BeaconMissionGrants::Services().updateUpgradeArrow(Tutorial_UpgradeArrow.Get());
}

// The single way to change panels. It hides all six, ends the old panel's routines, then fills and
// shows the new one. Setting the current state again is valid and serves as a refresh, which the
// task rows rely on after a hand-in.
void ModalEventUpgrade::SetPanelState(PanelState state) {
  for (const auto* panel : {&MissionsPanel, &RewardUnlockedPanel, &FinishNowWithGemsPanel,
                            &AreYouSureYouWantToSkipPanel, &SkipWithGemsPanel, &SkipByWatchingAdPanel})
    SetShown(*panel, false);
  // Must come before the switch, which starts the new panel's routine. A leftover ReturnToMission
  // or SkipCountdown would otherwise change the panel under the player later on.
  StopAllRoutines();
  m_panel = state;
  BeaconMissionManager& missions = Missions();
  std::string detail;
  switch (state) {
    case PanelState::Mission: {
      SetShown(MissionsPanel, true);
      UpdateMissionPanelInfo();
      // While the daily skip is locked, the button stays visible but can't be pressed, and the
      // container with the remaining time appears. DailyLockCountdown reverses both when the lock
      // ends.
      const bool locked = missions.IsDailySkipInUse();
      SetInteractable(Panel_SkipButton, !locked);
      SetShown(Panel_DailySkipUsedContainer, locked);
      detail = locked ? ", the daily skip is locked" : ", the daily skip is offered";
      StartRoutine(DailyLockCountdown());
      break;
    }
    case PanelState::Reward:
      SetShown(RewardUnlockedPanel, true);
      UpdateRewardPanelInfo();
      // The level area stays visible beside the panels, so it is refreshed here to include the
      // mission just claimed.
      UpdateUpgradeModalInfo();
      StartRoutine(ReturnToMission());
      break;
    case PanelState::FinishWithGems:
      SetShown(FinishNowWithGemsPanel, true);
      SetText(FinishNowPanel_CompleteButtonPriceText,
              std::to_string(_currentMission ? BeaconUpgradeRules::CompletePrice(*_currentMission) : 0));
      break;
    case PanelState::SkipConfirm:
      SetShown(AreYouSureYouWantToSkipPanel, true);
      break;
    case PanelState::SkipWithGems:
    case PanelState::SkipWithWE2: {
      const bool video = state == PanelState::SkipWithWE2;
      SetShown(video ? SkipByWatchingAdPanel : SkipWithGemsPanel, true);
      // The price is fixed when the panel opens, and OnSkipWithGemsConfirmedPressed passes this
      // same number on. The countdown refreshes only the time, so label and request agree.
      m_hurryPrice = BeaconMissionGrants::HurryPrice(missions);
      if (!video) SetText(NoInternetSkipPanel_PriceText, std::to_string(m_hurryPrice));
      if (_currentMission) {
        const BeaconLevelFigures figures = BeaconMissionGrants::FiguresOf(missions, Type(), _definition->Data);
        missions.SendMissionEvent(Type(), "visible", *_currentMission, figures.entry, 0);
      }
      detail = ", the skip waits " +
               TimeLeft(missions.NowSeconds(),
                        missions.LastTimeDiscardChosen + BeaconMissionManager::WAIT_FOR_SKIP_TO_PROCESS_SECONDS) +
               " for " + std::to_string(m_hurryPrice) + " gems";
      // Each skip panel has its own timer label, so the countdown is given the one belonging to
      // the visible panel.
      StartRoutine(SkipCountdown(video ? WaitingForSkipTimer_W2E : WaitingForSkipTimer));
      break;
    }
  }
  platform::EngineLog::Log(std::string("Beacons: the event upgrade dialog shows ") + PanelName(state) + detail);
}

// Takes a new snapshot of the live mission and redraws the panel from it. Without a live mission
// the snapshot is cleared and the widgets keep their last content.
void ModalEventUpgrade::UpdateMissionPanelInfo() {
  if (!_definition) return;
  BeaconMissionManager& missions = Missions();
  BeaconMission* live = missions.GetMission(Type());
  if (live == nullptr) {
    _currentMission.reset();
    return;
  }
  _currentMission = *live;
  const BeaconMission& mission = *_currentMission;
  // Tasks can be absent, which counts as zero tasks: every row is hidden and neither joining
  // symbol appears.
  const std::size_t taskCount = mission.Tasks ? mission.Tasks->size() : 0;
  // The joining symbol tells whether all tasks or just one of them must be done. It makes sense
  // only between tasks, so a mission with a single task shows none.
  SetShown(Panel_AndSymbol, mission.All && taskCount > 1);
  SetShown(Panel_OrSymbol, !mission.All && taskCount > 1);
  SetShown(Panel_OrAndContainer, taskCount > 1);

  const BeaconLevelFigures figures = BeaconMissionGrants::FiguresOf(missions, Type(), _definition->Data);
  const BeaconReward reward = BeaconUpgradeRules::CappedReward(mission, missions.RewardsClaimed(), figures);
  ShowIcon(Panel_RewardIcon, reward.prefab);
  SetText(Panel_RewardCounterValue, "x" + std::to_string(reward.amount));

  std::string tasks;
  // The rows keep their callback beyond this call, so it captures a handle and checks it before
  // use instead of holding a bare pointer to the dialog.
  platform::Handle<ModalEventUpgrade> self = this;
  for (std::size_t i = 0; i < Panel_MissionTasks.size(); ++i) {
    ModalEventUpgradeTask* row = Panel_MissionTasks[i].Get();
    if (!row) continue;
    // Row i shows task i. With two tasks and the template's three rows, rows 0 and 1 are switched
    // on and row 2 is switched off and left unbound.
    row->gameObject().SetActive(i < taskCount);
    if (i >= taskCount) continue;
    const BeaconMissionTask& task = (*mission.Tasks)[i];
    row->Bind(Type(), i);
    row->SetData(task, _definition->Data, [self] {
      if (ModalEventUpgrade* dialog = self.Get()) dialog->SetPanelState(PanelState::Mission);
    });
    tasks += (tasks.empty() ? "" : ", ") + task.Target.value_or("") + " " +
             BeaconUpgradeRules::Fraction(task.Progress, task.Amount);
  }
  const bool complete = BeaconMissionRules::Completed(mission);
  // The claim button and the skip-or-complete pair exclude each other: a completed mission can
  // only be claimed, an unfinished one only skipped or paid for.
  SetShown(Panel_Border_ReadyForClaim, complete);
  SetShown(Panel_ClaimRewardContainer, complete);
  SetShown(Panel_SkipOrCompleteContainer, !complete);
  SetText(Panel_CompleteButtonPriceText, std::to_string(BeaconUpgradeRules::CompletePrice(mission)));
  if (complete) BeaconMissionGrants::Services().updateClaimArrow(Tutorial_ClaimArrow.Get());
  // Reports a newly received mission once. Clearing the flag matters because this method runs
  // again on every return to the panel and after every hand-in.
  if (_newMission) {
    missions.SendMissionEvent(Type(), "receive", mission, figures.entry, 0);
    _newMission = false;
  }
  platform::EngineLog::Log("Beacons: the event upgrade dialog shows the mission " + tasks + " for x" +
                           std::to_string(reward.amount) + " " + reward.prefab +
                           (complete ? ", ready to claim"
                                     : ", finish for " + std::to_string(BeaconUpgradeRules::CompletePrice(mission)) +
                                           " gems"));
}

void ModalEventUpgrade::UpdateRewardPanelInfo() {
  SetText(RewardPanel_RewardCounterValue, "x" + std::to_string(m_claimed.amount));
  ShowIcon(RewardPanel_RewardIcon, m_claimed.prefab);
}

// Leaves the reward panel by itself after three seconds. Any earlier panel change stops this
// routine through SetPanelState.
platform::Routine ModalEventUpgrade::ReturnToMission() {
  co_await platform::WaitForSeconds{3.0f};
  SetPanelState(PanelState::Mission);
}

// Updates the lock's remaining time once a second and frees the skip button when the lock ends.
// The manager is fetched anew on each pass, so no reference is held across the wait.
platform::Routine ModalEventUpgrade::DailyLockCountdown() {
  bool ticked = false;
  while (true) {
    BeaconMissionManager& missions = Missions();
    if (!missions.IsDailySkipInUse()) {
      // If the lock was already off on the first pass, SetPanelState has set the button correctly
      // and nothing is left to do.
      if (ticked) {
        SetInteractable(Panel_SkipButton, true);
        SetShown(Panel_DailySkipUsedContainer, false);
      }
      co_return;
    }
    SetText(Panel_DailySkipUsedTimerText,
            TimeLeft(missions.NowSeconds(),
                     missions.LastTimeDiscardFollowedThrough + BeaconMissionManager::WAIT_SKIP_REGEN_SECONDS));
    ticked = true;
    co_await platform::WaitForSeconds{1.0f};
  }
}

// Counts down to the end of the skip's wait and then carries the skip out, which also returns to
// the mission panel.
platform::Routine ModalEventUpgrade::SkipCountdown(platform::Handle<platform::TextLabel> label) {
  bool ticked = false;
  while (true) {
    BeaconMissionManager& missions = Missions();
    if (!missions.IsWaitingForGrindingMissionSkipToProcess()) {
      // Only a wait this routine has seen running may discard the mission. If no skip is pending
      // on the first pass, it ends without touching anything.
      if (ticked) ProcessSkip(SkipSource::Waited);
      co_return;
    }
    SetText(label, TimeLeft(missions.NowSeconds(),
                            missions.LastTimeDiscardChosen + BeaconMissionManager::WAIT_FOR_SKIP_TO_PROCESS_SECONDS));
    ticked = true;
    co_await platform::WaitForSeconds{1.0f};
  }
}

// Plays the reward animation for one second, then opens the reward panel, which stays for three.
// With grant true the reward is handed out here first; with false OnFinishConfirmPressed has
// already done so and only the display remains.
platform::Routine ModalEventUpgrade::ClaimRoutine(bool grant) {
  // Hiding both button containers keeps the mission from being claimed, skipped or paid for during
  // the animation. The next UpdateMissionPanelInfo shows the right one again.
  SetShown(Panel_Border_ReadyForClaim, false);
  SetShown(Panel_ClaimRewardContainer, false);
  SetShown(Panel_SkipOrCompleteContainer, false);
  if (grant) {
    BeaconMissionManager& missions = Missions();
    // The amount to display is worked out before the grant, since the cap depends on the mission
    // and the rewards claimed up to now. HasMission is asked first so that GetMission is called
    // only for an existing mission.
    if (BeaconMission* mission = missions.HasMission(Type()) ? missions.GetMission(Type()) : nullptr)
      m_claimed = BeaconUpgradeRules::CappedReward(
          *mission, missions.RewardsClaimed(), BeaconMissionGrants::FiguresOf(missions, Type(), _definition->Data));
    BeaconMissionGrants::RewardGrantOptions options;
    options.orbSource = FeatureBeaconType::GrindingEvent;
    options.setsRewardTutorial = false;
    if (BeaconMissionGrants::GiveMissionReward(missions, Type(), _definition->Data, options) !=
        BeaconMissionGrants::Outcome::Done) {
      // A grant that didn't go through skips the animation and restores the mission panel,
      // including the containers hidden above.
      SetPanelState(PanelState::Mission);
      co_return;
    }
    // Consumed only when the mission panel returns after the animation and the reward panel, so
    // the "receive" event for the next mission goes out then.
    _newMission = true;
  }
  SetShown(Panel_Mission_Reward_Tween, true);
  co_await platform::WaitForSeconds{1.0f};
  SetShown(Panel_Mission_Reward_Tween, false);
  SetPanelState(PanelState::Reward);
}

void ModalEventUpgrade::OnRewardClaimedPressed() {
  Ui("claim reward");
  BeaconMissionGrants::Services().setRewardTutorialFinished(Type());
  // Ends the lock countdown and any claim still in progress, so at most one ClaimRoutine runs.
  StopAllRoutines();
  StartRoutine(ClaimRoutine(true));
}

void ModalEventUpgrade::OnCompleteWithGemsPressed() {
  Ui("finish with gems");
  SetPanelState(PanelState::FinishWithGems);
}

void ModalEventUpgrade::OnFinishConfirmPressed() {
  Ui("finish with gems confirmed");
  BeaconMissionManager& missions = Missions();
  BeaconMission* mission = missions.HasMission(Type()) ? missions.GetMission(Type()) : nullptr;
  if (mission == nullptr) return;
  // Computed while the mission is still the old one, but stored in m_claimed only once the payment
  // and grant succeed. Any other outcome leaves the finish panel open and m_claimed unchanged.
  const BeaconReward reward = BeaconUpgradeRules::CappedReward(
      *mission, missions.RewardsClaimed(), BeaconMissionGrants::FiguresOf(missions, Type(), _definition->Data));
  BeaconMissionGrants::RewardGrantOptions options;
  options.orbSource = FeatureBeaconType::GrindingEvent;
  options.setsRewardTutorial = false;
  if (BeaconMissionGrants::CompleteForGems(missions, Type(), _definition->Data,
                                           BeaconMissionGrants::FinishStyle::GrantAsItStands,
                                           options) != BeaconMissionGrants::Outcome::Done)
    return;
  m_claimed = reward;
  _newMission = true;
  // The animation object sits inside the mission panel, so that panel must be visible first. The
  // lock countdown this starts is stopped again on the next line, before the claim display begins.
  SetPanelState(PanelState::Mission);
  StopAllRoutines();
  StartRoutine(ClaimRoutine(false));
}

void ModalEventUpgrade::OnFinishCancelPressed() {
  Ui("finish with gems cancelled");
  SetPanelState(PanelState::Mission);
}

void ModalEventUpgrade::OnSkipRequestPressed() {
  Ui("skip request");
  SetPanelState(PanelState::SkipConfirm);
}

void ModalEventUpgrade::OnSkipRequestCancelPressed() {
  Ui("skip request cancelled");
  SetPanelState(PanelState::Mission);
}

void ModalEventUpgrade::OnSkipRequestConfirmPressed() {
  Ui("skip request confirmed");
  // The skip is registered before the panel changes, because the panel's countdown gives up at
  // once when the manager reports no pending skip.
  BeaconMissionGrants::ChooseDiscard(Missions(), Type(), _definition->Data);
  SetPanelState(SkipPanelForNow());
}

void ModalEventUpgrade::OnSkipWithGemsConfirmedPressed() {
  Ui("skip with gems confirmed");
  // Success goes straight to AfterSkip, not ProcessSkip, so the discard isn't processed a second
  // time. On any other outcome the panel and its countdown carry on.
  if (BeaconMissionGrants::HurryDiscard(Missions(), Type(), _definition->Data, m_hurryPrice) ==
      BeaconMissionGrants::Outcome::Done)
    AfterSkip();
}

void ModalEventUpgrade::OnSkipWithWatchConfirmedPressed() {
  Ui("skip with W2E confirmed");
  // The skip happens only in the callback. The dialog may be gone by then, so the callback goes
  // through a handle and does nothing if it is empty.
  platform::Handle<ModalEventUpgrade> self = this;
  (void)BeaconMissionGrants::Services().playW2E(W2EFeature::LiveEventBeaconMission,
                                                BeaconMissionGrants::HurryPrice(Missions()), [self] {
                                                  if (ModalEventUpgrade* dialog = self.Get())
                                                    dialog->ProcessSkip(SkipSource::W2e);
                                                });
}

// Shared end of a skip that was waited out or paid for with a video; the source tells the mission
// services which it was.
void ModalEventUpgrade::ProcessSkip(SkipSource source) {
  BeaconMissionGrants::ProcessDiscard(Missions(), Type(), _definition->Data, source);
  AfterSkip();
}

void ModalEventUpgrade::AfterSkip() {
  // Set before the panel change, because SetPanelState refreshes the mission panel immediately and
  // that refresh reads the flag.
  _newMission = true;
  SetPanelState(PanelState::Mission);
}

// The options differ from the claim's in naming the screen and switching off the funnel report and
// the tutorial setting. The tutorial is marked finished directly afterwards, and the dialog closes
// whatever the outcome.
void ModalEventUpgrade::OnUpgradePressed() {
  BeaconMissionGrants::UpgradeOptions options;
  options.uiScreen = kScreen;
  options.funnelReward = false;
  options.orbSource = FeatureBeaconType::GrindingEvent;
  options.setsUpgradeTutorial = false;
  (void)BeaconMissionGrants::Upgrade(Missions(), Type(), _definition->Data, options);
  BeaconMissionGrants::Services().setUpgradeTutorialFinished(Type());
  Hide();
}

void ModalEventUpgrade::OnEventRewardsButtonPressed() {
  Ui("return to reward tracker");
  // This dialog is hidden before the portal is stacked. The portal can't be dismissed by a tap
  // outside it.
  Hide();
  auto portal = std::make_shared<ModalDialogDefinition>(ModalEventEntryPortal::kTemplate);
  portal->CloseWithExternalTap = false;
  GrindingEventBeacon::Services().stack(std::move(portal));
}

void ModalEventUpgrade::OnInfoButtonPressed() {
  Ui("info button");
  GrindingEventBeacon::Services().stack(std::make_shared<ModalDialogDefinition>(kHowToPlayTemplate));
}

void ModalEventUpgrade::OnCancelPressed() {
  Ui("hide");
  Hide();
}

// --- Templates

namespace {

using E = ModalEventUpgrade;

// The how-to-play page the info button stacks: a text and a close button.
class Modal_HowToPlayInfo final : public UGUI_ModalDialog {};

// Builds a bar from a fill image and a text label. The image must be of the Filled type for its
// fill amount to have an effect, and it starts empty until UpdateUpgradeModalInfo sets it.
ProgressBar* Bar(platform::GameObject& parent, const char* name, float x, float y) {
  platform::GameObject& object = EngineChild(parent, name, x, y, 400.0f, 40.0f);
  auto* bar = object.AddComponent<ProgressBar>();
  auto* fill = EngineChild(object, "Fill", 0.0f, 0.0f, 400.0f, 40.0f).AddComponent<platform::Image>();
  fill->SetType(platform::Image::Type::Filled);
  fill->SetFillAmount(0.0f);
  bar->_slider = fill;
  bar->_text = Label(object, "Text", 0.0f, 0.0f);
  return bar;
}

Component_UGUI_DrawnObjectIcon* Icon(platform::GameObject& parent, const char* name, float x, float y) {
  return EngineChild(parent, name, x, y, 120.0f, 120.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
}

void MissionPanel(platform::GameObject& root, E* dialog, const PlayedBoard& board) {
  platform::GameObject& panel = Group(root, "MissionsPanel", 0.0f, 0.0f);
  dialog->MissionsPanel = &panel;
  for (int i = 0; i < 3; ++i) {
    const std::string name = "Task" + std::to_string(i);
    // The rows stand 120 units apart from the top down, at heights 300, 180 and 60.
    platform::GameObject& rowObject = Group(panel, name.c_str(), 0.0f, 300.0f - 120.0f * static_cast<float>(i));
    auto* row = rowObject.AddComponent<ModalEventUpgradeTask>();
    row->Board = board;
    row->Type = Label(rowObject, "Task_Type", -200.0f, 0.0f);
    row->TargetName = Label(rowObject, "Task_TargetName", 0.0f, 0.0f);
    platform::GameObject& progress = Group(rowObject, "ProgressContainer", 200.0f, 0.0f);
    row->ProgressContainer = &progress;
    row->ProgressLabel = Label(progress, "ProgressLabel", 0.0f, 0.0f);
    row->ProgressSlider = Fill(progress, "ProgressSlider", 0.0f, -40.0f);
    row->CompleteContainer = &Group(rowObject, "CompleteContainer", 200.0f, 0.0f);
    row->GiveBtnContainer = &Group(rowObject, "GiveBtnContainer", 300.0f, 0.0f);
    row->GiveBtn = ButtonOf<&Modal_BeaconUpgradeTask::CollectAvailableItemsFromCamp>(*row->GiveBtnContainer.Get(),
                                                                                   "GiveBtn", 0.0f, 0.0f, row);
    row->GiveButtonNumber = Label(*row->GiveBtnContainer.Get(), "GiveButtonNumber", 0.0f, 40.0f);
    // The order of insertion matters: a row's position in this list is the index of the task it
    // shows.
    dialog->Panel_MissionTasks.push_back(row);
  }
  platform::GameObject& joiners = Group(panel, "Panel_OrAndContainer", 0.0f, 250.0f);
  dialog->Panel_OrAndContainer = &joiners;
  dialog->Panel_AndSymbol = &Group(joiners, "Panel_AndSymbol", 0.0f, 0.0f);
  dialog->Panel_OrSymbol = &Group(joiners, "Panel_OrSymbol", 0.0f, 0.0f);
  dialog->Panel_RewardIcon = Icon(panel, "Panel_RewardIcon", -150.0f, -80.0f);
  dialog->Panel_RewardCounterValue = Label(panel, "Panel_RewardCounterValue", 0.0f, -80.0f);
  dialog->Panel_Border_ReadyForClaim = &Group(panel, "Panel_Border_ReadyForClaim", 0.0f, 0.0f);
  platform::GameObject& claim = Group(panel, "Panel_ClaimRewardContainer", 0.0f, -220.0f);
  dialog->Panel_ClaimRewardContainer = &claim;
  (void)ButtonOf<&E::OnRewardClaimedPressed>(claim, "ClaimButton", 0.0f, 0.0f, dialog);
  platform::GameObject& skipOrComplete = Group(panel, "Panel_SkipOrCompleteContainer", 0.0f, -220.0f);
  dialog->Panel_SkipOrCompleteContainer = &skipOrComplete;
  dialog->Panel_SkipButton = ButtonOf<&E::OnSkipRequestPressed>(skipOrComplete, "Panel_SkipButton", -200.0f, 0.0f, dialog);
  // The member call binds before the address and dereference signs, which cancel out, so this is
  // the button's own object. The price label is attached to it and moves and hides with the
  // button.
  platform::GameObject& finish = *&ButtonOf<&E::OnCompleteWithGemsPressed>(skipOrComplete, "Panel_CompleteButton", 200.0f,
                                                                         0.0f, dialog)
                                      ->gameObject();
  dialog->Panel_CompleteButtonPriceText = Label(finish, "Panel_CompleteButtonPriceText", 0.0f, 0.0f);
  platform::GameObject& locked = Group(skipOrComplete, "Panel_DailySkipUsedContainer", -200.0f, 60.0f);
  dialog->Panel_DailySkipUsedContainer = &locked;
  dialog->Panel_DailySkipUsedTimerText = Label(locked, "Panel_DailySkipUsedTimerText", 0.0f, 0.0f);
  dialog->Panel_Mission_Reward_Tween = &Group(panel, "Panel_Mission_Reward_Tween", 0.0f, -80.0f);
}

void OtherPanels(platform::GameObject& root, E* dialog) {
  platform::GameObject& reward = Group(root, "RewardUnlockedPanel", 0.0f, 0.0f);
  dialog->RewardUnlockedPanel = &reward;
  dialog->RewardPanel_RewardIcon = Icon(reward, "RewardPanel_RewardIcon", 0.0f, 60.0f);
  dialog->RewardPanel_RewardCounterValue = Label(reward, "RewardPanel_RewardCounterValue", 0.0f, -60.0f);

  platform::GameObject& finish = Group(root, "FinishNowWithGemsPanel", 0.0f, 0.0f);
  dialog->FinishNowWithGemsPanel = &finish;
  platform::GameObject& confirm =
      ButtonOf<&E::OnFinishConfirmPressed>(finish, "FinishConfirmButton", 150.0f, -100.0f, dialog)->gameObject();
  dialog->FinishNowPanel_CompleteButtonPriceText = Label(confirm, "FinishNowPanel_CompleteButtonPriceText", 0.0f, 0.0f);
  (void)ButtonOf<&E::OnFinishCancelPressed>(finish, "FinishCancelButton", -150.0f, -100.0f, dialog);

  platform::GameObject& sure = Group(root, "AreYouSureYouWantToSkipPanel", 0.0f, 0.0f);
  dialog->AreYouSureYouWantToSkipPanel = &sure;
  (void)ButtonOf<&E::OnSkipRequestConfirmPressed>(sure, "SkipConfirmButton", 150.0f, -100.0f, dialog);
  (void)ButtonOf<&E::OnSkipRequestCancelPressed>(sure, "SkipCancelButton", -150.0f, -100.0f, dialog);

  platform::GameObject& gems = Group(root, "SkipWithGemsPanel", 0.0f, 0.0f);
  dialog->SkipWithGemsPanel = &gems;
  dialog->WaitingForSkipTimer = Label(gems, "WaitingForSkipTimer", 0.0f, 60.0f);
  platform::GameObject& pay =
      ButtonOf<&E::OnSkipWithGemsConfirmedPressed>(gems, "SkipWithGemsButton", 0.0f, -100.0f, dialog)->gameObject();
  dialog->NoInternetSkipPanel_PriceText = Label(pay, "NoInternetSkipPanel_PriceText", 0.0f, 0.0f);

  platform::GameObject& video = Group(root, "SkipByWatchingAdPanel", 0.0f, 0.0f);
  dialog->SkipByWatchingAdPanel = &video;
  dialog->WaitingForSkipTimer_W2E = Label(video, "WaitingForSkipTimer_W2E", 0.0f, 60.0f);
  (void)ButtonOf<&E::OnSkipWithWatchConfirmedPressed>(video, "WatchButton", 0.0f, -100.0f, dialog);
}

}  // namespace

// Registers each template only if its name is still free, so a repeated call keeps the first
// builder together with the board it captured. The board is captured by value because the builder
// can run after this function has returned.
void RegisterEventUpgradeTemplates(platform::Engine& engine, PlayedBoard board) {
  if (!engine.HasTemplate(BeaconUpgradeDefinition::kPortalTemplate)) {
    engine.RegisterTemplate(BeaconUpgradeDefinition::kPortalTemplate, [board](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({900.0f, 1300.0f});
      auto* dialog = root.AddComponent<E>();
      platform::GameObject& level = Group(root, "UpgradeContainer", 0.0f, 480.0f);
      dialog->LevelBannerText = Label(level, "LevelBannerText", 0.0f, 80.0f);
      dialog->Upgrade_DragonPowerProgress = Bar(level, "Upgrade_DragonPowerProgress", -220.0f, 0.0f);
      dialog->Upgrade_MissionProgress = Bar(level, "Upgrade_MissionProgress", 220.0f, 0.0f);
      dialog->Upgrade_Button = &ButtonOf<&E::OnUpgradePressed>(level, "Upgrade_Button", 0.0f, -70.0f, dialog)->gameObject();
      dialog->Upgrade_NotActiveButton = &Group(level, "Upgrade_NotActiveButton", 0.0f, -70.0f);
      dialog->Upgrade_DescriptionContainer = &Group(level, "Upgrade_DescriptionContainer", 0.0f, 40.0f);
      dialog->Upgrade_MaxLevelDescriptionContainer = &Group(level, "Upgrade_MaxLevelDescriptionContainer", 0.0f, 40.0f);
      dialog->Tutorial_UpgradeArrow = &Group(level, "Tutorial_UpgradeArrow", 0.0f, -140.0f);
      // Both tutorial arrows start hidden; the refresh methods pass them to the services that
      // decide about them.
      dialog->Tutorial_UpgradeArrow.Get()->SetActive(false);
      MissionPanel(root, dialog, board);
      // Has to follow MissionPanel, which creates the claim container. As its child, the arrow
      // disappears whenever the claim button does.
      dialog->Tutorial_ClaimArrow = &Group(*dialog->Panel_ClaimRewardContainer.Get(), "Tutorial_ClaimArrow", 0.0f, 80.0f);
      dialog->Tutorial_ClaimArrow.Get()->SetActive(false);
      OtherPanels(root, dialog);
      (void)ButtonOf<&E::OnEventRewardsButtonPressed>(root, "EventRewardsButton", -300.0f, -580.0f, dialog);
      (void)ButtonOf<&E::OnInfoButtonPressed>(root, "InfoButton", 380.0f, 600.0f, dialog);
      (void)ButtonOf<&E::OnCancelPressed>(root, "CloseBox", 420.0f, 640.0f, dialog);
    });
  }
  if (!engine.HasTemplate(ModalEventUpgrade::kHowToPlayTemplate)) {
    engine.RegisterTemplate(ModalEventUpgrade::kHowToPlayTemplate, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({700.0f, 600.0f});
      // The class adds nothing to its base, so the close button binds the base's Hide, and the
      // pointer is cast to the base to match that method's class.
      auto* dialog = root.AddComponent<Modal_HowToPlayInfo>();
      (void)Label(root, "Description", 0.0f, 100.0f, Localise("Dialogs/Beacon_HowToPlay_Desc"));
      (void)ButtonOf<&UGUI_ModalDialog::Hide>(root, "CloseBox", 320.0f, 270.0f, static_cast<UGUI_ModalDialog*>(dialog));
    });
  }
}

}  // namespace ashvale
