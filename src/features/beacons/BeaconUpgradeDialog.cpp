/*
 * Runs the beacon dialogs: the dragon-power unlock, the mission and upgrade screen, the reward
 * description and the skip question. The host dialog picks one variant, which draws the mission
 * from the mission manager and then polls it, so the manager holds the live task progress and the
 * rows only copies. Giving runs the other way: a row reserves board objects and flies them to the
 * beacon, and each landing adds to the live task, which the next poll shows. A list shared by the
 * rows keeps an object from being sent twice. Claims, skips and upgrades go through
 * BeaconMissionGrants, and its outcome decides whether the screen redraws or closes.
 */
#include "features/beacons/BeaconUpgradeDialog.h"

#include <algorithm>
#include <utility>

#include "assets/PrefabNames.h"
#include "assets/audio/AudioManager.h"
#include "assets/audio/SoundIds.h"
#include "board/BoardRegistries.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/GlobalsSceneUtils.h"
#include "game/PlayedBoard.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweening.h"
#include "core/ErrorReporting.h"
#include "features/beacons/BeaconDialogPieces.h"
#include "features/beacons/BeaconMissionGrants.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/BeaconMissionRules.h"
#include "features/beacons/BeaconUpgradeRules.h"
#include "features/beacons/EventBeacons.h"
#include "features/beacons/FeatureBeacon.h"
#include "game/GameActionTypeID.h"
#include "game/widgets/TemplatePieces.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/RectTransform.h"
#include "ui/UberShop.h"

namespace ashvale {
namespace {

using namespace beacon_dialog;  // NOLINT(google-build-using-namespace): the dialogs' shared pieces

}  // namespace

// --- Unlock dialog

void Modal_UnlockDPFeature::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  const auto* unlock = dynamic_cast<const UnlockDPFeatureDefinition*>(definition.get());
  // A definition of another type returns before the base class is initialised, so the dialog takes
  // nothing from it.
  if (unlock == nullptr) return;
  UGUI_ModalDialog::InitFromDefinition(definition);
  const std::int32_t power = CampPower();
  SetText(ProgressLabel, ReplaceAll(Localise("Script/Den_DP_ToUnlock_Short"), "{0}",
                                    BeaconUpgradeRules::Fraction(power, unlock->DP)));
  // The label's own text is the format here, so its "{0}" is replaced in place, while the progress
  // text above is localised first.
  if (platform::TextLabel* description = DescLabel.Get())
    description->SetText(ReplaceAll(description->text(), "{0}", "<color=#ffdd15>" + std::to_string(unlock->DP) + "</color>"));
  // A feature without a threshold is full, never a division by zero.
  SetFill(ProgressSprite, unlock->DP > 0 ? static_cast<float>(power) / static_cast<float>(unlock->DP) : 1.0f);
  platform::EngineLog::Log("Beacons: " + definition->PrefabName + " shows " +
                           BeaconUpgradeRules::Fraction(power, unlock->DP));
}

void Modal_UnlockDPFeature::OnGetDragonsClick() {
  Hide();
  UberShop::OpenShop("Egg");
}

// --- Task rows

std::string Modal_BeaconUpgradeTask::LocaliseAction(const BeaconMissionTask& task) {
  // A give task is named by its type alone; its Action is not looked at.
  if (task.Type == BeaconTaskType::Give) return Localise("Dialogs/Request_Action_Give");
  switch (static_cast<GameActionTypeID>(task.Action)) {
    case GameActionTypeID::Match:
      return Localise("Dialogs/Request_Action_Merge");
    case GameActionTypeID::Activate:
      return Localise("Dialogs/Request_Action_Tap");
    case GameActionTypeID::HarvestFrom:
      return Localise("Dialogs/Request_Action_Harvest");
    case GameActionTypeID::DestroyFromNoHP:
      return Localise("Dialogs/Request_Action_Destroy");
    default:
      // Any other action builds its key from the name ToString gives, so an action added to the
      // enum needs a text under that name.
      return Localise("Dialogs/Request_Action_" + ToString(static_cast<GameActionTypeID>(task.Action)));
  }
}

