/*
 * Runs the season beacon's upgrade screen and the grants behind it. The screen redraws itself from
 * the mission manager once a second, and its buttons go through SeasonBeaconGrants, which claims,
 * skips or upgrades and saves before returning. A claim then plays a reward card while the redraw
 * is paused. Level figures are worked out anew from the levels, the progress and the camp's dragon
 * power, so they must be fetched again after any of these change. The smaller dialogs report back
 * through callbacks on their definitions, and the templates at the end wire buttons and labels to
 * these classes.
 */
#include "features/royal_pass/beacon/SeasonBeaconUpgrade.h"

#include <algorithm>
#include <utility>

#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "core/TestKillPoint.h"
#include "features/beacons/BeaconDialogPieces.h"
#include "features/beacons/BeaconMissionGrants.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/BeaconMissionRules.h"
#include "features/beacons/BeaconUpgradeRules.h"
#include "features/royal_pass/RoyalPassConfigManager.h"
#include "features/royal_pass/RoyalPassManager.h"
#include "features/royal_pass/SeasonBeaconManager.h"
#include "features/royal_pass/beacon/ItemCounter.h"
#include "features/royal_pass/beacon/SeasonBeaconCamp.h"
#include "features/royal_pass/ui/RoyalPassDialogDefinitions.h"
#include "game/AttributionEvents.h"
#include "game/GameActionTypeID.h"
#include "game/hud/Menu_ItemsDiscovered.h"
#include "game/widgets/TemplatePieces.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

using namespace beacon_dialog;  // NOLINT(google-build-using-namespace): the beacon dialogs' shared pieces
using template_pieces::EngineStateSwitch;

constexpr const char* kScreen = "season_beacon_screen";

// A record without levels reads as an empty list. The list is static so that the returned
// reference stays valid; otherwise the reference points into the data, which must outlive it.
const std::vector<FeatureBeaconLevelExperiment>& LevelsOf(const FeatureBeaconExperiment& data) {
  static const std::vector<FeatureBeaconLevelExperiment> kNone;
  return data.Levels ? *data.Levels : kNone;
}

// The result is a snapshot: a claim or an upgrade made after this call does not show in it.
BeaconLevelFigures FiguresOf(BeaconMissionManager& missions, const FeatureBeaconExperiment& data) {
  return BeaconUpgradeRules::Figures(LevelsOf(data), missions.GetProgress(FeatureBeaconType::Season),
                                     BeaconMissionGrants::Services().campDragonPower());
}

// Points at the manager's own mission, or is null when there is none. Callers that go on to reset
// the mission copy it first.
BeaconMission* Current(BeaconMissionManager& missions) {
  return missions.GetMission(FeatureBeaconType::Season);
}

// An unknown reward and a failed record creation end the same way: the error is reported and an
// empty list comes back, so the claim or upgrade goes on without items. The name reported is
// passed apart from the reward, because a claim past the daily limit grants a different item from
// the one the mission names.
std::vector<SaveData_DrawnObject> RecordsOf(const std::string& reward, std::int32_t count, const std::string& named) {
  std::optional<std::vector<SaveData_DrawnObject>> records =
      KnownDefinition(reward) ? BeaconMissionGrants::Services().makeRecords(reward, count) : std::nullopt;
  if (records) return std::move(*records);
  ErrorReporting::RecordException("Mission Prefab",
                                  "Tried to grant beacon mission reward but definition does not exist: " + named);
  return {};
}

void UIEvent(const char* button) { QVAnalyticsHelper::SendUIEvent_Revised(button, kScreen); }

}  // namespace

// --- Grants

SeasonBeaconGrants::Claim SeasonBeaconGrants::Preview(BeaconMissionManager& missions, const BeaconMission& mission,
                                                      const FeatureBeaconExperiment& data) {
  const BeaconLevelFigures figures = FiguresOf(missions, data);
  // With a limit of 3, a count of 2 still yields the mission's own reward, while a count of 3
  // yields a single item of the substitute. An amount below 1 is raised to 1. Nothing is changed
  // here, so the screen can call it on every redraw.
  if (missions.SeasonBeaconRewardsClaimed() < figures.entry.MaxRewardsPerDay)
    return {mission.RewardPrefab.value_or(""), std::max(1, mission.RewardAmount), false};
  return {BeaconMissionManager::MaxRewardReachedPrefabName, 1, false};
}

// Grants first, then counts the mission, then ends it, and saves last. The reward is settled
// before the daily count goes up; the other way round, the last reward allowed for the day would
// already turn into the substitute.
std::optional<SeasonBeaconGrants::Claim> SeasonBeaconGrants::ClaimMission(BeaconMissionManager& missions,
                                                                          const FeatureBeaconExperiment& data) {
  BeaconMission* current = Current(missions);
  if (current == nullptr || !BeaconMissionRules::Completed(*current)) {
    platform::EngineLog::LogError("!mission.Completed");
    return std::nullopt;
  }
  // A copy, since the mission is reset below while its reward and amount are still needed for the
  // event and the records.
  const BeaconMission mission = *current;
  const BeaconLevelFigures figures = FiguresOf(missions, data);
  Claim claim = Preview(missions, mission, data);
  // The substitute does not use up a daily reward, so the count stops at the limit.
  if (claim.reward != BeaconMissionManager::MaxRewardReachedPrefabName)
    missions.SetSeasonBeaconRewardsClaimed(missions.SeasonBeaconRewardsClaimed() + 1);
  missions.SendSeasonBeaconMissionEvent("completed", mission, claim.reward);
  std::vector<SaveData_DrawnObject> records = RecordsOf(claim.reward, claim.count, mission.RewardPrefab.value_or(""));
  const BeaconGrantServices& grants = BeaconMissionGrants::Services();
  // In a home area the items drop in an orb on the board; elsewhere they are sent home. The answer
  // is kept so the log line reports the way that was really taken.
  const bool home = grants.inAHomeArea();
  if (home)
    grants.dropOrb(std::move(records), kMissionOrbLabel, FeatureBeaconType::Season, true);
  else
    grants.bringHome(std::move(records), grants.localise(kMissionOrbLabel), FeatureBeaconType::Season);
  TestKillPoint::Reach(BeaconMissionGrants::kClaimGrantedKillPoint);
  const BeaconLevelProgress& progress = missions.GetProgress(FeatureBeaconType::Season);
  // Missions count towards the level only up to the number needed. With 5 needed, the claim at 4
  // is counted; a claim at 5 still pays its reward, but counted stays false and the screen skips
  // the bar animation. At the top level nothing is counted. A negative progress is read as 0.
  if (!figures.lastLevelReached && std::max(progress.MissionProgressInLevel, 0) < figures.missionsNeeded) {
    missions.IncMissionProgress(FeatureBeaconType::Season);
    claim.counted = true;
  }
  missions.ResetMission(FeatureBeaconType::Season);
  // The orb (or the bring-home reward) and the mission's end are written in one save set.
  missions.SaveWithPlayerFile([] { TestKillPoint::Reach(BeaconMissionGrants::kClaimSavedKillPoint); });
  platform::EngineLog::Log("Season beacon: mission claimed: " + std::to_string(claim.count) + " x " + claim.reward +
                           (home ? " dropped in an orb" : " sent home") + ", missions " +
                           BeaconUpgradeRules::Fraction(missions.GetProgress(FeatureBeaconType::Season).MissionProgressInLevel,
                                                        figures.missionsNeeded));
  return claim;
}

