/*
 * Drives the season beacon in the camp: its tutorial, the screen a tap opens, the reward card of a
 * level-up and the tooltip above it. Start picks the tutorial up from its saved step; later,
 * dragon power gains and completed season missions can start the second part. Each part ends by
 * saving a tap step and showing the arrow, and OnTap then moves the step on. The tooltip runs its
 * own routine, which re-reads the season mission once a second, derives a state from it and
 * redraws icon, picture and badge. An upgrade hides the tooltip and restarts it at the end.
 */
#include "features/royal_pass/beacon/SeasonBeacon.h"

#include <memory>
#include <optional>
#include <utility>

#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/GameActionTypeID.h"
#include "core/ErrorReporting.h"
#include "features/beacons/BeaconDialogDefinitions.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/BeaconMissionRules.h"
#include "features/royal_pass/SeasonBeaconManager.h"
#include "features/royal_pass/beacon/ItemCounter.h"
#include "features/royal_pass/beacon/SeasonBeaconUpgrade.h"
#include "features/royal_pass/ui/RoyalPassDialogDefinitions.h"
#include "game/Game.h"
#include "net/SystemEventManager.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Transform.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/shell/UIPanelManager.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

using Events = ashvale::SystemEventManager<SystemEventType>;

Events* Queue() {
  Game* game = Game::Instance();
  return game ? &game->SystemEventManager() : nullptr;
}

void SetShown(const platform::Handle<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* o = object.Get()) o->SetActive(shown);
}

BeaconMission* SeasonMission() {
  BeaconMissionManager& missions = FeatureBeacon::Services().missions();
  return missions.GetMission(FeatureBeaconType::Season);
}

}  // namespace

// --- The beacon

void SeasonBeacon::OnEnable() {
  // The flag pairs with OnDisable, so enabling twice in a row does not add the listeners twice.
  if (m_subscribed) return;
  m_subscribed = true;
  if (Events* events = Queue())
    events->Subscribe(SystemEventType::DragonPowerIncreased,
                      Events::SystemEventListener::Bind<&SeasonBeacon::OnDragonPowerIncreaseEvent>(this));
  BeaconMissionManager::OnMissionProgress.AddListener(
      platform::SerialEvent<FeatureBeaconType, bool>::Listener::Bind<&SeasonBeacon::OnMissionProgress>(this));
}

void SeasonBeacon::OnDisable() {
  if (!m_subscribed) return;
  m_subscribed = false;
  if (Events* events = Queue())
    events->Unsubscribe(SystemEventType::DragonPowerIncreased,
                        Events::SystemEventListener::Bind<&SeasonBeacon::OnDragonPowerIncreaseEvent>(this));
  BeaconMissionManager::OnMissionProgress.RemoveListener(
      platform::SerialEvent<FeatureBeaconType, bool>::Listener::Bind<&SeasonBeacon::OnMissionProgress>(this));
}

void SeasonBeacon::Start() {
  if (SeasonBeaconManager::IsPlayerInTest()) {
    const bool active = IsFeatureUnlocked();
    if (SeasonBeaconToolTip* tip = _toolTip.Get()) tip->Initialize(active);
    // OnUnlock itself saves DIALOGUE_1 and starts the introduction. The resume case has to stay an
    // else branch, or the first unlock would run the introduction twice.
    if (active && !SeasonBeaconManager::IsTutorialStarted()) {
      FocusToBeacon();
      OnUnlock();
    } else if (active && SeasonBeaconManager::CurrentTutorialStep() == SeasonBeaconTutorialSteps::DIALOGUE_1) {
      // The step is saved as the beacon unlocks, before its first tip is read: a start that finds it
      // there (the app was killed in between) runs the introduction again, or the tip is lost for good.
      FocusToBeacon();
      StartRoutine(IntroductionRoutine());
    }
    if (active) {
      // Read after the unlock above, which may have moved the level to the migrating start. At
      // level 0, at that start, or with the tutorial done, the arrow follows the saved step; at
      // another level, such as 1, an unfinished tutorial goes to IDLE.
      const std::int32_t level = SeasonBeaconManager::BeaconLevel();
      if (level == 0 || level == SeasonBeaconManager::StartingLevelForMigratingUsers ||
          SeasonBeaconManager::IsTutorialCompleted())
        SetTapArrow(SeasonBeaconManager::PointingArrowEnabled());
      else
        SeasonBeaconManager::ChangeTutorialPhase(SeasonBeaconTutorialSteps::IDLE);
    } else {
      SetTapArrow(SeasonBeaconManager::PointingArrowEnabled());
    }
  }
  // Outside the test check on purpose of scope: the effect depends on unlock and season alone, for
  // players in the test or not.
  SetShown(_activityVfx, IsFeatureUnlocked() && IsFeatureLive());
}