void Modal_BeaconUpgradeTask::SetData(const BeaconMissionTask& task, const FeatureBeaconExperiment& data) {
  _beaconLocation = {data.UnlockedPosition[0], data.UnlockedPosition[1], data.UnlockedPosition[2]};
  SetText(Type, LocaliseAction(task));
  const std::string target = task.Target.value_or("");
  // Cleared first, so a row reused for a task whose target has no definition cannot go on counting
  // the previous task's objects.
  _targetDefinition.reset();
  if (const auto* definition = MatchObjectDefinition::Definitions.Find(target); definition && *definition) {
    _targetDefinition = *definition;
    SetText(TargetName, DisplayName(target));
  } else if (!target.empty()) {
    // Without a definition the name comes from the task's Render key, or from the target itself
    // when Render is unset. Such a row has nothing to count in the camp, so its give button stays
    // disabled.
    SetText(TargetName, Localise("Obj/Name/" + task.Render.value_or(target)));
  }
  // Comes last because the redraw updates the give button, which counts objects by the definition
  // set above.
  Refresh(task);
}

void Modal_BeaconUpgradeTask::Refresh(const BeaconMissionTask& task) {
  // A copy, so the row never holds a reference into the manager's mission, which can be replaced
  // while the row is shown.
  _task = task;
  SetText(ProgressLabel, BeaconUpgradeRules::Fraction(task.Progress, task.Amount));
  // 3 of 4 fills 0.75 of the bar. A task that asks for nothing shows as full instead of dividing
  // by zero.
  SetFill(ProgressSlider, task.Amount > 0 ? static_cast<float>(task.Progress) / static_cast<float>(task.Amount) : 1.0f);
  SetShown(GiveBtnContainer, task.Type == BeaconTaskType::Give && !BeaconMissionRules::Complete(task));
  UpdateGiveButton();
  OnRefreshed();
}

namespace {

// Objects on their way to a beacon, across rows: none is given twice.
std::vector<platform::Handle<DrawnObject>>& ObjectsInFlight() {
  // One list for the whole process, since two rows, or a row of a reopened dialog, may want the
  // same object.
  static std::vector<platform::Handle<DrawnObject>> s_flying;
  // Handles of destroyed objects are dropped at each access. This is the only way out of the list,
  // so a landing has nothing to unregister.
  std::erase_if(s_flying, [](const platform::Handle<DrawnObject>& object) { return object.Get() == nullptr; });
  return s_flying;
}

bool InFlight(const DrawnObject& object) {
  const auto& flying = ObjectsInFlight();
  return std::any_of(flying.begin(), flying.end(),
                     [&object](const platform::Handle<DrawnObject>& f) { return f.Get() == &object; });
}

// The object reached the beacon: it counts into the task the row showed when it is still the same.
void Landed(FeatureBeaconType type, std::size_t taskIndex, const std::string& target,
            const platform::Handle<DrawnObject>& handle, const platform::Vector3& at) {
  DrawnObject* object = handle.Get();
  // An object that vanished or began to die on the way counts for nothing.
  if (object == nullptr || object->IsDying()) return;
  BeaconMissionManager& missions = Missions();
  BeaconMission* mission = missions.HasMission(type) ? missions.GetMission(type) : nullptr;
  // The object is used up whether or not its task still exists; the checks below only decide if it
  // counts.
  object->DestroyDrawnObject_Immediate(DeathReasonID::PurposeFulfilled);
  // The index alone is not enough: a new mission can have a different task at the same place, so
  // the target must match too.
  if (mission == nullptr || !mission->Tasks || taskIndex >= mission->Tasks->size() ||
      (*mission->Tasks)[taskIndex].Target.value_or("") != target) {
    platform::EngineLog::LogWarning("Beacons: a given " + target + " landed after its mission changed");
    return;
  }
  BeaconMissionTask& task = (*mission->Tasks)[taskIndex];
  task.Progress += 1;
  // Saved for each object as it lands, so closing the game between two landings keeps those
  // already counted.
  missions.Save();
  (void)GlobalsSceneUtils::CreateFromPrefabAt(PrefabNames::kPrefabName_DailyQuest_ItemHit_FX, at);
  AudioManager::Play(SoundClipId::SFX_Vavu_ItemHitsShip);
  platform::EngineLog::Log("Beacons: " + FeatureBeaconTypeName(type) + " task " + target + " " +
                           BeaconUpgradeRules::Fraction(task.Progress, task.Amount) + " given");
}

}  // namespace