// Checks everything itself and returns false without any change when the top is reached, the level
// lies outside the list, missions are lacking or the camp's dragon power is below the threshold.
// Callers therefore need not test first.
bool SeasonBeaconGrants::Upgrade(BeaconMissionManager& missions, const FeatureBeaconExperiment& data) {
  const std::vector<FeatureBeaconLevelExperiment>& levels = LevelsOf(data);
  BeaconLevelProgress& progress = missions.GetProgress(FeatureBeaconType::Season);
  const BeaconLevelFigures figures = FiguresOf(missions, data);
  if (figures.lastLevelReached || progress.Level < 0 || progress.Level >= static_cast<std::int32_t>(levels.size()) ||
      std::max(progress.MissionProgressInLevel, 0) < figures.missionsNeeded ||
      BeaconMissionGrants::Services().campDragonPower() < figures.entry.DpThreshold)
    return false;
  // Taken before the level goes up: leaving level index 2 pays the reward of entry 2, and the
  // stored level becomes 3. Read after the increment, it would be the next entry's reward, or past
  // the end of the list on the last step.
  const FeatureBeaconLevelExperiment entry = levels[static_cast<std::size_t>(progress.Level)];
  progress.Level += 1;
  AppsFlyerEvents::OnSeasonBeaconIncrease(progress.Level);
  // The progress is a reference into the manager, so this write is what the save below stores.
  // Each level starts its mission count from zero.
  progress.MissionProgressInLevel = 0;
  QVAnalyticsHelper::SendBeaconFunnelEvent("season_beacon", "upgrade", progress.Level, entry.RewardPrefab, "");
  std::vector<SaveData_DrawnObject> records = RecordsOf(entry.RewardPrefab, 1, entry.RewardPrefab);
  const BeaconGrantServices& grants = BeaconMissionGrants::Services();
  const std::string label = grants.localise(kUpgradeLabel);
  // Collects the reasons for a player save, either a reward sent home or event rewards that report
  // a save is due, so that savePlayerData runs at most once, after the beacon's own save.
  bool savePlayer = false;
  if (grants.inAHomeArea()) {
    grants.dropOrb(std::move(records), label, FeatureBeaconType::Season, false);
  } else {
    grants.bringHome(std::move(records), label, FeatureBeaconType::Season);
    savePlayer = true;
  }
  missions.SaveWithPlayerFile();
  if (grants.saveCurrentEventRewards()) savePlayer = true;
  if (savePlayer) grants.savePlayerData();
  platform::EngineLog::Log("Season beacon: upgraded to level " + std::to_string(progress.Level));
  return true;
}

// Checks, charges, drops the mission and saves, in that order. Each early return leaves the
// mission in place, and only Done means it is gone.
SeasonBeaconGrants::SkipOutcome SeasonBeaconGrants::Skip(BeaconMissionManager& missions,
                                                         const FeatureBeaconExperiment& /*data*/) {
  BeaconMission* current = Current(missions);
  if (current == nullptr) return SkipOutcome::Refused;
  // A finished mission has a reward to claim, so skipping it is refused rather than letting the
  // player pay to lose it.
  if (BeaconMissionRules::Completed(*current)) {
    platform::EngineLog::LogError("mission completed");
    return SkipOutcome::Refused;
  }
  const BeaconMission mission = *current;
  // A price of zero or less means a free skip: the charge below is not attempted, so a missing
  // charge service does not block it.
  const std::int32_t price = std::max(mission.SkipPrice, 0);
  const BeaconGrantServices& grants = BeaconMissionGrants::Services();
  if (!grants.canAffordGems(price)) {
    grants.notEnoughGems();
    return SkipOutcome::NotEnoughGems;
  }
  missions.SendSeasonBeaconMissionEvent("skip", mission, {});
  // The gems were affordable a moment ago, but the charge itself can still be turned down, as it
  // is by default when no service is installed. The mission must not be reset in that case, or the
  // skip would be free.
  if (price > 0 && !SeasonBeaconCamp::Services().chargeSkipGems(price)) {
    platform::EngineLog::LogError("Season beacon: the skip of " + std::to_string(price) + " gems could not be charged");
    return SkipOutcome::NotEnoughGems;
  }
  TestKillPoint::Reach(BeaconMissionGrants::kSkipChargedKillPoint);
  missions.ResetMission(FeatureBeaconType::Season);
  // The charge and the dropped mission are written in one save set.
  missions.SaveWithPlayerFile([] { TestKillPoint::Reach(BeaconMissionGrants::kSkipSavedKillPoint); });
  platform::EngineLog::Log("Season beacon: mission skipped for " + std::to_string(price) + " gems");
  return SkipOutcome::Done;
}

// --- Task rows

bool SeasonBeaconPopupTaskInput::Usable(const DrawnObject& object) const { return ItemCounter::Usable(object); }