bool SeasonBeacon::IsFeatureUnlocked() {
  // A tutorial that has started keeps the beacon unlocked, whatever the base class's own check
  // says.
  return SeasonBeaconManager::IsTutorialStarted() || FeatureBeacon::IsFeatureUnlocked();
}

bool SeasonBeacon::IsFeatureLive() { return SeasonBeaconCamp::SeasonLive(); }

std::string SeasonBeacon::UnlockString() { return ScriptLocalization::Get("Dialogs/Celebration_Seasons_Title"); }

void SeasonBeacon::Funnel(const std::string& step) {
  QVAnalyticsHelper::SendBeaconFunnelEvent("season_beacon", step, SeasonBeaconManager::BeaconLevel(), "", "");
}

void SeasonBeacon::OnUnlock() {
  if (SeasonBeaconManager::IsPlayerInTest()) {
    // A camp with 3000 dragon power starts at the migrating level; one with 2999 keeps the level
    // it has.
    if (CampDragonPower() > 2999) {
      // Both the shown and the saved level: no level-up celebration plays for the levels skipped.
      constexpr std::int32_t level = SeasonBeaconManager::StartingLevelForMigratingUsers;
      SetShownLevel(level);
      BeaconMissionManager& missions = FeatureBeacon::Services().missions();
      missions.GetProgress(FeatureBeaconType::Season).Level = level;
      missions.Save();
    }
    SeasonBeaconManager::ChangeTutorialPhase(SeasonBeaconTutorialSteps::DIALOGUE_1);
    StartRoutine(IntroductionRoutine());
  }
  // Sent last, after a possible jump to the migrating level, because Funnel attaches the beacon
  // level to the event.
  Funnel("unlocked");
}

platform::Routine SeasonBeacon::IntroductionRoutine() {
  co_await platform::NextFrame{};
  while (UnlockCelebrationRunning()) co_await platform::NextFrame{};
  co_await platform::WaitForSeconds{0.33f};
  // A tip never waits behind another: asked while one is up, the beacon's would be lost for good.
  while (SeasonBeaconCamp::Services().anyTipShowing()) co_await platform::NextFrame{};
  (void)SeasonBeaconCamp::Services().showTip("SBT_Part1");
  while (SeasonBeaconCamp::Services().anyTipShowing()) co_await platform::NextFrame{};
  if (SeasonBeaconToolTip* tip = _toolTip.Get()) tip->Initialize(true);
  // Saved only once the tip has closed. Until then the step remains DIALOGUE_1, which is what lets
  // Start replay the introduction.
  SeasonBeaconManager::ChangeTutorialPhase(SeasonBeaconTutorialSteps::FIRST_TAP);
  SetTapArrow(true);
  platform::EngineLog::Log("Season beacon: the first tap is pointed at");
}

void SeasonBeacon::OnDragonPowerIncreaseEvent(Events::SystemEvent) { OnDragonPowerIncrease(); }

void SeasonBeacon::OnDragonPowerIncrease() { StartUpgradeTutorial(0); }

void SeasonBeacon::OnMissionProgress(FeatureBeaconType type, bool completed) {
  // The offset of 1 asks about readiness with one more step of mission progress than is recorded;
  // the dragon power event asks with 0, the progress as it stands.
  if (type == FeatureBeaconType::Season && completed) StartUpgradeTutorial(1);
}

void SeasonBeacon::StartUpgradeTutorial(std::int32_t offset) {
  // Both events lead here and can come close together; the running check keeps a second routine
  // from starting over the first.
  if (!SeasonBeaconManager::IsPlayerInTest() || SeasonBeaconManager::IsTutorialCompleted() ||
      !SeasonBeaconManager::IsReadyToUpgrade(offset) || m_upgradeTutorial.IsRunning())
    return;
  m_upgradeTutorial = StartRoutine(UpgradeTutorialRoutine());
}