std::optional<std::vector<DrawnObject*>> Modal_BeaconUpgradeTask::AvailableInCamp() const {
  // No value means that the target cannot be counted at all; an empty list means that it can, but
  // nothing is free right now. The give button is disabled for both.
  if (!_targetDefinition) return std::nullopt;
  const auto* listed = Board.Registries().drawnObjectLists.Find(_targetDefinition);
  if (listed == nullptr) return std::nullopt;
  std::vector<DrawnObject*> available;
  for (const platform::Handle<DrawnObject>& handle : *listed) {
    DrawnObject* object = handle.Get();
    // The in-flight test spans every row, so an object sent by one row disappears from the others'
    // counts at once.
    if (object && !object->IsDying() && !object->Dead() && !InFlight(*object) && Usable(*object))
      available.push_back(object);
  }
  return available;
}

bool Modal_BeaconUpgradeTask::Giving() const {
  // The flag covers the wait before take-off, when there are no flights yet; the handles cover the
  // flight itself. A handle turns null once its object is destroyed, which ends the flight without
  // any counter to maintain.
  return m_giveScheduled || std::any_of(m_flights.begin(), m_flights.end(), [](const auto& f) { return f.Get(); });
}

void Modal_BeaconUpgradeTask::UpdateGiveButton() {
  platform::Button* button = GiveBtn.Get();
  if (button == nullptr) return;
  // Other task types skip the search of the board and leave the button disabled.
  const std::optional<std::vector<DrawnObject*>> available =
      _task.Type == BeaconTaskType::Give ? AvailableInCamp() : std::nullopt;
  button->SetInteractable(!Giving() && available && !available->empty());
}

void Modal_BeaconUpgradeTask::CollectAvailableItemsFromCamp() {
  if (Giving()) return;
  // Set before the button is updated, so the button is already disabled when the tap returns and a
  // second tap stops at the check above.
  m_giveScheduled = true;
  UpdateGiveButton();
  StartRoutine(GiveAfterDelay());
}

platform::Routine Modal_BeaconUpgradeTask::GiveAfterDelay() {
  if (const float delay = GiveDelaySeconds(); delay > 0.0f) co_await platform::WaitForSeconds{delay};
  m_giveScheduled = false;
  // Everything is looked up after the wait and nothing is carried over it, as the mission or the
  // objects may have changed meanwhile.
  BeaconMissionManager& missions = Missions();
  BeaconMission* mission = missions.HasMission(_type) ? missions.GetMission(_type) : nullptr;
  const std::optional<std::vector<DrawnObject*>> available = AvailableInCamp();
  if (mission == nullptr || !mission->Tasks || _taskIndex >= mission->Tasks->size() || !available ||
      available->empty()) {
    // The flag is already cleared here, so the button can become enabled again if objects are
    // still available.
    UpdateGiveButton();
    co_return;
  }
  const BeaconMissionTask& task = (*mission->Tasks)[_taskIndex];
  // Clamped at zero before the unsigned conversion, since a negative difference would become a
  // huge count. With 5 asked, 3 done and 4 available, 2 are required and 2 fly.
  const std::size_t required = static_cast<std::size_t>(std::max(task.Amount - task.Progress, 0));
  const std::size_t count = std::min(required, available->size());
  const std::string target = task.Target.value_or("");
  // Only handles of finished flights can be left, because Giving() refuses a new give while one is
  // in the air.
  m_flights.clear();
  for (std::size_t i = 0; i < count; ++i) {
    DrawnObject& object = *(*available)[i];
    const platform::Handle<DrawnObject> handle = &object;
    // Out of play while it flies: no merge, drag or dragon takes it on the way.
    object.SetMatchState(MatchStateID::ReservedForMatch);
    // Entered in both lists: the shared one hides the object from every row, the row's own one
    // keeps Giving() true until it lands.
    ObjectsInFlight().push_back(handle);
    m_flights.push_back(handle);
    platform::GameObject& root = object.RootObject();
    // Parented to the object, so the trail follows it to the beacon.
    if (platform::GameObject* trail = GlobalsSceneUtils::CreateFromPrefabAt(
            PrefabNames::kPrefabName_DailyQuest_ItemTrail_FX, root.transform().position()))
      trail->transform().SetParent(&root.transform());
    // The callback holds copies and a handle to the row, not the row itself: the dialog may close
    // during the one-second flight, and the object must still count. Only OnGiven needs the row to
    // exist.
    platform::Tweening::MoveTo(root, _beaconLocation, 1.0f)
        ->SetEase(platform::Ease::InOutCubic)
        .SetOnComplete([type = _type, index = _taskIndex, target, handle, at = _beaconLocation,
                        row = platform::Handle<Modal_BeaconUpgradeTask>(this)] {
          Landed(type, index, target, handle, at);
          if (Modal_BeaconUpgradeTask* shown = row.Get()) shown->OnGiven();
        });
  }
  UpdateGiveButton();
  ReportGive(missions, *mission);
  platform::EngineLog::Log("Beacons: " + std::to_string(count) + " x " + target + " fly to the beacon");
}

