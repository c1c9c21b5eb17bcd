/*
 * Runs the beacon mission screen as two alternating views: the active mission, and the wait after
 * a skip. CheckState compares the mission manager's waiting flag with the shown state, and
 * TryChangeState stops the old view's routines, draws the new view and starts its once-a-second
 * loops. Button handlers read the mission afresh, ask through a shared confirm overlay where
 * needed, and leave payment, rewards and discards to BeaconMissionGrants. A discard returns
 * through CheckState, while a completed mission or an upgrade closes the dialog through Hide.
 */
#include "features/beacons/ModalBeaconUpgradeVariant_ProgressOptions.h"

#include <string>
#include <utility>

#include "features/beacons/BeaconDialogPieces.h"
#include "features/beacons/BeaconMissionRules.h"
#include "features/beacons/BeaconUpgradeRules.h"
#include "net/UiAnalytics.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

using namespace beacon_dialog;  // NOLINT(google-build-using-namespace): the dialogs' shared pieces

// Used for the log line only. With no default label, compilers can warn when a new state is left
// out of the switch.
const char* StateName(ModalBeaconUpgradeVariant_ProgressOptions::State state) {
  switch (state) {
    case ModalBeaconUpgradeVariant_ProgressOptions::State::Uninitialised:
      return "Uninitialised";
    case ModalBeaconUpgradeVariant_ProgressOptions::State::WaitingForSkipToProcess:
      return "WaitingForSkipToProcess";
    case ModalBeaconUpgradeVariant_ProgressOptions::State::Active:
      return "Active";
  }
  return "?";
}

}  // namespace

bool ModalBeaconUpgradeVariant_ProgressOptions::IsActive() {
  return GrindingEventBeacon::Services().progressOptionsEnabled();
}

// Copies the manager's mission into the dialog and returns a pointer to that copy. The next call
// overwrites or resets the copy, so the pointer must not be used across one. Because it is a copy,
// the old mission can still be drawn after a discard.
const BeaconMission* ModalBeaconUpgradeVariant_ProgressOptions::ReadMission() {
  BeaconMission* mission = Missions().GetMission(Definition->Type);
  if (mission == nullptr) {
    _currentMission.reset();
    return nullptr;
  }
  _currentMission = *mission;
  return &*_currentMission;
}

void ModalBeaconUpgradeVariant_ProgressOptions::Protected_Initialise() {
  // The other methods use Definition without a test. Returning here means that no state is entered
  // and no loop started without one.
  if (!Definition) return;
  BeaconMissionManager& missions = Missions();
  // Asked before the mission is read, so the flag tells whether the beacon already had one when
  // the dialog opened. It decides whether the first draw presents the mission as new.
  _newMission = !missions.HasMission(Definition->Type);
  (void)ReadMission();
  HideConfirmModal();
  if (platform::Button* back = ConfirmModalBackButton.Get()) {
    // Cleared before binding, so that initialising again does not leave the button calling the
    // handler twice.
    back->onClick().RemoveAllListeners();
    back->onClick().AddListener(
        platform::SerialEvent<>::Listener::Bind<&ModalBeaconUpgradeVariant_ProgressOptions::HideConfirmModal>(this));
  }
  SetText(WaitingForActiveQuestTitle, Localise("Dialogs/Grinding_Beacon_Mission_Timer_Details"));
  // The placeholder is emptied because the remaining time has a label of its own, rewritten each
  // second by Countdown.
  SetText(WaitingForActiveQuestTimer_BackIn, ReplaceAll(Localise("Script/Grinding_Beacon_Mission_Timer"), "{0}", ""));
  // Neither view equals this state, so the first CheckState always goes through a full state
  // change and draws everything, even when the dialog is opened again.
  _state = State::Uninitialised;
  // A skip whose wait ended while the dialog was closed goes through now.
  if (missions.SkippingGrindingBeaconMission && !missions.IsWaitingForGrindingMissionSkipToProcess())
    ProcessDiscard(DiscardSource::Waited);
  // After a discard just above, the state has already been chosen and this call finds nothing to
  // change; otherwise it makes the first choice.
  CheckState();
}