void SeasonBeaconPopupTaskInput::ReportGive(BeaconMissionManager& missions, const BeaconMission& mission) {
  missions.SendSeasonBeaconMissionEvent("progress", mission, {});
  UIEvent("give");
}

// Called for every visible row on each redraw, so it sets all three blocks anew: a give or an
// in-progress block first, then the completed one over either when the task is done. It can be run
// any number of times on the same row.
void SeasonBeaconPopupTaskInput::Initialize(const BeaconMissionTask& task, std::size_t index,
                                            const FeatureBeaconExperiment& data) {
  Bind(FeatureBeaconType::Season, index);
  GiveBtn = _giveButton.Get() ? _giveButton.Get()->GetComponent<platform::Button>() : nullptr;
  const bool complete = BeaconMissionRules::Complete(task);
  const std::string target = task.Target.value_or("");
  const std::string fraction = BeaconUpgradeRules::Fraction(task.Progress, task.Amount);
  // An amount of zero or less counts as a full bar, which also avoids a division by zero.
  // Otherwise 3 of 4 gives 0.75.
  const float fill = task.Amount > 0 ? static_cast<float>(task.Progress) / static_cast<float>(task.Amount) : 1.0f;
  if (StateSwitch* header = _headerNotification.Get()) header->SetState("None");
  if (task.Type == BeaconTaskType::Give) {
    SetShown(_give, true);
    SetShown(_inProgress, false);
    SetShown(_completed, false);
    SetText(_actionText, Localise("Dialogs/Request_Action_Give"));
    // The number differs by kind of task: 0 for give, and 1 to 4 for the actions below.
    m_actionIcon = 0;
    // How many items can be handed over now: what the board holds, but no more than the task still
    // lacks. With 5 on the board and 3 of 4 given, n is 1. Below 1, the progress bar takes the
    // place of the give button.
    const std::int32_t n =
        std::min(ItemCounter::Count(Board.Registries(), target, CounterFilterOptions::None), task.Amount - task.Progress);
    SetShown(_giveProgressParent, n < 1);
    SetShown(_giveButton, n >= 1);
    if (n >= 1) SetText(_giveButtonNotificationText, std::to_string(n));
    SetFill(_giveBarImage, fill);
    SetText(_giveBarText, fraction);
  } else {
    SetShown(_give, false);
    SetShown(_inProgress, true);
    SetShown(_completed, false);
    switch (static_cast<GameActionTypeID>(task.Action)) {
      case GameActionTypeID::Create:
        SetText(_actionText, Localise("Dialogs/Request_Action_Create"));
        m_actionIcon = 3;
        break;
      case GameActionTypeID::Match:
        SetText(_actionText, Localise("Dialogs/Request_Action_Merge"));
        m_actionIcon = 2;
        break;
      case GameActionTypeID::Activate:
        SetText(_actionText, Localise("Dialogs/Request_Action_Tap"));
        m_actionIcon = 1;
        break;
      case GameActionTypeID::HarvestFrom:
        SetText(_actionText, Localise("Dialogs/Request_Action_Harvest"));
        m_actionIcon = 4;
        break;
      // An action not listed keeps the row's previous text and icon; the bar and the counter are
      // still updated.
      default: break;
    }
    // Action tasks show their state in the header; give tasks leave it at "None" and show the
    // count on the give button instead.
    ItemCounter::SetNotificationState(Board.Registries(), task, _headerNotification.Get(), nullptr);
    SetFill(_inProgressBarImage, fill);
    SetText(_inProgressBarText, fraction);
  }
  // Comes after both branches because each of them has just hidden the completed block and may
  // have set the header.
  if (complete) {
    if (StateSwitch* header = _headerNotification.Get()) header->SetState("None");
    SetShown(_give, false);
    SetShown(_inProgress, false);
    SetShown(_completed, true);
  }
  // The name is written again only when the target changes, which spares a lookup on each redraw.
  // An unknown target falls back to the task's render name; with neither, the label keeps its
  // text.
  if (target != m_shownTarget) {
    m_shownTarget = target;
    if (KnownDefinition(target)) {
      SetText(_itemName, DisplayName(target));
    } else if (!task.Render.value_or("").empty()) {
      SetText(_itemName, Localise("Obj/Name/" + *task.Render));
    }
  }
  // The give flight: the target's definition, the beacon's place and the give button's state.
  SetData(task, data);
}

// Opens the item's chain, and does nothing for targets that have none.
void SeasonBeaconPopupTaskInput::OnInfo() {
  const std::shared_ptr<const MatchObjectDefinition>& definition = TargetDefinition();
  if (!definition || !definition->HasChain) return;
  // The target definition is const here, so the shared one is looked up again by its prefab name
  // for the menu's definition.
  const std::shared_ptr<MatchObjectDefinition>* owned = MatchObjectDefinition::Definitions.Find(definition->PrefabName);
  if (!owned || !*owned) return;
  PopupManager::Show(DiscoveryMenuDefinition::Create(*owned, DiscoveryMenuTypeID::ChainInfo), PopupAdditionMode::STACK);
}

// --- The screen

BeaconMissionManager& Modal_SeasonBeaconUpgrade::Missions() const { return FeatureBeacon::Services().missions(); }

// A definition of another type stops everything, including the base dialog's own setup.
void Modal_SeasonBeaconUpgrade::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  auto upgrade = std::dynamic_pointer_cast<SeasonBeaconUpgradeDefinition>(definition);
  if (!upgrade) return;
  UIEvent("open");
  _definition = upgrade;
  UGUI_ModalDialog::InitFromDefinition(definition);
  // The first opening shows the info dialog instead of the content. The flag is set before that
  // routine starts, so when the screen is shown again from the info dialog it takes the normal
  // path rather than looping back.
  if (!SeasonBeaconCamp::Services().getFlag(DB_FLAG_KEY)) {
    SeasonBeaconCamp::Services().setFlag(DB_FLAG_KEY);
    StartRoutine(HowToRoutine());
    return;
  }
  StartRefresh();
}