void Modal_BeaconUpgradeTask::ReportGive(BeaconMissionManager& missions, const BeaconMission& mission) {
  const std::optional<FeatureBeaconExperiment> record = missions.BeaconDataOf(FeatureBeaconType::GrindingEvent);
  // The mission event needs level figures, so it is left out when the record has no levels; the UI
  // event is sent either way.
  if (record && record->Levels && !record->Levels->empty()) {
    const BeaconLevelFigures figures = BeaconMissionGrants::FiguresOf(missions, FeatureBeaconType::GrindingEvent, *record);
    missions.SendMissionEvent(FeatureBeaconType::GrindingEvent, "progress", mission, figures.entry, 0);
  }
  UiAnalytics::SendUIEvent("BeaconUI", "give");
}

// --- Variants

void AModalBeaconUpgradeVariantBase::Initialise(std::shared_ptr<BeaconUpgradeDefinition> definition,
                                                std::function<void()> hide) {
  Definition = std::move(definition);
  Hide = std::move(hide);
  // Runs last, because the variants draw from the Definition stored above.
  Protected_Initialise();
}

bool ModalBeaconUpgradeVariant_Holdout::IsActive() {
  return !GrindingEventBeacon::Services().progressOptionsEnabled();
}

void ModalBeaconUpgradeVariant_Holdout::Protected_Initialise() {
  // Brings back the main content in case an earlier use ended on the skip question.
  HideConfirmModal();
  if (platform::Button* back = ConfirmModalBackButton.Get()) {
    // Cleared before adding, so a repeated initialisation does not leave two listeners on the
    // button.
    back->onClick().RemoveAllListeners();
    back->onClick().AddListener(
        platform::SerialEvent<>::Listener::Bind<&ModalBeaconUpgradeVariant_Holdout::HideConfirmModal>(this));
  }
  UpdateMission();
}

std::string AModalBeaconUpgradeVariantBase::RenderMission(const BeaconMission& mission, bool isNew) {
  const FeatureBeaconType type = Definition->Type;
  BeaconMissionManager& missions = Missions();
  const std::size_t taskCount = mission.Tasks ? mission.Tasks->size() : 0;
  // The joiners make sense only between tasks: two tasks that must all be done show And, two
  // alternatives show Or, a single task shows neither.
  SetShown(And, mission.All && taskCount > 1);
  SetShown(Or, !mission.All && taskCount > 1);

  const BeaconLevelFigures figures = BeaconMissionGrants::FiguresOf(missions, type, Definition->Data);
  const BeaconReward reward = BeaconUpgradeRules::CappedReward(mission, missions.RewardsClaimed(), figures);
  SetText(RewardName, DisplayName(reward.prefab));
  SetText(CounterValue, std::to_string(reward.amount));
  SetShown(Counter, reward.amount > 1);

  std::string tasks;
  // Walks the row slots, not the tasks: slots beyond the task count are switched off, and a task
  // beyond the last slot is not drawn.
  for (std::size_t i = 0; i < Tasks.size(); ++i) {
    Modal_BeaconUpgradeTask* row = Tasks[i].Get();
    if (!row) continue;
    row->gameObject().SetActive(i < taskCount);
    if (i < taskCount) {
      const BeaconMissionTask& task = (*mission.Tasks)[i];
      // Bound before it is filled, so that a give from this row counts into the task it shows.
      row->Bind(type, i);
      row->SetData(task, Definition->Data);
      tasks += (tasks.empty() ? "" : ", ") + task.Target.value_or("") + " " +
               BeaconUpgradeRules::Fraction(task.Progress, task.Amount);
    }
  }
  if (isNew) missions.SendMissionEvent(type, "receive", mission, figures.entry, 0);
  return tasks + " for " + std::to_string(reward.amount) + " x " + reward.prefab;
}