// Can be called at any time: it acts only when the waiting flag and the shown state disagree. For
// example, Active with a wait running changes to the waiting view, while Active without one is
// left alone.
void ModalBeaconUpgradeVariant_ProgressOptions::CheckState() {
  const bool waiting = Missions().IsWaitingForGrindingMissionSkipToProcess();
  switch (_state) {
    case State::Uninitialised:
      TryChangeState(waiting ? State::WaitingForSkipToProcess : State::Active);
      break;
    case State::Active:
      if (waiting) TryChangeState(State::WaitingForSkipToProcess);
      break;
    case State::WaitingForSkipToProcess:
      if (!waiting) TryChangeState(State::Active);
      break;
  }
}

void ModalBeaconUpgradeVariant_ProgressOptions::TryChangeState(State state) {
  // Returning early keeps the current view's loops alive and avoids drawing it again.
  if (state == _state) return;
  // The polling loops belong to one view each, and CheckCompletion and CheckVideoOffer have no end
  // of their own. Without this stop they would go on changing the view that has been left.
  StopAllRoutines();
  (void)ReadMission();
  RenderLevelArea();
  BeaconMissionManager& missions = Missions();
  // Runs on each state change, the first draw included, so opening the screen is enough to mark
  // the beacon's unlock tutorial finished unless the last level has been reached.
  if (!BeaconMissionGrants::FiguresOf(missions, Definition->Type, Definition->Data).lastLevelReached)
    BeaconMissionGrants::Services().setUnlockTutorialFinished(Definition->Type);
  if (state == State::Active) {
    SetShown(ActiveQuestContainer, true);
    SetShown(WaitingForActiveQuestContainer, false);
    UpdateMission();
    StartRoutine(CheckCompletion());
  } else {
    SetShown(ActiveQuestContainer, false);
    SetShown(WaitingForActiveQuestContainer, true);
    // Sent once on entering the waiting view, not on each tick, since the loops do not pass
    // through here. It uses the copy read at the top of this method.
    if (_currentMission) {
      const BeaconLevelFigures figures = BeaconMissionGrants::FiguresOf(missions, Definition->Type, Definition->Data);
      missions.SendMissionEvent(Definition->Type, "visible", *_currentMission, figures.entry, 0);
    }
    StartRoutine(Countdown());
    StartRoutine(CheckVideoOffer());
  }
  // Set last, so until here the member still names the view being left; code added above should
  // use the parameter for the new one.
  _state = state;
  platform::EngineLog::Log(std::string("Beacons: the progress options show ") + StateName(state) +
                           (state == State::WaitingForSkipToProcess
                                ? ", the skip waits " +
                                      TimeLeft(missions.NowSeconds(), missions.LastTimeDiscardChosen +
                                                                           BeaconMissionManager::WAIT_FOR_SKIP_TO_PROCESS_SECONDS)
                                : std::string(missions.IsDailySkipInUse() ? ", the daily skip is locked"
                                                                          : ", the daily skip is offered")));
}

// Draws the held copy and then clears the new-mission flag, so only the first draw presents a
// mission as new. Without a mission nothing is drawn and the flag is kept.
void ModalBeaconUpgradeVariant_ProgressOptions::UpdateMission() {
  if (!_currentMission) return;
  const std::string shown = RenderMission(*_currentMission, _newMission);
  _newMission = false;
  platform::EngineLog::Log("Beacons: the mission screen shows " + shown);
}