// Swaps this screen for the info dialog, whose callback shows the same definition again.
platform::Routine Modal_SeasonBeaconUpgrade::HowToRoutine() {
  // Waits a frame so that InitFromDefinition has returned before CloseAll closes the very dialog
  // it was setting up.
  co_await platform::NextFrame{};
  // A copy of its own: the callback runs after this screen has been closed and must not depend on
  // its fields.
  const std::shared_ptr<SeasonBeaconUpgradeDefinition> reopen = _definition;
  PopupManager::CloseAll();
  auto info = std::make_shared<SeasonBeaconInfoDefinition>();
  info->SetCallbacks([reopen] { PopupManager::Show(reopen, PopupAdditionMode::STACK); }, {});
  PopupManager::Show(info, PopupAdditionMode::STACK);
}

// Any running loop is stopped first, so there is one redraw loop at a time however often this is
// called.
void Modal_SeasonBeaconUpgrade::StartRefresh() {
  StopRefresh();
  _updateRoutine = StartRoutine(RefreshRoutine());
}

void Modal_SeasonBeaconUpgrade::StopRefresh() {
  if (_updateRoutine.IsRunning()) StopRoutine(_updateRoutine);
  _updateRoutine = {};
}

// Draws first and waits afterwards, so the content does not lag a second behind the opening. The
// loop has no end of its own; StopRefresh ends it.
platform::Routine Modal_SeasonBeaconUpgrade::RefreshRoutine() {
  while (true) {
    SetupPopup();
    co_await platform::WaitForSeconds{1.0f};
  }
}

// The loop is stopped before the base dialog hides, so no redraw follows on a closing screen.
void Modal_SeasonBeaconUpgrade::Hide() {
  StopRefresh();
  UIEvent("Close");
  UGUI_ModalDialog::Hide();
}

// Rebuilds the whole content from the current mission and level. It may follow an earlier pass
// with another mission or state, so each optional part is shown or hidden explicitly instead of
// relying on how the template began.
void Modal_SeasonBeaconUpgrade::SetupPopup() {
  if (!_definition) return;
  BeaconMissionManager& missions = Missions();
  const FeatureBeaconExperiment& data = _definition->Data;
  const BeaconLevelProgress progress = missions.GetProgress(FeatureBeaconType::Season);
  // Stored levels start at 0 and shown ones at 1, so a stored level of 0 reads as 1.
  SetText(_portalLevelText, Localise("Script/GameLevel_Singular") + " " + std::to_string(progress.Level + 1));
  BeaconMission* current = Current(missions);
  if (current == nullptr || !current->Tasks || current->Tasks->empty()) {
    SetShown(_task1.Get() ? platform::Handle<platform::GameObject>(&_task1.Get()->gameObject()) : nullptr, false);
    return;
  }
  const BeaconMission mission = *current;
  const auto& tasks = *mission.Tasks;
  const bool completed = BeaconMissionRules::Completed(mission);
  // SetShown takes a game object handle, so a row's handle is turned into one; a missing row gives
  // an empty handle.
  auto row = [](const platform::Handle<SeasonBeaconPopupTaskInput>& task) {
    return task.Get() ? platform::Handle<platform::GameObject>(&task.Get()->gameObject())
                      : platform::Handle<platform::GameObject>();
  };
  // Shown again on each pass, because an either-or mission finished earlier may have hidden this
  // row.
  SetShown(row(_task1), true);
  if (SeasonBeaconPopupTaskInput* first = _task1.Get()) first->Initialize(tasks[0], 0, data);
  if (tasks.size() >= 2) {
    SetShown(row(_task2), true);
    if (SeasonBeaconPopupTaskInput* second = _task2.Get()) second->Initialize(tasks[1], 1, data);
    SetShown(_separator, true);
    SetShown(_and, mission.All);
    SetShown(_or, !mission.All);
  } else {
    SetShown(row(_task2), false);
    SetShown(_separator, false);
    SetShown(_and, false);
    SetShown(_or, false);
  }
  SetShown(_completedBackground, completed);
  SetShown(_inProgressBackground, !completed);
  // An either-or mission is finished by one task, so the row that was not completed goes. If both
  // are complete, both rows stay, and the separator with its "or" goes in either case.
  if (completed && !mission.All) {
    if (!BeaconMissionRules::Complete(tasks[0])) {
      SetShown(row(_task1), false);
    } else if (tasks.size() >= 2 && !BeaconMissionRules::Complete(tasks[1])) {
      SetShown(row(_task2), false);
    }
    SetShown(_separator, false);
  }
  // The same call the claim makes, so the item and amount shown are those a claim would grant at
  // this moment, with the daily limit already applied.
  const SeasonBeaconGrants::Claim preview = SeasonBeaconGrants::Preview(missions, mission, data);
  if (preview.reward == BeaconMissionManager::MaxRewardReachedPrefabName) {
    SetText(_shopDialog, Localise("Dialogs/MissionNPC_Star_SB"));
    SetText(_shopDialogInCompletePanel, Localise("Dialogs/MissionNPC_Star_SB"));
  }
  SetText(_rewardName, DisplayName(preview.reward));
  SetText(_rewardAmount, "x" + std::to_string(preview.count));
  SetShown(_firstRewardShineEffect, completed);
  SetShown(_secondRewardShineEffect, completed);
  // Claim and skip share one place in the template, and exactly one of them is shown at a time.
  SetShown(_claimButton, completed);
  SetText(_skipCost, std::to_string(mission.SkipPrice));
  SetShown(_skipButton, !completed);

  const BeaconLevelFigures figures = FiguresOf(missions, data);
  // This block comes after the daily limit text on purpose: at the top level its line replaces
  // that one in both dialog labels.
  if (figures.lastLevelReached) {
    SetShown(_maxLevelFooter, true);
    SetShown(_notMaxLevelFooter, false);
    SetShown(_rewardSeparator, false);
    SetShown(_missionProgressReward, false);
    SetShown(_animationVisual, false);
    SetText(_shopDialog, Localise("Dialogs/MissionNPC_UpgradeMax"));
    SetText(_shopDialogInCompletePanel, Localise("Dialogs/MissionNPC_UpgradeMax"));
  } else {
    SetShown(_maxLevelFooter, false);
    SetShown(_notMaxLevelFooter, true);
    const std::int32_t needM = figures.missionsNeeded;
    const std::int32_t needDP = figures.entry.DpThreshold;
    const std::int32_t have = std::max(progress.MissionProgressInLevel, 0);
    const std::int32_t dp = BeaconMissionGrants::Services().campDragonPower();
    const bool missing = have < needM;
    // Both conditions must hold: with 5 missions needed and 5 done but 700 of 800 dragon power,
    // the disabled button shows. The two buttons are exact opposites, so one is always there to
    // press.
    SetShown(_enabledButton, dp >= needDP && !missing);
    SetShown(_disabledButton, !(dp >= needDP && !missing));
    SetShown(_animationVisual, missing);
    SetShown(_rewardSeparator, missing);
    SetShown(_missionProgressReward, missing);
    const std::string fulfilled = Localise("Dialogs/SB_SR_Fulfilled");
    // While a claim's card transition runs, the mission bar belongs to its animation, and a
    // redraw, such as one after a confirmed skip, must not set it directly.
    if (!m_cardShowing)
      if (ProgressBar* bar = _missionProgress.Get()) bar->Set(have, needM, missing ? std::string() : fulfilled);
    if (ProgressBar* bar = _dpProgress.Get()) bar->Set(dp, needDP, dp < needDP ? std::string() : fulfilled);
  }
  // The season button needs a live season and enough dragon power for the royal pass, which is a
  // separate threshold from the level's own.
  const bool live = SeasonBeaconCamp::SeasonLive() && BeaconMissionGrants::Services().campDragonPower() >=
                                                       RoyalPassConfigManager::GetDragonPowerThreshold();
  SetShown(_goToSeasonButton, live);
}