void AModalBeaconUpgradeVariantBase::RenderLevelArea() {
  const FeatureBeaconType type = Definition->Type;
  BeaconMissionManager& missions = Missions();
  const BeaconLevelFigures figures = BeaconMissionGrants::FiguresOf(missions, type, Definition->Data);
  const bool belowCap = missions.RewardsClaimed() < figures.entry.MaxRewardsPerDay;
  // The daily cap is tested first and hides the level state: with 5 rewards allowed and 5 claimed,
  // even a beacon at its last level gets the star title.
  SetText(Title, Localise(!belowCap                   ? "Dialogs/MissionNPC_Star"
                          : !figures.lastLevelReached ? "Dialogs/Grinding_Beacon_Mission_Subtitle"
                                                      : "Dialogs/MissionNPC_UpgradeMax"));
  SetShown(MaxLevelContainer, figures.lastLevelReached);
  SetShown(UpgradeContainer, !figures.lastLevelReached);
  if (!figures.lastLevelReached) {
    const BeaconLevelProgress& progress = missions.GetProgress(type);
    // A negative stored count is shown as zero.
    const std::int32_t inLevel = std::max(progress.MissionProgressInLevel, 0);
    SetShown(NewMissionIcon, inLevel < figures.missionsNeeded);
    SetText(MissionProgressLabel, BeaconUpgradeRules::Fraction(inLevel, figures.missionsNeeded));
    SetFill(MissionProgressSlider, figures.missionFill);
    SetText(DPProgressLabel, BeaconUpgradeRules::Fraction(CampPower(), figures.entry.DpThreshold));
    SetFill(DPProgressSlider, figures.dragonPowerFill);
    SetShown(UpgradeButton, figures.upgradeReady);
    // The arrow belongs to the upgrade button, so it is updated only when that button is shown.
    if (figures.upgradeReady) BeaconMissionGrants::Services().updateUpgradeArrow(UpgradeArrow.Get());
  }
}

void ModalBeaconUpgradeVariant_Holdout::UpdateMission() {
  if (!Definition) return;
  const FeatureBeaconType type = Definition->Type;
  BeaconMissionManager& missions = Missions();
  // Must be asked before GetMission, as the "receive" event is meant for a mission that did not
  // exist before this call.
  const bool isNew = !missions.HasMission(type);
  BeaconMission* mission = missions.GetMission(type);
  if (mission == nullptr) return;
  const std::string shown = RenderMission(*mission, isNew);
  RenderLevelArea();
  BeaconMissionGrants::Services().setUnlockTutorialFinished(type);
  platform::EngineLog::Log("Beacons: the mission screen shows " + shown);
  // UpdateMission runs again after a skip; stopping the old loop first keeps a single
  // CheckCompletion polling.
  StopAllRoutines();
  StartRoutine(CheckCompletion());
}

// Polls because a landing changes the manager's mission without telling this screen. The first
// pass runs before any wait, so the skip and claim areas are right from the start.
platform::Routine ModalBeaconUpgradeVariant_Holdout::CheckCompletion() {
  while (true) {
    BeaconMissionManager& missions = Missions();
    const FeatureBeaconType type = Definition->Type;
    // Fetched anew on each pass, since the mission can be claimed or replaced during the wait;
    // while there is none, the screen stays as it was.
    const BeaconMission* mission = missions.HasMission(type) ? missions.GetMission(type) : nullptr;
    if (mission != nullptr) {
      const bool complete = BeaconMissionRules::Completed(*mission);
      // Skipping is offered only for an unfinished mission with a price of at least 1, and gives
      // way to the claim area on completion.
      SetShown(SkipContainer, mission->SkipPrice >= 1 && !complete);
      SetText(SkipLabel, GemText(mission->SkipPrice));
      SetShown(CompleteContainer, complete);
      if (complete) BeaconMissionGrants::Services().updateClaimArrow(ClaimArrow.Get());
      if (mission->Tasks) {
        for (std::size_t i = 0; i < Tasks.size() && i < mission->Tasks->size(); ++i)
          if (Modal_BeaconUpgradeTask* row = Tasks[i].Get()) row->Refresh((*mission->Tasks)[i]);
      }
    }
    co_await platform::WaitForSeconds{0.1f};
  }
}