// Reads the manager's own mission rather than the dialog's copy, so progress made while the screen
// is open shows within a second. The pointer is fetched again on each pass and not carried over
// the wait.
platform::Routine ModalBeaconUpgradeVariant_ProgressOptions::CheckCompletion() {
  while (true) {
    BeaconMissionManager& missions = Missions();
    const FeatureBeaconType type = Definition->Type;
    const BeaconMission* mission = missions.HasMission(type) ? missions.GetMission(type) : nullptr;
    if (mission != nullptr) {
      const bool complete = BeaconMissionRules::Completed(*mission);
      const std::int32_t price = BeaconUpgradeRules::CompletePrice(*mission);
      // A price below 1 hides the payment button, as does a completed mission, which offers the
      // claim container instead.
      SetShown(PayToCompleteButtonContainer, price >= 1 && !complete);
      SetText(PayToCompleteButtonText, GemText(price));
      SetShown(CompleteContainer, complete);
      if (complete) BeaconMissionGrants::Services().updateClaimArrow(ClaimArrow.Get());
      // The button also disappears once the daily skip is in use, while its container goes only on
      // completion. An unfinished mission with the skip used therefore keeps the container without
      // its button.
      SetShown(SkipButton, !missions.IsDailySkipInUse() && !complete);
      SetShown(SkipContainer, !complete);
      if (mission->Tasks) {
        // Stops at the shorter of the two lists: with three rows and two tasks, the third row is
        // left alone.
        for (std::size_t i = 0; i < Tasks.size() && i < mission->Tasks->size(); ++i)
          if (Modal_BeaconUpgradeTask* row = Tasks[i].Get()) row->Refresh((*mission->Tasks)[i]);
      }
    }
    co_await platform::WaitForSeconds{1.0f};
  }
}

platform::Routine ModalBeaconUpgradeVariant_ProgressOptions::Countdown() {
  // Tells a wait that ended under this loop from one that was not running on its first pass. Only
  // the former is processed here.
  bool ticked = false;
  while (true) {
    BeaconMissionManager& missions = Missions();
    if (!missions.IsWaitingForGrindingMissionSkipToProcess()) {
      // Processing the discard normally changes the state, which stops all routines, this one
      // included. Returning straight afterwards means that nothing more depends on the routine.
      if (ticked) ProcessDiscard(DiscardSource::Waited);
      co_return;
    }
    SetText(WaitingForActiveQuestTimer,
            TimeLeft(missions.NowSeconds(),
                     missions.LastTimeDiscardChosen + BeaconMissionManager::WAIT_FOR_SKIP_TO_PROCESS_SECONDS));
    ticked = true;
    co_await platform::WaitForSeconds{1.0f};
  }
}

// Availability and price are asked again each second, so the view switches between video and gems
// as the offer comes and goes. Exactly one of the two containers is shown, with the lower text to
// match.
platform::Routine ModalBeaconUpgradeVariant_ProgressOptions::CheckVideoOffer() {
  while (true) {
    const std::int32_t price = BeaconMissionGrants::HurryPrice(Missions());
    const bool available = BeaconMissionGrants::Services().w2eAvailable(W2EFeature::QuestSkip, price);
    SetShown(WaitingForActiveQuestW2EContainer, available);
    SetShown(WaitingForActiveQuestPurchaseContainer, !available);
    SetText(WaitingForActiveQuestLower, Localise(available ? "Dialogs/Grinding_Beacon_Mission_Timer_WatchText"
                                                           : "Dialogs/Grinding_Beacon_Mission_Timer_GemText"));
    SetText(WaitingForActiveQuestPurchaseButtonText, GemText(price));
    co_await platform::WaitForSeconds{1.0f};
  }
}