platform::Routine SeasonBeacon::UpgradeTutorialRoutine() {
  co_await platform::NextFrame{};
  FocusToBeacon();
  // The lock is held across the pause and the tip. An early exit added before the matching unlock
  // would leave the camera locked.
  SeasonBeaconCamp::Services().lockCamera(true);
  co_await platform::WaitForSeconds{0.7f};
  while (SeasonBeaconCamp::Services().anyTipShowing()) co_await platform::NextFrame{};
  (void)SeasonBeaconCamp::Services().showTip("SBT_Part3");
  while (SeasonBeaconCamp::Services().anyTipShowing()) co_await platform::NextFrame{};
  SeasonBeaconCamp::Services().lockCamera(false);
  SeasonBeaconManager::ChangeTutorialPhase(SeasonBeaconTutorialSteps::SECOND_TAP);
  SetTapArrow(true);
}

void SeasonBeacon::OnTap() {
  const bool inTest = SeasonBeaconManager::IsPlayerInTest();
  if (inTest && SeasonBeaconManager::PointingArrowEnabled()) {
    SetTapArrow(false);
    // A tap on the first arrow leads to DIALOGUE_2, and a tap on a later one ends in IDLE. This
    // happens before the checks below, so the step moves on whichever screen opens.
    SeasonBeaconManager::ChangeTutorialPhase(SeasonBeaconManager::CurrentTutorialStep() ==
                                                     SeasonBeaconTutorialSteps::FIRST_TAP
                                                 ? SeasonBeaconTutorialSteps::DIALOGUE_2
                                                 : SeasonBeaconTutorialSteps::IDLE);
  }
  if (!IsFeatureUnlocked()) {
    Funnel("locked");
    PopupManager::Show(std::make_shared<UnlockDPFeatureDefinition>(k_unlockTemplate, FeatureDPThreshold()),
                       PopupAdditionMode::STACK);
    return;
  }
  Funnel("click");
  if (inTest) {
    // Until the season missions are loaded a tap opens nothing, although the click has already
    // been reported.
    if (FeatureBeacon::Services().missions().SeasonMissionsLoaded()) ShowMissionsPopup();
    return;
  }
  if (IsFeatureLive()) {
    PopupManager::Show(std::make_shared<ModalRoyalPassDefinition>(), PopupAdditionMode::STACK);
    return;
  }
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         ScriptLocalization::Get("Dialogs/Beacon_Seasons_Title"),
                         ScriptLocalization::Get("Dialogs/Beacon_No_Seasons_Live")),
                     PopupAdditionMode::STACK);
}

void SeasonBeacon::ShowMissionsPopup() {
  const std::optional<FeatureBeaconExperiment> data =
      BeaconMissionManager::GetBeaconDataByType(FeatureBeaconType::Season);
  if (!data) {
    // The message asks whether the cached data is null, hence the inverted wording: data that is
    // present logs "False".
    ErrorReporting::LogInternal(std::string("Season beacon cached data is null? ") + (BeaconData() ? "False" : "True"));
    ErrorReporting::RecordException("Season beacon data is null", "Season beacon data is null");
    return;
  }
  UiAnalytics::SendUIEvent("Camp", "mission_confirm_Season");
  PopupManager::Show(std::make_shared<SeasonBeaconUpgradeDefinition>(FeatureBeaconType::Season, *data),
                     PopupAdditionMode::STACK);
}

void SeasonBeaconUpgradeBonus::Initialize(const std::string& rewardName) {
  // The reward name doubles as the sprite name. The label changes only when that name is also an
  // object definition, since only a definition supplies a display name.
  if (platform::Image* visual = _visual.Get()) visual->SetSprite(rewardName);
  const std::shared_ptr<MatchObjectDefinition>* definition = MatchObjectDefinition::Definitions.Find(rewardName);
  if (platform::TextLabel* label = _label.Get(); label && definition && *definition)
    label->SetText((*definition)->Name());
}

void SeasonBeacon::OnUpgradeStart() {
  platform::Engine* engine = platform::Engine::Current();
  platform::Transform* modal = UIPanelManager::GetRootTransform(UIPanelType::UGUI_Modal);
  // The card is optional: without an engine, a modal root or the template, the upgrade goes on and
  // only the tooltip is hidden.
  if (engine && modal && engine->HasTemplate(SeasonBeaconUpgradeBonus::kTemplate)) {
    platform::GameObject* card = engine->InstantiateTemplate(SeasonBeaconUpgradeBonus::kTemplate, modal);
    _upgradeBonus = card ? card->GetComponent<SeasonBeaconUpgradeBonus>() : nullptr;
    // The reward of the level just left: the level entry below the saved level.
    const std::int32_t left = FeatureBeacon::Services().missions().GetProgress(FeatureBeaconType::Season).Level - 1;
    // Levels is indexed from 0 by the level just left: saved level 4 gives left 3 and reads
    // Levels[3]. Saved level 0 gives -1, which the range check below rejects.
    const std::optional<FeatureBeaconExperiment>& data = BeaconData();
    SeasonBeaconUpgradeBonus* bonus = _upgradeBonus.Get();
    if (bonus && data && data->Levels && left >= 0 && left < static_cast<std::int32_t>(data->Levels->size()))
      bonus->Initialize((*data->Levels)[static_cast<std::size_t>(left)].RewardPrefab);
  }
  if (SeasonBeaconToolTip* tip = _toolTip.Get()) tip->Hide();
}