void ModalBeaconUpgradeVariant_Holdout::OnSkipFree() {
  UiAnalytics::SendUIEvent("BeaconUI", "skip");
  BeaconMissionManager& missions = Missions();
  const BeaconMission* mission = missions.GetMission(Definition->Type);
  if (mission == nullptr) return;
  // The mission can complete between two polls while the skip button is still visible, so this is
  // checked again before asking.
  if (BeaconMissionRules::Completed(*mission)) {
    platform::EngineLog::LogError("mission completed");
    return;
  }
  SetShown(MainContainer, false);
  SetShown(ConfirmModal, true);
  SetText(ConfirmModalText, GemText(mission->SkipPrice));
  // Nothing is skipped yet: the action is kept until the confirm button is pressed. The main
  // content returns first, so it is visible whatever the skip's outcome.
  m_confirm = [this] {
    HideConfirmModal();
    SkipConfirmed();
  };
  if (platform::Button* confirm = ConfirmModalConfirmButton.Get()) {
    // Each opening of the question registers again; without the removal, one press would run the
    // skip once per opening.
    confirm->onClick().RemoveAllListeners();
    confirm->onClick().AddListener(
        platform::SerialEvent<>::Listener::Bind<&ModalBeaconUpgradeVariant_Holdout::OnConfirmPressed>(this));
  }
}

void ModalBeaconUpgradeVariant_Holdout::OnConfirmPressed() {
  // Calls a copy, so the running function stays alive even if m_confirm is replaced during the
  // call.
  if (auto confirm = m_confirm) confirm();
}

void ModalBeaconUpgradeVariant_Holdout::HideConfirmModal() {
  SetShown(MainContainer, true);
  SetShown(ConfirmModal, false);
}

void ModalBeaconUpgradeVariant_Holdout::SkipConfirmed() {
  // Any outcome other than Done leaves the mission on screen as it is.
  if (BeaconMissionGrants::Skip(Missions(), Definition->Type, Definition->Data) == BeaconMissionGrants::Outcome::Done)
    UpdateMission();
}

void ModalBeaconUpgradeVariant_Holdout::OnComplete() {
  UiAnalytics::SendUIEvent("BeaconUI", "complete");
  // Closes only when the reward was really given; otherwise the mission stays open and can be
  // claimed again.
  if (BeaconMissionGrants::GiveMissionReward(Missions(), Definition->Type, Definition->Data) ==
          BeaconMissionGrants::Outcome::Done &&
      Hide)
    Hide();
}

void ModalBeaconUpgradeVariant_Holdout::OnUpgrade() {
  (void)BeaconMissionGrants::Upgrade(Missions(), Definition->Type, Definition->Data);
  // Closes whatever the outcome, unlike the claim.
  if (Hide) Hide();
}

void ModalBeaconUpgradeVariant_Holdout::OnInfo() {
  GrindingEventBeacon::Services().stack(std::make_shared<BeaconRewardDescriptionDefinition>());
}

// --- Host dialog

void Modal_BeaconUpgrade::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  auto upgrade = std::dynamic_pointer_cast<BeaconUpgradeDefinition>(definition);
  if (!upgrade) return;
  // Kept by the dialog as well as by the variant, which gets its own shared pointer below.
  _definition = upgrade;
  UGUI_ModalDialog::InitFromDefinition(definition);
  SelectActiveVariant();
  if (AModalBeaconUpgradeVariantBase* variant = _variant.Get()) {
    // The variant stores this callback, so it captures a handle: a call after the dialog is gone
    // does nothing.
    platform::Handle<Modal_BeaconUpgrade> self = this;
    variant->Initialise(upgrade, [self] {
      if (Modal_BeaconUpgrade* dialog = self.Get()) dialog->Hide();
    });
  }
  UiAnalytics::SendUIEvent("BeaconUI", "open");
}

void Modal_BeaconUpgrade::SelectActiveVariant() {
  std::vector<AModalBeaconUpgradeVariantBase*> active;
  std::string names;
  for (AModalBeaconUpgradeVariantBase* variant :
       gameObject().GetComponentsInChildren<AModalBeaconUpgradeVariantBase>(platform::IncludeInactive::Yes)) {
    const bool on = variant->IsActive();
    variant->gameObject().SetActive(on);
    if (!on) continue;
    active.push_back(variant);
    names += (names.empty() ? "" : " ") + std::string(variant->VariantName());
  }
  // The variant is set only when exactly one is on. None or several is a setup error, which is
  // reported with the names found.
  if (active.size() == 1) {
    _variant = active.front();
  } else if (active.empty()) {
    ErrorReporting::RecordException("Modal_BeaconUpgradeVariant", "No variants active");
  } else {
    ErrorReporting::RecordException("Modal_BeaconUpgradeVariant", "Too many variants active [" + names + "]");
  }
}