// One overlay serves two questions: paying to complete and using the skip. The flag selects
// button, image and texts, and the price is used only for paying. The main container is hidden
// meanwhile and comes back through HideConfirmModal.
void ModalBeaconUpgradeVariant_ProgressOptions::ShowConfirmModal(bool paying, std::int32_t price,
                                                                 std::function<void()> confirm) {
  (void)ReadMission();
  SetShown(MainContainer, false);
  SetShown(ConfirmModal, true);
  // The button is tested first because its game object cannot be reached through an empty handle;
  // a missing button is passed on as null.
  SetShown(ConfirmModalConfirmButton.Get() ? &ConfirmModalConfirmButton.Get()->gameObject() : nullptr, paying);
  SetShown(ConfirmModalCompleteImage, paying);
  SetShown(ConfirmModalSkipButton.Get() ? &ConfirmModalSkipButton.Get()->gameObject() : nullptr, !paying);
  SetShown(ConfirmModalSkipImage, !paying);
  if (paying) {
    SetText(ConfirmModalTitle, Localise("Dialogs/Grinding_Beacon_Mission_Option_Complete"));
    SetText(ConfirmModalText, GemText(price));
    SetText(ConfirmModalInnerText, Localise("Dialogs/Grinding_Beacon_Mission_CompleteNow_Description"));
  } else {
    SetText(ConfirmModalTitle, Localise("Dialogs/Beacon_Skip_Confirm_Banner"));
    SetText(ConfirmModalText, Localise("Dialogs/Grinding_Beacon_Mission_SkipConfirm"));
    SetText(ConfirmModalInnerText, Localise("Dialogs/Beacon_Skip_Confirm_Desc"));
  }
  // Replaces the action of any earlier question, so the confirm handler runs the one asked last.
  m_confirm = std::move(confirm);
  platform::EngineLog::Log(std::string("Beacons: the progress options ask to confirm ") +
                           (paying ? "the completion for " + std::to_string(price) + " gems" : std::string("the skip")));
  // Both buttons get the same handler although only one is shown: what happens depends on the
  // stored action, not on the button. Old listeners go first, or each new question would add
  // another call per press.
  for (const platform::Handle<platform::Button>& handle : {ConfirmModalConfirmButton, ConfirmModalSkipButton}) {
    if (platform::Button* button = handle.Get()) {
      button->onClick().RemoveAllListeners();
      button->onClick().AddListener(
          platform::SerialEvent<>::Listener::Bind<&ModalBeaconUpgradeVariant_ProgressOptions::OnConfirmPressed>(this));
    }
  }
}

void ModalBeaconUpgradeVariant_ProgressOptions::OnConfirmPressed() {
  // Runs a copy: if the action led to a new question, the stored function would be replaced while
  // it was still executing.
  if (auto confirm = m_confirm) confirm();
}

// Serves as the back button's handler, as the first step of both confirm actions and as the
// starting layout. It does not run the stored action, so going back changes nothing in the
// mission.
void ModalBeaconUpgradeVariant_ProgressOptions::HideConfirmModal() {
  SetShown(MainContainer, true);
  SetShown(ConfirmModal, false);
}

void ModalBeaconUpgradeVariant_ProgressOptions::OnRequestUseDailySkip() {
  UiAnalytics::SendUIEvent("BeaconUI", "skip");
  const BeaconMission* mission = ReadMission();
  if (mission == nullptr) return;
  // The skip button is refreshed only once a second, so the mission may have been completed since.
  // A finished mission is to be claimed, not skipped.
  if (BeaconMissionRules::Completed(*mission)) {
    platform::EngineLog::LogError("mission completed");
    return;
  }
  // The overlay is closed before the skip is carried out, so the view drawn by the state change is
  // visible. The price of 0 is not shown for a skip.
  ShowConfirmModal(false, 0, [this] {
    HideConfirmModal();
    UseDiscardConfirmed();
  });
}

void ModalBeaconUpgradeVariant_ProgressOptions::UseDiscardConfirmed() {
  UiAnalytics::SendUIEvent("BeaconUI", "skip_confirmed");
  (void)ReadMission();
  BeaconMissionGrants::ChooseDiscard(Missions(), Definition->Type, Definition->Data);
  // Concerns the mission that follows. The flag outlasts the wait, because only UpdateMission
  // clears it and that runs on entering the active view. The path is: confirm, waiting view,
  // countdown, discard, then the next mission drawn as new.
  _newMission = true;
  CheckState();
}