// Handles both the enabled and the disabled button. The state is read afresh, since it may have
// changed since the last redraw; the screen closes in all three cases.
void Modal_SeasonBeaconUpgrade::OnUpgrade() {
  if (!_definition) return;
  BeaconMissionManager& missions = Missions();
  const BeaconLevelFigures figures = FiguresOf(missions, _definition->Data);
  // Either test is enough to try, because Upgrade checks the requirements again before it changes
  // anything.
  if (SeasonBeaconManager::IsReadyToUpgrade(0) || figures.upgradeReady) {
    UIEvent("upgrade");
    (void)SeasonBeaconGrants::Upgrade(missions, _definition->Data);
  } else if (figures.lastLevelReached) {
    // Nothing is left to reach at the top level: no error dialog reads a level that is not there.
    platform::EngineLog::LogWarning("Season beacon: no upgrade past the top level");
  } else {
    PopupManager::Show(std::make_shared<SeasonBeaconUpgradeErrorDefinition>(), PopupAdditionMode::STACK);
  }
  Hide();
}

// Pressing again during the card does nothing, as m_cardShowing is set for the whole transition.
// The reward is granted and saved before the animation begins, so closing the screen halfway does
// not lose it.
void Modal_SeasonBeaconUpgrade::OnClaim() {
  if (!_definition || m_cardShowing) return;
  UIEvent("complete");
  std::optional<SeasonBeaconGrants::Claim> claim = SeasonBeaconGrants::ClaimMission(Missions(), _definition->Data);
  if (!claim) return;
  StartRoutine(CardTransition(std::move(*claim)));
}

// Plays a claim that is already done. A counted claim first moves the mission bar; then the reward
// card stands in for the tasks for a while, and the normal redraw resumes.
platform::Routine Modal_SeasonBeaconUpgrade::CardTransition(SeasonBeaconGrants::Claim claim) {
  // The mission has been reset by now, so a redraw would change the rows and buttons under the
  // animation.
  StopRefresh();
  m_cardShowing = true;
  if (claim.counted) {
    SetShown(_claimButton, false);
    SetShown(_missionProgressAmount, false);
    SetShown(_firstRewardShineEffect, false);
    co_await platform::WaitForSecondsRealtime{1.0f};
    // Fetched after the claim, so the bar moves to the new count: a claim that was the 3rd of 5
    // animates to 3 of 5 without the fulfilled text.
    const BeaconLevelFigures figures = FiguresOf(Missions(), _definition->Data);
    const std::int32_t have = std::max(Missions().GetProgress(FeatureBeaconType::Season).MissionProgressInLevel, 0);
    if (ProgressBar* bar = _missionProgress.Get())
      bar->SetWithAnimation(have, figures.missionsNeeded,
                            have < figures.missionsNeeded ? std::string() : Localise("Dialogs/SB_SR_Fulfilled"));
    co_await platform::WaitForSeconds{_rewardCardAppearanceDelay};
  }
  SetShown(_taskForeground, false);
  SetText(_rewardPanelName, DisplayName(claim.reward));
  SetText(_rewardPanelAmount, "x" + std::to_string(claim.count));
  SetShown(_rewardCardPanel, true);
  co_await platform::WaitForSeconds{_rewardCardVisibilityDuration};
  SetShown(_rewardCardPanel, false);
  SetShown(_taskForeground, true);
  // Restores what the counted branch hid. The claim button and the shine are left to the next
  // redraw, which sets them from the new mission state.
  SetShown(_missionProgressAmount, true);
  // Cleared before the redraw starts, since SetupPopup leaves the mission bar alone while it is
  // set.
  m_cardShowing = false;
  StartRefresh();
}

void Modal_SeasonBeaconUpgrade::OnSkip() {
  UIEvent("skip");
  BeaconMission* current = Current(Missions());
  if (current == nullptr) return;
  if (BeaconMissionRules::Completed(*current)) {
    platform::EngineLog::LogError("mission completed");
    return;
  }
  // The popup gets its own copy of the mission, and so shows the price as it was when the button
  // was pressed.
  auto popup = std::make_shared<SeasonBeaconSkipMissionPopupDefinition>(*current);
  // The callback holds a handle instead of a bare pointer: if the screen is gone when the player
  // confirms, the callback does nothing.
  popup->SetCallbacks([self = platform::Handle<Modal_SeasonBeaconUpgrade>(this)] {
    if (Modal_SeasonBeaconUpgrade* screen = self.Get()) screen->SkipConfirmed();
  }, {});
  PopupManager::Show(popup, PopupAdditionMode::STACK);
}