void SeasonBeacon::OnUpgradeEnd() {
  if (SeasonBeaconUpgradeBonus* bonus = _upgradeBonus.Get()) {
    if (platform::Engine* engine = platform::Engine::Current()) engine->Destroy(&bonus->gameObject());
  }
  _upgradeBonus = nullptr;
  // Undoes the Hide of OnUpgradeStart; the restarted routine evaluates the mission afresh.
  if (SeasonBeaconToolTip* tip = _toolTip.Get()) tip->Initialize(true);
}

void SeasonBeacon::FocusToBeacon() {
  // Prefers the drawn object's position to the component's own. The focus point lies 2.5 lower, so
  // a beacon at y 10 is focused at 7.5.
  const platform::Vector3 at = Drawn() ? Drawn()->RootObject().transform().position() : transform().position();
  SeasonBeaconCamp::Services().focus(at.x, at.y - 2.5f, 5.6f);
}

void SeasonBeacon::SetTapArrow(bool shown) { SetShown(_tapArrow, shown); }

// --- The tooltip

ToolTipState SeasonBeaconToolTip::StateOf(const BeaconMission* mission, bool readyToUpgrade, ToolTipState current) {
  // Readiness is tested first, so it hides the mission's own state, even a completed one.
  if (readyToUpgrade) return ToolTipState::ReadyToUpgrade;
  if (mission == nullptr) return current;
  if (BeaconMissionRules::Completed(*mission)) return ToolTipState::Completed;
  const std::size_t tasks = mission->Tasks ? mission->Tasks->size() : 0;
  if (tasks == 1) return ToolTipState::SingleTask;
  // A completed mission has returned above, so one finished task here means the other is still
  // open.
  if (tasks == 2) {
    if (BeaconMissionRules::Complete((*mission->Tasks)[0])) return ToolTipState::FirstCompleted;
    if (BeaconMissionRules::Complete((*mission->Tasks)[1])) return ToolTipState::SecondCompleted;
    return ToolTipState::DoubleTask;
  }
  // Missions with no tasks or more than two have no state of their own and keep the current one.
  return current;
}

void SeasonBeaconToolTip::Initialize(bool active) {
  // The old routine is stopped first, so repeated calls never leave two of them switching the same
  // task index.
  StopSwitchRoutine();
  gameObject().SetActive(active);
  if (active) _switchRoutine = StartRoutine(SwitchRoutine());
}

void SeasonBeaconToolTip::StopSwitchRoutine() {
  if (_switchRoutine.IsRunning()) StopRoutine(_switchRoutine);
  _switchRoutine = {};
}

void SeasonBeaconToolTip::Hide() {
  // The state and task index are kept, so the next Initialize continues from them; the picture is
  // set again by that routine's first SetView if the state has one.
  m_itemPicture.clear();
  StopSwitchRoutine();
  gameObject().SetActive(false);
  SetShown(_requestReadyFx, false);
  SetShown(_specialRequestIcon, false);
}

bool SeasonBeaconToolTip::EvaluateState() {
  // Stores the new state as well as comparing it, so a change is reported once and the next call
  // returns false unless the mission moved again.
  const ToolTipState next = StateOf(SeasonMission(), SeasonBeaconManager::IsReadyToUpgrade(0), _state);
  const bool changed = next != _state;
  _state = next;
  return changed;
}

void SeasonBeaconToolTip::Switch() {
  // With two open tasks only the index flips, 0 to 1 and back; the drawing is left to the SetView
  // call in SwitchRoutine.
  if (_state == ToolTipState::DoubleTask) {
    _currentTaskIndex = (_currentTaskIndex + 1) % 2;
  } else {
    SetView();
  }
}