void ModalBeaconUpgradeVariant_ProgressOptions::OnCompleteForGems() {
  const BeaconMission* mission = ReadMission();
  if (mission == nullptr) return;
  if (BeaconMissionRules::Completed(*mission)) {
    platform::EngineLog::LogError("mission completed");
    return;
  }
  // The price is worked out before the overlay opens and passed as a number, since
  // ShowConfirmModal reads the mission again and so overwrites the copy this pointer refers to.
  ShowConfirmModal(true, BeaconUpgradeRules::CompletePrice(*mission), [this] {
    HideConfirmModal();
    PayCompleteConfirmed();
  });
}

void ModalBeaconUpgradeVariant_ProgressOptions::PayCompleteConfirmed() {
  UiAnalytics::SendUIEvent("BeaconUI", "skip_confirmed");
  BeaconMissionGrants::RewardGrantOptions options;
  options.completedEventBefore = true;
  const BeaconMissionGrants::Outcome outcome =
      BeaconMissionGrants::CompleteForGems(Missions(), Definition->Type, Definition->Data,
                                           BeaconMissionGrants::FinishStyle::MarkComplete, options);
  // Any other outcome leaves the dialog open in its current view, so the player can choose again.
  if (outcome != BeaconMissionGrants::Outcome::Done) return;
  if (Hide) Hide();
  CheckState();
}

// Ends the wait early for gems. HurryDiscard handles both payment and discard, so this path skips
// ProcessDiscard and joins the others at AfterDiscard. Any outcome but Done leaves the countdown
// running.
void ModalBeaconUpgradeVariant_ProgressOptions::OnSkipHurryUpForGems() {
  const BeaconMission* mission = ReadMission();
  if (mission == nullptr) return;
  if (BeaconMissionRules::Completed(*mission)) {
    platform::EngineLog::LogError("mission completed");
    return;
  }
  if (BeaconMissionGrants::HurryDiscard(Missions(), Definition->Type, Definition->Data) !=
      BeaconMissionGrants::Outcome::Done)
    return;
  AfterDiscard();
}

void ModalBeaconUpgradeVariant_ProgressOptions::OnW2EPressed() {
  const BeaconMission* mission = ReadMission();
  if (mission == nullptr) return;
  if (BeaconMissionRules::Completed(*mission)) {
    platform::EngineLog::LogError("mission.Completed");
    // The view on screen no longer fits the mission, so it is compared with the manager again.
    CheckState();
    return;
  }
  // The callback may arrive after the dialog has gone. The handle then yields null and the discard
  // is not made from here, whereas a captured plain pointer would dangle.
  platform::Handle<ModalBeaconUpgradeVariant_ProgressOptions> self = this;
  (void)BeaconMissionGrants::Services().playW2E(W2EFeature::QuestSkip, BeaconMissionGrants::HurryPrice(Missions()),
                                                [self] {
                                                  if (auto* variant = self.Get()) variant->ProcessDiscard(DiscardSource::W2e);
                                                });
}

void ModalBeaconUpgradeVariant_ProgressOptions::OnComplete() {
  UiAnalytics::SendUIEvent("BeaconUI", "complete");
  const BeaconMission* mission = ReadMission();
  // Checked against a fresh read, because the claim container may be up to a second behind the
  // mission. The reward is granted only for a mission that is complete now.
  if (mission == nullptr || !BeaconMissionRules::Completed(*mission)) {
    platform::EngineLog::LogError("!mission.Completed");
    CheckState();
    return;
  }
  BeaconMissionGrants::RewardGrantOptions options;
  options.completedEventBefore = true;
  // The dialog closes only when the reward was given; otherwise it stays open with the claim
  // button.
  if (BeaconMissionGrants::GiveMissionReward(Missions(), Definition->Type, Definition->Data, options) ==
          BeaconMissionGrants::Outcome::Done &&
      Hide)
    Hide();
}