void Modal_SeasonBeaconUpgrade::SkipConfirmed() {
  if (!_definition) return;
  UIEvent("skip_confirmed");
  // Redraws at once after a successful skip rather than waiting up to a second for the loop. On
  // any other outcome the mission is unchanged and the content still fits.
  if (SeasonBeaconGrants::Skip(Missions(), _definition->Data) == SeasonBeaconGrants::SkipOutcome::Done) SetupPopup();
}

void Modal_SeasonBeaconUpgrade::OnInfo() {
  PopupManager::Show(std::make_shared<SeasonBeaconInfoDefinition>(), PopupAdditionMode::STACK);
}

void Modal_SeasonBeaconUpgrade::OnGoToSeason() {
  QVAnalyticsHelper::SendUIEvent_Revised("go_to_season", "season_beacon_popup");
  // The beacon screen is closed before the royal pass dialog is stacked, so the player does not
  // return to it from there.
  Hide();
  PopupManager::Show(std::make_shared<ModalRoyalPassDefinition>(), PopupAdditionMode::STACK);
}

// --- Small dialogs

void Modal_SeasonBeaconSkipMissionPopup::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  const auto* skip = dynamic_cast<const SeasonBeaconSkipMissionPopupDefinition*>(definition.get());
  if (skip != nullptr) SetText(SkipLabel, GemText(skip->Mission.SkipPrice));
}

// The definition is held in a local pointer so that its callback can still be reached after Hide.
// Hiding first also means that whatever the callback opens comes up after this popup has closed.
void Modal_SeasonBeaconSkipMissionPopup::OnSkip() {
  const std::shared_ptr<ModalDialogDefinition> definition = Definition();
  Hide();
  if (definition && definition->ConfirmCallback) definition->ConfirmCallback();
}

// Tells the player which requirement is lacking, using the same figures as the upgrade screen but
// reading the record and progress itself, since its definition carries neither.
void ModalDialog_SeasonUpgradeError::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  SetText(_title, Localise("Dialogs/SB_SR_Error_Banner"));
  const std::optional<FeatureBeaconExperiment> data = BeaconMissionManager::GetBeaconDataByType(FeatureBeaconType::Season);
  BeaconMissionManager& missions = FeatureBeacon::Services().missions();
  const BeaconLevelFigures figures =
      data ? FiguresOf(missions, *data) : BeaconLevelFigures{};
  const std::int32_t have = std::max(missions.GetProgress(FeatureBeaconType::Season).MissionProgressInLevel, 0);
  const std::int32_t dp = BeaconMissionGrants::Services().campDragonPower();
  const std::int32_t need = figures.missionsNeeded;
  const std::int32_t needDP = figures.entry.DpThreshold;
  const bool missionsShort = have < need;
  const bool powerShort = dp < needDP;
  const std::string fulfilled = Localise("Dialogs/SB_SR_Fulfilled");
  ProgressBar* missionBar = _missions.Get();
  ProgressBar* powerBar = _dragonPower.Get();
  if (missionsShort || powerShort) {
    // A bar that is short shows its plain figures, and one that is met gets the fulfilled text, so
    // both are listed even if just one is the cause.
    if (missionBar) missionBar->Set(have, need, missionsShort ? std::string() : fulfilled);
    if (powerBar) powerBar->Set(dp, needDP, powerShort ? std::string() : fulfilled);
    // Picks one of three texts: with 2 of 5 missions and 900 of 800 dragon power, only the
    // missions are short and the "NotEnoughSR" text is used.
    SetText(_description, Localise(missionsShort && powerShort ? "Dialogs/SB_SR_Error_NotEnoughBoth"
                                   : missionsShort           ? "Dialogs/SB_SR_Error_NotEnoughSR"
                                                             : "Dialogs/SB_SR_Error_NotEnoughDR"));
  } else {
    platform::EngineLog::LogError("ERROR: this popup shouldn't get opened, since you have fulfill all requirements!");
  }
  SetText(_resourceTitle, Localise("Dialogs/Beacon_Upgrade_Requirement"));
  SetText(_button, Localise("Dialogs/Beacon_Upgrade_Event_Confirm"));
  UGUI_ModalDialog::InitFromDefinition(definition);
}

void ModalDialog_SeasonBeaconInfo::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  _definition = definition;
  // Without a confirm callback, the confirm button takes over the close callback. This writes to
  // the shared definition itself, not to a copy.
  if (_definition && !_definition->ConfirmCallback) _definition->ConfirmCallback = _definition->CloseCallback;
  UGUI_ModalDialog::InitFromDefinition(definition);
}

// The callback is copied before Hide, so it can run once the dialog has closed; the first-time
// guide uses this to bring the upgrade screen back.
void ModalDialog_SeasonBeaconInfo::OnConfirm() {
  const std::function<void()> confirm = _definition ? _definition->ConfirmCallback : std::function<void()>();
  Hide();
  if (confirm) confirm();
}

// --- Templates