void Modal_BeaconUpgrade::Update() {
  // Variants are components without ticks of their own, so this call is what gives them time.
  if (AModalBeaconUpgradeVariantBase* variant = _variant.Get()) variant->UpdateState(engine().clock().deltaTime());
}

void Modal_BeaconUpgrade::Hide() {
  // The variant's hide callback ends up here too, so a claim or an upgrade that closes the dialog
  // also sends "close".
  UGUI_ModalDialog::Hide();
  UiAnalytics::SendUIEvent("BeaconUI", "close");
}

// --- Reward description

void Modal_BeaconRewardDescription::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  BeaconMissionManager& missions = Missions();
  const std::int32_t level = missions.GetProgress(FeatureBeaconType::GrindingEvent).Level;
  // Levels are stored from zero and shown from one: stored level 0 reads 1, with 2 as the next.
  SetText(currentBeaconLevelValue, std::to_string(level + 1));
  const std::optional<FeatureBeaconExperiment> record = missions.BeaconDataOf(FeatureBeaconType::GrindingEvent);
  // Without a record or a further level, the arrow and the next level are hidden together.
  const bool next = record && record->Levels && level < static_cast<std::int32_t>(record->Levels->size());
  if (next) SetText(nextBeaconLevelValue, std::to_string(level + 2));
  SetShown(arrow, next);
  SetShown(nextBeaconParent, next);
}

void Modal_BeaconRewardDescription::OnConfirm() {
  // Taken before Hide(), so the definition and its callback stay alive however the dialog is
  // closed.
  const std::shared_ptr<ModalDialogDefinition> definition = Definition();
  Hide();
  if (definition && definition->ConfirmCallback) definition->ConfirmCallback();
}

void Modal_BeaconMissionSkipConfirm::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  const auto* skip = dynamic_cast<const BeaconMissionSkipConfirmDefinition*>(definition.get());
  // The base class is already initialised here, so another definition type still opens the dialog,
  // only without a price.
  if (skip == nullptr) return;
  SetText(SkipLabel, GemText(skip->Mission.SkipPrice));
}

void Modal_BeaconMissionSkipConfirm::OnSkip() {
  // Held across Hide() for the same reason as in the reward description; the callback runs after
  // the dialog has closed.
  const std::shared_ptr<ModalDialogDefinition> definition = Definition();
  Hide();
  if (definition && definition->ConfirmCallback) definition->ConfirmCallback();
}

std::vector<platform::Handle<Modal_BeaconUpgradeTask>> Modal_BeaconUpgradeTask::MakeRows(platform::GameObject& parent,
                                                                                       float top,
                                                                                       const PlayedBoard& board) {
  std::vector<platform::Handle<Modal_BeaconUpgradeTask>> rows;
  for (int i = 0; i < 3; ++i) {
    const std::string name = "Task" + std::to_string(i);
    // Rows lie 120 units apart: with top at 100 they sit at 100, -20 and -140.
    platform::GameObject& rowObject = Group(parent, name.c_str(), 0.0f, top - 120.0f * static_cast<float>(i));
    auto* row = rowObject.AddComponent<Modal_BeaconUpgradeTask>();
    // Each row needs its board before its first SetData, since the redraw counts objects there.
    row->Board = board;
    row->Type = Label(rowObject, "Type", -200.0f, 0.0f);
    row->TargetName = Label(rowObject, "TargetName", 0.0f, 0.0f);
    row->ProgressLabel = Label(rowObject, "ProgressLabel", 200.0f, 0.0f);
    row->ProgressSlider = Fill(rowObject, "ProgressSlider", 0.0f, -40.0f);
    row->GiveBtnContainer = &Group(rowObject, "GiveBtnContainer", 300.0f, 0.0f);
    row->GiveBtn = ButtonOf<&Modal_BeaconUpgradeTask::CollectAvailableItemsFromCamp>(*row->GiveBtnContainer.Get(),
                                                                                   "GiveBtn", 0.0f, 0.0f, row);
    rows.push_back(row);
  }
  return rows;
}

}  // namespace ashvale