void ModalBeaconUpgradeVariant_ProgressOptions::OnUpgrade() {
  (void)BeaconMissionGrants::Upgrade(Missions(), Definition->Type, Definition->Data);
  (void)ReadMission();
  if (Hide) Hide();
}

void ModalBeaconUpgradeVariant_ProgressOptions::OnInfo() {
  // Queued as a separate popup; this dialog's state and loops are not touched.
  GrindingEventBeacon::Services().stack(std::make_shared<BeaconRewardDescriptionDefinition>());
}

// Shared by three ways out of the wait: the time ran out while the dialog was closed, it ran out
// on screen, or a video was watched. The source tells the grant code which one it was.
void ModalBeaconUpgradeVariant_ProgressOptions::ProcessDiscard(DiscardSource source) {
  BeaconMissionGrants::ProcessDiscard(Missions(), Definition->Type, Definition->Data, source);
  AfterDiscard();
}

void ModalBeaconUpgradeVariant_ProgressOptions::AfterDiscard() {
  // The old mission is still held: it is drawn once more (without the new mission's "receive")
  // before the state change draws the new one.
  if (_currentMission) (void)RenderMission(*_currentMission, false);
  // With the wait over, this moves the waiting view to the active one, and that change reads the
  // next mission. At initialisation it makes the first choice of view instead.
  CheckState();
}

// --- Template