namespace {

// Builds a progress bar from a filled image and a text on top of it. The fill starts at 0, so the
// bar is empty until the first Set.
ProgressBar* Bar(platform::GameObject& parent, const char* name, float x, float y) {
  platform::GameObject& holder = EngineChild(parent, name, x, y, 500.0f, 40.0f);
  auto* bar = holder.AddComponent<ProgressBar>();
  auto* fill = EngineChild(holder, "Fill", 0.0f, 0.0f, 500.0f, 40.0f).AddComponent<platform::Image>();
  fill->SetType(platform::Image::Type::Filled);
  fill->SetFillAmount(0.0f);
  bar->_slider = fill;
  bar->_text = Label(holder, "Text", 0.0f, 0.0f);
  return bar;
}

// Hands the object back, so a part can be created, hidden and stored in one expression.
platform::GameObject& Shown(platform::GameObject& object, bool shown) {
  object.SetActive(shown);
  return object;
}

// Makes a button bound to the given member function and returns its game object, which is what the
// show and hide fields hold.
template <auto Handler, class D>
platform::GameObject& Press(platform::GameObject& parent, const char* name, float x, float y, D* owner) {
  return ButtonOf<Handler>(parent, name, x, y, owner)->gameObject();
}

// Builds one task row with its own copy of the board, which it counts items on. The give,
// in-progress and completed blocks overlap at the same place, and Initialize decides which of them
// is seen.
SeasonBeaconPopupTaskInput* TaskRow(platform::GameObject& parent, const char* name, float y, const PlayedBoard& board) {
  platform::GameObject& holder = EngineChild(parent, name, 0.0f, y, 900.0f, 200.0f);
  auto* row = holder.AddComponent<SeasonBeaconPopupTaskInput>();
  row->Board = board;
  row->_actionIcon = EngineChild(holder, "ActionIcon", -380.0f, 60.0f, 60.0f, 60.0f).AddComponent<platform::Image>();
  row->_actionText = Label(holder, "ActionText", -200.0f, 60.0f);
  row->_headerNotification = EngineStateSwitch(holder, "HeaderNotification", {"None", "Attention", "Counter"});
  row->_itemName = Label(holder, "ItemName", 100.0f, 60.0f);
  // This block and the other two start hidden, so a row shows no state before its first
  // Initialize.
  platform::GameObject& give = Shown(EngineChild(holder, "Give", 0.0f, -30.0f, 900.0f, 120.0f), false);
  row->_give = &give;
  platform::GameObject& giveProgress = EngineChild(give, "GiveProgress", -150.0f, 0.0f, 500.0f, 60.0f);
  row->_giveProgressParent = &giveProgress;
  row->_giveBarImage = Fill(giveProgress, "GiveBar", 0.0f, 0.0f);
  row->_giveBarText = Label(giveProgress, "GiveBarText", 0.0f, 0.0f);
  platform::GameObject& giveButton = Press<&SeasonBeaconPopupTaskInput::CollectAvailableItemsFromCamp>(
      give, "GiveButton", 300.0f, 0.0f, row);
  // The field holds the button's game object; Initialize fetches the button component from it.
  row->_giveButton = &giveButton;
  row->_giveButtonNotificationText = Label(giveButton, "GiveButtonCount", 0.0f, 0.0f);
  platform::GameObject& progress = Shown(EngineChild(holder, "InProgress", 0.0f, -30.0f, 900.0f, 120.0f), false);
  row->_inProgress = &progress;
  row->_inProgressBarImage = Fill(progress, "InProgressBar", 0.0f, 0.0f);
  row->_inProgressBarText = Label(progress, "InProgressBarText", 0.0f, 0.0f);
  row->_completed = &Shown(EngineChild(holder, "Completed", 0.0f, -30.0f, 900.0f, 120.0f), false);
  (void)Press<&SeasonBeaconPopupTaskInput::OnInfo>(holder, "InfoButton", 400.0f, 60.0f, row);
  return row;
}

// Gives a dialog root its size and background image. Each of the four templates below starts with
// it.
platform::GameObject& Root(platform::GameObject& root, float width, float height) {
  root.AddComponent<platform::RectTransform>()->SetSizeDelta({width, height});
  root.AddComponent<platform::Image>();
  return root;
}

}  // namespace