// Evaluates once before the loop and ignores the result. Otherwise the initial state would count
// as a change, and a two-task mission would open on its second task.
platform::Routine SeasonBeaconToolTip::SwitchRoutine() {
  (void)EvaluateState();
  std::int32_t ticks = 0;
  bool first = true;
  while (true) {
    // The first pass does not count. With a one-second wait per pass, the fifth later pass
    // switches the task, about 5 s after the start.
    if (!first && ++ticks >= 5) {
      Switch();
      ticks = 0;
    }
    first = false;
    // A change switches at once and restarts the 5 s count. The loop repeats until the state
    // settles, and the bound of 8 keeps a state that never settles from blocking the frame.
    for (int guard = 0; EvaluateState() && guard < 8; ++guard) {
      Switch();
      ticks = 0;
    }
    // Runs on each pass, not only after a switch, so new task progress and camp counts show within
    // about a second.
    SetView();
    SetNotification();
    co_await platform::WaitForSeconds{1.0f};
  }
}

void SeasonBeaconToolTip::ShowTask() {
  SetShown(_requestReadyFx, false);
  SetShown(_glow, true);
  const BeaconMission* mission = SeasonMission();
  // With no such task, the icon and picture of the last one stay.
  if (!mission || !mission->Tasks || _currentTaskIndex >= static_cast<std::int32_t>(mission->Tasks->size())) return;
  const BeaconMissionTask& task = (*mission->Tasks)[static_cast<std::size_t>(_currentTaskIndex)];
  if (task.Type == BeaconTaskType::Give) {
    m_iconIndex = 0;
  } else {
    switch (static_cast<GameActionTypeID>(task.Action)) {
      case GameActionTypeID::Activate: m_iconIndex = 1; break;
      case GameActionTypeID::Match: m_iconIndex = 2; break;
      case GameActionTypeID::Create: m_iconIndex = 3; break;
      case GameActionTypeID::HarvestFrom: m_iconIndex = 4; break;
      default: break;
    }
  }
  const std::string target = task.Target.value_or("");
  // A target that is a category key has no definition to picture, so the task's Render name is
  // used instead.
  m_itemPicture = MatchObjectDefinition::Definitions.Find(target) ? target : task.Render.value_or("");
}

void SeasonBeaconToolTip::SetView() {
  // These two objects belong to Completed alone, so the other states clear them here once.
  if (_state != ToolTipState::Completed) {
    SetShown(_vavu, false);
    SetShown(_specialRequestIcon, false);
  }
  switch (_state) {
    case ToolTipState::SingleTask:
    case ToolTipState::SecondCompleted:
      _currentTaskIndex = 0;
      ShowTask();
      break;
    case ToolTipState::FirstCompleted:
      // Points at the task still open. SetNotification reads the same index, so SetView has to run
      // before it.
      _currentTaskIndex = 1;
      ShowTask();
      break;
    case ToolTipState::DoubleTask: ShowTask(); break;
    case ToolTipState::ReadyToUpgrade:
      SetShown(_requestReadyFx, false);
      SetShown(_glow, false);
      m_iconIndex = 5;
      m_itemPicture.clear();
      break;
    case ToolTipState::Completed:
      SetShown(_requestReadyFx, true);
      SetShown(_glow, false);
      SetShown(_specialRequestIcon, true);
      SetShown(_vavu, true);
      m_iconIndex = -1;
      m_itemPicture.clear();
      break;
    case ToolTipState::NotStarted: break;
  }
}

void SeasonBeaconToolTip::SetNotification() {
  StateSwitch* badge = _notification.Get();
  // Reset first, because ItemCounter leaves the badge alone when there is nothing to do; without
  // this an old "Attention" would stay.
  if (badge) badge->SetState("None");
  if (_state == ToolTipState::Completed) {
    if (badge) badge->SetState("Attention");
    return;
  }
  if (_state == ToolTipState::ReadyToUpgrade) {
    if (badge) badge->SetState("Ready");
    return;
  }
  const BeaconMission* mission = SeasonMission();
  if (!mission || !mission->Tasks || _currentTaskIndex >= static_cast<std::int32_t>(mission->Tasks->size())) return;
  const DrawnObject* beacon = _beaconObject.Get();
  // The counts come from the board of the beacon's own object, so without it the badge remains at
  // "None".
  if (!beacon) return;
  ItemCounter::SetNotificationState(beacon->Registries(), (*mission->Tasks)[static_cast<std::size_t>(_currentTaskIndex)],
                                    badge, _notificationText.Get());
}

}  // namespace ashvale