void ProgressOptionsVariant(platform::GameObject& parent, const PlayedBoard& board) {
  using V = ModalBeaconUpgradeVariant_ProgressOptions;
  // Builds the object tree and stores each piece in the variant's handles; the methods above reach
  // the pieces only through those, so a piece that is not assigned here is never updated.
  platform::GameObject& root = EngineChild(parent, "ModalBeaconUpgradeVariant_ProgressOptions", 0.0f, 0.0f, 900.0f, 1200.0f);
  auto* variant = root.AddComponent<V>();
  platform::GameObject& main = Group(root, "MainContainer", 0.0f, 0.0f);
  variant->MainContainer = &main;
  variant->Title = Label(main, "Title", 0.0f, 500.0f);
  (void)ButtonOf<&V::OnInfo>(main, "InfoButton", 380.0f, 520.0f, variant);

  // Shares its place with the waiting container further down. TryChangeState shows one and hides
  // the other.
  platform::GameObject& active = Group(main, "ActiveQuestContainer", 0.0f, 100.0f);
  variant->ActiveQuestContainer = &active;
  variant->And = &Group(active, "And", 0.0f, 200.0f);
  variant->Or = &Group(active, "Or", 0.0f, 200.0f);
  // The number of rows made here limits how many tasks CheckCompletion can refresh.
  variant->Tasks = Modal_BeaconUpgradeTask::MakeRows(active, 300.0f, board);
  variant->RewardName = Label(active, "RewardName", 0.0f, -100.0f);
  variant->Counter = &Group(active, "Counter", 150.0f, -100.0f);
  variant->CounterValue = Label(*variant->Counter.Get(), "CounterValue", 0.0f, 0.0f);
  // Skip stands at -200 and payment at 200, with the claim group between them on the same height.
  // CheckCompletion hides the first two once the mission is complete.
  platform::GameObject& skip = Group(active, "SkipContainer", -200.0f, -220.0f);
  variant->SkipContainer = &skip;
  variant->SkipButton = &ButtonOf<&V::OnRequestUseDailySkip>(skip, "SkipButton", 0.0f, 0.0f, variant)->gameObject();
  platform::GameObject& pay = Group(active, "PayToCompleteButtonContainer", 200.0f, -220.0f);
  variant->PayToCompleteButtonContainer = &pay;
  variant->PayToCompleteButton = ButtonOf<&V::OnCompleteForGems>(pay, "PayToCompleteButton", 0.0f, 0.0f, variant);
  variant->PayToCompleteButtonText = Label(pay, "PayToCompleteButtonText", 0.0f, 40.0f);
  platform::GameObject& complete = Group(active, "CompleteContainer", 0.0f, -220.0f);
  variant->CompleteContainer = &complete;
  (void)ButtonOf<&V::OnComplete>(complete, "CompleteButton", 0.0f, 0.0f, variant);
  variant->ClaimArrow = &Group(complete, "ClaimArrow", 0.0f, 80.0f);
  // Hidden from the start, because CheckCompletion hands the arrow to its updater only once the
  // mission is complete.
  variant->ClaimArrow.Get()->SetActive(false);

  platform::GameObject& waiting = Group(main, "WaitingForActiveQuestContainer", 0.0f, 100.0f);
  variant->WaitingForActiveQuestContainer = &waiting;
  variant->WaitingForActiveQuestTitle = Label(waiting, "WaitingForActiveQuestTitle", 0.0f, 200.0f);
  variant->WaitingForActiveQuestTimer_BackIn = Label(waiting, "WaitingForActiveQuestTimer_BackIn", 0.0f, 120.0f);
  variant->WaitingForActiveQuestTimer = Label(waiting, "WaitingForActiveQuestTimer", 0.0f, 60.0f);
  variant->WaitingForActiveQuestLower = Label(waiting, "WaitingForActiveQuestLower", 0.0f, 0.0f);
  // Stands on the same spot as the purchase container, which works because CheckVideoOffer shows
  // only one of them.
  platform::GameObject& watch = Group(waiting, "WaitingForActiveQuestW2EContainer", 0.0f, -120.0f);
  variant->WaitingForActiveQuestW2EContainer = &watch;
  (void)ButtonOf<&V::OnW2EPressed>(watch, "WatchButton", 0.0f, 0.0f, variant);
  platform::GameObject& purchase = Group(waiting, "WaitingForActiveQuestPurchaseContainer", 0.0f, -120.0f);
  variant->WaitingForActiveQuestPurchaseContainer = &purchase;
  (void)ButtonOf<&V::OnSkipHurryUpForGems>(purchase, "PurchaseButton", 0.0f, 0.0f, variant);
  variant->WaitingForActiveQuestPurchaseButtonText = Label(purchase, "WaitingForActiveQuestPurchaseButtonText", 0.0f, 40.0f);

  // Added to the main container rather than to either view, so switching between active and
  // waiting does not hide it.
  AddUpgradeContainer(main, -400.0f, variant);

  // A sibling of the main container, not its child: ShowConfirmModal hides the main container, and
  // a child would disappear with it.
  platform::GameObject& confirm = Group(root, "ConfirmModal", 0.0f, 0.0f);
  variant->ConfirmModal = &confirm;
  variant->ConfirmModalTitle = Label(confirm, "ConfirmModalTitle", 0.0f, 160.0f);
  variant->ConfirmModalText = Label(confirm, "ConfirmModalText", 0.0f, 60.0f);
  variant->ConfirmModalInnerText = Label(confirm, "ConfirmModalInnerText", 0.0f, 0.0f);
  variant->ConfirmModalSkipImage = &Group(confirm, "ConfirmModalSkipImage", 0.0f, 100.0f);
  variant->ConfirmModalCompleteImage = &Group(confirm, "ConfirmModalCompleteImage", 0.0f, 100.0f);
  variant->ConfirmModalBackButton = ButtonOf<&V::HideConfirmModal>(confirm, "BackButton", -150.0f, -60.0f, variant);
  // Lies exactly under the skip button, at 150, -60, and has the same handler. ShowConfirmModal
  // shows one of the two, depending on whether the question is about paying.
  variant->ConfirmModalConfirmButton = ButtonOf<&V::OnConfirmPressed>(confirm, "ConfirmButton", 150.0f, -60.0f, variant);
  variant->ConfirmModalSkipButton = ButtonOf<&V::OnConfirmPressed>(confirm, "SkipButton", 150.0f, -60.0f, variant);
}

}  // namespace ashvale