// Each template is registered only when its name is free. For the upgrade screen that also means a
// later call with another board does not change the board of one already registered.
void RegisterSeasonBeaconUpgradeTemplates(platform::Engine& engine, PlayedBoard board) {
  if (!engine.HasTemplate(SeasonBeaconUpgradeDefinition::kTemplate)) {
    // The board is captured by value because the engine keeps the builder beyond this call.
    engine.RegisterTemplate(SeasonBeaconUpgradeDefinition::kTemplate, [board](platform::GameObject& root) {
      Root(root, 1000.0f, 1500.0f);
      auto* screen = root.AddComponent<Modal_SeasonBeaconUpgrade>();
      screen->_portalLevelText = Label(root, "PortalLevelText", 0.0f, 680.0f);
      (void)Press<&Modal_SeasonBeaconUpgrade::Hide>(root, "CloseButton", 420.0f, 680.0f, screen);
      (void)Press<&Modal_SeasonBeaconUpgrade::OnInfo>(root, "InfoButton", -420.0f, 680.0f, screen);
      platform::GameObject& foreground = EngineChild(root, "TaskForeground", 0.0f, 200.0f, 1000.0f, 800.0f);
      screen->_taskForeground = &foreground;
      screen->_inProgressBackground = &EngineChild(foreground, "InProgressBackground", 0.0f, 0.0f, 1000.0f, 800.0f);
      screen->_completedBackground = &Shown(EngineChild(foreground, "CompletedBackground", 0.0f, 0.0f, 1000.0f, 800.0f), false);
      screen->_shopDialog = Label(foreground, "ShopDialog", 0.0f, 360.0f, Localise("Dialogs/MissionNPC_SB"));
      screen->_shopDialogInCompletePanel = Label(foreground, "ShopDialogInCompletePanel", 0.0f, 320.0f);
      screen->_task1 = TaskRow(foreground, "Task1", 180.0f, board);
      screen->_separator = &EngineChild(foreground, "Separator", 0.0f, 60.0f, 900.0f, 20.0f);
      // The "and" and "or" labels are children of the separator, so hiding the separator hides
      // them too, whichever was chosen.
      screen->_and = &Label(*screen->_separator.Get(), "And", 0.0f, 0.0f, Localise("Dialogs/Request_And"))->gameObject();
      screen->_or = &Label(*screen->_separator.Get(), "Or", 0.0f, 0.0f, Localise("Dialogs/Request_Or"))->gameObject();
      screen->_task2 = TaskRow(foreground, "Task2", -60.0f, board);
      platform::GameObject& reward = EngineChild(foreground, "Reward", 0.0f, -250.0f, 600.0f, 160.0f);
      screen->_rewardName = Label(reward, "RewardName", -100.0f, 0.0f);
      screen->_rewardAmount = Label(reward, "RewardAmount", 150.0f, 0.0f);
      screen->_firstRewardShineEffect = &Shown(EngineChild(reward, "FirstRewardShine", 0.0f, 0.0f, 200.0f, 200.0f), false);
      screen->_secondRewardShineEffect = &Shown(EngineChild(reward, "SecondRewardShine", 0.0f, 0.0f, 200.0f, 200.0f), false);
      // Starts hidden in the same place as the skip button below, as a mission is taken to be
      // unfinished until the first redraw says otherwise.
      screen->_claimButton = &Shown(Press<&Modal_SeasonBeaconUpgrade::OnClaim>(foreground, "ClaimButton", 0.0f, -360.0f, screen), false);
      platform::GameObject& skip = Press<&Modal_SeasonBeaconUpgrade::OnSkip>(foreground, "SkipButton", 0.0f, -360.0f, screen);
      screen->_skipButton = &skip;
      screen->_skipCost = Label(skip, "SkipCost", 0.0f, 0.0f);
      // The reward card shown after a claim.
      platform::GameObject& card = Shown(EngineChild(root, "RewardCardPanel", 0.0f, 200.0f, 800.0f, 600.0f), false);
      screen->_rewardCardPanel = &card;
      screen->_rewardPanelName = Label(card, "RewardPanelName", 0.0f, 60.0f);
      screen->_rewardPanelAmount = Label(card, "RewardPanelAmount", 0.0f, -60.0f);
      // The level footer: the missions and dragon power bars, the upgrade buttons.
      platform::GameObject& footer = EngineChild(root, "NotMaxLevelFooter", 0.0f, -450.0f, 1000.0f, 400.0f);
      screen->_notMaxLevelFooter = &footer;
      screen->_missionProgress = Bar(footer, "MissionProgress", 0.0f, 120.0f);
      screen->_missionProgressAmount = &EngineChild(footer, "MissionProgressAmount", 300.0f, 120.0f, 80.0f, 40.0f);
      screen->_missionProgressReward = &EngineChild(footer, "MissionProgressReward", 380.0f, 120.0f, 80.0f, 80.0f);
      screen->_rewardSeparator = &EngineChild(footer, "RewardSeparator", 340.0f, 120.0f, 10.0f, 80.0f);
      screen->_animationVisual = &EngineChild(footer, "AnimationVisual", 0.0f, 120.0f, 500.0f, 40.0f);
      screen->_dpProgress = Bar(footer, "DragonPowerProgress", 0.0f, 40.0f);
      screen->_enabledButton = &Press<&Modal_SeasonBeaconUpgrade::OnUpgrade>(footer, "UpgradeButton", 0.0f, -80.0f, screen);
      // Looks disabled but still calls OnUpgrade: pressing it is how the player gets the dialog
      // that names the missing requirement.
      screen->_disabledButton =
          &Shown(Press<&Modal_SeasonBeaconUpgrade::OnUpgrade>(footer, "UpgradeButtonDisabled", 0.0f, -80.0f, screen), false);
      // Takes the same place and size as the other footer; SetupPopup shows one of the two.
      screen->_maxLevelFooter = &Shown(EngineChild(root, "MaxLevelFooter", 0.0f, -450.0f, 1000.0f, 400.0f), false);
      screen->_goToSeasonButton =
          &Shown(Press<&Modal_SeasonBeaconUpgrade::OnGoToSeason>(root, "GoToSeasonButton", 0.0f, -680.0f, screen), false);
    });
  }
  if (!engine.HasTemplate(SeasonBeaconSkipMissionPopupDefinition::kTemplate)) {
    engine.RegisterTemplate(SeasonBeaconSkipMissionPopupDefinition::kTemplate, [](platform::GameObject& root) {
      Root(root, 700.0f, 500.0f);
      auto* popup = root.AddComponent<Modal_SeasonBeaconSkipMissionPopup>();
      (void)Label(root, "Title", 0.0f, 150.0f, Localise("Dialogs/SB_Skip_Title"));
      // The skip button goes to OnSkip, which runs the confirm callback, while the close button
      // below merely hides the popup.
      platform::GameObject& skip = Press<&Modal_SeasonBeaconSkipMissionPopup::OnSkip>(root, "SkipButton", 0.0f, -120.0f, popup);
      popup->SkipLabel = Label(skip, "SkipLabel", 0.0f, 0.0f);
      (void)Press<&Modal_SeasonBeaconSkipMissionPopup::Hide>(root, "CloseButton", 300.0f, 200.0f, popup);
    });
  }
  if (!engine.HasTemplate(SeasonBeaconUpgradeErrorDefinition::kTemplate)) {
    engine.RegisterTemplate(SeasonBeaconUpgradeErrorDefinition::kTemplate, [](platform::GameObject& root) {
      Root(root, 800.0f, 700.0f);
      auto* dialog = root.AddComponent<ModalDialog_SeasonUpgradeError>();
      dialog->_title = Label(root, "Title", 0.0f, 280.0f);
      dialog->_description = Label(root, "Description", 0.0f, 180.0f);
      dialog->_resourceTitle = Label(root, "ResourceTitle", 0.0f, 100.0f);
      // Both bars are built like those of the upgrade screen, so the same Set calls with figures
      // and a fulfilled text work on them.
      dialog->_missions = Bar(root, "Missions", 0.0f, 20.0f);
      dialog->_dragonPower = Bar(root, "DragonPower", 0.0f, -60.0f);
      platform::GameObject& button = Press<&ModalDialog_SeasonUpgradeError::OnClose>(root, "CloseButton", 0.0f, -250.0f, dialog);
      dialog->_button = Label(button, "ButtonText", 0.0f, 0.0f);
    });
  }
  if (!engine.HasTemplate(SeasonBeaconInfoDefinition::kTemplate)) {
    engine.RegisterTemplate(SeasonBeaconInfoDefinition::kTemplate, [](platform::GameObject& root) {
      Root(root, 800.0f, 900.0f);
      auto* dialog = root.AddComponent<ModalDialog_SeasonBeaconInfo>();
      (void)Label(root, "Title", 0.0f, 380.0f, Localise("Dialogs/SB_Info_Title"));
      (void)Label(root, "Body", 0.0f, 100.0f, Localise("Dialogs/SB_Info_Body"));
      (void)Press<&ModalDialog_SeasonBeaconInfo::OnConfirm>(root, "ConfirmButton", 0.0f, -360.0f, dialog);
    });
  }
}

}  // namespace ashvale
